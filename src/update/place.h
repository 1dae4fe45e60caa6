#pragma once
// Where the program lives: the offer to move a release folder run from
// elsewhere (Downloads, a memory stick) into an applications folder, and the
// move itself, which copies the bundle there, removes the one it ran from and
// starts the copy once this process has ended.

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qb::app {
class App;
}

namespace qb::update {

// The offer as the page gets it: whether the program could update itself
// where it is (its folder is writable).
struct MoveOffer {
  bool can_update = false;
};

// The two applications folders: the system's (a setting, /opt) and the
// writer's own (a setting, else ~/Applications; none without a home folder).
struct ApplicationsFolders {
  std::filesystem::path system;
  std::optional<std::filesystem::path> user;
};

ApplicationsFolders applications_folders(const app::App& app);

// Whether `path` is one of the folders or lies inside one, part by part
// (~/ApplicationsOld is not inside ~/Applications).
bool inside_applications(const std::filesystem::path& path, const ApplicationsFolders& folders);

// Whether a file can be made in the folder that holds `path`: a probe file
// ".quillbrook-probe-<pid>" is written there and removed.
bool can_write_beside(const std::filesystem::path& path);

// None when the writer said never, the program (its `executable`) does not
// run from its release folder, or that folder is in an applications folder.
std::optional<MoveOffer> move_offer(app::App& app, const std::filesystem::path& executable);

// The script that waits for the old process ($1) to end and starts the new
// program ($2).
inline constexpr const char* kRelaunchScript = "while kill -0 \"$1\" 2>/dev/null; do sleep 0.2; done; exec \"$2\"";

// Starts /bin/sh with these arguments, detached (tests record them instead).
using Relaunch = std::function<std::expected<void, std::string>(const std::vector<std::string>& sh_args)>;

// Copies the bundle into the applications folder and starts the copy after
// this process ends; on success the program quits. Every failure leaves the
// program running where it was, with the text to show.
std::expected<void, std::string> move_to_applications(app::App& app, const std::filesystem::path& executable,
                                                      const Relaunch& relaunch);

}  // namespace qb::update
