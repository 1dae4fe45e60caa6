#pragma once
// The notify command: the panel's reminders and sprint ends as desktop
// notifications titled with the product name, each logged with how it went.

#include "app/dispatcher.h"
#include "platform/notifications.h"

#include <expected>
#include <string>
#include <string_view>

namespace qb::notify {

struct Sent {
  std::string how;  // which way the notification went, for the log
  std::expected<void, std::string> result;
};

Sent send_notification(platform::Notifier* notifier, const std::string& body);

// "notify (<how>) "<body>": ok" or "... : error "<text>"", texts quoted and escaped.
std::string notify_log_line(const Sent& sent, std::string_view body);

app::Reply cmd_notify(app::App& app, const app::Args& args);

}  // namespace qb::notify
