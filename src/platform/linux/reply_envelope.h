#pragma once
// The text that answers one page request: the envelope {"ok": value} or
// {"err": text} as JSON, with the answer's long texts (a document's parts,
// megabytes of XML) carried after it as they are rather than escaped into
// the JSON, so neither side escapes or parses them. The shell's page script
// (shell_script.h) puts them back.
//
// A text with nothing long is the envelope's plain JSON. Otherwise it is
//   '~' + JSON of [envelope with each long text as null, [[path, units], ...]]
//   + '\n' + the long texts, one after another, in the list's order,
// where a path is the keys and indices from the envelope down to the text,
// and units its length in UTF-16 code units (what the page's strings count).
// Only texts of valid UTF-8 without NUL are carried apart (the reply is one C
// string of UTF-8); any other text stays in the JSON, its bad bytes replaced
// by U+FFFD as before.

#include <cstddef>
#include <expected>
#include <string>

#include <nlohmann/json.hpp>

namespace qb::platform::gtk {

// Texts of at least this many bytes are carried apart.
inline constexpr std::size_t kApartTextBytes = 16 * 1024;

// Marks an envelope whose long texts follow it; a JSON text never starts so.
inline constexpr char kApartMark = '~';

std::string reply_envelope(std::expected<nlohmann::ordered_json, std::string> answer);

}  // namespace qb::platform::gtk
