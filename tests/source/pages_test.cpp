// Reading a Pages document through the built-in script: the request, every
// answer and the texts the writer sees, and PAGES_READING around each read.

#include "source/pages.h"

#include <gtest/gtest.h>

#include "platform/script_runner.h"
#include "source/fake_script_runner.h"
#include "source/read.h"
#include "text/source/pages_text.js.h"

namespace qb::source {
namespace {

namespace fs = std::filesystem;
using platform::ProgramRun;

// Nothing is made on disk at this path. It serves as the argument for the script and as the entry
// looked up in PAGES_READING, and its stem "Chapter 1" is the name that the texts below put
// between curly quotes.
const fs::path CHAPTER = "/Users/a/Docs/Chapter 1.pages";
const std::string OPEN_IT = "Open \u201CChapter 1\u201D in Pages to count it.";

// Each test sets the runner's answer, calls the reader and looks at the files, the error text or
// PAGES_READING. The fake runner keeps the requests it was given, so the command can be checked
// without osascript.
class ReadPages : public ::testing::Test {
 protected:
  // A successful read comes back as "no error", so a case that wrongly succeeds fails its
  // comparison with a readable text instead of calling error() on a result that holds files.
  std::string error_for(std::expected<ProgramRun, std::string> answer) {
    runner.answer = std::move(answer);
    auto files = read_pages(CHAPTER, runner);
    return files ? "no error" : files.error();
  }

