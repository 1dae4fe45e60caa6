// Writing a Files record as the JSON object the panel's readers take.

#include "source/files.h"

#include "source/names.h"
#include "source/path_parts.h"

namespace qb::source {
namespace {

using nlohmann::ordered_json;

ordered_json optional_text(std::optional<std::string>& text) {
  return text ? ordered_json(std::move(*text)) : ordered_json(nullptr);
}

ordered_json text_map(std::map<std::string, std::string>& texts) {
  ordered_json object = ordered_json::object();
  for (auto& [key, text] : texts) object[key] = std::move(text);
  return object;
}

void add_parts(ordered_json& json, ScrivenerParts& parts) {
  json["scrivx"] = std::move(parts.scrivx);
  json["rtf"] = text_map(parts.rtf);
  json["comments"] = text_map(parts.comments);
}

void add_parts(ordered_json& json, DocxParts& parts) {
  json["document"] = std::move(parts.document);
  json["styles"] = optional_text(parts.styles);
  json["comments"] = optional_text(parts.comments);
  json["commentsExtended"] = optional_text(parts.comments_extended);
}

void add_parts(ordered_json& json, OdtParts& parts) {
  json["content"] = std::move(parts.content);
  json["styles"] = optional_text(parts.styles);
}

void add_parts(ordered_json& json, VellumParts& parts) { json["content"] = std::move(parts.content_base64); }

void add_parts(ordered_json& json, PagesParts& parts) { json["text"] = std::move(parts.text); }

}  // namespace

ordered_json to_json(Files files) {
  ordered_json json = ordered_json::object();
  // Room for every key up front: the object is a vector of pairs with const
  // keys, which grows by copying, and would copy the document's megabytes.
  json.get_ref<ordered_json::object_t&>().reserve(8);
  json["kind"] = std::string(kind_name(files.kind()));
  json["path"] = path_text(files.path);
  json["name"] = name_of(files.path);
  std::visit([&](auto& parts) { add_parts(json, parts); }, files.parts);
  return json;
}

}  // namespace qb::source
