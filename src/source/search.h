#pragma once
// Finding documents the writer may want to track through the system's
// metadata search: those used lately (the suggestions) and those made in the
// last minutes (new documents); walking folders for a file of a given name;
// and the home folders new documents appear in. Everything here runs on the
// caller's thread and never fails: what cannot be searched is not found.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/metadata_search.h"
#include "source/detect.h"

namespace qb::source {

// Last used on or after the start of the day this many days ago.
struct Used {
  int days = 0;
};
// Created within this many seconds.
struct Created {
  int seconds = 0;
};
using Since = std::variant<Used, Created>;

// What searches run on: the system's metadata search and the home folder it
// searches in.
struct SearchPlace {
  std::shared_ptr<platform::MetadataSearch> tool;  // none: nothing is ever found
  std::optional<std::filesystem::path> home;
};

// HOME when set and not empty, else USERPROFILE when set and not empty.
std::optional<std::filesystem::path> home_folder();

// The platform's metadata search over the home folder.
SearchPlace system_search_place();

// The query of a search: its date condition and the document names asked for.
std::string search_query(const Since& since);

// Runs the search tool with "-onlyin", the home folder ("" without one) and
// the query; the paths it printed, one a line (LF or CR LF), as text with
// invalid UTF-8 replaced. A tool that cannot be run prints nothing.
std::vector<std::filesystem::path> printed_paths(const SearchPlace& place, const std::string& query);

// Documents (kind and document path), newest modified first, at most `most`,
// none of them the same path as one left out.
std::vector<Detected> search(const SearchPlace& place, const Since& since,
                             const std::vector<std::filesystem::path>& leave_out, std::size_t most);

// The second half of a search: the printed paths that are suggestible
// documents, detected, ordered newest modified first, repeats dropped.
std::vector<Detected> pick_recent_paths(const std::vector<std::filesystem::path>& printed,
                                        const std::vector<std::filesystem::path>& leave_out, std::size_t most);

// Adds to `finds` every entry named exactly `name` in `folder` and in the
// folders below it, at most `depth` levels down. Documents, hidden folders
// and links are never entered.
void find_named(const std::filesystem::path& folder, std::string_view name, int depth,
                std::vector<std::filesystem::path>& finds);

// The folders of the home folder where writers keep documents, in their order,
// those that exist.
std::vector<std::filesystem::path> document_folders(const std::filesystem::path& home);

// The document folders of the home folder, sorted, outermost only; none without a home folder.
std::vector<std::filesystem::path> new_document_folders(const std::optional<std::filesystem::path>& home);

}  // namespace qb::source
