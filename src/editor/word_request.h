#pragma once
// Which document-script requests from the panel may run: the request must
// name one of the program's own documents, and runs with the list's stored
// path in place of the panel's spelling of it.

#include <optional>
#include <string>
#include <string_view>

#include "source/path_match.h"

namespace qb::editor {

// The request to run, or none when it is refused (not JSON, no `path` text,
// or a path in none of the lists searched). The first-start probe, a probe
// with the empty path, runs as exactly {"action":"probe","path":""}; turning
// the highlight off (a light with no items) may name a known document too.
std::optional<std::string> word_request(const source::Lists& lists, std::string_view request);

}  // namespace qb::editor
