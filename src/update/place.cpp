// The move into an applications folder, on Linux: a release folder is copied
// beside its new place under a temporary name and renamed into it, an earlier
// Quillbrook there is set aside until then, the folder it ran from is removed
// when it can be, and a small script starts the moved program once this one
// has ended.
#include "update/place.h"

#include "app/app.h"
#include "app/prefs.h"
#include "update/bundle.h"
#include "util/unique_fd.h"
#include "util/write_all.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <vector>

namespace qb::update {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> parts_of(const fs::path& path) {
  std::error_code ignored;
  std::vector<fs::path> parts;
  for (const auto& part : fs::weakly_canonical(path, ignored).lexically_normal())
    if (!part.empty()) parts.push_back(part);
  return parts;
}

bool exists_here(const fs::path& path) {
  std::error_code ignored;
  return fs::symlink_status(path, ignored).type() != fs::file_type::not_found;
}

// The folder as this program's bundle, itself (not a link to one).
bool is_real_bundle(const fs::path& folder, std::string_view identifier) {
  std::error_code ignored;
  return fs::symlink_status(folder, ignored).type() == fs::file_type::directory && is_bundle(folder, identifier);
}

// A file's bytes and mode. Each failure keeps the system's own reason: a
// full disk says so (a library copy that falls back to a stream when the
// disk fills part way only says it failed to read or write).
std::expected<void, int> copy_file_bytes(const fs::path& from, const fs::path& to) {
  util::unique_fd in(::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  struct stat info {};
  if (!in || ::fstat(in.get(), &info) != 0) return std::unexpected(errno);
  const mode_t mode = info.st_mode & 07777;
  util::unique_fd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
  if (!out) return std::unexpected(errno);
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t n = ::read(in.get(), buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::unexpected(errno);
    if (n == 0) break;
    if (!util::write_all(out.get(), std::string_view(buffer.data(), static_cast<std::size_t>(n))))
      return std::unexpected(errno);
  }
  if (::fchmod(out.get(), mode) != 0) return std::unexpected(errno);  // the process's mask took bits off
  if (::close(out.release()) != 0) return std::unexpected(errno);
  return {};
}

// The release folder as it is: folders, files and links (copied as links).
// Anything else in it (a pipe, a device) fails the copy.
std::expected<void, std::string> copy_tree(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::create_directory(to, from, error);
  for (fs::recursive_directory_iterator it(from, error), end; !error && it != end; it.increment(error)) {
    const fs::path target = to / it->path().lexically_relative(from);
    const fs::file_type type = it->symlink_status(error).type();
    if (error) break;
    if (type == fs::file_type::directory) {
      fs::create_directory(target, it->path(), error);
    } else if (type == fs::file_type::symlink) {
      fs::copy_symlink(it->path(), target, error);
    } else if (type == fs::file_type::regular) {
      if (auto copied = copy_file_bytes(it->path(), target); !copied)
        error.assign(copied.error(), std::generic_category());
    } else {
      return std::unexpected(it->path().string() + " is neither a file nor a folder");
    }
    if (error) break;  // before the next step clears it
  }
  if (error) return std::unexpected(util::write_error_words(error.value()));
  util::unique_fd folder(::open(to.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder || ::syncfs(folder.get()) != 0) return std::unexpected(util::write_error_words(errno));
  return {};
}

void remove_quietly(const fs::path& path) {
  std::error_code ignored;
  fs::remove_all(path, ignored);
}

}  // namespace

ApplicationsFolders applications_folders(const app::App& app) {
  ApplicationsFolders folders{.system = app.settings().applications_folder};
  if (!app.settings().user_applications_folder.empty()) {
    folders.user = fs::path(app.settings().user_applications_folder);
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
    folders.user = fs::path(home) / "Applications";
  }
  return folders;
}

bool inside_applications(const fs::path& path, const ApplicationsFolders& folders) {
  const auto parts = parts_of(path);
  const auto within = [&parts](const fs::path& folder) {
    const auto folder_parts = parts_of(folder);
    return !folder_parts.empty() && folder_parts.size() <= parts.size() &&
           std::equal(folder_parts.begin(), folder_parts.end(), parts.begin());
  };
  return within(folders.system) || (folders.user && within(*folders.user));
}

bool can_write_beside(const fs::path& path) {
  const auto folder = path.parent_path();
  if (folder.empty()) return false;
  const auto probe = folder / (".quillbrook-probe-" + std::to_string(::getpid()));
  util::unique_fd fd(::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!fd) return false;
  fd.reset();
  ::unlink(probe.c_str());
  return true;
}

std::optional<MoveOffer> move_offer(app::App& app, const fs::path& executable) {
  if (!app::pref(app.state().dir(), app::pref_key::kAskMoveToApplications).value_or(true)) return std::nullopt;
  const auto bundle = bundle_of(executable, app.settings().bundle_identifier);
  if (!bundle || inside_applications(*bundle, applications_folders(app))) return std::nullopt;
  return MoveOffer{.can_update = can_write_beside(*bundle)};
}

std::expected<void, std::string> move_to_applications(app::App& app, const fs::path& executable,
                                                      const Relaunch& relaunch) {
  const std::string identifier = app.settings().bundle_identifier;
  if (executable.empty()) return std::unexpected(std::string("Quillbrook can't tell where it is running from."));
  const auto bundle = bundle_of(executable, identifier);
  if (!bundle) return std::unexpected(std::string("Quillbrook isn't running from an app bundle."));
  const auto folders = applications_folders(app);
  if (inside_applications(*bundle, folders)) return {};
  const auto name = bundle->filename();
  if (name.empty()) return std::unexpected(std::string("No app name."));

  fs::path target = folders.system / name;
  if (!can_write_beside(target)) {
    if (!folders.user) return std::unexpected(std::string("No home folder."));
    std::error_code error;
    fs::create_directories(*folders.user, error);
    if (error) return std::unexpected("Couldn't make your Applications folder: " + error.message());
    target = *folders.user / name;
  }
  if (parts_of(target) == parts_of(*bundle)) return {};

  const bool replacing = exists_here(target);
  if (replacing && !is_real_bundle(target, identifier))
    return std::unexpected("Couldn't replace the Quillbrook in Applications: " + target.string() +
                           " is not a Quillbrook folder");
  // Logged once nothing refuses the move: from here on files change.
  app.log("place: moving " + bundle->string() + " to " + target.string());

  const std::string pid = std::to_string(::getpid());
  const fs::path copy = target.parent_path() / ("." + name.string() + "-new-" + pid);
  const fs::path aside = target.parent_path() / ("." + name.string() + "-old-" + pid);
  const auto copy_failed = [&app, &copy](const std::string& error) -> std::expected<void, std::string> {
    remove_quietly(copy);
    app.log("place: couldn't copy: " + error);
    return std::unexpected("Couldn\u2019t copy Quillbrook to Applications: " + error);
  };
  remove_quietly(copy);
  if (auto copied = copy_tree(*bundle, copy); !copied) return copy_failed(copied.error());
  std::error_code error;
  if (replacing) {
    fs::rename(target, aside, error);
    if (error) {
      remove_quietly(copy);
      return std::unexpected("Couldn't replace the Quillbrook in Applications: " + error.message());
    }
  }
  fs::rename(copy, target, error);
  if (error) {
    const std::string why = error.message();
    if (replacing) fs::rename(aside, target, error);
    return copy_failed(why);
  }
  if (replacing) remove_quietly(aside);

  // The moved program starts once this one has ended; until the script is
  // under way the folder it ran from stays, so a failure leaves it runnable.
  const auto program = target / kProgramFileName;
  if (auto started = relaunch({"-c", kRelaunchScript, "sh", pid, program.string()}); !started)
    return std::unexpected("Couldn\u2019t open Quillbrook again: " + started.error());
  // The folder it ran from goes when it can; on a read-only medium it stays.
  if (can_write_beside(*bundle)) remove_quietly(*bundle);
  app.shell().quit(0);
  return {};
}

}  // namespace qb::update
