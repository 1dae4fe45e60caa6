// Turning on the bridge of the writer's running LibreOffice, against a
// stand-in process list and pipe.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "editor/office_bridge.h"

namespace qb::editor {
namespace {

using namespace std::chrono_literals;

// The path that counts as a running LibreOffice in these tests. The fixture's default list has a
// `soffice` without the ".bin", which doesn't count.
constexpr const char* kExe = "/opt/libreoffice7.6/program/soffice.bin";

struct Call {
  std::string program;
  std::vector<std::string> args;
};

class OfficeBridge : public ::testing::Test {
 protected:
  // The callbacks read the fixture's members when they are called, so a change made by `on_call`
  // in the middle of bridge_on is seen by its later questions. Sleeping returns at once and the
  // limit is 200 ms, which keeps a wait that fails short.
  BridgeWorld world() {
    return BridgeWorld{
        .process_ids =
            [this] {
              std::vector<int> ids;
              for (const auto& [pid, exe] : processes) ids.push_back(pid);
              return ids;
            },
        .executable_of = [this](int pid) -> std::optional<std::string> {
          const auto it = processes.find(pid);
          if (it == processes.end()) return std::nullopt;
          return it->second;
        },
        .command_line_of = [this](int pid) { return command_lines[pid]; },
        .on_our_display = [this](int pid) { return !elsewhere.contains(pid); },
        .pipe_answers = [this](const std::string& pipe) { return listening == pipe; },
        .run =
            [this](const std::string& program, const std::vector<std::string>& args, std::chrono::milliseconds) {
              // Recorded before `on_call` changes anything. The program is reported as ended with
              // code 0, so only the pipe and the process list can show whether the request worked.
              calls.push_back({program, args});
              if (on_call) on_call();
              return std::expected<platform::ProgramRun, std::string>(platform::ProgramRun{0, "", ""});
            },
        .end_process = [this](int pid) { ended.push_back(pid); },
        .sleep = [](std::chrono::milliseconds) {},
        .limit = 200ms,
    };
  }

  std::map<int, std::string> processes{{1, "/usr/bin/bash"}, {2, "/usr/lib/libreoffice/program/soffice"}};
  std::map<int, std::vector<std::string>> command_lines;
  std::set<int> elsewhere;  // processes on another display
  std::string listening;
  std::function<void()> on_call;
  std::vector<Call> calls;
  std::vector<int> ended;
};

// Neither default process is a match. Process 40 then is, but on another display, and it must not
// be asked either.
TEST_F(OfficeBridge, NoLibreOfficeRunningOnThisDisplayStartsNothing) {
  EXPECT_EQ(bridge_on(world(), "quillbrook-7"), Bridge::not_running);
  processes[40] = kExe;
  elsewhere.insert(40);
  EXPECT_EQ(bridge_on(world(), "quillbrook-7"), Bridge::not_running);
  EXPECT_TRUE(calls.empty());
}

// Both processes run the same program, and 30 comes first in the list, so taking the first match
// would pick the wrong one. Only 40 has a command line, and its profile among the arguments proves
// which was chosen.
TEST_F(OfficeBridge, TheLibreOfficeOnThisDisplayIsTheOneAsked) {
  processes[30] = kExe;
  elsewhere.insert(30);
  processes[40] = kExe;
  on_call = [this] { listening = "quillbrook-7"; };
  command_lines[40] = {kExe, "-env:UserInstallation=file:///mine"};
  EXPECT_EQ(bridge_on(world(), "quillbrook-7"), Bridge::on);
  ASSERT_EQ(calls.size(), 1U);
  EXPECT_EQ(calls[0].args.front(), "-env:UserInstallation=file:///mine");
}

TEST_F(OfficeBridge, APipeThatAnswersIsUsedAsItIs) {
  processes[40] = kExe;
  listening = "quillbrook-7";
  EXPECT_EQ(bridge_on(world(), "quillbrook-7"), Bridge::on);
  EXPECT_TRUE(calls.empty());
}

// Of the old command line only the profile setting is passed on; without it the call could reach
// an instance with another profile. "--norestore" and the document are left out, and the request
// to listen on the named pipe is added.
TEST_F(OfficeBridge, TheRunningInstanceIsAskedToListenThroughItsOwnProgramAndProfile) {
  processes[40] = kExe;
  command_lines[40] = {kExe, "-env:UserInstallation=file:///home/me/.lo", "--norestore", "/home/me/Book.docx"};
  on_call = [this] { listening = "quillbrook-7"; };
  EXPECT_EQ(bridge_on(world(), "quillbrook-7"), Bridge::on);
  ASSERT_EQ(calls.size(), 1U);
  EXPECT_EQ(calls[0].program, kExe);
  EXPECT_EQ(calls[0].args, (std::vector<std::string>{"-env:UserInstallation=file:///home/me/.lo",
                                                     "--accept=pipe,name=quillbrook-7;urp;"}));
  EXPECT_TRUE(ended.empty());
}

// Process 40 quits during the call and 55 appears, so 55 came from the call and not from the
// writer. It is ended, and the answer is the same as if nothing had been running.
TEST_F(OfficeBridge, ALibreOfficeTheCallStartedAfterTheWritersQuitIsEnded) {
  processes[40] = kExe;
  on_call = [this] {
    processes.erase(40);
    processes[55] = kExe;
  };
  EXPECT_EQ(bridge_on(world(), "quillbrook-7"), Bridge::not_running);
  EXPECT_EQ(ended, std::vector<int>{55});
}

TEST_F(OfficeBridge, APipeThatNeverComesUpIsAnsweredInTime) {
  // Nothing sets `listening` here, so the pipe stays silent until the limit passes.
  processes[40] = kExe;
  EXPECT_EQ(bridge_on(world(), "quillbrook-7"), std::unexpected(std::string("LibreOffice didn't answer in time")));
}

}  // namespace
}  // namespace qb::editor
