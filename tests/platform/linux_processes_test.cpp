// The process list on Linux: a process is found by its exact name only.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "platform/processes.h"
#include "source/temp_folder.h"
#include "support/eventually.h"

extern char** environ;

namespace qb::platform {
namespace {

TEST(LinuxProcesses, AProcessIsFoundByItsExactNameOnly) {
  // A copy of sleep under a name of our own is a process of that name.
  testing::TempFolder folder;
  const std::string name = "qbprobe" + std::to_string(::getpid() % 100000);
  const std::filesystem::path program = folder / name;
  std::filesystem::copy_file("/bin/sleep", program);
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  EXPECT_FALSE(process_running(name));

  std::string seconds = "60";
  char* argv[] = {const_cast<char*>(name.c_str()), seconds.data(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
  // The new process takes its program's name a moment after it starts.
  EXPECT_TRUE(testing::eventually([&] { return process_running(name); }));
  EXPECT_FALSE(process_running(name.substr(0, name.size() - 1)));
  EXPECT_FALSE(process_running(name + "x"));
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  EXPECT_FALSE(process_running(name));
}

TEST(LinuxProcesses, ADetachedProgramRunsInASessionOfItsOwnWithNoneOfOurDescriptors) {
  testing::TempFolder folder;
  const auto report = folder / "report";
  // A descriptor of ours that is not close-on-exec must not reach the program.
  const int leaked = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(leaked, 3);
  // The shell looks at its own descriptors itself, with builtins only: a
  // pipeline or a redirection would have the shell hold descriptors of its
  // own for a moment, and a child listing them could see one.
  const std::string script =
      "sid=$(ps -o sid= -p $$ | tr -d ' '); open=''; n=0; while [ $n -lt 1024 ]; do "
      "if [ -h /proc/$$/fd/$n ]; then open=\"$open $n\"; fi; n=$((n+1)); done; "
      "printf '%s %s%s\\n' \"$sid\" $$ \"$open\" > '" +
      report.string() + ".tmp'; mv '" + report.string() + ".tmp' '" + report.string() + "'";
  ASSERT_TRUE(start_detached("/bin/sh", {"-c", script}));
  ::close(leaked);
  ASSERT_TRUE(testing::eventually([&] { return std::filesystem::exists(report); }));
  std::ifstream in(report);
  std::string session, pid, fds;
  in >> session >> pid;
  std::getline(in >> std::ws, fds);
  EXPECT_EQ(session, pid);  // it leads its own session
  EXPECT_EQ(fds, "0 1 2");  // only the three standard ones
  EXPECT_FALSE(start_detached("/no/such/program", {}));
}

}  // namespace
}  // namespace qb::platform
