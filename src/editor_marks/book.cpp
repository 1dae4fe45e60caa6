// The shared book, swapped under its own lock and read without one.
#include "editor_marks/book.h"

#include <utility>

namespace qb::editor_marks {

std::shared_ptr<const ParaMarks> Book::get() const {
  std::lock_guard lock(lock_);
  return book_;
}

void Book::put(std::shared_ptr<const ParaMarks> book) {
  std::lock_guard lock(lock_);
  book_.swap(book);
  // The old book is dropped here, outside the lock, when this was its last holder.
}

void set_book(Book& book, std::vector<std::string> paragraphs) {
  book.put(std::make_shared<const ParaMarks>(std::map<std::string, std::vector<ParaMark>>{}, std::move(paragraphs)));
}

}  // namespace qb::editor_marks
