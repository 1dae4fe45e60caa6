// Walks an area's text by the JSON grammar, so no object is ever built for
// it; only the keys are decoded.
#include "app/area_text.h"

#include "util/read_file.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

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
      if (b >= 0xF0) ++units_;           // beyond the first plane: two units
    }
    return units_;
  }

 private:
  std::string_view text_;
  std::size_t byte_ = 0;
  std::size_t units_ = 0;
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Reads JSON by its grammar without building anything. Every \u escape is
// taken, a lone surrogate included: the page's own JSON text writes one so
// (a text cut inside an emoji), and its reader takes it back.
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

  // A string from its opening quote.
  bool string() {
    if (at_ >= text_.size() || text_[at_] != '"') return false;
    ++at_;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return true;
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') continue;
      if (at_ >= text_.size()) return false;
      const char escape = text_[at_++];
      if (escape == 'u') {
        for (int i = 0; i < 4; ++i)
          if (at_ >= text_.size() || !is_hex(text_[at_++])) return false;
      } else if (std::string_view("\"\\/bfnrt").find(escape) == std::string_view::npos) {
        return false;
      }
    }
    return false;
  }

  // One value of any kind, nested to any depth (containers open are kept in
  // a list, not on the call stack).
  bool value() {
    std::vector<char> open;
    for (;;) {
      skip_space();
      if (at_ >= text_.size()) return false;
      const char c = text_[at_];
      if (c == '{' || c == '[') {
        ++at_;
        if (!take(c == '{' ? '}' : ']')) {
          open.push_back(c);
          if (c == '{' && !key()) return false;
          continue;
        }
      } else if (!(c == '"' ? string() : scalar())) {
        return false;
      }
      // A value ended: close what it ends, or go on after a comma.
      for (;;) {
        if (open.empty()) return true;
        if (take(',')) {
          if (open.back() == '{' && !key()) return false;
          break;
        }
        if (!take(open.back() == '{' ? '}' : ']')) return false;
        open.pop_back();
      }
    }
  }

 private:
  bool key() {
    skip_space();
    return string() && take(':');
  }
  bool digits() {
    const std::size_t from = at_;
    while (at_ < text_.size() && is_digit(text_[at_])) ++at_;
    return at_ > from;
  }
  bool literal(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }
  bool scalar() {
    const char c = text_[at_];
    if (c == 't') return literal("true");
    if (c == 'f') return literal("false");
    if (c == 'n') return literal("null");
    if (c == '-') ++at_;
    if (at_ < text_.size() && text_[at_] == '0')
      ++at_;
    else if (!digits())
      return false;
    if (at_ < text_.size() && text_[at_] == '.' && (++at_, !digits())) return false;
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      if (!digits()) return false;
    }
    return true;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

std::optional<std::string> decoded_key(std::string_view key_json) {
  auto key = nlohmann::json::parse(key_json, nullptr, false);
  if (!key.is_string()) return std::nullopt;
  return key.get<std::string>();
}

}  // namespace

bool is_json_value(std::string_view text) {
  Walker walk(text);
  return walk.value() && walk.at_end();
}

std::expected<std::vector<AreaMember>, std::string> area_members(std::string_view text) {
  if (!util::is_valid_utf8(text)) return std::unexpected(std::string("stream did not contain valid UTF-8"));
  Walker walk(text);
  UnitCounter units(text);
  const auto not_json = [&] {
    return std::unexpected("not valid JSON (at byte " + std::to_string(walk.place()) + ")");
  };
  if (walk.at_end()) return std::unexpected(std::string("no JSON text"));
  if (!walk.peek('{')) {
    if (is_json_value(text)) return std::unexpected(std::string("not a JSON object"));
    return not_json();
  }
  walk.take('{');
  std::vector<AreaMember> members;
  if (!walk.take('}')) {
    do {
      walk.skip_space();
      const std::size_t key_from = walk.place();
      if (!walk.string()) return not_json();
      const auto key_json = text.substr(key_from, walk.place() - key_from);
      auto key = decoded_key(key_json);
      if (!key || !walk.take(':')) return not_json();
      walk.skip_space();
      const std::size_t value_from = walk.place();
      if (!walk.value()) return not_json();
      const std::size_t from_units = units.at(value_from);
      members.push_back({std::move(*key), key_json, text.substr(value_from, walk.place() - value_from), from_units,
                         units.at(walk.place())});
    } while (walk.take(','));
    if (!walk.take('}')) return not_json();
  }
  if (!walk.at_end()) return not_json();
  return members;
}

}  // namespace qb::app
