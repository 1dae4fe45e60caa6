#pragma once
// The one marks job: what the panel last asked to have marked over the
// editor's window, handed to the follow thread, which keeps the marks on the
// text. A new call replaces the job whole; a call with nothing to mark
// leaves none.
//
// Locks are taken one at a time, never two at once: the book, the job, the
// current finding, the current paragraph mark.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "editor_marks/editor_world.h"
#include "editor_marks/editors.h"
#include "editor_marks/mark_records.h"
#include "editor_marks/para_marks.h"

namespace qb::app {
class App;
}

namespace qb::editor_marks {

struct Job {
  std::string stem;                        // the document's file stem, by which its window is found
  std::vector<Mark> marks;                 // plain marks, sorted by start as the panel sends them
  std::uint64_t generation;                // the job counter when this job was asked for
  std::uint64_t chars;                     // the length of the editor's text the plain marks were placed in
  std::shared_ptr<const ParaMarks> paras;  // paragraph marks and the book's order, when sent
  Editor editor;
};

// The finding last scrolled to, as (start, len) in the editor's text.
struct CurrentMark {
  std::uint64_t start = 0;
  std::uint64_t len = 0;
  bool operator==(const CurrentMark&) const = default;
};

// The paragraph mark last scrolled to.
struct CurrentParaMark {
  std::string text;
  std::uint64_t at = 0;
  std::uint64_t len = 0;
  bool operator==(const CurrentParaMark&) const = default;
};

// How show looks for the editor, runs the look-up off the caller's thread
// and starts the follow thread. Unset, the program's own: the real desktop,
// the blocking workers and a thread of its own.
struct ShowWays {
  std::function<EditorWorld()> world = system_world;
  // Runs the editor look-up off the caller's thread.
  std::function<void(std::function<void()>)> run_blocking;
  std::function<void()> start_follow;
};

class MarksJob {
 public:
  // Tests stand in for the desktop, the workers and the follow thread.
  void set_ways(ShowWays ways) { ways_ = std::move(ways); }
  const std::optional<ShowWays>& ways() const { return ways_; }

  // The job to follow; null while there is none.
  std::shared_ptr<const Job> job() const;
  std::uint64_t counter() const;
  // Waits until there is a job; `before_wait` runs (without the lock) each
  // time the wait begins with none.
  std::shared_ptr<const Job> wait_for_job(const std::function<void()>& before_wait);
  // Drops the job when it is still the one of that generation.
  void drop_if_current(std::uint64_t generation);

  // Moves the counter on and gives its new value; the job becomes none.
  std::uint64_t clear_job();
  // Moves the counter on and gives its new value; the job stays until `place`.
  std::uint64_t take_generation();
  // Stores the job, or none, when no later call took a newer generation.
  void place(std::uint64_t generation, std::shared_ptr<const Job> job);

  std::optional<CurrentMark> current() const;
  void set_current(std::optional<CurrentMark> value);
  std::optional<CurrentParaMark> current_para() const;
  void set_current_para(std::optional<CurrentParaMark> value);

  // Starts the follow thread the first time only.
  void start_follow_once(const std::function<void()>& start);

 private:
  mutable std::mutex job_lock_;
  std::condition_variable changed_;
  std::uint64_t counter_ = 0;
  std::shared_ptr<const Job> job_;
  mutable std::mutex current_lock_;
  std::optional<CurrentMark> current_;
  mutable std::mutex current_para_lock_;
  std::optional<CurrentParaMark> current_para_;
  std::once_flag started_;
  std::optional<ShowWays> ways_;
};

// What a call asks to mark: the plain marks, the length of the text they
// were placed in, and the paragraph marks with the book's paragraph order
// when the panel sent paragraphs.
struct MarksRequest {
  std::vector<Mark> marks;
  std::uint64_t chars = 0;
  std::optional<std::pair<std::vector<ParaIn>, std::vector<std::string>>> paras;
};

// Replaces the marks job for the tracked document at `path`. It answers at
// once: the editor that shows the document is looked up on a blocking
// worker (that asks every running editor for its windows), and the job is
// stored then, unless a later call came meanwhile.
void show(app::App& app, const std::string& path, MarksRequest request);

}  // namespace qb::editor_marks
