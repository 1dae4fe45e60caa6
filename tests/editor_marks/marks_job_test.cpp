// The panel's marks handed to the native side: the records read from its
// JSON, the command's path check and log line, and the one marks job.
#include "editor_marks/marks_job.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "documents/documents_fixture.h"
#include "documents/tracking.h"
#include "editor_marks/mark_records.h"
#include "fake_editor_world.h"

namespace qb::editor_marks {
namespace {

using nlohmann::json;

// Covers the marks path in two parts. The first reads JSON into Mark and ParaIn records and
// refuses bad values instead of repairing them. The fixture then sends editor_show_marks through
// the dispatcher: a call checks the path, logs one line, and leaves the search for an editor to a
// worker thread, which places the job in the shared MarksJob. Tests therefore wait in
// settled_job() before they read a new job, and use the generation counter to tell one call from
// the next.
TEST(MarkRecords, ObjectsAndArraysAndWhatRefusesThem) {
  const struct {
    json value;
    std::optional<Mark> expected;
  } marks[] = {
      {{{"start", 4}, {"len", 3}, {"color", "#ff0000"}, {"why", "other keys are passed over"}}, Mark{4, 3, "#ff0000"}},
      {json::array({4, 3, "#ff0000"}), Mark{4, 3, "#ff0000"}},
      {{{"start", -1}, {"len", 3}, {"color", "#ff0000"}}, std::nullopt},
      {{{"start", 4}, {"len", 2.5}, {"color", "#ff0000"}}, std::nullopt},
      {{{"start", 4}, {"len", 3}, {"color", 16711680}}, std::nullopt},
      {{{"start", 4}, {"color", "#ff0000"}}, std::nullopt},
      {json::array({4, 3}), std::nullopt},
      {"4,3", std::nullopt},
  };
  // Both forms need all three values with the right types: a length of 2.5, a colour given as a
  // number or a negative start refuses the mark.
  for (const auto& c : marks) EXPECT_EQ(mark_from(c.value), c.expected) << c.value.dump();

  // Inside a paragraph the offset key is "at", where a document's mark has "start".
  EXPECT_EQ(para_in_from({{"text", "Teh cat."}, {"marks", {{{"at", 0}, {"len", 3}, {"color", "#ff0000"}}}}}),
            (ParaIn{"Teh cat.", {{0, 3, "#ff0000"}}}));
  EXPECT_EQ(para_in_from(json::array({"Teh cat.", json::array({json::array({0, 3, "#ff0000"})})})),
            (ParaIn{"Teh cat.", {{0, 3, "#ff0000"}}}));
  EXPECT_EQ(para_in_from(
                {{"text", "Teh cat."},
                 {"marks", {{{"at", 0}, {"len", 3}, {"color", "#f00"}}, {{"at", -4}, {"len", 3}, {"color", "#f00"}}}}}),
            std::nullopt)
      << "one bad mark refuses the paragraph";
  EXPECT_EQ(para_in_from({{"text", 5}, {"marks", json::array()}}), std::nullopt);
}

// The command through the real dispatcher over a tracked and a once-tracked
// document; the editor is looked up in a world the test sets.
class ShowMarks : public testing::DocumentsTest {
 protected:
  // Tracking and then untracking leaves Known.docx tracked once, while Book.docx stays tracked.
  // The ways have to be in place before the first call, because each call takes those set at that
  // moment.
  void SetUp() override {
    load();
    known = docx("Known.docx");
    ASSERT_TRUE(documents::track(t.app, known));
    ASSERT_TRUE(documents::untrack(t.app, known));
    book = docx("Book.docx");
    ASSERT_TRUE(documents::track(t.app, book));
    marks().set_ways(ShowWays{
        .world = [this] { return fake.world(); },
        .run_blocking = [this](std::function<void()> work) { run_blocking(std::move(work)); },
        .start_follow = [this] { ++follow_started; },
    });
  }
  // The workers use this fixture's members, so they must end before it is destroyed; destroying a
  // std::thread that is still joinable would also end the program.
  void TearDown() override { join_workers(); }

  void run_blocking(std::function<void()> work) {
    std::lock_guard hold(workers_lock);
    workers.emplace_back(std::move(work));
  }
  void join_workers() {
    std::vector<std::thread> started;
    {
      // The threads are taken out under the lock and joined outside it, so a worker that needs the
      // lock cannot block the join. The swap leaves the list empty, so TearDown joins nothing
      // twice after a test's own join_workers().
      std::lock_guard hold(workers_lock);
      started.swap(workers);
    }
    for (auto& w : started) w.join();
  }

  MarksJob& marks() { return t.app.state().marks; }

  app::Reply call(const std::string& path, json marks_sent, json extra = json::object()) {
    json args = {{"path", path}, {"marks", std::move(marks_sent)}, {"chars", 120}};
    // Overwrites keys of the same name, so a test can replace the default chars of 120, as the one
    // with an empty order does with 0.
    args.update(extra);
    return t.call("editor_show_marks", args);
  }