  testing::FakeScriptRunner runner;
};

TEST_F(ReadPages, AsksOsascriptWithThePathAsTheScriptsArgument) {
  // The quotes and the $( ) would be changed or run if a shell saw them. The path has to arrive
  // byte for byte as an argument of its own.
  const fs::path odd = "/Users/a/Docs/It's \"$(odd)\".pages";
  runner.answer = ProgramRun{0, "{\"text\":\"One\"}\n", ""};
  ASSERT_TRUE(read_pages(odd, runner));
  ASSERT_EQ(runner.requests.size(), 1u);
  const testing::ScriptRequest& request = runner.requests[0];
  EXPECT_EQ(request.program, "osascript");
  // The order counts: the script follows -e, and osascript hands what comes after it to the script
  // as arguments.
  EXPECT_EQ(request.args, (std::vector<std::string>{"-l", "JavaScript", "-e", std::string(text::source_pages_text_js),
                                                    odd.native()}));
  EXPECT_EQ(request.input, std::nullopt);
}

TEST_F(ReadPages, TextIsSentAsThePagesRecord) {
  // When an answer holds both a text and an error, the text wins. The error and the unknown key
  // leave no trace in the record.
  runner.answer = ProgramRun{0, "{\"text\":\"One\\nTwo\",\"error\":\"no-body\",\"other\":1}\n", ""};
  auto files = read(CHAPTER, Kind::pages, runner);
  ASSERT_TRUE(files) << files.error();
  EXPECT_EQ(
      to_json(std::move(*files)).dump(),
      "{\"kind\":\"pages\",\"path\":\"/Users/a/Docs/Chapter 1.pages\",\"name\":\"Chapter 1\",\"text\":\"One\\nTwo\"}");

  // An empty text is a success, unlike the null text further down, which counts as no text.
  runner.answer = ProgramRun{0, "{\"text\":\"\"}", ""};
  auto empty = read_pages(CHAPTER, runner);
  ASSERT_TRUE(empty) << "an empty body is a text too";
  EXPECT_EQ(std::get<PagesParts>(empty->parts).text, "");
}

TEST_F(ReadPages, EveryOtherAnswerIsAnErrorText) {
  // Here the program never ran, so the runner's own message follows the prefix.
  EXPECT_EQ(error_for(std::unexpected("No such file or directory")),
            "Couldn't ask Pages for the text: No such file or directory");
  EXPECT_EQ(error_for(ProgramRun{1, "", "execution error: Not authorized to send Apple events to Pages. (-1743)\n"}),
            "Quillbrook isn't allowed to read from Pages. Turn it on in System Settings \u2192 Privacy & Security "
            "\u2192 Automation \u2192 Quillbrook.");
  // Blanks and newlines around the error output are trimmed before it joins the sentence.
  EXPECT_EQ(error_for(ProgramRun{1, "", "  execution error: Pages got an error. (-600)\n\n"}),
            "Couldn't ask Pages for the text: execution error: Pages got an error. (-600)");
  // A run without an exit code has failed, even though its output holds a complete text: that text
  // is dropped.
  EXPECT_EQ(error_for(ProgramRun{std::nullopt, "{\"text\":\"One\"}", "killed"}),
            "Couldn't ask Pages for the text: killed");
  EXPECT_EQ(error_for(ProgramRun{0, "{\"error\":\"no-body\"}\n", ""}),
            "\u201CChapter 1\u201D is a page-layout document, which has no body text to count.");
  EXPECT_EQ(error_for(ProgramRun{0, "{\"error\":\"not-running\"}\n", ""}), OPEN_IT);
  EXPECT_EQ(error_for(ProgramRun{0, "{\"error\":\"not-open\"}\n", ""}), OPEN_IT);
  // An unknown error word falls back to the request to open the document, as do a null text and an
  // answer with neither key.
  EXPECT_EQ(error_for(ProgramRun{0, "{\"error\":\"something new\"}", ""}), OPEN_IT);
  EXPECT_EQ(error_for(ProgramRun{0, "{\"text\":null}", ""}), OPEN_IT);
  EXPECT_EQ(error_for(ProgramRun{0, "{}", ""}), OPEN_IT);
}

TEST_F(ReadPages, AnswerThatIsNoPagesAnswerIsUnexpected) {
  // Unlike null, a text or error of the wrong type is not taken for a missing one. The last case
  // is well-formed but for a byte that is not valid UTF-8.
  for (const std::string out :
       {"", "Chapter text", "[\"text\"]", "{\"text\":5}", "{\"error\":true}", "{\"text\":\"\xFF\"}"}) {
    std::string error = error_for(ProgramRun{0, out, ""});
    EXPECT_TRUE(error.starts_with("Unexpected answer from Pages: ")) << out << " -> " << error;
    EXPECT_GT(error.size(), std::string("Unexpected answer from Pages: ").size()) << "the parser's message follows";
  }
}

TEST_F(ReadPages, PathIsInPagesReadingOnlyWhileTheScriptRuns) {
  bool reading_meanwhile = false;
  // The hook looks at the set from inside the run, the one moment when the path must be there.
  runner.while_running = [&] { reading_meanwhile = PAGES_READING.contains(CHAPTER); };
  for (std::expected<ProgramRun, std::string> answer :
       {std::expected<ProgramRun, std::string>(ProgramRun{0, "{\"text\":\"One\"}", ""}),
        std::expected<ProgramRun, std::string>(ProgramRun{0, "{\"error\":\"not-open\"}", ""}),
        std::expected<ProgramRun, std::string>(std::unexpected("cannot start"))}) {
    // Without this reset, a true left from the round before would hide a read that never entered
    // its path.
    reading_meanwhile = false;
    runner.answer = answer;
    (void)read_pages(CHAPTER, runner);
    EXPECT_TRUE(reading_meanwhile);
    EXPECT_FALSE(PAGES_READING.contains(CHAPTER));
  }
}

TEST_F(ReadPages, OverlappingReadsKeepThePathUntilTheLastEnds) {
  {
    // This stands for a read still under way. The inner read enters the same path and leaves it
    // again, so removing the path outright at its end would break the first read's claim.
    PagesRead first(CHAPTER);
    runner.answer = ProgramRun{0, "{\"text\":\"One\"}", ""};
    ASSERT_TRUE(read_pages(CHAPTER, runner));
    EXPECT_TRUE(PAGES_READING.contains(CHAPTER)) << "the first read is still running";
    EXPECT_TRUE(PAGES_READING.contains("/Users/a/Docs//Chapter 1.pages/")) << "the same path however written";
  }
  EXPECT_FALSE(PAGES_READING.contains(CHAPTER));
}

// This goes through the platform's real runner and gets the same text as a "not-running" answer.
TEST(ReadPagesOnLinux, PagesIsNeverRunningSoTheWriterIsAskedToOpenIt) {
  auto runner = platform::make_script_runner();
  auto files = read_pages(CHAPTER, *runner);
  EXPECT_EQ(files ? std::string("no error") : files.error(), OPEN_IT);
}

}  // namespace
}  // namespace qb::source
