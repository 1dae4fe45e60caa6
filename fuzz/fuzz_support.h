#pragma once
// What the fuzzing targets share: a private folder for the files an input is
// laid out as, and a folder tree laid out from an input's bytes.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace qb::fuzz {

// The input as text, byte for byte.
inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// An empty folder of this process's own under $TMPDIR (or /tmp), emptied
// again on every call; removed when the process ends.
const std::filesystem::path& fresh_folder();

// Writes `bytes` to `file` (made or replaced), aborting on failure: a target
// that cannot lay out its input tests nothing.
void write_file(const std::filesystem::path& file, std::string_view bytes);

// A folder tree laid out from text. Records are separated by NUL bytes; each
// is a relative path, a newline, then the file's bytes. A path ending in "/"
// makes a folder; a path starting with "@" makes a symbolic link whose target
// is the record's bytes as written (it may point anywhere). Paths never leave
// the root: empty, "." and ".." components are dropped.
struct Layout {
  // The contents of the regular files written, as they were written.
  std::set<std::string> contents;
};
Layout lay_out(const std::filesystem::path& root, std::string_view layout);

}  // namespace qb::fuzz
