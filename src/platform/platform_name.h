#pragma once
// The system the program runs on, as the page is told it, so the panel's
// sentences send the writer to switches that exist on this desktop.

#include <string_view>

namespace qb::platform {

std::string_view platform_name();

}  // namespace qb::platform
