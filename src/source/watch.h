#pragma once
// The watch on one tracked document: while it lives, the document's saves are
// announced to the panel as "document-changed"; dropping it stops everything
// it started.

#include "source/kind.h"

#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace qb::source {

class Watch {
 public:
  virtual ~Watch() = default;
};

// Starts the watch on a document of a kind; the error is the watcher's text.
using StartWatch =
    std::function<std::expected<std::unique_ptr<Watch>, std::string>(Kind kind, const std::filesystem::path& path)>;

}  // namespace qb::source
