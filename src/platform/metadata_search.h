#pragma once
// The system's metadata search: the index that finds files by name and by
// when they were made or last used. The program asks it with the search
// tool's own argument list and reads the paths it prints, one a line.

#include <expected>
#include <memory>
#include <string>
#include <vector>

namespace qb::platform {

class MetadataSearch {
 public:
  virtual ~MetadataSearch() = default;

  // Runs one search ("-onlyin", a folder, a query) and answers what the tool
  // printed, bytes as they are; the error says why it could not be run.
  virtual std::expected<std::string, std::string> run(const std::vector<std::string>& args) = 0;
};

// The search of the platform the program is built for.
std::unique_ptr<MetadataSearch> make_metadata_search();

}  // namespace qb::platform
