/*
 * Builds a gzip-compressed tar in memory with libarchive and returns its bytes. Entries are
 * written exactly in the order given, so a test can place a link ahead of a file whose path goes
 * through it.
 */
#pragma once
// Gzip-compressed tar archives made entry by entry, including entries no
// honest release holds (links, pipes, paths out of their folder).

#include <archive.h>
#include <archive_entry.h>

#include <string>
#include <vector>

namespace qb::testing {

// `content` is written for files only, and `link` is read for the two link types only; other types
// ignore them.
struct TarEntry {
  enum class Type { file, folder, symlink, hardlink, fifo };
  std::string path;
  Type type = Type::file;
  std::string content;
  int mode = 0644;
  std::string link;  // the target of a link
};

inline std::string make_tar_gz(const std::vector<TarEntry>& entries) {
  std::string out;
  archive* a = archive_write_new();
  archive_write_add_filter_gzip(a);
  archive_write_set_format_pax_restricted(a);
  // Compressed blocks arrive through this callback. Returning the full length tells libarchive
  // that the whole block was taken.
  archive_write_open(
      a, &out, nullptr,
      [](archive*, void* data, const void* buffer, size_t length) -> la_ssize_t {
        static_cast<std::string*>(data)->append(static_cast<const char*>(buffer), length);
        return static_cast<la_ssize_t>(length);
      },
      nullptr);
  for (const auto& e : entries) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, e.path.c_str());
    archive_entry_set_perm(entry, e.mode);
    switch (e.type) {
      case TarEntry::Type::file:
        archive_entry_set_filetype(entry, AE_IFREG);
        // The header carries the size, so it must be set before any data is written.
        archive_entry_set_size(entry, static_cast<la_int64_t>(e.content.size()));
        break;
      case TarEntry::Type::folder: archive_entry_set_filetype(entry, AE_IFDIR); break;
      case TarEntry::Type::symlink:
        archive_entry_set_filetype(entry, AE_IFLNK);
        archive_entry_set_symlink(entry, e.link.c_str());
        break;
      case TarEntry::Type::hardlink:
        archive_entry_set_filetype(entry, AE_IFREG);
        // A hard link has no file type of its own; the link target is what marks it.
        archive_entry_set_hardlink(entry, e.link.c_str());
        break;
      case TarEntry::Type::fifo: archive_entry_set_filetype(entry, AE_IFIFO); break;
    }
    archive_write_header(a, entry);
    if (e.type == TarEntry::Type::file) archive_write_data(a, e.content.data(), e.content.size());
    archive_entry_free(entry);
  }
  // Closing pushes the last compressed bytes into `out`, so it must come before the return.
  archive_write_close(a);
  archive_write_free(a);
  return out;
}

}  // namespace qb::testing
