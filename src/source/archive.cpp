// Opening zip archives and taking parts out of them.

#include "source/archive.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>

#include <fmt/format.h>

#include "source/file_read.h"
#include "source/path_parts.h"
#include "source/utf8.h"

namespace qb::source {
namespace {

// Opens a zip archive from a file already open and takes parts out of it under size limits.
// check_recorded_total judges the listed parts by the sizes the archive states, while
// read_part_bytes counts the bytes that really come and takes them off the caller's budget, which
// successive reads can share. read_part_up_to adds a UTF-8 check on top. A part that isn't there
// is an empty optional, not an error.
struct ZipFileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

std::string error_words(zip_error_t* error) {
  // Copied first, because zip_error_fini frees the text that zip_error_strerror points to.
  std::string words = zip_error_strerror(error);
  zip_error_fini(error);
  return words;
}

std::string couldnt_read(const std::filesystem::path& document, std::string_view error) {
  return fmt::format("Couldn't read {}: {}", path_text(document), error);
}

}  // namespace

std::expected<Archive, std::string> open_archive(const util::unique_fd& file) {
  struct stat info {};
  // Asks the open descriptor, not a path, so the answer is about the very file that will be read.
  if (::fstat(file.get(), &info) != 0) return std::unexpected(system_words(errno));
  if (!S_ISREG(info.st_mode)) return std::unexpected(not_regular_words(S_ISDIR(info.st_mode)));
  // The archive reader owns a copy of the descriptor and closes it itself.
  util::unique_fd copy(::fcntl(file.get(), F_DUPFD_CLOEXEC, 0));
  if (!copy) return std::unexpected(system_words(errno));
  FILE* stream = ::fdopen(copy.get(), "rb");
  if (stream == nullptr) return std::unexpected(system_words(errno));
  // The stream now owns the descriptor, and letting go here prevents a second close. Had fdopen
  // failed, copy would still have closed it.
  copy.release();
  zip_error_t error;
  zip_error_init(&error);
  // Start 0 and length -1 mean the whole file. On failure the stream is still ours to close.
  zip_source_t* source = zip_source_filep_create(stream, 0, -1, &error);
  if (source == nullptr) {
    std::fclose(stream);
    return std::unexpected(error_words(&error));
  }
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (archive == nullptr) {
    // The archive takes over the source only when opening succeeds, so a failure has to free it
    // here, which closes the stream too.
    zip_source_free(source);
    return std::unexpected(error_words(&error));
  }
  zip_error_fini(&error);
  return Archive(archive);
}

std::expected<void, std::string> check_recorded_total(zip_t* archive, std::initializer_list<const char*> parts,
                                                      const std::filesystem::path& document) {
  std::uint64_t total = 0;
  for (const char* part : parts) {
    const zip_int64_t index = zip_name_locate(archive, part, 0);
    zip_stat_t info;
    zip_stat_init(&info);
    // A missing part adds nothing to the total and is no error.
    if (index < 0 || zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &info) != 0) continue;
    // Without a recorded size there is nothing to add; read_part_bytes still counts such a part as
    // it reads.
    if ((info.valid & ZIP_STAT_SIZE) == 0) continue;
    // Each part's own limit has its own message.
    if (info.size > PART_LIMIT) return std::unexpected(too_big(document, path_text(part)));
    total += info.size;
  }
  if (total > DOCUMENT_LIMIT) return std::unexpected(too_big_in_all(document, true));
  return {};
}

std::expected<std::optional<std::string>, std::string> read_part_bytes(zip_t* archive, const std::string& part,
                                                                       const std::filesystem::path& document,
                                                                       PartBudget& budget) {
  zip_int64_t index = zip_name_locate(archive, part.c_str(), 0);
  zip_stat_t info;
  zip_stat_init(&info);
  if (index < 0 || zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &info) != 0) return std::nullopt;
  if ((info.valid & ZIP_STAT_SIZE) != 0 && info.size > PART_LIMIT) {
    return std::unexpected(too_big(document, path_text(part)));
  }
  std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0));
  if (!file) return std::unexpected(couldnt_read(document, zip_error_strerror(zip_get_error(archive))));
  // Recorded sizes may lie: the bytes that come are held to both limits.
  const std::size_t cap = std::min(PART_LIMIT, budget.left);
  std::string bytes;
  // The stated size is only a hint, and the cap keeps a false one from reserving more than cap + 1
  // bytes.
  if ((info.valid & ZIP_STAT_SIZE) != 0) bytes.reserve(std::min<zip_uint64_t>(info.size, cap + 1));
  char buffer[65536];
  // Reads at most one byte past the cap, which tells a part that just fits from one that is too
  // long. With a cap of 10, ten bytes pass, while an eleventh ends the loop and fails the check
  // below.
  while (bytes.size() <= cap) {
    zip_uint64_t want = std::min<zip_uint64_t>(sizeof buffer, cap + 1 - bytes.size());
    zip_int64_t n = zip_fread(file.get(), buffer, want);
    if (n < 0) return std::unexpected(couldnt_read(document, zip_error_strerror(zip_file_get_error(file.get()))));
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  if (bytes.size() > cap)
    return std::unexpected(cap == PART_LIMIT ? too_big(document, path_text(part)) : too_big_in_all(document, true));
  // Cannot wrap, since the size is at most the cap and the cap at most what was left. Reads that
  // failed above leave the budget as it was.
  budget.left -= bytes.size();
  return bytes;
}

std::expected<std::optional<std::string>, std::string> read_part_up_to(zip_t* archive, const std::string& part,
                                                                       const std::filesystem::path& document,
                                                                       PartBudget& budget) {
  auto bytes = read_part_bytes(archive, part, document, budget);
  // Errors and missing parts go through unchanged; only bytes that were really read are checked.
  if (!bytes || !*bytes || is_utf8(**bytes)) return bytes;
  // The budget has already been charged for these bytes, though they are not handed back.
  return std::unexpected(couldnt_read(document, "stream did not contain valid UTF-8"));
}

}  // namespace qb::source
