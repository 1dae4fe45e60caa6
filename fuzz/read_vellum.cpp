// A Vellum book's bytes, read as the zipped book file it would be on disk.

#include "fuzz_support.h"
#include "source/read.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qb;
  const auto document = fuzz::fresh_folder() / "Book.vellum";
  fuzz::write_file(document, fuzz::as_text(data, size));
  auto files = source::read_vellum(document);
  if (files) (void)source::to_json(std::move(*files)).dump();
  return 0;
}
