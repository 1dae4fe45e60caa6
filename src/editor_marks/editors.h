#pragma once
// The word processors a tracked document can be open in, which of them a
// document's kind belongs to, and the name a document's window is titled by.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace qb::editor_marks {

// In this order, which is also the order of the remembered process ids.
enum class Editor { Word, Scrivener, Pages, Vellum, LibreOffice, OpenOffice };

inline constexpr std::array<Editor, 6> kEditors{Editor::Word,   Editor::Scrivener,   Editor::Pages,
                                                Editor::Vellum, Editor::LibreOffice, Editor::OpenOffice};

// The name the panel shows ("Word", "LibreOffice", ...).
std::string_view panel_name(Editor editor);

// The editors that may hold the document, from its extension (ASCII case
// ignored): "docx" Word then LibreOffice, which opens Word files here;
// "odt" and "fodt" LibreOffice then OpenOffice; "scriv", "pages", "vellum".
std::vector<Editor> candidates(std::string_view path);

// The file name without its last extension, invalid UTF-8 replaced by
// U+FFFD; empty when the path has no file name.
std::string stem_of(std::string_view path);

// How well a window title names the document of that stem, best first: the
// title (trimmed) is the stem; it begins with the stem and a full stop (the
// file name, as in "Book.odt - LibreOffice Writer"); it begins with the stem
// and a space ("Chapter 3 - Scrivener"). A full stop goes before a space, so
// "Book 2.odt - LibreOffice Writer" never stands for "Book" while "Book.odt"
// is open.
enum class TitleMatch { exact, file_name, prefix, none };
TitleMatch title_match(std::string_view title, std::string_view stem);

// The text trimmed of white space at both ends.
std::string_view trimmed(std::string_view text);

}  // namespace qb::editor_marks
