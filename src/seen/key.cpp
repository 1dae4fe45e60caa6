// Word keys through ICU's character properties and case mappings: the
// Alphabetic property keeps the vowel signs of Indic scripts, which a plain
// letter test would drop.
#include "seen/key.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <array>

namespace qb::seen {

namespace {

bool kept(UChar32 c) { return u_hasBinaryProperty(c, UCHAR_ALPHABETIC) || (U_GET_GC_MASK(c) & U_GC_N_MASK) != 0; }

void append_lower(UChar32 c, std::string& out) {
  std::array<UChar, 2> one{};
  int32_t one_len = 0;
  U16_APPEND_UNSAFE(one.data(), one_len, c);
  // A full lower-case mapping is at most three code points.
  std::array<UChar, 8> lower{};
  UErrorCode status = U_ZERO_ERROR;
  const int32_t lower_len = u_strToLower(lower.data(), int32_t(lower.size()), one.data(), one_len, "", &status);
  if (U_FAILURE(status)) {
    lower = {};
    lower[0] = one[0];
    lower[1] = one[1];
  }
  const int32_t units = U_FAILURE(status) ? one_len : lower_len;
  for (int32_t i = 0; i < units;) {
    UChar32 point = 0;
    U16_NEXT(lower.data(), i, units, point);
    std::array<char, 4> bytes{};
    int32_t n = 0;
    U8_APPEND_UNSAFE(bytes.data(), n, point);
    out.append(bytes.data(), std::size_t(n));
  }
}

}  // namespace

std::string key(std::string_view text) {
  std::string out;
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = int32_t(text.size());
  for (int32_t i = 0; i < length;) {
    UChar32 c = 0;
    U8_NEXT(s, i, length, c);
    if (c < 0 || !kept(c)) continue;  // invalid bytes are no character
    append_lower(c, out);
  }
  return out;
}

std::vector<std::string> word_keys(std::string_view text) {
  std::vector<std::string> keys;
  std::string current;
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = int32_t(text.size());
  for (int32_t i = 0; i < length;) {
    UChar32 c = 0;
    U8_NEXT(s, i, length, c);
    if (c >= 0 && u_isUWhiteSpace(c)) {
      if (!current.empty()) keys.push_back(std::move(current));
      current.clear();
    } else if (c >= 0 && kept(c)) {
      append_lower(c, current);
    }
  }
  if (!current.empty()) keys.push_back(std::move(current));
  return keys;
}

}  // namespace qb::seen
