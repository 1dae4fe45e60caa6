#pragma once
// The document view of a word processor that shows its text only on screen:
// the element whose frame is the part of the page on screen, and its
// vertical scroll bar. Its text is read off the screen, and a reading is
// kept with the key of the view it was taken in, so an unchanged view is
// not read twice.

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "editor_marks/ax_element.h"
#include "seen/seen_word.h"

namespace qb::editor_marks {

struct OpenOfficeView {
  ax::El view;
  ax::El bar;  // vertical
};

// The first scroll pane under the window (menus and bars passed over) that
// holds a document text: the largest document text in it, and its largest
// scroll bar taller than wide; the later one of equal areas. None without both.
std::optional<OpenOfficeView> open_office_parts(const ax::El& window);

// Whether exactly one of the application's windows holds such a view.
bool open_office_alone(const ax::El& application);

// Where the view stands: the scroll bar's value when whole (else -1), the
// view's top, and the window's left and top, rounded half away from zero.
using ViewKey = std::array<std::int64_t, 4>;
std::optional<ViewKey> view_key(const OpenOfficeView& view, const ax::El& window);

// The last screen reading of a view, with its view's key. Each call takes
// the lock only to compare and copy, store or forget; no reading is made
// while it is held.
template <typename Words>
class LastReading {
 public:
  std::optional<Words> words_for(const ViewKey& key) const {
    std::lock_guard lock(lock_);
    if (!kept_ || kept_->first != key) return std::nullopt;
    return kept_->second;
  }
  void store(const ViewKey& key, Words words) {
    std::lock_guard lock(lock_);
    kept_.emplace(key, std::move(words));
  }
  void forget() {
    std::lock_guard lock(lock_);
    kept_.reset();
  }

 private:
  mutable std::mutex lock_;
  std::optional<std::pair<ViewKey, Words>> kept_;
};

// The view's last reading, shared by everyone who reads the view's words.
using LastSeen = LastReading<std::vector<seen::SeenWord>>;

}  // namespace qb::editor_marks
