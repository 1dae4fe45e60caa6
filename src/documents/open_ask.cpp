// The "Track this document?" question.
#include "documents/open_ask.h"

#include <algorithm>

#include "app/app.h"
#include "documents/dialog_answer.h"
#include "documents/tracked_list.h"
#include "documents/tracker.h"
#include "documents/tracking.h"
#include "source/detect.h"
#include "source/path_match.h"
#include "source/path_parts.h"

namespace qb::documents {
namespace {

constexpr std::size_t ALL_LISTS = 3;

// What the path is once links are resolved.
std::optional<source::Detected> detect_canonical(const std::filesystem::path& path) {
  std::error_code error;
  const auto canonical = std::filesystem::canonical(path, error);
  if (error) return std::nullopt;
  return source::detect(canonical);
}

// The document a text from the panel names on disk, if it is one the program reads.
std::optional<std::filesystem::path> readable_document(std::string_view text) {
  if (text.empty() || text.find('\0') != std::string_view::npos || !text.starts_with('/')) return std::nullopt;
  auto detected = detect_canonical(std::filesystem::path(text));
  if (!detected) return std::nullopt;
  return detected->path;
}

// A listed document is opened only while it still is what it was: a package
// replaced by a link to a program must never be launched.
bool still_a_document(const std::filesystem::path& listed) {
  const auto as_listed = source::detect(listed);
  const auto resolved = detect_canonical(listed);
  return as_listed && resolved && as_listed->kind == resolved->kind;
}

bool declined(const std::filesystem::path& document) {
  std::lock_guard hold(OPEN_ASK.lock);
  return std::ranges::any_of(OPEN_ASK.declined,
                             [&](const std::filesystem::path& p) { return source::same_path(p, document); });
}

void decline(const std::filesystem::path& document) {
  std::lock_guard hold(OPEN_ASK.lock);
  remember(OPEN_ASK.declined, document);
}

// Clears the question flag however the question ends.
struct Asking {
  ~Asking() { OPEN_ASK.asking.store(false); }
};

}  // namespace

std::expected<std::optional<std::filesystem::path>, std::string> open_choice_asking(app::App& app,
                                                                                    std::string_view text) {
  if (auto listed = source::tracked_match_among(lists(app), ALL_LISTS, text)) {
    if (!still_a_document(*listed)) return std::unexpected(not_a_document(std::string(text)));
    return listed;
  }

  const auto document = readable_document(text);
  if (!document) return std::unexpected(not_a_document(std::string(text)));
  if (declined(*document)) return std::nullopt;
  if (OPEN_ASK.asking.exchange(true)) return std::nullopt;
  const Asking asking;

  app.log("open_document: asked whether to track a document");
  const bool track = wait_for_dialog<bool>(
      [&](std::function<void(bool)> answer) {
        app.shell().show_message({.title = "Track this document?",
                                  .message = source::path_text(*document),
                                  .ok_label = "Track",
                                  .cancel_label = "Cancel"},
                                 std::move(answer));
      },
      false);
  if (track) return document;
  decline(*document);
  return std::nullopt;
}

}  // namespace qb::documents
