// Times writing the reply that carries a read document to the page: the
// envelope as one JSON text with the document's parts escaped into it (how
// replies were first written, kept here as the anchor) beside the reply with
// the parts carried after a small JSON head (reply_envelope.h), on a Word
// body of about 5 MB. The page's half is bench/page-reply.js.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>

#include "platform/linux/reply_envelope.h"

namespace {

using nlohmann::ordered_json;

// A Word body the way Word writes one: every paragraph and run with its
// revision ids and properties, quotes in the prose as in any novel.
std::string word_body(std::size_t bytes) {
  constexpr std::array<std::string_view, 4> kLines = {
      "\xE2\x80\x9CIt is a truth universally acknowledged,\xE2\x80\x9D she said, and laughed.",
      "He had not been there a week before the whole village knew his name, his income and his horse.",
      "\"You mistake me,\" said Elizabeth; \"I never spoke of it, nor wished to.\"",
      "The letter lay unopened on the table while the rain went on against the glass &amp; the fire sank.",
  };
  std::string body =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
      "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";
  for (std::size_t paragraph = 0; body.size() < bytes; ++paragraph) {
    body +=
        "<w:p w:rsidR=\"00A1B2C3\" w:rsidRDefault=\"00A1B2C3\" w:rsidP=\"00D4E5F6\"><w:pPr><w:pStyle w:val=\"Normal\"/>"
        "<w:spacing w:after=\"0\" w:line=\"480\" w:lineRule=\"auto\"/><w:ind w:firstLine=\"720\"/></w:pPr>";
    for (std::size_t line = 0; line < 3; ++line) {
      body +=
          "<w:r w:rsidRPr=\"00A1B2C3\"><w:rPr><w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\"/>"
          "<w:sz w:val=\"24\"/></w:rPr><w:t xml:space=\"preserve\">";
      body += kLines[(paragraph + line) % kLines.size()];
      body += " </w:t></w:r>";
    }
    body += "</w:p>";
  }
  return body + "<w:sectPr/></w:body></w:document>";
}

const ordered_json& document_record() {
  static const ordered_json record = {
      {"kind", "docx"},
      {"path", "/bench/Pride and Prejudice.docx"},
      {"name", "Pride and Prejudice.docx"},
      {"document", word_body(5'000'000)},
      {"styles", "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"/>"},
      {"comments", nullptr},
      {"commentsExtended", nullptr},
  };
  return record;
}

// The anchor: the whole envelope as one JSON text (its copy of the answer included).
void EscapedIntoJson(benchmark::State& state) {
  const auto& record = document_record();
  for (auto _ : state) {
    const ordered_json envelope{{"ok", record}};
    benchmark::DoNotOptimize(envelope.dump(-1, ' ', false, ordered_json::error_handler_t::replace));
  }
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * record["document"].get_ref<const std::string&>().size()));
}

// The reply as sent now; the answer is copied outside the timing, since the
// reply takes it over.
void CarriedApart(benchmark::State& state) {
  const auto& record = document_record();
  for (auto _ : state) {
    state.PauseTiming();
    ordered_json answer = record;
    state.ResumeTiming();
    benchmark::DoNotOptimize(qb::platform::gtk::reply_envelope(std::move(answer)));
  }
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * record["document"].get_ref<const std::string&>().size()));
}

BENCHMARK(EscapedIntoJson)->Unit(benchmark::kMillisecond);
BENCHMARK(CarriedApart)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
