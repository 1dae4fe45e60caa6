// open_document: listed documents open at once; any other readable document
// only after "Track this document?", one question at a time.
#include <condition_variable>
#include <future>

#include "documents/documents_fixture.h"
#include "documents/tracking.h"

namespace qb::documents {
namespace {

using nlohmann::json;
using testing::DocumentsTest;

// Compared with whole lines of the log, so it matches as long as the logged line carries nothing
// else, such as the path.
constexpr const char* kAsked = "open_document: asked whether to track a document";

class OpenDocument : public DocumentsTest {
 protected:
  void SetUp() override { load(); }

  long asked_lines() { return std::ranges::count(log_lines(), std::string(kAsked)); }
};

// A dialog that stays open until the test answers it.
struct HeldDialog {
  // Guards the answer function: the dialog is shown on the thread that asks, while the test waits
  // and replies on its own.
  std::mutex lock;
  std::condition_variable shown;
  std::function<void(bool)> answer;

  void install(testing::FakeShell& shell) {
    // The handler keeps a pointer to this object, so the shell must not show a dialog through it
    // once the object is gone.
    shell.message_handler = [this](const platform::MessageDialog&, std::function<void(bool)> given) {
      std::lock_guard hold(lock);
      answer = std::move(given);
      shown.notify_all();
    };
  }
  bool wait_shown() {
    std::unique_lock hold(lock);
    // The condition is checked before waiting, so a dialog shown earlier is not missed. After 20 s
    // the result is false, and the test fails instead of hanging.
    return shown.wait_for(hold, std::chrono::seconds(20), [this] { return answer != nullptr; });
  }
  void reply(bool track) {
    std::function<void(bool)> taken;
    {
      std::lock_guard hold(lock);
      // Taken out under the lock but called after it is released: the call runs the program's own
      // code, and a dialog shown from there would need the same mutex again.
      taken = std::move(answer);
    }
    taken(track);
  }
};

TEST_F(OpenDocument, OneQuestionAtATime) {
  const auto first = docx("First.docx");
  const auto second = docx("Second.docx");
  HeldDialog dialog;
  dialog.install(t.shell);

  // The call does not return until the question is answered, so it needs a thread of its own while
  // the test looks at the open dialog.
  auto asking = std::async(std::launch::async, [&] { return t.call("open_document", {{"path", first.string()}}); });
  ASSERT_TRUE(dialog.wait_shown());
  const auto shown = t.shell.messages_shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, "Track this document?");
  EXPECT_EQ(shown[0].message, first.string());
  EXPECT_EQ(shown[0].ok_label, "Track");
  EXPECT_EQ(shown[0].cancel_label, "Cancel");
  EXPECT_EQ(asked_lines(), 1);

  // While the question is open, another document in no list answers at once.
  EXPECT_EQ(t.call("open_document", {{"path", second.string()}}).value(), nullptr);
  EXPECT_EQ(t.shell.messages_shown().size(), 1u);

  dialog.reply(true);
  // Waits for the asking call to end, after which tracking, opening and the announcement are done
  // and can be checked without a race.
  EXPECT_EQ(asking.get().value(), nullptr);
  EXPECT_EQ(project()["documents"], json({first.string()}));
  EXPECT_EQ(project()["active"], first.string());
  EXPECT_EQ(t.shell.opened_targets(), std::vector<std::string>{first.string()});
  EXPECT_EQ(event_names(), std::vector<std::string>{"documents-changed"});

