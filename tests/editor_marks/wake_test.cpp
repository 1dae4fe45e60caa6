// Waiting for an editor's text to show, bringing the editor forward if need be.
#include <gtest/gtest.h>

#include "editor_marks/open_editor.h"
#include "fake_editor_world.h"

namespace qb::editor_marks {
namespace {

using platform::DesktopWindow;
using platform::ScreenRect;
using platform::TextSpan;
using platform::sim::Node;

// A paged editor's window: a layout area whose page shows up once `ready`
// turns true, which a test sets after some waits.
struct Asleep : FakeEditorWorld {
  int window = program(200, kOpenOfficeExe, {"Book.odt"})[0];
  // The layout area starts without a page, so the editor's kind of text element is present but has
  // nothing to show yet.
  int area = tree->add(tree->add(window, Node{.role = "scroll pane"}), Node{.role = "AXLayoutArea"});
  Asleep() {
    tree->node(window).frame = ScreenRect{0, 0, 800, 600};
    desktop->shown = {
        DesktopWindow{.id = 5, .pid = kOwnPid, .title = "Quillbrook", .frame = ScreenRect{0, 0, 300, 600}},
        DesktopWindow{.id = 9, .pid = 200, .title = "Book.odt", .frame = ScreenRect{0, 0, 800, 600}}};
    desktop->active = 5;
  }
  void show_page() {
    const int text = tree->add(area, Node{.role = "text", .text = "words"});
    tree->node(text).shared = TextSpan{0, 5};
  }
  // The page appears when the summed waits equal `waited` exactly, so a test must name a total the
  // rounds really reach; any other value means it never appears.
  EditorWorld world_waking_after(std::chrono::milliseconds waited) {
    auto w = world();
    w.sleep = [this, waited](std::chrono::milliseconds ms) {
      slept += ms;
      if (slept == waited) show_page();
    };
    return w;
  }
};

TEST(Wake, RoundsBehindThenInFront) {
  using namespace std::chrono_literals;
  struct Case {
    const char* what;
    std::chrono::milliseconds wakes_after;  // 0: shows its text from the start
    bool awake;
    std::chrono::milliseconds slept;
    std::vector<std::string> sent;
  };
  // The sent column tells the phases apart: nothing while waiting behind, then 9 for the editor
  // and 5 for the program once the front is handed back, whether or not the text came. The last
  // case can never wake, so its 3000 ms is the whole wait.
  const Case cases[] = {
      {"already showing its text", 0ms, true, 0ms, {}},
      {"awake in the second round", 500ms, true, 500ms, {}},
      {"awake only in front: the front given back", 2000ms, true, 2000ms, {"activate 9", "activate 5"}},
      {"never awake", 99000ms, false, 3000ms, {"activate 9", "activate 5"}},
  };
  for (const auto& c : cases) {
    Asleep fake;
    // No wait brings the total to zero, so this case needs its page before the call.
    if (c.wakes_after == 0ms) fake.show_page();
    const auto world = fake.world_waking_after(c.wakes_after);
    EXPECT_EQ(wake(world, Editor::OpenOffice, 200, fake.el(fake.window)), c.awake) << c.what;
    EXPECT_EQ(fake.slept, c.slept) << c.what;
    EXPECT_EQ(fake.desktop->sent, c.sent) << c.what;
  }
}

// The window has a layout area but no text of the kind asked for, so bringing it forward could not
// help and the front is left alone.
TEST(Wake, NoTextElementOfItsKindIsNotWaitedForInFront) {
  Asleep fake;
  EXPECT_FALSE(wake(fake.world(), Editor::Scrivener, 200, fake.el(fake.window)));
  EXPECT_TRUE(fake.desktop->sent.empty());
}

// The editor is already in front. It is still activated, as 1500 ms reaches the rounds in front,
// but window 5 did not have the front and must not get it.
TEST(Wake, TheFrontIsNotGivenBackWhenTheProgramDidNotHaveIt) {
  Asleep fake;
  fake.desktop->active = 9;
  const auto world = fake.world_waking_after(std::chrono::milliseconds(1500));
  EXPECT_TRUE(wake(world, Editor::OpenOffice, 200, fake.el(fake.window)));
  EXPECT_EQ(fake.desktop->sent, std::vector<std::string>{"activate 9"});
}

}  // namespace
}  // namespace qb::editor_marks
