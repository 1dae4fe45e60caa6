/*
 * Socket and address helpers for tests that stand in for the browser. A test takes redirect_uri
 * from the authorization address with query_field, its port with port_in, and gives that to
 * ask_loopback, which connects through connect_loopback. The calls block, so the sign-in has to
 * run on another thread.
 */
#pragma once
// Plays a browser by hand against the sign-in's loopback listener: connects,
// sends the request in the pieces given and reads the whole answer.

#include "cloud/form.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace qb::testing {

// The caller owns the descriptor and closes it. A result of -1 also serves as proof that nothing
// listens on the port any more.
inline int connect_loopback(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Returns only when the listener closes the connection or reading fails, since the end of the
// answer is taken from that and not from its Content-Length.
inline std::string ask_loopback(int port, const std::vector<std::string>& pieces,
                                std::chrono::milliseconds pause = std::chrono::milliseconds(150)) {
  const int fd = connect_loopback(port);
  if (fd < 0) return "no connection";
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    // The pause keeps the pieces apart, so that the listener is likely to read them one by one.
    if (i > 0) std::this_thread::sleep_for(pause);
    ::send(fd, pieces[i].data(), pieces[i].size(), MSG_NOSIGNAL);
  }
  std::string answer;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) answer.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  return answer;
}

// A query field of an address ("redirect_uri", "state").
inline std::string query_field(const std::string& url, const std::string& name) {
  // An address without a question mark has no fields. A missing field and an empty one both come
  // back as "".
  const auto query = url.find('?');
  return cloud::form_value(query == std::string::npos ? "" : url.substr(query + 1), name).value_or("");
}

// The last colon is the one before the port, not the one in "http:". With no digits after it, stoi
// throws.
inline int port_in(const std::string& loopback_address) {
  return std::stoi(loopback_address.substr(loopback_address.rfind(':') + 1));
}

}  // namespace qb::testing
