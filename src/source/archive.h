#pragma once
// Zip archives (Word, OpenDocument and Vellum files) opened from a descriptor
// of our own, so failing to open the file and failing to read it as an
// archive stay two different errors. Parts are taken out up to PART_LIMIT.

#include <zip.h>

#include <expected>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "util/unique_fd.h"

namespace qb::source {

struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

// The error is the archive reader's words (or why the file is not a regular file).
std::expected<Archive, std::string> open_archive(const util::unique_fd& file);

// What is left of one document's DOCUMENT_LIMIT while its parts are taken out.
struct PartBudget {
  std::size_t left;
};

// Refuses, before anything is inflated, a document whose parts' recorded
// sizes come to more than DOCUMENT_LIMIT (parts it lacks count nothing).
std::expected<void, std::string> check_recorded_total(zip_t* archive, std::initializer_list<const char*> parts,
                                                      const std::filesystem::path& document);

// A part's bytes, none when the archive has no such part, or the error text.
// A part whose recorded size is over the limit is refused before inflating;
// the bytes that come count against the document's budget.
std::expected<std::optional<std::string>, std::string> read_part_bytes(zip_t* archive, const std::string& part,
                                                                       const std::filesystem::path& document,
                                                                       PartBudget& budget);

// As read_part_bytes, and the part must be valid UTF-8 (no repair).
std::expected<std::optional<std::string>, std::string> read_part_up_to(zip_t* archive, const std::string& part,
                                                                       const std::filesystem::path& document,
                                                                       PartBudget& budget);

}  // namespace qb::source
