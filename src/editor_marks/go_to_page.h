#pragma once
// Making LibreOffice go to a page with its own "Go to Page…" dialog, filled
// in through the accessibility bus: the page is worked out from where the
// wanted paragraph lies in the book.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "editor_marks/ax_element.h"
#include "editor_marks/para_marks.h"

namespace qb::editor_marks {

// A jump made: the page typed and the page count the dialog told.
struct Jump {
  std::int64_t page = 0;
  std::int64_t count = 0;
  bool operator==(const Jump&) const = default;
};

// Where a jump is to go, in the book's units (its paragraphs' offsets).
struct JumpAim {
  std::uint64_t target = 0;             // offset of the wanted paragraph
  std::optional<std::uint64_t> anchor;  // offset of the paragraph first placed on screen
  std::optional<Jump> last;             // the scroll's previous jump
  std::uint64_t total = 0;              // the book's whole length
};

// The page to type, 1..count: on a first jump the page the target's share
// of the book falls on; after a jump, the page typed then moved by the
// distance still to go, at least one page.
std::int64_t choose_page(const JumpAim& aim, std::int64_t count);

// The page count in the dialog's label "of <number>" (white space around the
// number and a leading "+" allowed); none for any other text.
std::optional<std::int64_t> page_count_of(std::string_view label);

// Presses "Edit" > "Go to Page…", waits up to 2 s for the dialog, types the
// chosen page and presses OK. None when anything failed; a dialog found but
// not filled is cancelled.
std::optional<Jump> go_to_page(const ax::El& application, const JumpAim& aim,
                               const std::function<void(std::chrono::milliseconds)>& sleep);

}  // namespace qb::editor_marks
