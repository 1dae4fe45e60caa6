#pragma once
// Reading one document into the Files record the panel's readers take. The
// native side never interprets the text: it only collects the raw parts.

#include <expected>
#include <filesystem>
#include <string>

#include "platform/script_runner.h"
#include "source/file_read.h"
#include "source/files.h"
#include "source/kind.h"

namespace qb::source {

// `path` is the document path (the package folder for packages). The error is
// the text the panel shows. Pages documents are asked of Pages through `runner`;
// `sleep` waits before a Scrivener text file is tried again.
std::expected<Files, std::string> read(const std::filesystem::path& path, Kind kind, platform::ScriptRunner& runner,
                                       const Sleep& sleep = sleep_for_real);

// The readers of each kind, as `read` calls them.
std::expected<Files, std::string> read_scrivener(const std::filesystem::path& package, const Sleep& sleep);
std::expected<Files, std::string> read_docx(const std::filesystem::path& path);
std::expected<Files, std::string> read_odt(const std::filesystem::path& path);
std::expected<Files, std::string> read_vellum(const std::filesystem::path& path);

}  // namespace qb::source
