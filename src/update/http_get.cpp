// libcurl, one hop at a time so every redirect is checked before it is followed.
#include "update/http_get.h"

#include "app/config.h"
#include "util/web_address.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

namespace qb::update {
namespace {

using CurlUrl = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;
using Curl = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

// libcurl's global setup has to be complete before a handle is made. call_once runs it a single
// time and makes other threads wait until it is done.
void init_curl_once() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What on_body needs for one hop. libcurl reports any refusal by the callback as the same write
// error, so the two flags carry the real reason back to http_get.
struct Transfer {
  CURL* curl;
  const std::function<bool(std::string_view)>* sink;
  std::size_t max_bytes;
  std::size_t* received;  // over every hop of one request
  bool too_large = false;
  bool sink_stopped = false;
};

// Called by libcurl for each piece of a body. Returning less than `length` aborts the transfer,
// which is how both the size limit and the sink stop it.
std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t length = size * count;
  // A redirect's or an error's own page is never used, but it is read, so it
  // counts like the body wanted: an endless one must not hold the request.
  *transfer->received += length;
  if (*transfer->received > transfer->max_bytes) {
    transfer->too_large = true;
    return 0;
  }
  // The headers come before the body, so the status is known by now. Only a 200 reaches the sink;
  // other bodies are taken in and dropped.
  long status = 0;
  curl_easy_getinfo(transfer->curl, CURLINFO_RESPONSE_CODE, &status);
  if (status != 200) return length;
  if (!(*transfer->sink)(std::string_view(data, length))) {
    transfer->sink_stopped = true;
    return 0;
  }
  return length;
}

// Division rounds down: 1572864 bytes reads "1 MB" and 65536 reads "64 KB".
std::string size_text(std::size_t bytes) {
  if (bytes >= 1024 * 1024) return std::to_string(bytes / (1024 * 1024)) + " MB";
  return std::to_string(bytes / 1024) + " KB";
}

struct Address {
  std::string scheme;
  std::string host;  // lower case, without a final dot
};

// Uses libcurl's own parser, so the host judged here is the host the request will go to. With
// flags of 0, text without a scheme is refused, not completed by a guess.
std::expected<Address, std::string> parse_address(std::string_view text) {
  CurlUrl url(curl_url(), &curl_url_cleanup);
  if (!url) return std::unexpected(std::string("out of memory"));
  const std::string address(text);
  if (curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK)
    return std::unexpected("not a web address: " + address);
  const auto scheme = util::url_part(url.get(), CURLUPART_SCHEME);
  const auto host = util::url_part(url.get(), CURLUPART_HOST);
  if (!scheme || !host || host->empty()) return std::unexpected("not a web address: " + address);
  // Brought to one spelling before the comparisons, so "LOCALHOST." is recognised as loopback and
  // a final dot can't get a reserved name past check_address.
  std::string name = util::lowercase_ascii(*host);
  while (!name.empty() && name.back() == '.') name.pop_back();
  if (*scheme == "https" || (*scheme == "http" && util::is_loopback_host(name))) return Address{*scheme, name};
  return std::unexpected("not a secure (https) address: " + address);
}

}  // namespace

// Judges the form alone: unlike check_address it accepts a reserved ".invalid" name. Neither of
// them touches the network.
std::expected<void, std::string> check_address_form(std::string_view url) {
  auto address = parse_address(url);
  if (!address) return std::unexpected(address.error());
  return {};
}

std::expected<void, std::string> check_address(std::string_view url) {
  auto address = parse_address(url);
  if (!address) return std::unexpected(address.error());
  // Reserved for names that must never resolve: refused before any lookup.
  if (address->host == "invalid" || address->host.ends_with(".invalid"))
    return std::unexpected(address->host + " is a reserved name that no server answers to");
  return {};
}

