#pragma once
// The web view that shows the page: files served from the embedded bundle
// under the app's own scheme, the page's requests and the program's events,
// and the navigation policy.

#include "platform/shell_host.h"

#include <webkit2/webkit2.h>

namespace qb::platform::gtk {

struct PageCallbacks {
  std::function<void(const std::string& name, nlohmann::json args, PageRespond respond)> request;
  std::function<void(const std::string& uri)> open_outside;  // a link the default handler opens
  std::function<void(const std::string& line)> log;          // a line for the program's log
};

// Creates the web view for the page and starts loading it. Main thread only.
WebKitWebView* create_page_view(const PageSetup& setup, PageCallbacks callbacks);

// Delivers an event to the page, or holds it while the page does not listen
// yet (until its scripts call page_listening; held_events.h). Main thread only.
void deliver_event(WebKitWebView* view, const std::string& event, const nlohmann::ordered_json& payload);

// Whether the default handler may open an address the page clicked.
bool openable_from_page(const std::string& uri);

}  // namespace qb::platform::gtk
