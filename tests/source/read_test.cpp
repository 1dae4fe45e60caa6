// Reading each kind of document into its Files record, and the texts the
// writer sees when that fails. Documents are laid out at test time.

#include "source/read.h"

#include <gtest/gtest.h>

#include "source/fake_script_runner.h"
#include "source/temp_folder.h"
#include "source/zip_files.h"

namespace qb::source {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::write_zip;

// Tests lay out documents under tmp, read them through read_as and compare either the whole JSON
// text or the whole error text. json_of and error_of both go through read_as, so any wait the
// reader asks for lands in sleeps.
class ReadDocument : public ::testing::Test {
 protected:
  std::expected<Files, std::string> read_as(Kind kind, const fs::path& path) {
    // The wait is recorded instead of slept, which keeps the tests fast and lets them check
    // whether a second try was made.
    return read(path, kind, runner, [&](std::chrono::milliseconds wait) { sleeps.push_back(wait); });
  }

  // The record as the panel receives it.
  std::string json_of(Kind kind, const fs::path& path) {
    auto files = read_as(kind, path);
    // A failed read returns its message here, so the comparison with the expected JSON shows why
    // it failed.
    if (!files) return "error: " + files.error();
    // to_json takes the record over, so files must not be used after this.
    return to_json(std::move(*files)).dump();
  }

  std::string error_of(Kind kind, const fs::path& path) {
    auto files = read_as(kind, path);
    return files ? "no error" : files.error();
  }

