// The cloud requests' HTTPS client on libcurl, one hop at a time.
#include "cloud/agent.h"

#include "app/config.h"
#include "app/quoted.h"
#include "cloud/address.h"
#include "util/web_address.h"

#include <curl/curl.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <cstdio>
#include <memory>
#include <mutex>

namespace qb::google {
namespace {

using Curl = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using HeaderList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

// send() calls this before it makes a handle. call_once lets one thread do libcurl's global set-up
// while others that arrive meanwhile wait for it to finish.
void init_curl_once() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What on_body gathers during one hop. send() makes a new one for each hop, so a redirect's own
// body never runs into the final answer.
struct Reading {
  std::string body;
  std::size_t max_bytes = 0;
  bool too_large = false;
};

// libcurl's write callback, called once for each piece of the body. Returning fewer bytes than it
// was given makes libcurl stop the transfer, and too_large tells send() why.
std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto* reading = static_cast<Reading*>(user);
  const std::size_t length = size * count;
  // A body of exactly max_bytes passes. With a cap of 10 and 8 bytes held, a piece of 2 is kept
  // and a piece of 3 ends the transfer, with no part of it added.
  if (reading->body.size() + length > reading->max_bytes) {
    reading->too_large = true;
    return 0;
  }
  reading->body.append(data, length);
  return length;
}

// Adds the tests' certificate authority to the connection's trust store,
// which already holds the system's.
CURLcode add_test_ca(CURL*, void* ssl_ctx, void* user) {
  // The pointer is the one send() sets as CURLOPT_SSL_CTX_DATA. An error returned from here fails
  // the connection.
  const auto* path = static_cast<const std::filesystem::path*>(user);
  std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(path->c_str(), "r"), &std::fclose);
  if (!file) return CURLE_SSL_CACERT_BADFILE;
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(ssl_ctx));
  bool added = false;
  // Reads certificates until PEM_read_X509 finds no more. The store takes its own reference, so
  // this one is freed each time. The add stands left of the ||, so it runs for every certificate
  // even after one has succeeded. A file that yields none is an error.
  while (X509* cert = PEM_read_X509(file.get(), nullptr, nullptr, nullptr)) {
    added = X509_STORE_add_cert(store, cert) == 1 || added;
    X509_free(cert);
  }
  return added ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
}

// Other 3xx statuses, 304 for one, are not followed and go back to the caller as answers.
bool is_redirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// 10485760 reads "10 MiB", while 1500000, no whole number of MiB, reads "1500000 bytes".
std::string size_text(std::size_t bytes) {
  if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MiB";
  return std::to_string(bytes) + " bytes";
}

// The casts matter: std::tolower is undefined for a negative char other than EOF.
bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool has_header(const std::vector<std::pair<std::string, std::string>>& headers, std::string_view name) {
  return std::ranges::any_of(headers, [&](const auto& header) { return same_name(header.first, name); });
}

}  // namespace

// Only the test certificate file comes from the settings. The time limit and size cap keep their
// defaults, and hop_allowed stays empty until a caller sets it.
Agent agent(const app::CloudSettings& settings) { return Agent{.test_ca_file = settings.test_ca_file}; }

