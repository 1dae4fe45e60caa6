// Holding the page's events until it listens (held_events.h).
#include "platform/linux/held_events.h"

#include <iterator>
#include <utility>

namespace qb::platform::gtk {

// A queue trimmed from the front: with a bound of 2, holding a third event returns the first.
std::optional<PageEvent> HeldEvents::hold(PageEvent event) {
  held_.push_back(std::move(event));
  if (held_.size() <= bound_) return std::nullopt;
  PageEvent oldest = std::move(held_.front());
  held_.pop_front();
  return oldest;
}

std::vector<PageEvent> HeldEvents::page_listening() {
  listening_ = true;
  std::vector<PageEvent> out(std::make_move_iterator(held_.begin()), std::make_move_iterator(held_.end()));
  // Moving the events out leaves emptied elements behind, which held() would otherwise still
  // count.
  held_.clear();
  return out;
}

}  // namespace qb::platform::gtk
