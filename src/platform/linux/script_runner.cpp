// Runs programs for the native side on Linux: posix_spawn with pipes, both
// output streams drained together so neither can fill up and stall the child,
// and for a timed run the input written in the same loop, so nothing waits
// past the limit.

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <string_view>
#include <system_error>
#include <thread>

#include "platform/script_runner.h"
#include "util/unique_fd.h"

extern char** environ;

namespace qb::platform {
namespace {

using util::unique_fd;

std::string system_words(int error) { return std::system_category().message(error); }

// Linux has neither osascript nor the Mac applications its scripts talk to,
// so a script answers as it does on a Mac where its application is not running.
constexpr std::string_view OSASCRIPT_ANSWER = "{\"error\":\"not-running\"}\n";

struct Pipe {
  unique_fd read_end;
  unique_fd write_end;
};

std::expected<Pipe, std::string> make_pipe() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return std::unexpected(system_words(errno));
  return Pipe{unique_fd(fds[0]), unique_fd(fds[1])};
}

// Standard input is one end of a socket pair rather than a pipe, so writing to
// a child that has already exited fails with EPIPE instead of raising SIGPIPE.
std::expected<Pipe, std::string> make_input_channel() {
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
    return std::unexpected(system_words(errno));
  }
  return Pipe{unique_fd(fds[0]), unique_fd(fds[1])};
}

