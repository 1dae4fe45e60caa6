// A write may take fewer bytes than asked, or be interrupted: loop until done.
#include "util/write_all.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qb::util {

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string write_error_words(int error) {
  if (error == ENOSPC) return "the disk is full";
  if (error == EDQUOT) return "your disk quota is used up";
  return std::strerror(error);
}

}  // namespace qb::util