  TempFolder tmp;
  testing::FakeScriptRunner runner;
  std::vector<std::chrono::milliseconds> sleeps;
};

TEST_F(ReadDocument, WordSendsItsFourPartsWithMissingOnesNull) {
  // The archive also holds a part the record has no place for, which is left out, and lacks
  // commentsExtended, which is sent as null instead of being dropped from the record.
  fs::path path = tmp / "Book.docx";
  write_zip(path, {{"[Content_Types].xml", "<Types/>"},
                   {"word/document.xml", "<w:document>Hello \u201Cyou\u201D</w:document>"},
                   {"word/comments.xml", "<w:comments/>"},
                   {"word/styles.xml", "<w:styles/>"}});
  // Comparing the dumped text checks the order of the keys as well as their values, and that the
  // curly quotes stay plain UTF-8.
  EXPECT_EQ(json_of(Kind::docx, path),
            "{\"kind\":\"docx\",\"path\":\"" + path.native() +
                "\",\"name\":\"Book\",\"document\":\"<w:document>Hello \u201Cyou\u201D</w:document>\","
                "\"styles\":\"<w:styles/>\",\"comments\":\"<w:comments/>\",\"commentsExtended\":null}");

  // The optional parts don't depend on each other: commentsExtended is sent even where comments is
  // missing.
  fs::path bare = tmp / "Bare.docx";
  write_zip(bare, {{"word/document.xml", "<w:document/>"}, {"word/commentsExtended.xml", "<w15:x/>"}});
  EXPECT_EQ(json_of(Kind::docx, bare),
            "{\"kind\":\"docx\",\"path\":\"" + bare.native() +
                "\",\"name\":\"Bare\",\"document\":\"<w:document/>\",\"styles\":null,\"comments\":null,"
                "\"commentsExtended\":\"<w15:x/>\"}");
}

TEST_F(ReadDocument, WordFailuresNameTheDocument) {
  // Part names are case-sensitive, so "Word/Document.xml" does not count as the body.
  write_zip(tmp / "NoBody.docx", {{"word/styles.xml", "<w:styles/>"}, {"Word/Document.xml", "<w:document/>"}});
  // A lone E9 byte is not valid UTF-8. Parts of an archive are read strictly, whereas the flat
  // file further down gets a replacement character.
  write_zip(tmp / "Latin1.docx", {{"word/document.xml", "<w:document>caf\xE9</w:document>"}});
  // C0 AF can't occur in valid UTF-8. An optional part may be missing, but one that is there and
  // can't be decoded fails the whole read instead of turning into null.
  write_zip(tmp / "BadStyles.docx", {{"word/document.xml", "<w:document/>"}, {"word/styles.xml", "\xC0\xAF"}});
  tmp.write("Text.docx", "not a zip at all");
  tmp.folder("Folder.docx");
  // Opening a pipe that has no writer normally blocks, so a reader that did not look at the file
  // type first could hang here.
  tmp.fifo("Pipe.docx");
  // A plain file used as a folder in File/Book.docx makes the system answer "Not a directory"
  // instead of "No such file or directory".
  tmp.write("File", "");

  EXPECT_EQ(error_of(Kind::docx, tmp / "NoBody.docx"), (tmp / "NoBody.docx").native() + " has no document body.");
  EXPECT_EQ(error_of(Kind::docx, tmp / "Latin1.docx"),
            "Couldn't read " + (tmp / "Latin1.docx").native() + ": stream did not contain valid UTF-8");
  EXPECT_EQ(error_of(Kind::docx, tmp / "BadStyles.docx"),
            "Couldn't read " + (tmp / "BadStyles.docx").native() + ": stream did not contain valid UTF-8");
  EXPECT_EQ(error_of(Kind::docx, tmp / "Folder.docx"),
            (tmp / "Folder.docx").native() + " isn't a readable Word document: Is a directory");
  EXPECT_EQ(error_of(Kind::docx, tmp / "Pipe.docx"),
            (tmp / "Pipe.docx").native() + " isn't a readable Word document: Not a regular file");
  EXPECT_EQ(error_of(Kind::docx, tmp / "Gone.docx"),
            "Couldn't open " + (tmp / "Gone.docx").native() + ": No such file or directory");
  EXPECT_EQ(error_of(Kind::docx, tmp / "File/Book.docx"),
            "Couldn't open " + (tmp / "File/Book.docx").native() + ": Not a directory");

  // What follows the prefix is the archive reader's wording, so the test asks just that there is
  // some.
  std::string not_zip = error_of(Kind::docx, tmp / "Text.docx");
  const std::string prefix = (tmp / "Text.docx").native() + " isn't a readable Word document: ";
  EXPECT_TRUE(not_zip.starts_with(prefix)) << not_zip;
  EXPECT_GT(not_zip.size(), prefix.size()) << "the archive reader's words follow";
}

TEST_F(ReadDocument, OpenDocumentSendsContentAndStyles) {
  fs::path path = tmp / "Draft.odt";
  // The mimetype part is left out of the record.
  write_zip(path, {{"mimetype", "application/vnd.oasis.opendocument.text"},
                   {"content.xml", "<office:document-content/>"},
                   {"styles.xml", "<office:document-styles/>"}});
  EXPECT_EQ(json_of(Kind::odt, path), "{\"kind\":\"odt\",\"path\":\"" + path.native() +
                                          "\",\"name\":\"Draft\",\"content\":\"<office:document-content/>\","
                                          "\"styles\":\"<office:document-styles/>\"}");

  // Content alone is enough for a read; the missing styles are sent as null.
  fs::path bare = tmp / "Bare.odt";
  write_zip(bare, {{"content.xml", "<c/>"}});
  EXPECT_EQ(json_of(Kind::odt, bare), "{\"kind\":\"odt\",\"path\":\"" + bare.native() +
                                          "\",\"name\":\"Bare\",\"content\":\"<c/>\",\"styles\":null}");
}

TEST_F(ReadDocument, FlatOpenDocumentIsSentWholeWithInvalidBytesReplaced) {
  // The capital extension still counts as a flat file. Its whole text goes into content, styles is
  // null, and the one bad byte becomes one U+FFFD instead of failing the read.
  fs::path path = tmp.write("Flat.FODT", "<office:document>caf\xE9</office:document>");
  EXPECT_EQ(json_of(Kind::odt, path), "{\"kind\":\"odt\",\"path\":\"" + path.native() +
                                          "\",\"name\":\"Flat\",\"content\":\"<office:document>caf\uFFFD"
                                          "</office:document>\",\"styles\":null}");
}

TEST_F(ReadDocument, OpenDocumentFailuresNameTheDocument) {
  // Styles without content are no document: of the two parts, content.xml is the one that must be
  // there.
  write_zip(tmp / "NoBody.odt", {{"styles.xml", "<s/>"}});
  tmp.write("Text.odt", "plain text");
  tmp.folder("Folder.fodt");
  tmp.fifo("Pipe.fodt");
  EXPECT_EQ(error_of(Kind::odt, tmp / "NoBody.odt"), (tmp / "NoBody.odt").native() + " has no document body.");
  EXPECT_TRUE(error_of(Kind::odt, tmp / "Text.odt")
                  .starts_with((tmp / "Text.odt").native() + " isn't a readable LibreOffice or OpenOffice document: "));
  EXPECT_EQ(error_of(Kind::odt, tmp / "Gone.odt"),
            "Couldn't open " + (tmp / "Gone.odt").native() + ": No such file or directory");
  // A missing flat file is reported with "read" where the missing archive above says "open". The
  // two kinds of file fail with different wording, and both are fixed here.
  EXPECT_EQ(error_of(Kind::odt, tmp / "Gone.fodt"),
            "Couldn't read " + (tmp / "Gone.fodt").native() + ": No such file or directory");
  EXPECT_EQ(error_of(Kind::odt, tmp / "Folder.fodt"),
            "Couldn't read " + (tmp / "Folder.fodt").native() + ": Is a directory");
  EXPECT_EQ(error_of(Kind::odt, tmp / "Pipe.fodt"),
            "Couldn't read " + (tmp / "Pipe.fodt").native() + ": Not a regular file");
}

// Bytes 00 FF FE 'M' 'a' in base64, worked out by hand: 000000 001111 111111
// 111110 -> "AP/+", then 'M' 'a' -> "TWE=".
constexpr std::string_view VELLUM_BYTES{"\x00\xFF\xFEMa", 5};
// The eight characters cover both "/" and "+", which the URL-safe alphabet writes differently, and
// one "=" of padding, because five bytes leave a last group of two.
constexpr std::string_view VELLUM_BASE64 = "AP/+TWE=";

TEST_F(ReadDocument, VellumSendsItsContentAsBase64FromZipOrFolder) {
  fs::path zipped = tmp / "Zipped.vellum";
  write_zip(zipped, {{"content.vellumcontent", std::string(VELLUM_BYTES)}, {"other", "x"}});
  // Writing the inner file creates the book's folder too, and parent_path() turns the file's path
  // into that of the book.
  fs::path folder = tmp.write("Folder.vellum/content.vellumcontent", VELLUM_BYTES).parent_path();
  // Both forms must give the same record but for path and name, so the panel can't tell a zipped
  // book from a folder.
  for (const fs::path& path : {zipped, folder}) {
    EXPECT_EQ(json_of(Kind::vellum, path), "{\"kind\":\"vellum\",\"path\":\"" + path.native() + "\",\"name\":\"" +
                                               path.stem().native() + "\",\"content\":\"" + std::string(VELLUM_BASE64) +
                                               "\"}");
  }
}

TEST_F(ReadDocument, VellumFailuresNameTheBook) {
  // An archive without the content part says the book has no text, while a folder without it,
  // Hollow below, reports the system's error for the missing file.
  write_zip(tmp / "Empty.vellum", {{"other", "x"}});
  tmp.write("Text.vellum", "plain text");
  tmp.folder("Hollow.vellum");
  // Here the content file is itself a folder. The message still names the book, not the file
  // inside it.
  tmp.folder("Odd.vellum/content.vellumcontent");
  EXPECT_EQ(error_of(Kind::vellum, tmp / "Empty.vellum"),
            (tmp / "Empty.vellum").native() + " has no text in it Quillbrook can find.");
  EXPECT_TRUE(error_of(Kind::vellum, tmp / "Text.vellum")
                  .starts_with((tmp / "Text.vellum").native() + " isn't a readable Vellum book: "));
  EXPECT_EQ(error_of(Kind::vellum, tmp / "Gone.vellum"),
            "Couldn't open " + (tmp / "Gone.vellum").native() + ": No such file or directory");
  EXPECT_EQ(error_of(Kind::vellum, tmp / "Hollow.vellum"),
            "Couldn't read " + (tmp / "Hollow.vellum").native() + ": No such file or directory");
  EXPECT_EQ(error_of(Kind::vellum, tmp / "Odd.vellum"),
            "Couldn't read " + (tmp / "Odd.vellum").native() + ": Is a directory");
}

// Two layouts feed one record. Under Files/Data each item is a folder, whose name is the key for
// its content.rtf and content.comments. Under Files/Docs each item is a numbered .rtf file, keyed
// "Docs/" and its number. The files that must be skipped lie beside those that must be kept.
TEST_F(ReadDocument, ScrivenerSendsTheProjectFileAndEachItemsTexts) {
  fs::path package = tmp.folder("Novel.scriv");
  tmp.write("Novel.scriv/Novel.scrivx", "<ScrivenerProject/>");
  tmp.write("Novel.scriv/Files/Data/AAA/content.rtf", "{\\rtf1 One}");
  tmp.write("Novel.scriv/Files/Data/AAA/content.comments", "<Comments/>");
  // Texts and comments are collected separately, so BBB appears under comments and not under rtf.
  tmp.write("Novel.scriv/Files/Data/BBB/content.comments", "<C2/>");  // comments without a text
  tmp.folder("Novel.scriv/Files/Data/CCC");                           // an item with nothing
  // The bad byte becomes U+FFFD: item texts are read leniently, like a flat OpenDocument file.
  tmp.write("Novel.scriv/Files/Data/DDD/content.rtf", "{\\rtf1 caf\xE9}");
  tmp.write("Novel.scriv/Files/Data/stray.txt", "not an item");
  tmp.write("Novel.scriv/Files/Docs/3.rtf", "{\\rtf1 Three}");
  // The name before the extension must be a number, so "3_notes" and "x" are passed over. The
  // extension may be in capitals: 12.RTF gives the key "Docs/12".
  tmp.write("Novel.scriv/Files/Docs/3_notes.rtf", "{\\rtf1 Notes}");
  tmp.write("Novel.scriv/Files/Docs/12.RTF", "{\\rtf1 Twelve}");
  tmp.write("Novel.scriv/Files/Docs/x.rtf", "{\\rtf1 X}");
  tmp.write("Novel.scriv/Files/Docs/4.txt", "four");

  auto files = read_as(Kind::scrivener, package);
  ASSERT_TRUE(files) << files.error();
  nlohmann::ordered_json json = to_json(std::move(*files));
  std::vector<std::string> keys;
  // The order of the top-level keys is checked here, because the comparison below ignores order.
  for (const auto& [key, value] : json.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"kind", "path", "name", "scrivx", "rtf", "comments"}));
  // Item keys are in no particular order: compare them as plain objects.
  EXPECT_EQ(nlohmann::json::parse(json.dump()),
            nlohmann::json::parse("{\"kind\":\"scrivener\",\"path\":\"" + package.native() +
                                  "\",\"name\":\"Novel\",\"scrivx\":\"<ScrivenerProject/>\","
                                  "\"rtf\":{\"AAA\":\"{\\\\rtf1 One}\",\"DDD\":\"{\\\\rtf1 caf\uFFFD}\","
                                  "\"Docs/3\":\"{\\\\rtf1 Three}\",\"Docs/12\":\"{\\\\rtf1 Twelve}\"},"
                                  "\"comments\":{\"AAA\":\"<Comments/>\",\"BBB\":\"<C2/>\"}}"));
  // Each text was read at the first try. An item without a text, such as CCC, must not cost a
  // wait.
  EXPECT_TRUE(sleeps.empty());
}

