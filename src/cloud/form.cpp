// Form encoding both ways.
#include "cloud/form.h"

#include "util/percent_decode.h"

#include <algorithm>

namespace qb::cloud {
namespace {

// Encodes fields for a form body or query, and reads one field back out of a query. Encoding works
// byte by byte, so a multi-byte UTF-8 character becomes one escape per byte. Reading splits on "&"
// and "=" before it decodes anything, so an escaped separator inside a value stays part of that
// value.
bool stays(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' || c == '-' ||
         c == '.' || c == '_';
}

std::string form_decoded(std::string_view text) {
  std::string spaced(text);
  // Pluses are replaced before the escapes are decoded; the other way round, a "%2B" would end up
  // as a space.
  std::ranges::replace(spaced, '+', ' ');
  // A stray "%" is kept as written, as browsers and servers read it.
  return util::percent_decoded(spaced).value_or(spaced);
}

}  // namespace

std::string form_encoded(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : text) {
    // As a plain char, a byte above 127 could be negative and index before kHex. 0xE9 gives 14 and
    // 9, written "%E9".
    const auto c = static_cast<unsigned char>(ch);
    if (c == ' ') {
      out += '+';
    } else if (stays(c)) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string form_text(const FormFields& fields) {
  std::string out;
  for (const auto& [name, value] : fields) {
    if (!out.empty()) out += '&';
    out += form_encoded(name) + "=" + form_encoded(value);
  }
  return out;
}

std::optional<std::string> form_value(std::string_view query, std::string_view name) {
  std::size_t from = 0;
  // Without a further "&", amp is query.size() and from becomes one more, which ends the loop.
  while (from <= query.size()) {
    const auto amp = std::min(query.find('&', from), query.size());
    const std::string_view pair = query.substr(from, amp - from);
    if (!pair.empty()) {
      const auto eq = pair.find('=');
      const std::string_view key = pair.substr(0, eq);
      const std::string_view value = eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1);
      if (form_decoded(key) == name) return form_decoded(value);
    }
    from = amp + 1;
  }
  return std::nullopt;
}

}  // namespace qb::cloud
