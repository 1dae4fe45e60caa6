// The test server: blocking sockets on one thread, OpenSSL for HTTPS.
#include "support/http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace qb::testing {
namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Cert = std::unique_ptr<X509, decltype(&X509_free)>;

// An upper bound on the serving loop, checked between connections, so a server whose test is stuck
// does not listen forever.
constexpr auto kLifetime = std::chrono::minutes(5);

Key new_key() { return Key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"), &EVP_PKEY_free); }

// The context names issuer and subject for extensions that refer to them. X509_add_ext stores a
// copy, so the extension made here is freed; -1 appends it at the end.
void add_extension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  X509_add_ext(cert, extension, -1);
  X509_EXTENSION_free(extension);
}

// A null issuer makes the certificate self-signed: it names itself as issuer, and the caller
// passes its own key as issuer_key.
Cert new_cert(EVP_PKEY* key, const char* name, X509* issuer, EVP_PKEY* issuer_key, bool ca) {
  Cert cert(X509_new(), &X509_free);
  // Versions count from zero, so 2 means X.509 v3, which extensions need.
  X509_set_version(cert.get(), 2);
  // The two certificates share an issuer, so their serial numbers must differ.
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), ca ? 1 : 2);
  // Valid from an hour ago, which tolerates small clock differences, to a day from now.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* subject = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(name), -1, -1, 0);
  X509_set_issuer_name(cert.get(), issuer != nullptr ? X509_get_subject_name(issuer) : subject);
  X509* signer = issuer != nullptr ? issuer : cert.get();
  if (ca) {
    add_extension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
    add_extension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    add_extension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
    // Clients check an IP address against this entry, so it must match the host in url().
    add_extension(cert.get(), signer, NID_subject_alt_name, "IP:127.0.0.1");
    add_extension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
  }
  // Signing comes last because the signature covers every field and extension set above.
  X509_sign(cert.get(), issuer_key, EVP_sha256());
  return cert;
}

// Reads up to the blank line that ends the headers; a body is not waited for. The whole text is
// searched each time because the blank line may be split between two reads. The client closing
// early, an error or more than 65536 bytes without an end gives false.
bool read_request(int fd, SSL* tls, std::string& request) {
  char buffer[4096];
  while (request.find("\r\n\r\n") == std::string::npos) {
    const int n =
        tls != nullptr ? SSL_read(tls, buffer, sizeof buffer) : static_cast<int>(::read(fd, buffer, sizeof buffer));
    if (n <= 0 || request.size() > 65536) return false;
    request.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

// False once the client has hung up (which never raises SIGPIPE here).
bool write_all(int fd, SSL* tls, std::string_view bytes) {
  std::size_t sent = 0;
  // One call may take only part of the bytes, so the loop goes on from where the last one stopped.
  while (sent < bytes.size()) {
    const int n = tls != nullptr ? SSL_write(tls, bytes.data() + sent, static_cast<int>(bytes.size() - sent))
                                 : static_cast<int>(::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL));
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

std::string reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    default: return "Status";
  }
}

}  // namespace

HttpTestServer::HttpTestServer(Scheme scheme) : scheme_(scheme) {
  std::string pattern = (std::filesystem::temp_directory_path() / "qb-http-XXXXXX").string();
  folder_ = ::mkdtemp(pattern.data());
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // Loopback only, with the port left at 0 so that the system picks a free one; getsockname then
  // reads it back. Tests running side by side thus don't clash.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 16) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("the test server couldn't listen");
  port_ = ntohs(address.sin_port);
  // The certificates must be ready before the thread starts, since handle() reads tls_ without the
  // lock.
  if (scheme_ == Scheme::https) make_tls();
  thread_ = std::thread([this] { serve(); });
}

