// The screen reading's steps on images made here, with a recogniser that
// answers what the test tells it, so the arithmetic can be checked on paper.
#include "seen/read.h"

#include <gtest/gtest.h>

#include <thread>

#include "seen/key.h"

namespace qb::seen {
namespace {

using platform::Glyph;
using platform::GlyphLine;
using platform::PixelBox;

// Three bytes a pixel, rows packed without padding. Both factors are widened to std::size_t before
// multiplying, so a large size can't overflow int.
Image filled(int width, int height, std::uint8_t grey) {
  return Image{width, height, std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height) * 3, grey)};
}

// Right and bottom are excluded, so 150 to 450 paints 300 columns. Nothing clips the rectangle:
// one reaching past the image would write outside the vector.
void paint(Image& image, int left, int top, int right, int bottom, std::uint8_t grey) {
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      for (int c = 0; c < 3; ++c)
        image.rgb[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 3 + c] = grey;
    }
  }
}

// A strip is its top row, its height, then the first row kept of it and the row past the last one
// kept. Strips start 520 - 40 = 480 apart, and the kept bands meet in the middle of each overlap,
// at 480 + 20 = 500 and 960 + 20 = 980, so no row is kept twice and none is lost.
TEST(SeenRead, StripsOf520PointsOverlapping40) {
  const auto at1 = plan_strips(Crop{0, 0, 600, 1100}, 1);
  EXPECT_EQ(at1.strip, 520);
  EXPECT_EQ(at1.overlap, 40);
  EXPECT_EQ(at1.magnification, 2);
  EXPECT_EQ(at1.strips, (std::vector<Strip>{{0, 520, 0, 500}, {480, 520, 20, 500}, {960, 140, 20, 140}}));

  // Twice the scale doubles strip and overlap in pixels and halves the magnification; the bands
  // now meet at 960 + 40 = 1000 and 1920 + 40 = 1960.
  const auto at2 = plan_strips(Crop{0, 0, 1200, 2200}, 2);
  EXPECT_EQ(at2.strip, 1040);
  EXPECT_EQ(at2.overlap, 80);
  EXPECT_EQ(at2.magnification, 1);
  EXPECT_EQ(at2.strips, (std::vector<Strip>{{0, 1040, 0, 1000}, {960, 1040, 40, 1000}, {1920, 280, 40, 280}}));

  // One strip is both the first and the last.
  EXPECT_EQ(plan_strips(Crop{0, 30, 600, 200}, 1).strips, (std::vector<Strip>{{30, 200, 0, 200}}));
}

TEST(SeenRead, TheViewIsClampedToTheImage) {
  const ScreenRect frame{100, 50, 400, 300};
  // The view is taken relative to the frame, 350 - 100 = 250 and 300 - 50 = 250, then cut at the
  // image's edges to 400 - 250 = 150 by 300 - 250 = 50.
  EXPECT_EQ(crop_of(400, 300, 1, frame, ScreenRect{350, 300, 400, 200}), (Crop{250, 250, 150, 50}));
  // Left and top come out at -10 points and are held at 0. The size is scaled on its own: 100.7 *
  // 2 = 201.4 gives 201 pixels, and 60 * 2 gives 120.
  EXPECT_EQ(crop_of(800, 600, 2, frame, ScreenRect{90, 40, 100.7, 60}), (Crop{0, 0, 201, 120}));
  EXPECT_EQ(crop_of(400, 300, 1, frame, ScreenRect{100, 50, 400, 10}), std::nullopt);
  EXPECT_EQ(crop_of(400, 300, 1, frame, ScreenRect{490, 50, 400, 100}), std::nullopt);  // 10 wide inside
}

TEST(SeenRead, TheWhitePageNarrowsTheViewButADarkPageIsReadWhole) {
  auto desk = filled(600, 400, 90);
  paint(desk, 150, 0, 450, 400, 255);  // the page
  EXPECT_EQ(narrowed_to_page(desk, Crop{0, 0, 600, 400}), (Crop{150, 0, 300, 400}));

  const auto dark = filled(600, 400, 30);
  EXPECT_EQ(narrowed_to_page(dark, Crop{0, 0, 600, 400}), (Crop{0, 0, 600, 400}));

  // The greys are those of the first case, so only the width of the white can make the difference.
  auto narrow = filled(600, 400, 90);
  paint(narrow, 250, 0, 340, 400, 255);  // 90 pixels: no page
  EXPECT_EQ(narrowed_to_page(narrow, Crop{0, 0, 600, 400}), (Crop{0, 0, 600, 400}));
}

