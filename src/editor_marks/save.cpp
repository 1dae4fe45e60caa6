// The editor's own save, through its menu or its Save key, and the wait for
// the file to show it.
#include "editor_marks/save.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>
#include <vector>

#include "editor_marks/ax_input.h"
#include "editor_marks/menu_press.h"
#include "editor_marks/newest_write.h"
#include "editor_marks/open_office_view.h"

namespace qb::editor_marks {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kAfterActivating = 150ms;
constexpr auto kAfterMenu = 100ms;
constexpr auto kMenuPoll = 100ms;
constexpr int kMenuWaitSeconds = 2;
constexpr auto kKeyPoll = 50ms;
constexpr int kKeyWaitSeconds = 4;
constexpr auto kAfterWrite = 200ms;
constexpr auto kAfterUndo = 80ms;
// The window manager makes a window active a moment after being asked.
constexpr auto kFocusPoll = 50ms;
constexpr int kFocusPolls = 20;

constexpr std::uint16_t kKeyS = 1;
constexpr std::uint16_t kKeyZ = 6;

// Whether more whole seconds than `limit` have passed since `start`.
bool past(const SaveWays& ways, Clock::time_point start, int limit) {
  return std::chrono::duration_cast<std::chrono::seconds>(ways.now() - start).count() > limit;
}

// The desktop's front, lent to the editor's window and given back to this
// program when it had it.
class FrontLent {
 public:
  FrontLent(const EditorWorld& world, std::optional<std::uint64_t> window)
      : world_(world), ours_(ax::active_is(*world.desktop, world.own_pid)), was_(world.desktop->active_window()) {
    if (window) world_.desktop->activate(*window);
    world_.sleep(kAfterActivating);
  }
  FrontLent(const FrontLent&) = delete;
  FrontLent& operator=(const FrontLent&) = delete;
  ~FrontLent() { give_back(); }

  void give_back() {
    if (ours_ && was_) world_.desktop->activate(*was_);
    ours_ = false;
  }

 private:
  const EditorWorld& world_;
  bool ours_;
  std::optional<std::uint64_t> was_;
};

bool wait_active(const EditorWorld& world, int pid) {
  for (int i = 0; i < kFocusPolls; ++i) {
    if (ax::active_is(*world.desktop, pid)) return true;
    world.sleep(kFocusPoll);
  }
  return ax::active_is(*world.desktop, pid);
}

// Words naming a file's own format on the button that keeps it, by the
// file's extension: saving a Word file from LibreOffice asks whether to
// keep it or switch to the program's own format.
std::vector<std::string_view> own_format_words(const std::filesystem::path& path) {
  auto extension = path.extension().string();
  for (auto& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == ".docx") return {"Office Open XML", "Word"};
  return {};
}

// The button of a question that keeps the file's own format; never the one
// that switches the document to another format.
std::optional<ax::El> keep_format_button(const ax::El& dialog, const std::filesystem::path& path) {
  constexpr int kButtonDepth = 8;
  const auto words = own_format_words(path);
  for (const auto& button : ax::find_all(dialog, "AXButton", kButtonDepth)) {
    const auto title = button.text("AXTitle").value_or("");
    if (title.find("ODF") != std::string::npos) continue;
    for (const auto word : words) {
      if (title.find(word) != std::string::npos) return button;
    }
  }
  return std::nullopt;
}

enum class Dialogs { none, answered, waiting };

// Looks at the editor's windows that came up since `known` was taken: a
// question about keeping the file's format is answered, any other dialog
// is left to the writer.
bool is_dialog(const ax::El& window) {
  const auto role = window.text("AXRole").value_or("");
  return role == "dialog" || role == "alert" || role == "file chooser";
}

Dialogs look_at_new_dialogs(const Opened& opened, std::vector<ax::El>& known, const std::filesystem::path& path,
                            const SaveWays& ways) {
  auto outcome = Dialogs::none;
  for (const auto& window : opened.app.list("AXChildren")) {
    if (std::ranges::find(known, window) != known.end()) continue;
    known.push_back(window);
    if (!is_dialog(window)) continue;
    if (const auto button = keep_format_button(window, path); button && button->press()) {
      outcome = Dialogs::answered;
      continue;
    }
    const auto title = window.text("AXTitle").value_or("");
    ways.log("editor save: " + (title.empty() ? std::string("a dialog") : "\"" + title + "\"") + " is waiting in " +
             std::string(panel_name(opened.editor)));
    return Dialogs::waiting;
  }
  return outcome;
}

bool menu_save(const EditorWorld& world, const Opened& opened, const std::filesystem::path& path,
               const SaveWays& ways) {
  raise(world, opened.pid, opened.window);
  const auto before = newest_write::walk(path);
  auto known = opened.app.list("AXChildren");
  bool pressed = false;
  {
    FrontLent front(world, window_number(world, opened.pid, opened.window));
    const std::vector<std::string> titles{"File", "Save"};
    // A program with one menu bar for all its windows has none in the window.
    const auto in_window = menu_press_in(opened.window, titles);
    pressed = in_window ? *in_window : menu_press(opened.app, titles);
    world.sleep(kAfterMenu);
  }
  if (!pressed) {
    ways.log("editor save: \"File\" > \"Save\" could not be pressed in " + std::string(panel_name(opened.editor)));
    return false;
  }
  auto start = ways.now();
  while (newest_write::walk(path) == before) {
    const auto dialogs = look_at_new_dialogs(opened, known, path, ways);
    if (dialogs == Dialogs::waiting) return false;
    // The write only starts once the question is answered.
    if (dialogs == Dialogs::answered) start = ways.now();
    if (past(ways, start, kMenuWaitSeconds)) break;
    world.sleep(kMenuPoll);
  }
  world.sleep(kAfterWrite);
  return true;
}

}  // namespace

bool keyed_save(const EditorWorld& world, const Opened& opened, const std::filesystem::path& path,
                std::uint64_t undo_steps, const SaveWays& ways) {
  if (!open_office_alone(opened.app)) return false;
  const auto number = window_number(world, opened.pid, opened.window);
  if (!number) return false;
  const auto before = documents::modification_time(path);
  {
    FrontLent front(world, number);
    if (!wait_active(world, opened.pid)) return false;
    for (std::uint64_t step = 0; step < undo_steps; ++step) {
      if (!ax::key_with(*world.desktop, opened.pid, kKeyZ, true, false)) return false;
      world.sleep(kAfterUndo);
    }
    if (!ax::key_with(*world.desktop, opened.pid, kKeyS, true, false)) return false;
  }
  const auto start = ways.now();
  while (documents::modification_time(path) == before && !past(ways, start, kKeyWaitSeconds)) world.sleep(kKeyPoll);
  world.sleep(kAfterWrite);
  return documents::modification_time(path) != before;
}

bool save(const EditorWorld& world, const std::filesystem::path& path, const SaveWays& ways) {
  const auto opened = open_editor(world, path.string());
  if (!opened) return false;
  if (opened->editor == Editor::OpenOffice) return keyed_save(world, *opened, path, 0, ways);
  return menu_save(world, *opened, path, ways);
}

}  // namespace qb::editor_marks
