#pragma once
// The computer's region setting as language-REGION ("en-GB"), from the
// environment on this platform.

#include <optional>
#include <string>
#include <string_view>

namespace qb::app {

// The region that chooses number formats: the first set value of LC_ALL,
// LC_NUMERIC and LANG (the interface language, LC_MESSAGES, is not the region): "de_DE.UTF-8@euro"
// gives "de-DE"; "C", "POSIX" and an empty value give none.
std::optional<std::string> locale_from(std::optional<std::string_view> lc_all,
                                       std::optional<std::string_view> lc_numeric,
                                       std::optional<std::string_view> lang);

std::optional<std::string> system_locale();

}  // namespace qb::app
