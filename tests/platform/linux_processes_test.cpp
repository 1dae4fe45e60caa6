// The process list on Linux: a process is found by its exact name only.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

}  // namespace
}  // namespace qb::platform
