#pragma once
// Deciding what open_document may open: a listed document at once (while it
// still is a document of its kind once links are resolved), any other
// readable document only after the writer answers "Track" to "Track this
// document?". One such question is on screen at a time, and a document the
// writer cancelled is not asked about again in this run.

#include <atomic>
#include <expected>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qb::app {
class App;
}

namespace qb::documents {

struct OpenAsk {
  std::mutex lock;
  std::vector<std::filesystem::path> declined;  // guarded by `lock`, kept with remember
  std::atomic<bool> asking{false};              // set while a question is showing
};

// The process-wide state of the question.
constinit inline OpenAsk OPEN_ASK;

// The document to open, or none (a question is already showing, or the writer
// declined it); the error names a text that is no readable document.
std::expected<std::optional<std::filesystem::path>, std::string> open_choice_asking(app::App& app,
                                                                                    std::string_view text);

}  // namespace qb::documents
