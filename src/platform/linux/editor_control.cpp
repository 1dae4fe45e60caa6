// The editors' automation and accessibility control the program uses on a
// Mac does not exist here: no editor is controlled, so none needs allowing.
#include "platform/editor_control.h"

namespace qb::platform {

bool controls_editors() { return false; }

}  // namespace qb::platform