TEST_F(ReadDocument, ScrivenerWithoutItemsStillReads) {
  // There is no Files folder at all. That is a project without texts: rtf and comments are empty
  // objects, not null, and no error is raised.
  fs::path package = tmp.write("Bare.scriv/Bare.scrivx", "<P/>").parent_path();
  EXPECT_EQ(json_of(Kind::scrivener, package),
            "{\"kind\":\"scrivener\",\"path\":\"" + package.native() +
                "\",\"name\":\"Bare\",\"scrivx\":\"<P/>\",\"rtf\":{},\"comments\":{}}");
}

TEST_F(ReadDocument, ScrivenerFailsWholeWhenATextCannotBeRead) {
  // Without a project file nothing else is read. This case asks for no wait either, or the count
  // of sleeps at the end would be higher.
  fs::path empty = tmp.folder("Empty.scriv");
  EXPECT_EQ(error_of(Kind::scrivener, empty), "No .scrivx file in " + empty.native());

  fs::path package = tmp.write("Novel.scriv/Novel.scrivx", "<P/>").parent_path();
  tmp.write("Novel.scriv/Files/Docs/3.rtf", "{\\rtf1 Three}");
  // A folder with a text's name gives a read that fails on both tries. Text 3 is readable, yet the
  // whole document fails, so the writer never gets a count that silently lacks text 5.
  tmp.folder("Novel.scriv/Files/Docs/5.rtf");
  EXPECT_EQ(error_of(Kind::scrivener, package),
            "Couldn't read " + (package / "Files/Docs/5.rtf").native() + ": Is a directory");
  EXPECT_EQ(sleeps, std::vector{std::chrono::milliseconds(200)}) << "tried once more after 200 ms";
}

