#pragma once
// The panel's Google Drive requests, sent only to version 3 of the Drive API
// with the writer's access token; every HTTP status comes back as an answer.

#include "app/settings.h"
#include "cloud/agent.h"

#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace qb::google {

// "<Drive API origin>/drive/v3/" and "<Drive API origin>/upload/drive/v3/".
std::vector<std::string> drive_prefixes(const app::CloudSettings& settings);

std::expected<DriveAnswer, std::string> drive_request(const app::CloudSettings& settings, const Agent& agent,
                                                      const std::string& method, const std::string& url,
                                                      const std::string& token, const std::optional<std::string>& body);

}  // namespace qb::google
