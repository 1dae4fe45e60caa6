#include "editor/focus_commands.h"
#include "app/app.h"
#include "app/dispatcher.h"
#include "support/eventually.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <fstream>
#include <sstream>

namespace qb::editor {
namespace {

using nlohmann::json;
using testing::TestApp;

constexpr const char* kPath = "/home/ann/Book.odt";

// The reply, its keys in their order.
nlohmann::ordered_json started(const json& note, bool accessibility) {
  // ordered_json keeps keys in insertion order, so the note has to be set first. A null note is
  // the reply of a switch with nothing to report.
  nlohmann::ordered_json reply;
  reply["note"] = note;
  reply["accessibility"] = accessibility;
  return reply;
}

// An application with the tracked documents and a stand-in switcher that
// records what it was asked and answers what the test says.
struct FocusApp {
  TestApp t;
  // Guards `asked`, because a retry calls the runner while the test's own thread goes on. `answer`
  // and `while_running` are read without it, so a test sets them before it starts the command that
  // reads them.
  std::mutex lock;
  std::vector<std::vector<std::string>> asked;
  FocusAnswer answer{.how = R"({"frame":[100,50,800,600],"hid":""})"};
  // Called inside a switcher run, once its arguments are recorded; blocking here keeps that run in
  // flight.
  std::function<void()> while_running;

  // A document without a kind stands for a file that is missing. The active path is taken as
  // given, even when the list doesn't hold it, which is how a test gets an active file that isn't
  // tracked.
  explicit FocusApp(std::vector<std::pair<std::string, std::optional<source::Kind>>> documents = {{kPath,
                                                                                                   source::Kind::odt}},
                    std::optional<std::string> active = kPath) {
    documents::Tracker tracker;
    for (auto& [path, kind] : documents) tracker.tracked.push_back({.path = path, .kind = kind});
    if (active) tracker.active = *active;
    t.app.state().loaded(std::move(tracker));
    // The runner captures `this`, so the object must stay where it was built; the mutex member
    // already rules out copying and moving it.
    t.app.state().focus_runner = [this](const std::vector<std::string>& args) {
      {
        std::lock_guard hold(lock);
        asked.push_back(args);
      }
      // The lock is released by now. Held across this call, it would block runs(), which the retry
      // test polls while a run is waiting here.
      if (while_running) while_running();
      return answer;
    };
  }

  std::vector<std::vector<std::string>> runs() {
    std::lock_guard hold(lock);
    return asked;
  }

  std::optional<app::FocusTarget> target() {
    // Copied under the state's own lock, since a retry may be finishing on another thread. Empty
    // means focus mode was left or never entered.
    std::lock_guard hold(t.app.state().focus.lock);
    return t.app.state().focus.value;
  }

