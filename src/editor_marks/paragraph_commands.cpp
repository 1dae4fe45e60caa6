// editor_paragraphs: stores the book, answers null, logs nothing.
#include "editor_marks/paragraph_commands.h"

#include "app/app.h"
#include "editor_marks/book.h"

namespace qb::editor_marks {

app::Reply cmd_editor_paragraphs(app::App& app, const app::Args& args) {
  QB_TRY_ARG(order, args.texts("order"));
  set_book(app.state().book, std::move(order));
  return nullptr;
}

}  // namespace qb::editor_marks
