// Download, verify, unpack, check and swap. Nothing outside the staging
// folder changes until the final exchange of the two bundle folders.
#include "update/install.h"

#include "update/bundle.h"
#include "util/remove_tree.h"
#include "util/unique_fd.h"
#include "util/write_all.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

namespace qb::update {
namespace {

using util::unique_fd;

// Reads errno when called, so call it straight after the failing call, before cleanup or another
// system call can overwrite the reason.
std::string system_error(const std::string& what) { return what + ": " + std::strerror(errno); }

// The staging folder and everything in it goes when the install ends, whichever way.
class StagingFolder {
 public:
  // The folder is made in the bundle's own parent, because the renames in swap_in need both sides
  // on one file system. mkdtemp fills in the X's inside `pattern` itself and gives the folder mode
  // 0700.
  static std::expected<StagingFolder, std::string> create(const std::filesystem::path& beside) {
    std::string pattern = beside.string();
    pattern.append("/").append(kStagingPrefix).append("XXXXXX");
    if (::mkdtemp(pattern.data()) == nullptr) return std::unexpected(system_error("couldn't make a staging folder"));
    // Owned by the object before the open below, so a failed open still removes the new folder
    // through the destructor.
    StagingFolder folder{std::filesystem::path(pattern)};
    folder.fd_.reset(::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.fd_) return std::unexpected(system_error("couldn't open the staging folder"));
    return folder;
  }
  // A moved-from path has no guaranteed value, so it is cleared by hand. Otherwise the destructor
  // of the emptied object could delete the folder that the new owner is still using.
  StagingFolder(StagingFolder&& other) noexcept : path_(std::move(other.path_)), fd_(std::move(other.fd_)) {
    other.path_.clear();
  }
  StagingFolder(const StagingFolder&) = delete;
  ~StagingFolder() {
    // Failure is ignored, since a destructor has nobody to tell; remove_leftover_staging can pick
    // up what stays behind.
    if (!path_.empty()) (void)util::remove_tree(path_);
  }
  int fd() const { return fd_.get(); }

