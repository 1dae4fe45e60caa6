// A stand-in for the desktop's notification service, for tests: it owns
// org.freedesktop.Notifications on the session bus of its environment,
// records every notification it is sent (one JSON object a line) and answers
// as the test asks:
//   --record FILE   where the notifications go (default: standard error)
//   --mode answer   take each notification and answer an id (default)
//   --mode error    answer every notification with a D-Bus error
//   --mode hang     never answer anything
//   --markup        say the service reads body markup
//   --lifetime S    end by itself after S seconds (default 600)
// It prints "ready" on standard output once it owns the name, and ends on
// SIGTERM, SIGINT or when its lifetime is over.

#include <gio/gio.h>
#include <glib-unix.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kIntrospection = R"(
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
  </interface>
</node>)";

struct Options {
  std::string record;
  std::string mode = "answer";
  bool markup = false;
  unsigned lifetime = 600;
};

struct Server {
  Options options;
  GMainLoop* loop = nullptr;
  guint32 last_id = 0;
  std::vector<GDBusMethodInvocation*> unanswered;  // hang mode keeps every call
};

void record(const Server& server, const nlohmann::json& entry) {
  const std::string line = entry.dump() + "\n";
  if (server.options.record.empty()) {
    std::fputs(line.c_str(), stderr);
    return;
  }
  std::ofstream(server.options.record, std::ios::app) << line << std::flush;
}

void on_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant* parameters,
             GDBusMethodInvocation* invocation, gpointer data) {
  auto* server = static_cast<Server*>(data);
  const std::string name = method;
  if (name == "Notify") {
    const gchar *app_name = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
    guint32 replaces = 0;
    gint32 expire = 0;
    g_variant_get(parameters, "(&su&s&s&sasa{sv}i)", &app_name, &replaces, &icon, &summary, &body, nullptr, nullptr,
                  &expire);
    record(*server, {{"app_name", app_name},
                     {"replaces_id", replaces},
                     {"app_icon", icon},
                     {"summary", summary},
                     {"body", body},
                     {"expire_timeout", expire},
                     {"mode", server->options.mode}});
  }
  if (server->options.mode == "hang") {
    server->unanswered.push_back(invocation);
    return;
  }
  if (name == "GetCapabilities") {
    GVariantBuilder caps;
    g_variant_builder_init(&caps, G_VARIANT_TYPE("as"));
    g_variant_builder_add(&caps, "s", "body");
    if (server->options.markup) g_variant_builder_add(&caps, "s", "body-markup");
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(as)", &caps));
  } else if (name == "GetServerInformation") {
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "qb-fake", "quillbrook", "1", "1.2"));
  } else if (name == "Notify" && server->options.mode == "error") {
    g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.Notifications.Error.Refused",
                                               "The fake notification service refuses this one.");
  } else if (name == "Notify") {
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", ++server->last_id));
  } else {
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }
}

void on_bus(GDBusConnection* connection, const gchar*, gpointer data) {
  GError* error = nullptr;
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, &error);
  static const GDBusInterfaceVTable vtable = {on_call, nullptr, nullptr, {}};
  g_dbus_connection_register_object(connection, "/org/freedesktop/Notifications", node->interfaces[0], &vtable, data,
                                    nullptr, &error);
  g_dbus_node_info_unref(node);
  if (error != nullptr) {
    std::fprintf(stderr, "fake notification server: %s\n", error->message);
    std::exit(1);
  }
}

void on_name(GDBusConnection*, const gchar*, gpointer) {
  std::puts("ready");
  std::fflush(stdout);
}

void on_name_lost(GDBusConnection*, const gchar*, gpointer) {
  std::fputs("fake notification server: could not own org.freedesktop.Notifications\n", stderr);
  std::exit(1);
}

gboolean quit(gpointer data) {
  g_main_loop_quit(static_cast<Server*>(data)->loop);
  return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
  Server server;
  for (int at = 1; at < argc; ++at) {
    const std::string arg = argv[at];
    const bool has_value = at + 1 < argc;
    if (arg == "--record" && has_value) {
      server.options.record = argv[++at];
    } else if (arg == "--mode" && has_value) {
      server.options.mode = argv[++at];
    } else if (arg == "--lifetime" && has_value) {
      server.options.lifetime = static_cast<unsigned>(std::stoul(argv[++at]));
    } else if (arg == "--markup") {
      server.options.markup = true;
    } else {
      std::fprintf(stderr, "fake notification server: unknown argument %s\n", arg.c_str());
      return 2;
    }
  }
  server.loop = g_main_loop_new(nullptr, FALSE);
  g_bus_own_name(G_BUS_TYPE_SESSION, "org.freedesktop.Notifications", G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE, on_bus,
                 on_name, on_name_lost, &server, nullptr);
  g_unix_signal_add(SIGTERM, quit, &server);
  g_unix_signal_add(SIGINT, quit, &server);
  g_timeout_add_seconds(server.options.lifetime, quit, &server);
  g_main_loop_run(server.loop);
  return 0;
}
