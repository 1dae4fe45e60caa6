// Reading recently-used.xbel: each <bookmark> element's href (a file: URI)
// and its times ("2024-05-01T09:30:00.123456Z", UTC).
#include "platform/linux/recently_used.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>

#include "util/percent_decode.h"
#include "util/read_file.h"

namespace qb::platform {
namespace {

using Clock = std::chrono::system_clock;

// The value of attribute `name` inside one start tag, entities decoded.
std::optional<std::string> attribute(std::string_view tag, std::string_view name) {
  // The leading space keeps a name from matching the tail of a longer one, as "href" would in
  // "xhref=".
  const std::string key = " " + std::string(name) + "=\"";
  const std::size_t start = tag.find(key);
  if (start == std::string_view::npos) return std::nullopt;
  const std::size_t from = start + key.size();
  const std::size_t end = tag.find('"', from);
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view raw = tag.substr(from, end - from);
  std::string value;
  // One pass, so decoded text is not decoded again: "&amp;lt;" becomes "&lt;", not "<".
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '&') {
      value += raw[i];
      continue;
    }
    static constexpr std::pair<std::string_view, char> ENTITIES[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    const auto entity =
        std::ranges::find_if(ENTITIES, [&](const auto& e) { return raw.substr(i).starts_with(e.first); });
    // Any other reference, such as "&#38;", makes the whole attribute count as absent.
    if (entity == std::end(ENTITIES)) return std::nullopt;
    value += entity->second;
    // Stops on the entity's last character, since the loop adds one more: for "&amp;" at 1, i
    // becomes 5 and then 6.
    i += entity->first.size() - 1;
  }
  return value;
}

// "file:///a/b%20c" -> "/a/b c"; none for another scheme, a remote host or a bad escape.
std::optional<std::string> local_path(std::string_view uri) {
  if (!uri.starts_with("file://")) return std::nullopt;
  uri.remove_prefix(7);
  if (uri.starts_with("localhost/")) uri.remove_prefix(9);
  if (!uri.starts_with('/')) return std::nullopt;
  auto path = util::percent_decoded(uri);
  if (!path) return std::nullopt;
  // An escaped %00 would end the path early wherever it is used as a C string.
  if (path->find('\0') != std::string::npos) return std::nullopt;
  return path;
}

// "YYYY-MM-DDTHH:MM:SS[.fraction]Z"
std::optional<Clock::time_point> utc_time(std::string_view text) {
  std::tm parts{};
  int consumed = 0;
  const std::string copy(text);
  // %n is not counted in the result, hence 6, and `consumed` is set only once all six numbers have
  // been read.
  if (std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                  &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &consumed) != 6)
    return std::nullopt;
  // tm counts years from 1900 and months from 0, so 2024-05 becomes 124 and 4.
  parts.tm_year -= 1900;
  parts.tm_mon -= 1;
  std::string_view rest = text.substr(static_cast<std::size_t>(consumed));
  std::int64_t nanoseconds = 0;
  if (rest.starts_with('.')) {
    rest.remove_prefix(1);
    int digits = 0;
    while (!rest.empty() && rest.front() >= '0' && rest.front() <= '9') {
      // Digits past the ninth are read but dropped. ".123456" gives 123456 with six digits, and
      // the three multiplications below make it 123456000 nanoseconds.
      if (digits++ < 9) nanoseconds = nanoseconds * 10 + (rest.front() - '0');
      rest.remove_prefix(1);
    }
    if (digits == 0) return std::nullopt;
    for (; digits < 9; ++digits) nanoseconds *= 10;
  }
  if (rest != "Z") return std::nullopt;
  // timegm reads the parts as UTC whatever the local time zone. Its failure value, -1, is also the
  // last second of 1969, which is therefore refused too.
  const std::time_t seconds = ::timegm(&parts);
  if (seconds == -1) return std::nullopt;
  // A year the file may name (up to 9999) can lie past what the clock holds (about 2262).
  using Seconds = std::chrono::seconds;
  // One second is held back at each end so that adding the fraction cannot overflow the clock's
  // duration.
  constexpr auto latest = std::chrono::duration_cast<Seconds>(Clock::duration::max()).count() - 1;
  constexpr auto earliest = std::chrono::duration_cast<Seconds>(Clock::duration::min()).count() + 1;
  if (seconds > latest || seconds < earliest) return std::nullopt;
  return Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(seconds) +
                                                                       std::chrono::nanoseconds(nanoseconds)));
}

}  // namespace

RecentlyUsed parse_recently_used(std::string_view xbel) {
  RecentlyUsed used;
  // The space after the name passes over longer element names such as "<bookmark:applications>".
  for (std::size_t at = xbel.find("<bookmark "); at != std::string_view::npos; at = xbel.find("<bookmark ", at + 1)) {
    const std::size_t end = xbel.find('>', at);
    // A tag that never closes means the text was cut short; the entries already read are kept.
    if (end == std::string_view::npos) break;
    const std::string_view tag = xbel.substr(at, end - at);
    const auto href = attribute(tag, "href");
    const auto path = href ? local_path(*href) : std::nullopt;
    if (!path) continue;
    std::optional<Clock::time_point> latest;
    for (const char* name : {"added", "modified", "visited"}) {
      const auto text = attribute(tag, name);
      const auto time = text ? utc_time(*text) : std::nullopt;
      // A time that is missing or unreadable is passed over, so one good time of the three is
      // enough.
      if (time && (!latest || *time > *latest)) latest = time;
    }
    if (!latest) continue;
    auto [entry, added] = used.try_emplace(*path, *latest);
    if (!added && *latest > entry->second) entry->second = *latest;
  }
  return used;
}

RecentlyUsed read_recently_used(const std::filesystem::path& file) {
  const auto text = util::read_text_file(file);
  if (!text) return {};
  return parse_recently_used(*text);
}

}  // namespace qb::platform
