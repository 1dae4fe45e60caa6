#pragma once
// The program's events for the page, held while no page listens: an event
// sent before the page has loaded its scripts (at start, or while a reload
// loads them again) reaches it, in order, once the page says it listens.
// A page that never says so cannot make the program hold without end: past
// the bound the oldest held event is dropped.

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qb::platform::gtk {

// The page's call that says its listeners are in place.
inline constexpr const char* kPageListeningRequest = "page_listening";

// How many events are held at most while no page listens.
inline constexpr std::size_t kHeldEventsMax = 256;

struct PageEvent {
  std::string name;
  nlohmann::ordered_json payload;
};

class HeldEvents {
 public:
  explicit HeldEvents(std::size_t bound = kHeldEventsMax) : bound_(bound) {}

  // Whether events go to the page as they come.
  bool page_listens() const { return listening_; }

  // Holds an event for the page to come. Past the bound the oldest held
  // event is dropped, and returned so the caller can say so.
  std::optional<PageEvent> hold(PageEvent event);

  // The page says it listens: the held events, oldest first, to send now;
  // from here on nothing is held.
  std::vector<PageEvent> page_listening();

  // A new page replaced the one shown (a reload): events are held again
  // until it says it listens.
  void page_replaced() { listening_ = false; }

  std::size_t held() const { return held_.size(); }

 private:
  std::size_t bound_;
  bool listening_ = false;
  std::deque<PageEvent> held_;
};

}  // namespace qb::platform::gtk
