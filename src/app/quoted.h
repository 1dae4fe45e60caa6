#pragma once
// A text as a double-quoted literal with backslash escapes, as messages show
// names and addresses the program refused.

#include <string>
#include <string_view>

namespace qb::app {

std::string quoted_literal(std::string_view text);

}  // namespace qb::app
