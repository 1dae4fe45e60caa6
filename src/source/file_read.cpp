// Reading a document's files from disk, and the texts for failures.

#include "source/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <system_error>
#include <thread>

#include <fmt/format.h>

#include "source/path_match.h"
#include "source/path_parts.h"
#include "source/utf8.h"
#include "util/unique_fd.h"

namespace qb::source {
namespace {

namespace fs = std::filesystem;
using util::unique_fd;

// A regular file opened for reading, or the error text naming `shown`.
std::expected<unique_fd, std::string> open_regular(const fs::path& file, int extra_flags, const fs::path& shown) {
  unique_fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | extra_flags));
  if (!fd) return std::unexpected(open_error(shown, errno, "read"));
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return std::unexpected(open_error(shown, errno, "read"));
  if (!S_ISREG(info.st_mode)) {
    return std::unexpected(
        fmt::format("Couldn't read {}: {}", path_text(shown), not_regular_words(S_ISDIR(info.st_mode))));
  }
  return fd;
}

// Reads until the end, or until more than `limit` bytes came. The error is the errno.
std::expected<std::string, int> read_up_to(const unique_fd& fd, std::optional<std::size_t> limit) {
  std::string bytes;
  struct stat info {};
  if (::fstat(fd.get(), &info) == 0 && info.st_size > 0) {
    bytes.reserve(
        std::min<std::uintmax_t>(static_cast<std::uintmax_t>(info.st_size), limit.value_or(SIZE_MAX - 1) + 1));
  }
  char buffer[65536];
  while (!limit || bytes.size() <= *limit) {
    std::size_t want = sizeof buffer;
    if (limit) want = std::min(want, *limit + 1 - bytes.size());
    ssize_t n = ::read(fd.get(), buffer, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::unexpected(errno);
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

}  // namespace

std::string system_words(int error) { return std::system_category().message(error); }

std::string not_regular_words(bool is_directory) {
  return is_directory ? system_words(EISDIR) : std::string("Not a regular file");
}

void sleep_for_real(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

std::string open_error(const fs::path& path, int error, std::string_view verb,
                       std::optional<std::string_view> refusal_sentence) {
  if ((error == EACCES || error == EPERM) && refusal_sentence) return std::string(*refusal_sentence);
  return fmt::format("Couldn't {} {}: {}", verb, path_text(path), system_words(error));
}

std::string too_big(const fs::path& document, std::string_view part) {
  return fmt::format("{} is too big to read (its {} is over 100 MB unzipped).", path_text(document), part);
}

std::expected<std::string, std::string> read_text(const fs::path& file) {
  auto fd = open_regular(file, 0, file);
  if (!fd) return std::unexpected(fd.error());
  auto bytes = read_up_to(*fd, std::nullopt);
  if (!bytes) return std::unexpected(open_error(file, bytes.error(), "read"));
  return utf8_lossy(*bytes);
}

std::string too_big_in_all(const fs::path& document, bool zipped) {
  return zipped ? fmt::format("{} is too big to read (its parts come to over 128 MB unzipped).", path_text(document))
                : fmt::format("{} is too big to read (over 128 MB).", path_text(document));
}

std::expected<std::string, std::string> read_document_text(const fs::path& file) {
  auto fd = open_regular(file, 0, file);
  if (!fd) return std::unexpected(fd.error());
  struct stat info {};
  if (::fstat(fd->get(), &info) == 0 && static_cast<std::uintmax_t>(info.st_size) > DOCUMENT_LIMIT)
    return std::unexpected(too_big_in_all(file, false));
  auto bytes = read_up_to(*fd, DOCUMENT_LIMIT);
  if (!bytes) return std::unexpected(open_error(file, bytes.error(), "read"));
  if (bytes->size() > DOCUMENT_LIMIT) return std::unexpected(too_big_in_all(file, false));
  return utf8_lossy(*bytes);
}

std::expected<std::string, std::string> read_text_again(const fs::path& file, const Sleep& sleep) {
  return retry_once(sleep, [&] { return read_text(file); });
}

std::expected<std::string, std::string> read_package_file(const fs::path& package, const std::string& part,
                                                          const fs::path& shown) {
  std::error_code error;
  fs::path real_package = fs::canonical(package, error);
  if (error) return std::unexpected(open_error(shown, error.value(), "read"));
  fs::path real_file = fs::canonical(package / part, error);
  if (error) return std::unexpected(open_error(shown, error.value(), "read"));
  // A link out of the package would bring another folder's files into the panel.
  if (!lies_inside(real_package, real_file)) {
    return std::unexpected(fmt::format("Couldn't read {}: it links outside the document", path_text(shown)));
  }
  auto fd = open_regular(real_file, O_NOFOLLOW, shown);
  if (!fd) return std::unexpected(fd.error());
  struct stat info {};
  if (::fstat(fd->get(), &info) == 0 && static_cast<std::uintmax_t>(info.st_size) > PART_LIMIT) {
    return std::unexpected(too_big(package, path_text(part)));
  }
  auto bytes = read_up_to(*fd, PART_LIMIT);
  if (!bytes) return std::unexpected(open_error(shown, bytes.error(), "read"));
  if (bytes->size() > PART_LIMIT) return std::unexpected(too_big(package, path_text(part)));
  return std::move(*bytes);
}

}  // namespace qb::source
