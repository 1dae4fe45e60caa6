#pragma once
// An outline in the in-memory tree, as a writing program shows its binder or
// chapter list: rows in book order, each at a depth, a row's rows shown only
// while it and every row above it are open. Opening a row (its "expand or
// contract" action) shows what lies under it; the selected row is kept.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/accessibility_tree.h"

namespace qb::platform::sim {

struct OutlineRow {
  // What the row shows, each in its own label in its one cell; the
  // first is its title.
  std::vector<std::string> texts;
  int depth = 0;  // 0 at the top
  // Whether a row with rows under it starts open.
  bool open = true;
};

class OutlineRows {
 public:
  // Adds the outline (role "tree table") under `parent`.
  OutlineRows(std::shared_ptr<AccessibilityTree> tree, int parent, const std::vector<OutlineRow>& rows);

  int outline() const { return outline_; }
  // Every row's node, shown or not, in book order.
  const std::vector<int>& rows() const;
  // The selected row's node, when the selection is a row.
  std::optional<int> selected() const;
  // Rows opened by their action so far.
  int opened() const;

 private:
  struct Shape;
  std::shared_ptr<AccessibilityTree> tree_;
  int outline_ = -1;
  std::shared_ptr<Shape> shape_;
};

}  // namespace qb::platform::sim
