// Walks the top level of an area's text by hand and leaves each value's
// checking to the JSON library, so no object is ever built for it.
#include "app/area_text.h"

#include "util/read_file.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace qb::app {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Counts UTF-16 code units along valid UTF-8, moving forward only.
class UnitCounter {
 public:
  explicit UnitCounter(std::string_view text) : text_(text) {}
  std::size_t at(std::size_t byte) {
    for (; byte_ < byte; ++byte_) {
      const auto b = static_cast<unsigned char>(text_[byte_]);
      if ((b & 0xC0) != 0x80) ++units_;  // a character starts here
      if (b >= 0xF0) ++units_;             // beyond the first plane: two units
    }
    return units_;
  }

 private:
  std::string_view text_;
  std::size_t byte_ = 0;
  std::size_t units_ = 0;
};

class Walker {
 public:
  explicit Walker(std::string_view text) : text_(text) {}

  void skip_space() {
    while (at_ < text_.size() && is_space(text_[at_])) ++at_;
  }
  bool take(char c) {
    skip_space();
    if (at_ >= text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  bool peek(char c) {
    skip_space();
    return at_ < text_.size() && text_[at_] == c;
  }
  bool at_end() {
    skip_space();
    return at_ == text_.size();
  }
  std::size_t place() const { return at_; }

  // A string from its opening quote; answers whether it closed.
  bool skip_string() {
    ++at_;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '\\') ++at_;
      else if (c == '"') return true;
    }
    return false;
  }

  // One value of any kind, its end found by brackets and quotes only (its
  // inside is checked afterwards). Answers whether it ended before the text.
  bool skip_value() {
    skip_space();
    if (at_ >= text_.size()) return false;
    if (text_[at_] == '"') return skip_string();
    if (text_[at_] == '{' || text_[at_] == '[') {
      std::size_t depth = 0;
      while (at_ < text_.size()) {
        const char c = text_[at_];
        if (c == '"') {
          if (!skip_string()) return false;
          continue;
        }
        ++at_;
        if (c == '{' || c == '[') ++depth;
        else if ((c == '}' || c == ']') && --depth == 0) return true;
      }
      return false;
    }
    while (at_ < text_.size() && !is_space(text_[at_]) && text_[at_] != ',' && text_[at_] != '}' && text_[at_] != ']')
      ++at_;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

std::optional<std::string> decoded_key(std::string_view key_json) {
  auto key = nlohmann::json::parse(key_json, nullptr, false);
  if (!key.is_string()) return std::nullopt;
  return key.get<std::string>();
}

}  // namespace

std::expected<std::vector<AreaMember>, std::string> area_members(std::string_view text) {
  if (!util::is_valid_utf8(text)) return std::unexpected(std::string("stream did not contain valid UTF-8"));
  Walker walk(text);
  UnitCounter units(text);
  const auto not_json = [&] { return std::unexpected("not valid JSON (at byte " + std::to_string(walk.place()) + ")"); };
  if (walk.at_end()) return std::unexpected(std::string("no JSON text"));
  if (!walk.take('{')) {
    if (nlohmann::json::accept(text)) return std::unexpected(std::string("not a JSON object"));
    return not_json();
  }
  std::vector<AreaMember> members;
  if (!walk.take('}')) {
    do {
      if (!walk.peek('"')) return not_json();
      const std::size_t key_from = walk.place();
      if (!walk.skip_string()) return not_json();
      const auto key_json = text.substr(key_from, walk.place() - key_from);
      auto key = decoded_key(key_json);
      if (!key || !walk.take(':')) return not_json();
      walk.skip_space();
      const std::size_t value_from = walk.place();
      if (!walk.skip_value()) return not_json();
      const auto value = text.substr(value_from, walk.place() - value_from);
      if (!nlohmann::json::accept(value)) return not_json();
      const std::size_t from_units = units.at(value_from);
      members.push_back({std::move(*key), key_json, value, from_units, units.at(walk.place())});
    } while (walk.take(','));
    if (!walk.take('}')) return not_json();
  }
  if (!walk.at_end()) return not_json();
  return members;
}

}  // namespace qb::app
