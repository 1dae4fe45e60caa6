// Which document-script requests run, and with which path.

#include <gtest/gtest.h>

#include "editor/word_request.h"
#include "support/temp_dir.h"

namespace qb::editor {
namespace {

class WordRequest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::write_file(tracked, "book");
    testing::write_file(known, "old book");
    // The link points back at its own folder, so "link/Book.docx" is a second name for the tracked
    // file. Both files are really written, which lets the path be resolved on disk.
    std::filesystem::create_directory_symlink(folder.path(), folder / "link");
    lists.tracked = {tracked};
    lists.known = {known};
  }

  testing::TempDir folder;
  std::filesystem::path tracked = folder / "Book.docx";
  std::filesystem::path known = folder / "Old.docx";
  source::Lists lists;
};

// An empty path is accepted for a probe but not for a save. A file that is known but no longer
// tracked may only be sent "light" with no items; one item, or a "select", is refused. A tracked
// file's request passes unchanged, down to its spaces, unless its path is another name for the
// file: then the tracked path replaces it. The probe's extra key is dropped, and a missing,
// non-text or relative path is refused.
TEST_F(WordRequest, RunsRefusesOrRewritesByPathAndAction) {
  const std::string book = tracked.string();
  const std::string old = known.string();
  const std::string through_link = (folder / "link" / "Book.docx").string();
  struct Case {
    std::string request;
    std::optional<std::string> runs;
  };
  const std::vector<Case> cases = {
      {R"({"action":"probe","path":"","extra":1})", R"({"action":"probe","path":""})"},
      {R"({"action":"save","path":""})", std::nullopt},
      {R"({"action":"light","path":")" + old + R"(","items":[]})",
       R"({"action":"light","path":")" + old + R"(","items":[]})"},
      {R"({"action":"light","path":")" + old + R"(","items":[{"n":1}]})", std::nullopt},
      {R"({"action":"select","path":")" + old + R"(","n":1})", std::nullopt},
      {R"({"action":"fix","path":")" + book + R"(", "changes": []})",
       R"({"action":"fix","path":")" + book + R"(", "changes": []})"},
      {R"({"action":"fix","path":")" + through_link + R"(","changes":[],"save":false})",
       R"({"action":"fix","path":")" + book + R"(","changes":[],"save":false})"},
      {"not json", std::nullopt},
      {R"(["probe"])", std::nullopt},
      {R"({"action":"probe"})", std::nullopt},
      {R"({"action":"probe","path":7})", std::nullopt},
      {R"({"action":"probe","path":"relative/Book.docx"})", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(word_request(lists, c.request), c.runs) << c.request;
  }
}

}  // namespace
}  // namespace qb::editor
