// The accessibility bus launcher on the session bus: org.a11y.Bus answers
// with the bus's address, and its org.a11y.Status.IsEnabled property is the
// switch assistive programs set.
#include "platform/accessibility_switch.h"

#include <gio/gio.h>

#include <memory>

namespace qb::platform {

namespace {

// Asks the session bus's accessibility launcher whether it has a bus to offer, and sets its
// switch. Both entry points borrow the shared session connection, send one blocking request with
// the switch time-out, and fold every failure into false. Replies and connections are released
// through this one deleter, whose overload is picked by the pointer's type.
struct Unref {
  void operator()(GDBusConnection* c) const { g_object_unref(c); }
  void operator()(GVariant* v) const { g_variant_unref(v); }
};

std::unique_ptr<GDBusConnection, Unref> session_bus() {
  GError* error = nullptr;
  std::unique_ptr<GDBusConnection, Unref> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error));
  g_clear_error(&error);
  return bus;
}

// Returns null for an error, a time-out or a reply of another type than reply_type; a null
// reply_type skips that check. Floating args are consumed by the request.
std::unique_ptr<GVariant, Unref> call(GDBusConnection* bus, const char* iface, const char* method, GVariant* args,
                                      const GVariantType* reply_type) {
  GError* error = nullptr;
  std::unique_ptr<GVariant, Unref> reply(g_dbus_connection_call_sync(bus, "org.a11y.Bus", "/org/a11y/bus", iface,
                                                                     method, args, reply_type, G_DBUS_CALL_FLAGS_NONE,
                                                                     kSwitchTimeoutMs, nullptr, &error));
  g_clear_error(&error);
  return reply;
}

}  // namespace

bool accessibility_bus_answers() {
  const auto bus = session_bus();
  if (!bus) return false;
  const auto reply = call(bus.get(), "org.a11y.Bus", "GetAddress", nullptr, G_VARIANT_TYPE("(s)"));
  if (!reply) return false;
  // The string is borrowed from the reply, so it is read before the reply goes out of scope. An
  // empty address counts as no answer.
  const gchar* address = nullptr;
  g_variant_get(reply.get(), "(&s)", &address);
  return address && *address;
}

bool switch_accessibility_on() {
  const auto bus = session_bus();
  if (!bus) return false;
  return call(bus.get(), "org.freedesktop.DBus.Properties", "Set",
              g_variant_new("(ssv)", "org.a11y.Status", "IsEnabled", g_variant_new_boolean(TRUE)), nullptr) != nullptr;
}

}  // namespace qb::platform
