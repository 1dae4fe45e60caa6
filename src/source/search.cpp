// The searches of documents through the metadata search, and the walks and
// folders beside them.
#include "source/search.h"

#include <algorithm>
#include <cstdlib>

#include "source/names.h"
#include "source/path_match.h"
#include "source/utf8.h"

namespace qb::source {
namespace {

namespace fs = std::filesystem;

// Appended straight after the date condition, so it begins with " && "; the parentheses keep the
// alternatives one group, or the date would bind to the first name alone. The trailing c on each
// pattern ignores letter case, so "DRAFT.DOCX" matches as well.
constexpr const char* DOCUMENT_NAMES =
    " && (kMDItemFSName == \"*.scriv\"c || kMDItemFSName == \"*.docx\"c || kMDItemFSName == \"*.pages\"c || "
    "kMDItemFSName == \"*.odt\"c || kMDItemFSName == \"*.fodt\"c || kMDItemFSName == \"*.vellum\"c)";

// Where writers keep documents, inside the home folder; iCloud Drive and the
// cloud-storage providers live under Library.
constexpr const char* DOCUMENT_FOLDERS[] = {"Documents", "Desktop", "Downloads", "Library/Mobile Documents",
                                            "Library/CloudStorage"};

// An empty value counts as missing, which lets home_folder go on to its second variable when HOME
// is set to "".
std::optional<fs::path> variable_folder(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] == '\0') return std::nullopt;
  return fs::path(value);
}

// symlink_status looks at the link itself, so a link to a folder answers false. find_named relies
// on this to stay out of link cycles. A path that can't be examined also answers false, without
// throwing.
bool is_folder_here(const fs::path& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type() == fs::file_type::directory;
}

}  // namespace

std::optional<fs::path> home_folder() {
  if (auto home = variable_folder("HOME")) return home;
  return variable_folder("USERPROFILE");
}

SearchPlace system_search_place() { return {platform::make_metadata_search(), home_folder()}; }

std::string search_query(const Since& since) {
  std::string condition;
  // Used{7} gives "$kMDItemLastUsedDate >= $time.today(-7)", counted in whole days, and
  // Created{600} gives "$kMDItemFSCreationDate >= $time.now(-600)", counted in seconds. The else
  // branch may call std::get because Since has just these two alternatives.
  if (const auto* used = std::get_if<Used>(&since))
    condition = "$kMDItemLastUsedDate >= $time.today(-" + std::to_string(used->days) + ")";
  else
    condition = "$kMDItemFSCreationDate >= $time.now(-" + std::to_string(std::get<Created>(since).seconds) + ")";
  return condition + DOCUMENT_NAMES;
}

std::vector<fs::path> printed_paths(const SearchPlace& place, const std::string& query) {
  if (!place.tool) return {};
  const auto printed = place.tool->run({"-onlyin", place.home ? place.home->native() : std::string(), query});
  if (!printed) return {};
  const std::string text = utf8_lossy(*printed);
  std::vector<fs::path> paths;
  // A last line without a newline ends at the end of the text; `at` then becomes size + 1 and the
  // loop stops. "a\r\n\nb" gives "a" and "b": the carriage return is cut off and the empty line
  // skipped.
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + at, end - at);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (!line.empty()) paths.emplace_back(line);
    at = end + 1;
  }
  return paths;
}

std::vector<Detected> search(const SearchPlace& place, const Since& since, const std::vector<fs::path>& leave_out,
                             std::size_t most) {
  return pick_recent_paths(printed_paths(place, search_query(since)), leave_out, most);
}

std::vector<Detected> pick_recent_paths(const std::vector<fs::path>& printed, const std::vector<fs::path>& leave_out,
                                        std::size_t most) {
  struct Found {
    Detected document;
    fs::file_time_type modified;
  };
  std::vector<Found> found;
  for (const fs::path& path : printed) {
    if (!is_suggestible(path)) continue;
    // From here on the path that detect reports stands for the document, not the printed one: it
    // is compared with the paths left out, dated and returned.
    auto detected = detect(path);
    if (!detected) continue;
    if (std::ranges::any_of(leave_out, [&](const fs::path& out) { return same_path(out, detected->path); })) continue;
    std::error_code error;
    fs::file_time_type modified = fs::last_write_time(detected->path, error);
    // Unreadable times sort last.
    if (error) modified = fs::file_time_type::min();
    found.push_back({std::move(*detected), modified});
  }
  // Newest first; being stable, the sort leaves documents with equal times in the order they were
  // printed.
  std::ranges::stable_sort(found, std::greater<>(), &Found::modified);

  std::vector<Detected> picked;
  for (Found& candidate : found) {
    if (!picked.empty() && same_path(picked.back().path, candidate.document.path)) continue;
    picked.push_back(std::move(candidate.document));
  }
  // Cut only after repeats are dropped, so a document printed twice doesn't take up two of the
  // `most` places.
  if (picked.size() > most) picked.resize(most);
  return picked;
}

// `depth` is the number of levels still allowed below `folder`: 0 lists only the folder itself, 1
// its direct subfolders too. Matches are appended, so what `finds` already holds stays. A folder
// that can't be opened adds nothing.
void find_named(const fs::path& folder, std::string_view name, int depth, std::vector<fs::path>& finds) {
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
    const fs::path& entry = entries->path();
    const std::string entry_name = utf8_lossy(entry.filename().native());
    // A match may be a file or a folder, and a matching folder is not searched further.
    if (entry_name == name) {
      finds.push_back(entry);
      continue;
    }
    // The name tests come first, so the file system is asked about an entry only when its name
    // doesn't already rule it out.
    if (depth > 0 && !kind_by_name(entry) && !entry_name.starts_with('.') && is_folder_here(entry))
      find_named(entry, name, depth - 1, finds);
  }
}

std::vector<fs::path> document_folders(const fs::path& home) {
  std::vector<fs::path> folders;
  for (const char* name : DOCUMENT_FOLDERS) {
    fs::path folder = home / name;
    std::error_code error;
    // Unlike is_folder_here, this follows links, so a Documents folder that is a link to another
    // disk still counts.
    if (fs::is_directory(folder, error)) folders.push_back(std::move(folder));
  }
  return folders;
}

std::vector<fs::path> new_document_folders(const std::optional<fs::path>& home) {
  if (!home) return {};
  std::vector<fs::path> folders = document_folders(*home);
  // unique drops only neighbours, so the sort has to come before it. It leaves the surplus at the
  // end of the vector, which the erase then removes.
  std::ranges::sort(folders);
  const auto repeated =
      std::ranges::unique(folders, [](const fs::path& a, const fs::path& b) { return same_path(a, b); });
  folders.erase(repeated.begin(), repeated.end());
  return outermost(folders);
}

}  // namespace qb::source
