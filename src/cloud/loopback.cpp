// The loopback listener: accepts without blocking, reads one request line,
// answers one small page per connection.
#include "cloud/loopback.h"

#include "app/quoted.h"
#include "cloud/form.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

namespace qb::google {
namespace {

// Receives the browser's return from a sign-in on a local port and hands back the authorization
// code. The port is opened first, since its number goes into the redirect address; after that,
// wait_for_code takes connections one at a time, reads the request line, compares its state with
// the expected one and answers with a page. A request that doesn't belong to the sign-in gets a
// 404 and the wait goes on, while a matching code or refusal ends it. The time limit and a newer
// sign-in are noticed between connections.
constexpr std::size_t kRequestLineMax = 4096;
constexpr std::chrono::seconds kReadLimit{5};
// The pause between two looks for a connection, and so about how long an overtaken sign-in runs on
// while no browser calls.
constexpr std::chrono::milliseconds kPass{200};

// Reads errno, so it has to be called before another system call can change it.
std::string system_error(std::string_view what) { return std::string(what) + ": " + std::strerror(errno); }

// Everything is escaped in one pass, so the "&" of an escape just written isn't escaped again.
std::string html_escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// The request's first line, read until its line feed arrives: a browser may
// send it in pieces. At most 4,096 bytes and 5 seconds in all.
std::string read_request_line(int connection) {
  std::string received;
  const auto deadline = std::chrono::steady_clock::now() + kReadLimit;
  while (received.size() < kRequestLineMax && received.find('\n') == std::string::npos) {
    // The time left is worked out afresh each round, so a browser that sends single bytes can't
    // stretch the limit.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    pollfd waiting{.fd = connection, .events = POLLIN, .revents = 0};
    const int ready = ::poll(&waiting, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[kRequestLineMax];
    // Asks only for the room that is left: after 4,000 bytes, at most 96 more are taken.
    const ssize_t n = ::recv(connection, buffer, kRequestLineMax - received.size(), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    received.append(buffer, static_cast<std::size_t>(n));
  }
  // If no line feed came, find gives npos and the whole text is kept, so a line cut short is still
  // examined.
  std::string line = received.substr(0, received.find('\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// Takes the second word of the line: "GET /?code=a HTTP/1.1" gives "/?code=a". A line with fewer
// than two words gives an empty target. Without a third word, target_end is npos and substr stops
// at the end of the line.
std::string target_of(std::string_view line) {
  constexpr std::string_view kSpace = " \t\r\n\f\v";
  const auto method_start = line.find_first_not_of(kSpace);
  if (method_start == std::string_view::npos) return {};
  const auto method_end = line.find_first_of(kSpace, method_start);
  if (method_end == std::string_view::npos) return {};
  const auto target_start = line.find_first_not_of(kSpace, method_end);
  if (target_start == std::string_view::npos) return {};
  const auto target_end = line.find_first_of(kSpace, target_start);
  return std::string(line.substr(target_start, target_end - target_start));
}

}  // namespace

std::expected<Listener, std::string> listen_on_loopback() {
  // Non-blocking, so that accept returns at once when nobody calls and wait_for_code can look at
  // the time limit and the turn.
  util::unique_fd fd(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!fd) return std::unexpected(system_error("Couldn't open the sign-in listener"));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, which getsockname reads back below.
  address.sin_port = 0;
  if (::bind(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd.get(), 8) != 0)
    return std::unexpected(system_error("Couldn't open the sign-in listener"));
  socklen_t length = sizeof address;
  if (::getsockname(fd.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return std::unexpected(system_error("Couldn't read the sign-in listener's port"));
  return Listener{std::move(fd), ntohs(address.sin_port)};
}

Redirect read_redirect(std::string_view request_line, std::string_view expected_state) {
  // A host is put in front because curl parses whole addresses. An empty target still parses, with
  // "/" as its path, and is turned away further down for want of a state.
  const std::string full = "http://127.0.0.1" + target_of(request_line);
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
  if (!url || curl_url_set(url.get(), CURLUPART_URL, full.c_str(), 0) != CURLUE_OK) return {};
  char* path = nullptr;
  if (curl_url_get(url.get(), CURLUPART_PATH, &path, 0) != CURLUE_OK || path == nullptr) return {};
  // Browsers also ask for things like "/favicon.ico" by themselves; such a request must not end
  // the wait.
  const bool root = std::string_view(path) == "/";
  curl_free(path);
  if (!root) return {};
  std::string query;
  if (char* q = nullptr; curl_url_get(url.get(), CURLUPART_QUERY, &q, 0) == CURLUE_OK && q != nullptr) {
    query = q;
    curl_free(q);
  }
  const auto state = cloud::form_value(query, "state");
  // The state is checked before the error and the code, so a request that doesn't carry it can
  // neither finish the sign-in nor cancel it.
  if (!state || *state != expected_state) return {};
  if (auto error = cloud::form_value(query, "error")) return {Redirect::Kind::refused, std::move(*error)};
  if (auto code = cloud::form_value(query, "code")) return {Redirect::Kind::code, std::move(*code)};
  return {};
}

std::string reply_text(std::string_view status, std::string_view message) {
  const std::string body =
      "<!doctype html><meta charset=utf-8><title>Quillbrook</title><body style=\"font:16px "
      "-apple-system,system-ui,sans-serif;margin:3em;text-align:center\"><p>" +
      html_escaped(message) + "</p></body>";
  // Content-Length counts bytes, as size() does: the curly apostrophe in the messages is one
  // character but three bytes in UTF-8.
  return "HTTP/1.1 " + std::string(status) +
         "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

void reply(int connection, std::string_view status, std::string_view message) {
  const std::string text = reply_text(status, message);
  std::size_t sent = 0;
  // send may take only part of the text, so the rest goes out in further rounds. A failure is
  // dropped, because the sign-in's outcome doesn't depend on the page being shown.
  while (sent < text.size()) {
    // A browser that hangs up must not end the program with SIGPIPE.
    const ssize_t n = ::send(connection, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

std::expected<std::string, std::string> wait_for_code(const Listener& listener, std::string_view expected_state,
                                                      std::chrono::seconds limit, const StillCurrent& current,
                                                      std::string_view service, util::Clock& clock) {
  const auto start = clock.now();
  // Nothing notifies this condition. It and the lock are there only because the clock's wait takes
  // them, which makes the pause follow the clock passed in.
  std::mutex sleep_lock;
  std::condition_variable_any never_woken;
  while (current()) {
    if (clock.now() - start > limit) return std::unexpected(std::string("Sign-in took too long; try again."));
    // On Linux an accepted connection doesn't inherit the listener's non-blocking mode, so send in
    // reply can wait for room.
    util::unique_fd connection(::accept4(listener.fd.get(), nullptr, nullptr, SOCK_CLOEXEC));
    if (!connection) {
      // EAGAIN is the usual case, no browser yet. An interrupted call or a connection dropped
      // before it was accepted doesn't harm the listener either, so these are tried again after
      // the pause.
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ECONNABORTED) {
        std::unique_lock hold(sleep_lock);
        clock.wait_until(hold, never_woken, clock.now() + kPass);
        continue;
      }
      return std::unexpected(system_error("The sign-in listener failed"));
    }
    const std::string line = read_request_line(connection.get());
    const Redirect redirect = read_redirect(line, expected_state);
    switch (redirect.kind) {
      // This continue belongs to the while loop; the connection closes as its round ends.
      case Redirect::Kind::not_ours: reply(connection.get(), "404 Not Found", ""); continue;
      case Redirect::Kind::refused:
        reply(connection.get(), "200 OK", "Quillbrook wasn\u2019t signed in. You can close this tab.");
        // access_denied is OAuth's code for a writer who declined, so it gets a plain message in
        // place of the raw code.
        if (redirect.value == "access_denied") return std::unexpected(std::string("Sign-in was cancelled."));
        // The text comes out of the browser's query and may end up in the log, so its control
        // characters are escaped first.
        return std::unexpected(std::string(service) + " said: " + app::controls_escaped(redirect.value));
      case Redirect::Kind::code:
        reply(connection.get(), "200 OK",
              "Quillbrook is signed in to " + std::string(service) + ". You can close this tab.");
        return redirect.value;
    }
  }
  // Reached only once current() is false, through a newer sign-in or a sign-out.
  return std::unexpected(std::string(kNewerSignIn));
}

}  // namespace qb::google
