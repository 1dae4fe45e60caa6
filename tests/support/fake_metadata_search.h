#pragma once
// A stand-in for the metadata search: it records every argument list it is
// run with and answers the output the test gives it (or fails to run).

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/metadata_search.h"

namespace qb::testing {

class FakeMetadataSearch final : public platform::MetadataSearch {
 public:
  std::expected<std::string, std::string> run(const std::vector<std::string>& args) override {
    std::lock_guard hold(lock_);
    runs_.push_back(args);
    if (!output_) return std::unexpected(std::string("no such program"));
    return *output_;
  }

  // What every later run prints; none: the tool cannot be run.
  void answer(std::optional<std::string> output) {
    std::lock_guard hold(lock_);
    output_ = std::move(output);
  }

  std::vector<std::vector<std::string>> runs() const {
    std::lock_guard hold(lock_);
    return runs_;
  }

 private:
  mutable std::mutex lock_;
  std::optional<std::string> output_ = std::string();
  std::vector<std::vector<std::string>> runs_;
};

}  // namespace qb::testing
