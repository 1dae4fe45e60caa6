// Which folders each kind of document is watched through.

#include "source/change_feed.h"

#include "source/change_filter.h"

namespace qb::source {
namespace {

namespace fs = std::filesystem;

fs::path folder_holding(const fs::path& path) {
  fs::path parent = path.parent_path();
  return parent.empty() ? fs::path(".") : parent;
}

}  // namespace

std::expected<FileWatches, std::string> follow_changes(platform::FileEvents& events, Kind kind,
                                                       const fs::path& document, platform::FileEventHandler changed) {
  platform::FileEventHandler filtered = [kind, document,
                                         changed = std::move(changed)](const platform::FileEvent& event) {
    if (event.overflow || is_relevant_change(kind, document, event.path)) changed(event);
  };
  // A Scrivener project changes inside its package. The other kinds are
  // saved by replacing their file in its folder; a package document also
  // changes inside, which a watch on the folder alone does not see.
  const bool single_file = kind == Kind::docx || kind == Kind::odt;
  std::error_code ignored;
  const bool package = kind == Kind::scrivener || (!single_file && fs::is_directory(document, ignored));
  FileWatches watches;
  if (kind != Kind::scrivener) {
    auto folder = events.watch_folder(folder_holding(document), filtered);
    if (!folder) return std::unexpected(folder.error());
    watches.push_back(std::move(*folder));
  }
  if (package) {
    auto tree = events.watch_tree(document, filtered);
    if (!tree) return std::unexpected(tree.error());
    watches.push_back(std::move(*tree));
  }
  return watches;
}

}  // namespace qb::source