TEST(ReadTextAgain, TriesOnceMoreAfter200Milliseconds) {
  TempFolder tmp;
  const fs::path file = tmp / "content.rtf";
  std::vector<std::chrono::milliseconds> sleeps;
  // The file is created during the wait, as if a save had finished meanwhile: the first try finds
  // nothing and the second finds the text.
  auto sleep_then_write = [&](std::chrono::milliseconds wait) {
    sleeps.push_back(wait);
    tmp.write("content.rtf", "{\\rtf1 saved}");
  };
  EXPECT_EQ(read_text_again(file, sleep_then_write), "{\\rtf1 saved}");
  EXPECT_EQ(sleeps, std::vector{std::chrono::milliseconds(200)});

  // The file exists by now, so this call must return without running the hook again.
  EXPECT_EQ(read_text_again(file, sleep_then_write), "{\\rtf1 saved}");
  EXPECT_EQ(sleeps.size(), 1u) << "no wait when the first try succeeds";

  const fs::path gone = tmp / "gone.rtf";
  // When the second try fails too, the caller gets an error that names the file.
  EXPECT_EQ(read_text_again(gone, [](std::chrono::milliseconds) {}),
            std::unexpected("Couldn't read " + gone.native() + ": No such file or directory"));
}

// The refusal sentence is handed in as the last argument, so the macOS wording can be checked on
// another system. EACCES and EPERM both give it, and then neither the path nor the verb appears in
// the text.
TEST(OpenError, WhereTheSystemKeepsDocumentsBehindASettingItsRefusalIsOneSentence) {
  const std::string refused =
      "macOS hasn\u2019t let Quillbrook open this document. Allow Quillbrook under System Settings \u2192 "
      "Privacy & Security \u2192 Files & Folders.";
  // The size counts bytes: the sentence has 126 characters, of which the apostrophe and the two
  // arrows take three bytes each, so 126 + 6 = 132.
  EXPECT_EQ(refused.size(), 132u);
  EXPECT_EQ(open_error("/a/Book.docx", EACCES, "open", platform::MACOS_FILES_REFUSAL), refused);
  EXPECT_EQ(open_error("/b/Other.scriv", EPERM, "read", platform::MACOS_FILES_REFUSAL), refused);
  // A missing file is no refusal, so it keeps the usual sentence even where the setting exists.
  EXPECT_EQ(open_error("/a/Book.docx", ENOENT, "open", platform::MACOS_FILES_REFUSAL),
            "Couldn't open /a/Book.docx: No such file or directory");
}

