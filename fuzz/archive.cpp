// Any bytes opened as a zip archive, every part in it taken out by name
// under one document's budget, as the document readers take parts out.

#include <fcntl.h>

#include <cstdlib>

#include "fuzz_support.h"
#include "source/archive.h"
#include "source/file_read.h"
#include "source/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qb;
  const auto file = fuzz::fresh_folder() / "parts.zip";
  fuzz::write_file(file, fuzz::as_text(data, size));
  util::unique_fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  auto archive = source::open_archive(fd);
  if (!archive) return 0;
  (void)source::check_recorded_total(archive->get(), {"content.xml", "word/document.xml", "styles.xml"}, file);
  source::PartBudget budget{source::DOCUMENT_LIMIT};
  const zip_int64_t entries = zip_get_num_entries(archive->get(), 0);
  for (zip_int64_t i = 0; i < entries && i < 64; ++i) {
    const char* name = zip_get_name(archive->get(), static_cast<zip_uint64_t>(i), 0);
    if (name == nullptr) continue;
    const std::size_t left = budget.left;
    auto bytes = source::read_part_up_to(archive->get(), name, file, budget);
    if (!bytes || !*bytes) continue;
    if (!source::is_utf8(**bytes) || budget.left != left - (*bytes)->size()) std::abort();
  }
  return 0;
}
