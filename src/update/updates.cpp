// Until the release feed client is part of the program, a check says so
// plainly and nothing ever waits for a restart.
#include "update/updates.h"

namespace qb::update {

std::optional<std::string> ready(app::App&) { return std::nullopt; }

std::string check(app::App&) {
  return "Couldn\u2019t check for updates: this version of Quillbrook can\u2019t update itself yet.";
}

}  // namespace qb::update
