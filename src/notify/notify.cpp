// One notification per call. This platform has a single way to the writer,
// the desktop's notification service: no permission to ask for, and no
// second road to try when the service fails.
#include "notify/notify.h"

#include "app/app.h"
#include "app/config.h"
#include "app/quoted.h"

namespace qb::notify {

Sent send_notification(platform::Notifier* notifier, const std::string& body) {
  Sent sent{.how = "notification center", .result = {}};
  if (notifier == nullptr)
    sent.result = std::unexpected(std::string("Notifications are not available in this build."));
  else
    sent.result = notifier->show(std::string(app::kProductName), body);
  return sent;
}

std::string notify_log_line(const Sent& sent, std::string_view body) {
  const std::string result = sent.result ? "ok" : "error " + app::quoted_literal(sent.result.error());
  return "notify (" + sent.how + ") " + app::quoted_literal(body) + ": " + result;
}

app::Reply cmd_notify(app::App& app, const app::Args& args) {
  QB_TRY_ARG(body, args.text("body"));
  const Sent sent = send_notification(app.notifier(), body);
  app.log(notify_log_line(sent, body));
  return app::null_or(sent.result);
}

}  // namespace qb::notify