HttpTestServer::~HttpTestServer() {
  {
    // Clearing held_ and setting stopping_ wakes a request waiting in handle(). The thread is
    // joined before the listener closes, because serve() is still polling it.
    std::lock_guard hold(lock_);
    stopping_ = true;
    held_ = false;
  }
  changed_.notify_all();
  thread_.join();
  ::close(listener_);
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

void HttpTestServer::make_tls() {
  const Key ca_key = new_key();
  const Cert ca = new_cert(ca_key.get(), "Quillbrook test CA", nullptr, ca_key.get(), true);
  const Key key = new_key();
  const Cert cert = new_cert(key.get(), "127.0.0.1", ca.get(), ca_key.get(), false);
  // Only the authority's certificate is written out, for clients to trust; the keys stay in
  // memory.
  ca_file_ = folder_ / "ca.pem";
  FILE* out = std::fopen(ca_file_.c_str(), "w");
  PEM_write_X509(out, ca.get());
  std::fclose(out);
  tls_.reset(SSL_CTX_new(TLS_server_method()));
  SSL_CTX_use_certificate(tls_.get(), cert.get());
  SSL_CTX_use_PrivateKey(tls_.get(), key.get());
}

// Replaces an earlier answer for the same path. A request already held still gets the new one,
// since handle() looks it up after the wait.
void HttpTestServer::answer(const std::string& path, Answer answer) {
  std::lock_guard hold(lock_);
  answers_[path] = std::move(answer);
}

std::string HttpTestServer::url(std::string_view path) const {
  return std::string(scheme_ == Scheme::https ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) +
         std::string(path);
}

// Counts a request once its headers are read, before its answer goes out, so a test can see that a
// held request has arrived.
int HttpTestServer::requests(const std::string& path) const {
  std::lock_guard hold(lock_);
  const auto found = counts_.find(path);
  return found == counts_.end() ? 0 : found->second;
}

void HttpTestServer::hold() {
  std::lock_guard hold(lock_);
  held_ = true;
}

void HttpTestServer::release() {
  {
    std::lock_guard hold(lock_);
    held_ = false;
  }
  changed_.notify_all();
}

// Serves one connection at a time, so a held or slow answer keeps later clients waiting in the
// listen queue.
void HttpTestServer::serve() {
  const auto give_up = std::chrono::steady_clock::now() + kLifetime;
  for (;;) {
    {
      std::lock_guard hold(lock_);
      if (stopping_ || std::chrono::steady_clock::now() > give_up) return;
    }
    pollfd waiting{listener_, POLLIN, 0};
    // The 50 ms limit is how soon an idle server notices stopping_ or the end of its lifetime.
    if (::poll(&waiting, 1, 50) <= 0) continue;
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    handle(fd);
    ::close(fd);
  }
}

void HttpTestServer::handle(int fd) {
  std::unique_ptr<SSL, decltype(&SSL_free)> tls(nullptr, &SSL_free);
  if (tls_) {
    tls.reset(SSL_new(tls_.get()));
    SSL_set_fd(tls.get(), fd);
    if (SSL_accept(tls.get()) != 1) return;
  }
  std::string request;
  if (!read_request(fd, tls.get(), request)) return;
  // The path lies between the first two spaces: "GET /a HTTP/1.1" has them at 3 and 6, giving
  // substr(4, 2), "/a". A query stays part of the path, so answers and counts must be keyed with
  // it.
  const auto first_space = request.find(' ');
  const auto second_space = request.find(' ', first_space + 1);
  const std::string path = request.substr(first_space + 1, second_space - first_space - 1);
  // Sent for a path without a set answer, which is counted all the same.
  Answer answer{.status = 404, .body = "not here"};
  {
    std::unique_lock hold(lock_);
    ++counts_[path];
    // The wait releases the lock, so release(), answer() and requests() work while a request is
    // held.
    changed_.wait(hold, [this] { return !held_ || stopping_; });
    if (const auto found = answers_.find(path); found != answers_.end()) answer = found->second;
  }
  std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " " + reason(answer.status) + "\r\n";
  // An endless answer has no length, so the client reads on until the connection closes.
  if (!answer.endless) head += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
  head += "Connection: close\r\n";
  for (const auto& [name, value] : answer.headers) head += name + ": " + value + "\r\n";
  head += "\r\n";
  // The head goes out at once and then the body byte by byte: 3 bytes with a 100 ms pause take
  // about 300 ms. stopping() is asked before each byte so that the destructor need not wait for a
  // long body.
  if (answer.byte_pause.count() > 0) {
    if (!write_all(fd, tls.get(), head)) return;
    for (const char byte : answer.body) {
      if (stopping() || !write_all(fd, tls.get(), std::string_view(&byte, 1))) return;
      std::this_thread::sleep_for(answer.byte_pause);
    }
  } else if (!write_all(fd, tls.get(), head + answer.body)) {
    return;
  }
  // After the given body, blocks of 64 KiB follow until the client hangs up or the server stops.
  if (answer.endless) {
    const std::string more(64 * 1024, 'x');
    while (!stopping() && write_all(fd, tls.get(), more)) {
    }
    return;
  }
  // Sends the TLS closing notice, by which the client can tell a complete answer from one cut off.
  if (tls) SSL_shutdown(tls.get());
}

bool HttpTestServer::stopping() const {
  std::lock_guard hold(lock_);
  return stopping_;
}

}  // namespace qb::testing
