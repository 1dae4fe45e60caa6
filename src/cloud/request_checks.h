#pragma once
// What every request the panel asks the native side to send must pass before
// anything goes out: an allowed address, an HTTP method of the five the sync
// uses, and header values without line breaks.

#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace qb::cloud {

// Whether the address begins with one of the prefixes, as plain text, case
// and all, and reaches the server as written (no dot segment in any
// spelling, no backslash, no fragment).
bool allowed_by_prefixes(std::string_view url, std::span<const std::string> prefixes);

// GET, POST, PUT, PATCH or DELETE in any case, answered in upper case; any
// other: "Won't send a <method> request".
std::expected<std::string, std::string> checked_method(std::string_view method);

// Whether a header value holds CR, LF, NUL or another control character,
// which libcurl would send as it is.
bool has_control_character(std::string_view value);

}  // namespace qb::cloud
