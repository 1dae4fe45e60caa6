// g_main_context_invoke carries the work to the default main context.
#include "platform/linux/main_thread.h"

#include <glib.h>

#include <memory>
#include <thread>

namespace qb::platform::gtk {
namespace {

std::thread::id& main_thread_id() {
  static std::thread::id id;
  return id;
}

}  // namespace

void mark_main_thread() { main_thread_id() = std::this_thread::get_id(); }

bool on_main_thread() { return std::this_thread::get_id() == main_thread_id(); }

void run_on_main(std::function<void()> work) {
  if (on_main_thread()) {
    work();
    return;
  }
  auto* boxed = new std::function<void()>(std::move(work));  // owned by the GLib callback below
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      boxed, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace qb::platform::gtk
