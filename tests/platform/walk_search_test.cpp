// The Linux stand-in for the metadata search over a temporary home folder:
// file times set by hand, a hand-written recently-used list and a fixed clock.
#include "platform/linux/walk_search.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>

#include "platform/linux/recently_used.h"
#include "platform/linux/walk_query.h"
#include "source/temp_folder.h"

namespace qb::platform {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;
using testing::TempFolder;

// Appended to a date condition, hence the leading &&. The c after each closing quote makes that
// pattern ignore case.
const std::string DOCUMENT_NAMES =
    " && (kMDItemFSName == \"*.scriv\"c || kMDItemFSName == \"*.docx\"c || kMDItemFSName == \"*.pages\"c || "
    "kMDItemFSName == \"*.odt\"c || kMDItemFSName == \"*.fodt\"c || kMDItemFSName == \"*.vellum\"c)";

// 2024-03-10 15:00 in a zone five hours behind UTC with no summer time; local
// midnight two days before is 2024-03-08 05:00 UTC.
constexpr std::int64_t NOW = 1'710'100'800;
// 226,800 seconds before NOW: two whole days and the 15 hours since local midnight.
constexpr std::int64_t TWO_DAYS_BACK = 1'709'874'000;

// Sets both the access and the modification time, and for a symbolic link those of the link
// itself, not its target. A failed ASSERT here leaves only this helper; the calling test goes on.
void set_modified(const fs::path& path, std::int64_t seconds) {
  const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// Gives nothing when statx fails or when the returned mask shows that the file system supplied no
// birth time, since the field then holds no usable value.
std::optional<Clock::time_point> birth_of(const fs::path& path) {
  struct statx info {};
  if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &info) != 0 ||
      (info.stx_mask & STATX_BTIME) == 0)
    return std::nullopt;
  return Clock::time_point(std::chrono::duration_cast<Clock::duration>(
      std::chrono::seconds(info.stx_btime.tv_sec) + std::chrono::nanoseconds(info.stx_btime.tv_nsec)));
}

// The text a search should print, one path to a line. The order of paths counts in the comparison,
// and an empty list gives the same empty text as a search without matches.
std::string lines(const std::vector<fs::path>& paths) {
  std::string out;
  for (const fs::path& path : paths) out += path.string() + "\n";
  return out;
}

class WalkSearch : public ::testing::Test {
 protected:
  // EST5 names no summer time, so the start of a day is 05:00 UTC whatever the machine's own zone;
  // tzset makes the C library take up the change.
  void SetUp() override {
    ::setenv("TZ", "EST5", 1);
    ::tzset();
  }

  std::string run(const std::string& query) {
    // The clock reads the member now at each call, so a test moves time by assigning to it. The
    // recently-used list lies in the home folder, and tests that write none run without it.
    auto search = make_walk_search({.now = [this] { return now; }, .recently_used = home / "recently-used.xbel"});
    auto out = search->run({"-onlyin", home.path().string(), query});
    // A failed search also comes back as empty text, so this check is what tells it from one that
    // found nothing.
    EXPECT_TRUE(out.has_value());
    return out.value_or("");
  }

  TempFolder home;
  Clock::time_point now = Clock::from_time_t(NOW);
};

