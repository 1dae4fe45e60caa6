#pragma once
// Percent-decoding of address parts ("%20" is a space).

#include <optional>
#include <string>
#include <string_view>

namespace qb::util {

// "%" and two hexadecimal digits (either letter case) stand for that byte,
// every other byte for itself; none when a "%" lacks its two digits.
std::optional<std::string> percent_decoded(std::string_view text);

}  // namespace qb::util
