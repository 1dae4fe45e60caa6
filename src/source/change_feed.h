#pragma once
// The file events that concern one document: the folders its saves touch,
// registered with the file events, and the change filter on what they report.

#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_events.h"
#include "source/kind.h"

namespace qb::source {

using FileWatches = std::vector<std::unique_ptr<platform::FileWatch>>;

// Calls `changed` (on the file events' thread) for each event that may have
// changed the document, lost events included, until the answer is dropped.
// The error is the system's words for why a folder cannot be watched.
std::expected<FileWatches, std::string> follow_changes(platform::FileEvents& events, Kind kind,
                                                       const std::filesystem::path& document,
                                                       platform::FileEventHandler changed);

}  // namespace qb::source