  // The job once the look-up placed it (the counter's own generation).
  std::shared_ptr<const Job> settled_job() {
    std::shared_ptr<const Job> job;
    testing::eventually([&] {
      job = marks().job();
      // A job left by an earlier call carries an older generation, so it is not mistaken for the
      // new one.
      return job && job->generation == marks().counter();
    });
    return job;
  }

  FakeEditorWorld fake;
  std::atomic<int> follow_started = 0;
  std::mutex workers_lock;
  std::vector<std::thread> workers;
  std::filesystem::path known, book;
};

const json kTwoMarks = json::array({{{"start", 4}, {"len", 3}, {"color", "#ff0000"}}, json::array({10, 2, "#00ff00"})});

TEST_F(ShowMarks, MarksMakeAJobWithTheFirstEditorThatCanOpenTheDocument) {
  const auto before = log_lines().size();
  // The bad mark stands between two good ones and is dropped alone, leaving 2 marks in the job. In
  // a paragraph one bad mark refuses the whole paragraph.
  const json with_bad = json::array({kTwoMarks[0], {{"start", -1}, {"len", 3}, {"color", "#ff0000"}}, kTwoMarks[1]});
  EXPECT_EQ(call(book.string(), with_bad), json(nullptr));
  const auto job = settled_job();
  ASSERT_TRUE(job);
  EXPECT_EQ(job->stem, "Book");
  EXPECT_EQ(job->marks, (std::vector<Mark>{{4, 3, "#ff0000"}, {10, 2, "#00ff00"}}));
  EXPECT_EQ(job->chars, 120U);
  EXPECT_EQ(job->editor, Editor::Word) << "Word is not running: its first candidate, found stale later";
  EXPECT_FALSE(job->paras);
  EXPECT_EQ(log_lines().back(), "marks: 2, paragraphs: 0");
  // The dropped mark adds no log line of its own.
  EXPECT_EQ(log_lines().size(), before + 1);
  EXPECT_EQ(follow_started, 1);

  // The editor that has the document open goes first.
  fake.program(200, kLibreOfficeExe, {"Book.docx - LibreOffice Writer"});
  EXPECT_EQ(call(book.string(), kTwoMarks), json(nullptr));
  // Only the LibreOffice window was added since the first call, so the open document alone moves
  // the choice away from Word.
  EXPECT_EQ(settled_job()->editor, Editor::LibreOffice);
  EXPECT_EQ(follow_started, 1) << "the follow thread is started once";
}

TEST_F(ShowMarks, PathsAreCheckedAgainstTheLists) {
  const std::string refused = "editor_show_marks: refused, not a tracked document";
  EXPECT_EQ(call(book.string(), kTwoMarks), json(nullptr));
  const auto marked = settled_job();
  ASSERT_TRUE(marked);

  EXPECT_EQ(call(known.string(), kTwoMarks), json(nullptr)) << "marks for a document tracked once";
  EXPECT_EQ(log_lines().back(), refused);
  // Compares pointers, so even an equal job stored anew would fail.
  EXPECT_EQ(marks().job(), marked) << "a refusal changes nothing";

  const auto counter = marks().counter();
  EXPECT_EQ(call(known.string(), json::array()), json(nullptr)) << "clearing for it is taken";
  EXPECT_EQ(log_lines().back(), "marks: 0, paragraphs: 0");
  EXPECT_FALSE(marks().job());
  EXPECT_EQ(marks().counter(), counter + 1) << "clearing moves the counter on";

  // This path was never tracked, so even clearing is refused: a tracked path takes marks, a
  // once-tracked one only an empty list, an unknown one neither.
  EXPECT_EQ(call(docs.path() / "Other.docx", json::array()), json(nullptr));
  EXPECT_EQ(log_lines().back(), refused);

  const auto args = t.call("editor_show_marks", {{"path", book.string()}, {"marks", json::array()}, {"chars", -1}});
  EXPECT_FALSE(args) << "a bad chars is the dispatcher's argument error";
}

TEST_F(ShowMarks, ParagraphsFillTheBookEvenWithNothingToMark) {
  const json paras = json::array({{{"text", "Teh cat."}, {"marks", json::array()}}});
  EXPECT_EQ(call(book.string(), json::array(), {{"paras", paras}, {"order", {"Title", "Teh cat."}}}), json(nullptr));
  EXPECT_EQ(log_lines().back(), "marks: 0, paragraphs: 1");
  EXPECT_FALSE(marks().job()) << "no paragraph has marks: nothing to follow";
  const auto stored = t.app.state().book.get();
  ASSERT_TRUE(stored);
  // The book's paragraphs come from the order list: Title is there although paras has no entry for
  // it.
  EXPECT_EQ(stored->paras(), (std::vector<std::string>{"Title", "Teh cat."}));
  EXPECT_TRUE(stored->marks().empty());

  // Marked paragraphs: the later of two with the same text wins; no order is an empty book.
  const json marked = json::array({{{"text", "Teh cat."}, {"marks", {json::array({0, 3, "#ff0000"})}}},
                                   {{"text", "Teh cat."}, {"marks", {json::array({4, 3, "#00ff00"})}}}});
  EXPECT_EQ(call(book.string(), json::array(), {{"chars", 0}, {"paras", marked}}), json(nullptr));
  const auto job = settled_job();
  ASSERT_TRUE(job && job->paras);
  // Pointer equality again: the job shares the book held in the app state and has no copy of its
  // own.
  EXPECT_EQ(job->paras, t.app.state().book.get());
  EXPECT_TRUE(job->paras->paras().empty());
  // Marks are keyed by the paragraph's text, so the second entry replaces the first one's list and
  // the mark at 0 is gone.
  EXPECT_EQ(job->paras->marks().at("Teh cat."), (std::vector<ParaMark>{{4, 3, "#00ff00"}}));
}

TEST_F(ShowMarks, EveryCallIsANewJobAndTheCurrentMarksFollowTheRules) {
  call(book.string(), kTwoMarks);
  const auto first = settled_job();
  call(book.string(), kTwoMarks);
  const auto second = settled_job();
  ASSERT_TRUE(first && second);
  EXPECT_NE(first->generation, second->generation);

  marks().set_current(CurrentMark{4, 3});
  call(book.string(), kTwoMarks);
  EXPECT_FALSE(marks().current()) << "the bar of the finding scrolled to goes";

  const json paras = json::array({{{"text", "Teh cat."}, {"marks", {json::array({0, 3, "#ff0000"})}}}});
  const struct {
    const char* what;
    // Holds the text, offset and length but no colour, which is why a recoloured mark still
    // matches while a length of 4 against 3 does not.
    CurrentParaMark remembered;
    json paras;  // null: none sent
    bool kept;
  } cases[] = {
      {"the same mark in another colour",
       {"Teh cat.", 0, 3},
       json::array({{{"text", "Teh cat."}, {"marks", {json::array({0, 3, "#00ff00"})}}}}),
       true},
      {"another length", {"Teh cat.", 0, 4}, paras, false},
      {"another paragraph", {"The dog.", 0, 3}, paras, false},
      {"no paragraphs sent", {"Teh cat.", 0, 3}, nullptr, false},
  };
  for (const auto& c : cases) {
    marks().set_current_para(c.remembered);
    call(book.string(), c.paras.is_null() ? kTwoMarks : json::array(),
         c.paras.is_null() ? json::object() : json{{"paras", c.paras}});
    EXPECT_EQ(marks().current_para().has_value(), c.kept) << c.what;
  }
}

TEST_F(ShowMarks, ADocumentNoEditorOpensClearsTheJobAtOnce) {
  call(book.string(), kTwoMarks);
  ASSERT_TRUE(settled_job());
  const auto counter = marks().counter();
  // Calls show() directly, since the command would refuse this untracked path before the choice of
  // an editor came up. There is no wait afterwards: the job must be gone when show() returns.
  show(t.app, (docs.path() / "Notes.txt").string(), MarksRequest{.marks = {{4, 3, "#ff0000"}}, .chars = 120});
  EXPECT_FALSE(marks().job()) << "cleared before any look-up";
  EXPECT_EQ(marks().counter(), counter + 1);
}

TEST_F(ShowMarks, ASlowLookUpNeitherHoldsTheCommandNorBeatsALaterCall) {
  // The first call's look-up waits until the test lets it go (two seconds,
  // for the panel). Each call takes the ways set when it is made, so which
  // look-up waits does not hang on the order the workers happen to run in.
  const ShowWays quick = *marks().ways();
  std::promise<void> release;
  // Shared, because std::function needs a callable that can be copied, and a plain std::future
  // cannot be.
  std::shared_future<void> released = release.get_future().share();
  ShowWays slow = quick;
  slow.world = [&, released] {
    released.wait();
    return fake.world();
  };
  marks().set_ways(slow);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(call(book.string(), kTwoMarks), json(nullptr));
  // The look-up is still blocked here and is released further down by this same thread, so a
  // command that waited for it would never return.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(50));
  marks().set_ways(quick);

  fake.program(200, kLibreOfficeExe, {"Book.docx - LibreOffice Writer"});
  call(book.string(), json::array({json::array({1, 1, "#0000ff"})}));
  const auto later = settled_job();
  // Read once the later job has settled, so that anything the slow worker stored afterwards would
  // show as a difference.
  const auto counter = marks().counter();
  // The earlier look-up ends now and finds a newer call: it stores nothing.
  release.set_value();
  // Without the join the checks could run before the slow look-up has finished, and pass without
  // having tested it.
  join_workers();
  ASSERT_TRUE(later);
  EXPECT_EQ(later->marks, (std::vector<Mark>{{1, 1, "#0000ff"}}));
  EXPECT_EQ(marks().job(), later);
  EXPECT_EQ(marks().counter(), counter);
}

}  // namespace
}  // namespace qb::editor_marks
