// The scroll commands through the real dispatcher: an untracked path is
// refused with each command's answer and only the refusal line, before any
// editor is looked for.
#include <gtest/gtest.h>

#include "documents/documents_fixture.h"

namespace qb::editor_marks {
namespace {

class ScrollCommands : public testing::DocumentsTest {};

TEST_F(ScrollCommands, AnUntrackedPathIsRefusedWithOnlyTheRefusalLine) {
  load();
  const auto untracked = docx("Untracked.docx").string();
  struct Case {
    const char* command;
    nlohmann::json args;
    const char* answer;
  };
  const Case cases[] = {
      {"editor_scroll_to", {{"path", untracked}, {"start", 3}, {"len", 4}, {"chars", 90}}, "false"},
      {"editor_scroll_to_para",
       {{"path", untracked}, {"n", 2}, {"text", "It was dark."}, {"at", 3}, {"len", 4}},
       R"("not-tracked")"},
  };
  for (const auto& c : cases) {
    const auto reply = t.call(c.command, c.args);
    ASSERT_TRUE(reply) << c.command << ": " << reply.error();
    EXPECT_EQ(reply->dump(), c.answer) << c.command;
  }
  EXPECT_EQ(log_lines(), (std::vector<std::string>{"editor_scroll_to: refused, not a tracked document",
                                                   "editor_scroll_to_para: refused, not a tracked document"}));
}

}  // namespace
}  // namespace qb::editor_marks
