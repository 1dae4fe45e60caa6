#pragma once
// Making a writing program show the part of the book that holds a finding:
// Scrivener by selecting the item in its binder and going to it from the
// "Navigate" menu, Vellum by selecting the chapter in its chapter list.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor_marks/ax_element.h"
#include "editor_marks/editor_world.h"

namespace qb::editor_marks::scene_show {

// The first outline: the element itself, then its children depth first in
// order, no deeper than `deepest` (the starting element being at `depth`).
std::optional<ax::El> outline_within(const ax::El& el, int depth, int deepest);

// Scrivener's binder: the first outline down to depth 20.
std::optional<ax::El> find(const ax::El& el, int depth);

// A binder row's title: its own text when it has some, else the first title
// among its children in order; nothing below depth 4 is read.
std::optional<std::string> title(const ax::El& el, int depth);

// Shows the item whose titles, outermost first, are `titles`, the nth
// (from 0) of the items with exactly those titles. Nothing on success, else
// the word: "not-marked" (no titles, or the document's editor is neither of
// the two), "accessibility", "not-running", "not-open", "no binder", "not in
// the binder", "not selected", "no Go To menu", "no chapter list", "not in
// the chapter list".
std::optional<std::string> show(const EditorWorld& world, const std::function<bool()>& accessibility_on,
                                std::string_view path, const std::vector<std::string>& titles, std::uint64_t nth);

}  // namespace qb::editor_marks::scene_show
