// Shell services come as "plugin:<service>|<operation>"; the page may use only
// the message dialog among them.
#include "app/page_requests.h"

#include "app/app.h"
#include "app/config.h"

namespace qb::app {
namespace {

// Routes one page request: "plugin:" names end at the permission check or in the message dialog,
// and other names go to dispatch once the app has its state. Each path that does not hand respond
// on answers it here with an error.
void message_dialog(App& app, const nlohmann::json& args, Respond respond) {
  const auto text = [&](const char* key, std::string fallback) {
    // A missing key, a value that is not a string or arguments that are not an object give the
    // fallback, so malformed arguments still open a dialog.
    return args.is_object() && args.contains(key) && args[key].is_string() ? args[key].get<std::string>()
                                                                           : std::move(fallback);
  };
  // Only the exact text "OkCancel" adds a second button; other values leave cancel_label empty.
  const bool with_cancel = text("buttons", "Ok") == "OkCancel";
  platform::MessageDialog dialog{.title = text("title", std::string(kProductName)),
                                 .message = text("message", ""),
                                 .ok_label = "OK",
                                 .cancel_label = with_cancel ? "Cancel" : ""};
  app.shell().show_message(std::move(dialog),
                           [respond = std::move(respond)](bool ok) { respond(nlohmann::json(ok ? "Ok" : "Cancel")); });
}

}  // namespace

void handle_page_request(App& app, std::span<const Command> table, const std::string& name, nlohmann::json args,
                         Respond respond) {
  if (name.starts_with("plugin:")) {
    if (!page_may_call_shell(name)) {
      respond(std::unexpected(name + " not allowed"));
      return;
    }
    message_dialog(app, args, std::move(respond));
    return;
  }
  if (!app.has_state()) {
    respond(std::unexpected(std::string("Quillbrook is still starting")));
    return;
  }
  // respond is copied into dispatch, not moved, because it is needed again here when dispatch
  // answers false.
  if (!dispatch(app, table, name, std::move(args), respond)) respond(std::unexpected(command_not_found(name)));
}

}  // namespace qb::app
