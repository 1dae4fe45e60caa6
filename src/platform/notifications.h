#pragma once
// Desktop notifications: a title and a text shown by the system's
// notification service, with a bounded wait for its answer.

#include <chrono>
#include <expected>
#include <memory>
#include <optional>
#include <string>

namespace qb::platform {

// How long the program waits for the notification service to say it took a
// notification; a service that hangs must not hold a worker for long.
inline constexpr std::chrono::milliseconds kNotificationAnswerLimit{10'000};

class Notifier {
 public:
  virtual ~Notifier() = default;
  // Shows one notification; the error is a text for the writer.
  virtual std::expected<void, std::string> show(const std::string& title, const std::string& body) = 0;
};

// The desktop's notification service on the session bus, or on the bus at
// `bus_address` when one is given.
std::unique_ptr<Notifier> make_desktop_notifier(std::optional<std::string> bus_address = std::nullopt,
                                                std::chrono::milliseconds answer_limit = kNotificationAnswerLimit);

}  // namespace qb::platform
