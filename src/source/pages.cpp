// Asking Pages for a document's text, and keeping track of the reads running.

#include "source/pages.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "source/names.h"
#include "source/path_match.h"
#include "source/utf8.h"
#include "text/source/pages_text.js.h"

namespace qb::source {
namespace {

namespace fs = std::filesystem;

// Gets the text of a Pages document by running a script through osascript and turning its JSON
// answer into either Files or a message for the writer. read_pages registers the path in
// PAGES_READING through a PagesRead before the script starts, and the destructor takes it out
// again on every return. Threads share that set, so its methods lock the mutex before touching the
// entries. Failures are sorted out in order: the script could not be run, it ran and failed, its
// output could not be parsed, or it answered without text.
struct PagesAnswer {
  std::optional<std::string> text;
  std::optional<std::string> error;
};

constexpr std::string_view NOT_ALLOWED =
    "Quillbrook isn't allowed to read from Pages. Turn it on in System Settings \u2192 Privacy & Security \u2192 "
    "Automation \u2192 Quillbrook.";

// Standard output as the script prints it: one JSON object with the optional
// string keys "text" and "error" (null counts as absent, other keys are ignored).
std::expected<PagesAnswer, std::string> parse_answer(const std::string& out) {
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(out);
  } catch (const nlohmann::json::exception& error) {
    return std::unexpected(error.what());
  }
  if (!json.is_object()) return std::unexpected("expected an object, got " + std::string(json.type_name()));
  PagesAnswer answer;
  for (auto [key, slot] : {std::pair{"text", &answer.text}, std::pair{"error", &answer.error}}) {
    auto found = json.find(key);
    // An absent key and a null both leave the slot empty, which read_pages can tell apart from an
    // empty string.
    if (found == json.end() || found->is_null()) continue;
    if (!found->is_string()) {
      return std::unexpected(fmt::format("\"{}\" should be a string, got {}", key, found->type_name()));
    }
    *slot = found->get<std::string>();
  }
  return answer;
}

std::string trimmed(std::string_view text) {
  constexpr std::string_view space = " \t\n\r\f\v";
  std::size_t first = text.find_first_not_of(space);
  if (first == std::string_view::npos) return {};
  // Both ends are inclusive, hence the + 1: for " ab\n" first is 1 and last is 2, giving a length
  // of 2.
  return std::string(text.substr(first, text.find_last_not_of(space) - first + 1));
}

}  // namespace

void PagesReadingSet::insert(const fs::path& path) {
  std::lock_guard guard(lock_);
  auto found = std::ranges::find_if(reading_, [&](const auto& entry) { return same_path(entry.first, path); });
  if (found != reading_.end()) {
    // Overlapping reads of one document share an entry, so the first to finish lowers the count
    // from 2 to 1 and the path stays listed until the second ends.
    ++found->second;
  } else {
    reading_.emplace_back(path, 1);
  }
}

void PagesReadingSet::remove(const fs::path& path) {
  std::lock_guard guard(lock_);
  auto found = std::ranges::find_if(reading_, [&](const auto& entry) { return same_path(entry.first, path); });
  if (found != reading_.end() && --found->second == 0) reading_.erase(found);
}

bool PagesReadingSet::contains(const fs::path& path) const {
  std::lock_guard guard(lock_);
  return std::ranges::any_of(reading_, [&](const auto& entry) { return same_path(entry.first, path); });
}

// The path is moved into the member first and inserted from there; the parameter is empty or
// unspecified by then.
PagesRead::PagesRead(fs::path path) : path_(std::move(path)) { PAGES_READING.insert(path_); }

PagesRead::~PagesRead() { PAGES_READING.remove(path_); }

std::expected<Files, std::string> read_pages(const fs::path& path, platform::ScriptRunner& runner) {
  PagesRead reading(path);
  // The path goes to the script as its argument, never into the script's text.
  auto run =
      runner.run("osascript", {"-l", "JavaScript", "-e", std::string(text::source_pages_text_js), path.native()});
  if (!run) return std::unexpected("Couldn't ask Pages for the text: " + run.error());
  if (!run->succeeded()) {
    std::string err = utf8_lossy(run->err);
    // This error number in the script's error output selects the message about the Automation
    // setting, instead of the raw error text.
    if (err.find("-1743") != std::string::npos) return std::unexpected(std::string(NOT_ALLOWED));
    return std::unexpected("Couldn't ask Pages for the text: " + trimmed(err));
  }
  auto answer = parse_answer(run->out);
  if (!answer) return std::unexpected("Unexpected answer from Pages: " + answer.error());
  // Tests for presence, not length: an empty document is a successful read with empty text.
  if (answer->text) return Files{path, PagesParts{.text = std::move(*answer->text)}};
  if (answer->error == "no-body") {
    return std::unexpected(
        fmt::format("\u201C{}\u201D is a page-layout document, which has no body text to count.", name_of(path)));
  }
  return std::unexpected(fmt::format("Open \u201C{}\u201D in Pages to count it.", name_of(path)));
}

}  // namespace qb::source