  // The question is over: the next one is asked.
  t.shell.message_handler = nullptr;
  // With no handler set, the shell answers at once with this value, so the call can be made on the
  // test's own thread.
  t.shell.message_answer = true;
  EXPECT_EQ(t.call("open_document", {{"path", second.string()}}).value(), nullptr);
  EXPECT_EQ(t.shell.messages_shown().size(), 2u);
  EXPECT_EQ(project()["active"], second.string());
}

TEST_F(OpenDocument, CancelIsRememberedForTheRun) {
  const auto book = docx("Declined.docx");
  t.shell.message_answer = false;
  EXPECT_EQ(t.call("open_document", {{"path", book.string()}}).value(), nullptr);
  // The same file written with a "." in its path: the refusal is remembered for the document, not
  // for the text it was named by. Both calls answer null and not an error.
  EXPECT_EQ(t.call("open_document", {{"path", (docs.path() / "." / "Declined.docx").string()}}).value(), nullptr);
  EXPECT_EQ(t.shell.messages_shown().size(), 1u);
  EXPECT_EQ(asked_lines(), 1);
  EXPECT_TRUE(t.shell.opened_targets().empty());
  EXPECT_TRUE(t.shell.events().empty());
}

TEST_F(OpenDocument, ADialogGoneWithoutAnAnswerCountsAsCancel) {
  const auto book = docx("Unanswered.docx");
  const auto next = docx("Next.docx");
  // The handler lets the answer function go without calling it. The call must notice that and end,
  // since nobody is left to reply.
  t.shell.message_handler = [](const platform::MessageDialog&, std::function<void(bool)>) {};
  EXPECT_EQ(t.call("open_document", {{"path", book.string()}}).value(), nullptr);
  EXPECT_TRUE(t.shell.events().empty());
  // The question is over, so the next document is asked about.
  t.shell.message_handler = nullptr;
  EXPECT_EQ(t.call("open_document", {{"path", next.string()}}).value(), nullptr);
  EXPECT_EQ(t.shell.messages_shown().size(), 2u);
  // The unanswered document is not in the list; the one asked about afterwards is.
  EXPECT_EQ(project()["documents"], json({next.string()}));
}

TEST_F(OpenDocument, ListedDocumentsOpenWithoutAQuestion) {
  const auto a = docx("A.docx");
  const auto gone_from_list = docx("Removed.docx");
  ASSERT_TRUE(track(t.app, gone_from_list));
  // Removed from the tracked list but still among the remembered paths, which is enough to open it
  // without a question.
  ASSERT_TRUE(untrack(t.app, gone_from_list));
  ASSERT_TRUE(track(t.app, a));
  for (const auto& path : {gone_from_list, a}) {
    EXPECT_EQ(t.call("open_document", {{"path", path.string()}}).value(), nullptr);
    EXPECT_EQ(project()["active"], path.string());
  }
  EXPECT_TRUE(t.shell.messages_shown().empty());
  EXPECT_EQ(t.shell.opened_targets(), (std::vector<std::string>{gone_from_list.string(), a.string()}));
  // The removed document was opened first, yet it stands second: opening it tracked it again at
  // the end of the list, behind A.
  EXPECT_EQ(project()["documents"], json({a.string(), gone_from_list.string()}));
}

// Being in the list is not enough to be opened: what the path leads to is looked at again on each
// call. The same path is refused while it links to an application folder and accepted once it
// links to a package of its own kind.
TEST_F(OpenDocument, AListedPackageThatBecameALinkToAProgramIsNeverOpened) {
  const auto book = docs / "Book.pages";
  std::filesystem::create_directories(book);
  testing::write_file(book / "Index.zip", "x");
  ASSERT_TRUE(track(t.app, book));
  std::filesystem::create_directories(docs / "Tool.app");
  std::filesystem::remove_all(book);
  std::filesystem::create_directory_symlink(docs / "Tool.app", book);

  EXPECT_EQ(t.call("open_document", {{"path", book.string()}}).error(), testing::not_readable(book.string()));
  EXPECT_TRUE(t.shell.opened_targets().empty());
  EXPECT_TRUE(t.shell.messages_shown().empty());

  // A link to another document of its kind is still that document.
  std::filesystem::remove(book);
  std::filesystem::create_directories(docs / "Real.pages");
  std::filesystem::create_directory_symlink(docs / "Real.pages", book);
  EXPECT_EQ(t.call("open_document", {{"path", book.string()}}).value(), nullptr);
  // The opener is given the path from the list, not the place the link leads to.
  EXPECT_EQ(t.shell.opened_targets(), std::vector<std::string>{book.string()});
}

TEST_F(OpenDocument, TextsThatNameNoReadableDocumentAreRefused) {
  testing::write_file(docs / "notes.txt", "x");
  // A file of another kind, an absent file and a relative path are among the texts. The last has a
  // zero byte inside; its length of 7 is given because the string would otherwise stop after the
  // A.
  for (const std::string& text :
       {(docs / "notes.txt").string(), (docs / "Absent.docx").string(), std::string("relative/A.docx"), std::string(""),
        (docs / std::string("A\0.docx", 7)).string()}) {
    // The refusal repeats the text exactly as it was passed in, not a cleaned-up path.
    EXPECT_EQ(t.call("open_document", {{"path", text}}).error(), testing::not_readable(text)) << text;
  }
  EXPECT_TRUE(t.shell.messages_shown().empty());
}

TEST_F(OpenDocument, AnOpenerFailureIsAnsweredAfterTracking) {
  const auto a = docx("A.docx");
  ASSERT_TRUE(track(t.app, a));
  t.shell.open_error = "no handler";
  // The answer names the document and leaves out the opener's own reason.
  EXPECT_EQ(t.call("open_document", {{"path", a.string()}}).error(), "Couldn't open " + a.string() + ".");
}

}  // namespace
}  // namespace qb::documents
