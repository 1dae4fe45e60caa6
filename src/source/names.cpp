// Document names and what they tell.

#include "source/names.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "source/path_parts.h"
#include "source/utf8.h"

namespace qb::source {
namespace {

namespace fs = std::filesystem;

// Judges a document by its path: the name to show for it, whether that name is still an editor's
// default, and whether a path may be offered. The path is first cut into byte views that point
// into the caller's path, so it has to outlive them. Names are lowercased before the lookup in
// this table, so a new entry must be in lower case. The answers come from the path's text, except
// that is_backup_copy, which is_suggestible calls last, also looks on the disk for a neighbouring
// file.
constexpr std::array<std::string_view, 8> UNTITLED_NAMES = {"untitled",        "naamloos",    "unbenannt",
                                                            "document1",       "sans titre",  "sin t\u00EDtulo",
                                                            "sem t\u00EDtulo", "senza titolo"};

std::optional<std::string_view> stem_of_path(const fs::path& path) {
  std::optional<std::string_view> name = file_name(path.native());
  if (!name) return std::nullopt;
  return stem_of(*name);
}

// The code points Unicode calls White_Space, as UTF-8.
constexpr std::array<std::string_view, 25> WHITE_SPACE = {
    "\t",     "\n",     "\v",     "\f",     "\r",     " ",      "\u0085", "\u00A0", "\u1680",
    "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006", "\u2007", "\u2008",
    "\u2009", "\u200A", "\u2028", "\u2029", "\u202F", "\u205F", "\u3000"};

std::string_view trim_end_white_space(std::string_view text) {
  // A removal starts another pass, because it can uncover a character the table has already gone
  // past: with a tab and then a space at the end, the first pass drops the space and the second
  // the tab.
  for (bool trimmed = true; trimmed;) {
    trimmed = false;
    for (std::string_view space : WHITE_SPACE) {
      if (text.ends_with(space)) {
        text.remove_suffix(space.size());
        trimmed = true;
      }
    }
  }
  return text;
}

std::string_view trim_end_digits(std::string_view text) {
  while (!text.empty() && text.back() >= '0' && text.back() <= '9') text.remove_suffix(1);
  return text;
}

bool is_untitled_name(std::string_view lowered) {
  return std::ranges::find(UNTITLED_NAMES, lowered) != UNTITLED_NAMES.end();
}

}  // namespace

std::string name_of(const fs::path& path) {
  std::optional<std::string_view> stem = stem_of_path(path);
  return stem ? utf8_lossy(*stem) : std::string();
}

bool same_name(const std::optional<fs::path>& a, const std::optional<fs::path>& b) {
  if (!a || !b) return !a && !b;
  return lowercase(path_text(*a)) == lowercase(path_text(*b));
}

bool is_untitled(const fs::path& path) {
  std::optional<std::string_view> stem = stem_of_path(path);
  if (!stem || !is_utf8(*stem)) return false;
  std::string lowered = lowercase(*stem);
  // "Untitled 3" loses its digit, then its space, and matches "untitled". "Document1" would be cut
  // to "document", which is not in the table, so the uncut name is tried too.
  return is_untitled_name(trim_end_white_space(trim_end_digits(lowered))) || is_untitled_name(lowered);
}

bool is_suggestible(const fs::path& path) {
  std::optional<std::string_view> name = file_name(path.native());
  if (name && name->starts_with("~$")) return false;
  const std::vector<std::string_view> components = parts_of(path.native()).components;
  auto has = [&](std::string_view component) { return std::ranges::find(components, component) != components.end(); };
  if (has(".Trash") || has("$Recycle.Bin")) return false;
  // macOS keeps iCloud Drive and other cloud folders inside Library, so those two names lift the
  // exclusion.
  if (has("Library") && !has("Mobile Documents") && !has("CloudStorage")) return false;
  return !is_backup_copy(path);
}

bool is_backup_copy(const fs::path& path) {
  std::optional<std::string_view> name = file_name(path.native());
  std::optional<std::string_view> parent = parent_of(path.native());
  if (!name || !parent) return false;
  std::optional<std::string_view> extension = extension_of(*name);
  std::string_view stem = stem_of(*name);
  if (!extension || !ascii_iequals(*extension, "docx") || !is_utf8(stem)) return false;
  if (lowercase(stem).starts_with("backup of ")) return true;
  // Tries what follows each space as the original's name: "Copy of Novel.docx" looks for "of
  // Novel.docx", then "Novel.docx". The text before the first space is always left out, so a file
  // never matches itself.
  for (std::size_t space = stem.find(' '); space != std::string_view::npos; space = stem.find(' ', space + 1)) {
    std::string_view rest = stem.substr(space + 1);
    if (rest.empty()) continue;
    std::error_code error;
    fs::path original = fs::path(*parent) / (std::string(rest) + "." + std::string(*extension));
    if (fs::is_regular_file(original, error)) return true;
  }
  return false;
}

}  // namespace qb::source
