// Building the book's lookups and placing the areas on screen in it.
#include "editor_marks/para_marks.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "editor_marks/editors.h"
#include "seen/key.h"

namespace qb::editor_marks {

namespace {

bool blank(std::string_view text) { return trimmed(text).empty(); }

// UTF-16 units of UTF-8 text, counted from its bytes: a continuation byte
// adds nothing, a lead byte of a four-byte character two, any other one.
std::uint64_t units_of(std::string_view text) {
  std::uint64_t units = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    units += byte < 0x80 ? 1 : byte < 0xC0 ? 0 : byte < 0xF0 ? 1 : 2;
  }
  return units;
}

// Keys hold only letters and digits, so a control character joins them unambiguously.
std::string triple_of(const std::string& a, const std::string& b, const std::string& c) {
  std::string out;
  out.reserve(a.size() + b.size() + c.size() + 2);
  out.append(a).push_back('\x1f');
  out.append(b).push_back('\x1f');
  out.append(c);
  return out;
}

}  // namespace

ParaMarks::ParaMarks(std::map<std::string, std::vector<ParaMark>> marks, std::vector<std::string> paras)
    : paras_(std::move(paras)), marks_(std::move(marks)) {
  starts_.reserve(paras_.size() + 1);
  starts_.push_back(0);
  index_.reserve(paras_.size());
  for (std::size_t i = 0; i < paras_.size(); ++i) {
    starts_.push_back(starts_.back() + units_of(paras_[i]) + 1);
    index_[paras_[i]].push_back(i);
  }
}

const std::vector<std::size_t>* ParaMarks::positions_of(const std::string& text) const {
  const auto found = index_.find(text);
  return found == index_.end() ? nullptr : &found->second;
}

std::vector<std::optional<Placement>> ParaMarks::place(const std::vector<std::string>& texts) const {
  std::vector<std::optional<Placement>> placed(texts.size());
  const auto only_position = [&](const std::string& text) -> std::optional<std::size_t> {
    const auto* at = positions_of(text);
    if (!at || at->size() != 1) return std::nullopt;
    return at->front();
  };

  // First pass: areas that name their paragraph by their own text. A blank
  // area never does, not even joined with the next one: blank plus the next
  // area's text is just that text, which would put the blank area on the
  // next area's paragraph.
  std::vector<std::pair<std::size_t, std::size_t>> anchors;  // (area, paragraph)
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const auto& text = texts[i];
    if (index_.empty() || blank(text)) continue;
    if (const auto p = only_position(text)) {
      placed[i] = Placement{*p, 0};
      anchors.emplace_back(i, *p);
      continue;
    }
    if (i + 1 >= texts.size()) continue;
    const auto joined = text + texts[i + 1];
    if (const auto p = only_position(joined)) {
      placed[i] = Placement{*p, 0};
      placed[i + 1] = Placement{*p, std::int64_t(units_of(text))};
      anchors.emplace_back(i, *p);
      ++i;
    }
  }
  if (anchors.empty()) return placed;

  // Second pass: the rest, by their distance from the nearest anchor (the
  // upper one on equal distance), when the text there agrees.
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (placed[i]) continue;
    const auto distance_to = [i](const std::pair<std::size_t, std::size_t>& anchor) {
      return anchor.first > i ? anchor.first - i : i - anchor.first;
    };
    // Of anchors at the same distance, the first listed (min_element keeps the first).
    const auto& nearest =
        *std::ranges::min_element(anchors, {}, [&](const auto& anchor) { return distance_to(anchor); });
    const auto j = std::int64_t(i) + (std::int64_t(nearest.second) - std::int64_t(nearest.first));
    if (j < 0 || j >= std::int64_t(paras_.size())) continue;
    if (paras_[std::size_t(j)] == texts[i]) placed[i] = Placement{std::size_t(j), 0};
  }
  return placed;
}

std::vector<std::size_t> ParaMarks::paragraphs_of(const std::vector<std::string>& words) const {
  std::call_once(triples_built_, [this] {
    for (std::size_t k = 0; k < paras_.size(); ++k) {
      const auto keys = seen::word_keys(paras_[k]);
      for (std::size_t w = 0; w + 2 < keys.size(); ++w) {
        auto [entry, added] = triples_.try_emplace(triple_of(keys[w], keys[w + 1], keys[w + 2]), k);
        if (!added && entry->second != k) entry->second.reset();
      }
    }
  });
  std::vector<std::size_t> found;
  for (std::size_t w = 0; w + 2 < words.size(); ++w) {
    const auto entry = triples_.find(triple_of(words[w], words[w + 1], words[w + 2]));
    if (entry != triples_.end() && entry->second) found.push_back(*entry->second);
  }
  return found;
}

}  // namespace qb::editor_marks
