/*
 * Checks the log's line format, its size limit and that a failed write stays silent, by calling
 * log_to on a temporary folder and reading quillbrook.log back.
 */
#include "app/log.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

namespace qb::app {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

TEST(Log, LinesCarryTheTimeInMilliseconds) {
  TempDir dir;
  log_to(dir.path(), "window: hello");
  log_to(dir.path(), "second");
  EXPECT_TRUE(std::regex_match(read_file(dir / "quillbrook.log"),
                               std::regex(R"(\[\d{13}\] window: hello\n\[\d{13}\] second\n)")));
}

TEST(Log, TheFileRestartsOnceItHasGrownPastTheLimit) {
  struct Case {
    std::size_t size;
    bool kept;
  };
  // The size is checked before the new line is added: at 200000 bytes the old content stays, at
  // 200001 the file starts afresh with just the new line.
  for (const auto& c : {Case{200000, true}, Case{200001, false}}) {
    TempDir dir;
    write_file(dir / "quillbrook.log", std::string(c.size, 'x'));
    log_to(dir.path(), "next");
    const auto content = read_file(dir / "quillbrook.log");
    EXPECT_EQ(content.starts_with(std::string(c.size, 'x')), c.kept) << c.size;
    EXPECT_TRUE(content.ends_with("] next\n")) << c.size;
  }
}

// A file name or a page text holding a line break must not forge a line of its own.
TEST(Log, ControlCharactersInALineAreEscaped) {
  TempDir dir;
  log_to(dir.path(), "window: a\n[1700000000000] forged\r\tb\x01\x7f \u00fc");
  const auto content = read_file(dir / "quillbrook.log");
  EXPECT_TRUE(content.ends_with("] window: a\\n[1700000000000] forged\\r\\tb\\x01\\x7f \u00fc\n")) << content;
  // One call, one line break: the one that ends the entry.
  EXPECT_EQ(std::count(content.begin(), content.end(), '\n'), 1);
}

TEST(Log, AnUnwritableLogNeverFailsTheCaller) {
  TempDir dir;
  // A folder at the log's name makes opening it fail.
  std::filesystem::create_directory(dir / "quillbrook.log");
  log_to(dir.path(), "lost");
  log_to(dir / "missing-folder", "lost too");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "quillbrook.log"));
}

}  // namespace
}  // namespace qb::app