 private:
  explicit StagingFolder(std::filesystem::path path) : path_(std::move(path)) {}
  std::filesystem::path path_;
  unique_fd fd_;
};

// The parts of an archive entry's path, or the reason it is refused.
std::expected<std::vector<std::string>, std::string> safe_parts(const char* pathname) {
  // Splits on "/" and drops empty and "." parts: "a//b/./c" gives a, b, c, and "./" gives no parts
  // at all. A ".." is refused wherever it stands, even where the path would stay inside, as in
  // "a/../b".
  if (pathname == nullptr || *pathname == '\0') return std::unexpected(std::string("an entry without a name"));
  const std::string_view path(pathname);
  if (path.front() == '/') return std::unexpected("an absolute path (" + std::string(path) + ")");
  std::vector<std::string> parts;
  std::size_t start = 0;
  // With "a/", the second round starts at 2, equal to the size, and yields one empty part that is
  // skipped. The next start is 3, which ends the loop.
  while (start <= path.size()) {
    const auto end = std::min(path.find('/', start), path.size());
    const auto part = path.substr(start, end - start);
    if (part == "..") return std::unexpected("a path out of its folder (" + std::string(path) + ")");
    if (!part.empty() && part != ".") parts.emplace_back(part);
    start = end + 1;
  }
  return parts;
}

// Opens (creating when missing) each folder along `parts` below `root`,
// never following a link.
std::expected<unique_fd, std::string> open_folders(int root, std::span<const std::string> parts) {
  // A duplicate, because `current` closes what it holds on each step down and the caller's `root`
  // must stay open.
  unique_fd current(::fcntl(root, F_DUPFD_CLOEXEC, 0));
  for (const auto& part : parts) {
    // EEXIST is no failure here: the openat below decides whether what already stands there is a
    // real folder. Going one part at a time matters, as O_NOFOLLOW covers just the last component
    // of a path.
    if (::mkdirat(current.get(), part.c_str(), 0755) != 0 && errno != EEXIST)
      return std::unexpected(system_error("couldn't make " + part));
    unique_fd next(::openat(current.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!next) return std::unexpected(system_error("couldn't open " + part));
    current = std::move(next);
  }
  return current;
}

struct ArchiveFree {
  void operator()(archive* a) const { archive_read_free(a); }
};

// The message may be null. It belongs to the archive object, so it is copied into the result
// before that object is freed.
std::string archive_error(archive* a) {
  const char* text = archive_error_string(a);
  return std::string("the archive is damaged") + (text != nullptr ? std::string(" (") + text + ")" : "");
}

// O_EXCL makes a second entry with the same name fail instead of overwriting the first. `total`
// belongs to the caller and keeps growing from file to file, so `limit` holds for the archive as a
// whole.
std::expected<void, std::string> unpack_file(archive* a, int folder, const std::string& name, mode_t mode,
                                             std::uint64_t& total, std::uint64_t limit) {
  unique_fd out(::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!out) return std::unexpected(system_error("couldn't write " + name));
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const la_ssize_t n = archive_read_data(a, buffer.data(), buffer.size());
    if (n < 0) return std::unexpected(archive_error(a));
    if (n == 0) break;
    // Counts bytes really unpacked, not the size an entry's header claims, and does so before
    // writing. With a limit of 100,000, a second full piece of 65,536 brings the total to 131,072
    // and is refused unwritten.
    total += static_cast<std::uint64_t>(n);
    if (total > limit) return std::unexpected("the archive unpacks to more than " + std::to_string(limit) + " bytes");
    if (!util::write_all(out.get(), std::string_view(buffer.data(), static_cast<std::size_t>(n))))
      return std::unexpected(system_error("couldn't write " + name));
  }
  // fchmod sets the exact mode, which the process's umask would have narrowed at creation. It
  // comes before fsync so that the mode is flushed together with the data.
  if (::fchmod(out.get(), mode) != 0 || ::fsync(out.get()) != 0)
    return std::unexpected(system_error("couldn't finish " + name));
  return {};
}

// Thirty minutes replaces the one-minute default, which would cut off a large archive. The
// low-speed limits keep their defaults, so a stalled transfer still ends early.
std::expected<void, std::string> download(const Release& release, const InstallSetup& setup, int into) {
  return http_get(release.url, {.max_bytes = setup.max_download, .total_time = std::chrono::minutes(30)}, setup.trust,
                  [into](std::string_view piece) { return util::write_all(into, piece); });
}

// The unpacked bundle must be this program's, of the version on offer, with its program file.
std::expected<void, std::string> check_unpacked(int bundle, const Release& release, const InstallSetup& setup) {
  auto info = read_bundle_info(bundle);
  if (!info) return std::unexpected("the archive's bundle is not valid: " + info.error());
  if (info->identifier != setup.identifier)
    return std::unexpected("the archive holds another program (" + info->identifier + ")");
  // The same release.version was compared with the signed comment in verify, so the offer, the
  // signature and the bundle must all name one version.
  if (info->version != release.version)
    return std::unexpected("the archive holds version " + info->version + ", not " + release.version);
  struct stat program {};
  const std::string name(kProgramFileName);
  if (::fstatat(bundle, name.c_str(), &program, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(program.st_mode) ||
      (program.st_mode & S_IXUSR) == 0)
    return std::unexpected(std::string("the archive's bundle has no program to run"));
  return {};
}

// Exchanges the two folders in one step where the file system can; elsewhere
// moves the old one aside and the new one in, moving the old one back when
// the second step fails.
std::expected<void, std::string> swap_in(int new_parent, const std::string& new_name, int staging, int bundle_parent,
                                         const std::string& bundle_name) {
  // After the exchange the old bundle stands under `new_name` in the staging folder and is deleted
  // with it.
  if (::renameat2(new_parent, new_name.c_str(), bundle_parent, bundle_name.c_str(), RENAME_EXCHANGE) == 0) return {};
  // These three errors are taken to mean that the exchange itself is unsupported. Any other is a
  // real failure, which the two-step way would not cure.
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
    return std::unexpected(system_error("couldn't replace the installed Quillbrook"));
  // A plain rename can't replace a folder that has something in it, so the old bundle has to leave
  // its name first. Between the two renames no bundle stands at the installed path.
  if (::renameat(bundle_parent, bundle_name.c_str(), staging, "old") != 0)
    return std::unexpected(system_error("couldn't move the installed Quillbrook aside"));
  if (::renameat(new_parent, new_name.c_str(), bundle_parent, bundle_name.c_str()) != 0) {
    // Taken before the move back, whose own result would overwrite errno.
    const std::string error = system_error("couldn't put the new Quillbrook in place");
    (void)::renameat(staging, "old", bundle_parent, bundle_name.c_str());
    return std::unexpected(error);
  }
  return {};
}

}  // namespace

// A refusal part way leaves the entries already written in `into_fd`; clearing them is the
// caller's job, which install_release does by dropping its staging folder.
std::expected<void, std::string> extract_archive(int archive_fd, int into_fd, const ExtractLimits& limits) {
  std::unique_ptr<archive, ArchiveFree> a(archive_read_new());
  if (!a) return std::unexpected(std::string("couldn't read the archive"));
  archive_read_support_filter_gzip(a.get());
  archive_read_support_format_tar(a.get());
  // Reading begins at the descriptor's current position, so the caller must rewind it first.
  // Freeing the archive object does not close the descriptor.
  if (archive_read_open_fd(a.get(), archive_fd, 1 << 16) != ARCHIVE_OK) return std::unexpected(archive_error(a.get()));
  std::size_t entries = 0;
  std::uint64_t total = 0;
  for (;;) {
    archive_entry* entry = nullptr;
    const int status = archive_read_next_header(a.get(), &entry);
    if (status == ARCHIVE_EOF) break;
    // ARCHIVE_WARN means the entry is still usable, so only the statuses below it stop the
    // unpacking.
    if (status < ARCHIVE_WARN) return std::unexpected(archive_error(a.get()));
    if (++entries > limits.max_entries)
      return std::unexpected("the archive holds more than " + std::to_string(limits.max_entries) + " entries");
    auto parts = safe_parts(archive_entry_pathname(entry));
    if (!parts) return std::unexpected("the archive holds " + parts.error());
    if (parts->size() > limits.max_depth)
      return std::unexpected("the archive holds a path more than " + std::to_string(limits.max_depth) +
                             " folders deep");
    const std::string shown = archive_entry_pathname(entry);
    const auto type = archive_entry_filetype(entry);
    // A hard link can carry the type of a regular file, so the type test alone would let it
    // through.
    if (archive_entry_hardlink(entry) != nullptr || (type != AE_IFREG && type != AE_IFDIR))
      return std::unexpected("the archive holds a link, device or pipe (" + shown + ")");
    if (parts->empty()) continue;  // the archive's own top folder, "./"
    // Drops set-id and sticky bits and write access for group and others: 04777 becomes 0755, 0664
    // becomes 0644.
    const mode_t mode = archive_entry_perm(entry) & 0755;
    if (type == AE_IFDIR) {
      auto folder = open_folders(into_fd, *parts);
      if (!folder) return std::unexpected(folder.error());
      // The owner's bits are forced on so that later entries can be created inside and the tree
      // can be removed again: 0555 becomes 0755.
      if (::fchmod(folder->get(), mode | 0700) != 0) return std::unexpected(system_error("couldn't set up " + shown));
      continue;
    }
    // `parts` can't be empty here, so the subtraction can't wrap. Missing parent folders are
    // created, so an archive needn't list a folder before its files.
    auto folder = open_folders(into_fd, std::span(*parts).first(parts->size() - 1));
    if (!folder) return std::unexpected(folder.error());
    if (auto unpacked = unpack_file(a.get(), folder->get(), parts->back(), mode | 0600, total, limits.max_bytes);
        !unpacked)
      return unpacked;
  }
  return {};
}

std::expected<void, std::string> install_release(const Release& release, const InstallSetup& setup) {
  // Parsed first, so a malformed signature fails before anything is downloaded or created.
  auto signature = parse_signature(release.signature);
  if (!signature) return std::unexpected(signature.error());
  // The bundle path must not end in a slash: "/apps/Q/" would give "/apps/Q" as the parent and an
  // empty name.
  const auto parent = setup.bundle.parent_path();
  const std::string bundle_name = setup.bundle.filename().string();
  unique_fd parent_fd(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!parent_fd) return std::unexpected(system_error("couldn't open " + parent.string()));

  // Declared before the descriptors opened inside it, so on every return those are closed first
  // and the folder is removed afterwards.
  auto staging = StagingFolder::create(parent);
  if (!staging) return std::unexpected(staging.error());
  unique_fd archive_file(
      ::openat(staging->fd(), "download.tar.gz", O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!archive_file) return std::unexpected(system_error("couldn't save the download"));
  if (auto downloaded = download(release, setup, archive_file.get()); !downloaded) return downloaded;

  // The file that was verified is the file that is unpacked: same descriptor, from its start.
  auto hash = prehash_file(archive_file.get());
  if (!hash) return std::unexpected(hash.error());
  // Must stay ahead of extract_archive, so that the archive parser doesn't see bytes whose
  // signature hasn't been checked.
  if (auto verified = verify(setup.key, *signature, *hash, release.version); !verified) return verified;
  // The download left the offset at the end of the file, and hashing with pread didn't move it.
  // Without this, unpacking would start at end of file.
  if (::lseek(archive_file.get(), 0, SEEK_SET) != 0) return std::unexpected(system_error("couldn't read the download"));

  if (::mkdirat(staging->fd(), "new", 0700) != 0) return std::unexpected(system_error("couldn't unpack"));
  unique_fd unpacked(::openat(staging->fd(), "new", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!unpacked) return std::unexpected(system_error("couldn't unpack"));
  if (auto extracted = extract_archive(archive_file.get(), unpacked.get(), setup.extract); !extracted) return extracted;

  const std::string new_name(kBundleFolderName);
  // Anything the archive holds outside this folder is unpacked too, but never moved into place; it
  // goes with the staging folder.
  unique_fd new_bundle(::openat(unpacked.get(), new_name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!new_bundle) return std::unexpected("the archive holds no " + new_name + " folder");
  if (auto checked = check_unpacked(new_bundle.get(), release, setup); !checked) return checked;
  // Flushes the file system that holds the unpacked tree before the swap, so a crash soon after
  // doesn't leave a bundle in place whose contents were never written.
  if (::syncfs(new_bundle.get()) != 0) return std::unexpected(system_error("couldn't write the new version to disk"));

  if (auto swapped = swap_in(unpacked.get(), new_name, staging->fd(), parent_fd.get(), bundle_name); !swapped)
    return swapped;
  (void)::fsync(parent_fd.get());
  return {};  // the staging folder, now holding the old version, goes with `staging`
}

// Must not run while the same user has an install under way beside this bundle: a live staging
// folder matches the prefix and owner tests just as a leftover does.
void remove_leftover_staging(const std::filesystem::path& bundle) {
  const auto parent = bundle.parent_path();
  unique_fd parent_fd(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!parent_fd) return;
  // Names are gathered first and removed after the walk, since deleting entries while iterating
  // makes it uncertain what the iterator still reports. If the walk fails, those found so far are
  // still removed.
  std::vector<std::string> leftovers;
  std::error_code error;
  for (std::filesystem::directory_iterator it(parent, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(kStagingPrefix)) continue;
    // Only a folder of this user's own, never a link or someone else's.
    struct stat info {};
    if (::fstatat(parent_fd.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode) &&
        info.st_uid == ::geteuid())
      leftovers.push_back(name);
  }
  for (const auto& name : leftovers) (void)util::remove_tree_at(parent_fd.get(), name);
}

}  // namespace qb::update
