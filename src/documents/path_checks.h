#pragma once
// The checks every path the panel sends goes through: it is matched against
// the program's own lists, and only the list's stored path is acted on. Each
// refusal is logged with the calling command's name.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qb::app {
class App;
}

namespace qb::documents {

// The tracked entry's stored path; logs "<command>: refused, not a tracked document" otherwise.
std::optional<std::filesystem::path> tracked_doc(app::App& app, std::string_view command, std::string_view text);

// The tracked ones among the texts, in the order sent; logs one refusal line
// for front_document when any was dropped.
std::vector<std::string> tracked_docs(app::App& app, const std::vector<std::string>& texts);

// A path tracked, known or offered, as the first list holding it stores it;
// logs "<command>: refused, not a document offered or tracked" and answers
// "<text> isn't tracked." otherwise.
std::expected<std::filesystem::path, std::string> may_track(app::App& app, std::string_view command,
                                                            std::string_view text);

}  // namespace qb::documents
