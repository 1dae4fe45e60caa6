// The outline's shown rows are the outline node's children, worked out again
// each time a row opens or closes.
#include "platform/sim/outline_rows.h"

#include <climits>

namespace qb::platform::sim {

// Builds a tree table node with one item node for each row, then keeps the outline's child list
// equal to the rows that have no closed row above them. Shape is shared with the row actions, so
// toggling goes on working after the OutlineRows object is gone, as long as the tree lives. An
// action flips its row's expanded state and calls show, which works out the children afresh from
// those states.
struct OutlineRows::Shape {
  // A plain pointer, because a shared one would close a cycle of tree, action and shape that is
  // never freed.
  AccessibilityTree* tree = nullptr;  // owns the actions that hold this shape
  int outline = -1;
  std::vector<int> rows;
  std::vector<int> depths;
  int opened = 0;

  bool is_open(int row) const { return States{tree->node(row).states}.has(State::expanded); }
  bool has_rows(std::size_t i) const { return i + 1 < depths.size() && depths[i + 1] > depths[i]; }

  void show() {
    std::vector<int> shown;
    // INT_MAX hides nothing. With depths 0, 1, 2, 1, 0 and the first row closed, it drops to 0,
    // the next three rows are skipped, and the last is shown and resets it.
    int hiding_below = INT_MAX;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (depths[i] > hiding_below) continue;
      hiding_below = INT_MAX;
      shown.push_back(rows[i]);
      if (has_rows(i) && !is_open(rows[i])) hiding_below = depths[i];
    }
    tree->node(outline).children = std::move(shown);
  }
};

OutlineRows::OutlineRows(std::shared_ptr<AccessibilityTree> tree, int parent, const std::vector<OutlineRow>& rows)
    : tree_(std::move(tree)), shape_(std::make_shared<Shape>()) {
  outline_ = tree_->add(parent, Node{.role = "tree table"});
  shape_->tree = tree_.get();
  shape_->outline = outline_;
  for (const auto& row : rows) {
    const int id = tree_->add(outline_, Node{.role = "tree item"});
    tree_->node(id).attributes["level"] = std::to_string(row.depth + 1);
    const int cell = tree_->add(id, Node{.role = "table cell"});
    for (const auto& text : row.texts) tree_->add(cell, Node{.role = "label", .text = text});
    shape_->rows.push_back(id);
    shape_->depths.push_back(row.depth);
  }
  // A second pass, since has_rows looks at the next row's depth, which is only there once the
  // first loop is done.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!shape_->has_rows(i)) continue;
    const int id = shape_->rows[i];
    tree_->state(id, State::expandable);
    tree_->state(id, State::expanded, rows[i].open);
    tree_->node(id).actions.emplace_back("expand or contract", [shape = shape_, id] {
      const bool open = !shape->is_open(id);
      shape->tree->state(id, State::expanded, open);
      if (open) ++shape->opened;
      shape->show();
      return true;
    });
  }
  shape_->show();
}

const std::vector<int>& OutlineRows::rows() const { return shape_->rows; }

std::optional<int> OutlineRows::selected() const {
  const auto& outline = tree_->node(outline_);
  if (outline.selected_child < 0 || outline.selected_child >= int(outline.children.size())) return std::nullopt;
  return outline.children[outline.selected_child];
}

int OutlineRows::opened() const { return shape_->opened; }

}  // namespace qb::platform::sim
