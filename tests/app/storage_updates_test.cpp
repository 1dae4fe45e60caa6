// Saves of changed keys: the area file keeps its layout and means what a
// whole-area save of the same data means, a failed write keeps the change
// for the next save or the program's quitting, and the page reads an area
// with each value's place in its text.
#include "app/area_text.h"
#include "app/storage_areas.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qb::app {
namespace {

using nlohmann::json;
using testing::read_file;
using testing::TestApp;
using testing::write_file;

TEST(AreaMembers, KeysAndValueTextsWithTheirPlacesInUtf16Units) {
  // "é" and "€" are one unit each, "😀" two.
  const std::string text = "{ \"a\" : [1, {\"x\":\"}\"}] ,\"\\u00e9\":\"€😀\",\"b\":null, \"a\":2}";
  auto members = area_members(text);
  ASSERT_TRUE(members.has_value()) << members.error();
  struct Expected {
    std::string key, value;
    std::size_t from, to;
  };
  const std::vector<Expected> expected = {
      {"a", "[1, {\"x\":\"}\"}]", 8, 22}, {"é", "\"€😀\"", 33, 38}, {"b", "null", 43, 47}, {"a", "2", 53, 54}};
  // Must stop the test on a mismatch, as the loop indexes members by the expected count.
  ASSERT_EQ(members->size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ((*members)[i].key, expected[i].key) << i;
    EXPECT_EQ((*members)[i].value, expected[i].value) << i;
    EXPECT_EQ((*members)[i].value_from, expected[i].from) << i;
    EXPECT_EQ((*members)[i].value_to, expected[i].to) << i;
  }
  EXPECT_TRUE(area_members(" {} ").value().empty());
}

// Being strict about the outer braces is not enough: members carry their values as raw text, so a
// bad number, escape, raw tab, non-UTF-8 byte or wrongly closed bracket deep inside a value has to
// refuse the whole text as well.
TEST(AreaMembers, TextsThatAreNoObjectAreRefused) {
  for (const std::string text : {"",
                                 "  ",
                                 "[]",
                                 "12",
                                 "{",
                                 "{\"a\"}",
                                 "{\"a\":}",
                                 "{\"a\":1,}",
                                 "{\"a\":1} x",
                                 "{a:1}",
                                 "{\"a\":[1,}",
                                 "{\"a\":tru}",
                                 "{\"a\":\"\xff\"}",
                                 "{\"a\":\"x}",
                                 "{\"a\":01}",
                                 "{\"a\":1.}",
                                 "{\"a\":-}",
                                 "{\"a\":.5}",
                                 "{\"a\":1e}",
                                 "{\"a\":\"\\x\"}",
                                 "{\"a\":\"\\u12\"}",
                                 "{\"a\":\"tab\there\"}",
                                 "{\"a\":[1 2]}",
                                 "{\"a\":{\"b\" 1}}",
                                 "{\"a\":{1:2}}",
                                 "{\"a\":[}",
                                 "{\"a\":{]}",
                                 "{\"a\":[1]]}"}) {
    EXPECT_FALSE(area_members(text).has_value()) << text;
  }
  EXPECT_EQ(area_members("[1]").error(), "not a JSON object");
}

// The page writes a text cut inside an emoji as an escaped lone surrogate,
// and its reader takes it back: such a value is stored and read like any.
TEST(AreaMembers, ValuesOfEveryKindAreTaken) {
  // A reader that recursed once per level could run out of stack at 100,000 nested arrays, so this
  // value holds the reader to following brackets without deep recursion.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const std::vector<std::string> values = {R"("\ud83d cut")",
                                           R"("\udc00")",
                                           "-0.5e+10",
                                           "0",
                                           "1E-2",
                                           "[true,false,null]",
                                           R"({"x":{"y":[{}]}})",
                                           R"("\"\\\/\b\f\n\r\t\u00e9")",
                                           deep};
  for (const auto& value : values) {
    const std::string text = "{\"k\":" + value + "}";
    const auto members = area_members(text);
    ASSERT_TRUE(members.has_value()) << value.substr(0, 40) << ": " << members.error();
    EXPECT_EQ(members->at(0).value, value);
    // White space around a lone value is accepted here, whereas a member's value text excludes it.
    EXPECT_TRUE(is_json_value(" " + value + "\n")) << value.substr(0, 40);
  }
  TestApp t;
  // Compared as bytes, unlike most saves below, because json::parse throws on a lone surrogate;
  // the escape must reach the file exactly as given.
  ASSERT_TRUE(update_ext_storage(t.app.state(), "local", {{{"k", R"("\ud83d")"}}, {}}).has_value());
  EXPECT_EQ(read_file(t.dir / "ext-local.json"), R"({"k":"\ud83d"})");
}

struct Change {
  std::string stored;  // the file before; "" for none
  AreaChanges changes;
  std::string expected;  // what the file means after
};

