// The log line's summary of one document-script run.

#include <gtest/gtest.h>

#include "editor/word_outcome.h"

namespace qb::editor {
namespace {

// The order is fixed by the summary, not by the JSON: "paragraphs" comes first in its input and
// last in its output. Strings are quoted, a list becomes its length, and null or unknown keys are
// dropped. An empty list still gives "done=0", whereas an object with nothing to show gives "ok".
TEST(WordOutcome, SummarisesAnswersInTheLoggedOrder) {
  struct Case {
    std::expected<std::string, std::string> result;
    std::string outcome;
  };
  const std::vector<Case> cases = {
      {R"({"done":["a","b"],"stopped":"changed","undone":false,"saved":true,"wasSaved":true})",
       R"(stopped="changed" undone=false saved=true wasSaved=true done=2)"},
      {R"({"lit":3,"missed":0})", "lit=3 missed=0"},
      {"{}", "ok"},
      {R"({"stopped":null,"done":[],"extra":"x"})", "done=0"},
      {R"({"paragraphs":12,"word":"7.4","error":"not-open"})", R"(error="not-open" word="7.4" paragraphs=12)"},
      {std::unexpected(std::string("LibreOffice didn't answer in time")), "failed: LibreOffice didn't answer in time"},
      {"", "no answer"},
      {"Traceback (most recent call last)", "no answer"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(word_outcome(c.result), c.outcome) << (c.result ? *c.result : c.result.error());
  }
}

}  // namespace
}  // namespace qb::editor
