#pragma once
// What a read does about a tracked document whose file is gone, or whose
// entry is missing while its file is back. A gone file gets one grace period
// (editors save by replacing the file), then the document is looked for
// elsewhere and followed when it is recognised; a document found nowhere is
// remembered as gone, so later reads search again without waiting.

#include <chrono>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "source/kind.h"

namespace qb::app {
class App;
}

namespace qb::documents {

// How long a read waits for a gone file to come back, once per disappearance.
inline constexpr std::chrono::milliseconds MISSING_GRACE{1500};

// "Couldn't find <path>. If you moved it, remove it and add it again."
std::string could_not_find(const std::filesystem::path& path);

// "“<name>” moved to <folder>. Counting it there."
std::string moved_to_text(const std::filesystem::path& to);

// Whether the file's metadata can be read (the file, or what its link names, is there).
bool file_is_there(const std::filesystem::path& path);

// The road a read takes when the stored path's file cannot be looked at: either
// the file is back (the read goes on) or the text to answer.
std::expected<void, std::string> missing_road(app::App& app, const std::filesystem::path& stored);

// A read found the file present: it is no longer remembered as gone.
void present_again(const std::filesystem::path& stored);

// Whether reads have found the path gone and unfindable since it was last present.
bool known_gone(const std::filesystem::path& stored);

// The kind of a missing entry whose file is present, once it is watched again;
// announces "documents-changed". None when it is no document or cannot be watched.
std::optional<source::Kind> found_again(app::App& app, const std::filesystem::path& stored);

}  // namespace qb::documents
