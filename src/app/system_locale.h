#pragma once
// The computer's region setting as language-REGION ("en-GB"), from the
// environment on this platform.

#include <optional>
#include <string>
#include <string_view>

namespace qb::app {

// From the first set value of LC_ALL, LC_MESSAGES and LANG: "de_DE.UTF-8@euro"
// gives "de-DE"; "C", "POSIX" and an empty value give none.
std::optional<std::string> locale_from(std::optional<std::string_view> lc_all,
                                       std::optional<std::string_view> lc_messages,
                                       std::optional<std::string_view> lang);

std::optional<std::string> system_locale();

}  // namespace qb::app
