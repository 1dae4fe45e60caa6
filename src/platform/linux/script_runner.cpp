// Runs programs for the native side on Linux: posix_spawn with pipes, both
// output streams drained together so neither can fill up and stall the child.

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string_view>
#include <system_error>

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

// Feeds `input` to the child and collects both output streams until the
// child closes them.
void exchange(unique_fd& to_child, std::string_view input, unique_fd& from_out, unique_fd& from_err, ProgramRun& run) {
  std::size_t written = 0;
  if (to_child && input.empty()) to_child.reset();
  if (to_child) ::fcntl(to_child.get(), F_SETFL, O_NONBLOCK);
  std::array<char, 65536> buffer;
  while (from_out || from_err || to_child) {
    std::array<pollfd, 3> polls{};
    nfds_t count = 0;
    auto watch = [&](const unique_fd& fd, short events) {
      if (fd) polls[count++] = pollfd{fd.get(), events, 0};
    };
    watch(from_out, POLLIN);
    watch(from_err, POLLIN);
    watch(to_child, POLLOUT);
    if (::poll(polls.data(), count, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (nfds_t i = 0; i < count; ++i) {
      if (polls[i].revents == 0) continue;
      int fd = polls[i].fd;
      if (to_child && fd == to_child.get()) {
        ssize_t n = ::send(fd, input.data() + written, input.size() - written, MSG_NOSIGNAL);
        if (n > 0) written += static_cast<std::size_t>(n);
        if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == input.size()) to_child.reset();
        continue;
      }
      unique_fd& source = from_out && fd == from_out.get() ? from_out : from_err;
      std::string& sink = &source == &from_out ? run.out : run.err;
      ssize_t n = ::read(fd, buffer.data(), buffer.size());
      if (n > 0) {
        sink.append(buffer.data(), static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        source.reset();
      }
    }
  }
}

class LinuxScriptRunner final : public ScriptRunner {
 public:
  std::expected<ProgramRun, std::string> run(const std::string& program, const std::vector<std::string>& args,
                                             const std::optional<std::string>& input) override {
    if (program == "osascript") return ProgramRun{0, std::string(OSASCRIPT_ANSWER), ""};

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

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    int failed = ::posix_spawnp(&pid, program.c_str(), actions.get(), nullptr, argv.data(), environ);
    if (failed != 0) return std::unexpected(system_words(failed));
    in->read_end.reset();
    out->write_end.reset();
    err->write_end.reset();

    ProgramRun run;
    exchange(in->write_end, input.value_or(std::string()), out->read_end, err->read_end, run);

    int status = 0;
    pid_t ended = 0;
    do {
      ended = ::waitpid(pid, &status, 0);
    } while (ended < 0 && errno == EINTR);
    if (ended == pid && WIFEXITED(status)) run.exit_status = WEXITSTATUS(status);
    return run;
  }
};

}  // namespace

std::unique_ptr<ScriptRunner> make_script_runner() { return std::make_unique<LinuxScriptRunner>(); }

}  // namespace qb::platform
