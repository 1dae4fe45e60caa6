#pragma once
// The one way the program writes its own files: a reader sees either the old
// or the new content, never a mix.

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace qb::app {

// Files holding the writer's data or sign-in tokens are private to the user.
inline constexpr mode_t kPrivateFile = 0600;
inline constexpr mode_t kSharedFile = 0666;  // before the process's umask

// Writes <name>.json.tmp beside the target, flushes it, renames it over the
// target and flushes the folder. Writers of one path take turns.
// Fails with "Couldn't save <path>: <error>"; the target then keeps its old content.
std::expected<void, std::string> write_atomic(const std::filesystem::path& path, std::string_view bytes,
                                              mode_t mode = kSharedFile);

// The temporary file write_atomic writes first: <name>.json.tmp beside the target.
inline constexpr std::string_view kAtomicTempSuffix = ".json.tmp";
std::filesystem::path atomic_temp_path(const std::filesystem::path& path);

// Removes the temporary files that writes interrupted by a crash left in one
// of the program's own folders: regular files named <name>.json.tmp directly
// in it. Answers how many went. Only for a folder no other writer uses while
// this program holds its single-instance lock.
std::size_t remove_leftover_temp_files(const std::filesystem::path& folder);

// The text of a path as it appears in messages.
std::string path_message_text(const std::filesystem::path& path);

}  // namespace qb::app
