#pragma once
// The operations that change the tracked list: tracking a document (which
// makes it the active one), untracking it, and making it the active one.
// Each saves the list and announces the change once the tracker lock is released.

#include <expected>
#include <filesystem>
#include <string>

namespace qb::app {
class App;
}

namespace qb::documents {

// The message for a path that is no document the program reads.
std::string not_a_document(const std::string& text);

// Answers the tracked document path as text.
std::expected<std::string, std::string> track(app::App& app, const std::filesystem::path& path);

std::expected<void, std::string> untrack(app::App& app, const std::filesystem::path& path);

// Answers "<path> isn't tracked." for a path with no entry, saving nothing.
std::expected<void, std::string> make_active(app::App& app, const std::filesystem::path& path);

}  // namespace qb::documents
