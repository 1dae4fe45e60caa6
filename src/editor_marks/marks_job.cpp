// The marks job and how a call of the panel replaces it.
#include "editor_marks/marks_job.h"

#include <map>
#include <thread>

#include "app/app.h"
#include "editor_marks/follow.h"
#include "editor_marks/open_editor.h"

namespace qb::editor_marks {

std::shared_ptr<const Job> MarksJob::job() const {
  // The caller gets its own share of the job, so it can go on using it after the lock is released
  // and another job has taken its place.
  std::lock_guard lock(job_lock_);
  return job_;
}

std::uint64_t MarksJob::counter() const {
  std::lock_guard lock(job_lock_);
  return counter_;
}

std::shared_ptr<const Job> MarksJob::wait_for_job(const std::function<void()>& before_wait) {
  std::unique_lock lock(job_lock_);
  while (!job_) {
    // The lock is let go so that before_wait can take its time, or call back into this object,
    // without blocking those who place jobs.
    lock.unlock();
    before_wait();
    lock.lock();
    // A job placed while the lock was open has already sent its notice; waiting now would sleep
    // through it.
    if (job_) break;
    changed_.wait(lock);
  }
  return job_;
}

void MarksJob::drop_if_current(std::uint64_t generation) {
  std::lock_guard lock(job_lock_);
  // A caller done with job 4 must not drop job 5, placed in the meantime.
  if (job_ && job_->generation == generation) job_.reset();
}

std::uint64_t MarksJob::clear_job() {
  std::uint64_t generation = 0;
  {
    std::lock_guard lock(job_lock_);
    // Raising the counter also defeats lookups still running: if show took 7 and this makes it 8,
    // the late place(7) changes nothing.
    generation = ++counter_;
    job_.reset();
  }
  changed_.notify_all();
  return generation;
}

std::uint64_t MarksJob::take_generation() {
  std::lock_guard lock(job_lock_);
  // The old job stays in force until place is called with this number.
  return ++counter_;
}

void MarksJob::place(std::uint64_t generation, std::shared_ptr<const Job> job) {
  {
    std::lock_guard lock(job_lock_);
    if (counter_ != generation) return;  // a later call decides
    job_ = std::move(job);
  }
  // A null job wakes the waiter too, which finds nothing and waits again.
  changed_.notify_all();
}

std::optional<CurrentMark> MarksJob::current() const {
  std::lock_guard lock(current_lock_);
  return current_;
}

void MarksJob::set_current(std::optional<CurrentMark> value) {
  std::lock_guard lock(current_lock_);
  current_ = value;
}

std::optional<CurrentParaMark> MarksJob::current_para() const {
  std::lock_guard lock(current_para_lock_);
  return current_para_;
}

void MarksJob::set_current_para(std::optional<CurrentParaMark> value) {
  std::lock_guard lock(current_para_lock_);
  current_para_ = std::move(value);
}

void MarksJob::start_follow_once(const std::function<void()>& start) { std::call_once(started_, start); }

namespace {

// The paragraph marks by paragraph text, only paragraphs with marks; a
// paragraph sent twice keeps the later marks.
std::map<std::string, std::vector<ParaMark>> marks_by_text(std::vector<ParaIn> paras) {
  std::map<std::string, std::vector<ParaMark>> out;
  for (auto& p : paras) {
    // Entries without marks are skipped before the map is touched, so a later empty one does not
    // erase the marks of an earlier one with the same text.
    if (!p.marks.empty()) out[std::move(p.text)] = std::move(p.marks);
  }
  return out;
}

// The remembered paragraph mark stays only while the new marks still hold it.
bool still_marked(const CurrentParaMark& current, const ParaMarks* book) {
  if (!book) return false;
  const auto it = book->marks().find(current.text);
  if (it == book->marks().end()) return false;
  for (const auto& m : it->second) {
    // Colour is not compared: a mark that was only recoloured stays the current one.
    if (m.at == current.at && m.len == current.len) return true;
  }
  return false;
}

std::optional<Editor> editor_for(const EditorWorld& world, const std::string& path) {
  // An editor that has the document open wins over the first candidate for the path.
  if (const auto opened = open_editor(world, path)) return opened->editor;
  const auto kinds = candidates(path);
  if (kinds.empty()) return std::nullopt;
  return kinds.front();
}

}  // namespace

void show(app::App& app, const std::string& path, MarksRequest request) {
  auto& marks = app.state().marks;
  const ShowWays ways = marks.ways().value_or(ShowWays{
      .run_blocking = [&app](std::function<void()> work) { app.pool().post(std::move(work)); },
      .start_follow = [&app] { std::thread([&app] { follow(app); }).detach(); },
  });
  std::shared_ptr<const ParaMarks> paras;
  if (request.paras) {
    auto& [ins, order] = *request.paras;
    paras = std::make_shared<const ParaMarks>(marks_by_text(std::move(ins)), std::move(order));
    // A request without paragraphs leaves the book as it was; one whose paragraphs have no marks
    // still replaces it.
    app.state().book.put(paras);
  }
  const bool anything = !request.marks.empty() || (paras && !paras->marks().empty());

  if (!anything || candidates(path).empty()) {
    marks.clear_job();
  } else {
    // Taken here and not in the posted work, so the order of the calls decides, whichever lookup
    // ends last.
    const auto generation = marks.take_generation();
    auto job = std::make_shared<Job>(Job{
        .stem = stem_of(path),
        .marks = std::move(request.marks),
        .generation = generation,
        .chars = request.chars,
        .paras = paras,
        .editor = Editor::Word,
    });
    ways.run_blocking([&marks, world = ways.world, path, job = std::move(job)]() mutable {
      const auto editor = editor_for(world(), path);
      if (!editor) {
        // Placing null removes the previous job, unless a later call has taken a number since.
        marks.place(job->generation, nullptr);
        return;
      }
      job->editor = *editor;
      // Read before the move: the order arguments are made in is not fixed.
      const auto generation = job->generation;
      marks.place(generation, std::move(job));
    });
  }

  // This does not wait for the posted lookup, so the previous job may still be in place when the
  // current mark is forgotten.
  marks.set_current(std::nullopt);
  if (const auto current = marks.current_para(); current && !still_marked(*current, paras.get())) {
    marks.set_current_para(std::nullopt);
  }
  marks.start_follow_once(ways.start_follow);
}

}  // namespace qb::editor_marks
