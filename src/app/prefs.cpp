// Reads and rewrites desktop.json.
#include "app/prefs.h"

#include "app/atomic_file.h"
#include "util/read_file.h"

#include <nlohmann/json.hpp>

#include <mutex>

namespace qb::app {
namespace {

std::filesystem::path prefs_path(const std::filesystem::path& data_folder) { return data_folder / "desktop.json"; }

nlohmann::json read_prefs(const std::filesystem::path& data_folder) {
  auto text = util::read_text_file(prefs_path(data_folder));
  if (!text) return nlohmann::json::object();
  auto parsed = nlohmann::json::parse(*text, nullptr, false);
  return parsed.is_object() ? parsed : nlohmann::json::object();
}

}  // namespace

std::optional<bool> pref(const std::filesystem::path& data_folder, std::string_view key) {
  const auto prefs = read_prefs(data_folder);
  const auto found = prefs.find(key);
  if (found == prefs.end() || !found->is_boolean()) return std::nullopt;
  return found->get<bool>();
}

std::expected<void, std::string> set_pref(const std::filesystem::path& data_folder, std::string_view key, bool value) {
  // A read-modify-write: two writers at once would each drop the other's key.
  static std::mutex turn;
  std::lock_guard hold(turn);
  auto prefs = read_prefs(data_folder);
  prefs[std::string(key)] = value;
  // nlohmann::json keeps object keys sorted, and dump() without indent is compact.
  return write_atomic(prefs_path(data_folder), prefs.dump());
}

}  // namespace qb::app
