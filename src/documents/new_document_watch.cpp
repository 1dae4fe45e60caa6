// The new-document watcher's thread: the start, then forever a wait for a
// changed path (a burst when one comes), a sweep when one is due, and an
// offer pass. The file events feed it from their own thread.
#include "documents/new_document_watch.h"

#include <deque>
#include <filesystem>
#include <optional>
#include <vector>

#include "app/app.h"
#include "documents/new_documents.h"
#include "platform/file_events.h"
#include "source/path_parts.h"
#include "source/search.h"
#include "util/stoppable_thread.h"

namespace qb::documents {
namespace {

namespace fs = std::filesystem;

class NewDocumentWatch final : public source::Watch {
 public:
  NewDocumentWatch(app::App& app, NewDocumentWatchSetup setup)
      : state_(std::make_shared<State>(app, std::move(setup))), thread_(state_, [state = state_] { state->run(); }) {}

 private:
  struct State : util::StoppableThread::Shared {
    State(app::App& app, NewDocumentWatchSetup setup) : Shared(setup.clock), app(app), setup(std::move(setup)) {}
    app::App& app;
    const NewDocumentWatchSetup setup;
    std::deque<fs::path> changed;  // from the file events, under `lock`

    void heard(const platform::FileEvent& event) {
      // Lost events and removals name nothing new; the sweep makes up for lost ones.
      if (event.overflow || event.removed) return;
      {
        std::lock_guard guard(lock);
        changed.push_back(event.path);
      }
      wake.notify_all();
    }

    // Each of the document folders, watched as far as the system allows.
    std::vector<std::unique_ptr<platform::FileWatch>> watch_folders() {
      std::vector<std::unique_ptr<platform::FileWatch>> watches;
      for (const fs::path& folder : source::new_document_folders(app.search_place().home)) {
        auto watch = setup.file_events.watch_tree_as_allowed(
            folder, [this](const platform::FileEvent& event) { heard(event); },
            [this, folder](const std::string& why) {
              app.log("new documents: not watching more folders in " + source::path_text(folder) + " (" + why +
                      "); they are searched every minute");
            });
        // A folder that cannot be watched is left to the searches.
        if (watch) watches.push_back(std::move(*watch));
      }
      return watches;
    }

    // The next changed path, waiting until `deadline` at the most.
    std::optional<fs::path> next_path(std::unique_lock<std::mutex>& held, util::SteadyTime deadline) {
      clock.sleep_until(held, wake, deadline, [this] { return stopped || !changed.empty(); });
      if (stopped || changed.empty()) return std::nullopt;
      fs::path path = std::move(changed.front());
      changed.pop_front();
      return path;
    }

    void run() {
      NewDocumentFinder finder(app);
      finder.start(clock.now());
      const auto watches = watch_folders();
      std::unique_lock held(lock);
      while (!stopped) {
        BurstCollector burst;
        if (auto first = next_path(held, clock.now() + SWEEP_EVERY)) {
          burst.add(std::move(*first), clock.now());
          while (const auto until = burst.wait_until(clock.now())) {
            auto more = next_path(held, *until);
            if (!more) break;
            burst.add(std::move(*more), clock.now());
          }
        }
        if (stopped) break;
        held.unlock();
        if (const auto paths = burst.take(); !paths.empty()) finder.on_burst(paths, to_file_time(setup.wall()));
        finder.maybe_sweep(clock.now());
        finder.offer_found();
        held.lock();
      }
    }
  };

  std::shared_ptr<State> state_;
  util::StoppableThread thread_;
};

}  // namespace

NewDocumentWatchSetup real_new_document_setup() {
  return {.file_events = platform::file_events(), .clock = util::real_clock(), .wall = [] {
            return std::chrono::system_clock::now();
          }};
}

std::unique_ptr<source::Watch> watch_for_new_documents(app::App& app, NewDocumentWatchSetup setup) {
  return std::make_unique<NewDocumentWatch>(app, std::move(setup));
}

}  // namespace qb::documents
