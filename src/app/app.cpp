// Logging through the application handle.
#include "app/app.h"

#include "app/log.h"

namespace qb::app {

void App::log(std::string_view text) {
  if (state_) log_to(state_->dir(), text);
}

}  // namespace qb::app
