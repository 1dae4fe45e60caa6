// A second launch hands over to the running program and ends, whatever the
// running program does with the connection.

#include "platform/single_instance.h"

#include "support/eventually.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace qb::platform {
namespace {

// Stands in for a running program that accepts each connection and closes it
// at once, before reading a word of it.
class ClosingListener {
 public:
  explicit ClosingListener(const std::filesystem::path& socket_path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd_, 64) != 0)
      throw std::runtime_error("the test listener couldn't listen");
    thread_ = std::thread([this] {
      while (!stopping_) {
        pollfd waiting{fd_, POLLIN, 0};
        if (::poll(&waiting, 1, 20) <= 0) continue;
        const int peer = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer >= 0) {
          ::close(peer);
          ++accepted;
        }
      }
    });
  }
  ~ClosingListener() {
    stopping_ = true;
    thread_.join();
    ::close(fd_);
  }

  std::atomic<int> accepted = 0;

 private:
  int fd_ = -1;
  std::atomic<bool> stopping_ = false;
  std::thread thread_;
};

// Runs the calling thread, and the threads it starts, on one processor
// while it lives, as a busy machine would.
class OneProcessor {
 public:
  OneProcessor() {
    ::sched_getaffinity(0, sizeof before_, &before_);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (CPU_ISSET(cpu, &before_)) {
        CPU_SET(cpu, &one);
        break;
      }
    }
    ::sched_setaffinity(0, sizeof one, &one);
  }
  ~OneProcessor() { ::sched_setaffinity(0, sizeof before_, &before_); }

 private:
  cpu_set_t before_{};
};

TEST(SingleInstance, ASecondLaunchSurvivesARunningProgramThatClosesAtOnce) {
  testing::TempDir dir;
  const auto first = claim_single_instance(dir.path(), "qb");
  ASSERT_EQ(first.launch, Launch::first);
  // On one processor the running program, woken by the connection, closes it
  // before the second launch gets to say its word: that used to end the
  // launch by SIGPIPE.
  OneProcessor busy;
  ClosingListener running(dir / "qb.sock");
  for (int launch = 0; launch < 100; ++launch)
    ASSERT_EQ(claim_single_instance(dir.path(), "qb").launch, Launch::handed_over);
  EXPECT_TRUE(testing::eventually([&running] { return running.accepted >= 100; }));
}

}  // namespace
}  // namespace qb::platform
