#pragma once
// Reads a whole small file (preferences, storage areas, the document list).

#include <expected>
#include <filesystem>
#include <string>
#include <system_error>

namespace qb::util {

// The bytes of a regular file; a folder in its place is an error (EISDIR).
std::expected<std::string, std::error_code> read_text_file(const std::filesystem::path& path);

bool is_valid_utf8(std::string_view text);

}  // namespace qb::util
