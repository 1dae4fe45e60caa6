// Repairing, checking and lower-casing UTF-8, and paths as text.

#include "source/utf8.h"

#include <gtest/gtest.h>

#include "source/path_parts.h"

namespace qb::source {
namespace {

// Checks the UTF-8 and path helpers on literal strings, mostly as tables of input and expected
// output. Each row of the repair table serves two checks: the repaired text itself, and validity,
// since a row whose text equals its bytes is valid input. The path table takes names apart in
// steps, first the name from the path, then stem and extension from that name.
struct LossyCase {
  std::string bytes;
  std::string text;
};

TEST(Utf8, InvalidSequencesBecomeOneReplacementEachMaximalPart) {
  const std::string fffd = "\uFFFD";
  const LossyCase cases[] = {
      {"Chapter 1", "Chapter 1"},
      {"caf\xC3\xA9", "caf\u00E9"},
      {"a\xFF"
       "b",
       "a" + fffd + "b"},
      {"\xE2\x82", fffd},  // cut short: one replacement
      {"\xE2\x82x", fffd + "x"},
      {"\xF0\x80\x80\x80", fffd + fffd + fffd + fffd},  // overlong: nothing after F0 fits
      {"\xED\xA0\x80", fffd + fffd + fffd},             // a surrogate
      {"\xC0\xAF", fffd + fffd},
      {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},  // past U+10FFFF
      {"\xF0\x9F\x93\x96", "\U0001F4D6"},
  };
  for (const LossyCase& c : cases) {
    EXPECT_EQ(utf8_lossy(c.bytes), c.text) << c.bytes;
    // Plain text around it, checked eight bytes at a time, never hides it.
    for (std::size_t before = 0; before <= 17; ++before) {
      // Up to 17 plain bytes in front move the sequence through every position in an eight-byte
      // block and past two whole blocks, so it also falls across a block boundary. The bytes
      // behind it vary whether a full block follows.
      for (std::size_t after : {0, 3, 8, 13}) {
        const std::string bytes = std::string(before, 'a') + c.bytes + std::string(after, 'z');
        EXPECT_EQ(is_utf8(bytes), c.bytes == c.text) << c.bytes << " after " << before << " plain bytes";
      }
    }
  }
}

TEST(Utf8, LowercaseFollowsUnicode) {
  EXPECT_EQ(lowercase("CHAPTER 1.DOCX"), "chapter 1.docx");
  EXPECT_EQ(lowercase("\u00C9T\u00C9"), "\u00E9t\u00E9");
  EXPECT_EQ(lowercase("SIN T\u00CDTULO"), "sin t\u00EDtulo");
  // One character becomes two and the text grows from two bytes to three, so the result cannot be
  // assumed to fit the space of the input.
  EXPECT_EQ(lowercase("\u0130"), "i\u0307");
  EXPECT_EQ(lowercase("\u041A\u041D\u0418\u0413\u0410"), "\u043A\u043D\u0438\u0433\u0430");
  EXPECT_EQ(lowercase("\u039F\u0394\u039F\u03A3"), "\u03BF\u03B4\u03BF\u03C2");  // final sigma
  // The same capital at the start of a word gives the ordinary small sigma, so the result depends
  // on the letters around it.
  EXPECT_EQ(lowercase("\u03A3\u0391"), "\u03C3\u03B1");
}

TEST(PathParts, NamesStemsExtensionsAndParents) {
  struct Case {
    std::string path;
    std::optional<std::string_view> name;
    std::string_view stem;
    // No value means there is no extension, as in .bashrc; an empty one means the name ends in a
    // dot, as in "foo.".
    std::optional<std::string_view> extension;
    std::optional<std::string_view> parent;
  };
  const Case cases[] = {
      {"/a/Chapter 1.docx", "Chapter 1.docx", "Chapter 1", "docx", "/a"},
      {"/a/archive.tar.gz", "archive.tar.gz", "archive.tar", "gz", "/a"},
      {"/a/.bashrc", ".bashrc", ".bashrc", std::nullopt, "/a"},
      {"/a/foo.", "foo.", "foo", "", "/a"},
      {"/a/Book.pages/", "Book.pages", "Book", "pages", "/a"},
      {"/a/./b//", "b", "b", std::nullopt, "/a"},
      {"/b", "b", "b", std::nullopt, "/"},
      {"b.odt", "b.odt", "b", "odt", ""},
      {"/a/..", std::nullopt, "", std::nullopt, std::nullopt},
      {"/", std::nullopt, "", std::nullopt, std::nullopt},
      {".", std::nullopt, "", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<std::string_view> name = file_name(c.path);
    EXPECT_EQ(name, c.name) << c.path;
    EXPECT_EQ(parent_of(c.path), c.parent) << c.path;
    // Paths such as "/" and "/a/.." have no name, so there is nothing to split and their stem and
    // extension columns go unused.
    if (name) {
      EXPECT_EQ(stem_of(*name), c.stem) << c.path;
      EXPECT_EQ(extension_of(*name), c.extension) << c.path;
    }
  }
}

TEST(PathParts, PathTextReplacesInvalidBytes) {
  // E9 opens a three-byte sequence, but the dot after it cannot continue one, so that single byte
  // is replaced and the dot is kept.
  EXPECT_EQ(path_text("/Users/a/Caf\xE9.docx"), "/Users/a/Caf\uFFFD.docx");
  EXPECT_EQ(path_text("/Users/a/Caf\xC3\xA9.docx"), "/Users/a/Caf\u00E9.docx");
}

}  // namespace
}  // namespace qb::source
