// The tray glyph's folder: temporary files of programs that ended go, those
// of running ones stay.

#include "platform/linux/tray_icon.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

namespace qb::platform::gtk {
namespace {

namespace fs = std::filesystem;

TEST(TrayIcon, TemporaryGlyphsOfEndedProgramsAreRemoved) {
  testing::TempDir dir;
  // The child ends at once and is reaped by the wait below. Until then it would be a zombie that
  // still holds its process number.
  const pid_t ended = ::fork();
  // _exit skips the exit handlers and the buffered output the child copied from the test process.
  if (ended == 0) ::_exit(0);
  ASSERT_GT(ended, 0);
  ::waitpid(ended, nullptr, 0);
  const std::string own = std::to_string(::getpid());
  const std::string gone = std::to_string(ended);
  // Only the first name may go. Process 1 is always running, though often under another user; the
  // last three names differ from the pattern in ending, number or prefix.
  for (const std::string& name :
       {"tray-" + gone + ".png.tmp", "tray-" + own + ".png.tmp", std::string("tray-1.png.tmp"), "tray-" + gone + ".png",
        "tray-x" + gone + ".png.tmp", "other-" + gone + ".png.tmp"})
    testing::write_file(dir / name, "png");
  fs::create_directory(dir / ("tray-" + gone + "0.png.tmp"));  // a folder is not a glyph

  EXPECT_EQ(remove_stale_tray_temps(dir.path()), 1u);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir.path())) left.push_back(entry.path().filename().string());
  // Directory order is unspecified, so both lists are sorted before they are compared.
  std::ranges::sort(left);
  std::vector<std::string> expected{"tray-" + own + ".png.tmp",   "tray-1.png.tmp",
                                    "tray-" + gone + ".png",      "tray-x" + gone + ".png.tmp",
                                    "other-" + gone + ".png.tmp", "tray-" + gone + "0.png.tmp"};
  std::ranges::sort(expected);
  EXPECT_EQ(left, expected);
}

}  // namespace
}  // namespace qb::platform::gtk
