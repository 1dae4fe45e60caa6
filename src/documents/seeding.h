#pragma once
// The one-time seeding of the known paths from the panel's own storage: the
// bridge stores documents under pseudo addresses, and every document path
// found in such an address was a document the writer tracked before.

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace qb::documents {

// The fixed origin of the bridge's document addresses:
// <origin>/<kind or "missing">/<the path as one URI component>.
inline constexpr std::string_view DOCUMENT_ADDRESS_ORIGIN = "https://documents.quillbrook.invalid";

// Every absolute document path named by an address in the text, in the order found.
std::vector<std::filesystem::path> addressed_paths(std::string_view text);

// The paths to seed from ext-local.json in the data folder. None when the
// seeding must wait for another start (the file is unreadable or not JSON);
// a folder without the file has nothing to seed.
std::optional<std::vector<std::filesystem::path>> seed_paths(const std::filesystem::path& dir);

}  // namespace qb::documents
