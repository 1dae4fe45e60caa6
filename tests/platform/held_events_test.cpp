// Holding the page's events until it listens: what the page gets, in what
// order, and what is dropped past the bound.
#include "platform/linux/held_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qb::platform::gtk {
namespace {

// Steps: an event name is sent (goes now when the page listens, else is held),
// "LISTEN" is the page saying it listens, "RELOAD" a new page replacing it.
struct Case {
  const char* what;
  std::size_t bound;
  std::vector<std::string> steps;
  std::vector<std::string> page_gets;  // in the order the page gets them
  std::vector<std::string> dropped;
};

TEST(HeldEvents, ThePageGetsEveryEventInOrderOnceItListens) {
  const std::vector<Case> cases = {
      {"held until the page listens, then sent oldest first", 4, {"a", "b", "LISTEN", "c"}, {"a", "b", "c"}, {}},
      {"a listening page gets events as they come", 4, {"LISTEN", "a", "b"}, {"a", "b"}, {}},
      {"past the bound the oldest go", 2, {"a", "b", "c", "d", "LISTEN"}, {"c", "d"}, {"a", "b"}},
      {"a reload holds again until the new page listens",
       4,
       {"LISTEN", "a", "RELOAD", "b", "c", "LISTEN", "d"},
       {"a", "b", "c", "d"},
       {}},
      {"a page that never listens gets nothing", 3, {"a", "b"}, {}, {}},
  };
  for (const auto& c : cases) {
    HeldEvents events(c.bound);
    std::vector<std::string> got;
    std::vector<std::string> dropped;
    for (const auto& step : c.steps) {
      if (step == "LISTEN") {
        for (const auto& e : events.page_listening()) got.push_back(e.name);
      } else if (step == "RELOAD") {
        events.page_replaced();
      } else if (events.page_listens()) {
        got.push_back(step);
      } else if (auto old = events.hold({step, nullptr})) {
        dropped.push_back(old->name);
      }
    }
    EXPECT_EQ(got, c.page_gets) << c.what;
    EXPECT_EQ(dropped, c.dropped) << c.what;
  }
}

TEST(HeldEvents, AHeldEventKeepsItsPayload) {
  HeldEvents events;
  events.hold({"update-status", "Quillbrook 6.6.0 is the newest version."});
  events.hold({"document-changed", {{"path", "/home/w/book.odt"}}});
  const auto sent = events.page_listening();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].payload, "Quillbrook 6.6.0 is the newest version.");
  EXPECT_EQ(sent[1].payload["path"], "/home/w/book.odt");
  EXPECT_EQ(events.held(), 0u);
}

}  // namespace
}  // namespace qb::platform::gtk
