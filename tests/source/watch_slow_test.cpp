// The watch in real time, as the program runs it: a save is announced once,
// after the 1.5 s quiet period and well before 3.5 s, and not again.

#include <gtest/gtest.h>

#include "source/temp_folder.h"
#include "source/watch.h"
#include "support/recorder.h"

namespace qb::source {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(WatchSlow, ASaveIsAnnouncedOnceAfterTheQuietPeriod) {
  testing::TempFolder folder;
  const auto document = folder.write("Chapter.docx", "v1");
  testing::Recorder<Clock::time_point> announced;
  StartWatch start = make_watch_starter([&](const std::string& text) {
    EXPECT_EQ(text, document.string());
    announced.add(Clock::now());
  });
  auto watch = start(Kind::docx, document);
  ASSERT_TRUE(watch) << watch.error();

  const auto saving = folder.write("Chapter.docx.saving", "v2");
  const Clock::time_point renamed = Clock::now();
  std::filesystem::rename(saving, document);
  ASSERT_TRUE(announced.wait_for_size(1));
  const auto after = announced.items().front() - renamed;
  EXPECT_GE(after, 1500ms);
  EXPECT_LE(after, 3500ms);
  EXPECT_FALSE(announced.wait_until([](const auto& items) { return items.size() > 1; }, 2s));
}

}  // namespace
}  // namespace qb::source
