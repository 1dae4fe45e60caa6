// Reading the program's query texts, exactly as the program writes them:
//   kMDItemFSName == "<name>"
//   $kMDItemLastUsedDate >= $time.today(-N) && (<name> || <name> ...)
//   $kMDItemFSCreationDate >= $time.now(-N) && (<name> || <name> ...)
// where each <name> of a list is kMDItemFSName == "<pattern>"c.
#include "platform/linux/walk_query.h"

#include <string>

namespace qb::platform {
namespace {

// Only A to Z change, whatever the locale; the bytes of multi-byte UTF-8 characters pass through
// as they are.
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A cursor over the query text, which must outlive it. A failed take leaves the cursor in place,
// so another form can be tried; the longer readers may stop midway, so their failure has to end
// the parse.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool done() const { return at_ == text_.size(); }

  bool take(std::string_view literal) {
    if (!text_.substr(at_).starts_with(literal)) return false;
    at_ += literal.size();
    return true;
  }

  // "-" and decimal digits.
  std::optional<std::int64_t> negative_number() {
    // The sign is consumed but not kept: "-7" answers 7.
    if (!take("-")) return std::nullopt;
    std::int64_t value = 0;
    const std::size_t start = at_;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
      // Below this bound value * 10 + 9 still fits, so the next digit can't overflow; a longer
      // number makes the query unreadable.
      if (value > (INT64_MAX - 9) / 10) return std::nullopt;
      value = value * 10 + (text_[at_++] - '0');
    }
    if (at_ == start) return std::nullopt;
    return value;
  }

  // kMDItemFSName == "<pattern>" with an optional "c" after the closing quote.
  std::optional<NamePattern> name_term() {
    if (!take("kMDItemFSName == \"")) return std::nullopt;
    std::vector<NamePattern::Piece> pieces;
    for (;;) {
      if (done()) return std::nullopt;
      const char c = text_[at_++];
      if (c == '"') break;
      if (c == '*') {
        pieces.push_back({.any = true});
      } else if (c == '\\') {
        if (done()) return std::nullopt;
        // An escaped character becomes a literal piece, so \* matches only a star and \" doesn't
        // end the pattern.
        pieces.push_back({.c = text_[at_++]});
      } else {
        pieces.push_back({.c = c});
      }
    }
    const bool ignore_case = take("c");
    return NamePattern(std::move(pieces), ignore_case);
  }

  // (<name> || <name> ...)
  std::optional<std::vector<NamePattern>> name_list() {
    if (!take("(")) return std::nullopt;
    std::vector<NamePattern> names;
    do {
      auto name = name_term();
      if (!name) return std::nullopt;
      names.push_back(std::move(*name));
    } while (take(" || "));
    if (!take(")")) return std::nullopt;
    return names;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// "$time.today(-7) && (kMDItemFSName == "*.txt"c)" becomes UsedSinceDay{7} with one pattern. The
// text must end right after the list; anything further refuses the whole query.
template <typename When>
std::optional<WalkQuery> dated_query(Reader& reader, std::string_view time_function) {
  if (!reader.take(time_function)) return std::nullopt;
  const auto amount = reader.negative_number();
  if (!amount || !reader.take(") && ")) return std::nullopt;
  auto names = reader.name_list();
  if (!names || !reader.done()) return std::nullopt;
  return WalkQuery{.when = When{*amount}, .names = std::move(*names)};
}

}  // namespace

// The pattern has to cover the whole name, compared byte by byte. With "*ab" against "aab", the
// star first takes nothing, "a" matches, then "b" fails on the second "a"; the star takes one
// character and "ab" matches the rest.
bool NamePattern::matches(std::string_view name) const {
  const auto same = [this](char pattern, char c) {
    return ignore_case_ ? ascii_lower(pattern) == ascii_lower(c) : pattern == c;
  };
  // The usual wildcard walk: on a mismatch, let the last "*" take one more character.
  std::size_t p = 0, n = 0;
  // Only the latest star is remembered: whatever an earlier one might take in addition, the later
  // one can take instead.
  std::optional<std::size_t> star_p, star_n;
  while (n < name.size()) {
    if (p < pieces_.size() && pieces_[p].any) {
      star_p = p++;
      star_n = n;
    } else if (p < pieces_.size() && same(pieces_[p].c, name[n])) {
      ++p;
      ++n;
    } else if (star_p) {
      p = *star_p + 1;
      n = ++*star_n;
    } else {
      return false;
    }
  }
  while (p < pieces_.size() && pieces_[p].any) ++p;
  // Stars left over match an empty run; any other piece left means the name ended too soon.
  return p == pieces_.size();
}

std::optional<WalkQuery> parse_walk_query(std::string_view text) {
  Reader reader(text);
  // These two forms begin with "$" and the plain name form doesn't, so when both takes fail the
  // cursor is still at the start for name_term.
  if (reader.take("$kMDItemLastUsedDate >= ")) return dated_query<UsedSinceDay>(reader, "$time.today(");
  if (reader.take("$kMDItemFSCreationDate >= ")) return dated_query<CreatedWithin>(reader, "$time.now(");
  auto name = reader.name_term();
  if (!name || !reader.done()) return std::nullopt;
  // The default time condition stays, so a plain name query matches files of any age.
  WalkQuery query;
  query.names.push_back(std::move(*name));
  return query;
}

}  // namespace qb::platform
