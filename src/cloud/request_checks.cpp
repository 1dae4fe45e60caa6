// The checks before a proxied request goes out.
#include "cloud/request_checks.h"

#include "app/quoted.h"
#include "cloud/address.h"

#include <algorithm>
#include <array>

namespace qb::cloud {

bool allowed_by_prefixes(std::string_view url, std::span<const std::string> prefixes) {
  const bool prefixed =
      std::ranges::any_of(prefixes, [url](const std::string& prefix) { return url.starts_with(prefix); });
  return prefixed && !path_trouble(url);
}

std::expected<std::string, std::string> checked_method(std::string_view method) {
  static constexpr std::array<std::string_view, 5> kMethods = {"GET", "POST", "PUT", "PATCH", "DELETE"};
  std::string upper(method);
  std::ranges::transform(upper, upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (std::ranges::find(kMethods, upper) != kMethods.end()) return upper;
  return std::unexpected("Won't send a " + app::controls_escaped(method) + " request");
}

bool has_control_character(std::string_view value) {
  return std::ranges::any_of(value, [](char c) {
    // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would count as below 0x20
    // without this cast. Tab counts as a control character too.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
}

}  // namespace qb::cloud
