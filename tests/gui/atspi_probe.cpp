// Drives another program through the accessibility bus for the GUI tests: one
// JSON request a line on stdin, one JSON answer a line on stdout. It holds
// the document element of the program it was pointed at.
//
// Requests ({"op": ...}): "open" {pid} -> whether the program's document text
// was found; "paragraphs" -> [{role, text, count}]; "frame" {para};
// "bounds" {para, location, length}; "set_range" {para, location, length};
// "range" {para}; "replace" {para, location, length, text}; "menu" {titles};
// "scroll" {action} on the document's vertical scroll bar; "scroll_actions";
// "dump" {depth} -> the program's tree as indented lines, for failures;
// "window_titles" -> the titles of the program's windows and dialogs;
// "open_editor" {path} -> the outcome word, or the editor, process, window
// title and window number showing the document; "activate_document" {path};
// "front_document" {paths};
// "time" {kind, runs} -> milliseconds a request of that kind takes on the
// second paragraph ("text", "extents") or the document ("children");
// "texts" {pid, role} -> the text of every element of that bus role in that
// program's windows;
// "para_areas" -> [{text, frame}] of the window's paragraph areas; "place"
// {order} -> those areas placed in a book of that order, [paragraph, offset]
// or null each; "para_bar" -> the scroll bar's frame; "line" {para, offset}
// -> [start, end]; "mark_rects" {para, location, length} -> rectangles or null;
// "seen_read" {times} -> the words read off the screen over the document's
// view ([{key, rect}], or the error word), as many readings at once as
// `times` asks, from threads of their own; "seen_truth" -> every word of the
// paragraphs on screen with its key and extents; "open_office_view" -> the
// document view found as for a program that shows its text only on screen:
// {is_document (the document text), view (its frame), bar (the scroll
// bar's frame), key};
// "seen_scroll" {path, order, n, at, len} -> {outcome (null on success),
// log}: the document scrolled, as for a program read off the screen, until
// that span of paragraph n of a book of that order is in view.

#include <chrono>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "editor_marks/ax_element.h"
#include "editor_marks/book.h"
#include "editor_marks/front_document.h"
#include "editor_marks/mark_rects.h"
#include "editor_marks/menu_press.h"
#include "editor_marks/open_editor.h"
#include "editor_marks/open_office_view.h"
#include "editor_marks/para_areas.h"
#include "editor_marks/seen_scroll.h"
#include "platform/accessibility.h"
#include "seen/key.h"
#include "seen/read.h"
#include "util/utf16.h"

namespace {

using nlohmann::json;
using qb::editor_marks::ax::El;
using qb::editor_marks::ax::Range;

json rect_json(const std::optional<qb::platform::ScreenRect>& r) {
  if (!r) return nullptr;
  return json{{"x", r->x}, {"y", r->y}, {"width", r->width}, {"height", r->height}};
}

void dump(const El& el, int depth, int indent, json& lines) {
  const auto bus = el.bus();
  std::string line(indent * 2, ' ');
  line += el.text("AXRole").value_or("?") + " | " + el.text("AXTitle").value_or("");
  const auto states = bus->states(el.id());
  if (states) line += " states=" + std::to_string(states->bits);
  for (const auto& action : bus->action_names(el.id())) line += " [" + action + "]";
  lines.push_back(line);
  if (depth <= 0) return;
  for (const auto& child : el.list("AXChildren")) dump(child, depth - 1, indent + 1, lines);
}

struct Probe {
  std::shared_ptr<qb::platform::Accessibility> bus = qb::platform::desktop_accessibility();
  std::optional<El> app;
  std::optional<El> document;
  std::optional<El> window;

  std::optional<El> paragraph(const json& request) {
    if (!document) return std::nullopt;
    const auto paras = document->list("AXChildren");
    const auto i = request.value("para", 0);
    if (i < 0 || i >= int(paras.size())) return std::nullopt;
    return paras[i];
  }

  Range range_of(const json& request) { return Range{request.value("location", 0), request.value("length", 0)}; }

  std::optional<El> vertical_scroll_bar() {
    if (!document) return std::nullopt;
    for (auto at = document->element("AXParent"); at; at = at->element("AXParent")) {
      if (auto bar = at->element("AXVerticalScrollBar")) return bar;
      if (at->is("AXWindow")) break;
    }
    return std::nullopt;
  }

