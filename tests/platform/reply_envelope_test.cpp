// The text answering a page request, read back by the rule the page's shell
// script follows: whatever is carried apart, the page must get the value the
// plain JSON envelope gives.
#include "platform/linux/reply_envelope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

namespace qb::platform::gtk {
namespace {

using nlohmann::ordered_json;

// The UTF-8 bytes of the next `units` UTF-16 code units of `text` from `at`.
std::size_t bytes_of_units(const std::string& text, std::size_t at, std::size_t units) {
  std::size_t end = at;
  while (units > 0 && end < text.size()) {
    const auto lead = static_cast<unsigned char>(text[end]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    end += length;
    units -= length == 4 ? 2 : 1;
  }
  return end - at;
}

struct ReadBack {
  ordered_json envelope;
  std::size_t apart = 0;  // texts that came after the JSON
};

ReadBack read_back(const std::string& text) {
  if (text.empty() || text[0] != kApartMark) return {ordered_json::parse(text), 0};
  const auto newline = text.find('\n');
  const auto head = ordered_json::parse(text.substr(1, newline - 1));
  ReadBack out{head.at(0), head.at(1).size()};
  std::size_t at = newline + 1;
  for (const auto& place : head.at(1)) {
    ordered_json* node = &out.envelope;
    for (const auto& step : place.at(0))
      node = step.is_string() ? &node->at(step.get<std::string>()) : &node->at(step.get<std::size_t>());
    EXPECT_TRUE(node->is_null()) << place;
    const auto bytes = bytes_of_units(text, at, place.at(1).get<std::size_t>());
    *node = text.substr(at, bytes);
    at += bytes;
  }
  EXPECT_EQ(at, text.size());
  return out;
}

// What the page got before long texts were carried apart.
ordered_json plain_envelope(const std::expected<ordered_json, std::string>& answer) {
  const ordered_json envelope = answer ? ordered_json{{"ok", *answer}} : ordered_json{{"err", answer.error()}};
  return ordered_json::parse(envelope.dump(-1, ' ', false, ordered_json::error_handler_t::replace));
}

// `piece` repeated past the length at which texts are carried apart.
std::string long_text(std::string_view piece) {
  std::string text;
  while (text.size() < kApartTextBytes) text += piece;
  return text;
}

struct Case {
  const char* name;
  std::expected<ordered_json, std::string> answer;
  std::size_t apart;
};

TEST(ReplyEnvelope, ThePageReadsBackWhatThePlainEnvelopeHolds) {
  const std::string quotes = long_text("<w:t xml:space=\"preserve\">C:\\book\\\"one\"</w:t>");
  const std::string astral = long_text("\xF0\x9F\x96\x8B pen \xF0\x9D\x84\x9E clef \xC3\xBC ");
  const Case cases[] = {
      {"a short answer stays plain JSON", ordered_json{{"kind", "docx"}, {"name", "a \"b\".docx"}}, 0},
      {"quotes and backslashes", ordered_json{{"document", quotes}}, 1},
      {"control characters", ordered_json{{"document", long_text("a\tb\r\n\x01\x1f\x7f ")}}, 1},
      {"line and paragraph separators", ordered_json{{"document", long_text("\xE2\x80\xA8 and \xE2\x80\xA9 ")}}, 1},
      {"astral characters before another long text", ordered_json{{"document", astral}, {"styles", quotes}}, 2},
      {"two-byte characters only, then another long text",
       ordered_json{{"document", long_text("\xC3\xBC")}, {"styles", quotes}}, 2},
      {"astral characters only, then another long text",
       ordered_json{{"document", long_text("\xF0\x9F\x96\x8B")}, {"styles", quotes}}, 2},
      {"invalid UTF-8 stays in the JSON", ordered_json{{"document", long_text("ab") + "\xFF" + "cd"}}, 0},
      {"an encoded surrogate stays in the JSON", ordered_json{{"document", long_text("ab") + "\xED\xA0\x80"}}, 0},
      {"an overlong form stays in the JSON", ordered_json{{"document", long_text("ab") + "\xC0\xAF"}}, 0},
      {"a cut-off character stays in the JSON", ordered_json{{"document", long_text("ab") + "\xE2\x82"}}, 0},
      {"a NUL stays in the JSON", ordered_json{{"document", long_text("ab") + std::string(1, '\0') + "cd"}}, 0},
      {"nested arrays and objects",
       ordered_json{{"a", {1, {{"b", {quotes, "short", nullptr, astral}}}}}, {"c", {{"d", quotes}}}, {"e", false}}, 3},
      {"an odd key", ordered_json{{"we\"ird\xE2\x80\xA8key\\", quotes}}, 1},
      {"a text exactly as long as the limit", ordered_json{{"document", std::string(kApartTextBytes, 'x')}}, 1},
      {"a text one byte shorter", ordered_json{{"document", std::string(kApartTextBytes - 1, 'x')}}, 0},
      {"the answer itself a long text", ordered_json(astral), 1},
      {"a long error", std::unexpected(quotes), 1},
      {"a short error", std::unexpected(std::string("Couldn\xE2\x80\x99t read \"book.docx\"")), 0},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string text = reply_envelope(row.answer);
    const auto back = read_back(text);
    EXPECT_EQ(back.apart, row.apart);
    EXPECT_EQ(back.envelope, plain_envelope(row.answer));
    // A head in ASCII keeps a reply whose long texts are ASCII one byte a
    // character in the page.
    if (row.apart > 0) {
      const std::string_view head(text.data(), text.find('\n'));
      EXPECT_TRUE(std::ranges::all_of(head, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) << head;
    }
  }
}

}  // namespace
}  // namespace qb::platform::gtk
