/*
 * Runs the window switcher on a simulated desktop whose windows the tests set and whose `sent`
 * list records the orders given to it. Entering finds the document's window by title, activates
 * it, moves it to the work area and answers with the old frame as JSON; leaving takes that JSON as
 * a fourth argument and moves the window back. Switcher replaces sleeping with a counter, so long
 * waits cost no time and can be compared exactly.
 */
#include "editor/window_switcher.h"
#include "platform/sim/desktop_record.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace qb::editor {
namespace {

using namespace std::chrono_literals;
using platform::DesktopWindow;
using platform::ScreenRect;

constexpr const char* kPath = "/home/ann/Book.odt";

DesktopWindow window(std::uint64_t id, std::string title, ScreenRect frame = {100, 50, 800, 600}) {
  DesktopWindow w;
  w.id = id;
  w.title = std::move(title);
  w.frame = frame;
  return w;
}

// A desktop whose windows the test sets, and the waits it was asked for.
struct Switcher {
  std::shared_ptr<platform::sim::DesktopRecord> desktop = std::make_shared<platform::sim::DesktopRecord>();
  std::chrono::milliseconds waited{0};
  // Called after the wait is added to `waited`, so a test can change the desktop at a chosen
  // moment of simulated time.
  std::function<void()> on_wait;

  FocusAnswer run(std::vector<std::string> args) {
    const SwitcherWorld world{.desktop = desktop, .sleep = [this](std::chrono::milliseconds duration) {
                                waited += duration;
                                if (on_wait) on_wait();
                              }};
    return switch_window(world, args);
  }
};

TEST(WindowSwitcher, EnteringFillsTheWorkAreaAndRemembersTheOldFrame) {
  Switcher s;
  s.desktop->area = {0, 24, 1920, 1056};
  // "Book 2.odt" comes first but is another file, so the title has to match the whole name. The
  // fraction in 100.4 shows that the remembered frame is in whole numbers: it comes back as 100.
  s.desktop->shown = {window(3, "Book 2.odt - LibreOffice Writer"), window(9, "Notes"),
                      window(7, "Book.odt - LibreOffice Writer", {100.4, 50, 800, 600})};
  const auto answer = s.run({"enter", "odt", kPath});
  ASSERT_FALSE(answer.error) << *answer.error;
  ASSERT_TRUE(answer.how);
  EXPECT_EQ(nlohmann::json::parse(*answer.how), nlohmann::json::parse(R"({"frame":[100,50,800,600],"hid":""})"));
  EXPECT_EQ(s.desktop->sent, (std::vector<std::string>{"activate 7", "move 7 to 0,24 1920x1056"}));

  // The record only grows, so it is emptied to see the exit's orders alone.
  s.desktop->sent.clear();
  EXPECT_EQ(s.run({"exit", "odt", kPath, *answer.how}), FocusAnswer{});
  EXPECT_EQ(s.desktop->sent, (std::vector<std::string>{"activate 7", "move 7 to 100,50 800x600"}));
}

// The window is brought forward but not moved, and the empty answer has no undo text, which leaves
// an exit nothing to set back.
TEST(WindowSwitcher, AFullScreenOrMaximisedWindowIsLeftAsItIs) {
  for (const bool fullscreen : {true, false}) {
    Switcher s;
    auto w = window(7, "Book.odt - LibreOffice Writer");
    w.fullscreen = fullscreen;
    w.maximised = !fullscreen;
    s.desktop->shown = {w};
    EXPECT_EQ(s.run({"enter", "odt", kPath}), FocusAnswer{}) << fullscreen;
    EXPECT_EQ(s.desktop->sent, (std::vector<std::string>{"activate 7"})) << fullscreen;
  }
}

TEST(WindowSwitcher, WaitsFifteenSecondsForTheWindowToOpen) {
  Switcher s;
  s.desktop->shown = {window(9, "Other.odt - LibreOffice Writer")};
  EXPECT_EQ(s.run({"enter", "odt", kPath}).error, "no-window");
  EXPECT_EQ(s.waited, 15s);
  EXPECT_TRUE(s.desktop->sent.empty());

  // A window that shows after a second is found, and settles a moment first.
  Switcher late;
  late.on_wait = [&] {
    // The exact comparison relies on the waits adding up to 1 s at some point; steps that jumped
    // over it would never show the window.
    if (late.waited == 1s) late.desktop->shown = {window(7, "Book.odt - LibreOffice Writer")};
  };
  EXPECT_TRUE(late.run({"enter", "odt", kPath}).how);
  EXPECT_EQ(late.desktop->sent.back(), "move 7 to 0,0 1920x1080");
}

// A frame must be four numbers: three, or a string among them, count as none. The window is open
// in every case, yet it isn't even activated and no time is spent waiting.
TEST(WindowSwitcher, LeavingWithoutAFrameToSetBackDoesNothing) {
  for (const char* how : {"not json", "null", R"({"frame":[1,2,3],"hid":""})", R"({"frame":[1,2,"3",4]})",
                          R"({"hid":"ribbon"})", "keys"}) {
    Switcher s;
    s.desktop->shown = {window(7, "Book.odt - LibreOffice Writer")};
    EXPECT_EQ(s.run({"exit", "odt", kPath, how}), FocusAnswer{}) << how;
    EXPECT_TRUE(s.desktop->sent.empty()) << how;
    EXPECT_EQ(s.waited, 0ms) << how;
  }
}

TEST(WindowSwitcher, WithoutADesktopItSaysSo) {
  const SwitcherWorld none{.desktop = nullptr, .sleep = [](std::chrono::milliseconds) {}};
  EXPECT_TRUE(switch_window(none, {"enter", "odt", kPath}).error);
}

}  // namespace
}  // namespace qb::editor
