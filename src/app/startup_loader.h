#pragma once
// The start-up loader: a thread that loads the document list, installs it and
// wakes everything waiting for it.

namespace qb::app {

class App;

void start_startup_loader(App& app);

// The loader thread's work: load, install, and save once when loading asks.
void load_and_install(App& app);

}  // namespace qb::app
