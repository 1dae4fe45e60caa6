// Matching wanted words to words read off the screen.
#include "seen/find.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>
#include <algorithm>
#include <cmath>

#include "seen/key.h"
#include "util/utf16.h"

namespace qb::seen {

namespace {

// Turns a span of a text into the keys of its words and their neighbours, then looks for the same
// words among keys read off the screen. words_at cuts the text, wanted picks the words and their
// context, and find tries each starting place, with alike judging words and side_score settling
// which of several matching places is meant. boxes then joins the rectangles of the chosen run
// line by line. Text positions are UTF-16 units throughout, although the text itself is UTF-8.
constexpr std::size_t kContext = 4;
constexpr std::int64_t kNear = 2;

// U8_NEXT gives a negative value for ill-formed bytes, so these part words just as white space
// does.
bool ends_word(UChar32 c) { return c < 0 || u_isUWhiteSpace(c) || c == 0x2013 || c == 0x2014; }

std::optional<WantFrom> wanted(std::string_view text, std::int64_t start, std::int64_t len) {
  const auto words = words_at(text);
  const auto end = start + (len > 0 ? len : 1);
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i].start < end && start < words[i].end) found.push_back(i);
  }
  bool near = false;
  if (found.empty()) {
    near = true;
    for (std::size_t i = 0; i < words.size(); ++i) {
      const auto& w = words[i];
      // Takes a word on either side. In "a — b" a span over the dash is [2, 3): "a" ends at 1 and
      // "b" starts at 4, both within 2 units, so both are wanted.
      if ((start - kNear <= w.end && w.end <= start) || (end <= w.start && w.start <= end + kNear)) found.push_back(i);
    }
  }
  if (found.empty()) return std::nullopt;
  const auto b = found.front(), c = found.back();
  WantFrom out{{}, words[b].start, words[c].end};
  out.want.near = near;
  // The test keeps the unsigned subtraction from wrapping: with b at 2 the context starts at word
  // 0.
  for (auto i = b >= kContext ? b - kContext : 0; i < b; ++i) out.want.before.push_back(key(words[i].text));
  for (auto i = b; i <= c; ++i) out.want.words.push_back(key(words[i].text));
  for (auto i = c + 1; i < words.size() && i <= c + kContext; ++i) out.want.after.push_back(key(words[i].text));
  return out;
}

// One side's context: the read keys (nearest first) against the wanted
// context keys (nearest first), one read key skipped at most once.
int side_score(const std::vector<std::string_view>& read, const std::vector<std::string_view>& context) {
  // For read keys x, cat, sat and context cat, sat, the first step skips x and scores 1, and the
  // second matches sat at index 2 for a total of 2.
  int score = 0;
  std::size_t j = 0;
  bool skip = true;
  for (const auto& k : context) {
    if (j < read.size() && alike(read[j], k)) {
      ++score;
      j += 1;
    } else if (skip && j + 1 < read.size() && alike(read[j + 1], k)) {
      ++score;
      j += 2;
      skip = false;
    } else {
      // Both sides move on, so one misread word costs a point without putting the rest out of
      // step.
      j += 1;
    }
  }
  return score;
}

}  // namespace

std::vector<TextWord> words_at(std::string_view text) {
  std::vector<TextWord> out;
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = int32_t(text.size());
  std::int64_t units = 0;
  std::optional<TextWord> current;
  for (int32_t i = 0; i < length;) {
    const int32_t from = i;
    UChar32 c = 0;
    U8_NEXT(s, i, length, c);
    if (ends_word(c)) {
      if (current) out.push_back(std::move(*current));
      current.reset();
    } else {
      if (!current) current = TextWord{units, units, {}};
      current->text.append(text.substr(std::size_t(from), std::size_t(i - from)));
      current->end = units + (c > 0xFFFF ? 2 : 1);
    }
    // Characters above U+FFFF take a surrogate pair, hence two units; an ill-formed sequence
    // counts as one.
    units += c > 0xFFFF ? 2 : 1;
  }
  if (current) out.push_back(std::move(*current));
  // Pieces such as "..." go only after the cutting, so they neither use up a context place nor
  // become an empty wanted key.
  std::erase_if(out, [](const TextWord& w) { return key(w.text).empty(); });
  return out;
}

