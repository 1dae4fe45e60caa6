#pragma once
// The session's accessibility service as a whole: whether it is there, and
// the switch screen readers turn on, which some programs wait for before
// they publish their windows' contents. Each call waits at most
// kSwitchTimeoutMs, as the commands that ask run on the main thread.

namespace qb::platform {

inline constexpr int kSwitchTimeoutMs = 500;

// Whether the session's accessibility bus answers.
bool accessibility_bus_answers();

// Turns the session's accessibility switch on; false when it could not be set.
bool switch_accessibility_on();

}  // namespace qb::platform
