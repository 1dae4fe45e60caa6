/*
 * Tests the boolean preferences kept in desktop.json. set_pref reads the file, changes one key and
 * saves the whole object again, so the tests look at what happens to the other keys, to damaged
 * content and to parallel writers.
 */
#include "app/prefs.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <thread>

namespace qb::app {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

TEST(Prefs, StoredValuesAndUnknownKeysSurviveAWrite) {
  TempDir dir;
  // The zoom key is not a boolean preference, yet it must be carried over; spacing is lost because
  // the file is written anew.
  write_file(dir / "desktop.json", R"({"keepOnTop": false, "zoom": 2})");
  EXPECT_EQ(pref(dir.path(), "keepOnTop"), false);
  ASSERT_TRUE(set_pref(dir.path(), "setupPending", true).has_value());
  EXPECT_EQ(read_file(dir / "desktop.json"), R"({"keepOnTop":false,"setupPending":true,"zoom":2})");
}

TEST(Prefs, UnreadableFilesAndValuesAnswerNone) {
  struct Case {
    const char* content;
    const char* written_after_set;
  };
  // A value that is not a boolean reads as none. Content that is no JSON object is replaced by a
  // fresh one on the next write.
  for (const auto& c : {Case{R"({"askNewDocuments": "no"})", R"({"askNewDocuments":false})"},
                        Case{"[]", R"({"askNewDocuments":false})"}, Case{"not json", R"({"askNewDocuments":false})"},
                        Case{"", R"({"askNewDocuments":false})"}}) {
    TempDir dir;
    write_file(dir / "desktop.json", c.content);
    EXPECT_EQ(pref(dir.path(), "askNewDocuments"), std::nullopt) << c.content;
    ASSERT_TRUE(set_pref(dir.path(), "askNewDocuments", false).has_value());
    EXPECT_EQ(read_file(dir / "desktop.json"), c.written_after_set) << c.content;
  }
}

TEST(Prefs, MissingFileAnswersNone) {
  TempDir dir;
  EXPECT_EQ(pref(dir.path(), "keepOnTop"), std::nullopt);
}

TEST(Prefs, KeysAreWrittenInByteOrder) {
  TempDir dir;
  // Capitals come before small letters in byte order, so Z leads, and a precedes aa.
  for (const char* key : {"b", "a", "Z", "aa"}) ASSERT_TRUE(set_pref(dir.path(), key, true).has_value());
  EXPECT_EQ(read_file(dir / "desktop.json"), R"({"Z":true,"a":true,"aa":true,"b":true})");
}

TEST(Prefs, ConcurrentWritersKeepEachOthersKeys) {
  TempDir dir;
  std::vector<std::thread> writers;
  // Without a lock around reading and saving, two writers could start from the same content and
  // the later save would drop the other's key.
  for (int i = 0; i < 8; ++i)
    writers.emplace_back([&, i] { ASSERT_TRUE(set_pref(dir.path(), "key" + std::to_string(i), true).has_value()); });
  for (auto& w : writers) w.join();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(pref(dir.path(), "key" + std::to_string(i)), true) << i;
}

TEST(Prefs, AWriteThatCannotSaveNamesTheFile) {
  TempDir dir;
  // A folder where the temporary file must go: root cannot write through that either.
  std::filesystem::create_directory(dir / "desktop.json.tmp");
  const auto saved = set_pref(dir.path(), "keepOnTop", false);
  ASSERT_FALSE(saved.has_value());
  // The message names the target, although the temp file is what could not be opened.
  EXPECT_EQ(saved.error(), "Couldn't save " + (dir / "desktop.json").string() + ": Is a directory");
}

}  // namespace
}  // namespace qb::app
