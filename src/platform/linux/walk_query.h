#pragma once
// The query texts the walk search understands, read into what a walk tests
// each file for: its name against one of a few patterns, and when it was
// last used or made.

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

namespace qb::platform {

// A quoted name of a query: "*" stands for any run of characters, "\" makes
// the next character stand for itself.
class NamePattern {
 public:
  struct Piece {
    bool any = false;  // "*"
    char c = 0;
  };
  NamePattern(std::vector<Piece> pieces, bool ignore_case) : pieces_(std::move(pieces)), ignore_case_(ignore_case) {}
  bool matches(std::string_view name) const;

 private:
  std::vector<Piece> pieces_;
  bool ignore_case_;  // ASCII letters, the query's "c" modifier
};

// Last used on or after the start of the local day this many days ago.
struct UsedSinceDay {
  std::int64_t days = 0;
};
// Made within this many seconds before now.
struct CreatedWithin {
  std::int64_t seconds = 0;
};

struct WalkQuery {
  std::variant<std::monostate, UsedSinceDay, CreatedWithin> when;  // monostate: any time
  std::vector<NamePattern> names;                                  // a file matches any of them
};

// None for any text other than the program's three query forms.
std::optional<WalkQuery> parse_walk_query(std::string_view text);

}  // namespace qb::platform
