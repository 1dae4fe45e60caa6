#pragma once
// Scrolling a word processor whose text can only be read off the screen
// until a paragraph's words are in view. The view is read, the words looked
// for; when they are not there, how far to go is estimated from the book's
// paragraphs the words on screen belong to (or from the scroll bar alone),
// the view is paged with the keyboard and stepped with the scroll bar, and
// read again, learning on the way how many scroll units a character takes.

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor_marks/book.h"
#include "editor_marks/editor_world.h"
#include "editor_marks/marks_job.h"
#include "editor_marks/open_office_view.h"
#include "platform/accessibility.h"
#include "seen/seen_word.h"

namespace qb::app {
class App;
}

namespace qb::editor_marks {

// How a scroll reaches the system. Every wait goes through the world's
// sleep and every time is taken from `now`, so tests run in virtual time.
struct SeenScrollWays {
  EditorWorld world;
  // The words of the view read off the screen: window number, window frame, view frame.
  std::function<std::expected<std::vector<seen::SeenWord>, std::string>(std::uint64_t, platform::ScreenRect,
                                                                        platform::ScreenRect)>
      read;
  std::function<std::chrono::steady_clock::time_point()> now;
  std::function<void(const std::string&)> log;
};

// What a scroll shares with the rest of the program.
struct SeenScrollShared {
  const Book& book;
  MarksJob& marks;  // its current paragraph mark becomes the span scrolled to
  LastSeen& last;
};

// Scrolls the editor showing `path` until the span [at, at + len) of the
// book's paragraph n, whose text is `text`, is in view. None on success,
// else the word: the open_editor words, "screen-recording", "not-marked",
// "changed" (no such paragraph, or its text differs), "not found" (no words
// to look for, or 8 passes did not bring them into view), "view", or the
// screen reading's word. A failure leaves the view wherever it got to.
std::optional<std::string> seen_scroll(const SeenScrollWays& ways, const SeenScrollShared& shared,
                                       std::string_view path, std::int64_t n, const std::string& text, std::int64_t at,
                                       std::int64_t len);

// The same with the program's desktop, screen, clock, log and state.
std::optional<std::string> seen_scroll(app::App& app, std::string_view path, std::int64_t n, const std::string& text,
                                       std::int64_t at, std::int64_t len);

}  // namespace qb::editor_marks
