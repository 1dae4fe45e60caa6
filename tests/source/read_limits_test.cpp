// The 100 MB limit on each part of a document: refused by the archive's
// recorded size before anything is inflated, and by the bytes that came.

#include <gtest/gtest.h>

#include <fstream>

#include "source/fake_script_runner.h"
#include "source/read.h"
#include "source/temp_folder.h"
#include "source/zip_files.h"

namespace qb::source {
namespace {

namespace fs = std::filesystem;
using testing::forged_zip;
using testing::TempFolder;

// Not a deflate stream: inflating it fails at once (block type 3 is reserved).
constexpr std::string_view CORRUPT_DEFLATE = "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF";

std::string error_of(Kind kind, const fs::path& path) {
  testing::FakeScriptRunner runner;
  auto files = read(path, kind, runner, [](std::chrono::milliseconds) {});
  return files ? "no error" : files.error();
}

TEST(PartLimit, OversizePartIsRefusedBeforeInflating) {
  TempFolder tmp;
  struct Case {
    Kind kind;
    std::string file;
    std::string part;
  };
  const Case cases[] = {
      {Kind::docx, "Book.docx", "word/document.xml"},
      {Kind::odt, "Draft.odt", "content.xml"},
      {Kind::vellum, "Book.vellum", "content.vellumcontent"},
  };
  for (const Case& c : cases) {
    // Were the data inflated, the corrupt stream would fail the read with the
    // archive reader's words instead of the size message.
    fs::path path = tmp.write(c.file, forged_zip(c.part, PART_LIMIT + 1, CORRUPT_DEFLATE));
    EXPECT_EQ(error_of(c.kind, path),
              path.native() + " is too big to read (its " + c.part + " is over 100 MB unzipped).");
  }
}

TEST(PartLimit, PartRecordedAtTheLimitIsInflated) {
  TempFolder tmp;
  fs::path path = tmp.write("Book.docx", forged_zip("word/document.xml", PART_LIMIT, CORRUPT_DEFLATE));
  std::string error = error_of(Kind::docx, path);
  EXPECT_TRUE(error.starts_with("Couldn't read " + path.native() + ": ")) << error;
}

// Four parts each under the part limit would pin gigabytes across the program
// and its page: what one document brings in is bounded as a whole, and the
// refusal comes from the recorded sizes, before anything is inflated.
TEST(DocumentLimit, PartsThatComeToTooMuchAreRefusedBeforeInflating) {
  TempFolder tmp;
  constexpr std::uint32_t kPart = 99u << 20;
  const fs::path docx =
      tmp.write("Four.docx", testing::forged_zip({{"word/document.xml", kPart, std::string(CORRUPT_DEFLATE)},
                                                  {"word/styles.xml", kPart, std::string(CORRUPT_DEFLATE)},
                                                  {"word/comments.xml", kPart, std::string(CORRUPT_DEFLATE)},
                                                  {"word/commentsExtended.xml", kPart, std::string(CORRUPT_DEFLATE)}}));
  EXPECT_EQ(error_of(Kind::docx, docx),
            docx.native() + " is too big to read (its parts come to over 128 MB unzipped).");
  const fs::path odt = tmp.write("Two.odt", testing::forged_zip({{"content.xml", kPart, std::string(CORRUPT_DEFLATE)},
                                                                 {"styles.xml", kPart, std::string(CORRUPT_DEFLATE)}}));
  EXPECT_EQ(error_of(Kind::odt, odt), odt.native() + " is too big to read (its parts come to over 128 MB unzipped).");
}

// A flat file is read as it is: the same bound, and no word of unzipping.
TEST(DocumentLimit, AFlatFileOverTheLimitIsRefusedBeforeReading) {
  TempFolder tmp;
  const fs::path fodt = tmp.sparse("Huge.fodt", 400u << 20);
  EXPECT_EQ(error_of(Kind::odt, fodt), fodt.native() + " is too big to read (over 128 MB).");
}

TEST(PartLimitSlow, PartOfExactly100MegabytesReadsAndOneByteMoreFails) {
  TempFolder tmp;
  std::string document(PART_LIMIT, 'a');
  testing::write_zip(tmp / "Exact.docx", {{"word/document.xml", document}});
  document.push_back('a');
  testing::write_zip(tmp / "Over.docx", {{"word/document.xml", document}});
  document.clear();
  document.shrink_to_fit();

  testing::FakeScriptRunner runner;
  auto exact = read(tmp / "Exact.docx", Kind::docx, runner);
  ASSERT_TRUE(exact) << exact.error();
  EXPECT_EQ(std::get<DocxParts>(exact->parts).document.size(), PART_LIMIT);
  EXPECT_EQ(error_of(Kind::docx, tmp / "Over.docx"),
            (tmp / "Over.docx").native() + " is too big to read (its word/document.xml is over 100 MB unzipped).");
}

TEST(PartLimitSlow, VellumFolderContentOfExactly100MegabytesReadsAndOneByteMoreFails) {
  TempFolder tmp;
  tmp.sparse("Exact.vellum/content.vellumcontent", PART_LIMIT);
  tmp.sparse("Over.vellum/content.vellumcontent", PART_LIMIT + 1);

  testing::FakeScriptRunner runner;
  auto exact = read(tmp / "Exact.vellum", Kind::vellum, runner);
  ASSERT_TRUE(exact) << exact.error();
  const std::string& base64 = std::get<VellumParts>(exact->parts).content_base64;
  // 104,857,600 bytes are 34,952,533 groups of three and one byte over: 34,952,534 groups of four.
  EXPECT_EQ(base64.size(), 139'810'136u);
  EXPECT_EQ(base64.substr(0, 8), "AAAAAAAA");
  EXPECT_EQ(base64.substr(base64.size() - 4), "AA==");
  EXPECT_EQ(
      error_of(Kind::vellum, tmp / "Over.vellum"),
      (tmp / "Over.vellum").native() + " is too big to read (its content.vellumcontent is over 100 MB unzipped).");
}

}  // namespace
}  // namespace qb::source
