#pragma once
// The new-document watcher's thread: when the writer makes a new manuscript
// in one of the usual home folders, the program brings its window forward
// (leaving the focus where it is) and tells the panel ("new-document"), which
// offers to track it. It hears of new files from the file events of those
// folders, taken in bursts, and from a search for recent creations every minute.

#include <chrono>
#include <functional>
#include <memory>

#include "source/watch.h"
#include "util/clock.h"

namespace qb::app {
class App;
}
namespace qb::platform {
class FileEvents;
}

namespace qb::documents {

// What the thread runs on.
struct NewDocumentWatchSetup {
  platform::FileEvents& file_events;
  util::Clock& clock;                                           // bursts and sweeps
  std::function<std::chrono::system_clock::time_point()> wall;  // documents' ages
};

// The process's file events and the real clocks.
NewDocumentWatchSetup real_new_document_setup();

// Starts the thread over the home folder of the app's search place. Dropping
// the answer stops it (the program keeps it for its whole run).
std::unique_ptr<source::Watch> watch_for_new_documents(app::App& app,
                                                       NewDocumentWatchSetup setup = real_new_document_setup());

}  // namespace qb::documents
