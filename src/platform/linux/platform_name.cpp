// This build runs on Linux desktops.
#include "platform/platform_name.h"

namespace qb::platform {

std::string_view platform_name() { return "linux"; }

}  // namespace qb::platform
