#pragma once
// The updater as the rest of the program sees it: the version waiting for a
// restart and one check of the release feed.

#include <optional>
#include <string>

namespace qb::app {
class App;
}

namespace qb::update {

// The version downloaded, verified and installed that waits for a restart.
std::optional<std::string> ready(app::App& app);

// One check; answers the status text for the writer, failures included.
std::string check(app::App& app);

}  // namespace qb::update