TEST_F(WalkSearch, UsedSinceTheStartOfADayByChangeOrByTheRecentlyUsedList) {
  const fs::path fresh = home.write("Documents/Fresh.docx", "x");
  const fs::path stale = home.write("Documents/Stale.docx", "x");
  const fs::path listed = home.write("Documents/Listed Book.odt", "x");
  const fs::path listed_old = home.write("Documents/Listed Old.odt", "x");
  const fs::path upper = home.write("Desktop/LOUD.DOCX", "x");
  const fs::path package = home.folder("Documents/Novel.scriv");
  const fs::path inside = home.write("Documents/Novel.scriv/Files/Inside.docx", "x");
  const fs::path hidden = home.write(".hidden/Secret.docx", "x");
  const fs::path notes = home.write("Documents/notes.txt", "x");
  const fs::path link = home.symlink("Documents/Link.docx", fresh);
  home.symlink("Linked Folder", home / "Documents");
  // The limit is inclusive: Fresh.docx, changed exactly at local midnight two days back, is found,
  // while Stale.docx, one second older, is not.
  set_modified(fresh, TWO_DAYS_BACK);
  set_modified(stale, TWO_DAYS_BACK - 1);
  set_modified(listed, TWO_DAYS_BACK - 86400);
  set_modified(listed_old, TWO_DAYS_BACK - 86400);
  set_modified(upper, NOW);
  // Set only after Inside.docx was written, because creating the Files folder changes the
  // package's own modification time.
  set_modified(package, NOW - 60);
  set_modified(inside, NOW);
  set_modified(hidden, NOW);
  set_modified(notes, NOW);
  set_modified(link, NOW);
  // Both listed files were changed too long ago, so only their visited times can bring them in.
  // Listed Book was visited on 9 March, inside the range; Listed Old at 04:59:59 UTC on 8 March,
  // one second before local midnight. The %20 in each address must be decoded to match the path.
  home.write(
      "recently-used.xbel",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel version=\"1.0\">\n"
      "  <bookmark href=\"file://" +
          home.path().string() +
          "/Documents/Listed%20Book.odt\" "
          "added=\"2024-03-01T10:00:00Z\" modified=\"2024-03-01T10:00:00Z\" visited=\"2024-03-09T08:30:00.5Z\">\n"
          "  </bookmark>\n"
          "  <bookmark href=\"file://" +
          home.path().string() +
          "/Documents/Listed%20Old.odt\" "
          "added=\"2024-03-01T10:00:00Z\" modified=\"2024-03-01T10:00:00Z\" visited=\"2024-03-08T04:59:59Z\"/>\n"
          "</xbel>\n");

  // Results come in path order. The package is found as one item without Inside.docx; the hidden
  // folder, the text file and both symbolic links add nothing.
  EXPECT_EQ(run("$kMDItemLastUsedDate >= $time.today(-2)" + DOCUMENT_NAMES), lines({upper, fresh, listed, package}));
  // Today began at 05:00 UTC on 10 March, which leaves only the files stamped NOW and NOW - 60.
  EXPECT_EQ(run("$kMDItemLastUsedDate >= $time.today(-0)" + DOCUMENT_NAMES), lines({upper, package}));
}

TEST_F(WalkSearch, CreatedWithinSecondsOfNowByBirthTime) {
  const fs::path made = home.write("Downloads/Made.docx", "x");
  const auto birth = birth_of(made);
  if (!birth) GTEST_SKIP() << "this file system keeps no birth times";
  const std::string query = "$kMDItemFSCreationDate >= $time.now(-600)" + DOCUMENT_NAMES;
  // utimensat cannot set a birth time, so the clock moves instead. At birth plus 600 seconds the
  // file lies exactly on the limit and counts; one nanosecond later it is out.
  now = *birth + std::chrono::seconds(600);
  EXPECT_EQ(run(query), lines({made}));
  now += std::chrono::nanoseconds(1);
  EXPECT_EQ(run(query), "");
}

TEST_F(WalkSearch, ByNameExactlyWithWildcardsAndEscapes) {
  const fs::path book = home.write("Documents/Book.docx", "x");
  const fs::path archived = home.write("Archive/Deep/Down/Book.docx", "x");
  const fs::path brook = home.write("Documents/Brook.docx", "x");
  const fs::path starred = home.write("Documents/B*k.docx", "x");
  home.write("Documents/book.docx", "x");
  home.write(".old/Book.docx", "x");
  home.write("Documents/Old.scriv/Book.docx", "x");
  // Without the trailing c, case matters, so book.docx is left out. Depth does not: the copy three
  // folders down is found, those in a hidden folder or inside a .scriv package are not.
  EXPECT_EQ(run("kMDItemFSName == \"Book.docx\""), lines({archived, book}));
  // In path order * sorts before the letters, so B*k.docx precedes Book.docx.
  EXPECT_EQ(run("kMDItemFSName == \"B*k.docx\""), lines({archived, starred, book, brook}));
  EXPECT_EQ(run("kMDItemFSName == \"B\\*k.docx\""), lines({starred}));
}

TEST_F(WalkSearch, AnyOtherQueryFindsNothing) {
  home.write("Documents/Book.docx", "x");
  // Near misses of the accepted forms: an added condition, another attribute, no spaces around ==,
  // a day count ahead of now, seconds used with the last-used date, and a creation date without
  // names. Each must run without error and find nothing.
  for (const std::string& query : {
           std::string("kMDItemFSName == \"Book.docx\" && kMDItemFSSize > 0"),
           std::string("kMDItemDisplayName == \"Book.docx\""),
           std::string("kMDItemFSName==\"Book.docx\""),
           "$kMDItemLastUsedDate >= $time.today(2)" + DOCUMENT_NAMES,
           "$kMDItemLastUsedDate >= $time.now(-2)" + DOCUMENT_NAMES,
           std::string("$kMDItemFSCreationDate >= $time.now(-600)"),
           std::string("Book.docx"),
           std::string(),
       })
    EXPECT_EQ(run(query), "") << query;

  auto search = make_walk_search({.now = [] { return Clock::now(); }, .recently_used = {}});
  // Too few arguments are an error, whereas an empty folder name with a valid query succeeds with
  // no results.
  EXPECT_FALSE(search->run({"Book.docx"}).has_value());
  EXPECT_FALSE(search->run({"-onlyin", home.path().string()}).has_value());
  EXPECT_EQ(search->run({"-onlyin", "", "kMDItemFSName == \"Book.docx\""}).value(), "");
}

