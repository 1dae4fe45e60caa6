// The release feed as the update check reads it, and the versions in it.

#include <cstdlib>

#include "fuzz_support.h"
#include "update/feed.h"
#include "update/minisign.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qb::update;
  const std::string_view text = qb::fuzz::as_text(data, size);
  static const Version current = *parse_version("6.6.0");
  if (auto release = newer_release(text, current, platform_key()); release && *release) {
    const auto version = parse_version((*release)->version);
    if (!version || !is_newer(*version, current)) std::abort();
    (void)parse_signature((*release)->signature);
  }
  // The input as a version, and its two halves compared.
  if (const auto version = parse_version(text)) {
    if (compare(*version, *version) != 0) std::abort();
  }
  const std::string_view first = text.substr(0, text.size() / 2);
  const std::string_view second = text.substr(text.size() / 2);
  const auto a = parse_version(first);
  const auto b = parse_version(second);
  if (a && b && (compare(*a, *b) > 0) != (compare(*b, *a) < 0)) std::abort();
  return 0;
}
