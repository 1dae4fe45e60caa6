// Running programs on Linux: argument lists passed as they are, standard
// input given or empty, both output streams and the exit status collected.

#include <gtest/gtest.h>

#include "platform/script_runner.h"

namespace qb::platform {
namespace {

// Some tests hand a shell script to sh(), which turns it into an argument list for run(); others
// call run() directly. The fixture is built anew for each test, so no runner is shared.
class LinuxScriptRunner : public ::testing::Test {
 protected:
  std::expected<ProgramRun, std::string> sh(const std::string& script, std::vector<std::string> args = {},
                                            std::optional<std::string> input = std::nullopt) {
    // The word after the script becomes $0, so args begin at $1 and "$@" yields exactly them.
    // Without it the first argument would be lost to $0.
    args.insert(args.begin(), {"-c", script, "sh"});
    return runner->run("sh", args, input);
  }

  std::unique_ptr<ScriptRunner> runner = make_script_runner();
};

TEST_F(LinuxScriptRunner, CollectsBothStreamsAndTheExitStatus) {
  auto run = sh("printf out; printf err >&2; exit 3");
  ASSERT_TRUE(run) << run.error();
  EXPECT_EQ(run->exit_status, 3);
  EXPECT_FALSE(run->succeeded());
  EXPECT_EQ(run->out, "out");
  EXPECT_EQ(run->err, "err");
}

TEST_F(LinuxScriptRunner, ArgumentsArriveAsTheyAre) {
  // printf repeats its format for each argument, so four bars mean four arguments, none split at
  // its space.
  auto run = sh("printf '%s|' \"$@\"", {"a b", "\"c\"", "$(touch /tmp/never)", "it's"});
  ASSERT_TRUE(run) << run.error();
  EXPECT_TRUE(run->succeeded());
  EXPECT_EQ(run->out, "a b|\"c\"|$(touch /tmp/never)|it's|");
}

TEST_F(LinuxScriptRunner, StandardInputIsTheGivenTextOrEmpty) {
  auto given = runner->run("cat", {}, std::string("hello\n"));
  ASSERT_TRUE(given);
  EXPECT_EQ(given->out, "hello\n");
  // cat ends only at the end of its input, so this would hang if the child's input stayed open.
  auto none = runner->run("cat", {});
  ASSERT_TRUE(none);
  EXPECT_EQ(none->out, "");
  EXPECT_TRUE(none->succeeded());
}

TEST_F(LinuxScriptRunner, LargeOutputOnBothStreamsDoesNotStall) {
  // Both amounts exceed what a pipe holds by default. A runner reading one stream to its end
  // before the other would leave the child blocked on the unread one, and both would wait forever.
  auto run = sh("head -c 3000000 /dev/zero; head -c 2000000 /dev/zero >&2");
  ASSERT_TRUE(run);
  EXPECT_EQ(run->out.size(), 3'000'000u);
  EXPECT_EQ(run->err.size(), 2'000'000u);
}

TEST_F(LinuxScriptRunner, ChildThatIgnoresItsInputEndsNormally) {
  auto run = runner->run("true", {}, std::string(10'000'000, 'x'));
  ASSERT_TRUE(run);
  EXPECT_TRUE(run->succeeded());
}

TEST_F(LinuxScriptRunner, ProgramKilledBySignalHasNoExitStatus) {
  auto run = sh("kill -9 $$");
  ASSERT_TRUE(run);
  EXPECT_EQ(run->exit_status, std::nullopt);
  EXPECT_FALSE(run->succeeded());
}

TEST_F(LinuxScriptRunner, MissingProgramCannotStart) {
  auto run = runner->run("/nonexistent/quillbrook-helper", {});
  EXPECT_EQ(run, std::unexpected(std::string("No such file or directory")));
}

TEST_F(LinuxScriptRunner, OsascriptAnswersAsAMacWithoutTheApplicationRunning) {
  auto run = runner->run("osascript", {"-l", "JavaScript", "-e", "run()", "/a/b.pages"});
  ASSERT_TRUE(run);
  EXPECT_TRUE(run->succeeded());
  EXPECT_EQ(run->out, "{\"error\":\"not-running\"}\n");
}

}  // namespace
}  // namespace qb::platform
