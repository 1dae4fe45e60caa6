// A Scrivener project or a Vellum book kept as a folder, laid out from the
// input (see fuzz::lay_out), links pointing anywhere among its files. Every
// text read must come from a file inside the package.

#include <cstdlib>

#include "fuzz_support.h"
#include "source/read.h"
#include "source/utf8.h"
#include "util/base64.h"

namespace {

using namespace qb;

void must_be_one_of(const fuzz::Layout& layout, const std::string& text, bool lossy) {
  for (const std::string& content : layout.contents) {
    if ((lossy ? source::utf8_lossy(content) : content) == text) return;
  }
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::as_text(data, size);
  const auto& folder = fuzz::fresh_folder();
  const auto scrivener = folder / "Novel.scriv";
  const fuzz::Layout layout = fuzz::lay_out(scrivener, bytes);
  if (auto files = source::read_scrivener(scrivener, [](auto) {})) {
    const auto& parts = std::get<source::ScrivenerParts>(files->parts);
    must_be_one_of(layout, parts.scrivx, true);
    for (const auto& [key, text] : parts.rtf) must_be_one_of(layout, text, true);
    for (const auto& [key, text] : parts.comments) must_be_one_of(layout, text, true);
    (void)source::to_json(std::move(*files)).dump();
  }
  // The same folder read as a Vellum book kept as a folder.
  if (auto files = source::read_vellum(scrivener)) {
    const auto& parts = std::get<source::VellumParts>(files->parts);
    auto content = util::base64_decode(parts.content_base64);
    if (!content) std::abort();
    must_be_one_of(layout, std::string(content->begin(), content->end()), false);
  }
  return 0;
}
