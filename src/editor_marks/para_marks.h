#pragma once
// The book as the panel last described it, paragraph by paragraph, with the
// spans to mark in each, and how the paragraphs an editor shows on screen
// are found in it again: by their text, by their neighbours, or, for words
// read off the screen, by three words in a row.

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qb::editor_marks {

// A span to mark inside one paragraph's text, in UTF-16 units.
struct ParaMark {
  std::uint64_t at = 0;
  std::uint64_t len = 0;
  std::string color;
  bool operator==(const ParaMark&) const = default;
};

// The paragraph of the book an area on screen shows, and the offset in that
// paragraph where the area's text begins (not 0 only for the second part of
// a paragraph the editor shows as two areas, as across a page break).
struct Placement {
  std::size_t para = 0;
  std::int64_t offset = 0;
  bool operator==(const Placement&) const = default;
};

class ParaMarks {
 public:
  // The book's paragraphs in order, and the marks by paragraph text.
  ParaMarks(std::map<std::string, std::vector<ParaMark>> marks, std::vector<std::string> paras);
  ParaMarks(const ParaMarks&) = delete;
  ParaMarks& operator=(const ParaMarks&) = delete;

  const std::vector<std::string>& paras() const { return paras_; }
  // Entry i is paragraph i's offset in the book's text with one separator
  // unit after each paragraph; the last entry is that text's whole length.
  const std::vector<std::uint64_t>& starts() const { return starts_; }
  const std::map<std::string, std::vector<ParaMark>>& marks() const { return marks_; }
  // Every position at which a text stands, ascending; none when it stands nowhere.
  const std::vector<std::size_t>* positions_of(const std::string& text) const;

  // One placement per area text, the areas given top to bottom. An area
  // whose text stands once in the book places itself; two areas whose texts
  // joined stand once are the two parts of that paragraph; any other area is
  // placed from its nearest placed neighbour, when the paragraph that far
  // from the neighbour's reads exactly as the area does.
  std::vector<std::optional<Placement>> place(const std::vector<std::string>& texts) const;

  // For each window of three word keys in a row that names one paragraph
  // only, that paragraph's index, in the order of the windows.
  std::vector<std::size_t> paragraphs_of(const std::vector<std::string>& words) const;

 private:
  std::vector<std::string> paras_;
  std::vector<std::uint64_t> starts_;
  std::map<std::string, std::vector<ParaMark>> marks_;
  // Keys view the texts in paras_, which never change once built.
  std::unordered_map<std::string_view, std::vector<std::size_t>> index_;
  // Three word keys -> the one paragraph holding them, none when several do.
  // Built on the first paragraphs_of only: only screen reading needs it.
  mutable std::once_flag triples_built_;
  mutable std::unordered_map<std::string, std::optional<std::size_t>> triples_;
};

}  // namespace qb::editor_marks