// Each case applies one set-and-remove to a stored text. Setting "b" replaces its whole value and
// merges nothing: {"x":[1,2]} becomes {"x":[3]}. Removing a key that isn't there is no error,
// removing the last one leaves {}, and of a doubled key the later value counts, so {"a":1,"a":2}
// means {"a":2}.
TEST(StorageUpdates, TheFileMeansWhatTheWholeAreaSavedWouldMean) {
  const std::vector<Change> cases = {
      {"", {{{"a", "1"}}, {}}, R"({"a":1})"},
      {R"({"a":1,"b":{"x":[1,2]}})", {{{"b", R"({"x":[3]})"}}, {}}, R"({"a":1,"b":{"x":[3]}})"},
      {R"({"a":1,"b":2,"c":3})", {{{"d", R"("new")"}}, {"b", "missing"}}, R"({"a":1,"c":3,"d":"new"})"},
      {R"({"a":1})", {{}, {"a"}}, R"({})"},
      {R"({"a":1,"a":2})", {{{"b", "true"}}, {}}, R"({"a":2,"b":true})"},
      {R"({"quote\"d":1})", {{{"tab\there", R"("é")"}}, {}}, R"({"quote\"d":1,"tab\there":"é"})"},
  };
  for (const auto& c : cases) {
    TestApp t;
    // An empty stored text stands for no file at all; a file that exists but is empty is a
    // different case, read in a later test.
    if (!c.stored.empty()) write_file(t.dir / "ext-local.json", c.stored);
    ASSERT_TRUE(update_ext_storage(t.app.state(), "local", c.changes).has_value()) << c.stored;
    // nlohmann's json keeps object keys sorted, so this comparison is blind to order and spacing;
    // the next test checks those byte for byte.
    EXPECT_EQ(json::parse(read_file(t.dir / "ext-local.json")), json::parse(c.expected)) << c.stored;
  }
}

TEST(StorageUpdates, UnchangedKeysKeepTheirPlaceAndBytes) {
  TestApp t;
  write_file(t.dir / "ext-local.json", "{\"z\": [1, 2],\n\"a\":{\"k\" : \"v\"},\"m\":0}");
  ASSERT_TRUE(t.call("ext_storage_read", {{"area", "local"}}).has_value());
  ASSERT_TRUE(update_ext_storage(t.app.state(), "local", {{{"m", "1"}}, {}}).has_value());
  ASSERT_TRUE(update_ext_storage(t.app.state(), "local", {{{"n", "[]"}}, {"a"}}).has_value());
  // "m" is replaced where it stood, "n" goes to the end and "a" disappears with its comma. The
  // bytes inside a kept value survive, such as the space in [1, 2], but the space after the colon
  // of "z" and the line break between members do not.
  EXPECT_EQ(read_file(t.dir / "ext-local.json"), "{\"z\":[1, 2],\"m\":1,\"n\":[]}");
}

TEST(StorageUpdates, ManyRemovalsKeepTheRestInOrder) {
  TestApp t;
  AreaChanges fill;
  std::string expected = "{";
  // Names from k100 to k149 all have three digits, so their text order equals their number order
  // and the expected file can be built by counting.
  for (int i = 0; i < 50; ++i) fill.set["k" + std::to_string(100 + i)] = std::to_string(i);
  ASSERT_TRUE(update_ext_storage(t.app.state(), "local", fill).has_value());
  AreaChanges thin;
  for (int i = 0; i < 50; ++i) {
    // Keeps the ten keys whose number divides by five, k100, k105 and so on to k145, and removes
    // the forty others in one save, in runs of four between the kept ones.
    if (i % 5 != 0)
      thin.remove.push_back("k" + std::to_string(100 + i));
    else
      expected += (expected.size() > 1 ? "," : "") + ("\"k" + std::to_string(100 + i) + "\":" + std::to_string(i));
  }
  ASSERT_TRUE(update_ext_storage(t.app.state(), "local", thin).has_value());
  // A change after the removals shows that the remaining keys are still found at their right
  // places once the text around them has shrunk.
  ASSERT_TRUE(update_ext_storage(t.app.state(), "local", {{{"k100", "7"}}, {}}).has_value());
  // The text "k100":0 with its quotes is 8 characters long, and so is its replacement.
  expected.replace(expected.find("\"k100\":0"), 8, "\"k100\":7");
  EXPECT_EQ(read_file(t.dir / "ext-local.json"), expected + "}");
}

TEST(StorageUpdates, AValueThatIsNoJsonRefusesTheWholeSave) {
  TestApp t;
  write_file(t.dir / "ext-local.json", R"({"a":1})");
  // One bad value among good ones: neither the good "b" nor the removal of "a" may go through.
  auto saved =
      t.call("ext_storage_update", {{"area", "local"}, {"set", {{"b", "2"}, {"c", "{oops"}}}, {"remove", {"a"}}});
  ASSERT_FALSE(saved.has_value());
  EXPECT_EQ(saved.error(), "Couldn't save " + (t.dir / "ext-local.json").string() + ": the value of \"c\" is not JSON");
  EXPECT_EQ(read_file(t.dir / "ext-local.json"), R"({"a":1})");
  // A refused save leaves nothing pending, unlike a failed write. Had the removal of "a" been
  // remembered, it would take effect here and "a" would be missing from the result.
  ASSERT_TRUE(update_ext_storage(t.app.state(), "local", {{{"b", "2"}}, {}}).has_value());
  EXPECT_EQ(json::parse(read_file(t.dir / "ext-local.json")), json::parse(R"({"a":1,"b":2})"));
}