std::expected<void, std::string> http_get(std::string_view url, const HttpLimits& limits, const HttpTrust& trust,
                                          const std::function<bool(std::string_view)>& sink) {
  init_curl_once();
  Curl curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) return std::unexpected(std::string("couldn't start a download"));
  const std::string agent = "Quillbrook/" + std::string(app::kVersion);
  std::string address(url);
  // Declared outside the loop so that max_bytes covers the whole chain: with a limit of 64 KB, a
  // redirect page of 10 KB leaves 54 KB for the hops after it.
  std::size_t received = 0;
  for (int hop = 0;; ++hop) {
    // Runs before each request, so a redirect target passes the same rules as the first address;
    // one leading from https to plain http is refused unless its host is loopback.
    if (auto allowed = check_address(address); !allowed) return allowed;
    Transfer transfer{.curl = curl.get(), .sink = &sink, .max_bytes = limits.max_bytes, .received = &received};
    char curl_error[CURL_ERROR_SIZE] = {0};
    // Clears the options of the previous hop, among them the pointers to its `transfer` and
    // `curl_error`, which no longer exist, but keeps open connections for reuse. Everything a hop
    // needs must therefore be set again below.
    curl_easy_reset(curl.get());
    curl_easy_setopt(curl.get(), CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for its timeouts, which isn't safe in a program with
    // several threads.
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_USERAGENT, agent.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, static_cast<long>(limits.total_time.count()));
    // libcurl gives up only below the limit (a server sending exactly the
    // limit passes), so the limit is the floor itself.
    curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(limits.low_speed_floor));
    curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.low_speed_window.count()));
    // Can't wrap below zero, since a hop that passes the limit has already returned. This check
    // can refuse a declared size before the body arrives; on_body catches bodies that declare
    // none.
    curl_easy_setopt(curl.get(), CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.max_bytes - received));
    curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, curl_error);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &transfer);
    if (trust.extra_ca_file) curl_easy_setopt(curl.get(), CURLOPT_CAINFO, trust.extra_ca_file->c_str());

    const CURLcode result = curl_easy_perform(curl.get());
    // The specific reasons are tested before the general result, because a stop by on_body also
    // arrives here as a failed transfer and would otherwise be reported as a write error.
    if (transfer.too_large || result == CURLE_FILESIZE_EXCEEDED)
      return std::unexpected("the download is larger than " + size_text(limits.max_bytes));
    if (transfer.sink_stopped) return std::unexpected(std::string("the download was stopped"));
    // The buffer holds the more exact message when libcurl wrote one; otherwise the fixed text for
    // the code is used.
    if (result != CURLE_OK)
      return std::unexpected(curl_error[0] != '\0' ? std::string(curl_error) : curl_easy_strerror(result));

    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    if (status == 200) return {};
    if (status == 301 || status == 302 || status == 303 || status == 307 || status == 308) {
      char* next = nullptr;
      // libcurl gives the target as a complete address, even when the server sent a relative one.
      // The string belongs to the handle, so it is copied into `address` before the next reset.
      curl_easy_getinfo(curl.get(), CURLINFO_REDIRECT_URL, &next);
      if (next == nullptr)
        return std::unexpected("the server answered " + std::to_string(status) + " without a new address");
      // Hops count from 0, so a limit of 3 would allow four requests: redirects from hops 0 to 2
      // are followed, and one from hop 3 is the error.
      if (hop >= kMaxRedirects) return std::unexpected(std::string("too many redirects"));
      address = next;
      continue;
    }
    return std::unexpected("the server answered " + std::to_string(status));
  }
}

// Collects the pieces in memory, where limits.max_bytes bounds them. The sink never stops the
// transfer itself, and on failure the part already received is dropped.
std::expected<std::string, std::string> http_get_text(std::string_view url, const HttpLimits& limits,
                                                      const HttpTrust& trust) {
  std::string body;
  auto done = http_get(url, limits, trust, [&body](std::string_view piece) {
    body.append(piece);
    return true;
  });
  if (!done) return std::unexpected(done.error());
  return body;
}

}  // namespace qb::update
