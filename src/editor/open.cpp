// The default opener answers only whether it could open the target.
#include "editor/open.h"

namespace qb::editor {

std::expected<void, std::string> open(platform::Shell& shell, const std::string& target) {
  if (auto opened = shell.open_with_default(target); !opened) return std::unexpected("Couldn't open " + target + ".");
  return {};
}

}  // namespace qb::editor
