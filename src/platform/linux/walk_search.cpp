// The walk behind the Linux stand-in for the metadata search: every entry
// under the folder, links never followed, hidden folders never entered, a
// document package listed but never entered (its insides are not documents
// of their own), the matches printed one a line in path order.
#include "platform/linux/walk_search.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/recently_used.h"
#include "platform/linux/walk_query.h"

namespace qb::platform {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;

// Folders that are one document to the writer: their extension, any letter case.
bool is_package(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  // A leading dot starts a hidden name rather than an extension, so ".pages" is no package, while
  // "Draft.v2.SCRIV" is one by its last part.
  if (dot == std::string_view::npos || dot == 0) return false;
  std::string extension(name.substr(dot + 1));
  for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return extension == "scriv" || extension == "pages" || extension == "vellum";
}

Clock::time_point as_time_point(const struct statx_timestamp& time) {
  return Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(time.tv_sec) +
                                                                       std::chrono::nanoseconds(time.tv_nsec)));
}

// The entry's own time (a link is never followed); none when the file system keeps none.
std::optional<Clock::time_point> entry_time(const fs::path& path, unsigned int wanted) {
  struct statx info {};
  if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, wanted, &info) != 0) return std::nullopt;
  // The call can succeed without supplying the time asked for; the mask tells whether the field
  // was really filled in.
  if ((info.stx_mask & wanted) == 0) return std::nullopt;
  return as_time_point(wanted == STATX_BTIME ? info.stx_btime : info.stx_mtime);
}

// The start of the local day `days` days before `now`.
Clock::time_point start_of_day(Clock::time_point now, std::int64_t days) {
  const std::time_t seconds = Clock::to_time_t(now);
  std::tm local{};
  ::localtime_r(&seconds, &local);
  local.tm_hour = local.tm_min = local.tm_sec = 0;
  // mktime carries a day of zero or less back into earlier months: 3 March less 5 days is day -2,
  // which is 26 February in a common year. The cap keeps the narrowing to int and the subtraction
  // in range.
  local.tm_mday -= static_cast<int>(std::min<std::int64_t>(days, 1'000'000));
  // Lets mktime work out whether summer time held on that day; keeping today's flag could put
  // midnight an hour off.
  local.tm_isdst = -1;
  return Clock::from_time_t(std::mktime(&local));
}

// Each run turns the query into one test, applies it to every entry the walk visits, then sorts
// and prints the matches.
class WalkSearch final : public MetadataSearch {
 public:
  explicit WalkSearch(WalkSearchSetup setup) : setup_(std::move(setup)) {}

  std::expected<std::string, std::string> run(const std::vector<std::string>& args) override {
    if (args.size() != 3 || args[0] != "-onlyin")
      return std::unexpected(std::string("the search takes -onlyin <folder> <query>"));
    const auto query = parse_walk_query(args[2]);
    // A query of no known form, or an empty folder, is a search that finds nothing, not an error;
    // only a wrong argument list is one.
    if (!query || args[1].empty()) return std::string();
    // Built once before the walk, so the clock and the recently used list are read once and every
    // entry is held to the same moment.
    const auto wanted = test_for(*query);

    std::vector<fs::path> found;
    walk(fs::path(args[1]), [&](const fs::path& path) {
      if (wanted(path)) found.push_back(path);
    });
    // Paths compare part by part, not as plain text: "a/z" comes before "a.txt", since the part
    // "a" is less than "a.txt".
    std::ranges::sort(found);
    std::string out;
    for (const fs::path& path : found) out += path.native() + "\n";
    return out;
  }

 private:
  std::function<bool(const fs::path&)> test_for(const WalkQuery& query) const {
    // The patterns are copied in, so the test doesn't depend on the query it was made from.
    auto named = [names = query.names](const fs::path& path) {
      const std::string name = path.filename().native();
      return std::ranges::any_of(names, [&](const NamePattern& pattern) { return pattern.matches(name); });
    };
    if (const auto* used = std::get_if<UsedSinceDay>(&query.when)) {
      const Clock::time_point since = start_of_day(setup_.now(), used->days);
      // The later of the modification time and the listed time counts: a file changed on 1 May and
      // listed on 9 May was last used on 9 May. The lookup is by the path as walked, so the folder
      // must be spelled as in the list.
      return [named, since, listed = read_recently_used(setup_.recently_used)](const fs::path& path) {
        if (!named(path)) return false;
        std::optional<Clock::time_point> last = entry_time(path, STATX_MTIME);
        if (const auto entry = listed.find(path.native()); entry != listed.end() && (!last || entry->second > *last))
          last = entry->second;
        return last && *last >= since;
      };
    }
    if (const auto* created = std::get_if<CreatedWithin>(&query.when)) {
      const Clock::time_point since = setup_.now() - std::chrono::seconds(created->seconds);
      return [named, since](const fs::path& path) {
        // The name is tested first, which spares a system call for entries that can't match.
        if (!named(path)) return false;
        // Without a creation time the entry doesn't match; the modification time is no substitute
        // here.
        const auto birth = entry_time(path, STATX_BTIME);
        return birth && *birth >= since;
      };
    }
    return named;
  }

  // Visits what lies below the folder, not the folder itself, so the hidden and package rules
  // don't apply to the starting folder. The order is whatever the file system gives.
  template <typename Visit>
  static void walk(const fs::path& folder, const Visit& visit) {
    // Each level has its own error, so a folder that can't be opened or read further ends only its
    // own listing and the caller's loop goes on.
    std::error_code error;
    fs::directory_iterator entries(folder, fs::directory_options::skip_permission_denied, error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
      const fs::path& path = entries->path();
      // Kept apart from the loop's error, so an entry whose type can't be read is skipped without
      // ending the listing.
      std::error_code type_error;
      const fs::file_type type = entries->symlink_status(type_error).type();
      if (type_error || type == fs::file_type::symlink) continue;
      const std::string name = path.filename().native();
      const bool folder_entry = type == fs::file_type::directory;
      // Only folders are dropped here; a hidden file is still visited.
      if (folder_entry && name.starts_with('.')) continue;
      visit(path);
      if (folder_entry && !is_package(name)) walk(path, visit);
    }
  }

  WalkSearchSetup setup_;
};

fs::path desktop_data_home() {
  // A relative value is ignored and HOME is tried instead. With neither usable the answer is an
  // empty path, which the caller must check.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/') return data;
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0')
    return fs::path(home) / ".local/share";
  return {};
}

}  // namespace

WalkSearchSetup system_walk_setup() {
  const fs::path data = desktop_data_home();
  // The clock is a function called for each dated search, so a long-lived search doesn't keep the
  // time it was made. An empty data folder gives an empty path, since joining would name a file in
  // the working directory.
  return {.now = [] { return Clock::now(); }, .recently_used = data.empty() ? fs::path() : data / "recently-used.xbel"};
}

std::unique_ptr<MetadataSearch> make_walk_search(WalkSearchSetup setup) {
  return std::make_unique<WalkSearch>(std::move(setup));
}

std::unique_ptr<MetadataSearch> make_metadata_search() { return make_walk_search(system_walk_setup()); }

}  // namespace qb::platform
