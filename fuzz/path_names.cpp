// Paths and names as they come from the disk, the page and the editors:
// their parts, their names and what the names say, and matching them.

#include <cstdlib>

#include "fuzz_support.h"
#include "source/detect.h"
#include "source/names.h"
#include "source/path_match.h"
#include "source/path_parts.h"
#include "source/utf8.h"
#include "util/percent_decode.h"

namespace {

void expect(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qb::source;
  namespace fs = std::filesystem;
  const std::string_view text = qb::fuzz::as_text(data, size);
  // Two paths: the input cut at its first NUL (no path holds one) and what follows.
  const std::string_view first = text.substr(0, text.find('\0'));
  const std::string_view second = first.size() < text.size() ? text.substr(first.size() + 1) : std::string_view();
  const fs::path path{std::string(first)};

  const PathParts parts = parts_of(first);
  for (std::string_view part : parts.components) expect(!part.empty() && part.find('/') == std::string_view::npos);
  if (const auto name = file_name(first)) {
    expect(!parts.components.empty() && *name == parts.components.back());
    const std::string_view stem = stem_of(*name);
    if (const auto extension = extension_of(*name)) {
      expect(stem.size() + 1 + extension->size() == name->size());
    } else {
      expect(stem == *name);
    }
  }
  if (const auto parent = parent_of(first)) {
    PathParts above = parts_of(*parent);
    above.components.push_back(parts.components.back());
    expect(above.components == parts.components);
  }
  expect(is_utf8(path_text(path)));
  expect(is_utf8(name_of(path)));
  expect(same_path(path, path));
  const fs::path other{std::string(second.substr(0, second.find('\0')))};
  expect(same_path(path, other) == same_path(other, path));
  if (lies_inside(path, other)) expect(!same_path(path, other));
  expect(same_name(path, path));
  (void)is_untitled(path);
  (void)is_suggestible(path);
  (void)kind_by_name(path);
  (void)outermost({path, other});
  (void)qb::util::percent_decoded(first);
  return 0;
}
