// Matching panel paths against a snapshot of the lists.
#include "documents/path_checks.h"

#include "app/app.h"
#include "documents/tracked_list.h"
#include "source/path_parts.h"

namespace qb::documents {
namespace {

// How many of the lists, counted from the first, a text may match in.
constexpr std::size_t TRACKED_ONLY = 1;
constexpr std::size_t ALL_LISTS = 3;

}  // namespace

std::optional<std::filesystem::path> tracked_doc(app::App& app, std::string_view command, std::string_view text) {
  auto match = source::tracked_match_among(lists(app), TRACKED_ONLY, text);
  if (!match) app.log(std::string(command) + ": refused, not a tracked document");
  return match;
}

std::vector<std::string> tracked_docs(app::App& app, const std::vector<std::string>& texts) {
  // One snapshot serves the whole loop, so every text is judged against the same state even if the
  // list changes meanwhile.
  const source::Lists snapshot = lists(app);
  std::vector<std::string> kept;
  for (const std::string& text : texts)
    if (auto match = source::tracked_match_among(snapshot, TRACKED_ONLY, text))
      kept.push_back(source::path_text(*match));
  // Each text adds at most one path, so a smaller count means something was refused: three texts
  // with two refused leave one path and one log line.
  if (kept.size() < texts.size()) app.log("front_document: refused, not a tracked document");
  return kept;
}

std::expected<std::filesystem::path, std::string> may_track(app::App& app, std::string_view command,
                                                            std::string_view text) {
  // The answer is the path as the list stores it, not the panel's text, so callers act on the
  // program's own spelling.
  if (auto match = source::tracked_match_among(lists(app), ALL_LISTS, text)) return *match;
  app.log(std::string(command) + ": refused, not a document offered or tracked");
  return std::unexpected(std::string(text) + " isn't tracked.");
}

}  // namespace qb::documents
