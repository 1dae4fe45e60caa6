// UTF-8 checking, repair and lower-casing.

#include "source/utf8.h"

#include <locale.h>
#include <wctype.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace qb::source {
namespace {

// U+FFFD written as UTF-8. It is valid itself, so repairing a text twice changes nothing more, but
// its three bytes can make the repaired text longer than the input.
constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";

// How long the valid sequence starting at `at` is, or how many bytes form the
// longest invalid start there (at least one) when it is not valid.
struct Sequence {
  std::size_t length;
  bool valid;
};

// `at` must lie inside `bytes`. The length returned is at least 1 even for an invalid start, so
// callers that step by it always move forward.
Sequence sequence_at(std::string_view bytes, std::size_t at) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  unsigned char lead = byte(at);
  if (lead < 0x80) return {1, true};
  std::size_t more = 0;
  // Bounds of the next continuation byte. Some leads narrow them for the second byte only; the
  // loop below sets them back to 80..BF after it.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  // C0 and C1 are left out because they could only begin overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2;
    // After E0 a second byte below A0 would be an overlong form, and after ED one above 9F would
    // be a surrogate, U+D800 to U+DFFF.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3;
    // After F0 a second byte below 90 would be overlong, and after F4 one above 8F would pass
    // U+10FFFF, the last code point.
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {1, false};
  }
  std::size_t length = 1;
  for (; length <= more; ++length) {
    std::size_t i = at + length;
    // The byte that breaks the sequence isn't counted, so it is read again as a new start: E2 82
    // 41 gives an invalid part of length 2, and the 41 survives as "A".
    if (i >= bytes.size() || byte(i) < low || byte(i) > high) return {length, false};
    low = 0x80;
    high = 0xBF;
  }
  return {length, true};
}

// Takes exactly one sequence that sequence_at found valid; nothing is checked here. E2 82 AC gives
// 2 << 12 | 2 << 6 | 2C, which is U+20AC.
char32_t decode(std::string_view sequence) {
  auto byte = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(sequence[i])); };
  switch (sequence.size()) {
    case 1: return byte(0);
    case 2: return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3: return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    default: return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
  }
}

// The reverse of decode, choosing the shortest form: U+03C2 becomes CF 82.
void encode(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The C library's Unicode case tables, whatever locale the process runs in.
locale_t unicode_ctype() {
  // Made on the first call and kept for the life of the process. It is null where the system has
  // no such locale; then simple_lower changes ASCII letters only and is_letter answers false for
  // everything.
  static const locale_t locale = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  return locale;
}

char32_t simple_lower(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
  locale_t locale = unicode_ctype();
  return locale ? static_cast<char32_t>(::towlower_l(static_cast<wint_t>(c), locale)) : c;
}

bool is_letter(char32_t c) {
  locale_t locale = unicode_ctype();
  return locale && ::iswalpha_l(static_cast<wint_t>(c), locale);
}

}  // namespace

bool is_utf8(std::string_view bytes) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  for (std::size_t at = 0; at < bytes.size();) {
    // Documents are mostly plain ASCII: eight such bytes are passed at once.
    if (bytes.size() - at >= 8) {
      std::uint64_t word;
      // memcpy reads the word from any alignment, and byte order doesn't matter because only the
      // top bit of each byte is tested. A word with a non-ASCII byte falls through to check one
      // sequence, then the fast path is tried again.
      std::memcpy(&word, bytes.data() + at, sizeof word);
      if ((word & kHighBits) == 0) {
        at += 8;
        continue;
      }
    }
    Sequence s = sequence_at(bytes, at);
    if (!s.valid) return false;
    at += s.length;
  }
  return true;
}

std::string utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    Sequence s = sequence_at(bytes, at);
    if (s.valid) {
      out.append(bytes.substr(at, s.length));
    } else {
      out.append(REPLACEMENT);
    }
    at += s.length;
  }
  return out;
}

std::string lowercase(std::string_view text) {
  // Repaired first, so each sequence below is valid, as decode requires.
  std::string valid = utf8_lossy(text);
  // All code points are decoded before any is written, because a capital sigma depends on the
  // letters on both sides of it.
  std::vector<char32_t> chars;
  for (std::size_t at = 0; at < valid.size();) {
    Sequence s = sequence_at(valid, at);
    chars.push_back(decode(std::string_view(valid).substr(at, s.length)));
    at += s.length;
  }
  std::string out;
  out.reserve(valid.size());
  for (std::size_t i = 0; i < chars.size(); ++i) {
    char32_t c = chars[i];
    if (c == U'\u0130') {
      // Capital I with dot above keeps its dot as a combining mark.
      encode(U'i', out);
      encode(U'\u0307', out);
    } else if (c == U'\u03A3') {
      // Capital sigma ends a word as final sigma.
      bool ends_word = i > 0 && is_letter(chars[i - 1]) && !(i + 1 < chars.size() && is_letter(chars[i + 1]));
      // The sigma that closes "ΟΔΟΣ" becomes final; one standing alone has no letter before it and
      // gets the ordinary form.
      encode(ends_word ? U'\u03C2' : U'\u03C3', out);
    } else {
      encode(simple_lower(c), out);
    }
  }
  return out;
}

}  // namespace qb::source
