#pragma once
// Small pieces every address check shares: a part of an address as libcurl's
// URL parser reads it, lower-casing a host, and whether a host is this
// computer's own.

#include <curl/curl.h>

#include <optional>
#include <string>
#include <string_view>

namespace qb::util {

// The part, or none when the address has no such part.
std::optional<std::string> url_part(CURLU* url, CURLUPart part);

std::string lowercase_ascii(std::string text);

// 127.0.0.0/8, [::1], "localhost" and names ending in ".localhost" (which
// libcurl resolves to the loopback address itself), in any letter case.
bool is_loopback_host(std::string_view host);

}  // namespace qb::util
