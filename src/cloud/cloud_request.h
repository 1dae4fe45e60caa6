#pragma once
// The panel's Dropbox and OneDrive requests: sent only to the endpoints the
// sync file needs, with three kinds of header, and with the maker's Origin
// on Microsoft's token requests.

#include "app/settings.h"
#include "cloud/agent.h"

#include <expected>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qb::cloud {

// Whether a request (or a redirect's next hop) may go to the address.
bool allowed_address(const app::CloudSettings& settings, std::string_view url);

// The panel's headers that go out (content-type, dropbox-api-arg and
// authorization, each under the name the panel wrote), or why none may.
std::expected<std::vector<std::pair<std::string, std::string>>, std::string> passed_headers(
    const std::map<std::string, std::string>& headers);

// Whether the address is exactly Microsoft's token endpoint, which wants the
// maker's web origin as Origin.
bool needs_origin(const app::CloudSettings& settings, std::string_view url);

std::expected<google::DriveAnswer, std::string> request(const app::Settings& settings, const google::Agent& agent,
                                                        const std::string& method, const std::string& url,
                                                        const std::map<std::string, std::string>& headers,
                                                        const std::optional<std::string>& body);

}  // namespace qb::cloud