// Eyes over a fixed image whose recogniser gives each strip the lines at
// these rows of the whole image, one word each, and counts its calls.
struct Scripted {
  Image image;
  std::vector<int> rows;  // lines' centres, in image rows
  // Top image row of each strip, in the order of the calls: the recogniser is handed pixels alone
  // and can't tell where they came from. A call beyond this list throws in at().
  std::vector<int> strip_tops;
  int calls = 0;
  // Both lambdas hold this, so the Scripted must outlive the Eyes it gives out.
  Eyes eyes() {
    return Eyes{
        .capture = [this](std::uint64_t, ScreenRect) -> std::expected<Image, std::string> { return image; },
        .recognise = [this](const Image& strip) -> std::optional<std::vector<Line>> {
          const int top = strip_tops.at(std::size_t(calls++));
          const double h = strip.height / 2.0;  // magnified twice at scale 1
          std::vector<Line> lines;
          for (const int row : rows) {
            // Heights are fractions counted up from the strip's bottom: row 490 is 1 - 490 / 520 =
            // 0.06 in the strip at 0, and 1 - 10 / 520 = 0.98 in the one at 480.
            const double centre = 1 - (row - top) / h;
            if (centre < 0 || centre > 1) continue;
            lines.push_back(Line{centre, {LineWord{"row" + std::to_string(row), {0.1, centre - 0.01, 0.2, 0.02}}}});
          }
          return lines;
        },
    };
  }
};

// Rows 490 and 501 are seen in the first and second strips, 990 in the second and third. The kept
// bands meet at 500 and 980, so they are taken from the first, second and third in turn. The
// picture is dark, hence read at full width, and 0.1 * 600 gives x = 60.
TEST(SeenRead, ALineInAnOverlapIsTakenOnce) {
  Scripted s{filled(600, 1100, 30), {100, 490, 501, 990}, {0, 480, 960}};
  const auto words = read(s.eyes(), 1, ScreenRect{0, 0, 600, 1100}, ScreenRect{0, 0, 600, 1100});
  ASSERT_TRUE(words) << words.error();
  std::vector<std::string> keys;
  for (const auto& w : *words) keys.push_back(w.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"row100", "row490", "row501", "row990"}));
  EXPECT_EQ(s.calls, 3);
  // Back in screen points: x = 0.1 of the crop's width, centred on its row.
  EXPECT_NEAR((*words)[0].rect.x, 60, 1e-9);
  // Checks both the strip's offset and the turn from bottom-up fractions to top-down points.
  EXPECT_NEAR((*words)[0].rect.y + (*words)[0].rect.height / 2, 100, 1e-6);
}

TEST(SeenRead, AViewTooSmallIsRefusedBeforeRecognising) {
  Scripted s{filled(600, 400, 255), {}, {}};
  EXPECT_EQ(read(s.eyes(), 1, ScreenRect{0, 0, 600, 400}, ScreenRect{0, 100, 600, 10}),
            std::unexpected(std::string("view")));
  EXPECT_EQ(s.calls, 0);
}

TEST(SeenRead, FailuresOfCaptureAndRecogniserAreWords) {
  Eyes eyes{.capture = [](std::uint64_t, ScreenRect) -> std::expected<Image, std::string> {
              return std::unexpected("screen-recording");
            },
            .recognise = [](const Image&) -> std::optional<std::vector<Line>> { return std::nullopt; }};
  EXPECT_EQ(read(eyes, 1, ScreenRect{0, 0, 600, 400}, ScreenRect{0, 0, 600, 400}).error(), "screen-recording");
  // A working capture lets this reading get as far as the recogniser, whose nullopt becomes
  // "recognise"; the capture's own word was passed on unchanged.
  eyes.capture = [](std::uint64_t, ScreenRect) -> std::expected<Image, std::string> { return filled(600, 400, 255); };
  EXPECT_EQ(read(eyes, 1, ScreenRect{0, 0, 600, 400}, ScreenRect{0, 0, 600, 400}).error(), "recognise");
}