  json answer(const json& request) {
    const auto op = request.value("op", "");
    if (op == "open") {
      app = qb::editor_marks::ax::application(bus, request.value("pid", 0));
      document.reset();
      window.reset();
      if (!app) return false;
      for (const auto& w : app->list("AXWindows")) {
        if ((document = qb::editor_marks::ax::find_first(w, "AXGroup", 14))) {
          window = w;
          return true;
        }
      }
      return false;
    }
    if (op == "open_editor" || op == "activate_document") {
      const auto world = qb::editor_marks::system_world();
      const auto opened = qb::editor_marks::open_editor(world, request.value("path", ""));
      if (!opened) return json{{"outcome", opened.error()}};
      const auto number = qb::editor_marks::window_number(world, opened->pid, opened->window);
      if (op == "activate_document") return number && world.desktop->activate(*number);
      return json{{"editor", qb::editor_marks::panel_name(opened->editor)},
                  {"pid", opened->pid},
                  {"title", opened->window.text("AXTitle").value_or("")},
                  {"number", number ? json(*number) : json(nullptr)}};
    }
    if (op == "seen_scroll") {
      qb::editor_marks::Book book;
      const auto order = request.at("order").get<std::vector<std::string>>();
      qb::editor_marks::set_book(book, order);
      qb::editor_marks::MarksJob marks;
      qb::editor_marks::LastSeen last;
      json log = json::array();
      qb::editor_marks::SeenScrollWays ways{
          .world = qb::editor_marks::system_world(),
          .read =
              [](std::uint64_t number, qb::platform::ScreenRect frame, qb::platform::ScreenRect view) {
                return qb::seen::read(qb::seen::screen_eyes(), number, frame, view);
              },
          .now = [] { return std::chrono::steady_clock::now(); },
          .log = [&log](const std::string& line) { log.push_back(line); },
      };
      ways.world.libreoffice_as_openoffice = true;
      const std::int64_t n = request.value("n", 0);
      const auto outcome =
          qb::editor_marks::seen_scroll(ways, {book, marks, last}, request.value("path", ""), n,
                                        order.at(std::size_t(n)), request.value("at", 0), request.value("len", 0));
      return json{{"outcome", outcome ? json(*outcome) : json(nullptr)}, {"log", log}};
    }
    if (op == "front_document") {
      const auto front = qb::editor_marks::front_document(qb::editor_marks::system_world(),
                                                          request.at("paths").get<std::vector<std::string>>());
      return front ? json(*front) : json(nullptr);
    }
    if (op == "time") {
      const auto para = paragraph(request);
      if (!para || !document) return nullptr;
      const auto kind = request.value("kind", "");
      const int runs = request.value("runs", 100);
      const auto started = std::chrono::steady_clock::now();
      for (int i = 0; i < runs; ++i) {
        if (kind == "text") {
          para->text("AXValue");
        } else if (kind == "extents") {
          para->bounds_for({0, 3});
        } else {
          document->list("AXChildren");
        }
      }
      return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count() / runs;
    }
    if (op == "window_titles") {
      json out = json::array();
      if (app) {
        for (const auto& window : app->list("AXWindows")) out.push_back(window.text("AXTitle").value_or(""));
      }
      return out;
    }
    if (op == "texts") {
      json out = json::array();
      const auto program = qb::editor_marks::ax::application(bus, request.value("pid", 0));
      if (!program) return out;
      for (const auto& window : program->list("AXWindows")) {
        for (const auto& el : qb::editor_marks::ax::find_all(window, request.value("role", ""), 10)) {
          out.push_back(el.text("AXValue").value_or(""));
        }
      }
      return out;
    }
    if (op == "dump") {
      json lines = json::array();
      if (app) dump(*app, request.value("depth", 6), 0, lines);
      return lines;
    }
    if (op == "paragraphs") {
      json out = json::array();
      if (!document) return out;
      for (const auto& p : document->list("AXChildren")) {
        out.push_back({{"role", p.text("AXRole").value_or("")},
                       {"text", p.text("AXValue").value_or("")},
                       {"count", p.number("AXNumberOfCharacters").value_or(-1)}});
      }
      return out;
    }
    if (op == "para_areas" || op == "place") {
      const auto found = window ? qb::editor_marks::para_areas(*window) : std::nullopt;
      if (!found) return nullptr;
      json out = json::array();
      if (op == "para_areas") {
        for (const auto& a : found->areas) out.push_back({{"text", a.text}, {"frame", rect_json(a.frame)}});
        return out;
      }
      qb::editor_marks::Book book;
      qb::editor_marks::set_book(book, request.at("order").get<std::vector<std::string>>());
      std::vector<std::string> texts;
      for (const auto& a : found->areas) texts.push_back(a.text);
      for (const auto& p : book.get()->place(texts)) {
        out.push_back(p ? json::array({p->para, p->offset}) : json(nullptr));
      }
      return out;
    }
    if (op == "seen_read") {
      if (!window || !document) return nullptr;
      const auto frame = window->frame();
      const auto view = document->frame();
      if (!frame || !view) return nullptr;
      const int times = request.value("times", 1);
      std::vector<json> answers(static_cast<std::size_t>(times));
      std::vector<std::thread> readers;
      for (int i = 0; i < times; ++i) {
        readers.emplace_back([&, i] {
          const auto words = qb::seen::read(qb::seen::screen_eyes(), 0, *frame, *view);
          if (!words) {
            answers[std::size_t(i)] = words.error();
            return;
          }
          json out = json::array();
          for (const auto& w : *words) out.push_back({{"key", w.key}, {"rect", rect_json(w.rect)}});
          answers[std::size_t(i)] = out;
        });
      }
      for (auto& t : readers) t.join();
      return times == 1 ? answers.front() : json(answers);
    }
    if (op == "seen_truth") {
      json out = json::array();
      const auto found = window ? qb::editor_marks::para_areas(*window) : std::nullopt;
      if (!found) return out;
      for (const auto& area : found->areas) {
        const auto& t = area.text;
        for (std::size_t at = 0; at < t.size();) {
          const auto start = t.find_first_not_of(' ', at);
          if (start == std::string::npos) break;
          const auto end = std::min(t.find(' ', start), t.size());
          const auto word = t.substr(start, end - start);
          const auto from = qb::util::utf16_length(t.substr(0, start));
          const auto bounds = area.el.bounds_for(Range{from, qb::util::utf16_length(word)});
          out.push_back({{"key", qb::seen::key(word)}, {"rect", rect_json(bounds)}});
          at = end;
        }
      }
      return out;
    }
    if (op == "open_office_view") {
      const auto parts = window ? qb::editor_marks::open_office_parts(*window) : std::nullopt;
      if (!parts) return nullptr;
      const auto key = qb::editor_marks::view_key(*parts, *window);
      return json{{"is_document", document && parts->view == *document},
                  {"view", rect_json(parts->view.frame())},
                  {"bar", rect_json(parts->bar.frame())},
                  {"key", key ? json(*key) : json(nullptr)}};
    }
    if (op == "para_bar") {
      const auto bar = window ? qb::editor_marks::para_bar(*window) : std::nullopt;
      return bar ? rect_json(bar->frame()) : json(nullptr);
    }
    auto para = paragraph(request);
    if (op == "line") {
      const auto line = para ? para->line_for(request.value("offset", 0)) : std::nullopt;
      if (!line) return nullptr;
      return json::array({line->location, line->location + line->length});
    }
    if (op == "mark_rects") {
      const auto r = range_of(request);
      const auto rects = para ? qb::editor_marks::mark_rects(*para, r.location, r.length) : std::nullopt;
      if (!rects) return nullptr;
      json out = json::array();
      for (const auto& rect : *rects) out.push_back(rect_json(rect));
      return out;
    }
    if (op == "frame") return para ? rect_json(para->frame()) : json(nullptr);
    if (op == "bounds") return para ? rect_json(para->bounds_for(range_of(request))) : json(nullptr);
    if (op == "set_range") {
      if (para) para->set_range(range_of(request));
      return nullptr;
    }
    if (op == "range") {
      const auto r = para ? para->range("AXSelectedTextRange") : std::nullopt;
      if (!r) return nullptr;
      return json::array({r->location, r->length});
    }
    if (op == "replace") return para && para->replace(range_of(request), request.value("text", ""));
    if (op == "menu") return app && qb::editor_marks::menu_press(*app, request.at("titles"));
    if (op == "scroll_actions") {
      auto bar = vertical_scroll_bar();
      if (!bar) return nullptr;
      return bus->action_names(bar->id());
    }
    if (op == "scroll") {
      auto bar = vertical_scroll_bar();
      return bar && bar->perform(request.value("action", ""));
    }
    return nullptr;
  }
};

}  // namespace

int main() {
  Probe probe;
  std::string line;
  while (std::getline(std::cin, line)) {
    json reply;
    try {
      reply = {{"ok", probe.answer(json::parse(line))}};
    } catch (const std::exception& e) {
      reply = {{"err", e.what()}};
    }
    std::cout << reply.dump() << std::endl;
  }
  return 0;
}
