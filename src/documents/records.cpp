// Building the records the panel gets and writing them as JSON.
#include "documents/records.h"

#include "documents/file_times.h"
#include "source/names.h"
#include "source/path_parts.h"

namespace qb::documents {
namespace {

// Document facts flow one way here: document_info gathers a path's names and disk times into a
// record, and the to_json overloads turn records into ordered JSON, the list's overload calling
// the document's for each entry. Empty optionals among the fixed keys become null so that those
// keys stay present, while a problem adds its key only when set.
template <typename T>
nlohmann::ordered_json or_null(const std::optional<T>& value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

}  // namespace

DocumentInfo document_info(const std::filesystem::path& path, std::optional<source::Kind> kind) {
  return {source::path_text(path), source::name_of(path), kind, created_ms(path), modified_ms(path)};
}

nlohmann::ordered_json to_json(const DocumentInfo& info) {
  // A null kind and a true missing go together, since both come from the same optional.
  nlohmann::ordered_json json = {{"path", info.path},
                                 {"name", info.name},
                                 {"kind", info.kind ? nlohmann::ordered_json(source::kind_name(*info.kind)) : nullptr},
                                 {"missing", !info.kind.has_value()},
                                 {"created", or_null(info.created)},
                                 {"modified", or_null(info.modified)}};
  if (info.problem) json["problem"] = *info.problem;
  return json;
}

nlohmann::ordered_json to_json(const Documents& list) {
  // Made an array from the start, so an empty list is written as [] and not as null.
  auto documents = nlohmann::ordered_json::array();
  for (const DocumentInfo& info : list.documents) documents.push_back(to_json(info));
  nlohmann::ordered_json json = {
      {"documents", std::move(documents)},
      {"active", list.active ? nlohmann::ordered_json(source::path_text(*list.active)) : nullptr}};
  if (list.problem) json["problem"] = *list.problem;
  return json;
}

nlohmann::ordered_json to_json(const Moved& moved) {
  return {{"from", source::path_text(moved.from)},
          {"to", source::path_text(moved.to)},
          {"kind", source::kind_name(moved.kind)}};
}

}  // namespace qb::documents
