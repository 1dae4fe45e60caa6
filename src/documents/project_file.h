#pragma once
// project.json: the tracked paths, the active one, the known paths and
// whether they were seeded, as the list is saved between runs.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qb::documents {

inline constexpr const char* PROJECT_FILE = "project.json";

// The documents and the active one as the file saved them.
struct SavedList {
  std::vector<std::filesystem::path> documents;
  std::optional<std::filesystem::path> active;
  // The file is there but cannot be read as the list (not a regular file, too
  // big, unreadable, not JSON, not a JSON object): why. It then holds nothing.
  std::optional<std::string> problem;
};

struct SavedKnown {
  std::vector<std::filesystem::path> known;
  bool seeded = false;
};

// What the file in the data folder holds. A missing or broken file holds
// nothing; a text with a NUL in it never names a path.
SavedList saved_list(const std::filesystem::path& dir);
SavedKnown saved_known(const std::filesystem::path& dir);

// The file's content for a snapshot of the list: compact, keys in order.
struct ListSnapshot {
  std::vector<std::filesystem::path> documents;
  std::optional<std::filesystem::path> active;
  std::vector<std::filesystem::path> known;
  bool seeded = false;
};
std::string project_text(const ListSnapshot& list);

}  // namespace qb::documents