TEST(NamePattern, MatchesAsTheQueryLanguageDoes) {
  struct Case {
    std::string query;
    std::string name;
    bool matches;
  };
  // A star may match nothing, as in .docx, but the pattern must cover the whole name, so a final
  // dot or .bak fails. Backslashes are doubled once for C++ and once for the query: the pattern
  // a\\b matches the name a\b.
  const std::vector<Case> cases = {
      {"kMDItemFSName == \"*.docx\"c", "Book.DOCX", true}, {"kMDItemFSName == \"*.docx\"", "Book.DOCX", false},
      {"kMDItemFSName == \"*.docx\"c", ".docx", true},     {"kMDItemFSName == \"*.docx\"c", "Book.docx.bak", false},
      {"kMDItemFSName == \"a*b*c\"", "aXbYbZc", true},     {"kMDItemFSName == \"a*b*c\"", "aXbYc.", false},
      {"kMDItemFSName == \"a\\\\b\"", "a\\b", true},       {"kMDItemFSName == \"say \\\"hi\\\"\"", "say \"hi\"", true},
  };
  for (const Case& c : cases) {
    const auto query = parse_walk_query(c.query);
    ASSERT_TRUE(query && query->names.size() == 1) << c.query;
    EXPECT_EQ(query->names[0].matches(c.name), c.matches) << c.query << " " << c.name;
  }
}

TEST(RecentlyUsed, TakesLocalFilesAtTheirLatestTime) {
  // Of A & B's three times the modified one is latest, and its quarter second is kept. Names pass
  // through two decodings, %26 as a URL and &amp; as XML. A web address, a file on a named host, a
  // broken percent escape and an unreadable date each drop their entry.
  const auto used = parse_recently_used(
      "<xbel><bookmark href=\"file:///home/w/A%20%26%20B.docx\" added=\"2024-01-01T00:00:00Z\" "
      "modified=\"2024-01-02T00:00:00.25Z\" visited=\"2024-01-01T12:00:00Z\"></bookmark>"
      "<bookmark href=\"file:///home/w/Tom &amp; Jerry.odt\" added=\"2024-01-03T00:00:00Z\"/>"
      "<bookmark href=\"https://example.invalid/x.docx\" added=\"2024-01-03T00:00:00Z\"/>"
      "<bookmark href=\"file://server/share/x.docx\" added=\"2024-01-03T00:00:00Z\"/>"
      "<bookmark href=\"file:///home/w/bad%zz.docx\" added=\"2024-01-03T00:00:00Z\"/>"
      "<bookmark href=\"file:///home/w/untimed.docx\" added=\"yesterday\"/></xbel>");
  EXPECT_EQ(used, (RecentlyUsed{
                      {"/home/w/A & B.docx", Clock::from_time_t(1'704'153'600) + std::chrono::milliseconds(250)},
                      {"/home/w/Tom & Jerry.odt", Clock::from_time_t(1'704'240'000)},
                  }));
  EXPECT_TRUE(read_recently_used("/nonexistent/recently-used.xbel").empty());
}

TEST(RecentlyUsed, LeavesOutTimesPastWhatTheClockHolds) {
  // A 64-bit count of nanoseconds from 1970 reaches only from 1677 to 2262. A time outside is
  // ignored by itself: both.docx keeps its visit in 2024, while entries with no other time
  // disappear.
  const auto used = parse_recently_used(
      "<xbel><bookmark href=\"file:///home/w/far.docx\" added=\"4096-05-01T10:00:00Z\"/>"
      "<bookmark href=\"file:///home/w/both.docx\" added=\"9999-12-31T23:59:59Z\" "
      "visited=\"2024-01-01T00:00:00Z\"/>"
      "<bookmark href=\"file:///home/w/early.docx\" added=\"0001-01-01T00:00:00Z\"/></xbel>");
  EXPECT_EQ(used, (RecentlyUsed{{"/home/w/both.docx", Clock::from_time_t(1'704'067'200)}}));
}

}  // namespace
}  // namespace qb::platform
