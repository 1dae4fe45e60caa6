#pragma once
// What a read does about a tracked document whose file is gone, or whose
// entry is missing while its file is back. Following moved documents and
// finding missing ones again is not in this build: a gone document is
// reported as not found, and a missing entry stays missing until the writer
// tracks the document again.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "source/kind.h"

namespace qb::app {
class App;
}

namespace qb::documents {

// "Couldn't find <path>. If you moved it, remove it and add it again."
std::string could_not_find(const std::filesystem::path& path);

// The road a read takes when the stored path's file cannot be looked at: either
// the file is back (the read goes on) or the text to answer.
std::expected<void, std::string> missing_road(app::App& app, const std::filesystem::path& stored);

// A read found the file present: it is no longer remembered as gone.
void present_again(const std::filesystem::path& stored);

// The kind of a missing entry whose file is present, once it is watched again.
std::optional<source::Kind> found_again(app::App& app, const std::filesystem::path& stored);

}  // namespace qb::documents
