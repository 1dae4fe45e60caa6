#pragma once
// The summary of one document-script run for the log line "word <action>: <outcome>".

#include <expected>
#include <string>

namespace qb::editor {

// "failed: <error>" for a failed run, "no answer" for output that is not
// JSON, else the answer's known keys as key=<compact JSON> parts in a fixed
// order, then done=<count>; "ok" when there are none.
std::string word_outcome(const std::expected<std::string, std::string>& result);

}  // namespace qb::editor
