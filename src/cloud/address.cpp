// Addresses read with libcurl's own URL parser.
#include "cloud/address.h"

#include "util/web_address.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace qb::cloud {
namespace {

using CurlUrl = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

// A segment that names this folder or the one above, however its dots are written.
bool is_dot_segment(std::string_view segment) {
  std::string plain;
  // For "%2e." the first three characters add one dot and i skips to the plain dot, which gives
  // "..". An escape cut off at the end, such as "%2", fails the length test and is kept as text.
  for (std::size_t i = 0; i < segment.size(); ++i) {
    if (segment[i] == '%' && i + 2 < segment.size() && segment[i + 1] == '2' &&
        (segment[i + 2] == 'e' || segment[i + 2] == 'E')) {
      plain += '.';
      i += 2;
    } else {
      plain += segment[i];
    }
  }
  return plain == "." || plain == "..";
}

}  // namespace

std::string Address::origin() const {
  std::string text = scheme + "://" + host;
  if (!port.empty() && !(scheme == "https" && port == "443") && !(scheme == "http" && port == "80")) text += ":" + port;
  return text;
}

std::optional<Address> parse_address(std::string_view url) {
  CurlUrl parsed(curl_url(), &curl_url_cleanup);
  if (!parsed) return std::nullopt;
  const std::string text(url);
  // CURLU_PATH_AS_IS keeps dot segments in the path. Without it libcurl would resolve them here
  // and path_trouble would find none.
  if (curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), CURLU_PATH_AS_IS) != CURLUE_OK) return std::nullopt;
  Address address;
  const auto scheme = util::url_part(parsed.get(), CURLUPART_SCHEME);
  const auto host = util::url_part(parsed.get(), CURLUPART_HOST);
  if (!scheme || !host || host->empty()) return std::nullopt;
  address.scheme = util::lowercase_ascii(*scheme);
  address.host = util::lowercase_ascii(*host);
  address.port = util::url_part(parsed.get(), CURLUPART_PORT).value_or("");
  address.path = util::url_part(parsed.get(), CURLUPART_PATH).value_or("/");
  address.has_user = util::url_part(parsed.get(), CURLUPART_USER).has_value() ||
                     util::url_part(parsed.get(), CURLUPART_PASSWORD).has_value();
  // Looked for in the whole text, so a bare "#" at the end counts too.
  address.has_fragment = text.find('#') != std::string::npos;
  return address;
}

std::optional<std::string> path_trouble(std::string_view url) {
  if (url.find('#') != std::string_view::npos) return "it has a fragment";
  if (url.find('\\') != std::string_view::npos) return "it holds a backslash";
  const auto address = parse_address(url);
  if (!address) return "it is not a web address";
  std::string_view path = address->path;
  std::string lowered = util::lowercase_ascii(std::string(path));
  if (lowered.find("%5c") != std::string::npos) return "it holds a backslash";
  std::size_t from = 0;
  // The bound is <= so that the piece after a final slash is looked at too, and min turns "no more
  // slashes" into the end of the path. For "/a/..", the pieces are "", "a" and "..", and the last
  // one is reported. For "/a", from becomes 3, past the size of 2, and the loop ends.
  while (from <= path.size()) {
    const auto slash = std::min(path.find('/', from), path.size());
    if (is_dot_segment(path.substr(from, slash - from))) return "it names a folder by dots";
    from = slash + 1;
  }
  return std::nullopt;
}

}  // namespace qb::cloud
