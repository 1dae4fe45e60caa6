#pragma once
// Pages documents: their text is asked of the running Pages through the
// built-in script, and the documents being read right now are kept in
// PAGES_READING so the Pages poll leaves them alone meanwhile.

#include <expected>
#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/script_runner.h"
#include "source/files.h"

namespace qb::source {

// The Pages documents with a read running, each with how many reads of it are running.
class PagesReadingSet {
 public:
  constexpr PagesReadingSet() = default;
  void insert(const std::filesystem::path& path);
  void remove(const std::filesystem::path& path);
  bool contains(const std::filesystem::path& path) const;

 private:
  mutable std::mutex lock_;
  std::vector<std::pair<std::filesystem::path, int>> reading_;
};

constinit inline PagesReadingSet PAGES_READING;

// Holds one path in PAGES_READING for as long as it lives.
class PagesRead {
 public:
  explicit PagesRead(std::filesystem::path path);
  ~PagesRead();
  PagesRead(const PagesRead&) = delete;
  PagesRead& operator=(const PagesRead&) = delete;

 private:
  std::filesystem::path path_;
};

// The body text Pages reports for the document open at `path`, one paragraph a
// line, or the text telling the writer why there is none. Never an empty text
// in place of a failure.
std::expected<Files, std::string> read_pages(const std::filesystem::path& path, platform::ScriptRunner& runner);

}  // namespace qb::source