TEST(StorageUpdates, AnUnreadableFileIsNeverWrittenOver) {
  TestApp t;
  write_file(t.dir / "ext-local.json", "{broken");
  // The change can't be merged into text that has no members to read, and starting from an empty
  // area would lose what the file holds, so the save fails and the bytes stay.
  auto saved = update_ext_storage(t.app.state(), "local", {{{"a", "1"}}, {}});
  ASSERT_FALSE(saved.has_value());
  EXPECT_NE(saved.error().find("its saved data can't be read"), std::string::npos) << saved.error();
  EXPECT_EQ(read_file(t.dir / "ext-local.json"), "{broken");
  EXPECT_FALSE(t.call("ext_storage_read", {{"area", "local"}}).has_value());
}

// A folder where the file goes makes the write fail even for root.
TEST(StorageUpdates, AFailedWriteKeepsTheChangeForTheNextSaveAndForQuitting) {
  TestApp t;
  const auto file = t.dir / "ext-local.json";
  write_file(file, R"({"a":1})");
  // Brings the area into memory while the file can still be read. The file is deleted next, so the
  // "a":1 expected further down can come only from there.
  ASSERT_TRUE(t.call("ext_storage_read", {{"area", "local"}}).has_value());
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  EXPECT_FALSE(t.call("ext_storage_update", {{"area", "local"}, {"set", {{"b", "2"}}}, {"remove", json::array()}}));
  // A page loading afresh meanwhile gets the change too.
  EXPECT_EQ(json::parse(t.call("ext_storage_load", {{"area", "local"}}).value().get<std::string>()),
            json::parse(R"({"a":1,"b":2})"));
  const auto read = t.call("ext_storage_read", {{"area", "local"}}).value();
  EXPECT_EQ(json::parse(read["text"].get<std::string>()), json::parse(R"({"a":1,"b":2})"));

  // While the folder is still in the way this attempt fails too, answers one line saying so and
  // must keep the change for the attempt after it.
  auto lines = save_unsaved_ext_storage(t.app.state());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Couldn't save " + file.string()), std::string::npos) << lines[0];

  // std::filesystem::remove deletes a folder only when it is empty, so this also needs the failed
  // writes to have put nothing into it.
  std::filesystem::remove(file);
  lines = save_unsaved_ext_storage(t.app.state());
  EXPECT_EQ(lines, std::vector<std::string>{"saved the changes still unsaved in " + file.string()});
  EXPECT_EQ(json::parse(read_file(file)), json::parse(R"({"a":1,"b":2})"));
  // A successful write clears the pending change, so a second call neither writes nor reports.
  EXPECT_TRUE(save_unsaved_ext_storage(t.app.state()).empty()) << "nothing is left to write";
}

TEST(StorageUpdates, ReadAnswersTheTextAndEachValuesPlace) {
  TestApp t;
  // No file answers null, while an existing empty file answers an empty text with no members,
  // although area_members itself refuses "".
  EXPECT_EQ(t.call("ext_storage_read", {{"area", "local"}}).value(), nullptr);
  write_file(t.dir / "ext-sync.json", "");
  EXPECT_EQ(t.call("ext_storage_read", {{"area", "sync"}}).value(),
            (nlohmann::ordered_json{{"text", ""}, {"members", nlohmann::ordered_json::array()}}));
  // Each member is listed as key, start and end. "ü" counts as one unit, so [1] lies at 5 to 8; in
  // UTF-8 bytes it would start at 6.
  write_file(t.dir / "ext-local.json", R"({"ü":[1],"b":"x"})");
  EXPECT_EQ(t.call("ext_storage_read", {{"area", "local"}}).value(),
            (nlohmann::ordered_json{{"text", R"({"ü":[1],"b":"x"})"}, {"members", {{"ü", 5, 8}, {"b", 13, 16}}}}));
  EXPECT_EQ(t.call("ext_storage_read", {{"area", "Local"}}).error(), R"(Unknown storage area "Local")");
}

TEST(StorageUpdates, AWholeSaveIsTheBaseOfTheNextChange) {
  TestApp t;
  ASSERT_TRUE(update_ext_storage(t.app.state(), "local", {{{"a", "1"}}, {}}).has_value());
  ASSERT_TRUE(t.call("ext_storage_save", {{"area", "local"}, {"json", R"({"b":2})"}}).has_value());
  // The whole save replaced {"a":1} by {"b":2}. A change still built on the earlier area would
  // bring "a" back and lose "b".
  ASSERT_TRUE(update_ext_storage(t.app.state(), "local", {{{"c", "3"}}, {}}).has_value());
  EXPECT_EQ(json::parse(read_file(t.dir / "ext-local.json")), json::parse(R"({"b":2,"c":3})"));
}

}  // namespace
}  // namespace qb::app
