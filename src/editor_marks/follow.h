#pragma once
// The follow thread: keeps the marks job on the editor's window. Every
// 16 ms it finds the editor and the document's window, reads where the text
// lies on screen, and sends the overlay one drawing message when something
// changed; when the marks can no longer be right it drops the job and tells
// the panel ("editor-marks-stale").

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "editor_marks/ax_element.h"
#include "editor_marks/draw.h"
#include "editor_marks/editor_world.h"
#include "editor_marks/marks_job.h"
#include "editor_marks/pages.h"

namespace qb::app {
class App;
}

namespace qb::editor_marks {

using FollowClock = std::chrono::steady_clock;

// What the loop reaches outside itself; tests stand in for each.
struct FollowWays {
  EditorWorld world;
  std::function<FollowClock::time_point()> now;
  std::function<void(Draw)> draw;
  std::function<void()> stale;  // tells the panel the marks went stale
  std::function<std::uint64_t()> overlay_number;
};

// Where the marks were last shown from; `front` none: hidden.
struct LastShown {
  ScreenRect view;
  ScreenRect content;
  std::optional<bool> front;
  std::optional<std::uint64_t> number;
};

// The loop's view of one job, started afresh for each new job.
struct Seen {
  struct Geometry {
    ax::El window;
    ax::El view;              // the element whose frame is the text on screen
    ax::El content;           // the element whose frame is the laid-out text (view for paragraph marks)
    std::vector<Page> pages;  // plain marks only
  };
  std::optional<Geometry> geometry;
  std::optional<FollowClock::time_point> missing_since, pages_read_at, chars_checked_at, window_checked_at,
      order_checked_at, drawn_at;
  // The front-window check's results.
  bool document_in_front = false;
  std::optional<std::uint64_t> window_number;
  std::optional<std::uint64_t> active_seen;  // the active window when visibility was last read
  bool visible = false;
  // What to add to the editor's screen positions: LibreOffice places its
  // elements from the window's outer corner, as if it had no title bar.
  double shift_x = 0;
  double shift_y = 0;
  bool editor_in_front = false;
  LastShown last;
  std::set<std::int64_t> pages_done;
  std::optional<CurrentMark> bar_drawn;
  // Paragraph marks: what the last drawing was made from.
  std::optional<CurrentParaMark> last_current_para;
  std::vector<std::pair<std::size_t, std::int64_t>> area_signature;
  // Paragraph marks: a cheap look at the group, to read the areas only after a change.
  std::vector<std::string> glance;
  bool glance_skipped = false;
};

// What a turn ends in, and the message it sends with status show.
enum class FollowStatus { show, hide, resize, none, stale };
struct FollowOutcome {
  FollowStatus status = FollowStatus::none;
  Draw::Show show;
};

// What the turn found before building its message.
struct TurnFacts {
  ScreenRect view;     // the frame of the text on screen
  ScreenRect content;  // the frame of the laid-out text
  bool front = false;  // the editor and its document window are in front
  bool reorder = false;
  std::optional<std::uint64_t> number;  // the document window's
};

class Follower {
 public:
  Follower(MarksJob& marks, FollowWays ways) : marks_(marks), ways_(std::move(ways)) {}

  // One turn: waits while there is no job, then sends at most the turn's
  // drawing message (after a Clear for a new job). The caller sleeps between turns.
  void turn();

 private:
  using Status = FollowStatus;
  using Outcome = FollowOutcome;

  Outcome look(const Job& job);
  void act(const Job& job, Outcome outcome);

  MarksJob& marks_;
  FollowWays ways_;
  Seen seen_;
  std::uint64_t last_generation_ = 0;
  bool hidden_ = true;
};

// The follow thread's body; never returns.
void follow(app::App& app);

}  // namespace qb::editor_marks