// Without the last argument the platform's own default applies, and here that leaves refusals in
// the usual form with verb, path and system message.
TEST(OpenError, OnLinuxARefusalIsToldInTheSystemsOwnWords) {
  EXPECT_EQ(open_error("/a/Book.docx", EACCES, "read"), "Couldn't read /a/Book.docx: Permission denied");
  EXPECT_EQ(open_error("/b/Other.scriv", EPERM, "open"), "Couldn't open /b/Other.scriv: Operation not permitted");
  EXPECT_EQ(open_error("/a/Book.docx", ENOENT, "open"), "Couldn't open /a/Book.docx: No such file or directory");
  // A path on Linux may hold any bytes, so the invalid one is replaced to keep the message valid
  // UTF-8.
  EXPECT_EQ(open_error("/a/Caf\xE9.docx", EISDIR, "read"), "Couldn't read /a/Caf\uFFFD.docx: Is a directory");
}

// A novel's parts are megabytes: the record takes each text over, never a copy.
TEST(FilesRecord, TakesTheTextsOverWithoutCopying) {
  // A megabyte is far too long to be stored inside the string object. Each text therefore has a
  // heap buffer, whose address stays the same when the string is moved.
  const std::string big(1 << 20, 'w');
  // Each field gets its own copy of big, so the four addresses differ and a mix-up between fields
  // would show.
  Files files{"/a/Novel.docx", DocxParts{.document = big, .styles = big, .comments = big, .comments_extended = big}};
  auto& parts = std::get<DocxParts>(files.parts);
  // The addresses must be noted before to_json takes the record, as the parts are moved from
  // afterwards.
  const std::vector<const char*> buffers{parts.document.data(), parts.styles->data(), parts.comments->data(),
                                         parts.comments_extended->data()};
  const nlohmann::ordered_json json = to_json(std::move(files));
  std::vector<const char*> taken;
  // The keys follow the order in which the addresses were noted, because the two lists are
  // compared place by place.
  for (const char* key : {"document", "styles", "comments", "commentsExtended"})
    taken.push_back(json.at(key).get_ref<const std::string&>().data());
  // Equal addresses mean that the JSON holds the very same buffers; a copied text would lie
  // elsewhere, since its source was still alive when the copy was made.
  EXPECT_EQ(taken, buffers);
}

}  // namespace
}  // namespace qb::source
