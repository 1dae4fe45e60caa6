#pragma once
// A small HTTP or HTTPS server on 127.0.0.1 for tests: canned answers by path,
// requests counted, connections served one at a time. HTTPS uses a CA and a
// server certificate made when the server starts. It stops when dropped, or
// by itself after a few minutes should a test forget it.

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <openssl/ssl.h>

namespace qb::testing {

class HttpTestServer {
 public:
  struct Answer {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    // A hostile server: the body one byte at a time with this pause between
    // bytes, or (endless) without a length and without end until the client
    // hangs up.
    std::chrono::milliseconds byte_pause{0};
    bool endless = false;
  };

  enum class Scheme { http, https };

  explicit HttpTestServer(Scheme scheme = Scheme::http);
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  void answer(const std::string& path, Answer answer);
  // "http://127.0.0.1:<port><path>" (https for an HTTPS server).
  std::string url(std::string_view path) const;
  int requests(const std::string& path) const;
  // The CA certificate (PEM) that signed an HTTPS server's certificate.
  const std::filesystem::path& ca_file() const { return ca_file_; }

  // While held, requests are read and counted but not answered.
  void hold();
  void release();

 private:
  void serve();
  void handle(int fd);
  bool stopping() const;
  void make_tls();

  Scheme scheme_;
  int listener_ = -1;
  int port_ = 0;
  std::filesystem::path folder_;
  std::filesystem::path ca_file_;
  std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> tls_{nullptr, &SSL_CTX_free};
  mutable std::mutex lock_;
  std::condition_variable changed_;
  std::map<std::string, Answer> answers_;
  std::map<std::string, int> counts_;
  bool held_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace qb::testing
