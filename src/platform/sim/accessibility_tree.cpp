// The in-memory accessibility tree's answers.
#include "platform/sim/accessibility_tree.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "util/utf16.h"

namespace qb::platform::sim {

// Keeps a tree of nodes in one vector, where a node's index is its id and its element path is
// "/node/" plus that id, and answers accessibility requests from the fields set on each node. An
// application is added first, then nodes under it by the ids handed back; nothing is removed, so
// an id stays good. Requests that name an element pass through reach, which counts them and
// applies hangs and refusals before the node is read; a failure comes back as none, false or an
// empty list. One recursive mutex guards the nodes, and do_action and set_value release it before
// running a node's callbacks.
int AccessibilityTree::add_application(const std::string& name, int pid) {
  std::lock_guard lock(mutex_);
  Node app;
  app.role = "application";
  app.name = name;
  app.pid = pid;
  nodes_.push_back(std::move(app));
  const int id = int(nodes_.size()) - 1;
  applications_.push_back(id);
  return id;
}

int AccessibilityTree::add(int parent, Node node) {
  std::lock_guard lock(mutex_);
  node.parent = parent;
  // Every node takes its parent's process id, whatever the caller set. Reading it first also makes
  // an unknown parent throw before anything is stored.
  node.pid = nodes_.at(parent).pid;
  nodes_.push_back(std::move(node));
  const int id = int(nodes_.size()) - 1;
  // The parent is looked up again by index because the push_back may have moved the nodes.
  nodes_.at(parent).children.push_back(id);
  return id;
}

// The reference points into the vector, so a later add or add_application can leave it dangling;
// keep the id and ask again. The lock is released on return and does not cover writes through the
// reference. An unknown id throws.
Node& AccessibilityTree::node(int id) {
  std::lock_guard lock(mutex_);
  return nodes_.at(id);
}

void AccessibilityTree::state(int id, State s, bool on) {
  std::lock_guard lock(mutex_);
  // States are one bit each, numbered by the enum's value; the 64-bit one keeps shifts of 31 and
  // above valid.
  const auto bit = std::uint64_t(1) << static_cast<int>(s);
  auto& states = nodes_.at(id).states;
  states = on ? (states | bit) : (states & ~bit);
}

Element AccessibilityTree::element(int id) const { return Element{"sim", "/node/" + std::to_string(id)}; }

// Reverses element(). Another bus, another prefix, a number that cannot be parsed or an id past
// the last node all give -1, so callers need no exception handling.
int AccessibilityTree::id_of(const Element& el) const {
  std::lock_guard lock(mutex_);
  constexpr std::string_view prefix = "/node/";
  if (el.bus != "sim" || !el.path.starts_with(prefix)) return -1;
  try {
    const int id = std::stoi(el.path.substr(prefix.size()));
    return id >= 0 && id < int(nodes_.size()) ? id : -1;
  } catch (const std::exception&) {
    return -1;
  }
}

// The caller must hold the mutex and keep holding it while it uses the pointer; id_of locks it
// again, which is why the mutex is recursive. The count goes up even when the element is unknown
// or the call is refused.
Node* AccessibilityTree::reach(const Element& el, const char* call) {
  ++calls_;
  const int id = id_of(el);
  if (id < 0) return nullptr;
  Node& n = nodes_.at(id);
  // The wait happens with the caller's lock held, so requests from other threads wait as well.
  if (n.hangs) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kMessagingTimeoutMs));
    return nullptr;
  }
  if (n.refuse_all || n.refused_calls.contains(call)) return nullptr;
  return &n;
}

// Only whole units fit: a width of 100 with units of 8 gives 12. The floor of 1 covers a node with
// no frame or a very narrow one, and keeps the callers from dividing by zero.
std::int64_t AccessibilityTree::units_per_line(const Node& n) const {
  const double width = n.frame ? n.frame->width : 0;
  return std::max<std::int64_t>(1, std::int64_t(std::floor(width / n.unit_width)));
}

std::optional<std::string> AccessibilityTree::role(const Element& el) {
  std::lock_guard lock(mutex_);
  if (auto* n = reach(el, "role")) return n->role;
  return std::nullopt;
}

std::optional<std::string> AccessibilityTree::name(const Element& el) {
  std::lock_guard lock(mutex_);
  if (auto* n = reach(el, "name")) return n->name;
  return std::nullopt;
}

std::optional<Element> AccessibilityTree::parent(const Element& el) {
  std::lock_guard lock(mutex_);
  auto* n = reach(el, "parent");
  // Application nodes keep the default parent of -1 and so are the roots.
  if (!n || n->parent < 0) return std::nullopt;
  return element(n->parent);
}

std::vector<Element> AccessibilityTree::children(const Element& el) {
  std::lock_guard lock(mutex_);
  std::vector<Element> out;
  if (auto* n = reach(el, "children")) {
    for (int c : n->children) out.push_back(element(c));
  }
  return out;
}

std::optional<States> AccessibilityTree::states(const Element& el) {
  std::lock_guard lock(mutex_);
  if (auto* n = reach(el, "states")) return States{n->states};
  return std::nullopt;
}

