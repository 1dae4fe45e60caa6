#pragma once
// Reads a whole small file of the program's own (preferences, storage areas,
// the document list). Only a regular file is read, opened without blocking
// (a FIFO in its place never hangs the reader) and never past a size cap (a
// link to an endless device never fills the memory).

#include <expected>
#include <filesystem>
#include <string>
#include <system_error>

namespace qb::util {

// Generous: the panel's storage holds every document's record and findings.
inline constexpr std::size_t kOwnFileLimit = 256u << 20;

// The bytes of a regular file; a folder in its place is an error (EISDIR),
// any other kind of file EINVAL, and a file over `limit` bytes EFBIG.
std::expected<std::string, std::error_code> read_text_file(const std::filesystem::path& path,
                                                           std::size_t limit = kOwnFileLimit);

// The words for a failed read_text_file, as the log and the panel show them.
std::string read_error_words(const std::error_code& error);

bool is_valid_utf8(std::string_view text);

}  // namespace qb::util
