// Bodies of the document commands. The asynchronous ones run on a blocking
// worker, where they may wait for a dialog; none holds the tracker lock while
// it reads, waits or saves.
#include "documents/document_commands.h"

#include <cctype>
#include <utility>

#include "app/app.h"
#include "documents/dialog_answer.h"
#include "documents/missing.h"
#include "documents/open_ask.h"
#include "documents/path_checks.h"
#include "documents/records.h"
#include "documents/tracking.h"
#include "editor/open.h"
#include "editor_marks/front_document.h"
#include "source/path_parts.h"
#include "source/read.h"
#include "source/search.h"

namespace qb::documents {
namespace {

using app::null_or;
using app::Reply;
using nlohmann::json;

constexpr int SUGGESTION_DAYS = 60;
constexpr std::size_t MOST_SUGGESTIONS = 8;

std::unexpected<std::string> isnt_tracked(std::string_view text) {
  return std::unexpected(std::string(text) + " isn't tracked.");
}

// A file-name pattern that matches the extension in any letter case.
std::string any_case_pattern(std::string_view extension) {
  // The extension comes without its dot: "odt" becomes "*.[oO][dD][tT]".
  std::string pattern = "*.";
  for (char c : extension) {
    pattern += '[';
    pattern += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    pattern += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    pattern += ']';
  }
  return pattern;
}

// The desktop's file chooser cannot offer folders and files in one dialog,
// so a Scrivener project is picked by its project file, which tracking turns
// into the project folder.
platform::OpenDialog add_document_dialog() {
  platform::OpenDialog dialog{
      .title = "Track a Scrivener project, Word, Pages, LibreOffice or OpenOffice document, or Vellum book",
      .filter_name = "Scrivener project, Word, Pages, LibreOffice or OpenOffice document, Vellum book",
  };
  for (std::string_view extension : {"scriv", "scrivx", "docx", "pages", "odt", "fodt", "vellum"})
    dialog.patterns.push_back(any_case_pattern(extension));
  return dialog;
}

std::vector<source::Detected> suggestions_leaving_out(app::App& app,
                                                      const std::vector<std::filesystem::path>& tracked) {
  try {
    return source::search(app.search_place(), source::Used{SUGGESTION_DAYS}, tracked, MOST_SUGGESTIONS);
  } catch (...) {
    return {};  // a failed search offers nothing rather than an error
  }
}

}  // namespace

Reply cmd_documents(app::App& app, const app::Args&) {
  struct Entry {
    std::filesystem::path path;
    std::optional<source::Kind> kind;
    std::optional<std::string> problem;
  };
  std::vector<Entry> entries;  // the file times are read after the lock is released
  Documents list;
  {
    auto tracker = app.state().tracker();
    // Each entry is copied, because once the lock is released another command may change the list
    // and a pointer into it would no longer hold.
    for (const Tracked& entry : tracker->tracked) entries.push_back({entry.path, entry.kind, entry.watch_problem});
    list.active = tracker->active;
    list.problem = tracker->load_problem;
  }
  for (auto& entry : entries) {
    list.documents.push_back(document_info(entry.path, entry.kind));
    // The watch problem is known to the tracker and not to the file, so it is put onto the item
    // just added. The answer keeps the tracked order.
    list.documents.back().problem = std::move(entry.problem);
  }
  return to_json(list);
}

// Blocks its worker until the main thread answers the dialog. A cancelled dialog and one that is
// dropped unanswered both come back empty and are answered with null, not with an error. A picked
// path goes straight to tracking without may_track, since the writer chose it by hand.
Reply cmd_add_document(app::App& app, const app::Args&) {
  const auto picked = wait_for_dialog<std::optional<std::string>>(
      [&](std::function<void(std::optional<std::string>)> answer) {
        app.shell().choose_open_path(add_document_dialog(), std::move(answer));
      },
      std::nullopt);
  if (!picked) return nullptr;
  auto tracked = track(app, std::filesystem::path(*picked));
  if (!tracked) return std::unexpected(tracked.error());
  return *tracked;
}

Reply cmd_track_document(app::App& app, const app::Args& args) {
  QB_TRY_ARG(text, args.text("path"));
  // This path comes from the panel and not from a dialog, so may_track decides first, and the path
  // it returns is what gets tracked, not the raw text.
  auto allowed = may_track(app, args.command(), text);
  if (!allowed) return std::unexpected(allowed.error());
  auto tracked = track(app, *allowed);
  if (!tracked) return std::unexpected(tracked.error());
  return *tracked;
}

Reply cmd_remove_document(app::App& app, const app::Args& args) {
  QB_TRY_ARG(text, args.text("path"));
  return null_or(untrack(app, std::filesystem::path(text)));
}

Reply cmd_set_active_document(app::App& app, const app::Args& args) {
  QB_TRY_ARG(text, args.text("path"));
  const auto stored = tracked_doc(app, args.command(), text);
  if (!stored) return isnt_tracked(text);
  // The path that tracked_doc returned is passed on, not the panel's own text.
  return null_or(make_active(app, *stored));
}

Reply cmd_open_document(app::App& app, const app::Args& args) {
  QB_TRY_ARG(text, args.text("path"));
  // There are three outcomes: an error, a success holding no path, which is answered with null and
  // opens nothing, and a path to go on with.
  const auto choice = open_choice_asking(app, text);
  if (!choice) return std::unexpected(choice.error());
  if (!*choice) return nullptr;
  const auto tracked = track(app, **choice);
  if (!tracked) return std::unexpected(tracked.error());
  // The document is opened only after tracking succeeded, and by the path that tracking returned,
  // which can differ from the chosen one: a Scrivener project file becomes its project folder.
  return null_or(editor::open(app.shell(), *tracked));
}

// Reads the given document, or the active one when no path is given. The tracker is locked only
// briefly, before and after the slow work, so the list may change in between and the entry is
// looked up afresh each time.
Reply cmd_read_document(app::App& app, const app::Args& args) {
  QB_TRY_ARG(text, args.optional_text("path"));
  std::optional<std::filesystem::path> asked;
  if (text) {
    asked = tracked_doc(app, args.command(), *text);
    if (!asked) return isnt_tracked(*text);
  }

  std::filesystem::path stored;
  std::optional<source::Kind> kind;
  {
    auto tracker = app.state().tracker();
    const auto wanted = asked ? asked : tracker->active;
    if (!wanted) return std::unexpected(std::string("Nothing tracked yet."));
    // The entry is searched for even when the path was found tracked above, since it may have been
    // removed before this lock was taken.
    const Tracked* entry = tracker->entry(*wanted);
    if (entry == nullptr) return isnt_tracked(source::path_text(*wanted));
    // Copies are taken because the entry pointer must not be used after the lock is released.
    stored = entry->path;
    kind = entry->kind;
  }

  if (!file_is_there(stored)) {
    // A success here means the file came back during the grace wait, so the read goes on. A file
    // that was found at another place still ends this read, with an error text saying where it
    // moved.
    if (auto back = missing_road(app, stored); !back) return std::unexpected(back.error());
  } else {
    // Clears any earlier mark, so that if the file vanishes again the next read waits the grace
    // period before giving it up.
    present_again(stored);
  }
  // An entry has no kind when its file could not be detected at load. Now that the file is there,
  // detection is tried again and a watch is started.
  if (!kind) kind = found_again(app, stored);
  if (!kind) return std::unexpected(could_not_find(stored));

  const auto runner = platform::make_script_runner();
  auto files = source::read(stored, *kind, *runner);
  if (!files) return std::unexpected(files.error());

  // The creation time is taken again after each successful read, because a save that replaces the
  // file gives it a new birth time. The disk is asked before the lock is taken, and if the
  // document was removed during the read nothing is recorded.
  const auto created = creation_time(stored);
  {
    auto tracker = app.state().tracker();
    if (Tracked* entry = tracker->entry(stored)) entry->created = created;
  }
  return source::to_json(std::move(*files));
}

Reply cmd_suggest_documents(app::App& app, const app::Args&) {
  std::vector<std::filesystem::path> tracked;
  {
    auto tracker = app.state().tracker();
    tracked = tracker->tracked_paths();
  }
  // The search runs between two short locks, on a copy of the tracked paths, so other commands are
  // not held up by it. A failed search gives an empty list here.
  const auto found = suggestions_leaving_out(app, tracked);
  {
    auto tracker = app.state().tracker();
    // What is offered is remembered before the answer goes out, because a path the panel later
    // asks to track is checked against the offered and tracked ones.
    for (const auto& document : found) remember(tracker->offered, document.path);
  }
  // Starting from an explicit array makes an empty result [] and not null.
  json answer = json::array();
  for (const auto& document : found) answer.push_back(json(to_json(document_info(document.path, document.kind))));
  return answer;
}

Reply cmd_front_document(app::App& app, const app::Args& args) {
  QB_TRY_ARG(paths, args.texts("paths"));
  // The panel's paths go through tracked_docs first, and only its result is compared with the
  // front document. No match is answered with null.
  const auto front = editor_marks::front_document(app, tracked_docs(app, paths));
  return front ? json(*front) : json(nullptr);
}

Reply cmd_open_files_settings(app::App& app, const app::Args&) {
  // The opener hands the address over and returns; it never waits for what it started.
  return null_or(
      editor::open(app.shell(), "x-apple.systempreferences:com.apple.preference.security?Privacy_FilesAndFolders"));
}

}  // namespace qb::documents
