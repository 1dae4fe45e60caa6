#pragma once
// What the new-document watcher decides: which changed path is a new
// document, how changed paths are taken in bursts, and the offers. A document
// is offered at most once a run, only while the writer wants to be asked, and
// never when it is tracked, untitled or more than ten minutes old.

#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <vector>

#include "documents/file_times.h"
#include "source/detect.h"
#include "util/clock.h"

namespace qb::app {
class App;
}

namespace qb::documents {

inline constexpr std::chrono::seconds NEW_DOCUMENT_AGE{600};
inline constexpr std::chrono::seconds SWEEP_EVERY{60};
inline constexpr std::chrono::milliseconds BURST_QUIET{1500};
inline constexpr std::chrono::seconds BURST_LENGTH{5};
// A changed path belongs to a document at the path or at most this many folders above it.
inline constexpr int DOCUMENT_ANCESTORS = 5;

// The found documents that no longer carry an editor's default name.
std::vector<source::Detected> new_documents(std::vector<source::Detected> found);

// The document a changed path belongs to when it is new: suggestible, not
// untitled, and made at most NEW_DOCUMENT_AGE before `now` (a birth after
// now counts as now).
std::optional<source::Detected> new_document_at(const std::filesystem::path& changed, FileTime now);

// Changed paths taken in bursts: a burst ends once BURST_QUIET passes
// without a path, or at the first wait that starts BURST_LENGTH or more after
// its first path.
class BurstCollector {
 public:
  void add(std::filesystem::path path, util::SteadyTime now);
  // The end of the wait for another path, a wait starting now; none when no
  // burst is in progress or the burst has lasted BURST_LENGTH (it is over).
  std::optional<util::SteadyTime> wait_until(util::SteadyTime now) const;
  // The burst's paths, sorted, each once; the next path begins a new burst.
  std::vector<std::filesystem::path> take();

 private:
  std::optional<util::SteadyTime> began_;
  std::vector<std::filesystem::path> paths_;
};

// The watcher's work between its waits, run on the watcher's thread.
class NewDocumentFinder {
 public:
  explicit NewDocumentFinder(app::App& app) : app_(app) {}

  // Documents made in the ten minutes before the start are never offered.
  void start(util::SteadyTime now);
  // Looks for the document of each path of a burst.
  void on_burst(const std::vector<std::filesystem::path>& paths, FileTime now);
  // Searches for recent creations when SWEEP_EVERY has passed since the last search.
  void maybe_sweep(util::SteadyTime now);
  // Offers what was found since the last pass, when the writer wants to be asked.
  void offer_found();

 private:
  app::App& app_;
  std::set<std::filesystem::path> seen_;  // offered, or there at the start
  std::vector<source::Detected> found_;
  util::SteadyTime last_sweep_{};
};

}  // namespace qb::documents
