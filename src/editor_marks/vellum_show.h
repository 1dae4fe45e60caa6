#pragma once
// Showing a chapter in Vellum: selecting its row in the chapter list is all
// it takes; no menu, and the window is left where it is.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor_marks/ax_element.h"

namespace qb::editor_marks::vellum_show {

// The chapter list: the first outline down to depth 25.
std::optional<ax::El> find(const ax::El& el, int depth);

// Appends every text the element and its children show, in pre-order, down
// to depth 5.
void texts(const ax::El& el, int depth, std::vector<std::string>& out);

// Selects the nth (from 0) chapter row showing the title, white space at
// either end ignored. Nothing on success, else "no chapter list", "not in the
// chapter list" or "not selected".
std::optional<std::string> show(const ax::El& window, const std::string& title, std::uint64_t nth);

}  // namespace qb::editor_marks::vellum_show
