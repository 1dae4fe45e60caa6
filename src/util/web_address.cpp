// Address parts, host names and loopback hosts.
#include "util/web_address.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>

namespace qb::util {

std::optional<std::string> url_part(CURLU* url, CURLUPart part) {
  char* value = nullptr;
  // libcurl allocates the text, so it is copied and given back with curl_free; any error counts as
  // no part.
  if (curl_url_get(url, part, &value, 0) != CURLUE_OK || value == nullptr) return std::nullopt;
  std::string text(value);
  curl_free(value);
  return text;
}

std::string lowercase_ascii(std::string text) {
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool is_loopback_host(std::string_view host) {
  std::string name(host);
  // IPv6 counts only in brackets. The parsed address is compared, so a longer spelling of ::1
  // matches too.
  if (name.size() > 2 && name.front() == '[' && name.back() == ']') {
    name = name.substr(1, name.size() - 2);
    in6_addr address{};
    return ::inet_pton(AF_INET6, name.c_str(), &address) == 1 && IN6_IS_ADDR_LOOPBACK(&address);
  }
  in_addr address{};
  if (::inet_pton(AF_INET, name.c_str(), &address) == 1) return (ntohl(address.s_addr) >> 24) == 127;
  name = lowercase_ascii(name);
  return name == "localhost" || name.ends_with(".localhost");
}

}  // namespace qb::util
