#pragma once
// Whether the program can control the writer's editor on this system (type
// into it, ask it to save): the first start's setup asks the writer's
// permission for it only where it can.

namespace qb::platform {

bool controls_editors();

}  // namespace qb::platform
