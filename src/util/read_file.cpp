// Whole-file reads through a file descriptor, so every failure keeps its errno.
#include "util/read_file.h"

#include "util/unique_fd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace qb::util {

// Reads a regular file whole up to a size limit, puts read failures into words, and tests bytes
// for valid UTF-8. The file is opened without blocking, so a named pipe can't stall the call
// before its type is refused, and type and size are taken from the open descriptor, so they
// describe the very file that is read. The read does not check the encoding; a caller that needs
// valid UTF-8 must ask is_valid_utf8.
std::expected<std::string, std::error_code> read_text_file(const std::filesystem::path& path, std::size_t limit) {
  const auto failure = [](int error) { return std::unexpected(std::error_code(error, std::generic_category())); };
  unique_fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd) return failure(errno);
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return failure(errno);
  if (S_ISDIR(info.st_mode)) return failure(EISDIR);
  if (!S_ISREG(info.st_mode)) return failure(EINVAL);
  if (static_cast<std::uintmax_t>(info.st_size) > limit) return failure(EFBIG);
  std::string text;
  text.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    // The file may grow after fstat, so the limit is tested again before each read; the text can
    // pass it by one buffer at most before it is refused.
    if (text.size() > limit) return failure(EFBIG);
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(std::error_code(errno, std::generic_category()));
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

std::string read_error_words(const std::error_code& error) {
  // EINVAL and EFBIG are codes read_text_file picks itself, so they get words of their own.
  if (error.value() == EINVAL) return "not a regular file";
  if (error.value() == EFBIG) return "larger than Quillbrook reads (" + std::to_string(kOwnFileLimit >> 20) + " MB)";
  return error.message() + " (os error " + std::to_string(error.value()) + ")";
}

bool is_valid_utf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    char32_t min = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1, min = 0x80, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, min = 0x800, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, min = 0x10000, cp = c & 0x07;
    } else {
      return false;
    }
    // The last continuation byte sits at i + extra and must lie inside the text, so a sequence cut
    // off at the end is invalid.
    if (i + extra >= text.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(text[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // `min` refuses overlong forms: C0 80 decodes to 0, below 0x80. Surrogates and values past the
    // Unicode range are refused too.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace qb::util