std::optional<Want> want(std::string_view text, std::int64_t start, std::int64_t len) {
  auto found = wanted(text, start, len);
  if (!found) return std::nullopt;
  return std::move(found->want);
}

std::optional<WantFrom> want_from(std::string_view text, std::int64_t start, std::int64_t len) {
  auto found = wanted(text, start, len);
  if (!found || found->want.near) return std::nullopt;
  return found;
}

bool alike(std::string_view a, std::string_view b) {
  if (a == b) return true;
  const auto x = util::code_points(a), y = util::code_points(b);
  const auto shorter = std::min(x.size(), y.size());
  if (shorter < 4) return false;
  const std::size_t allowed = shorter >= 8 ? 2 : 1;
  // The difference in length is the least number of edits possible, so this settles hopeless pairs
  // without the table.
  if ((x.size() > y.size() ? x.size() - y.size() : y.size() - x.size()) > allowed) return false;
  // Edit distance with two rolling rows: row[j] holds the edits between the characters of x taken
  // so far and the first j of y.
  std::vector<std::size_t> row(y.size() + 1), next(y.size() + 1);
  for (std::size_t j = 0; j <= y.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= x.size(); ++i) {
    next[0] = i;
    for (std::size_t j = 1; j <= y.size(); ++j) {
      next[j] = std::min({row[j] + 1, next[j - 1] + 1, row[j - 1] + (x[i - 1] == y[j - 1] ? 0 : 1)});
    }
    // No later row can fall below this row's smallest value, so the answer is already known.
    if (std::ranges::all_of(next, [&](std::size_t v) { return v > allowed; })) return false;
    row.swap(next);
  }
  return row[y.size()] <= allowed;
}

std::optional<Run> find(const std::vector<std::string>& keys, const Want& want) {
  const auto n = keys.size(), m = want.words.size();
  if (m == 0 || m > n) return std::nullopt;
  const std::vector<std::string_view> before(want.before.rbegin(), want.before.rend());
  const std::vector<std::string_view> after(want.after.begin(), want.after.end());
  std::optional<std::size_t> best;
  int best_score = -1;
  bool tied = false;
  for (std::size_t p = 0; p + m <= n; ++p) {
    bool candidate = true;
    for (std::size_t i = 0; i < m && candidate; ++i) candidate = alike(want.words[i], keys[p + i]);
    if (!candidate) continue;
    // Runs backwards from the key just before p, so the nearest comes first as in the reversed
    // context; at p = 0 it is empty.
    std::vector<std::string_view> read_before(keys.rend() - std::ptrdiff_t(p), keys.rend());
    std::vector<std::string_view> read_after(keys.begin() + std::ptrdiff_t(p + m), keys.end());
    const int score = side_score(read_before, before) + side_score(read_after, after);
    if (score > best_score) {
      best = p;
      best_score = score;
      // A better place clears a tie among worse ones; only a tie for the best score ends in no
      // answer.
      tied = false;
    } else if (score == best_score) {
      tied = true;
    }
  }
  if (!best || tied) return std::nullopt;
  const auto context = int(want.before.size() + want.after.size());
  // One or two words are easily met by chance, so they need two agreeing neighbours, or as many as
  // the context has. With no context at all a single match is enough.
  if (m < 3 && best_score < std::min(2, context)) return std::nullopt;
  return Run{*best, *best + m};
}

std::vector<platform::ScreenRect> boxes(const std::vector<SeenWord>& words, std::size_t first, std::size_t end) {
  std::vector<platform::ScreenRect> out;
  for (auto i = first; i < end && i < words.size(); ++i) {
    const auto& r = words[i].rect;
    if (!out.empty()) {
      auto& last = out.back();
      // At a height of 20, tops 9 apart share a line and tops 10 apart do not. A word further left
      // than the line's start opens a new rectangle.
      if (std::abs(last.y - r.y) < r.height / 2 && last.x <= r.x) {
        const double right = std::max(last.x + last.width, r.x + r.width);
        const double bottom = std::max(last.y + last.height, r.y + r.height);
        // The right and bottom edges are worked out before this, since moving the top first would
        // spoil the old bottom edge.
        last.y = std::min(last.y, r.y);
        last.width = right - last.x;
        last.height = bottom - last.y;
        continue;
      }
    }
    out.push_back(r);
  }
  return out;
}

}  // namespace qb::seen
