#pragma once
// An in-memory accessibility tree for tests: programs, windows and text
// elements whose every answer a test sets by hand. Text is laid out
// monospace (each UTF-16 unit `unit_width` wide, lines `line_height` high,
// wrapping at the element's width), so rectangles and lines can be worked
// out on paper. Nodes can refuse chosen calls or hang past the messaging
// time-out, and every request is counted.

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/accessibility.h"

namespace qb::platform::sim {

struct Node {
  std::string role;
  std::string name;
  std::uint64_t states = 0;
  std::optional<std::string> text;  // set: the node offers text
  bool editable = true;
  std::optional<ScreenRect> frame;
  double unit_width = 8;
  double line_height = 16;
  std::optional<double> value, minimum, maximum;
  // Runs after a value was set, outside the tree's lock, so a test can move
  // the view a scroll bar scrolls (or put the old value back, as a bar does
  // that answers yes and keeps it).
  std::function<void(double)> on_value_set;
  // Changes the text after an insertion, as a field does that reformats
  // what was typed into it.
  std::function<void(std::string&)> reformat;
  std::map<std::string, std::string> attributes;  // object attributes ("level", ...)
  std::vector<std::pair<std::string, std::function<bool()>>> actions;
  // The selection as the program reports it (may be nonsense, for tests).
  std::optional<TextSpan> selected;
  // A page's stretch of the whole document (may be nonsense, for tests).
  std::optional<TextSpan> shared;
  std::int64_t caret_at = 0;
  // Lines (numbered from 0) answered as an empty range at their start.
  std::set<std::int64_t> empty_lines;
  // Every stretch answered with the element's own frame, as an editor does
  // that cannot place a range.
  bool extents_are_frame = false;
  int selected_child = -1;
  bool refuse_all = false;              // every call fails
  std::set<std::string> refused_calls;  // these calls fail ("set_selection", "text", ...)
  bool hangs = false;                   // every call waits out the time-out, then fails
  // Filled by the tree.
  int parent = -1;
  std::vector<int> children;
  int pid = 0;
};

class AccessibilityTree final : public Accessibility {
 public:
  // A program: its application node (role "application").
  int add_application(const std::string& name, int pid);
  int add(int parent, Node node);
  Node& node(int id);
  Element element(int id) const;
  int id_of(const Element& el) const;  // -1 when not a node of this tree
  // Requests answered so far.
  int calls() const { return calls_; }
  void state(int id, State s, bool on = true);

  std::optional<std::string> role(const Element& el) override;
  std::optional<std::string> name(const Element& el) override;
  std::optional<Element> parent(const Element& el) override;
  std::vector<Element> children(const Element& el) override;
  std::optional<States> states(const Element& el) override;
  std::vector<std::string> interfaces(const Element& el) override;
  std::optional<ScreenRect> frame(const Element& el) override;
  std::optional<std::string> attribute(const Element& el, const std::string& name) override;
  std::optional<std::string> text(const Element& el, std::int64_t start, std::int64_t end) override;
  std::optional<std::int64_t> character_count(const Element& el) override;
  std::optional<std::int64_t> caret(const Element& el) override;
  std::optional<TextSpan> selection(const Element& el) override;
  bool set_selection(const Element& el, TextSpan span) override;
  std::optional<ScreenRect> range_extents(const Element& el, TextSpan span) override;
  std::optional<TextSpan> line_at(const Element& el, std::int64_t offset) override;
  std::optional<TextSpan> shared_range(const Element& el) override;
  bool delete_text(const Element& el, TextSpan span) override;
  bool insert_text(const Element& el, std::int64_t at, const std::string& text) override;
  bool set_text(const Element& el, const std::string& text) override;
  std::vector<std::string> action_names(const Element& el) override;
  bool do_action(const Element& el, const std::string& action) override;
  std::optional<double> value(const Element& el) override;
  std::optional<double> minimum(const Element& el) override;
  std::optional<double> maximum(const Element& el) override;
  bool set_value(const Element& el, double value) override;
  bool select_child(const Element& el, int index) override;
  bool grab_focus(const Element& el) override;
  std::vector<Element> applications() override;
  std::optional<Element> application_of(int pid) override;
  std::optional<int> process_of(const Element& application) override;

 private:
  // The node a request reaches, counted; none when it refuses `call`.
  Node* reach(const Element& el, const char* call);
  std::int64_t units_per_line(const Node& n) const;

  mutable std::recursive_mutex mutex_;
  std::vector<Node> nodes_;
  std::vector<int> applications_;
  std::atomic<int> calls_ = 0;
};

}  // namespace qb::platform::sim
