#pragma once
// Zip files for reading tests: written with libzip's writing interface, or
// laid out byte by byte when the recorded sizes must lie.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qb::testing {

using ZipParts = std::vector<std::pair<std::string, std::string>>;

// Each part deflated, in the order given.
void write_zip(const std::filesystem::path& file, const ZipParts& parts);

// A zip holding one deflated part whose compressed data is `data` as given
// and whose recorded unpacked size is `recorded_size`.
std::string forged_zip(std::string_view name, std::uint32_t recorded_size, std::string_view data);

// As many parts as given, each with its recorded unpacked size.
struct ForgedPart {
  std::string name;
  std::uint32_t recorded_size;
  std::string data;
};
std::string forged_zip(const std::vector<ForgedPart>& parts);

}  // namespace qb::testing
