// Finding the document view and its scroll bar in the window's tree.
#include "editor_marks/open_office_view.h"

#include <cmath>

namespace qb::editor_marks {

namespace {

// Deep enough for a word processor's document window, past its tool bars.
constexpr int kSearchDepth = 10;

double area_of(const ax::El& el) {
  const auto f = el.frame();
  return f ? f->width * f->height : 0;
}

std::int64_t rounded(double v) { return std::int64_t(std::lround(v)); }

}  // namespace

std::optional<OpenOfficeView> open_office_parts(const ax::El& window) {
  for (const auto& pane : ax::find_all(window, "AXScrollArea", kSearchDepth)) {
    std::optional<ax::El> view, bar;
    double view_area = -1, bar_area = -1;
    for (const auto& child : pane.list("AXChildren")) {
      if (child.is("AXGroup")) {
        // The later of equal areas.
        if (const double a = area_of(child); a >= view_area) {
          view = child;
          view_area = a;
        }
      } else if (child.is("AXScrollBar")) {
        const auto f = child.frame();
        if (!f || f->height <= f->width) continue;
        if (const double a = f->width * f->height; a >= bar_area) {
          bar = child;
          bar_area = a;
        }
      }
    }
    if (!view) continue;  // not the pane of the document
    if (!bar) return std::nullopt;
    return OpenOfficeView{*view, *bar};
  }
  return std::nullopt;
}

bool open_office_alone(const ax::El& application) {
  int views = 0;
  for (const auto& window : application.list("AXWindows")) {
    if (open_office_parts(window)) ++views;
  }
  return views == 1;
}

std::optional<ViewKey> view_key(const OpenOfficeView& view, const ax::El& window) {
  const auto view_frame = view.view.frame();
  const auto window_frame = window.frame();
  if (!view_frame || !window_frame) return std::nullopt;
  return ViewKey{view.bar.number("AXValue").value_or(-1), rounded(view_frame->y), rounded(window_frame->x),
                 rounded(window_frame->y)};
}

}  // namespace qb::editor_marks
