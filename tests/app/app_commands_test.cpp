/*
 * Runs the app's commands by name with JSON arguments through a TestApp and checks the answer or
 * the exact error text, then what was left behind: files in the TestApp's folder, lines in its
 * log, or calls its shell recorded. The shell plays the writer and the desktop: a test sets
 * `save_answer` or `open_error` first and afterwards reads `save_suggestions` and `opened`. The
 * locale tests stand apart, one on a function that is given its values, the other on the real
 * process environment, which it has to put back.
 */
#include "app/system_locale.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <regex>
#include <thread>

#include <sys/stat.h>

namespace qb::app {
namespace {

using testing::read_file;
using testing::TestApp;
using testing::write_file;

TEST(StorageAreas, RoundTripIsByteExact) {
  TestApp t;
  // An area that was never saved answers null, not an error.
  EXPECT_EQ(t.call("ext_storage_load", {{"area", "local"}}).value(), nullptr);
  // The tail makes this invalid JSON, so the test passes only when the text is kept as it is
  // rather than parsed and written out again.
  const std::string text = "{\"title\":\"Caf\u00e9 \u2014 \U0001F58B\",\"n\":1}  not even json";
  ASSERT_TRUE(t.call("ext_storage_save", {{"area", "local"}, {"json", text}}).has_value());
  EXPECT_EQ(t.call("ext_storage_load", {{"area", "local"}}).value(), text);
  EXPECT_EQ(read_file(t.dir / "ext-local.json"), text);
  EXPECT_EQ(t.call("ext_storage_load", {{"area", "sync"}}).value(), nullptr);
}

TEST(StorageAreas, ALoadWaitsForASaveOfItsAreaInFlight) {
  TestApp t;
  ASSERT_TRUE(t.call("ext_storage_save", {{"area", "local"}, {"json", "old"}}).has_value());
  // Another area's write holds the file lock, so this save waits part way, its area claimed.
  std::unique_lock other_write(t.app.state().storage_lock);
  // Runs on a thread of its own because it cannot finish while this test holds `storage_lock`.
  auto save = std::async(std::launch::async, [&] {
    return t.call("ext_storage_save", {{"area", "local"}, {"json", "new"}});
  });
  // Waits until the save holds the lock of its area: as long as try_lock succeeds, the save has
  // not got there and the lock is handed back. Without this the load below could run first and
  // rightly answer "old".
  while (t.app.state().area_locks[0].try_lock()) {
    t.app.state().area_locks[0].unlock();
    std::this_thread::yield();
  }
  auto sync_load = std::async(std::launch::async, [&] { return t.call("ext_storage_load", {{"area", "sync"}}); });
  // `storage_lock` is still held here, so this get() returns only if a load does not need that
  // lock.
  EXPECT_EQ(sync_load.get().value(), nullptr) << "another area is read at once";
  auto load = std::async(std::launch::async, [&] { return t.call("ext_storage_load", {{"area", "local"}}); });
  // Must come before the unlock: it shows that the load is held up by the save.
  EXPECT_EQ(load.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
  // Asking for the result of the save or the load before this line would wait forever.
  other_write.unlock();
  ASSERT_TRUE(save.get().has_value());
  EXPECT_EQ(load.get().value(), "new");
}

TEST(StorageAreas, AreaFilesArePrivate) {
  TestApp t;
  ASSERT_TRUE(t.call("ext_storage_save", {{"area", "rules"}, {"json", "{}"}}).has_value());
  // The whole permission set is compared, so any right for the group or others fails the test.
  EXPECT_EQ(std::filesystem::status(t.dir / "ext-rules.json").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(StorageAreas, UnknownNamesAreQuoted) {
  TestApp t;
  struct Case {
    const char* area;
    const char* error;
  };
  // Area names are matched in their exact case. The error shows the name with quotes, backslashes
  // and control characters escaped, so a newline in it appears as \n.
  for (const auto& c :
       {Case{"Local", R"(Unknown storage area "Local")"}, Case{"a\"b\\c", R"(Unknown storage area "a\"b\\c")"},
        Case{"tab\there\n", R"(Unknown storage area "tab\there\n")"}, Case{"", R"(Unknown storage area "")"}}) {
    EXPECT_EQ(t.call("ext_storage_save", {{"area", c.area}, {"json", "{}"}}).error(), c.error);
    EXPECT_EQ(t.call("ext_storage_load", {{"area", c.area}}).error(), c.error);
  }
  // A refused save must not leave a file named after the unknown area.
  EXPECT_FALSE(std::filesystem::exists(t.dir / "ext-Local.json"));
}

TEST(StorageAreas, UnreadableFilesAnswerTheSystemsText) {
  TestApp t;
  // A folder in place of the file gives an error that does not depend on file permissions.
  std::filesystem::create_directory(t.dir / "ext-local.json");
  const auto folder = t.call("ext_storage_load", {{"area", "local"}});
  ASSERT_FALSE(folder.has_value());
  EXPECT_NE(folder.error().find("Is a directory"), std::string::npos) << folder.error();
  // The bytes FF and FE occur nowhere in valid UTF-8, so this file can be read but not answered as
  // text.
  write_file(t.dir / "ext-sync.json", "{\"a\":\"\xff\xfe\"}");
  const auto bad_text = t.call("ext_storage_load", {{"area", "sync"}});
  ASSERT_FALSE(bad_text.has_value());
  EXPECT_NE(bad_text.error().find("UTF-8"), std::string::npos) << bad_text.error();
}

// A FIFO would hang the main thread and a link to /dev/zero fill the memory:
// the read is refused at once, and the log says why.
TEST(StorageAreas, FilesThatAreNoRegularFilesAreRefusedAtOnce) {
  TestApp t;
  ASSERT_EQ(::mkfifo((t.dir / "ext-local.json").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", t.dir / "ext-sync.json");
  for (const char* area : {"local", "sync"}) {
    const auto answer = t.call("ext_storage_load", {{"area", area}});
    ASSERT_FALSE(answer.has_value()) << area;
    EXPECT_EQ(answer.error(), "not a regular file") << area;
  }
  const auto log = read_file(t.dir / "quillbrook.log");
  EXPECT_NE(
      log.find("] ext_storage_load: couldn't read " + (t.dir / "ext-local.json").string() + ": not a regular file\n"),
      std::string::npos)
      << log;
}

TEST(StorageAreas, SavesOfOneAreaBackToBackBothAnswer) {
  TestApp t;
  // The savers share one TestApp and one area, so their writes compete for the same file.
  std::vector<std::thread> savers;
  for (int i = 0; i < 4; ++i)
    savers.emplace_back([&t, i] {
      // EXPECT rather than ASSERT: on this thread ASSERT would only leave the lambda, not the
      // test.
      EXPECT_TRUE(t.call("ext_storage_save", {{"area", "local"}, {"json", std::string(100000 + i, 'x')}}));
    });
  for (auto& s : savers) s.join();
  // The savers write 100000 to 100003 bytes and any of them may come last, so only the lower bound
  // is certain.
  EXPECT_GE(read_file(t.dir / "ext-local.json").size(), 100000u);
}

TEST(SaveFile, WritesTheDecodedBytesWhereTheWriterChose) {
  TestApp t;
  struct Case {
    const char* data;
    std::string bytes;
  };
  // "AP8=" decodes to 00 FF, and its expected text needs the length 2 because a plain literal
  // would end at the zero byte. All cases write to one path, so the two bytes must replace the
  // longer "hello" completely.
  for (const auto& c : {Case{"", ""}, Case{"aGVsbG8=", "hello"}, Case{"AP8=", std::string("\0\xff", 2)}}) {
    t.shell.save_answer = (t.dir / "export.bin").string();
    EXPECT_EQ(t.call("save_file", {{"name", "backup.json"}, {"data", c.data}}).value(), true) << c.data;
    EXPECT_EQ(read_file(t.dir / "export.bin"), c.bytes) << c.data;
  }
  EXPECT_EQ(t.shell.save_suggestions.back(), "backup.json");
}

TEST(SaveFile, TheSuggestedNameIsABaseNameOnly) {
  TestApp t;
  // No answer stands for a cancelled dialog: each call gives false and writes nothing, but the
  // suggested name is still recorded.
  t.shell.save_answer.reset();
  // Slashes and control characters turn into spaces, and dots and spaces at the front go, so
  // "/tmp/x.txt" becomes "tmp x.txt". A name with nothing left becomes "Untitled", and letters
  // beyond ASCII stay. The length 10 carries the text past its zero byte.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Book - plan.txt", "Book - plan.txt"},
      {"../../etc/passwd", "etc passwd"},
      {"/tmp/x.txt", "tmp x.txt"},
      {"..", "Untitled"},
      {" . ", "Untitled"},
      {std::string("a\nb\0c\x7f.txt", 10), "a b c .txt"},
      {".hidden", "hidden"},
      {"Zo\xc3\xab - Field Guide.docx", "Zo\xc3\xab - Field Guide.docx"},
  };
  for (const auto& [name, suggested] : cases) {
    EXPECT_EQ(t.call("save_file", {{"name", name}, {"data", "eA=="}}).value(), false) << name;
    EXPECT_EQ(t.shell.save_suggestions.back(), suggested) << name;
  }
}

TEST(SaveFile, BadDataIsRefusedBeforeAnyDialog) {
  TestApp t;
  // In turn: padding missing, unused bits of the last character not zero ("8" would be right where
  // "9" stands), a single character that cannot fill a byte, a space inside, and characters
  // outside the base64 alphabet.
  for (const char* data : {"aGVsbG8", "aGVsbG9=", "a===", "aGV sbG8=", "****"}) {
    EXPECT_FALSE(t.call("save_file", {{"name", "x"}, {"data", data}}).has_value()) << data;
  }
  // Each dialog leaves a suggestion, so an empty list shows that none was opened.
  EXPECT_TRUE(t.shell.save_suggestions.empty());
}

TEST(SaveFile, CancelAnswersFalseAndAFailedWriteNamesThePath) {
  TestApp t;
  t.shell.save_answer.reset();
  EXPECT_EQ(t.call("save_file", {{"name", "x"}, {"data", "eA=="}}).value(), false);
  // A folder at the chosen path makes the write fail even when the tests run as root, which a
  // read-only file would not.
  std::filesystem::create_directory(t.dir / "taken");
  t.shell.save_answer = (t.dir / "taken").string();
  EXPECT_EQ(t.call("save_file", {{"name", "x"}, {"data", "eA=="}}).error(),
            "Couldn't save " + (t.dir / "taken").string() + ": Is a directory");
}

TEST(SystemLocale, FromTheEnvironment) {
  struct Case {
    std::optional<std::string_view> lc_all, lc_numeric, lang;
    std::optional<std::string> locale;
  };
  // LC_ALL goes before LC_NUMERIC and that before LANG, with an empty value counting as unset. The
  // encoding and the @ part are dropped, and C and POSIX, with or without an encoding, name no
  // region.
  const std::vector<Case> cases = {
      {std::nullopt, std::nullopt, "en_US.UTF-8", "en-US"},
      {std::nullopt, std::nullopt, "de_DE.UTF-8@euro", "de-DE"},
      {"nl_NL", "en_GB.UTF-8", "de_DE", "nl-NL"},
      {"", "en_GB.UTF-8", "de_DE", "en-GB"},
      {std::nullopt, std::nullopt, "C", std::nullopt},
      {std::nullopt, std::nullopt, "POSIX", std::nullopt},
      {std::nullopt, std::nullopt, "C.UTF-8", std::nullopt},
      {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {std::nullopt, std::nullopt, "sr_RS@latin", "sr-RS"},
  };
  for (const auto& c : cases) EXPECT_EQ(locale_from(c.lc_all, c.lc_numeric, c.lang), c.locale);
}

// The region (numbers, and so the CSV separators), not the interface language.
TEST(SystemLocale, IsTheRegionNotTheLanguage) {
  struct Saved {
    const char* name;
    std::optional<std::string> value;
  };
  // The environment belongs to the whole process, so the old values are kept for the tests that
  // follow. They are copied because setenv may invalidate what getenv returned.
  std::vector<Saved> saved;
  for (const char* name : {"LC_ALL", "LC_NUMERIC", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
  }
  ::unsetenv("LC_ALL");
  ::unsetenv("LC_NUMERIC");
  ::setenv("LANG", "de_DE.UTF-8", 1);
  ::setenv("LC_MESSAGES", "en_US.UTF-8", 1);
  // LC_MESSAGES says en_US at this point and must have no influence.
  EXPECT_EQ(system_locale(), "de-DE");
  ::setenv("LC_NUMERIC", "fr_CH.UTF-8", 1);
  // EXPECT lets the test run on after a mismatch, so the loop below restores the environment
  // either way.
  EXPECT_EQ(system_locale(), "fr-CH");
  for (const auto& s : saved) {
    if (s.value)
      ::setenv(s.name, s.value->c_str(), 1);
    else
      ::unsetenv(s.name);
  }
}

TEST(OpenExternal, OnlyWebAndMailAddresses) {
  TestApp t;
  struct Case {
    const char* url;
    bool opened;
  };
  // The scheme is compared in lower case only, which is why "HTTPS:" is refused while "https:"
  // opens.
  for (const auto& c : {Case{"https://example.com/a?b", true}, Case{"http://example.com", true},
                        Case{"mailto:someone@example.com", true}, Case{"HTTPS://example.com", false},
                        Case{"ftp://example.com/file", false}, Case{"file:///etc/passwd", false},
                        Case{"tel:123", false}, Case{"javascript:alert(1)", false}}) {
    const auto reply = t.call("open_external", {{"url", c.url}});
    EXPECT_EQ(reply.has_value(), c.opened) << c.url;
    if (!c.opened) {
      EXPECT_EQ(reply.error(), std::string("Won't open \"") + c.url + "\"");
    }
  }
  // The list is compared whole: refused addresses never reached the shell, and the others arrived
  // unchanged and in order.
  EXPECT_EQ(t.shell.opened,
            (std::vector<std::string>{"https://example.com/a?b", "http://example.com", "mailto:someone@example.com"}));
  // For an address that is allowed, the shell's own error is the answer, word for word.
  t.shell.open_error = "no handler";
  EXPECT_EQ(t.call("open_external", {{"url", "https://x"}}).error(), "no handler");
}

TEST(OpenAccessibilitySettings, FailsPlainlyWhereThereIsNoSuchPage) {
  TestApp t;
  t.shell.open_error = "Operation not supported";
  // Here the shell's error text is replaced by a sentence naming the page, unlike in
  // open_external.
  EXPECT_EQ(t.call("open_accessibility_settings").error(),
            "Couldn't open x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility.");
}

TEST(LogLine, CarriesTheWindowPrefix) {
  TestApp t;
  ASSERT_TRUE(t.call("log_line", {{"line", "hello"}}).has_value());
  // regex_match must cover the whole file, so this also checks that the one call wrote a single
  // line and nothing else.
  EXPECT_TRUE(std::regex_match(read_file(t.dir / "quillbrook.log"), std::regex(R"(\[\d+\] window: hello\n)")));
}

TEST(Preferences, SetupFlagAndOffers) {
  TestApp t;
  EXPECT_EQ(t.call("setup_pending").value(), false);
  // Written behind the app's back: the next call sees it only if the preferences are read from
  // disk again.
  write_file(t.dir / "desktop.json", R"({"setupPending":true})");
  EXPECT_EQ(t.call("setup_pending").value(), true);
  ASSERT_TRUE(t.call("setup_done").has_value());
  EXPECT_EQ(t.call("setup_pending").value(), false);
  std::filesystem::remove(t.dir / "desktop.json");
  // Without a file the setup flag is false, while the offer below starts out as true.
  EXPECT_EQ(t.call("setup_pending").value(), false);

  EXPECT_EQ(t.call("ask_new_documents").value(), true);
  ASSERT_TRUE(t.call("set_ask_new_documents", {{"on", false}}).has_value());
  EXPECT_EQ(t.call("ask_new_documents").value(), false);
  ASSERT_TRUE(t.call("set_ask_move", {{"on", false}}).has_value());
  // The second setting must keep the first. The keys come out in alphabetical order, not in the
  // order they were set.
  EXPECT_EQ(read_file(t.dir / "desktop.json"), R"({"askMoveToApplications":false,"askNewDocuments":false})");
}

TEST(Preferences, AFailedSaveAnswersItsText) {
  TestApp t;
  // The save goes through a temporary file beside the real one, so a folder with that name blocks
  // it. The error still names desktop.json itself.
  std::filesystem::create_directory(t.dir / "desktop.json.tmp");
  EXPECT_EQ(t.call("set_ask_move", {{"on", true}}).error(),
            "Couldn't save " + (t.dir / "desktop.json").string() + ": Is a directory");
}

}  // namespace
}  // namespace qb::app
