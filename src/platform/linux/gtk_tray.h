#pragma once
// The tray icon and menu over Ayatana AppIndicator.

#include "platform/shell.h"

namespace qb::platform::gtk {

// Must run on the main thread.
std::expected<std::vector<std::shared_ptr<TrayItem>>, std::string> create_indicator_tray(const TraySetup& setup,
                                                                                         TrayHandlers handlers);

}  // namespace qb::platform::gtk
