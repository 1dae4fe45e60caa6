// Base64 without a library: the decoder refuses anything but canonical text,
// so one file always has one encoding.
#include "util/base64.h"

#include <array>

namespace qb::util {
namespace {

// Converts between bytes and base64 text, three bytes to four characters, through a 24-bit number
// per group. Encoding indexes the alphabet, and decoding uses a reverse table built from it at
// compile time. The URL forms wrap the standard ones, swapping two characters and dropping or
// restoring the padding, so the strict checks in base64_decode cover them too.
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> make_values() {
  std::array<int, 256> values{};
  // -1 marks bytes outside the alphabet. "=" is one of them, so it is refused wherever it doesn't
  // count as padding.
  values.fill(-1);
  for (int i = 0; i < 64; ++i) values[static_cast<unsigned char>(kAlphabet[i])] = i;
  return values;
}
constexpr auto kValues = make_values();

}  // namespace

std::string base64_encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // The casts matter where char is signed: a byte such as 0xFF would otherwise widen to a
    // negative number and spoil its neighbours' bits.
    const std::uint32_t n =
        (std::uint8_t(bytes[i]) << 16) | (std::uint8_t(bytes[i + 1]) << 8) | std::uint8_t(bytes[i + 2]);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    // One leftover byte gives two characters and "==": "M" (0x4D) becomes "TQ==".
    std::uint32_t n = std::uint8_t(bytes[i]) << 16;
    if (rest == 2) n |= std::uint8_t(bytes[i + 1]) << 8;
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::expected<std::vector<std::uint8_t>, std::string> base64_decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::unexpected(std::string("Invalid base64: length is not a multiple of 4"));
  std::vector<std::uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int pad = 0;
    // A "=" in third place counts only if the fourth is one too, so "TQ=x" has no padding and
    // fails at the "=".
    if (last) pad = (text[i + 3] == '=') + (text[i + 2] == '=' && text[i + 3] == '=');
    std::uint32_t n = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = text[i + k];
      int v = 0;
      if (k >= 4 - pad) {
        // Zeros keep the group at 24 bits for the test below. "TR==" leaves 0x1000 in the low 16
        // bits and is refused, though its first byte equals that of "TQ==".
        v = 0;  // padding
      } else {
        v = kValues[static_cast<unsigned char>(c)];
        if (v < 0) return std::unexpected("Invalid base64: unexpected character at " + std::to_string(i + k));
      }
      n = (n << 6) | static_cast<std::uint32_t>(v);
    }
    // The bits under the padding must be zero, or the text is not canonical.
    if ((pad == 1 && (n & 0xFF) != 0) || (pad == 2 && (n & 0xFFFF) != 0))
      return std::unexpected(std::string("Invalid base64: non-canonical padding bits"));
    out.push_back(static_cast<std::uint8_t>(n >> 16));
    if (pad < 2) out.push_back(static_cast<std::uint8_t>(n >> 8));
    if (pad < 1) out.push_back(static_cast<std::uint8_t>(n));
  }
  return out;
}

std::string base64url_encode(std::string_view bytes) {
  std::string out = base64_encode(bytes);
  while (!out.empty() && out.back() == '=') out.pop_back();
  for (char& c : out) c = c == '+' ? '-' : c == '/' ? '_' : c;
  return out;
}

std::expected<std::vector<std::uint8_t>, std::string> base64url_decode(std::string_view text) {
  std::string standard(text);
  for (char& c : standard) {
    if (c == '+' || c == '/' || c == '=') return std::unexpected(std::string("Invalid base64url: ") + c);
    c = c == '-' ? '+' : c == '_' ? '/' : c;
  }
  // One character over holds just 6 bits, less than a byte. Two or three over are padded to four.
  if (standard.size() % 4 == 1) return std::unexpected(std::string("Invalid base64url: wrong length"));
  while (standard.size() % 4 != 0) standard += '=';
  return base64_decode(standard);
}

}  // namespace qb::util
