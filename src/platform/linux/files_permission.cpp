// Linux has no privacy setting between the program and the writer's files:
// a refused document is refused by its own permissions.
#include "platform/files_permission.h"

namespace qb::platform {

std::optional<std::string_view> files_refusal_sentence() { return std::nullopt; }

}  // namespace qb::platform
