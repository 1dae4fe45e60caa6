// The bundle generated from web/ at build time.
#include "platform/page_files.h"

#include <gio/gio.h>

extern "C" {
void quillbrook_page_register_resource(void);
GResource* quillbrook_page_get_resource(void);
}

namespace qb::platform {

bool register_page_files() {
  quillbrook_page_register_resource();
  return quillbrook_page_get_resource() != nullptr;
}

}  // namespace qb::platform
