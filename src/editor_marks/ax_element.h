#pragma once
// One element of another program's accessibility tree, asked by the
// attribute and action names the editor code is written in ("AXValue",
// "AXSelectedTextRange", "AXPress", ...), each mapped onto the accessibility
// bus. Every failure is none, false or an empty list; nothing is logged.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/accessibility.h"

namespace qb::editor_marks::ax {

using platform::ScreenRect;

// A stretch of text as (location, length) in UTF-16 units.
struct Range {
  std::int64_t location = 0;
  std::int64_t length = 0;
  bool operator==(const Range&) const = default;
};

class El {
 public:
  El(std::shared_ptr<platform::Accessibility> bus, platform::Element element);

  // "AXValue" (the whole text), "AXTitle", "AXRole" (the bus's role name),
  // "AXSelectedText".
  std::optional<std::string> text(std::string_view attr) const;
  // "AXNumberOfCharacters", or "AXValue", "AXMinValue", "AXMaxValue" when
  // they hold a whole number; "AXDisclosureLevel", an outline row's depth
  // counted from 0 (the bus's "level" attribute counts from 1).
  std::optional<std::int64_t> number(std::string_view attr) const;
  // "AXDisclosing": whether an outline row that can open is open; none for
  // a row that cannot.
  std::optional<bool> flag(std::string_view attr) const;
  // "AXSelectedTextRange", "AXSharedCharacterRange" (a page's stretch of
  // the whole text); a negative location or length gives none.
  std::optional<Range> range(std::string_view attr) const;
  // "AXChildren", "AXWindows" (the program's frames, dialogs and alerts),
  // "AXRows"; anything else, or a value that is not a list, is empty.
  std::vector<El> list(std::string_view attr) const;
  // "AXParent", "AXMenuBar", "AXFocusedWindow", "AXVerticalScrollBar".
  std::optional<El> element(std::string_view attr) const;

  std::optional<ScreenRect> frame() const;
  // The rectangle around a stretch, only when wider and taller than 1.
  std::optional<ScreenRect> bounds_for(Range range) const;
  std::optional<std::string> string_for(Range range) const;
  // The line holding the index, as its range.
  std::optional<Range> line_for(std::int64_t index) const;

  bool press() const;
  // "AXPress", "AXIncrement", "AXDecrement", or an action of the bus by name.
  bool perform(std::string_view action) const;
  // Selects the range, then deletes and inserts there; true only when the
  // selection and both changes were accepted.
  bool replace(Range range, const std::string& text) const;
  void set_range(Range range) const;
  // Selects that one child (a row of a list or outline).
  bool set_list(const El& row) const;
  // Opens a collapsed outline row; true when it is open or was opened.
  bool disclose() const;
  void switch_on() const;
  std::optional<double> value() const;

  // Whether the element's role is the named one ("AXTextArea", ...; a bus
  // role name is compared as it is).
  bool is(std::string_view role) const;

  const platform::Element& id() const { return element_; }
  const std::shared_ptr<platform::Accessibility>& bus() const { return bus_; }
  bool operator==(const El& other) const { return element_ == other.element_; }

 private:
  std::shared_ptr<platform::Accessibility> bus_;
  platform::Element element_;
};

// Whether a bus role name stands for the named role.
bool role_matches(std::string_view bus_role, std::string_view role);

// The application element of a process; none for this process or one not on the bus.
std::optional<El> application(const std::shared_ptr<platform::Accessibility>& bus, int pid);

// Elements under `from` (not `from` itself) with the role, searched depth
// first down to `depth` levels, not inside a match. Menu bars, tool bars and
// status bars are passed over unless the role asked for is one of them.
std::vector<El> find_all(const El& from, std::string_view role, int depth);
std::optional<El> find_first(const El& from, std::string_view role, int depth);

}  // namespace qb::editor_marks::ax
