// Writes the text of one answer to a page request, long texts carried apart.
#include "platform/linux/reply_envelope.h"

#include <glib.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace qb::platform::gtk {
namespace {

using nlohmann::ordered_json;

std::string dump(const ordered_json& value, bool ascii_only = false) {
  return value.dump(-1, ' ', ascii_only, ordered_json::error_handler_t::replace);
}

// The text's length in UTF-16 code units, when it is well-formed UTF-8 with
// no NUL; nothing otherwise.
std::optional<std::size_t> utf16_units(std::string_view text) {
  if (!g_utf8_validate_len(text.data(), text.size(), nullptr)) return std::nullopt;
  // One unit for each character, two for those past U+FFFF: every byte but
  // continuations (10xxxxxx) counts, and a four-byte lead (11110xxx) once
  // more. Eight bytes at a time, the flags tallied per byte lane; 31 words
  // make at most 248 flags, so the lanes' sum never leaves the top byte.
  constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  std::size_t units = text.size();
  std::size_t at = 0;
  while (text.size() - at >= 8) {
    std::uint64_t continuations = 0;
    std::uint64_t four_byte_leads = 0;
    for (int words = 0; words < 31 && text.size() - at >= 8; ++words, at += 8) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + at, sizeof word);
      continuations += (word & ~(word << 1) & kHighs) >> 7;
      four_byte_leads += (word & (word << 1) & (word << 2) & (word << 3) & kHighs) >> 7;
    }
    units -= (continuations * kOnes) >> 56;
    units += (four_byte_leads * kOnes) >> 56;
  }
  for (; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    units -= static_cast<std::size_t>((byte & 0xC0) == 0x80);
    units += static_cast<std::size_t>(byte >= 0xF0);
  }
  return units;
}

struct Apart {
  std::vector<std::string> texts;               // in the order they are sent
  ordered_json places = ordered_json::array();  // [path, units] for each
};

// Moves every long text under `value` into `apart`, leaving null in its place.
void take_apart(ordered_json& value, ordered_json& path, Apart& apart) {
  if (value.is_string()) {
    auto& text = value.get_ref<std::string&>();
    if (text.size() < kApartTextBytes) return;
    const auto units = utf16_units(text);
    if (!units) return;
    apart.places.push_back(ordered_json::array({path, *units}));
    apart.texts.push_back(std::move(text));
    value = nullptr;
    return;
  }
  if (value.is_object()) {
    for (auto item = value.begin(); item != value.end(); ++item) {
      path.push_back(item.key());
      take_apart(item.value(), path, apart);
      path.erase(path.size() - 1);
    }
  } else if (value.is_array()) {
    for (std::size_t i = 0; i < value.size(); ++i) {
      path.push_back(i);
      take_apart(value[i], path, apart);
      path.erase(path.size() - 1);
    }
  }
}

}  // namespace

std::string reply_envelope(std::expected<ordered_json, std::string> answer) {
  ordered_json envelope = ordered_json::object();
  if (answer)
    envelope["ok"] = std::move(*answer);
  else
    envelope["err"] = std::move(answer.error());
  Apart apart;
  ordered_json path = ordered_json::array();
  take_apart(envelope, path, apart);
  if (apart.texts.empty()) return dump(envelope);

  // The head in ASCII only: WebKit makes a reply that is all ASCII a string
  // of one byte a character, and the texts sliced from it stay so, where an
  // accent in a document's name would otherwise double the size of its
  // plain-ASCII parts in the page and slow every reading of them.
  const std::string head = dump(ordered_json::array({std::move(envelope), std::move(apart.places)}), true);
  std::size_t size = 1 + head.size() + 1;
  for (const auto& text : apart.texts) size += text.size();
  std::string out;
  out.reserve(size);
  out += kApartMark;
  out += head;
  out += '\n';
  for (const auto& text : apart.texts) out += text;
  return out;
}

}  // namespace qb::platform::gtk
