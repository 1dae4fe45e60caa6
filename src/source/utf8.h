#pragma once
// UTF-8 as the documents and paths meet it: checking it, repairing it with
// U+FFFD, and lower-casing it for name comparisons.

#include <string>
#include <string_view>

namespace qb::source {

bool is_utf8(std::string_view bytes);

// Every invalid sequence becomes U+FFFD, one for each maximal invalid part
// (the usual repair: a truncated sequence is one replacement, a stray byte is one).
std::string utf8_lossy(std::string_view bytes);

// Unicode lower-casing of valid UTF-8 text, for comparing names without
// regard to letter case.
std::string lowercase(std::string_view text);

}  // namespace qb::source
