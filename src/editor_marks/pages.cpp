// Finding and ordering an editor's text elements.
#include "editor_marks/pages.h"

#include <algorithm>

namespace qb::editor_marks {

namespace {

// Finds the text elements of an editor's window and tells which of them holds a text position or
// starts closest to it. pages picks the way by editor: paged_view compares layout areas by the
// text layout_pages finds in them, while single_view takes the text area with the highest count as
// one page starting at 0. Both also need the chosen element's parent, as the element that scrolls,
// and give none without it. page_of and nearest_page then work on the page list alone.
constexpr int kLayoutAreaDepth = 12;
constexpr int kPageTextDepth = 4;
constexpr int kSingleTextDepth = 25;

// A count that is missing or negative reads as 0, so the sums and comparisons below never meet a
// negative total.
std::int64_t count_of(const ax::El& el) {
  return std::max<std::int64_t>(0, el.number("AXNumberOfCharacters").value_or(0));
}

std::int64_t sum_of_lengths(const std::vector<Page>& pages) {
  std::int64_t sum = 0;
  for (const auto& p : pages) sum += p.len;
  return sum;
}

std::optional<PageView> paged_view(const ax::El& window) {
  const auto areas = ax::find_all(window, "AXLayoutArea", kLayoutAreaDepth);
  if (areas.empty()) return std::nullopt;
  std::optional<std::size_t> chosen;
  std::vector<Page> chosen_pages;
  std::int64_t chosen_sum = 0;
  double chosen_width = 0;
  for (std::size_t i = 0; i < areas.size(); ++i) {
    auto found = layout_pages(areas[i]);
    const auto sum = sum_of_lengths(found);
    const auto frame = areas[i].frame();
    // An area without a frame gets width 0, so on an equal sum it loses to an earlier area that
    // has a width.
    const double width = frame ? frame->width : 0;
    // The greatest sum; on an equal sum the wider; on equal width the later.
    if (!chosen || sum > chosen_sum || (sum == chosen_sum && width >= chosen_width)) {
      chosen = i;
      chosen_pages = std::move(found);
      chosen_sum = sum;
      chosen_width = width;
    }
  }
  const auto& area = areas[*chosen];
  auto parent = area.element("AXParent");
  if (!parent) return std::nullopt;
  // The page list may be empty here: a layout area whose texts have no shared range still gives a
  // view. wake relies on telling that apart from no view at all.
  return PageView{*parent, area, std::move(chosen_pages)};
}

std::optional<PageView> single_view(const ax::El& window) {
  const auto areas = ax::find_all(window, "AXTextArea", kSingleTextDepth);
  if (areas.empty()) return std::nullopt;
  std::size_t chosen = 0;
  // Below any value of count_of, so a window with only empty text areas still gets one chosen.
  std::int64_t chosen_count = -1;
  for (std::size_t i = 0; i < areas.size(); ++i) {
    const auto count = count_of(areas[i]);
    if (count >= chosen_count) {  // on equal counts the later
      chosen = i;
      chosen_count = count;
    }
  }
  auto parent = areas[chosen].element("AXParent");
  if (!parent) return std::nullopt;
  return PageView{*parent, areas[chosen], {Page{areas[chosen], 0, chosen_count, chosen_count}}};
}

}  // namespace

std::vector<Page> layout_pages(const ax::El& area) {
  std::vector<Page> found;
  for (const auto& text : ax::find_all(area, "AXTextArea", kPageTextDepth)) {
    const auto range = text.range("AXSharedCharacterRange");
    if (!range) continue;
    found.push_back(Page{text, range->location, range->length, count_of(text)});
  }
  std::int64_t largest = 0;
  for (const auto& p : found) largest = std::max(largest, p.total);
  // Starts can be compared only within one text, so elements backed by a shorter text are dropped:
  // of totals 9000, 9000 and 40, the first two stay.
  std::erase_if(found, [&](const Page& p) { return p.total != largest; });
  // Pages with equal starts, such as an empty page and the one after it, keep the order they were
  // found in, and page_of takes the first that fits.
  std::ranges::stable_sort(found, {}, &Page::start);
  return found;
}

std::optional<PageView> pages(Editor editor, const ax::El& window) {
  switch (editor) {
    case Editor::Word:
    case Editor::Pages:
    case Editor::OpenOffice: return paged_view(window);
    case Editor::Scrivener:
    case Editor::Vellum: return single_view(window);
    case Editor::LibreOffice: return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::size_t> page_of(const std::vector<Page>& pages, std::int64_t p) {
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const auto& k = pages[i];
    // The end is exclusive: with pages 0 to 100 and 100 to 150, position 100 is on the second page
    // and 150 is on none.
    if ((k.start <= p && p < k.start + k.len) || (k.len == 0 && p == k.start)) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> nearest_page(const std::vector<Page>& pages, std::int64_t p) {
  std::optional<std::size_t> nearest;
  std::int64_t best = 0;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    // Only starts count, not lengths: with pages starting at 0 and 1000, position 900 gives the
    // second page even if the first holds it. Use page_of to learn which page holds a position.
    const auto distance = pages[i].start > p ? pages[i].start - p : p - pages[i].start;
    if (!nearest || distance < best) {
      nearest = i;
      best = distance;
    }
  }
  return nearest;
}

}  // namespace qb::editor_marks
