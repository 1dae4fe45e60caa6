#pragma once
// Writes every byte to a file descriptor, going on after interrupted writes,
// and the words for why a write failed.

#include <string>
#include <string_view>

namespace qb::util {

// False on a failure, with errno telling why.
bool write_all(int fd, std::string_view bytes);

// The words for a failed write as a writer reads them: a full disk or a used
// up quota said plainly, anything else as the system says it.
std::string write_error_words(int error);

}  // namespace qb::util