std::expected<DriveAnswer, SendFailure> send(const HttpRequest& request, const Agent& agent) {
  init_curl_once();
  Curl curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) return std::unexpected(SendFailure{"couldn't start a request"});
  const std::string user_agent = "Quillbrook/" + std::string(app::kVersion);
  // Taken once, before the first hop, so redirects share the time: with a limit of 30 seconds, a
  // first hop of 12 leaves 18 for the rest.
  const auto deadline = std::chrono::steady_clock::now() + agent.time_limit;
  const auto first = cloud::parse_address(request.url);
  if (!first) return std::unexpected(SendFailure{"not a web address: " + app::quoted_literal(request.url)});
  const std::string first_origin = first->origin();

  // Working copies, since a redirect changes the address and may change the method and drop the
  // body.
  std::string address = request.url;
  std::string method = request.method;
  std::optional<std::string> body = request.body;
  // The loop has no end condition: a turn either returns or sets the address for the next hop.
  for (int hop = 0;; ++hop) {
    const auto parsed = cloud::parse_address(address);
    if (!parsed) return std::unexpected(SendFailure{"not a web address: " + app::quoted_literal(address)});
    if (parsed->scheme != "https")
      return std::unexpected(SendFailure{"Won't follow " + app::quoted_literal(address) + ": it isn't https", true});
    const bool loopback = util::is_loopback_host(parsed->host);
    // Compared with the first address, not the previous hop, so a chain that comes back to the
    // first origin carries the authorization header again.
    const bool same_origin = parsed->origin() == first_origin;

    curl_slist* list = nullptr;
    for (const auto& [name, value] : request.headers) {
      // A token meant for one host never goes to another after a redirect.
      if (!same_origin && same_name(name, "authorization")) continue;
      // The body is gone once a redirect has turned the request into a GET, and its content type
      // goes with it.
      if (!body && same_name(name, "content-type")) continue;
      std::string line = name;
      // libcurl sends "Name;" as a header with an empty value, but takes "Name:" as an order to
      // leave that header out.
      line += value.empty() ? ";" : ": ";
      line += value;
      list = curl_slist_append(list, line.c_str());
    }
    // libcurl would add a form content type to a body the caller did not
    // label, and wait for "100 Continue" before a large one.
    if (body && !has_header(request.headers, "content-type")) list = curl_slist_append(list, "Content-Type:");
    list = curl_slist_append(list, "Expect:");
    // libcurl keeps only the pointer to the list, so the owner must live until the transfer is
    // over.
    HeaderList headers(list, &curl_slist_free_all);

    Reading reading{.max_bytes = agent.max_bytes};
    char curl_error[CURL_ERROR_SIZE] = {0};
    CURL* c = curl.get();
    // Clears the previous hop's options but keeps open connections for reuse. Without it a GET
    // after a 303 would still carry the old body, and a loopback hop's proxy and certificate
    // settings would carry over to the next host.
    curl_easy_reset(c);
    curl_easy_setopt(c, CURLOPT_URL, address.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    // Redirects are followed by this loop instead, so that each address is checked and the headers
    // are chosen anew for it.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, user_agent.c_str());
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.c_str());
    if (body) {
      // The size has to be set before the copy. Otherwise libcurl measures the body as a C string
      // and cuts it at the first null byte.
      curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
      curl_easy_setopt(c, CURLOPT_COPYPOSTFIELDS, body->c_str());
    }
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    // An empty proxy turns off even one named in the environment, so a loopback request goes
    // straight to this machine.
    if (loopback) curl_easy_setopt(c, CURLOPT_PROXY, "");
    if (loopback && agent.test_ca_file) {
      curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, add_test_ca);
      curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, &*agent.test_ca_file);
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Less than a millisecond rounds down to 0, which libcurl would take as no time limit at all.
    if (left.count() <= 0) return std::unexpected(SendFailure{"no answer within the time limit"});
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
    // Stops early when the server announces a length over the cap; on_body covers answers that
    // announce none.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(agent.max_bytes));
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, curl_error);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &reading);

    const CURLcode result = curl_easy_perform(c);
    // Asked before the general failure check, because libcurl reports a transfer stopped by
    // on_body as a plain write error.
    if (reading.too_large || result == CURLE_FILESIZE_EXCEEDED)
      return std::unexpected(SendFailure{"the answer is larger than " + size_text(agent.max_bytes)});
    if (result == CURLE_PARTIAL_FILE)
      return std::unexpected(SendFailure{"the answer was cut short: " + app::controls_escaped(curl_error)});
    if (result != CURLE_OK) {
      // The buffer starts empty, so an empty one means libcurl left no details and its general
      // text for the code is used. If part of the body had arrived, as when time runs out midway,
      // the text says the answer was cut short.
      std::string why = curl_error[0] != '\0' ? std::string(curl_error) : curl_easy_strerror(result);
      if (!reading.body.empty()) why.insert(0, "the answer was cut short: ");
      return std::unexpected(SendFailure{app::controls_escaped(why)});
    }
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    if (!request.follow_redirects || !is_redirect(status))
      return DriveAnswer{static_cast<std::uint16_t>(status), std::move(reading.body)};

    // libcurl resolves the Location header into a full address and owns the string, so it is
    // copied before the handle is used again. It is null when the redirect names no location, and
    // then the 3xx itself is the answer.
    char* next = nullptr;
    curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &next);
    if (next == nullptr) return DriveAnswer{static_cast<std::uint16_t>(status), std::move(reading.body)};
    // Hop 0 is the first request, so with a limit of 10 ten redirects are followed and the
    // eleventh is an error.
    if (hop >= kMaxRedirects) return std::unexpected(SendFailure{"too many redirects"});
    const std::string next_address(next);
    const auto next_parsed = cloud::parse_address(next_address);
    // Checked before hop_allowed, which is therefore asked only about https addresses that can be
    // parsed.
    if (!next_parsed || next_parsed->scheme != "https")
      return std::unexpected(
          SendFailure{"Won't follow " + app::quoted_literal(next_address) + ": it isn't https", true});
    if (agent.hop_allowed)
      if (auto refused = agent.hop_allowed(next_address)) return std::unexpected(SendFailure{*refused, true});
    // As browsers do: a 303, and a 301 or 302 after a POST, go on as a GET without the body.
    if (status == 303 || ((status == 301 || status == 302) && method == "POST")) {
      method = "GET";
      body.reset();
    }
    address = next_address;
  }
}

}  // namespace qb::google
