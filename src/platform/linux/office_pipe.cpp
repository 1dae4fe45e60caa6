// LibreOffice's named pipes on Linux are local sockets under /tmp, named
// "OSL_PIPE_<uid>_<pipe name>"; one answers when a connection is accepted.

#include "platform/office_pipe.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "util/unique_fd.h"

namespace qb::platform {

std::string office_pipe_name() { return "quillbrook-" + std::to_string(::getuid()); }

bool office_pipe_answers(std::string_view name) {
  const std::string path = "/tmp/OSL_PIPE_" + std::to_string(::getuid()) + "_" + std::string(name);
  sockaddr_un address{};
  if (path.size() >= sizeof(address.sun_path)) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const util::unique_fd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!socket) return false;
  return ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
}

}  // namespace qb::platform