std::vector<std::string> AccessibilityTree::interfaces(const Element& el) {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out{"Accessible"};
  auto* n = reach(el, "interfaces");
  // A refusal gives an empty list, while a node that answers has at least "Accessible".
  if (!n) return {};
  if (n->frame) out.push_back("Component");
  if (n->text) out.push_back("Text");
  if (n->text && n->editable) out.push_back("EditableText");
  if (!n->actions.empty()) out.push_back("Action");
  if (n->value) out.push_back("Value");
  return out;
}

std::optional<ScreenRect> AccessibilityTree::frame(const Element& el) {
  std::lock_guard lock(mutex_);
  auto* n = reach(el, "frame");
  return n ? n->frame : std::nullopt;
}

std::optional<std::string> AccessibilityTree::attribute(const Element& el, const std::string& name) {
  std::lock_guard lock(mutex_);
  auto* n = reach(el, "attribute");
  if (!n) return std::nullopt;
  const auto it = n->attributes.find(name);
  if (it == n->attributes.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> AccessibilityTree::text(const Element& el, std::int64_t start, std::int64_t end) {
  std::lock_guard lock(mutex_);
  auto* n = reach(el, "text");
  if (!n || !n->text) return std::nullopt;
  return util::utf16_slice(*n->text, start, end);
}

std::optional<std::int64_t> AccessibilityTree::character_count(const Element& el) {
  std::lock_guard lock(mutex_);
  auto* n = reach(el, "character_count");
  if (!n || !n->text) return std::nullopt;
  return util::utf16_length(*n->text);
}

std::optional<std::int64_t> AccessibilityTree::caret(const Element& el) {
  std::lock_guard lock(mutex_);
  auto* n = reach(el, "caret");
  if (!n || !n->text) return std::nullopt;
  return n->caret_at;
}

std::optional<TextSpan> AccessibilityTree::selection(const Element& el) {
  std::lock_guard lock(mutex_);
  auto* n = reach(el, "selection");
  if (!n || !n->text) return std::nullopt;
  // A set selection is reported unchecked; without one the answer is an empty span at the caret.
  if (n->selected) return n->selected;
  return TextSpan{n->caret_at, n->caret_at};
}

bool AccessibilityTree::set_selection(const Element& el, TextSpan span) {
  std::lock_guard lock(mutex_);
  auto* n = reach(el, "set_selection");
  if (!n || !n->text || span.start < 0 || span.end < span.start || span.end > util::utf16_length(*n->text))
    return false;
  // An empty span only places the caret, so the stored selection is dropped and selection() falls
  // back to the caret.
  if (span.start == span.end) {
    n->selected.reset();
  } else {
    n->selected = span;
  }
  n->caret_at = span.end;
  return true;
}

std::optional<ScreenRect> AccessibilityTree::range_extents(const Element& el, TextSpan span) {
  std::lock_guard lock(mutex_);
  auto* n = reach(el, "range_extents");
  if (!n || !n->text || !n->frame || span.start < 0 || span.end < span.start) return std::nullopt;
  const ScreenRect& f = *n->frame;
  if (n->extents_are_frame) return f;
  const auto per_line = units_per_line(*n);
  const auto first_line = span.start / per_line;
  if (span.start == span.end) {
    // As the editors answer for an empty stretch: a rectangle of no size.
    return ScreenRect{f.x + double(span.start % per_line) * n->unit_width, f.y + double(first_line) * n->line_height, 0,
                      0};
  }
  const auto last_line = (span.end - 1) / per_line;
  if (first_line == last_line) {
    return ScreenRect{f.x + double(span.start % per_line) * n->unit_width, f.y + double(first_line) * n->line_height,
                      double(span.end - span.start) * n->unit_width, n->line_height};
  }
  // A span over several lines gets the full line width from the first line to the last: 8 to 12
  // with 10 units a line covers two whole lines.
  return ScreenRect{f.x, f.y + double(first_line) * n->line_height, double(per_line) * n->unit_width,
                    double(last_line - first_line + 1) * n->line_height};
}

// Lines follow from the width alone; a newline in the text does not start one. With 10 units a
// line and a length of 27, offset 25 gives 20 to 27.
std::optional<TextSpan> AccessibilityTree::line_at(const Element& el, std::int64_t offset) {
  std::lock_guard lock(mutex_);
  auto* n = reach(el, "line_at");
  if (!n || !n->text || offset < 0) return std::nullopt;
  const auto length = util::utf16_length(*n->text);
  // An offset equal to the length is allowed, so a caret at the end of the text still has a line.
  if (offset > length) return std::nullopt;
  const auto per_line = units_per_line(*n);
  const auto start = (offset / per_line) * per_line;
  if (n->empty_lines.contains(offset / per_line)) return TextSpan{start, start};
  return TextSpan{start, std::min(length, start + per_line)};
}

std::optional<TextSpan> AccessibilityTree::shared_range(const Element& el) {
  std::lock_guard lock(mutex_);
  auto* n = reach(el, "shared_range");
  return n ? n->shared : std::nullopt;
}

bool AccessibilityTree::delete_text(const Element& el, TextSpan span) {
  std::lock_guard lock(mutex_);
  auto* n = reach(el, "delete_text");
  // The span is checked against the length before any change, so a failed call leaves the text as
  // it was.
  if (!n || !n->text || !n->editable || span.start < 0 || span.end < span.start) return false;
  const auto length = util::utf16_length(*n->text);
  if (span.end > length) return false;
  *n->text = util::utf16_slice(*n->text, 0, span.start) + util::utf16_slice(*n->text, span.end, length);
  n->selected.reset();
  n->caret_at = span.start;
  return true;
}

bool AccessibilityTree::insert_text(const Element& el, std::int64_t at, const std::string& text) {
  std::lock_guard lock(mutex_);
  auto* n = reach(el, "insert_text");
  if (!n || !n->text || !n->editable || at < 0) return false;
  const auto length = util::utf16_length(*n->text);
  if (at > length) return false;
  *n->text = util::utf16_slice(*n->text, 0, at) + text + util::utf16_slice(*n->text, at, length);
  // The caret lands after the inserted text, counted in UTF-16 units: two units at 3 leave it at
  // 5. It is set before reformat runs, so it does not follow what reformat changes.
  n->caret_at = at + util::utf16_length(text);
  if (n->reformat) n->reformat(*n->text);
  return true;
}

// Replaces only the text; caret and selection keep their offsets and reformat does not run.
bool AccessibilityTree::set_text(const Element& el, const std::string& text) {
  std::lock_guard lock(mutex_);
  auto* n = reach(el, "set_text");
  if (!n || !n->text || !n->editable) return false;
  *n->text = text;
  return true;
}

std::vector<std::string> AccessibilityTree::action_names(const Element& el) {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  if (auto* n = reach(el, "action_names")) {
    for (const auto& [name, _] : n->actions) out.push_back(name);
  }
  return out;
}

// The function is copied and run after the lock is released, so it may add nodes or let other
// threads use the tree. With duplicate names the first one wins.
bool AccessibilityTree::do_action(const Element& el, const std::string& action) {
  std::function<bool()> act;
  {
    std::lock_guard lock(mutex_);
    auto* n = reach(el, "do_action");
    if (!n) return false;
    for (const auto& [name, fn] : n->actions) {
      if (name == action) {
        act = fn;
        break;
      }
    }
  }
  // An unknown name leaves act empty, and testing it first avoids the exception an empty function
  // throws when called.
  return act && act();
}

std::optional<double> AccessibilityTree::value(const Element& el) {
  std::lock_guard lock(mutex_);
  auto* n = reach(el, "value");
  return n ? n->value : std::nullopt;
}

std::optional<double> AccessibilityTree::minimum(const Element& el) {
  std::lock_guard lock(mutex_);
  auto* n = reach(el, "minimum");
  return n ? n->minimum : std::nullopt;
}

std::optional<double> AccessibilityTree::maximum(const Element& el) {
  std::lock_guard lock(mutex_);
  auto* n = reach(el, "maximum");
  return n ? n->maximum : std::nullopt;
}

bool AccessibilityTree::set_value(const Element& el, double value) {
  std::function<void(double)> after;
  {
    std::lock_guard lock(mutex_);
    auto* n = reach(el, "set_value");
    // Only a node that already has a value accepts one; the new value is not held to minimum and
    // maximum.
    if (!n || !n->value) return false;
    n->value = value;
    after = n->on_value_set;
  }
  // The callback may change the stored value again; the answer is still true.
  if (after) after(value);
  return true;
}

bool AccessibilityTree::select_child(const Element& el, int index) {
  std::lock_guard lock(mutex_);
  auto* n = reach(el, "select_child");
  if (!n || index < 0 || index >= int(n->children.size())) return false;
  // Only the index is recorded; the child's states do not change.
  n->selected_child = index;
  return true;
}

bool AccessibilityTree::grab_focus(const Element& el) {
  std::lock_guard lock(mutex_);
  auto* n = reach(el, "grab_focus");
  if (!n) return false;
  // Focus is added here without being taken from other nodes.
  n->states |= std::uint64_t(1) << static_cast<int>(State::focused);
  return true;
}

std::vector<Element> AccessibilityTree::applications() {
  std::lock_guard lock(mutex_);
  // No element is involved, so the request is counted here instead of in reach.
  ++calls_;
  std::vector<Element> out;
  for (int id : applications_) out.push_back(element(id));
  return out;
}

std::optional<Element> AccessibilityTree::application_of(int pid) {
  std::lock_guard lock(mutex_);
  ++calls_;
  // If two applications share a process id, the one added first is returned.
  for (int id : applications_) {
    if (nodes_.at(id).pid == pid) return element(id);
  }
  return std::nullopt;
}

std::optional<int> AccessibilityTree::process_of(const Element& application) {
  std::lock_guard lock(mutex_);
  auto* n = reach(application, "process_of");
  // Any node will do, not just an application, because add copies the process id down the tree.
  if (!n) return std::nullopt;
  return n->pid;
}

}  // namespace qb::platform::sim
