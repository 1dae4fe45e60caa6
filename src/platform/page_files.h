#pragma once
// The page's files, embedded in the program as a compressed resource bundle.

namespace qb::platform {

// Makes the embedded page files available to the shell; false when the bundle is broken.
bool register_page_files();

}  // namespace qb::platform
