#pragma once
// Writes every byte to a file descriptor, going on after interrupted writes.

#include <string_view>

namespace qb::util {

// False on a failure, with errno telling why.
bool write_all(int fd, std::string_view bytes);

}  // namespace qb::util
