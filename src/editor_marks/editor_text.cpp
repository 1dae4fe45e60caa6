// Reading the editor's text: LibreOffice by its paragraphs on screen, the
// paged and single-area editors by their first text element, OpenOffice not
// at all (its words are read off the screen when marks are placed).
#include "editor_marks/editor_text.h"

#include "editor_marks/editor_apps.h"
#include "editor_marks/pages.h"
#include "editor_marks/para_areas.h"

namespace qb::editor_marks {

namespace {

EditorText failed(std::string word) { return EditorText{.error = std::move(word)}; }

EditorText read(std::string text, Editor editor) {
  return EditorText{.text = std::move(text), .app = std::string(panel_name(editor))};
}

// Whether any running editor of the document's kinds is on the bus: when
// none is, a document "not open" may well be open but unpublished.
bool some_editor_on_bus(const EditorWorld& world, std::string_view path) {
  for (const auto editor : candidates(path)) {
    for (const int pid : editor_apps(world, editor)) {
      if (ax::application(world.bus, pid)) return true;
    }
  }
  return false;
}

bool has_window_here(const EditorWorld& world, int pid) {
  for (const auto& w : world.desktop->windows()) {
    if (w.pid == pid) return true;
  }
  return false;
}

std::string joined(const std::vector<ParaArea>& areas) {
  std::string out;
  for (std::size_t i = 0; i < areas.size(); ++i) {
    if (i > 0) out.push_back('\n');
    out += areas[i].text;
  }
  return out;
}

EditorText first_page_text(Editor editor, const ax::El& window) {
  const auto view = pages(editor, window);
  if (!view) return failed("view");
  if (view->pages.empty()) return failed("asleep");
  const auto& page = view->pages.front();
  auto shown = page.el.string_for(ax::Range{0, page.total});
  if (!shown) shown = page.el.text("AXValue");
  if (!shown) return failed("asleep");
  return read(std::move(*shown), editor);
}

}  // namespace

EditorText text_in(const EditorWorld& world, const TextReading& reading, const Opened& opened) {
  switch (opened.editor) {
    case Editor::LibreOffice: {
      const auto found = para_areas(opened.window);
      if (!found) return failed("view");
      return read(joined(found->areas), opened.editor);
    }
    case Editor::OpenOffice: reading.warm_recogniser(); return read("", opened.editor);
    case Editor::Word:
    case Editor::Pages:
      if (!wake(world, opened.editor, opened.pid, opened.window)) {
        return failed(pages(opened.editor, opened.window) ? "asleep" : "view");
      }
      return first_page_text(opened.editor, opened.window);
    case Editor::Scrivener:
    case Editor::Vellum: return first_page_text(opened.editor, opened.window);
  }
  return failed("view");
}

EditorText text(const EditorWorld& world, const TextReading& reading, std::string_view path) {
  if (candidates(path).empty()) return failed("not-marked");
  if (!reading.accessibility_on()) return failed("accessibility");
  const auto opened = open_editor(world, path);
  if (!opened) {
    if (opened.error() == "not-open" && !some_editor_on_bus(world, path)) return failed("accessibility");
    return failed(opened.error());
  }
  raise(world, opened->pid, opened->window);
  auto answer = text_in(world, reading, *opened);
  if (answer.text && !has_window_here(world, opened->pid)) answer.marks = "x11";
  return answer;
}

}  // namespace qb::editor_marks
