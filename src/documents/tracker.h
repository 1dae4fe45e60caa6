#pragma once
// The tracked-document list as it lives in memory.

namespace qb::documents {

struct Tracker {};

}  // namespace qb::documents
