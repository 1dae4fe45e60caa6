// Editors by document kind, and document stems against window titles.
#include "editor_marks/editors.h"

#include <filesystem>

#include "source/utf8.h"

namespace qb::editor_marks {

// Works out which editors may hold a document from its path, and how well a window title fits that
// document. The path gives two things: its extension selects the editors in candidates, and its
// stem from stem_of is what title_match looks for at the start of a title. The functions are pure
// and keep no state, but trimmed returns a view into the caller's text, which must outlive it.
std::string_view panel_name(Editor editor) {
  switch (editor) {
    case Editor::Word: return "Word";
    case Editor::Scrivener: return "Scrivener";
    case Editor::Pages: return "Pages";
    case Editor::Vellum: return "Vellum";
    case Editor::LibreOffice: return "LibreOffice";
    case Editor::OpenOffice: return "OpenOffice";
  }
  return "";
}

std::vector<Editor> candidates(std::string_view path) {
  const auto extension = std::filesystem::path(path).extension().string();
  // The extension includes its full stop, so a size below 2 means there is none or nothing follows
  // the stop.
  if (extension.size() < 2 || !source::is_utf8(extension)) return {};
  std::string lower;
  for (char c : extension.substr(1)) lower += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  if (lower == "docx") return {Editor::Word, Editor::LibreOffice};
  if (lower == "scriv") return {Editor::Scrivener};
  if (lower == "pages") return {Editor::Pages};
  if (lower == "vellum") return {Editor::Vellum};
  if (lower == "odt" || lower == "fodt") return {Editor::LibreOffice, Editor::OpenOffice};
  return {};
}

std::string stem_of(std::string_view path) {
  const std::filesystem::path p(path);
  if (!p.has_filename()) return {};
  return source::utf8_lossy(p.stem().string());
}

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\f\v";
  const auto first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  // With "  Book " the first kept character is at 2 and the last at 5, so the length is 5 - 2 + 1
  // = 4.
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

TitleMatch title_match(std::string_view title, std::string_view stem) {
  const auto t = trimmed(title);
  if (t == stem) return TitleMatch::exact;
  // The size test guarantees a character after the stem, which the switch below reads.
  if (stem.empty() || t.size() <= stem.size() || !t.starts_with(stem)) return TitleMatch::none;
  // For the title "Book 2.odt", the stem "Book" meets a space at index 4 and gives prefix, while
  // "Book 2" meets the full stop at index 6 and gives file_name.
  switch (t[stem.size()]) {
    case '.': return TitleMatch::file_name;
    case ' ': return TitleMatch::prefix;
    default: return TitleMatch::none;
  }
}

}  // namespace qb::editor_marks
