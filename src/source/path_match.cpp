// Comparing paths, and matching the panel's path texts against the lists.

#include "source/path_match.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <functional>

#include "source/path_parts.h"

namespace qb::source {
namespace {

namespace fs = std::filesystem;

// Decides whether two paths mean the same document, first by comparing their components and, where
// that is not enough, by asking the disk. tracked_match_among takes a path text from the panel,
// refuses malformed ones, tries the plain comparison, and then falls back to canonical paths and
// file identity. first_entry does the walking for both attempts, so the list order decides which
// entry wins. The result is a copy of the stored entry, so the panel's own spelling never gets
// further into the program. lies_inside and outermost work on path components alone.
std::optional<fs::path> canonical_of(const fs::path& path) {
  std::error_code error;
  fs::path canonical = fs::canonical(path, error);
  if (error) return std::nullopt;
  return canonical;
}

// Inode numbers are unique only within one device, so both are compared. This recognises hard
// links, whose canonical paths differ although the file is the same.
struct FileIdentity {
  dev_t device;
  ino_t inode;
  bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> identity_of(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino};
}

// A panel text with a "." or ".." segment (split at either separator) or a
// trailing separator can only match through its canonical path.
bool needs_resolving(std::string_view text) {
  if (text.ends_with('/') || text.ends_with('\\')) return true;
  std::size_t at = 0;
  while (at <= text.size()) {
    std::size_t end = text.find_first_of("/\\", at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view segment = text.substr(at, end - at);
    if (segment == "." || segment == "..") return true;
    at = end + 1;
  }
  return false;
}

std::optional<fs::path> first_entry(const Lists& lists, std::size_t lists_to_search,
                                    const std::function<bool(const fs::path&)>& matches) {
  const std::array<const std::vector<fs::path>*, 3> all = {&lists.tracked, &lists.known, &lists.offered};
  // The min keeps a count above 3 from running past the array.
  for (std::size_t i = 0; i < std::min(lists_to_search, all.size()); ++i) {
    for (const fs::path& entry : *all[i]) {
      if (matches(entry)) return entry;
    }
  }
  return std::nullopt;
}

bool is_proper_ancestor(const PathParts& ancestor, const PathParts& folder) {
  // The size test must come before std::equal, which reads as many components from folder as
  // ancestor has. Comparing whole components keeps "/a/b" from counting as an ancestor of "/a/bc".
  return ancestor.absolute == folder.absolute && ancestor.components.size() < folder.components.size() &&
         std::equal(ancestor.components.begin(), ancestor.components.end(), folder.components.begin());
}

}  // namespace

bool same_path(const fs::path& a, const fs::path& b) { return parts_of(a.native()) == parts_of(b.native()); }

bool lies_inside(const fs::path& folder, const fs::path& path) {
  return is_proper_ancestor(parts_of(folder.native()), parts_of(path.native()));
}

std::optional<fs::path> tracked_match_among(const Lists& lists, std::size_t lists_to_search, std::string_view text) {
  // A text of exactly MAX_PANEL_PATH bytes still passes. A NUL is refused because the system calls
  // would stop reading the path there.
  if (text.empty() || text.size() > MAX_PANEL_PATH || text.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  if (!text.starts_with('/')) return std::nullopt;
  const fs::path sent{std::string(text)};
  if (!needs_resolving(text)) {
    auto by_path = first_entry(lists, lists_to_search, [&](const fs::path& entry) { return same_path(entry, sent); });
    if (by_path) return by_path;
  }
  std::optional<fs::path> canonical = canonical_of(sent);
  // Resolving needs the file to exist, so a document gone from the disk can be matched only by the
  // plain comparison above.
  if (!canonical) return std::nullopt;
  std::optional<FileIdentity> identity = identity_of(*canonical);
  return first_entry(lists, lists_to_search, [&](const fs::path& entry) {
    std::optional<fs::path> entry_canonical = canonical_of(entry);
    if (!entry_canonical) return false;
    if (same_path(*entry_canonical, *canonical)) return true;
    std::optional<FileIdentity> entry_identity = identity ? identity_of(*entry_canonical) : std::nullopt;
    return identity && entry_identity && *identity == *entry_identity;
  });
}

std::vector<fs::path> outermost(const std::vector<fs::path>& folders) {
  std::vector<PathParts> parts;
  parts.reserve(folders.size());
  for (const fs::path& folder : folders) parts.push_back(parts_of(folder.native()));
  std::vector<fs::path> kept;
  for (std::size_t i = 0; i < folders.size(); ++i) {
    // Comparing a folder with itself is harmless, as the ancestor must be strictly shorter. For
    // the same reason a folder listed twice is kept twice.
    bool inside_another =
        std::ranges::any_of(parts, [&](const PathParts& other) { return is_proper_ancestor(other, parts[i]); });
    if (!inside_another) kept.push_back(folders[i]);
  }
  return kept;
}

}  // namespace qb::source
