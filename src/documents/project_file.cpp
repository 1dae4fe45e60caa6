// Reading and writing project.json, including the old one-document form {"path": ...}.
#include "documents/project_file.h"

#include <nlohmann/json.hpp>

#include "source/path_parts.h"
#include "util/read_file.h"

#include <expected>
#include <system_error>

namespace qb::documents {
namespace {

using nlohmann::json;

// The file's object; a missing file is an empty one.
std::expected<json, std::string> read_project(const std::filesystem::path& dir) {
  auto text = util::read_text_file(dir / PROJECT_FILE);
  if (!text) {
    // Only a missing file counts as empty. Other read errors are passed on, so saved_list can tell
    // an unreadable list from one that was never saved.
    if (text.error() == std::errc::no_such_file_or_directory) return json::object();
    return std::unexpected(util::read_error_words(text.error()));
  }
  // The last argument turns exceptions off; bad JSON comes back as a discarded value, tested next.
  json parsed = json::parse(*text, nullptr, false);
  if (parsed.is_discarded()) return std::unexpected(std::string("not JSON"));
  if (!parsed.is_object()) return std::unexpected(std::string("not a JSON object"));
  return parsed;
}

std::optional<std::filesystem::path> path_in(const json& value) {
  if (!value.is_string()) return std::nullopt;
  const auto& text = value.get_ref<const std::string&>();
  // A NUL would cut the path short once it reaches a system call, naming a different file.
  if (text.find('\0') != std::string::npos) return std::nullopt;
  return std::filesystem::path(text);
}

// Unusable items are skipped without failing the rest: ["/a", 5, "/b"] gives /a and /b, and
// anything but an array gives no paths.
std::vector<std::filesystem::path> paths_in(const json& value) {
  std::vector<std::filesystem::path> paths;
  if (!value.is_array()) return paths;
  for (const json& item : value)
    if (auto path = path_in(item)) paths.push_back(std::move(*path));
  return paths;
}

// An absent key reads as null, which the callers' type checks turn away like a wrong type. The
// reference may point into `object`, which must outlive it.
const json& key(const json& object, const char* name) {
  static const json absent;
  const auto found = object.find(name);
  return found == object.end() ? absent : *found;
}

json path_texts(const std::vector<std::filesystem::path>& paths) {
  json out = json::array();
  for (const auto& path : paths) out.push_back(source::path_text(path));
  return out;
}

}  // namespace

SavedList saved_list(const std::filesystem::path& dir) {
  const auto read = read_project(dir);
  if (!read) return {.documents = {}, .active = {}, .problem = read.error()};
  const json& file = *read;
  // The old form named one document, which was also the shown one.
  if (const json& legacy = key(file, "path"); legacy.is_string()) {
    // A text under "path" settles the form: even if it is unusable, the list comes back empty and
    // the newer keys are not looked at.
    SavedList list;
    if (auto path = path_in(legacy)) {
      list.documents.push_back(*path);
      list.active = *path;
    }
    return list;
  }
  return {paths_in(key(file, "documents")), path_in(key(file, "active")), std::nullopt};
}

SavedKnown saved_known(const std::filesystem::path& dir) {
  // A failed read is treated as an empty file here and gives the default answer; the problem
  // itself is reported by saved_list.
  const json file = read_project(dir).value_or(json::object());
  const json& known = key(file, "known");
  if (!known.is_array()) return {};
  const json& seeded = key(file, "seeded");
  // A known list saved without a usable "seeded" flag counts as seeded already.
  return {paths_in(known), seeded.is_boolean() ? seeded.get<bool>() : true};
}

// With no shown document "active" is written as null, which path_in reads back as none.
std::string project_text(const ListSnapshot& list) {
  // Keys in alphabetical order, which plain json keeps.
  json file = {{"active", list.active ? json(source::path_text(*list.active)) : json(nullptr)},
               {"documents", path_texts(list.documents)},
               {"known", path_texts(list.known)},
               {"seeded", list.seeded}};
  return file.dump();
}

}  // namespace qb::documents
