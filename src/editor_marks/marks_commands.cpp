// editor_show_marks: checks the path, reads the records, hands them on.
#include "editor_marks/marks_commands.h"

#include <fmt/format.h>

#include "app/app.h"
#include "documents/tracked_list.h"
#include "editor_marks/marks_job.h"
#include "source/path_match.h"

namespace qb::editor_marks {

namespace {

// The records that read well; the others are dropped without a word.
template <typename Record>
std::vector<Record> records(const nlohmann::json& list, std::optional<Record> (*read)(const nlohmann::json&)) {
  std::vector<Record> out;
  for (const auto& item : list) {
    if (auto record = read(item)) out.push_back(std::move(*record));
  }
  return out;
}

}  // namespace

app::Reply cmd_editor_show_marks(app::App& app, const app::Args& args) {
  QB_TRY_ARG(path, args.text("path"));
  QB_TRY_ARG(marks, args.list("marks"));
  QB_TRY_ARG(chars, args.whole("chars"));
  QB_TRY_ARG(paras, args.optional_list("paras"));
  QB_TRY_ARG(order, args.optional_texts("order"));

  // Clearing is taken also for a document tracked once and only known now.
  const bool clearing = marks.empty() && (!paras || paras->empty());
  const auto matched = source::tracked_match_among(documents::lists(app), clearing ? 2 : 1, path);
  if (!matched) {
    app.log("editor_show_marks: refused, not a tracked document");
    return nullptr;
  }

  MarksRequest request{.marks = records(marks, &mark_from), .chars = chars};
  if (paras) request.paras.emplace(records(*paras, &para_in_from), order.value_or(std::vector<std::string>{}));
  app.log(
      fmt::format("marks: {}, paragraphs: {}", request.marks.size(), request.paras ? request.paras->first.size() : 0));
  show(app, matched->string(), std::move(request));
  return nullptr;
}

}  // namespace qb::editor_marks
