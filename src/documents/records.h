#pragma once
// What the panel is told about documents: one document (DocumentInfo), the
// list (Documents) and a followed move (Moved), with their JSON forms.

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "source/kind.h"

namespace qb::documents {

struct DocumentInfo {
  std::string path;
  std::string name;
  std::optional<source::Kind> kind;  // none: the document is missing
  std::optional<std::uint64_t> created;
  std::optional<std::uint64_t> modified;
  std::optional<std::string> problem;  // why the document's saves are not seen
};

// The file times are read from the disk now.
DocumentInfo document_info(const std::filesystem::path& path, std::optional<source::Kind> kind);

// {"path", "name", "kind", "missing", "created", "modified"}, then "problem" when there is one
nlohmann::ordered_json to_json(const DocumentInfo& info);

struct Documents {
  std::vector<DocumentInfo> documents;
  std::optional<std::filesystem::path> active;
  std::optional<std::string> problem;  // why the saved list could not be read
};

// {"documents", "active"}, then "problem" when there is one
nlohmann::ordered_json to_json(const Documents& list);

struct Moved {
  std::filesystem::path from;
  std::filesystem::path to;
  source::Kind kind;
};

// {"from", "to", "kind"}
nlohmann::ordered_json to_json(const Moved& moved);

}  // namespace qb::documents
