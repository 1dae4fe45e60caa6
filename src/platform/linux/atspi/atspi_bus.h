#pragma once
// The accessibility bus spoken to directly over GDBus: one private connection
// for the process, opened when first needed and again after it drops. Every
// request carries the messaging time-out, and requests to this process's own
// objects (our page and windows are on the same bus) are refused, since a
// blocking call into ourselves can deadlock.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/accessibility.h"

using GDBusConnection = struct _GDBusConnection;
using GVariant = struct _GVariant;

namespace qb::platform::atspi {

class AtspiBus final : public Accessibility {
 public:
  // `address` says where the bus is; asked again for every reconnection.
  explicit AtspiBus(std::function<std::optional<std::string>()> address);
  ~AtspiBus() override;

  std::optional<std::string> role(const Element& el) override;
  std::optional<std::string> name(const Element& el) override;
  std::optional<Element> parent(const Element& el) override;
  std::vector<Element> children(const Element& el) override;
  std::optional<States> states(const Element& el) override;
  std::vector<std::string> interfaces(const Element& el) override;
  std::optional<ScreenRect> frame(const Element& el) override;
  std::optional<std::string> attribute(const Element& el, const std::string& name) override;

  std::optional<std::string> text(const Element& el, std::int64_t start, std::int64_t end) override;
  std::optional<std::int64_t> character_count(const Element& el) override;
  std::optional<std::int64_t> caret(const Element& el) override;
  std::optional<TextSpan> selection(const Element& el) override;
  bool set_selection(const Element& el, TextSpan span) override;
  std::optional<ScreenRect> range_extents(const Element& el, TextSpan span) override;
  std::optional<TextSpan> line_at(const Element& el, std::int64_t offset) override;
  std::optional<TextSpan> shared_range(const Element&) override { return std::nullopt; }
  bool delete_text(const Element& el, TextSpan span) override;
  bool insert_text(const Element& el, std::int64_t at, const std::string& text) override;
  bool set_text(const Element& el, const std::string& text) override;

  std::vector<std::string> action_names(const Element& el) override;
  bool do_action(const Element& el, const std::string& action) override;

  std::optional<double> value(const Element& el) override;
  std::optional<double> minimum(const Element& el) override;
  std::optional<double> maximum(const Element& el) override;
  bool set_value(const Element& el, double value) override;

  bool select_child(const Element& el, int index) override;
  bool grab_focus(const Element& el) override;

  std::vector<Element> applications() override;
  std::optional<Element> application_of(int pid) override;
  std::optional<int> process_of(const Element& application) override;

 private:
  struct VariantFree {
    void operator()(GVariant* v) const;
  };
  using Reply = std::unique_ptr<GVariant, VariantFree>;
  struct ConnectionFree {
    void operator()(GDBusConnection* c) const;
  };

  std::shared_ptr<GDBusConnection> connection();
  // The program's own connection for its accessibility objects, when it
  // offers one: requests there skip the bus daemon, half the messages.
  std::shared_ptr<GDBusConnection> direct_to(const std::string& bus);
  Reply call_on(GDBusConnection* connection, const char* bus, const std::string& path, const char* iface,
                const char* method, GVariant* args, const char* reply_type);
  Reply call(const std::string& bus, const std::string& path, const char* iface, const char* method, GVariant* args,
             const char* reply_type);
  // A request to another program's object; none when refused.
  Reply ask(const Element& el, const char* iface, const char* method, GVariant* args, const char* reply_type);
  Reply property(const Element& el, const char* iface, const char* name);
  std::optional<double> number_property(const Element& el, const char* name);
  bool answered_true(Reply reply);

  std::optional<int> pid_of_bus(const std::string& bus);
  bool refused(const Element& el);
  // Whether the element's program counts text in code points (GTK's own
  // widgets do); such offsets are converted to and from UTF-16 units.
  bool counts_code_points(const Element& el);
  std::optional<std::string> whole_text(const Element& el);

  std::function<std::optional<std::string>()> address_;
  std::mutex mutex_;  // guards the three below; never held across a request
  std::shared_ptr<GDBusConnection> connection_;
  std::map<std::string, int> pids_;
  std::map<std::string, bool> code_points_;
  std::map<std::string, std::shared_ptr<GDBusConnection>> direct_;  // none: the program offers no connection
};

// Where the session's accessibility bus is: AT_SPI_BUS_ADDRESS, else the
// session bus's org.a11y.Bus service.
std::optional<std::string> session_accessibility_address();

}  // namespace qb::platform::atspi
