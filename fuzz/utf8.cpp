// UTF-8 as documents and paths bring it: checked, repaired, lower-cased and
// counted in UTF-16 units, each answer holding what the others promise.

#include <cstdlib>

#include "fuzz_support.h"
#include "source/utf8.h"
#include "util/read_file.h"
#include "util/utf16.h"

namespace {

void expect(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qb;
  const std::string_view bytes = fuzz::as_text(data, size);
  const bool valid = source::is_utf8(bytes);
  expect(valid == util::is_valid_utf8(bytes));
  const std::string repaired = source::utf8_lossy(bytes);
  expect(source::is_utf8(repaired));
  expect(valid == (repaired == bytes));
  expect(source::utf8_lossy(repaired) == repaired);

  const std::string lower = source::lowercase(repaired);
  expect(source::is_utf8(lower));
  expect(source::lowercase(lower) == lower);

  const std::u32string points = util::code_points(repaired);
  expect(util::utf8_of(points) == repaired);
  const std::int64_t units = util::utf16_length(repaired);
  expect(util::code_point_to_utf16(repaired, static_cast<std::int64_t>(points.size())) == units);
  expect(util::utf16_to_code_point(repaired, units) == static_cast<std::int64_t>(points.size()));
  std::string joined;
  for (const std::string& piece : util::utf16_chunks(repaired, 7)) {
    expect(!piece.empty() && util::utf16_length(piece) <= 8);
    joined += piece;
  }
  expect(joined == repaired);
  expect(util::utf16_slice(repaired, 0, -1) == repaired);
  const std::int64_t middle = units / 2;
  // A cut inside a surrogate pair rounds the same way for both halves.
  expect(util::utf16_slice(repaired, 0, middle) + util::utf16_slice(repaired, middle, units) == repaired);
  return 0;
}
