#pragma once
// A text as a double-quoted literal with backslash escapes, as messages show
// names and addresses the program refused; and a text made safe for one log
// line.

#include <string>
#include <string_view>

namespace qb::app {

std::string quoted_literal(std::string_view text);

// The text with its control characters escaped as in quoted_literal (line
// feed as \n), so a name from stored data cannot break or forge a log line.
std::string controls_escaped(std::string_view text);

}  // namespace qb::app
