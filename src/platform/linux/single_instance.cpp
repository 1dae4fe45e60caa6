// flock on <name>.lock plus an AF_UNIX socket <name>.sock beside it. The
// running program accepts on the socket from the main loop; a second launch
// connects, says "show" and ends.
#include "platform/single_instance.h"

#include "util/unique_fd.h"

#include <glib-unix.h>
#include <glib.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace qb::platform {
namespace {

using util::unique_fd;

bool socket_address(const std::filesystem::path& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  const auto text = path.string();
  if (text.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return true;
}

bool say_show(const std::filesystem::path& socket_path) {
  sockaddr_un address{};
  if (!socket_address(socket_path, address)) return false;
  unique_fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd) return false;
  if (::connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return false;
  // The running program closes the connection as soon as it has accepted it;
  // a close that beats this send must fail the send, not end this process.
  return ::send(fd.get(), "show\n", 5, MSG_NOSIGNAL) == 5;
}

class UnixSingleInstance final : public SingleInstance {
 public:
  UnixSingleInstance(unique_fd lock, std::filesystem::path socket_path)
      : lock_(std::move(lock)), socket_path_(std::move(socket_path)) {}

  ~UnixSingleInstance() override {
    if (source_ != 0) g_source_remove(source_);
  }

  void listen(std::function<void()> on_second_launch) override {
    on_second_launch_ = std::move(on_second_launch);
    sockaddr_un address{};
    if (!socket_address(socket_path_, address)) return;
    ::unlink(socket_path_.c_str());  // a stale socket of a program that ended
    listener_.reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!listener_) return;
    if (::bind(listener_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_.get(), 8) != 0) {
      listener_.reset();
      return;
    }
    ::chmod(socket_path_.c_str(), 0600);
    source_ = g_unix_fd_add(listener_.get(), G_IO_IN, &UnixSingleInstance::on_connection, this);
  }

  void release() override {
    if (source_ != 0) g_source_remove(source_);
    source_ = 0;
    listener_.reset();
    lock_.reset();
  }

 private:
  static gboolean on_connection(gint, GIOCondition, gpointer self_ptr) {
    auto* self = static_cast<UnixSingleInstance*>(self_ptr);
    for (;;) {
      unique_fd peer(::accept4(self->listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
      if (!peer) break;
      // The second launch's words do not matter: any connection means "show".
      if (self->on_second_launch_) self->on_second_launch_();
    }
    return G_SOURCE_CONTINUE;
  }

  unique_fd lock_;
  std::filesystem::path socket_path_;
  unique_fd listener_;
  guint source_ = 0;
  std::function<void()> on_second_launch_;
};

}  // namespace

std::filesystem::path runtime_folder(const std::filesystem::path& fallback) {
  if (const char* dir = std::getenv("XDG_RUNTIME_DIR"); dir != nullptr && dir[0] == '/') return dir;
  return fallback;
}

InstanceClaim claim_single_instance(const std::filesystem::path& folder, const std::string& name) {
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  const auto lock_path = folder / (name + ".lock");
  const auto socket_path = folder / (name + ".sock");
  unique_fd lock(::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (lock && ::flock(lock.get(), LOCK_EX | LOCK_NB) == 0)
    return {Launch::first, std::make_unique<UnixSingleInstance>(std::move(lock), socket_path)};
  if (!lock) {
    // Without a lock file no hand-over is possible; run on our own.
    return {Launch::first, std::make_unique<UnixSingleInstance>(unique_fd(), socket_path)};
  }
  // The running program may still be starting: give its socket a moment.
  for (int attempt = 0; attempt < 40; ++attempt) {
    if (say_show(socket_path)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return {Launch::handed_over, nullptr};
}

}  // namespace qb::platform
