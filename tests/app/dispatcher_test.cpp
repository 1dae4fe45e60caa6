/*
 * Tests the path of a command from its name and JSON arguments to its reply. Real commands run
 * through TestApp, while a small table of test bodies goes straight to dispatch to show what
 * happens when work is slow, fails or throws. The page's own entrance, handle_page_request, is
 * tested separately, because it decides which shell calls are let through before the command table
 * is consulted. Bodies may run on workers, so replies come back through promises and futures.
 */
#include "app/dispatcher.h"
#include "app/app.h"
#include "app/app_commands.h"
#include "app/page_requests.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>

namespace qb::app {
namespace {

using testing::TestApp;

TEST(Dispatcher, TheTableHasEveryCommandOnce) {
  const auto table = command_table();
  // The count is pinned, so adding or dropping a command must be matched here.
  EXPECT_EQ(table.size(), 58u);
  std::set<std::string_view> names;
  for (const auto& command : table) {
    // insert reports false in second when the name is already in the set, which exposes a
    // duplicate.
    EXPECT_TRUE(names.insert(command.name).second) << command.name;
    EXPECT_GE(command.name.size(), 6u);
    EXPECT_LE(command.name.size(), 27u);
  }
}

TEST(Dispatcher, NamesMatchExactly) {
  TestApp t;
  // Wrong case, a trailing space and a mere prefix of log_line must miss just like an unknown
  // name.
  for (const char* name : {"Log_line", "LOG_LINE", "log_line ", "log", "unknown"}) {
    const auto reply = t.call(name, {{"line", "x"}});
    ASSERT_FALSE(reply.has_value());
    EXPECT_EQ(reply.error(), std::string("Command ") + name + " not found");
  }
}

TEST(Dispatcher, ArgumentsAreDecodedByKeyAndType) {
  TestApp t;
  struct Case {
    const char* name;
    nlohmann::json args;
    bool ok;
  };
  // Extra keys are ignored, but a missing key, null arguments or a value of the wrong type fail.
  // Nothing is converted: the text "true" is no boolean and "120" no number.
  const std::vector<Case> cases = {
      {"log_line", {{"line", "x"}, {"extra", 1}}, true}, {"log_line", {{"line", 5}}, false},
      {"log_line", nlohmann::json::object(), false},     {"log_line", nullptr, false},
      {"set_keep_on_top", {{"on", "true"}}, false},      {"set_keep_on_top", {{"on", false}}, true},
      {"fit_badge", {{"height", 120.5}}, true},          {"fit_badge", {{"height", "120"}}, false},
  };
  for (const auto& c : cases) {
    const auto reply = t.call(c.name, c.args);
    EXPECT_EQ(reply.has_value(), c.ok) << c.name << " " << c.args.dump();
    if (!c.ok) {
      // The error must name the command, so a log line or dialog shows which call was malformed.
      EXPECT_NE(reply.error().find(c.name), std::string::npos) << reply.error();
    }
  }
}

TEST(Args, WholeNumbers) {
  struct Case {
    nlohmann::json value;
    bool ok;
  };
  // What counts is the value and not how it is written: 1e3 is stored as a floating-point number
  // yet passes as 1000, while 2.5 and negative numbers are refused.
  for (const auto& c : {Case{0, true}, Case{3, true}, Case{1e3, true}, Case{-1, false}, Case{2.5, false},
                        Case{-0.5, false}, Case{"3", false}, Case{nullptr, false}, Case{true, false}}) {
    const Args args("editor_undo", {{"times", c.value}});
    EXPECT_EQ(args.whole("times").has_value(), c.ok) << c.value.dump();
  }
}

TEST(Args, AbsentOptionalIsNone) {
  const Args args("read_document", nlohmann::json::object());
  ASSERT_TRUE(args.optional_text("path").has_value());
  // The outer result says whether decoding worked, the inner optional whether a value was given. A
  // missing key and null both give an empty optional, while a number is an error.
  EXPECT_EQ(*args.optional_text("path"), std::nullopt);
  const Args with_null("read_document", {{"path", nullptr}});
  EXPECT_EQ(*with_null.optional_text("path"), std::nullopt);
  const Args with_number("read_document", {{"path", 1}});
  EXPECT_FALSE(with_number.optional_text("path").has_value());
}

Reply slow_body(App&, const Args&);
Reply failing_body(App&, const Args&);
Reply throwing_body(App&, const Args&);

// Lets the test hold workers inside slow_body and see how many have arrived. Both open and waiting
// are guarded by lock.
struct Gate {
  std::mutex lock;
  std::condition_variable opened;
  bool open = false;
  int waiting = 0;
};
// Shared at file level because a command body receives just the app and its arguments. It stays
// open once opened, so a later test that needs blocking must reset it first.
Gate gate;

Reply slow_body(App&, const Args&) {
  std::unique_lock hold(gate.lock);
  ++gate.waiting;
  // The test waits on the same condition variable for the count, so the arrival has to be
  // announced before this worker blocks. The wait then releases the lock and lets the next worker
  // in.
  gate.opened.notify_all();
  gate.opened.wait(hold, [] { return gate.open; });
  return "slow";
}
Reply failing_body(App&, const Args&) { return std::unexpected(std::string("Couldn't do it: because")); }
Reply throwing_body(App&, const Args&) { throw std::runtime_error("boom"); }

constexpr std::array kTestTable = {
    Command{"slow_one", Runs::async, slow_body},
    Command{"fails", Runs::async, failing_body},
    Command{"throws", Runs::async, throwing_body},
};

std::future<Reply> call_in(App& app, const std::string& name, nlohmann::json args = nlohmann::json::object()) {
  // The promise is shared with the callback, which may run on a worker after this function has
  // returned.
  auto answer = std::make_shared<std::promise<Reply>>();
  auto result = answer->get_future();
  EXPECT_TRUE(dispatch(app, kTestTable, name, std::move(args), [answer](Reply r) { answer->set_value(std::move(r)); }));
  return result;
}

TEST(Dispatcher, AFastCommandAnswersWhileSlowOnesHoldWorkers) {
  TestApp t;
  std::vector<std::future<Reply>> slow;
  for (int i = 0; i < 3; ++i) slow.push_back(call_in(t.app, "slow_one"));
  {
    std::unique_lock hold(gate.lock);
    // Makes sure the three slow commands really occupy workers before the fast one is sent.
    ASSERT_TRUE(gate.opened.wait_for(hold, std::chrono::seconds(10), [] { return gate.waiting == 3; }));
  }
  auto fast = call_in(t.app, "fails");
  ASSERT_EQ(fast.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(fast.get().error(), "Couldn't do it: because");
  {
    // The flag changes under the lock, so a worker between testing it and going to sleep cannot
    // miss the wake-up.
    std::lock_guard hold(gate.lock);
    gate.open = true;
  }
  gate.opened.notify_all();
  for (auto& s : slow) EXPECT_EQ(s.get().value(), "slow");
}

TEST(Dispatcher, AFailureInsideWorkBecomesItsErrorText) {
  TestApp t;
  const auto reply = call_in(t.app, "throws").get();
  ASSERT_FALSE(reply.has_value());
  // The exception is caught on the way and its text put after the command's name, so the caller
  // still gets a reply.
  EXPECT_EQ(reply.error(), "Command throws failed: boom");
}

TEST(Dispatcher, CommandsNotInThisBuildSaySo) {
  TestApp t;
  const auto reply = cmd_not_built(t.app, Args("scene_show", nlohmann::json::object()));
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error(), "scene_show isn\u2019t available in this version of Quillbrook yet.");
}

std::expected<nlohmann::json, std::string> page_call(TestApp& t, const std::string& name, nlohmann::json args) {
  // Capturing this local by reference works because get() below blocks until the answer has been
  // set.
  std::promise<Reply> answer;
  handle_page_request(t.app, command_table(), name, std::move(args), [&](Reply r) { answer.set_value(std::move(r)); });
  return answer.get_future().get();
}

TEST(PageRequests, OnlyTheMessageDialogOfTheShellIsAllowed) {
  TestApp t;
  for (const char* name : {"plugin:dialog|save", "plugin:dialog|open", "plugin:fs|read_file"}) {
    const auto reply = page_call(t, name, nlohmann::json::object());
    ASSERT_FALSE(reply.has_value()) << name;
    EXPECT_EQ(reply.error(), std::string(name) + " not allowed");
  }
  // The refusal has to come before the shell is asked, so no dialog may have been recorded.
  EXPECT_TRUE(t.shell.open_dialogs.empty());
  EXPECT_TRUE(t.shell.save_suggestions.empty());
}

TEST(PageRequests, TheMessageDialogAnswersOkOrCancel) {
  TestApp t;
  const nlohmann::json args = {
      {"message", "Are you sure?"}, {"title", "Quillbrook"}, {"kind", "info"}, {"buttons", "OkCancel"}};
  EXPECT_EQ(page_call(t, "plugin:dialog|message", args).value(), "Ok");
  // Makes the shell of the test app answer as if the user had cancelled.
  t.shell.message_answer = false;
  EXPECT_EQ(page_call(t, "plugin:dialog|message", args).value(), "Cancel");
  ASSERT_EQ(t.shell.messages.size(), 2u);
  EXPECT_EQ(t.shell.messages[0].message, "Are you sure?");
  EXPECT_EQ(t.shell.messages[0].cancel_label, "Cancel");
}

TEST(PageRequests, UnknownCommandsAnswerTheShellsText) {
  TestApp t;
  EXPECT_EQ(page_call(t, "no_such_command", {}).error(), "Command no_such_command not found");
}

}  // namespace
}  // namespace qb::app
