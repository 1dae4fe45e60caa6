#pragma once
// Other programs' user interface as their accessibility tree: elements with
// roles, names, states, text, screen frames, actions and values. Everything
// the program reads or changes inside the writer's editor goes through here.
//
// Text offsets are UTF-16 code units everywhere, as the panel counts them;
// an implementation converts for programs that count otherwise. A call that
// fails, is refused or takes longer than the messaging time-out gives the
// operation's empty answer (none, false or an empty list).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qb::platform {

// One element of another program's tree: on Linux the bus name and object
// path of an accessible object. A plain value: copying or dropping it asks
// nothing of the other program.
struct Element {
  std::string bus;
  std::string path;
  bool operator==(const Element&) const = default;
};

// A screen rectangle in screen points, origin at the top-left corner.
struct ScreenRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  bool operator==(const ScreenRect&) const = default;
};

// A stretch of text from `start` up to (not including) `end`, in UTF-16 units.
// Signed, because other programs can answer nonsense and callers refuse it.
struct TextSpan {
  std::int64_t start = 0;
  std::int64_t end = 0;
  bool operator==(const TextSpan&) const = default;
};

// The accessibility states an element reports, one bit per state.
enum class State : int {
  active = 1,
  enabled = 8,
  expandable = 9,
  expanded = 10,
  focused = 12,
  horizontal = 14,
  iconified = 15,
  selected = 23,
  sensitive = 24,
  showing = 25,
  vertical = 29,
  visible = 30,
};
struct States {
  std::uint64_t bits = 0;
  bool has(State s) const { return (bits >> static_cast<int>(s)) & 1U; }
};

// The messaging time-out of every request: a hung program costs at most this
// long a call.
inline constexpr int kMessagingTimeoutMs = 1000;

class Accessibility {
 public:
  virtual ~Accessibility() = default;

  // The element's role in the bus's own words ("paragraph", "scroll bar", ...).
  virtual std::optional<std::string> role(const Element& el) = 0;
  virtual std::optional<std::string> name(const Element& el) = 0;
  virtual std::optional<Element> parent(const Element& el) = 0;
  virtual std::vector<Element> children(const Element& el) = 0;
  virtual std::optional<States> states(const Element& el) = 0;
  // The interfaces the element offers ("Text", "Action", "Value", ...).
  virtual std::vector<std::string> interfaces(const Element& el) = 0;
  // The element's rectangle on screen.
  virtual std::optional<ScreenRect> frame(const Element& el) = 0;
  // One of the element's object attributes by name ("level", ...).
  virtual std::optional<std::string> attribute(const Element& el, const std::string& name) = 0;

  // Text; `end` of -1 means the end of the text.
  virtual std::optional<std::string> text(const Element& el, std::int64_t start, std::int64_t end) = 0;
  virtual std::optional<std::int64_t> character_count(const Element& el) = 0;
  virtual std::optional<std::int64_t> caret(const Element& el) = 0;
  // The first selection, else the caret as an empty span.
  virtual std::optional<TextSpan> selection(const Element& el) = 0;
  // Sets the first selection (adding one when there is none); an empty span
  // moves the caret there.
  virtual bool set_selection(const Element& el, TextSpan span) = 0;
  // The screen rectangle around a stretch of text.
  virtual std::optional<ScreenRect> range_extents(const Element& el, TextSpan span) = 0;
  // The line holding the offset, as its start and end.
  virtual std::optional<TextSpan> line_at(const Element& el, std::int64_t offset) = 0;
  // The stretch of a whole document a page's text element holds, where the
  // program tells it (the accessibility bus has no such attribute: none there).
  virtual std::optional<TextSpan> shared_range(const Element& el) = 0;
  virtual bool delete_text(const Element& el, TextSpan span) = 0;
  virtual bool insert_text(const Element& el, std::int64_t at, const std::string& text) = 0;
  virtual bool set_text(const Element& el, const std::string& text) = 0;

  virtual std::vector<std::string> action_names(const Element& el) = 0;
  virtual bool do_action(const Element& el, const std::string& action) = 0;

  virtual std::optional<double> value(const Element& el) = 0;
  virtual std::optional<double> minimum(const Element& el) = 0;
  virtual std::optional<double> maximum(const Element& el) = 0;
  virtual bool set_value(const Element& el, double value) = 0;

  virtual bool select_child(const Element& el, int index) = 0;
  virtual bool grab_focus(const Element& el) = 0;

  // The running programs on the desktop, each as its application element.
  virtual std::vector<Element> applications() = 0;
  virtual std::optional<Element> application_of(int pid) = 0;
  virtual std::optional<int> process_of(const Element& application) = 0;
};

// The desktop's accessibility bus, reached for the calling process; none when
// the session has no accessibility bus.
std::shared_ptr<Accessibility> desktop_accessibility();

}  // namespace qb::platform
