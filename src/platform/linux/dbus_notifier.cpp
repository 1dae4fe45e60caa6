// Notifications through the desktop's notification service
// (org.freedesktop.Notifications on the session bus). Every call to the
// service shares one deadline, so a service that never answers costs at most
// the answer limit.
#include "platform/notifications.h"

#include <gio/gio.h>

#include <algorithm>
#include <memory>

namespace qb::platform {
namespace {

// Shows a notification by calling the desktop's notification service, and reports failure as a
// sentence for the writer. Each showing connects, asks what the service can do, then sends the
// text in the form it reads. One deadline, set at the start, is handed to both calls, so time used
// by the first is taken from the second. Nothing is kept between showings but the address and the
// limit.
constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";

struct ObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
struct VariantUnref {
  void operator()(GVariant* value) const { g_variant_unref(value); }
};
struct ErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
using Connection = std::unique_ptr<GDBusConnection, ObjectUnref>;
using Variant = std::unique_ptr<GVariant, VariantUnref>;
using Error = std::unique_ptr<GError, ErrorFree>;

// The writer's words for why the service did not take the notification.
std::string describe(GError* error) {
  // The two usual failures get sentences of their own; others keep the service's or GDBus's words.
  if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT))
    return "The desktop's notification service didn't say whether it showed the notification.";
  if (g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
      g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER))
    return "No notification service is running on this desktop.";
  // Takes off the "GDBus.Error:" prefix with the error's D-Bus name, which would mean nothing to
  // the writer.
  g_dbus_error_strip_remote_error(error);
  return error->message;
}

// Body markup, where the service reads it, would eat "<" and "&" in the text.
std::string markup_escaped(const std::string& text) {
  std::string out;
  // One pass over the original characters, so the ampersands this adds are not escaped again.
  for (const char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else
      out += c;
  }
  return out;
}

// Holds only settings and opens a connection for each showing, so a lost bus needs no recovery
// here.
class DesktopNotifier final : public Notifier {
 public:
  DesktopNotifier(std::optional<std::string> bus_address, std::chrono::milliseconds answer_limit)
      : bus_address_(std::move(bus_address)), answer_limit_(answer_limit) {}

  std::expected<void, std::string> show(const std::string& title, const std::string& body) override {
    const auto deadline = std::chrono::steady_clock::now() + answer_limit_;
    auto bus = connect();
    if (!bus) return std::unexpected(bus.error());

    auto capabilities = call(bus->get(), "GetCapabilities", nullptr, "(as)", deadline);
    if (!capabilities) return std::unexpected(capabilities.error());
    // Escaping depends on this answer: a service that doesn't read markup would show the escapes
    // as they are.
    const bool markup = has_capability(capabilities->get(), "body-markup");

    // Both builders stay empty, but the Notify signature still needs the two containers.
    // g_variant_new consumes them, so they aren't cleared here.
    GVariantBuilder no_actions;
    g_variant_builder_init(&no_actions, G_VARIANT_TYPE("as"));
    GVariantBuilder no_hints;
    g_variant_builder_init(&no_hints, G_VARIANT_TYPE("a{sv}"));
    const std::string text = markup ? markup_escaped(body) : body;
    GVariant* request =
        g_variant_new("(susssasa{sv}i)", "Quillbrook", 0u, "", title.c_str(), text.c_str(), &no_actions, &no_hints, -1);
    // The id in the reply isn't used; its arrival shows that the service took the notification.
    auto id = call(bus->get(), "Notify", request, "(u)", deadline);
    if (!id) return std::unexpected(id.error());
    return {};
  }

 private:
  std::expected<Connection, std::string> connect() const {
    GError* raw = nullptr;
    // A given address opens a private connection, which needs the message bus flag to be greeted
    // as a client. Without one the process's shared session connection is used, and releasing it
    // only drops our reference.
    GDBusConnection* bus = bus_address_ ? g_dbus_connection_new_for_address_sync(
                                              bus_address_->c_str(),
                                              GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                   G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                              nullptr, nullptr, &raw)
                                        : g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw);
    // Owns the error on every path; when there is none, the pointer is null and nothing is freed.
    Error error(raw);
    if (bus == nullptr)
      return std::unexpected("Couldn't reach the desktop's notification service: " +
                             std::string(error ? error->message : "no session bus"));
    return Connection(bus);
  }

  // Calls a method of the service with the time left before `deadline`;
  // `parameters` is a floating reference the call takes.
  static std::expected<Variant, std::string> call(GDBusConnection* bus, const char* method, GVariant* parameters,
                                                  const char* reply_type,
                                                  std::chrono::steady_clock::time_point deadline) {
    // Rounded up, so the calls together never give up before the limit.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    GError* raw = nullptr;
    // At least 1 ms is passed, because the time left can be zero or negative by now, and GDBus
    // reads -1 as its own default time-out. With 0.4 ms left, rounding up gives 1.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, kService, kPath, kInterface, method, parameters, G_VARIANT_TYPE(reply_type), G_DBUS_CALL_FLAGS_NONE,
        static_cast<int>(std::max<std::int64_t>(1, left.count())), nullptr, &raw);
    Error error(raw);
    if (reply == nullptr) return std::unexpected(describe(error.get()));
    return Variant(reply);
  }

  static bool has_capability(GVariant* reply, std::string_view wanted) {
    Variant list(g_variant_get_child_value(reply, 0));
    gsize count = 0;
    const gchar** names = g_variant_get_strv(list.get(), &count);
    const bool found = std::any_of(names, names + count, [&](const gchar* name) { return wanted == name; });
    // Only the array is freed, since its strings belong to the list. This has to wait until the
    // search is done.
    g_free(names);
    return found;
  }

  // None means the session bus.
  std::optional<std::string> bus_address_;
  std::chrono::milliseconds answer_limit_;
};

}  // namespace

std::unique_ptr<Notifier> make_desktop_notifier(std::optional<std::string> bus_address,
                                                std::chrono::milliseconds answer_limit) {
  return std::make_unique<DesktopNotifier>(std::move(bus_address), answer_limit);
}

}  // namespace qb::platform
