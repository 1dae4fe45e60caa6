// The change filter: a Scrivener project changes through its project file and
// its items' text files, a package document through anything inside it, a
// single-file document through its own name.

#include "source/change_filter.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "source/names.h"
#include "source/path_parts.h"

namespace qb::source {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> as_name(std::optional<std::string_view> name) {
  if (!name) return std::nullopt;
  return fs::path(std::string(*name));
}

bool all_ascii_digits(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// The project file, an item's text or comments, or an older project's
// numbered text file in Files/Docs.
bool is_scrivener_text(std::string_view changed) {
  const std::vector<std::string_view> components = parts_of(changed).components;
  if (components.empty()) return false;
  const std::string_view name = components.back();
  const std::optional<std::string_view> extension = extension_of(name);
  if (extension == "scrivx") return true;
  if (name == "content.rtf" || name == "content.comments") return true;
  return extension && ascii_iequals(*extension, "rtf") && all_ascii_digits(stem_of(name)) && components.size() >= 2 &&
         components[components.size() - 2] == "Docs";
}

}  // namespace

bool is_relevant_change(Kind kind, const fs::path& document, const fs::path& changed) {
  const std::optional<fs::path> document_name = as_name(file_name(document.native()));
  switch (kind) {
    case Kind::scrivener: return is_scrivener_text(changed.native());
    case Kind::pages:
    case Kind::vellum:
      return std::ranges::any_of(parts_of(changed.native()).components, [&](std::string_view component) {
        return same_name(document_name, fs::path(std::string(component)));
      });
    case Kind::docx:
    case Kind::odt: return same_name(document_name, as_name(file_name(changed.native())));
  }
  return false;
}

}  // namespace qb::source
