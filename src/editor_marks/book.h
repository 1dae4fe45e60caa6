#pragma once
// The book's paragraphs (and paragraph marks) the panel last sent, shared by
// whoever reads them: replaced whole, never changed, never cleared.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "editor_marks/para_marks.h"

namespace qb::editor_marks {

class Book {
 public:
  // The latest book; null before the panel sent one.
  std::shared_ptr<const ParaMarks> get() const;
  void put(std::shared_ptr<const ParaMarks> book);

 private:
  mutable std::mutex lock_;
  std::shared_ptr<const ParaMarks> book_;
};

// Stores the paragraphs as the book, with no marks.
void set_book(Book& book, std::vector<std::string> paragraphs);

}  // namespace qb::editor_marks
