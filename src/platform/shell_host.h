#pragma once
// Starting the application shell: what the window and page look like, and the
// handlers the program installs before the event loop runs.

#include "platform/shell.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qb::platform {

struct PageSetup {
  std::string scheme = "quillbrook";
  std::string host = "app";
  std::string resource_prefix = "/app";  // where the page files live in the resource bundle
  std::string page;                      // the window's page, relative to the origin
  std::string content_policy;
  std::function<std::string(std::string_view path)> mime_type;
  nlohmann::json page_settings = nlohmann::json::object();  // handed to the page as __QB_SHELL__.settings
  bool developer_extras = false;
};

struct WindowSetup {
  std::string title;
  int width = 0;  // points
  int height = 0;
};

// One answer per page request: a value, or an error text the page's promise rejects with.
// Replies keep their keys in the order the program wrote them.
using PageRespond = std::function<void(std::expected<nlohmann::ordered_json, std::string>)>;

struct ShellHandlers {
  // Runs on the main thread once the window exists (without waiting for the
  // window manager to map it); an error stops the program.
  std::function<Status(Shell& shell)> setup;
  // A request from the page: name, arguments, responder.
  std::function<void(const std::string& name, nlohmann::json args, PageRespond respond)> page_request;
  std::function<void()> close_requested;  // the window is never closed by the shell itself
  // The window manager has (again) mapped the main window: at start and at
  // every show after a hide. Main thread.
  std::function<void()> window_mapped;
  std::function<void(std::vector<std::string> paths)> files_dropped;
  std::function<void()> before_restart;              // releases what a restarted program must take over
  std::function<void(const std::string& line)> log;  // the shell's own lines for the program's log
};

// The origin the page is served from, "quillbrook://app".
std::string page_origin(const PageSetup& page);

// Starts the toolkit, creates the window as described, runs setup and the
// event loop. Returns the exit status when the program ends.
int run_shell(const WindowSetup& window, const PageSetup& page, ShellHandlers handlers);

// Whether the toolkit can reach a display, checked before anything else starts.
bool display_available();

}  // namespace qb::platform
