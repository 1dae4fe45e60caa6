#pragma once
// A word read off the screen: its key and where it stands.

#include <string>

#include "platform/accessibility.h"

namespace qb::seen {

struct SeenWord {
  std::string key;  // never empty
  platform::ScreenRect rect;
  bool operator==(const SeenWord&) const = default;
};

}  // namespace qb::seen
