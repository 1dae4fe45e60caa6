// A Word document's bytes, read as the document file it would be on disk.

#include <cstdlib>

#include "fuzz_support.h"
#include "source/read.h"
#include "source/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qb;
  const auto document = fuzz::fresh_folder() / "Draft.docx";
  fuzz::write_file(document, fuzz::as_text(data, size));
  auto files = source::read_docx(document);
  if (!files) return 0;
  const auto& parts = std::get<source::DocxParts>(files->parts);
  if (!source::is_utf8(parts.document)) std::abort();
  // The record goes to the page as JSON text.
  (void)source::to_json(std::move(*files)).dump();
  return 0;
}
