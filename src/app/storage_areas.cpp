// Area files are stored byte for byte; writes take turns under the storage lock,
// and a read waits for a write of its own area.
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

}  // namespace

std::expected<std::filesystem::path, std::string> ext_storage_path(const AppState& state, std::string_view area) {
  if (area_index(area)) return state.dir() / ("ext-" + std::string(area) + ".json");
  return std::unexpected("Unknown storage area " + quoted_literal(area));
}

std::expected<std::optional<std::string>, std::string> load_ext_storage(const AppState& state,
                                                                       std::string_view area) {
  auto path = ext_storage_path(state, area);
  if (!path) return std::unexpected(path.error());
  // A save of this area still being written is waited for, so a page that
  // reloads right after a change reads it rather than the file before it.
  std::lock_guard after_save(state.area_locks[*area_index(area)]);
  auto text = util::read_text_file(*path);
  if (!text) {
    if (text.error() == std::errc::no_such_file_or_directory) return std::optional<std::string>();
    return std::unexpected(util::read_error_words(text.error()));
  }
  if (!util::is_valid_utf8(*text)) return std::unexpected(std::string("stream did not contain valid UTF-8"));
  return std::optional<std::string>(std::move(*text));
}

std::expected<void, std::string> save_ext_storage(AppState& state, std::string_view area, std::string_view text) {
  auto path = ext_storage_path(state, area);
  if (!path) return std::unexpected(path.error());
  std::lock_guard saving(state.area_locks[*area_index(area)]);
  std::lock_guard hold(state.storage_lock);
  // The areas hold the writer's data and may hold sync tokens: owner only.
  return write_atomic(*path, text, kPrivateFile);
}

}  // namespace qb::app