  std::vector<std::string> log_lines() {
    std::ifstream in(t.dir / "quillbrook.log");
    std::vector<std::string> lines;
    // Drops the prefix up to the first "] ", which a line must have; a later "] " inside the
    // message stays.
    for (std::string line; std::getline(in, line);) lines.push_back(line.substr(line.find("] ") + 2));
    return lines;
  }
};

TEST(FocusMode, EnteringTurnsTheWindowIntoTheBadgeAndSwitchesTheEditor) {
  FocusApp f;
  ASSERT_EQ(f.t.call("enter_focus").value(), started(nullptr, false));
  EXPECT_FALSE(f.t.shell.window.decorated);
  EXPECT_EQ(f.t.shell.window.inner.width, 300);
  EXPECT_EQ(f.t.shell.window.inner.height, 96);
  EXPECT_EQ(f.t.shell.opened_targets(), std::vector<std::string>{kPath});
  EXPECT_EQ(f.runs(), (std::vector<std::vector<std::string>>{{"enter", "odt", kPath}}));
  EXPECT_EQ(f.log_lines(), std::vector<std::string>{R"(focus odt: ok "{\"frame\":[100,50,800,600],\"hid\":\"\"}")"});

  ASSERT_EQ(f.t.call("exit_focus").value(), nullptr);
  EXPECT_TRUE(f.t.shell.window.decorated);
  EXPECT_EQ(f.t.shell.window.inner.width, 400);
  EXPECT_FALSE(f.target());
  // Leaving repeats the kind and path of the entry and adds the undo text exactly as the switcher
  // gave it.
  EXPECT_EQ(f.runs().back(),
            (std::vector<std::string>{"exit", "odt", kPath, R"({"frame":[100,50,800,600],"hid":""})"}));
  EXPECT_EQ(f.log_lines().size(), 1u) << "leaving is not logged";
}

TEST(FocusMode, WithoutATrackedFileNothingChanges) {
  struct Case {
    const char* name;
    FocusApp app;
    std::string error;
  };
  // An array rather than a vector: the FocusApps are built in place here, while a vector would
  // have to copy them out of its initializer list.
  Case cases[] = {
      {"nothing active", FocusApp({{kPath, source::Kind::odt}}, std::nullopt), "Nothing tracked yet."},
      {"missing file", FocusApp({{kPath, std::nullopt}}), std::string("Couldn't find ") + kPath + "."},
      {"active not tracked", FocusApp({{"/home/ann/Other.odt", source::Kind::odt}}),
       std::string("Couldn't find ") + kPath + "."},
  };
  for (auto& c : cases) {
    EXPECT_EQ(c.app.t.call("enter_focus").error(), c.error) << c.name;
    EXPECT_TRUE(c.app.t.shell.window.decorated) << c.name;
    EXPECT_EQ(c.app.t.shell.window.inner.width, 400) << c.name;
    EXPECT_TRUE(c.app.t.shell.opened_targets().empty()) << c.name;
    EXPECT_TRUE(c.app.runs().empty()) << c.name;
    EXPECT_FALSE(c.app.target()) << c.name;
  }
}

// A failed switch is still a successful command: the reply carries the note and the badge stays.
// Four codes have wording of their own, and other text is put after "focus view: " as it is, even
// when empty. The accessibility flag is set for the "accessibility" code but not for "automation",
// though both notes ask for a permission.
TEST(FocusMode, EachFailureGivesItsNoteAndTheWindowStaysTheBadge) {
  struct Case {
    source::Kind kind;
    std::string error;
    std::string note;
    bool accessibility;
  };
  const std::vector<Case> cases = {
      {source::Kind::odt, "no-window", "Couldn't switch to LibreOffice's focus view: its window didn't open in time.",
       false},
      {source::Kind::docx, "not-running",
       "Couldn't switch to LibreOffice's focus view: couldn't find the app it opened in.", false},
      {source::Kind::odt, "accessibility",
       "For LibreOffice's focus view, allow Quillbrook under Privacy & Security \u2192 Accessibility.", true},
      {source::Kind::scrivener, "automation",
       "For Scrivener's Composition Mode, allow Quillbrook to control System Events under Privacy & Security \u2192 "
       "Automation.",
       false},
      {source::Kind::pages, "couldn't move its window.",
       "Couldn't switch to Pages' focus view: couldn't move its window.", false},
      {source::Kind::vellum, "", "Couldn't switch to Vellum's focus view: ", false},
  };
  for (const auto& c : cases) {
    FocusApp f({{kPath, c.kind}});
    f.answer = {.error = c.error};
    ASSERT_EQ(f.t.call("enter_focus").value(), started(c.note, c.accessibility)) << c.error;
    EXPECT_FALSE(f.t.shell.window.decorated) << c.error;
    ASSERT_TRUE(f.target()) << c.error;
    // The target is kept without undo text, and that state is what lets a later retry run the
    // switcher.
    EXPECT_FALSE(f.target()->how) << c.error;
  }
}

TEST(FocusMode, AnOpenerFailureIsTheNoteAndItsPathIsEscapedInTheLog) {
  const std::string path = "/home/ann/\"Draft\"\nTwo.odt";
  FocusApp f({{path, source::Kind::odt}}, path);
  f.t.shell.open_error = "no handler";
  ASSERT_EQ(f.t.call("enter_focus").value(),
            started("Couldn't switch to LibreOffice's focus view: Couldn't open " + path + ".", false));
  // The opener failed first, so the switcher wasn't asked. The note has the path with its real
  // line break, while the log below writes it as a backslash and an n, keeping the entry on one
  // line.
  EXPECT_TRUE(f.runs().empty());
  EXPECT_EQ(f.log_lines(),
            std::vector<std::string>{R"(focus odt: other "Couldn't open /home/ann/\"Draft\"\nTwo.odt.")"});
}

TEST(FocusMode, RetryRunsOnlyWhenTheEditorIsNotSwitched) {
  struct Case {
    const char* name;
    std::optional<std::string> how;  // the first switch's how-to-undo text
    bool exit_first;
    bool runs_again;
  };
  for (const auto& c :
       {Case{"switched", R"({"frame":[0,0,1,1],"hid":""})", false, false},
        Case{"left", R"({"frame":[0,0,1,1],"hid":""})", true, false}, Case{"full screen", std::nullopt, false, true}}) {
    FocusApp f;
    f.answer = {.how = c.how};
    ASSERT_TRUE(f.t.call("enter_focus").has_value()) << c.name;
    if (c.exit_first) ASSERT_TRUE(f.t.call("exit_focus").has_value()) << c.name;
    // Counted after the optional exit, because leaving a switched editor is itself a run: "left"
    // has 2 here and must still have 2 after the retry.
    const auto before = f.runs().size();
    ASSERT_EQ(f.t.call("retry_focus").value(), started(nullptr, false)) << c.name;
    EXPECT_EQ(f.runs().size(), before + (c.runs_again ? 1 : 0)) << c.name;
    if (c.runs_again) {
      EXPECT_EQ(f.runs().back(), (std::vector<std::string>{"enter", "odt", kPath})) << c.name;
      EXPECT_EQ(f.log_lines().back(), "focus odt (again): ok") << c.name;
    }
  }

  // Leaving after a switch that left nothing to undo runs nothing.
  FocusApp f;
  f.answer = {};
  ASSERT_TRUE(f.t.call("enter_focus").has_value());
  ASSERT_TRUE(f.t.call("exit_focus").has_value());
  EXPECT_EQ(f.runs().size(), 1u);
}

TEST(FocusMode, ARetryThatEndsAfterLeavingDoesNotBringTheTargetBack) {
  FocusApp f;
  // A failed first switch leaves a target with nothing to undo, so the retry below does run.
  f.answer = {.error = "no-window"};
  ASSERT_TRUE(f.t.call("enter_focus").has_value());

  std::mutex gate_lock;
  std::condition_variable gate;
  bool open = false;
  f.answer = {.how = R"({"frame":[0,0,1,1],"hid":""})"};
  f.while_running = [&] {
    std::unique_lock hold(gate_lock);
    gate.wait(hold, [&] { return open; });
  };
  std::promise<app::Reply> retried;
  ASSERT_TRUE(app::dispatch(f.t.app, app::command_table(), "retry_focus", json::object(),
                            [&](app::Reply reply) { retried.set_value(std::move(reply)); }));
  // Waits until the retry is inside the switcher. If leaving came first, the retry would find no
  // target and run nothing, and the late answer would go untested.
  ASSERT_TRUE(testing::eventually([&] { return f.runs().size() == 2; }));
  // Leaving has nothing to undo at this point, so it doesn't call the runner; a call would wait at
  // the closed gate and hang the test.
  ASSERT_TRUE(f.t.call("exit_focus").has_value());
  {
    std::lock_guard hold(gate_lock);
    open = true;
  }
  gate.notify_all();
  EXPECT_EQ(retried.get_future().get().value(), started(nullptr, false));
  // The retry brought undo text after the exit, and it must not be stored as a new target.
  EXPECT_FALSE(f.target());
}

// The window is changed before the switcher runs, so its error ends the command with no runs.
// `fail_with` stays set, and leaving reports the same error.
TEST(FocusMode, AWindowFailureFailsTheCommand) {
  FocusApp f;
  f.t.shell.window.fail_with = "window gone";
  EXPECT_EQ(f.t.call("enter_focus").error(), "window gone");
  EXPECT_TRUE(f.runs().empty());
  EXPECT_EQ(f.t.call("exit_focus").error(), "window gone");
}

}  // namespace
}  // namespace qb::editor
