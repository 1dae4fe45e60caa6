#pragma once
// The names of the accessibility bus's role numbers.

#include <cstdint>
#include <string_view>

namespace qb::platform::atspi {

// "paragraph", "scroll bar", ...; "unknown" for a number past the list.
std::string_view role_name(std::uint32_t number);

}  // namespace qb::platform::atspi
