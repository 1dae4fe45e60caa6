#pragma once
// The release folder the program ships as: "Quillbrook/" holding the program
// "quillbrook", "bundle.json" ({"identifier": ..., "version": ...}), the
// desktop entry and the icons. Only such a folder, naming this program's
// identifier, counts as an installed bundle that may be replaced or moved.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qb::update {

inline constexpr std::string_view kBundleFolderName = "Quillbrook";
inline constexpr std::string_view kProgramFileName = "quillbrook";
inline constexpr std::string_view kBundleManifestName = "bundle.json";

struct BundleInfo {
  std::string identifier;
  std::string version;
};

// Reads "bundle.json" from a folder given as an open descriptor (so the check
// is made on exactly the folder that will be used), or by path.
std::expected<BundleInfo, std::string> read_bundle_info(int folder_fd);
std::expected<BundleInfo, std::string> read_bundle_info(const std::filesystem::path& folder);

// Whether the folder is a bundle of this program: it holds the program file
// and a manifest naming `identifier`.
bool is_bundle(const std::filesystem::path& folder, std::string_view identifier);

// The bundle the running program was started from: the executable's folder,
// when the executable is its program file and the folder is a bundle.
std::optional<std::filesystem::path> bundle_of(const std::filesystem::path& executable, std::string_view identifier);

}  // namespace qb::update
