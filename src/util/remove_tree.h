#pragma once
// Removing a folder and everything in it however deep it goes: one folder
// open at a time, names relative to it (no path grows past the system's
// limit), links removed rather than followed.

#include <filesystem>
#include <string>

namespace qb::util {

// Removes `name` in the folder open as `parent` (a file, a link or a whole
// folder tree). Answers whether it is gone; a failure stops the removal and
// leaves the rest in place.
bool remove_tree_at(int parent, const std::string& name);

// The same for a path.
bool remove_tree(const std::filesystem::path& path);

}  // namespace qb::util
