// Keys, typing and clicks sent to another program, and its windows, over the test desktop.
#include "editor_marks/ax_input.h"

#include <gtest/gtest.h>

#include "platform/sim/desktop_record.h"

namespace qb::editor_marks::ax {
namespace {

using platform::DesktopWindow;
using platform::ScreenRect;
using platform::sim::DesktopRecord;

// Process ids. The calls under test are given kEditor, so the window owned by kOther stands for a
// program that must not receive the input.
constexpr int kEditor = 300;
constexpr int kOther = 400;

// Returned by value, so each case starts with its own record and an empty sent list. The editor's
// window 11 is the active one, which the sending calls need before they act.
DesktopRecord desktop_with_editor_active() {
  DesktopRecord desktop;
  desktop.shown = {
      DesktopWindow{.id = 11, .pid = kEditor, .title = "Book.odt", .frame = ScreenRect{0, 0, 800, 600}},
      DesktopWindow{.id = 12, .pid = kOther, .title = "Other", .frame = ScreenRect{10, 10, 300, 200}},
  };
  desktop.active = 11;
  return desktop;
}

TEST(AxInput, TypingComesInChunksOfTwentyUnits) {
  const std::string emoji = "\xF0\x9F\x98\x80";
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> sent;
  };
  // 45 units go out as 20, 20 and 5. The emoji takes two UTF-16 units, so 19 letters plus the
  // emoji make 21: a cut at exactly 20 would split the pair, and the first chunk runs one unit
  // over instead, leaving "cd". Empty text counts as success with nothing sent.
  const Case cases[] = {
      {"45 units",
       std::string(45, 'a'),
       {"type " + std::string(20, 'a'), "type " + std::string(20, 'a'), "type " + std::string(5, 'a')}},
      {"an emoji over the 20th unit",
       std::string(19, 'b') + emoji + "cd",
       {"type " + std::string(19, 'b') + emoji, "type cd"}},
      {"empty text", "", {}},
  };
  for (const auto& c : cases) {
    auto desktop = desktop_with_editor_active();
    EXPECT_TRUE(type_to(desktop, kEditor, c.text)) << c.what;
    EXPECT_EQ(desktop.sent, c.sent) << c.what;
  }
}

TEST(AxInput, NothingIsSentWhileAnotherProgramIsActive) {
  struct Case {
    const char* what;
    std::optional<std::uint64_t> active;
  };
  // In the last two cases no owner can be found for the active window, and that refuses input just
  // as a foreign owner does.
  const Case cases[] = {
      {"another program's window", 12}, {"no active window", std::nullopt}, {"a window the list does not hold", 99}};
  for (const auto& c : cases) {
    auto desktop = desktop_with_editor_active();
    desktop.active = c.active;
    EXPECT_FALSE(type_to(desktop, kEditor, "abc")) << c.what;
    EXPECT_FALSE(key_with(desktop, kEditor, 6, true, false)) << c.what;
    EXPECT_FALSE(click_to(desktop, kEditor, 5, 5)) << c.what;
    // The three calls share one record, so this one check covers typing, keys and clicks together.
    EXPECT_TRUE(desktop.sent.empty()) << c.what;
  }
}

TEST(AxInput, KeysMapToThisDesktopsKeys) {
  struct Case {
    std::uint16_t code;
    bool command, shift;
    const char* sent;
  };
  // The command flag comes out as Control, not as a key of its own, and Control is written before
  // Shift when both are held.
  const Case cases[] = {
      {6, true, false, "key Control+z"},      {1, true, false, "key Control+s"},
      {8, true, true, "key Control+Shift+c"}, {124, false, true, "key Shift+Right"},
      {51, false, false, "key BackSpace"},    {121, false, false, "key Page_Down"},
      {116, false, false, "key Page_Up"},     {53, false, false, "key Escape"},
  };
  for (const auto& c : cases) {
    auto desktop = desktop_with_editor_active();
    EXPECT_TRUE(key_with(desktop, kEditor, c.code, c.command, c.shift)) << c.code;
    EXPECT_EQ(desktop.sent, std::vector<std::string>{c.sent}) << c.code;
  }
  // The editor is active here, so the refusal can only come from the key code having no mapping.
  auto desktop = desktop_with_editor_active();
  EXPECT_FALSE(key_with(desktop, kEditor, 99, false, false)) << "a key the program never presses";
  EXPECT_TRUE(desktop.sent.empty());
}

TEST(AxInput, WindowsOfAProcessAreItsOnScreenOnesFrontToBack) {
  DesktopRecord desktop;
  // Windows 3, 4 and 5 each differ from a listed window by a single flag, and window 2 by its
  // process, so each condition is tested alone. Windows 1 and 6 stay in list order with their
  // frames.
  desktop.shown = {
      DesktopWindow{.id = 1, .pid = kEditor, .frame = ScreenRect{0, 0, 10, 10}},
      DesktopWindow{.id = 2, .pid = kOther, .frame = ScreenRect{0, 0, 20, 20}},
      DesktopWindow{.id = 3, .pid = kEditor, .frame = ScreenRect{5, 5, 30, 30}, .hidden = true},
      DesktopWindow{.id = 4, .pid = kEditor, .frame = ScreenRect{5, 5, 30, 30}, .mapped = false},
      DesktopWindow{.id = 5, .pid = kEditor, .frame = ScreenRect{5, 5, 30, 30}, .normal = false},
      DesktopWindow{.id = 6, .pid = kEditor, .frame = ScreenRect{1, 2, 3, 4}},
  };
  EXPECT_EQ(windows_of(desktop, kEditor),
            (std::vector<WindowEntry>{{1, ScreenRect{0, 0, 10, 10}}, {6, ScreenRect{1, 2, 3, 4}}}));
}

}  // namespace
}  // namespace qb::editor_marks::ax
