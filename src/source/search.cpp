// No search index is reached in this build: a search finds nothing.
#include "source/search.h"

namespace qb::source {

std::vector<Detected> search(const Since&, const std::vector<std::filesystem::path>&, std::size_t) { return {}; }

}  // namespace qb::source
