// Menu items pressed by their title path, over the in-memory tree.
#include "editor_marks/menu_press.h"

#include <gtest/gtest.h>

#include "platform/sim/accessibility_tree.h"

namespace qb::editor_marks {
namespace {

using platform::State;
using platform::sim::AccessibilityTree;
using platform::sim::Node;

// A program whose menu bar holds File (Save, disabled Export) and Edit
// (Go to Page...), each item recording its press.
struct Menus {
  std::shared_ptr<AccessibilityTree> tree = std::make_shared<AccessibilityTree>();
  std::vector<std::string> pressed;
  // Members are initialised in the order they are declared, so each parent node has to stand above
  // the nodes added under it.
  int app = tree->add_application("soffice", 7);
  int window = tree->add(app, Node{.role = "frame"});
  int bar = tree->add(window, Node{.role = "menu bar"});
  int file = tree->add(bar, Node{.role = "menu", .name = "File"});
  int edit = tree->add(bar, Node{.role = "menu", .name = "Edit"});

  Menus() {
    item(file, "Save", true);
    item(file, "Export", false);
    item(edit, "Go to Page...", true);
  }
  void item(int menu, const std::string& title, bool enabled) {
    const int id = tree->add(menu, Node{.role = "menu item", .name = title});
    // Records the item's own title, not the one asked for, which is why the case with the ellipsis
    // character expects three dots. The action keeps a pointer to this Menus, so the object must
    // not be copied or moved while its tree is in use.
    tree->node(id).actions = {{"click", [this, title] {
                                 pressed.push_back(title);
                                 return true;
                               }}};
    // Both states are switched together: Export has neither, and it must be answered with false
    // and no click.
    tree->state(id, State::enabled, enabled);
    tree->state(id, State::sensitive, enabled);
  }
  ax::El application() const { return ax::El(tree, tree->element(app)); }
};

TEST(MenuPress, OnlyTheExactPathIsPressed) {
  struct Case {
    const char* what;
    std::vector<std::string> titles;
    bool answer;
    std::vector<std::string> pressed;
  };
  const Case cases[] = {
      {"File > Save", {"File", "Save"}, true, {"Save"}},
      {"the ellipsis character finds three dots", {"Edit", "Go to Page\xE2\x80\xA6"}, true, {"Go to Page..."}},
      {"File present, no such item", {"File", "Save As"}, false, {}},
      {"another case", {"File", "save"}, false, {}},
      {"a trailing space", {"File", "Save "}, false, {}},
      {"no such menu", {"Fichier", "Save"}, false, {}},
      {"a disabled item", {"File", "Export"}, false, {}},
      {"a single title", {"File"}, false, {}},
  };
  for (const auto& c : cases) {
    // Built anew for each case, so presses from one case cannot show up in the next.
    Menus menus;
    EXPECT_EQ(menu_press(menus.application(), c.titles), c.answer) << c.what;
    EXPECT_EQ(menus.pressed, c.pressed) << c.what;
  }
}

TEST(MenuPress, AMenuBarWithEmptyMenusIsPassedOver) {
  // LibreOffice's second copy of its menus: the same titles with nothing inside.
  Menus menus;
  // Both bars offer a menu titled File, but this one holds no items, so a search that stopped at
  // it would miss Save.
  const int front = menus.tree->add(menus.window, Node{.role = "panel"});
  const int empty_bar = menus.tree->add(front, Node{.role = "menu bar"});
  menus.tree->add(empty_bar, Node{.role = "menu", .name = "File"});
  EXPECT_TRUE(menu_press(menus.application(), {"File", "Save"}));
  // One entry shows that the item was pressed once, through the full menu bar.
  EXPECT_EQ(menus.pressed, std::vector<std::string>{"Save"});
}

}  // namespace
}  // namespace qb::editor_marks