class FileActions {
 public:
  FileActions() { ::posix_spawn_file_actions_init(&actions_); }
  ~FileActions() { ::posix_spawn_file_actions_destroy(&actions_); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

class SpawnAttributes {
 public:
  SpawnAttributes() { ::posix_spawnattr_init(&attributes_); }
  ~SpawnAttributes() { ::posix_spawnattr_destroy(&attributes_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  posix_spawnattr_t* get() { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

struct Child {
  pid_t pid = 0;
  unique_fd to_child;
  unique_fd from_out;
  unique_fd from_err;
};

// Starts the program with its three standard streams on fresh channels; with
// `own_group`, in a process group of its own so it can be ended whole.
std::expected<Child, std::string> spawn_child(const std::string& program, const std::vector<std::string>& args,
                                              bool own_group) {
  auto in = make_input_channel();
  auto out = make_pipe();
  auto err = make_pipe();
  if (!in) return std::unexpected(in.error());
  if (!out) return std::unexpected(out.error());
  if (!err) return std::unexpected(err.error());

  FileActions actions;
  ::posix_spawn_file_actions_adddup2(actions.get(), in->read_end.get(), STDIN_FILENO);
  ::posix_spawn_file_actions_adddup2(actions.get(), out->write_end.get(), STDOUT_FILENO);
  ::posix_spawn_file_actions_adddup2(actions.get(), err->write_end.get(), STDERR_FILENO);
  // Descriptors other parts of the process opened without close-on-exec stay ours.
  ::posix_spawn_file_actions_addclosefrom_np(actions.get(), STDERR_FILENO + 1);
  SpawnAttributes attributes;
  if (own_group) {
    ::posix_spawnattr_setflags(attributes.get(), POSIX_SPAWN_SETPGROUP);
    ::posix_spawnattr_setpgroup(attributes.get(), 0);
  }

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  Child child;
  int failed = ::posix_spawnp(&child.pid, program.c_str(), actions.get(), attributes.get(), argv.data(), environ);
  if (failed != 0) return std::unexpected(system_words(failed));
  child.to_child = std::move(in->write_end);
  child.from_out = std::move(out->read_end);
  child.from_err = std::move(err->read_end);
  return child;
}

void note_exit(int status, ProgramRun& run) {
  if (WIFEXITED(status)) run.exit_status = WEXITSTATUS(status);
}

// One pass of feeding `input` to the child and collecting both output
// streams: waits at most `wait_ms` (-1: as long as it takes) for any stream
// to be ready and serves the ones that are. Answers false once every stream
// is closed.
bool serve(Child& child, std::string_view input, std::size_t& written, ProgramRun& run, int wait_ms) {
  std::array<pollfd, 3> polls{};
  nfds_t count = 0;
  auto watch = [&](const unique_fd& fd, short events) {
    if (fd) polls[count++] = pollfd{fd.get(), events, 0};
  };
  watch(child.from_out, POLLIN);
  watch(child.from_err, POLLIN);
  watch(child.to_child, POLLOUT);
  if (count == 0) return false;
  if (::poll(polls.data(), count, wait_ms) <= 0) return true;
  std::array<char, 65536> buffer;
  for (nfds_t i = 0; i < count; ++i) {
    if (polls[i].revents == 0) continue;
    int fd = polls[i].fd;
    if (child.to_child && fd == child.to_child.get()) {
      ssize_t n = ::send(fd, input.data() + written, input.size() - written, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) written += static_cast<std::size_t>(n);
      if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == input.size()) child.to_child.reset();
      continue;
    }
    unique_fd& source = child.from_out && fd == child.from_out.get() ? child.from_out : child.from_err;
    std::string& sink = &source == &child.from_out ? run.out : run.err;
    ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n > 0) {
      sink.append(buffer.data(), static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      source.reset();
    }
  }
  return true;
}

// How often a timed run looks whether its program has ended.
constexpr auto POLL_EVERY = std::chrono::milliseconds(50);

class LinuxScriptRunner final : public ScriptRunner {
 public:
  std::expected<ProgramRun, std::string> run(const std::string& program, const std::vector<std::string>& args,
                                             const std::optional<std::string>& input) override {
    if (program == "osascript") return ProgramRun{0, std::string(OSASCRIPT_ANSWER), ""};

    auto child = spawn_child(program, args, false);
    if (!child) return std::unexpected(child.error());

    ProgramRun run;
    const std::string text = input.value_or(std::string());
    if (text.empty()) child->to_child.reset();
    std::size_t written = 0;
    while (serve(*child, text, written, run, -1)) {
    }

    int status = 0;
    pid_t ended = 0;
    do {
      ended = ::waitpid(child->pid, &status, 0);
    } while (ended < 0 && errno == EINTR);
    if (ended == child->pid) note_exit(status, run);
    return run;
  }

  std::expected<ProgramRun, std::string> run_within(const std::string& program, const std::vector<std::string>& args,
                                                    const std::string& input,
                                                    std::chrono::milliseconds limit) override {
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + limit;
    auto child = spawn_child(program, args, true);
    if (!child) return std::unexpected(child.error());
    if (input.empty()) child->to_child.reset();

    auto left_ms = [&] {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
      return static_cast<int>(std::clamp(left, std::chrono::milliseconds(0), POLL_EVERY).count());
    };
    ProgramRun run;
    std::size_t written = 0;
    for (;;) {
      int status = 0;
      const pid_t ended = ::waitpid(child->pid, &status, WNOHANG);
      if (ended == child->pid) {
        note_exit(status, run);
        break;
      }
      if (ended < 0 && errno != EINTR) {
        const std::string words = system_words(errno);
        end_group(child->pid);
        return std::unexpected(words);
      }
      if (clock::now() >= deadline) {
        end_group(child->pid);
        run.timed_out = true;
        return run;
      }
      if (!serve(*child, input, written, run, left_ms())) std::this_thread::sleep_for(POLL_EVERY);
    }
    // What the program printed just before it ended, still within the limit:
    // a process it left behind holding its output cannot keep the caller.
    child->to_child.reset();
    while (clock::now() < deadline && serve(*child, input, written, run, left_ms())) {
    }
    return run;
  }

 private:
  static void end_group(pid_t pid) {
    ::kill(-pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
};

}  // namespace

std::unique_ptr<ScriptRunner> make_script_runner() { return std::make_unique<LinuxScriptRunner>(); }

}  // namespace qb::platform
