#pragma once
// The managed application state shared by every handler, command and thread.
// Each item has its own lock. Lock order where two are held: list_lock, then
// the tracker lock; an area lock, then storage_lock; the loaded lock is never
// held together with the tracker lock.

#include "app/area_cache.h"
#include "cloud/google_state.h"
#include "documents/tracker.h"
#include "editor/focus.h"
#include "editor_marks/book.h"
#include "editor_marks/marks_job.h"
#include "editor_marks/open_office_view.h"
#include "platform/shell.h"
#include "source/kind.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace qb::app {

// A reminder to fire at a time (milliseconds since the epoch). The name is
// the panel's own; the native side keeps it and hands it back when due.
struct Alarm {
  std::string name;
  std::uint64_t when = 0;

  bool operator==(const Alarm&) const = default;
};

// The document whose editor focus mode switched, or tried to: its kind, its
// path and how to undo the switch (none: nothing to undo).
struct FocusTarget {
  source::Kind kind = source::Kind::odt;
  std::string path;
  std::optional<std::string> how;
};

// The tracker, held under its lock for as long as this lives.
class LockedTracker {
 public:
  LockedTracker(std::unique_lock<std::mutex> lock, documents::Tracker& tracker)
      : lock_(std::move(lock)), tracker_(&tracker) {}
  documents::Tracker* operator->() const { return tracker_; }
  documents::Tracker& operator*() const { return *tracker_; }

 private:
  std::unique_lock<std::mutex> lock_;
  documents::Tracker* tracker_;
};

template <typename T>
struct Guarded {
  std::mutex lock;
  T value{};
};

class AppState {
 public:
  explicit AppState(std::filesystem::path dir) : dir_(std::move(dir)) {}
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  const std::filesystem::path& dir() const { return dir_; }

  // Waits, without a time limit, until the start-up load has installed the
  // list, then answers it under the tracker lock.
  LockedTracker tracker();
  // Installs the loaded list, sets the loaded flag and wakes every waiter.
  void loaded(documents::Tracker tracker);
  bool is_loaded();

  std::mutex list_lock;
  std::mutex storage_lock;
  // One per storage area, held while that area's file is written, so a read
  // of the area (a page loading afresh) waits for a save still in flight.
  mutable std::array<std::mutex, 3> area_locks;
  // Each area's keys and value texts, kept under its area lock once read.
  mutable std::array<AreaCache, 3> area_caches;
  Guarded<std::shared_ptr<platform::TrayItem>> keep_on_top_item;
  Guarded<std::shared_ptr<platform::TrayItem>> update_item;
  Guarded<std::optional<FocusTarget>> focus;
  // How focus mode switches the editor; tests put a stand-in here.
  editor::FocusRunner focus_runner = editor::system_focus_runner();
  Guarded<std::vector<Alarm>> alarms;
  // The book's paragraphs as the panel last sent them, for the editor that
  // shows one text area per paragraph.
  editor_marks::Book book;
  // Set by the first reading of an editor whose words are read off the
  // screen, which starts the text recogniser's warm-up.
  std::once_flag recogniser_warmed;
  // The one marks job over the editor's window, and the marks last scrolled to.
  editor_marks::MarksJob marks;
  // The last reading of the words on screen in the view of an editor read
  // off the screen, kept with its view's key.
  editor_marks::LastSeen last_seen;
  // The writer's Google sign-in: the access token, the sign-in lock and the turn.
  google::Google google;

 private:
  const std::filesystem::path dir_;
  std::mutex tracker_lock_;
  documents::Tracker tracker_;
  std::mutex loaded_lock_;
  std::condition_variable loaded_changed_;
  bool loaded_ = false;
};

}  // namespace qb::app
