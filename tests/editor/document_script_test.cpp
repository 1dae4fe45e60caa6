// Running the document script under its time limits, with small stand-in
// scripts and short limits in place of the real ones.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "editor/document_script.h"
#include "editor/word_outcome.h"
#include "support/eventually.h"
#include "support/temp_dir.h"

namespace qb::editor {
namespace {

using namespace std::chrono_literals;

class DocumentScriptRun : public ::testing::Test {
 protected:
  // The stand-in script gets a file path as its one argument, where it can
  // leave the ids of its processes.
  std::expected<std::string, std::string> ask(std::string_view script, const std::string& request,
                                              std::chrono::milliseconds limit = 400ms) {
    // Only runs meant to time out meet the short limit; the long one leaves a
    // loaded machine time to start Python.
    const DocumentScript stand_in{.text = script, .fix_limit = 30s, .limit = limit};
    const auto started = std::chrono::steady_clock::now();
    auto answer = word(*runner, request, ids_file.string(), stand_in);
    took = std::chrono::steady_clock::now() - started;
    return answer;
  }

  std::vector<int> ids_left() const {
    std::ifstream in(ids_file);
    std::vector<int> ids;
    for (int id = 0; in >> id;) ids.push_back(id);
    return ids;
  }

  std::unique_ptr<platform::ScriptRunner> runner = platform::make_script_runner();
  testing::TempDir folder;
  std::filesystem::path ids_file = folder / "ids";
  std::chrono::steady_clock::duration took{};
};

// Running: neither gone nor a zombie left for its new parent to reap.
bool alive(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const auto state = line.rfind(") ");
  return state != std::string::npos && line.at(state + 2) != 'Z';
}

constexpr std::string_view SLEEPER = R"(
import os, subprocess, sys, time
child = subprocess.Popen(["sleep", "30"])
open(sys.argv[1], "w").write("%d %d" % (os.getpid(), child.pid))
time.sleep(30)
)";

TEST_F(DocumentScriptRun, AProbePastItsLimitIsKilledWithEverythingItStarted) {
  // Long enough for the script to start its child on a loaded machine.
  const auto answer = ask(SLEEPER, R"({"action":"probe","path":""})", 2s);
  EXPECT_EQ(answer, std::unexpected(std::string("LibreOffice didn't answer in time")));
  EXPECT_LT(took, 8s);
  const auto ids = ids_left();
  ASSERT_EQ(ids.size(), 2U) << "the script never started";
  for (const int id : ids) EXPECT_TRUE(testing::eventually([id] { return !alive(id); })) << id << " outlived its run";
}

TEST_F(DocumentScriptRun, ARequestWithoutAReadableActionHasTheShortLimit) {
  for (const std::string request : {R"({"path":"/a"})", "not json", R"({"action":7})"}) {
    EXPECT_EQ(ask("import time; time.sleep(30)", request),
              std::unexpected(std::string("LibreOffice didn't answer in time")))
        << request;
    EXPECT_LT(took, 6s) << request;
  }
}

TEST_F(DocumentScriptRun, AFixSlowerThanTheShortLimitIsAnsweredWithinItsOwn) {
  const auto answer = ask("import sys, time\nrequest = sys.stdin.read()\ntime.sleep(1)\nprint('  ' + request + '\\n')",
                          R"({"action":"fix","path":"/a","changes":[]})");
  EXPECT_EQ(answer, R"({"action":"fix","path":"/a","changes":[]})");
}

TEST_F(DocumentScriptRun, AScriptThatNeverReadsAHugeRequestEndsAtItsDeadline) {
  const std::string huge = R"({"action":"probe","path":")" + std::string(1 << 20, 'x') + "\"}";
  const auto answer = ask("import time; time.sleep(30)", huge);
  EXPECT_EQ(answer, std::unexpected(std::string("LibreOffice didn't answer in time")));
  EXPECT_LT(took, 6s);
}

TEST_F(DocumentScriptRun, EndingsBecomeAnswersOrErrors) {
  struct Case {
    std::string_view script;
    std::expected<std::string, std::string> answer;
    std::string outcome;
  };
  const std::vector<Case> cases = {
      {"pass", "", "no answer"},
      {"print('{\"lit\":3,\"missed\":0}')", R"({"lit":3,"missed":0})", "lit=3 missed=0"},
      {"import sys; sys.stderr.write('  broke\\n'); sys.exit(2)", std::unexpected(std::string("broke")),
       "failed: broke"},
      {"import sys; sys.stdout.buffer.write(b'{\"error\":\"\\xff\"}')", "{\"error\":\"\xEF\xBF\xBD\"}",
       "error=\"\xEF\xBF\xBD\""},
  };
  for (const auto& c : cases) {
    const auto answer = ask(c.script, R"({"action":"fix","path":"/a","changes":[]})");
    EXPECT_EQ(answer, c.answer) << c.script;
    EXPECT_EQ(word_outcome(answer), c.outcome) << c.script;
  }
}

TEST_F(DocumentScriptRun, APythonThatCannotStartIsSaidInTheSystemsWords) {
  const DocumentScript missing{.python = (folder / "no-python").string(), .text = "pass"};
  const auto answer = word(*runner, "{}", "pipe", missing);
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "Couldn't ask LibreOffice: No such file or directory");
}

}  // namespace
}  // namespace qb::editor
