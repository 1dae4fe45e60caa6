#pragma once
// The kind-tagged record a document is read into for the panel: the raw
// parts as text (Vellum's content as base64), never interpreted here.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "source/kind.h"

namespace qb::source {

struct ScrivenerParts {
  std::string scrivx;
  std::map<std::string, std::string> rtf;       // item key -> RTF text
  std::map<std::string, std::string> comments;  // item key -> comments text
};

struct DocxParts {
  std::string document;
  std::optional<std::string> styles;
  std::optional<std::string> comments;
  std::optional<std::string> comments_extended;
};

struct OdtParts {
  std::string content;
  std::optional<std::string> styles;
};

struct VellumParts {
  std::string content_base64;
};

struct PagesParts {
  std::string text;
};

struct Files {
  std::filesystem::path path;
  // In the order of Kind, so the alternative's index is the kind.
  std::variant<ScrivenerParts, DocxParts, PagesParts, OdtParts, VellumParts> parts;

  Kind kind() const { return static_cast<Kind>(parts.index()); }
};

// {"kind", "path", "name", then the kind's parts in their fixed order}; absent
// optional parts are null. Takes the record by value so its large texts move.
nlohmann::ordered_json to_json(Files files);

}  // namespace qb::source
