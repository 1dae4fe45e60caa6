// Locale names of the form language_REGION.codeset@modifier.
#include "app/system_locale.h"

#include <algorithm>
#include <cstdlib>

namespace qb::app {
namespace {

// Turns the environment's locale name into a language-REGION tag: the first non-empty variable is
// picked, its suffixes are cut off and underscores become hyphens.
std::optional<std::string_view> env(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string_view(value);
}

}  // namespace

std::optional<std::string> locale_from(std::optional<std::string_view> lc_all,
                                       std::optional<std::string_view> lc_numeric,
                                       std::optional<std::string_view> lang) {
  std::string_view name;
  for (const auto& value : {lc_all, lc_numeric, lang}) {
    // An empty variable counts as unset, but "C" in LC_ALL ends the search, even when LANG names a
    // region.
    if (value && !value->empty()) {
      name = *value;
      break;
    }
  }
  name = name.substr(0, name.find('@'));
  name = name.substr(0, name.find('.'));
  // "C.UTF-8" has been cut to "C" by now, so it gives none too.
  if (name.empty() || name == "C" || name == "POSIX") return std::nullopt;
  std::string out(name);
  std::replace(out.begin(), out.end(), '_', '-');
  return out;
}

std::optional<std::string> system_locale() { return locale_from(env("LC_ALL"), env("LC_NUMERIC"), env("LANG")); }

}  // namespace qb::app
