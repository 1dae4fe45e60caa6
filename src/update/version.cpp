// Semantic-version parsing and precedence.
#include "update/version.h"

#include <algorithm>
#include <charconv>

namespace qb::update {
namespace {

// Turns version text into numbers and identifiers, and ranks two versions. The parser cuts the
// text from its end, first build metadata, then the pre-release, then the three numbers, and gives
// none at the first bad piece. The comparison leans on that checking, above all on numeric
// identifiers having no leading zeros.
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_identifier_char(char c) { return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-'; }
bool all_digits(std::string_view s) { return !s.empty() && std::ranges::all_of(s, is_digit); }

// A numeric part: digits without a leading zero (0 itself is fine).
std::optional<unsigned long long> number(std::string_view s) {
  if (!all_digits(s) || (s.size() > 1 && s[0] == '0')) return std::nullopt;
  unsigned long long value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  // A number too large for the type is refused here, not wrapped.
  if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// Empty parts are kept: "1..2" gives three parts and an empty text gives one. The callers rely on
// this to refuse stray dots.
std::vector<std::string_view> split(std::string_view s, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const auto at = s.find(separator);
    parts.push_back(s.substr(0, at));
    if (at == std::string_view::npos) return parts;
    s.remove_prefix(at + 1);
  }
}

bool valid_identifiers(std::string_view s, bool numeric_without_leading_zero) {
  for (auto id : split(s, '.')) {
    if (id.empty() || !std::ranges::all_of(id, is_identifier_char)) return false;
    // Applies to pre-releases but not to build metadata, so "1.0.0-01" is refused and "1.0.0+01"
    // is accepted.
    if (numeric_without_leading_zero && all_digits(id) && !number(id)) return false;
  }
  return true;
}

int compare_identifiers(std::string_view a, std::string_view b) {
  const bool a_numeric = all_digits(a);
  const bool b_numeric = all_digits(b);
  if (a_numeric && b_numeric) {
    // Equal-length digit runs without leading zeros compare as text; a longer one is larger.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
  }
  // A numeric identifier ranks below one with letters or dashes, so "1.0.0-1" comes before
  // "1.0.0-a".
  if (a_numeric != b_numeric) return a_numeric ? -1 : 1;
  const int c = a.compare(b);
  return c < 0 ? -1 : (c == 0 ? 0 : 1);
}

}  // namespace

std::optional<Version> parse_version(std::string_view text) {
  // The metadata must go first because it may hold dashes: "1.0.0+a-b" has no pre-release.
  if (const auto plus = text.find('+'); plus != std::string_view::npos) {
    if (!valid_identifiers(text.substr(plus + 1), false)) return std::nullopt;
    text = text.substr(0, plus);
  }
  std::string_view pre;
  if (const auto dash = text.find('-'); dash != std::string_view::npos) {
    pre = text.substr(dash + 1);
    // "1.0.0-" fails here on its empty identifier, so an empty `pre` further down means there was
    // no dash.
    if (!valid_identifiers(pre, true)) return std::nullopt;
    text = text.substr(0, dash);
  }
  const auto parts = split(text, '.');
  if (parts.size() != 3) return std::nullopt;
  const auto major = number(parts[0]), minor = number(parts[1]), patch = number(parts[2]);
  if (!major || !minor || !patch) return std::nullopt;
  Version version{.major = *major, .minor = *minor, .patch = *patch};
  if (!pre.empty())
    for (auto id : split(pre, '.')) version.pre_release.emplace_back(id);
  return version;
}

int compare(const Version& a, const Version& b) {
  for (const auto& [x, y] : {std::pair{a.major, b.major}, std::pair{a.minor, b.minor}, std::pair{a.patch, b.patch}})
    if (x != y) return x < y ? -1 : 1;
  // A pre-release comes before the release it leads to.
  if (a.pre_release.empty() || b.pre_release.empty()) {
    // Two releases with the same three numbers are equal.
    if (a.pre_release.empty() == b.pre_release.empty()) return 0;
    return a.pre_release.empty() ? 1 : -1;
  }
  const auto n = std::min(a.pre_release.size(), b.pre_release.size());
  for (std::size_t i = 0; i < n; ++i)
    if (const int c = compare_identifiers(a.pre_release[i], b.pre_release[i]); c != 0) return c;
  if (a.pre_release.size() == b.pre_release.size()) return 0;
  // When the shared identifiers are equal, the longer list ranks higher: "1.0.0-rc" comes before
  // "1.0.0-rc.1".
  return a.pre_release.size() < b.pre_release.size() ? -1 : 1;
}

bool is_newer(const Version& candidate, const Version& current) { return compare(candidate, current) > 0; }

}  // namespace qb::update
