// An OpenDocument text's bytes, read as the document file it would be on
// disk: a flat .fodt when the bytes start as XML does, else a zipped .odt.

#include "fuzz_support.h"
#include "source/read.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qb;
  const std::string_view bytes = fuzz::as_text(data, size);
  const auto document = fuzz::fresh_folder() / (bytes.starts_with('<') ? "Draft.fodt" : "Draft.odt");
  fuzz::write_file(document, bytes);
  auto files = source::read_odt(document);
  if (files) (void)source::to_json(std::move(*files)).dump();
  return 0;
}
