#pragma once
// Web addresses as libcurl itself reads them (the parser of the client that
// sends them), for the checks made before a request goes out.

#include <optional>
#include <string>
#include <string_view>

namespace qb::cloud {

struct Address {
  std::string scheme;     // lower case
  std::string host;       // lower case, as written otherwise (a final dot kept)
  std::string port;       // as written; empty when none
  std::string path;       // as written, dot segments left in
  bool has_user = false;  // a user name or password, even an empty one
  bool has_fragment = false;

  // "scheme://host[:port]", the default port left out.
  std::string origin() const;
};

// None when libcurl cannot read it as an address.
std::optional<Address> parse_address(std::string_view url);

// Why the path would not reach the server as written, or none: a "." or
// ".." segment in any spelling ("%2e", "%2E", mixed), which libcurl or the
// server resolves; a backslash, which some servers read as "/"; a fragment.
std::optional<std::string> path_trouble(std::string_view url);

}  // namespace qb::cloud
