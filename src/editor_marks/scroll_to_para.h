#pragma once
// Bringing the editor to a finding given as a span inside one paragraph of
// the book (LibreOffice, which shows only the paragraphs on screen, each as
// an element of its own): the view is stepped with its scroll bar, and far
// targets are first jumped to with the editor's "Go to Page…".

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "editor_marks/ax_element.h"
#include "editor_marks/book.h"
#include "editor_marks/editor_world.h"
#include "editor_marks/marks_job.h"
#include "editor_marks/scroll_to.h"

namespace qb::editor_marks {

// The paragraph area on screen that holds the finding's start, and the
// offset in the paragraph at which that area begins.
struct ParaHit {
  ax::El area;
  std::int64_t offset = 0;
};

// What the paragraph scroll shares with the rest of the program.
struct ParaScrollShared {
  const Book& book;
  MarksJob& marks;  // its current paragraph mark becomes the span scrolled to
};

// Scrolls LibreOffice's view until [at, at + len) of the book's paragraph n,
// which must read `text`, is in the view's band, and selects it there. The
// failure words: "accessibility", the open_editor words, "not-marked" (not
// LibreOffice, or no book), "changed", "no scroll bar", "view", "not found",
// "no Go to Page". An answer that comes from a step that left the target
// close to the band does not select it.
std::expected<ParaHit, std::string> scroll_to_para(const EditorWorld& world, const ScrollWays& ways,
                                                   const ParaScrollShared& shared, std::string_view path,
                                                   std::uint64_t n, const std::string& text, std::uint64_t at,
                                                   std::uint64_t len);

// The scroll for an editor whose words are read off the screen; none on
// success, else its word.
using SeenScroll = std::function<std::optional<std::string>(
    std::string_view path, std::int64_t n, const std::string& text, std::int64_t at, std::int64_t len)>;

// The paragraph scroll as the panel asks for it: OpenOffice's by what it
// shows on screen, every other editor's by scroll_to_para.
std::expected<void, std::string> scroll_to_finding(const EditorWorld& world, const ScrollWays& ways,
                                                   const ParaScrollShared& shared, const SeenScroll& seen_scroll,
                                                   std::string_view path, std::uint64_t n, const std::string& text,
                                                   std::uint64_t at, std::uint64_t len);

}  // namespace qb::editor_marks
