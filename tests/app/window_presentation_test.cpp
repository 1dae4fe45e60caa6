/*
 * Checks where the window goes and how it looks as sidebar, popup or focus badge, and how the tray
 * drives it. The geometry tests call pure functions with a monitor's work area and scale. The
 * others run commands or tray items against a TestApp, whose fake shell records size, place,
 * flags, tray items and events for the test to read back. Stored choices come from two files in
 * the test's folder: the interface mode from ext-local.json and keep-on-top from desktop.json.
 * Many tests therefore write a file or spoil the fake window's state first, so that a value put
 * back can be told from one left alone.
 */
#include "app/window_presentation.h"
#include "app/tray.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qb::app {
namespace {

using platform::Monitor;
using testing::read_file;
using testing::TestApp;
using testing::write_file;

TEST(WindowGeometry, PopupHeight) {
  struct Case {
    double scale;
    int work_height;
    int frame_height;
    double points;
  };
  // The height is the work area less the window frame, in points, kept between 0 and 680. At scale
  // 2, (1000 - 56) / 2 gives 472; (1800 - 56) / 2 would be 872 and is cut to 680; 20 - 28 is
  // negative and becomes 0.
  for (const auto& c : {Case{2, 1800, 56, 680}, Case{1, 1000, 28, 680}, Case{1, 600, 28, 572}, Case{2, 1000, 56, 472},
                        Case{1, 20, 28, 0}})
    EXPECT_DOUBLE_EQ(popup_height_points(Monitor{{0, 0, 1000, c.work_height}, c.scale}, {0, c.frame_height}), c.points)
        << c.scale << " " << c.work_height;
  // Without a monitor there is nothing to limit the height, so the full 680 is used.
  EXPECT_DOUBLE_EQ(popup_height_points(std::nullopt, {0, 28}), 680);
}

TEST(WindowGeometry, SidebarIsFlushWithTheWorkAreasRightEdgeAndTop) {
  struct Case {
    Monitor monitor;
    platform::PixelSize frame;
    SidebarPlacement expected;
  };
  // Placements list width, height, x and y in pixels. The width is 400 points times the scale, and
  // the frame is taken off both the height and x: on the third monitor, x is 1920 + 1280 - 400 - 2
  // = 2798 and the height 1024 - 30 = 994.
  for (const auto& c : {
           Case{{{0, 25, 1440, 875}, 1}, {0, 28}, {400, 847, 1040, 25}},
           Case{{{0, 50, 2880, 1750}, 2}, {0, 56}, {800, 1694, 2080, 50}},
           Case{{{1920, 0, 1280, 1024}, 1}, {2, 30}, {400, 994, 2798, 0}},
           Case{{{0, 0, 1000, 800}, 1.25}, {0, 0}, {500, 800, 500, 0}},
       }) {
    const auto got = sidebar_placement(c.monitor, c.frame);
    EXPECT_EQ(got.width, c.expected.width);
    EXPECT_EQ(got.height, c.expected.height);
    EXPECT_EQ(got.x, c.expected.x);
    EXPECT_EQ(got.y, c.expected.y);
  }
}

TEST(WindowGeometry, BadgeSitsInTheTopRightCorner) {
  // The badge is 300 points wide with a 12 point margin, and both grow with the scale: 600 and 24
  // pixels at scale 2. The margin is counted from the work area, so y starts at its top of 25, not
  // at 0.
  EXPECT_EQ(badge_position(Monitor{{0, 25, 1440, 875}, 1}), std::make_pair(1440 - 300 - 12, 25 + 12));
  EXPECT_EQ(badge_position(Monitor{{0, 50, 2880, 1750}, 2}), std::make_pair(2880 - 600 - 24, 50 + 24));
}

TEST(InterfaceMode, SavedModeComesFromTheLocalArea) {
  struct Case {
    const char* file;
    const char* mode;
  };
  // A stored string is passed on as it stands, even "Popup" or an empty one. The fallback to
  // "sidebar" is for a value that is no string, a missing key, a text that is no object and a file
  // that can't be parsed.
  for (const auto& c : {Case{R"({"interfaceMode":"popup"})", "popup"}, Case{R"({"interfaceMode":"Popup"})", "Popup"},
                        Case{R"({"interfaceMode":""})", ""}, Case{R"({"interfaceMode":3})", "sidebar"},
                        Case{"{}", "sidebar"}, Case{"[1]", "sidebar"}, Case{"broken", "sidebar"}}) {
    TestApp t;
    write_file(t.dir / "ext-local.json", c.file);
    EXPECT_EQ(saved_interface_mode(t.dir.path()), c.mode) << c.file;
  }
  TestApp none;
  EXPECT_EQ(saved_interface_mode(none.dir.path()), "sidebar");
}

TEST(InterfaceMode, ShapesTheWindow) {
  // Any mode but the exact word "popup" takes the sidebar shape, so an unknown or differently
  // cased stored mode still gives a usable window. At scale 2 that is 800 wide, 1750 - 56 = 1694
  // high, at x 2880 - 800 = 2080.
  for (const char* mode : {"sidebar", "Popup", ""}) {
    TestApp t;
    t.shell.window.monitor_value = Monitor{{0, 50, 2880, 1750}, 2};
    t.shell.window.frame = {0, 56};
    ASSERT_TRUE(t.call("set_interface_mode", {{"mode", mode}}).has_value());
    EXPECT_EQ(t.shell.window.inner.width, 800) << mode;
    EXPECT_EQ(t.shell.window.inner.height, 1694) << mode;
    EXPECT_EQ(t.shell.window.x, 2080) << mode;
    EXPECT_EQ(t.shell.window.y, 50) << mode;
    EXPECT_TRUE(t.shell.window.all_workspaces) << mode;
  }
  TestApp t;
  // Set beforehand, so that the popup has to clear it: only the sidebar stays on all workspaces.
  t.shell.window.all_workspaces = true;
  ASSERT_TRUE(t.call("set_interface_mode", {{"mode", "popup"}}).has_value());
  EXPECT_EQ(t.shell.window.inner.width, 400);
  EXPECT_EQ(t.shell.window.inner.height, 680);
  EXPECT_TRUE(t.shell.window.centred);
  EXPECT_FALSE(t.shell.window.all_workspaces);
}

TEST(InterfaceMode, WithoutAMonitorTheSidebarKeepsItsPlace) {
  TestApp t;
  t.shell.window.monitor_value.reset();
  t.shell.window.x = 7;
  // The sidebar can't be placed without a work area, yet the rest of the mode still applies: x
  // keeps its 7 while the window goes onto all workspaces.
  ASSERT_TRUE(t.call("set_interface_mode", {{"mode", "sidebar"}}).has_value());
  EXPECT_EQ(t.shell.window.x, 7);
  EXPECT_TRUE(t.shell.window.all_workspaces);
}

TEST(InterfaceMode, AWindowErrorIsTheAnswer) {
  TestApp t;
  t.shell.window.fail_with = "window gone";
  EXPECT_EQ(t.call("set_interface_mode", {{"mode", "popup"}}).error(), "window gone");
  // With no window there is nothing to shape and the command succeeds, even though fail_with is
  // still set.
  t.shell.has_window = false;
  EXPECT_TRUE(t.call("set_interface_mode", {{"mode", "popup"}}).has_value());
}

TEST(KeepOnTop, TheTrayItemFlipsTheStoredPreference) {
  TestApp t;
  ASSERT_TRUE(build_tray(t.app, true).has_value());
  ASSERT_EQ(t.shell.tray_items.size(), 4u);
  std::vector<std::string> titles;
  for (const auto& item : t.shell.tray_items) titles.push_back(item->setup.title);
  EXPECT_EQ(titles,
            (std::vector<std::string>{"Show Quillbrook", "Keep on Top", "Check for Updates\u2026", "Quit Quillbrook"}));
  EXPECT_EQ(t.call("keep_on_top").value(), true);

  // One flip has to reach four places: the stored file, the tray item's tick, the window and a
  // single event carrying the new value. Tray item 1 is "Keep on Top".
  handle_tray_item(t.app, "keep-on-top");
  EXPECT_EQ(read_file(t.dir / "desktop.json"), R"({"keepOnTop":false})");
  EXPECT_FALSE(t.shell.tray_items[1]->setup.checked);
  EXPECT_FALSE(t.shell.window.on_top);
  ASSERT_EQ(t.shell.events().size(), 1u);
  EXPECT_EQ(t.shell.events()[0].name, "keep-on-top-changed");
  EXPECT_EQ(t.shell.events()[0].payload, false);

  handle_tray_item(t.app, "keep-on-top");
  EXPECT_TRUE(t.shell.tray_items[1]->setup.checked);
  EXPECT_TRUE(t.shell.window.on_top);
  EXPECT_EQ(t.call("keep_on_top").value(), true);
}

TEST(KeepOnTop, AFailedSaveChangesNothing) {
  TestApp t;
  ASSERT_TRUE(build_tray(t.app, true).has_value());
  // Puts the window on top first, so that finding it there after the failed save means something.
  ASSERT_TRUE(apply_keep_on_top(t.app, true).has_value());
  // A folder under the temporary file's name makes the save fail. Window, tick and event must then
  // stay as they were, or they would disagree with the stored preference.
  std::filesystem::create_directory(t.dir / "desktop.json.tmp");
  EXPECT_FALSE(t.call("set_keep_on_top", {{"on", false}}).has_value());
  EXPECT_TRUE(t.shell.window.on_top);
  EXPECT_TRUE(t.shell.tray_items[1]->setup.checked);
  EXPECT_TRUE(t.shell.events().empty());
}

TEST(Tray, ShowQuitAndToggle) {
  TestApp t;
  ASSERT_TRUE(build_tray(t.app, true).has_value());
  t.shell.window.visible = false;
  handle_tray_item(t.app, "show");
  EXPECT_TRUE(t.shell.window.visible);

  // Visible and focused: a toggle hides; visible behind another window: it comes forward.
  t.shell.tray_handlers.on_toggle();
  EXPECT_FALSE(t.shell.window.visible);
  t.shell.window.visible = true;
  t.shell.window.focused = false;
  t.shell.tray_handlers.on_toggle();
  EXPECT_TRUE(t.shell.window.visible && t.shell.window.focused);

  // An unknown item id is ignored; in particular it must not end the program.
  handle_tray_item(t.app, "nothing-like-this");
  EXPECT_FALSE(t.shell.quit_status);
  handle_tray_item(t.app, "quit");
  EXPECT_EQ(t.shell.quit_status, 0);
}

// The window manager forgets the place, keep-above and sticky state of a
// window it unmaps: every show puts them back as stored.
TEST(Tray, ShowingTheWindowAgainPutsBackItsShapeKeepOnTopAndAllDesktops) {
  TestApp t;
  ASSERT_TRUE(build_tray(t.app, true).has_value());
  t.shell.window.visible = false;
  // Spoils place, on-top and workspace state, as an unmapping window manager would, so the checks
  // below can pass only if showing sets them again.
  t.shell.window.x = 13, t.shell.window.y = 300;
  t.shell.window.on_top = false;
  t.shell.window.all_workspaces = false;
  handle_tray_item(t.app, "show");
  EXPECT_TRUE(t.shell.window.visible);
  // Nothing is stored here, so the defaults apply: the sidebar at 1440 - 400 = 1040, flush with
  // the work area's top, and keep-on-top on.
  EXPECT_EQ(t.shell.window.x, 1440 - 400);
  EXPECT_EQ(t.shell.window.y, 25);
  EXPECT_TRUE(t.shell.window.on_top);
  EXPECT_TRUE(t.shell.window.all_workspaces);
  EXPECT_TRUE(t.shell.tray_items[1]->setup.checked);

  // The focus badge keeps its own shape.
  ASSERT_TRUE(show_badge(t.app, true).has_value());
  // The badge sits at 1440 - 300 - 12 = 1128. Showing the window with the stored shape would move
  // it to 1040 and widen it to 400.
  const int badge_x = t.shell.window.x;
  show_window(t.app);
  EXPECT_EQ(t.shell.window.x, badge_x);
  EXPECT_EQ(t.shell.window.inner.width, 300);
}

TEST(Tray, UpdateItemRelabels) {
  TestApp t;
  // The second argument is the starting tick of "Keep on Top".
  ASSERT_TRUE(build_tray(t.app, false).has_value());
  EXPECT_FALSE(t.shell.tray_items[1]->setup.checked);
  update_tray_for(t.app, "6.7.0");
  EXPECT_EQ(t.shell.tray_items[2]->setup.title, "Restart to Update (6.7.0)");
}

TEST(Badge, OnAndOffRestoresTheShape) {
  TestApp t;
  // Both stored choices differ from the defaults, so what comes back after the badge is visibly
  // read from the files. The badge itself stays on top even though the stored preference is off.
  write_file(t.dir / "ext-local.json", R"({"interfaceMode":"popup"})");
  write_file(t.dir / "desktop.json", R"({"keepOnTop":false})");
  ASSERT_TRUE(show_badge(t.app, true).has_value());
  EXPECT_FALSE(t.shell.window.decorated);
  EXPECT_TRUE(t.shell.window.on_top);
  EXPECT_EQ(t.shell.window.inner.width, 300);
  EXPECT_EQ(t.shell.window.inner.height, 96);
  EXPECT_EQ(t.shell.window.x, 1440 - 300 - 12);
  EXPECT_EQ(t.shell.window.y, 25 + 12);

  // Heights are held between 96 and 220 points: 500 becomes 220, 10 and 50 become 96, and 150
  // passes unchanged.
  ASSERT_TRUE(t.call("fit_badge", {{"height", 500}}).has_value());
  EXPECT_EQ(t.shell.window.inner.height, 220);
  ASSERT_TRUE(t.call("fit_badge", {{"height", 10}}).has_value());
  EXPECT_EQ(t.shell.window.inner.height, 96);
  ASSERT_TRUE(t.call("fit_badge", {{"height", 50}}).has_value());
  EXPECT_EQ(t.shell.window.inner.height, 96);
  ASSERT_TRUE(t.call("fit_badge", {{"height", 150}}).has_value());
  EXPECT_EQ(t.shell.window.inner.height, 150);
  // A height that is no number of points changes nothing.
  for (const double height : {std::numeric_limits<double>::infinity(), std::nan("")}) {
    // Called directly, since JSON can't write these numbers. Merely limiting infinity to the range
    // would give 220, so a height still at 150 shows it was turned away beforehand.
    ASSERT_TRUE(fit_badge(t.app, height).has_value()) << height;
    EXPECT_EQ(t.shell.window.inner.height, 150) << height;
    EXPECT_EQ(t.shell.window.inner.width, 300) << height;
  }

  // Leaving the badge restores the decoration, the popup's 400 point width and centring, and the
  // stored keep-on-top, which is off.
  ASSERT_TRUE(show_badge(t.app, false).has_value());
  EXPECT_TRUE(t.shell.window.decorated);
  EXPECT_TRUE(t.shell.window.centred);
  EXPECT_EQ(t.shell.window.inner.width, 400);
  EXPECT_FALSE(t.shell.window.on_top);
  EXPECT_TRUE(t.shell.window.visible);

  // A decorated window is not the badge: fit_badge leaves it alone.
  ASSERT_TRUE(t.call("fit_badge", {{"height", 150}}).has_value());
  EXPECT_EQ(t.shell.window.inner.width, 400);
}

}  // namespace
}  // namespace qb::app
