// The desktop's list of recently used files (XBEL), which any program may write.

#include "platform/linux/recently_used.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)qb::platform::parse_recently_used(qb::fuzz::as_text(data, size));
  return 0;
}
