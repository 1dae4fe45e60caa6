#pragma once
// Decodes a command's arguments by key, with the types the command table
// gives. A missing or mistyped argument answers one text naming the argument
// and the command; keys a command does not take are ignored.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qb::app {

template <typename T>
using Decoded = std::expected<T, std::string>;

// A JSON number that is whole and not negative (1e3 counts; 1.5 does not).
std::optional<std::uint64_t> whole_number(const nlohmann::json& value);

class Args {
 public:
  Args(std::string command, nlohmann::json args) : command_(std::move(command)), args_(std::move(args)) {}

  const std::string& command() const { return command_; }

  Decoded<std::string> text(std::string_view key) const;
  Decoded<bool> boolean(std::string_view key) const;
  Decoded<std::uint64_t> whole(std::string_view key) const;
  Decoded<double> number(std::string_view key) const;
  // Absent or null: none.
  Decoded<std::optional<std::string>> optional_text(std::string_view key) const;
  Decoded<std::vector<std::string>> texts(std::string_view key) const;
  Decoded<std::optional<std::vector<std::string>>> optional_texts(std::string_view key) const;
  Decoded<std::map<std::string, std::string>> object_of_texts(std::string_view key) const;
  // A list whose items the command checks itself.
  Decoded<nlohmann::json> list(std::string_view key) const;
  Decoded<std::optional<nlohmann::json>> optional_list(std::string_view key) const;

  // The invalid-argument text for a value the command reads itself.
  std::unexpected<std::string> invalid(std::string_view key, std::string_view why) const;

 private:
  const nlohmann::json* find(std::string_view key) const;
  std::unexpected<std::string> wrong(std::string_view key, std::string_view expected) const;

  std::string command_;
  nlohmann::json args_;
};

}  // namespace qb::app
