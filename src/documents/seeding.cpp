// Scanning the panel's storage text for document addresses.
#include "documents/seeding.h"

#include <nlohmann/json.hpp>
#include <string>

#include "source/utf8.h"
#include "util/percent_decode.h"
#include "util/read_file.h"

namespace qb::documents {
namespace {

// Finds document paths in raw storage text without walking its JSON structure. seed_paths reads
// the file and checks that it parses, then addressed_paths searches the text for the origin, steps
// over a lower-case segment and takes the bytes up to a token end. Each token is percent-decoded
// and kept only if acceptable agrees, so a bad address is skipped without failing the rest.
bool is_lower_ascii(char c) { return c >= 'a' && c <= 'z'; }

// The length of the Unicode white-space character at `at`, or 0 when there is none.
std::size_t white_space_at(std::string_view text, std::size_t at) {
  // Reads past the end give 0, which matches no sequence below, so a character cut short by the
  // end of the text is not white space.
  const auto byte = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
  const unsigned b0 = byte(at), b1 = byte(at + 1), b2 = byte(at + 2);
  if ((b0 >= 0x09 && b0 <= 0x0D) || b0 == 0x20) return 1;
  if (b0 == 0xC2 && (b1 == 0x85 || b1 == 0xA0)) return 2;  // U+0085, U+00A0
  if (b0 == 0xE1 && b1 == 0x9A && b2 == 0x80) return 3;    // U+1680
  if (b0 == 0xE2 && b1 == 0x80 && ((b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF))
    return 3;                                            // U+2000-200A, 2028, 2029, 202F
  if (b0 == 0xE2 && b1 == 0x81 && b2 == 0x9F) return 3;  // U+205F
  if (b0 == 0xE3 && b1 == 0x80 && b2 == 0x80) return 3;  // U+3000
  return 0;
}

// The index must lie inside the text, as it is read unchecked. A raw slash ends the token because
// a path's own slashes are percent-encoded.
bool ends_token(std::string_view text, std::size_t at) {
  const char c = text[at];
  return c == '"' || c == '#' || c == '/' || c == '?' || white_space_at(text, at) > 0;
}

// A path the list can hold: valid text, absolute, and without a NUL (which no
// file name can contain).
bool acceptable(const std::string& path) {
  return source::is_utf8(path) && path.starts_with('/') && path.find('\0') == std::string::npos;
}

}  // namespace

std::vector<std::filesystem::path> addressed_paths(std::string_view text) {
  std::string prefix(DOCUMENT_ADDRESS_ORIGIN);
  prefix += '/';
  std::vector<std::filesystem::path> paths;
  for (std::size_t found = text.find(prefix); found != std::string_view::npos;
       found = text.find(prefix, found + prefix.size())) {
    std::size_t at = found + prefix.size();
    const std::size_t kind_start = at;
    while (at < text.size() && is_lower_ascii(text[at])) ++at;
    // The segment must be non-empty and closed by a slash, but is not compared with the known
    // kinds.
    if (at == kind_start || at >= text.size() || text[at] != '/') continue;
    const std::size_t token_start = ++at;
    while (at < text.size() && !ends_token(text, at)) ++at;
    // For example, %2Fhome%2Fa.docx becomes /home/a.docx. An empty token fails the leading slash
    // test.
    auto path = util::percent_decoded(text.substr(token_start, at - token_start));
    if (path && acceptable(*path)) paths.emplace_back(std::move(*path));
  }
  return paths;
}

std::optional<std::vector<std::filesystem::path>> seed_paths(const std::filesystem::path& dir) {
  const auto text = util::read_text_file(dir / "ext-local.json");
  if (!text) {
    if (text.error() == std::errc::no_such_file_or_directory) return std::vector<std::filesystem::path>{};
    return std::nullopt;
  }
  if (!nlohmann::json::accept(*text)) return std::nullopt;
  return addressed_paths(*text);
}

}  // namespace qb::documents