// The sleep holds one reading in the recogniser long enough for the other to enter too if nothing
// made it wait, which would raise the peak to 2. Recognising no lines still counts as success.
TEST(SeenRead, TwoReadingsAtOnceTakeTurns) {
  std::atomic<int> inside = 0, most = 0;
  Eyes eyes{
      .capture = [](std::uint64_t, ScreenRect) -> std::expected<Image, std::string> { return filled(100, 100, 255); },
      .recognise = [&](const Image&) -> std::optional<std::vector<Line>> {
        most = std::max(most.load(), ++inside);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        --inside;
        return std::vector<Line>{};
      }};
  std::expected<std::vector<SeenWord>, std::string> a, b;
  std::thread first([&] { a = read(eyes, 1, ScreenRect{0, 0, 100, 100}, ScreenRect{0, 0, 100, 100}); });
  std::thread second([&] { b = read(eyes, 1, ScreenRect{0, 0, 100, 100}, ScreenRect{0, 0, 100, 100}); });
  first.join();
  second.join();
  EXPECT_TRUE(a && b);
  EXPECT_EQ(most, 1);
}

// Words are lettered in the order given, so the letters that come out tell where each one went.
// Pairs are top then left, whereas ScreenRect takes left first.
std::vector<std::string> keys_in_order(std::vector<std::pair<double, double>> tops_and_lefts, double height) {
  std::vector<SeenWord> words;
  for (std::size_t i = 0; i < tops_and_lefts.size(); ++i) {
    const auto [top, left] = tops_and_lefts[i];
    words.push_back(SeenWord{std::string(1, char('a' + i)), ScreenRect{left, top, 30, height}});
  }
  reading_order(words);
  std::vector<std::string> out;
  for (const auto& w : words) out.push_back(w.key);
  return out;
}

// The last case shows why lines are grouped before sorting: compared as a pair, the word at 209
// would go before the one at 204, being further left, yet it must come after it.
TEST(SeenRead, ReadingOrderGroupsLinesFirst) {
  // Tops 3 apart, 12 high: one line, left to right.
  EXPECT_EQ(keys_in_order({{103, 10}, {100, 200}}, 12), (std::vector<std::string>{"a", "b"}));
  // Tops 7 apart: the higher first, wherever it stands.
  EXPECT_EQ(keys_in_order({{107, 10}, {100, 200}}, 12), (std::vector<std::string>{"b", "a"}));
  // 200, 204, 209: the first two are a line, the third starts one (209 is
  // 6 below the line's first word), though 204 and 209 alone would be one.
  EXPECT_EQ(keys_in_order({{209, 0}, {204, 300}, {200, 100}}, 12), (std::vector<std::string>{"c", "b", "a"}));
}

GlyphLine line_of(std::initializer_list<std::vector<std::pair<std::string, int>>> words) {
  GlyphLine line{PixelBox{0, 10, 400, 30}, {}};
  for (const auto& word : words) {
    std::vector<Glyph> glyphs;
    for (const auto& [text, left] : word) glyphs.push_back(Glyph{text, PixelBox{left, 10, left + 8, 30}});
    line.words.push_back(glyphs);
  }
  return line;
}

// In a picture of 400 by 40, rows 10 to 30 give a centre of 20 / 40 = 0.5 and a height of 0.5. The
// dash at 32 to 40 belongs to neither part: "dusk" ends at 32 and "and" runs from 40 to 64. The
// dots have an empty key, so three words are left.
TEST(SeenRead, RecognisedWordsAreCutAtDashesAndEmptyKeysDropped) {
  const auto lines =
      lines_of({line_of({{{"d", 0}, {"u", 8}, {"s", 16}, {"k", 24}, {"\u2014", 32}, {"a", 40}, {"n", 48}, {"d", 56}},
                         {{".", 80}, {".", 88}, {".", 96}},
                         {{"w", 120}, {"r", 128}, {"'", 136}, {"s", 144}}})},
               400, 40);
  ASSERT_EQ(lines.size(), 1U);
  EXPECT_DOUBLE_EQ(lines[0].centre, 0.5);
  ASSERT_EQ(lines[0].words.size(), 3U);
  EXPECT_EQ(lines[0].words[0], (LineWord{"dusk", {0, 0.25, 32 / 400.0, 0.5}}));
  EXPECT_EQ(lines[0].words[1], (LineWord{"and", {40 / 400.0, 0.25, 24 / 400.0, 0.5}}));
  EXPECT_EQ(key(lines[0].words[2].text), "wrs");
}

}  // namespace
}  // namespace qb::seen
