#pragma once
// The text elements an editor lays a document out in, in document order:
// paged editors show one element per laid-out page, each holding a stretch
// of the one document text; single-area editors show the text in one
// element; LibreOffice is read by its paragraphs instead, so it has none.

#include <cstdint>
#include <optional>
#include <vector>

#include "editor_marks/ax_element.h"
#include "editor_marks/editors.h"

namespace qb::editor_marks {

struct Page {
  ax::El el;
  std::int64_t start = 0;  // the first unit's place in the document text (UTF-16)
  std::int64_t len = 0;    // units the element holds
  std::int64_t total = 0;  // the length of the whole text behind the element
};

struct PageView {
  ax::El scroll;            // the element that scrolls: the content's parent
  ax::El content;           // the chosen layout area, or the single text area
  std::vector<Page> pages;  // by start, ascending
};

// None when the window shows no text element of the editor's kind.
std::optional<PageView> pages(Editor editor, const ax::El& window);

// One layout area's pages: its text areas with a shared range, those of the
// largest total only, ordered by start (stable).
std::vector<Page> layout_pages(const ax::El& area);

// The page holding position p: start <= p < start + len, or p == start on an
// empty page; the first such in list order.
std::optional<std::size_t> page_of(const std::vector<Page>& pages, std::int64_t p);

// The page whose start is closest to p; the earlier on equal distance.
std::optional<std::size_t> nearest_page(const std::vector<Page>& pages, std::int64_t p);

}  // namespace qb::editor_marks
