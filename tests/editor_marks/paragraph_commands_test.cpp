// editor_paragraphs through the real dispatcher: the book it stores is the
// one a later placing reads.
#include <gtest/gtest.h>

#include "support/test_app.h"

namespace qb::editor_marks {
namespace {

using testing::TestApp;

TEST(EditorParagraphs, StoresTheBookForLaterPlacing) {
  TestApp t;
  EXPECT_EQ(t.app.state().book.get(), nullptr);
  const auto answer = t.call("editor_paragraphs", {{"order", {"Chapter One", "It was dark.", "* * *"}}});
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_TRUE(answer->is_null());
  const auto book = t.app.state().book.get();
  ASSERT_NE(book, nullptr);
  EXPECT_TRUE(book->marks().empty());
  EXPECT_EQ(book->place({"It was dark.", "* * *"}),
            (std::vector<std::optional<Placement>>{Placement{1, 0}, Placement{2, 0}}));

  // A new order replaces the book whole; the holder of the old one keeps it.
  ASSERT_TRUE(t.call("editor_paragraphs", {{"order", nlohmann::json::array()}}));
  EXPECT_TRUE(t.app.state().book.get()->paras().empty());
  EXPECT_EQ(t.app.state().book.get()->place({"It was dark."}), (std::vector<std::optional<Placement>>{std::nullopt}));
  EXPECT_EQ(book->paras().size(), 3U);
  EXPECT_FALSE(std::filesystem::exists(t.dir.path() / "quillbrook.log"));
}

TEST(EditorParagraphs, AMalformedOrderIsRefusedAndTheBookKept) {
  TestApp t;
  ASSERT_TRUE(t.call("editor_paragraphs", {{"order", {"Kept"}}}));
  for (const auto& args :
       {nlohmann::json::object(), nlohmann::json{{"order", "text"}}, nlohmann::json{{"order", {"a", 3}}}}) {
    EXPECT_FALSE(t.call("editor_paragraphs", args)) << args.dump();
  }
  EXPECT_EQ(t.app.state().book.get()->paras(), std::vector<std::string>{"Kept"});
}

}  // namespace
}  // namespace qb::editor_marks
