// Logging through the application handle.
#include "app/app.h"

#include "app/log.h"

namespace qb::app {

void App::log(std::string_view text) {
  if (state_) log_to(state_->dir(), text);
}

std::expected<std::unique_ptr<source::Watch>, std::string> App::start_watch(source::Kind kind,
                                                                            const std::filesystem::path& path) {
  // Checked before the call, so a program with no starter set gets an error text back instead of
  // calling an empty one.
  if (!start_watch_) return std::unexpected(std::string("no file watcher in this build"));
  return start_watch_(kind, path);
}

}  // namespace qb::app
