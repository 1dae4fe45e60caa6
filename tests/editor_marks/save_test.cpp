// Saving through the editor's menu or Save key, and Undo steps, over the
// in-memory tree and test desktop with a real file whose time the "editor"
// moves while the save waits.
#include "editor_marks/save.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>

#include "editor_marks/newest_write.h"
#include "editor_marks/undo.h"
#include "fake_editor_world.h"
#include "support/temp_dir.h"

namespace qb::editor_marks {
namespace {

namespace fs = std::filesystem;
using documents::FileTime;
using namespace std::chrono_literals;
using platform::DesktopWindow;
using platform::ScreenRect;
using platform::State;
using platform::sim::Node;

// The window ids come back inside the strings the tests expect: "activate 9" brings the editor
// forward and "activate 5" gives the front back to this program. Change an id here and those
// strings must change with it. The two file times lie one whole second apart, so a write differs
// from the starting state even when fractions of a second are ignored.
constexpr int kEditorPid = 200;
constexpr std::uint64_t kOwnWindow = 5;
constexpr std::uint64_t kEditorWindow = 9;
constexpr FileTime kBefore{1'000'000'000, 0};
constexpr FileTime kWritten{1'000'000'001, 0};

void set_time(const fs::path& path, FileTime time) {
  // The first entry is the access time and the second the modification time. The saves are judged
  // by the second.
  const timespec times[2] = {{time.seconds, time.nanoseconds}, {time.seconds, time.nanoseconds}};
  ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// One editor process with one document window, this program's window in
// front, a document file on disk, a clock that moves only by the waits, and
// things the editor does once the waits reach a given time.
struct Desk : FakeEditorWorld {
  testing::TempDir dir;
  fs::path file;
  int app = -1;
  int window = -1;
  std::vector<std::string> pressed;
  std::vector<std::string> log;
  // Each entry holds a point on the `slept` clock, not a delay, and what to do once the waits have
  // reached it. Nothing here runs unless a sleep from world_with_time() comes round to it.
  std::vector<std::pair<std::chrono::milliseconds, std::function<void()>>> later;

  // The window is made by the shared fake world, and the application node is found as its parent,
  // so dialogs can later be hung beside the window. The desktop list repeats the window's title,
  // pid and frame, which gives the tree's window and the desktop's window matching details.
  Desk(const std::string& exe, const std::string& name) : file(dir.path() / name) {
    window = program(kEditorPid, exe, {name + " - Writer"})[0];
    app = tree->node(window).parent;
    tree->node(window).frame = ScreenRect{0, 0, 800, 600};
    desktop->shown = {
        DesktopWindow{.id = kOwnWindow, .pid = kOwnPid, .title = "Quillbrook", .frame = ScreenRect{900, 0, 300, 600}},
        DesktopWindow{
            .id = kEditorWindow, .pid = kEditorPid, .title = name + " - Writer", .frame = ScreenRect{0, 0, 800, 600}}};
    // This program starts in front, so a save that borrows the front has something to give back.
    // Tests of the other case overwrite this.
    desktop->active = kOwnWindow;
    std::ofstream(file) << "text";
    // The time is set after the text is written, because writing stamps the file with the real
    // clock.
    set_time(file, kBefore);
  }

  // A press is recorded before `then` runs, so a button whose action opens a dialog stands in
  // `pressed` ahead of the dialog's own buttons. Without `then`, the press is recorded and nothing
  // else happens.
  int button(int parent, const std::string& role, const std::string& title, std::function<void()> then = {}) {
    const int id = tree->add(parent, Node{.role = role, .name = title});
    tree->node(id).actions = {{"click", [this, title, then] {
                                 pressed.push_back(title);
                                 if (then) then();
                                 return true;
                               }}};
    // Both states are given, so a test that wants a disabled item has to clear both.
    tree->state(id, State::enabled);
    tree->state(id, State::sensitive);
    return id;
  }
  // "File" › "Save" (or other titles) in the window's menu bar.
  int menu(std::function<void()> on_save, const std::string& file_title = "File") {
    const int bar = tree->add(window, Node{.role = "menu bar"});
    const int file_menu = tree->add(bar, Node{.role = "menu", .name = file_title});
    return button(file_menu, "menu item", "Save", std::move(on_save));
  }
  // A dialog of the editor that comes up, with these buttons.
  void dialog(const std::string& role, const std::string& title, const std::vector<std::string>& buttons,
              const std::function<void(const std::string&)>& on_press) {
    // The dialog goes under the application, beside the document window, and its buttons sit one
    // level down in a panel, so finding them takes a search below the dialog's direct children.
    // Each button holds its own copy of `on_press`, which may be gone by the time of the click.
    const int d = tree->add(app, Node{.role = role, .name = title});
    const int pane = tree->add(d, Node{.role = "panel"});
    for (const auto& b : buttons) button(pane, "push button", b, [on_press, b] { on_press(b); });
  }
  // The document view the screen-read editor's window shows.
  void document_view(int in_window) {
    // The view is a scroll pane holding both the text and a scroll bar, with frames inside the
    // window's 800 by 600. Giving a second window such a view makes it a second open document.
    const int pane = tree->add(in_window, Node{.role = "scroll pane", .frame = ScreenRect{0, 50, 780, 500}});
    tree->add(pane, Node{.role = "document text", .frame = ScreenRect{0, 50, 780, 500}});
    tree->add(pane, Node{.role = "scroll bar", .frame = ScreenRect{780, 50, 15, 500}});
  }

  void write_after(std::chrono::milliseconds wait) {
    // The wait counts from the moment of this call. Called from a press at 150 ms with a wait of
    // 600 ms, it moves the file's time once the clock reads 750 ms.
    later.emplace_back(slept + wait, [this] { set_time(file, kWritten); });
  }
  EditorWorld world_with_time() {
    auto w = world();
    // Sleeping moves the counter and returns at once, so a wait of several seconds costs no real
    // time. The lambda refers to this Desk, which must outlive the world it is handed to.
    w.sleep = [this](std::chrono::milliseconds ms) {
      slept += ms;
      for (auto& [at, what] : later) {
        // The slot is emptied before its action runs, so later sleeps pass over it. An action due
        // exactly now counts as due. Actions must not add to `later` themselves, since that could
        // move the vector while it is being walked.
        if (what && slept >= at) std::exchange(what, nullptr)();
      }
    };
    return w;
  }
  SaveWays ways() {
    // The time limits in the save are measured on the same counter that the sleeps move, so the
    // expected totals can be exact.
    return SaveWays{.now = [this] { return std::chrono::steady_clock::time_point{} + slept; },
                    .log = [this](const std::string& line) { log.push_back(line); }};
  }
  bool save_now() { return save(world_with_time(), file, ways()); }
};

// The totals are made of 150 ms after the editor is activated, the polling, and 200 ms at the end.
// In the first case the press comes at 150, the write is seen at 250, and the save returns at 450.
// The last case also takes 450 though no front is given back, so the closing wait does not depend
// on that.
TEST(MenuSave, WaitsForTheWriteAndGivesTheFrontBack) {
  struct Case {
    const char* what;
    std::optional<std::chrono::milliseconds> writes_after;  // after the press; none: nothing to save
    bool in_front;                                          // this program active before the save
    std::chrono::milliseconds slept;
    std::vector<std::string> sent;
  };
  const std::vector<std::string> lent_and_back{"activate 9", "activate 5"};
  const Case cases[] = {
      {"written at once", 0ms, true, 150ms + 100ms + 200ms, lent_and_back},
      {"written after half a second", 500ms, true, 150ms + 100ms + 500ms + 200ms, lent_and_back},
      // Polls go on while fewer than three whole seconds have passed.
      {"nothing to save: the full wait, then true", std::nullopt, true, 150ms + 100ms + 3000ms + 200ms, lent_and_back},
      {"the program behind stays behind", 0ms, false, 450ms, {"activate 9"}},
  };
  for (const auto& c : cases) {
    Desk desk(kLibreOfficeExe, "Book.odt");
    // Window 99 is not in the desktop's list and is not this program's, so the save has no front
    // of its own to restore.
    if (!c.in_front) desk.desktop->active = 99;
    desk.menu([&desk, &c] {
      // The extra 100 ms puts the "at once" write on the poll 100 ms after the press.
      if (c.writes_after) desk.write_after(*c.writes_after + 100ms);
    });
    EXPECT_TRUE(desk.save_now()) << c.what;
    EXPECT_EQ(desk.pressed, std::vector<std::string>{"Save"}) << c.what;
    EXPECT_EQ(desk.slept, c.slept) << c.what;
    EXPECT_EQ(desk.desktop->sent, c.sent) << c.what;
    EXPECT_TRUE(desk.log.empty()) << c.what;
  }
}

TEST(MenuSave, ASaveInsideAProjectFolderEndsTheWaitEarly) {
  Desk desk("/Applications/Scrivener.app/Contents/MacOS/Scrivener", "Novel.scriv");
  // The constructor made a plain file under this name, and it has to go before a folder can take
  // its place.
  fs::remove(desk.file);
  fs::create_directories(desk.file / "Files" / "Data");
  const auto inner = desk.file / "Files" / "Data" / "content.rtf";
  std::ofstream(inner) << "{\\rtf1}";
  // Creating entries stamps the folders with the real clock, which is far later than kWritten. The
  // times are therefore set back once the whole tree exists.
  set_time(inner, kBefore);
  set_time(desk.file / "Files" / "Data", kBefore);
  set_time(desk.file / "Files", kBefore);
  set_time(desk.file, kBefore);
  desk.simulated[kEditorPid] = Editor::Scrivener;
  // Rewriting the inner file's time leaves the folders' times alone, so the early end proves that
  // the save looks inside the project and not just at its top folder.
  desk.menu([&desk, inner] { desk.later.emplace_back(desk.slept + 300ms, [inner] { set_time(inner, kWritten); }); });
  EXPECT_TRUE(desk.save_now());
  // Written 300 ms after the press, seen at the poll then.
  EXPECT_EQ(desk.slept, 150ms + 300ms + 200ms);
}

// Both failures come after the editor was brought forward, so the front must still be given back.
// The log line names the menu that was looked for, "File", even where the window has "Fichier".
TEST(MenuSave, ASaveNotPressedIsFalseAndSaysWhy) {
  struct Case {
    const char* what;
    const char* file_menu;
    bool enabled;
  };
  const Case cases[] = {
      {"menus in another language", "Fichier", true},
      {"Save disabled, as for a document opened read-only", "File", false},
  };
  for (const auto& c : cases) {
    Desk desk(kLibreOfficeExe, "Book.odt");
    const int item = desk.menu([&desk] { desk.write_after(0ms); }, c.file_menu);
    desk.tree->state(item, State::enabled, c.enabled);
    desk.tree->state(item, State::sensitive, c.enabled);
    EXPECT_FALSE(desk.save_now()) << c.what;
    EXPECT_TRUE(desk.pressed.empty()) << c.what;
    EXPECT_EQ(desk.log,
              std::vector<std::string>{"editor save: \"File\" > \"Save\" could not be pressed in LibreOffice"})
        << c.what;
    EXPECT_EQ(desk.desktop->sent, (std::vector<std::string>{"activate 9", "activate 5"})) << c.what;
  }
}

// The dialog appears as a result of the Save press, and the file is written 1500 ms after the Word
// button alone. Pressing the ODF button would leave the file at kBefore, so the time checked below
// shows which answer was given and that the wait went on after it.
TEST(MenuSave, TheFormatQuestionKeepsTheFilesOwnFormat) {
  Desk desk(kLibreOfficeExe, "Book.docx");
  desk.menu([&desk] {
    desk.dialog("alert", "Keep current format", {"Use ODF Format!", "Use Word 2007-365!"},
                [&desk](const std::string& b) {
                  if (b.find("Word") != std::string::npos) desk.write_after(1500ms);
                });
  });
  EXPECT_TRUE(desk.save_now());
  EXPECT_EQ(desk.pressed, (std::vector<std::string>{"Save", "Use Word 2007-365!"}));
  EXPECT_EQ(documents::modification_time(desk.file), kWritten);
  EXPECT_TRUE(desk.log.empty());
}

// A Save As chooser has a "Save" button of its own. A second "Save" in `pressed` would mean that
// the dialog had been answered for the writer.
TEST(MenuSave, AQuestionWithoutTheFilesFormatOrAnyOtherDialogIsLeftToTheWriter) {
  struct Case {
    const char* what;
    const char* file;
    const char* role;
    const char* title;
    std::vector<std::string> buttons;
  };
  const Case cases[] = {
      {"a Save As chooser", "Book.odt", "file chooser", "Save As", {"Save", "Cancel"}},
      {"a locked file", "Book.odt", "dialog", "Document in Use", {"Open Read-Only", "Open a Copy", "Cancel"}},
      {"only the switch of format offered", "Book.docx", "alert", "Keep current format", {"Use ODF Format!"}},
  };
  for (const auto& c : cases) {
    Desk desk(kLibreOfficeExe, c.file);
    desk.menu([&desk, &c] { desk.dialog(c.role, c.title, c.buttons, [](const std::string&) {}); });
    EXPECT_FALSE(desk.save_now()) << c.what;
    EXPECT_EQ(desk.pressed, std::vector<std::string>{"Save"}) << c.what;
    EXPECT_EQ(desk.log,
              std::vector<std::string>{std::string("editor save: \"") + c.title + "\" is waiting in LibreOffice"})
        << c.what;
  }
}

// The screen-read editor, here LibreOffice's process counted as it.
struct KeyedDesk : Desk {
  // There is no menu bar in this window, just a document view, so saving goes through the key.
  KeyedDesk() : Desk(kOpenOfficeExe, "Book.odt") { document_view(window); }
  // Does `what` to the file once the Save key has been sent and `wait` more passed.
  void after_save_key(std::chrono::milliseconds wait, std::function<void()> what) {
    // This takes two steps because the moment of the key is not known beforehand: the hook waits
    // for the key, and then puts the action on the clock.
    desktop_hook = [this, wait, what] { later.emplace_back(slept + wait, what); };
  }
  std::function<void()> desktop_hook;
  EditorWorld world_watching_keys() {
    auto w = world_with_time();
    // The timed sleep is copied out before `w.sleep` is replaced, so the new one can call it
    // without calling itself.
    const auto sleep = w.sleep;
    w.sleep = [this, sleep](std::chrono::milliseconds ms) {
      const auto& sent = desktop->sent;
      // The check comes before the sleep, while the clock still shows when the key was sent. With
      // the key at 150 ms and a wait of 250 ms the action falls due at 400, and the closing 200 ms
      // make 600.
      if (desktop_hook && std::ranges::find(sent, "key Control+s") != sent.end())
        std::exchange(desktop_hook, nullptr)();
      sleep(ms);
    };
    return w;
  }
};

// With no change in the file the keyed save answers false, where the menu save answers true, and
// it waits 5 seconds before it does. A file that appears or disappears counts as changed, just
// like one with a new time.
TEST(KeyedSave, TheAnswerIsWhetherTheFilesTimeChanged) {
  struct Case {
    const char* what;
    bool there_before;
    std::function<void(const fs::path&)> after_key;  // none: the file is left alone
    bool answer;
    std::chrono::milliseconds slept;
  };
  const auto touch = [](const fs::path& f) { set_time(f, kWritten); };
  const auto remove = [](const fs::path& f) { fs::remove(f); };
  // The new file carries the real clock's time instead of kWritten, which is enough because any
  // time differs from a missing file.
  const auto create = [](const fs::path& f) { std::ofstream(f) << "new"; };
  // 150 ms for the front, then polls every 50 ms.
  const Case cases[] = {
      {"written", true, touch, true, 150ms + 250ms + 200ms},
      {"unchanged: the full wait, then false", true, nullptr, false, 150ms + 5000ms + 200ms},
      {"deleted after the key: a change", true, remove, true, 150ms + 250ms + 200ms},
      {"missing, then written", false, create, true, 150ms + 250ms + 200ms},
      {"missing before and after", false, nullptr, false, 150ms + 5000ms + 200ms},
  };
  for (const auto& c : cases) {
    KeyedDesk desk;
    if (!c.there_before) fs::remove(desk.file);
    if (c.after_key) desk.after_save_key(250ms, [&desk, &c] { c.after_key(desk.file); });
    EXPECT_EQ(save(desk.world_watching_keys(), desk.file, desk.ways()), c.answer) << c.what;
    EXPECT_EQ(desk.slept, c.slept) << c.what;
    EXPECT_EQ(desk.desktop->sent, (std::vector<std::string>{"activate 9", "key Control+s", "activate 5"})) << c.what;
  }
}

// Each undo step adds 80 ms before the save key. Two steps give 150 + 160 + 100 + 200 = 610 ms;
// with zero steps the call is a plain save of 450 ms.
TEST(KeyedSave, UndoStepsGoBeforeTheSave) {
  struct Case {
    std::uint64_t times;
    std::vector<std::string> sent;
  };
  const Case cases[] = {
      {0, {"activate 9", "key Control+s", "activate 5"}},
      {2, {"activate 9", "key Control+z", "key Control+z", "key Control+s", "activate 5"}},
  };
  for (const auto& c : cases) {
    KeyedDesk desk;
    desk.after_save_key(100ms, [&desk] { set_time(desk.file, kWritten); });
    EXPECT_TRUE(undo(desk.world_watching_keys(), desk.file, c.times, desk.ways())) << c.times;
    EXPECT_EQ(desk.desktop->sent, c.sent) << c.times;
    EXPECT_EQ(desk.slept, 150ms + c.times * 80ms + 100ms + 200ms) << c.times;
  }
}

TEST(KeyedSave, NothingIsSentWhileAnotherDocumentIsOpenOrForAnEditorWithMenus) {
  {
    KeyedDesk desk;
    // The second window belongs to the same application and shows a document too, so a key could
    // land in the wrong text. The refusal comes before the editor is even activated, which is why
    // `sent` stays empty.
    const int second = desk.tree->add(desk.app, Node{.role = "frame", .name = "Notes.odt - Writer"});
    desk.document_view(second);
    EXPECT_FALSE(save(desk.world_with_time(), desk.file, desk.ways()));
    EXPECT_FALSE(undo(desk.world_with_time(), desk.file, 1, desk.ways()));
    EXPECT_TRUE(desk.desktop->sent.empty());
  }
  {
    Desk desk(kLibreOfficeExe, "Book.odt");
    // Undo is refused here although a Save item could be pressed, and that item is left alone as
    // well.
    desk.menu([] {});
    EXPECT_FALSE(undo(desk.world_with_time(), desk.file, 1, desk.ways()));
    EXPECT_TRUE(desk.desktop->sent.empty());
    EXPECT_TRUE(desk.pressed.empty());
  }
}

TEST(KeyedSave, NoKeyWhenTheEditorsWindowCannotBeFound) {
  KeyedDesk desk;
  desk.desktop->shown[1].pid = 0;  // the window system cannot tell whose window it is
  EXPECT_FALSE(save(desk.world_with_time(), desk.file, desk.ways()));
  // Other desktop calls are allowed here; what must not appear is a key, which would go to
  // whatever window is in front.
  for (const auto& s : desk.desktop->sent) EXPECT_FALSE(s.starts_with("key")) << s;
}

}  // namespace
}  // namespace qb::editor_marks
