// Area files are written atomically; writes take turns under the storage lock,
// and a read waits for a write of its own area. Each area's members are kept
// under its area lock once the page has read it.
#include "app/storage_areas.h"

#include "app/atomic_file.h"
#include "app/quoted.h"
#include "util/read_file.h"

#include <array>
#include <cerrno>
#include <mutex>
#include <optional>

namespace qb::app {

namespace {

constexpr std::array<std::string_view, 3> kAreas = {"local", "sync", "rules"};

std::optional<std::size_t> area_index(std::string_view area) {
  for (std::size_t i = 0; i < kAreas.size(); ++i)
    if (kAreas[i] == area) return i;
  return std::nullopt;
}

// The file's text; none when it does not exist.
std::expected<std::optional<std::string>, std::string> read_area_file(const std::filesystem::path& path) {
  auto text = util::read_text_file(path);
  if (!text) {
    if (text.error() == std::errc::no_such_file_or_directory) return std::optional<std::string>();
    return std::unexpected(util::read_error_words(text.error()));
  }
  if (!util::is_valid_utf8(*text)) return std::unexpected(std::string("stream did not contain valid UTF-8"));
  return std::optional<std::string>(std::move(*text));
}

// Keeps the members of an area's text in its cache; none or empty is an empty area.
std::expected<std::vector<AreaMember>, std::string> keep_members(AreaCache& cache,
                                                                 const std::optional<std::string>& text) {
  if (!text || text->empty()) {
    cache.take({});
    return std::vector<AreaMember>();
  }
  auto members = area_members(*text);
  if (!members) {
    cache.forget();
    return std::unexpected(members.error());
  }
  cache.take(*members);
  return members;
}

std::expected<void, std::string> write_area(AppState& state, const std::filesystem::path& path, std::string_view text) {
  std::lock_guard hold(state.storage_lock);
  // The areas hold the writer's data and may hold sync tokens: owner only.
  return write_atomic(path, text, kPrivateFile);
}

}  // namespace

std::expected<std::filesystem::path, std::string> ext_storage_path(const AppState& state, std::string_view area) {
  if (area_index(area)) return state.dir() / ("ext-" + std::string(area) + ".json");
  return std::unexpected("Unknown storage area " + quoted_literal(area));
}

std::expected<std::optional<std::string>, std::string> load_ext_storage(const AppState& state, std::string_view area) {
  auto path = ext_storage_path(state, area);
  if (!path) return std::unexpected(path.error());
  // A save of this area still being written is waited for, so a page that
  // reloads right after a change reads it rather than the file before it.
  const auto i = *area_index(area);
  std::lock_guard after_save(state.area_locks[i]);
  if (state.area_caches[i].unsaved()) return std::optional<std::string>(state.area_caches[i].text());
  return read_area_file(*path);
}

std::expected<std::optional<AreaRead>, std::string> read_ext_storage(const AppState& state, std::string_view area) {
  auto path = ext_storage_path(state, area);
  if (!path) return std::unexpected(path.error());
  const auto i = *area_index(area);
  std::lock_guard after_save(state.area_locks[i]);
  auto& cache = state.area_caches[i];
  // Changes a failed write left out of the file are newer than the file, and
  // stay kept as unsaved.
  const bool newer = cache.unsaved();
  auto text = newer ? std::optional<std::string>(cache.text()) : read_area_file(*path);
  if (!text) return std::unexpected(text.error());
  if (!*text) {
    cache.take({});
    return std::optional<AreaRead>();
  }
  auto members = newer ? area_members(**text) : keep_members(cache, *text);
  if (!members) return std::unexpected(members.error());
  AreaRead read;
  read.members.reserve(members->size());
  for (const auto& member : *members) read.members.push_back({member.key, member.value_from, member.value_to});
  read.text = std::move(**text);  // the members' views are not used past here
  return std::optional<AreaRead>(std::move(read));
}

std::expected<void, std::string> save_ext_storage(AppState& state, std::string_view area, std::string_view text) {
  auto path = ext_storage_path(state, area);
  if (!path) return std::unexpected(path.error());
  const auto i = *area_index(area);
  std::lock_guard saving(state.area_locks[i]);
  auto written = write_area(state, *path, text);
  // The file is the area now: it is read again before keys are changed in it.
  if (written) state.area_caches[i].forget();
  return written;
}

std::expected<void, std::string> update_ext_storage(AppState& state, std::string_view area,
                                                    const AreaChanges& changes) {
  auto path = ext_storage_path(state, area);
  if (!path) return std::unexpected(path.error());
  const auto i = *area_index(area);
  std::lock_guard saving(state.area_locks[i]);
  auto& cache = state.area_caches[i];
  if (!cache.loaded()) {
    // Never read by this page (a page that loaded before this program ran it):
    // the file as it stands is the base. One that cannot be read is never
    // written over.
    auto text = read_area_file(*path);
    auto members = text ? keep_members(cache, *text) : std::unexpected(text.error());
    if (!members)
      return std::unexpected("Couldn't save " + path_message_text(*path) + ": its saved data can't be read (" +
                             members.error() + ")");
  }
  if (auto applied = cache.apply(changes); !applied)
    return std::unexpected("Couldn't save " + path_message_text(*path) + ": " + applied.error());
  auto written = write_area(state, *path, cache.text());
  if (written) cache.mark_saved();
  return written;
}

std::vector<std::string> save_unsaved_ext_storage(AppState& state) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < kAreas.size(); ++i) {
    std::lock_guard saving(state.area_locks[i]);
    auto& cache = state.area_caches[i];
    if (!cache.unsaved()) continue;
    const auto path = state.dir() / ("ext-" + std::string(kAreas[i]) + ".json");
    auto written = write_area(state, path, cache.text());
    if (written) cache.mark_saved();
    lines.push_back(written ? "saved the changes still unsaved in " + path_message_text(path) : written.error());
  }
  return lines;
}

}  // namespace qb::app
