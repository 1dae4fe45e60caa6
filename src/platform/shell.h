#pragma once
// What the program needs from an application shell: the main window, the tray,
// native dialogs, the default opener, events to the page and the way out.
// Every operation may be called from any thread; an implementation carries
// window and tray work over to the main thread itself.

#include <nlohmann/json.hpp>

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qb::platform {

using Status = std::expected<void, std::string>;

// Physical pixels.
struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct PixelSize {
  int width = 0;
  int height = 0;
};

// A monitor as the window sees it: the part not covered by panels and docks,
// and how many physical pixels make one point.
struct Monitor {
  Rect work_area;
  double scale = 1.0;
};

// The one window, "main", that shows the panel page.
class MainWindow {
 public:
  virtual ~MainWindow() = default;

  virtual Status show_and_focus() = 0;
  // Shows the window and brings it in front of others without taking the
  // keyboard focus from the application the writer is using.
  virtual Status show_without_focus() = 0;
  virtual Status hide() = 0;
  virtual std::expected<bool, std::string> is_visible() = 0;
  virtual std::expected<bool, std::string> is_focused() = 0;

  // The monitor the window is on, else the primary one; none when neither is known.
  virtual std::expected<std::optional<Monitor>, std::string> monitor() = 0;
  virtual std::expected<PixelSize, std::string> outer_size() = 0;
  virtual std::expected<PixelSize, std::string> inner_size() = 0;

  virtual Status set_inner_size_points(double width, double height) = 0;
  virtual Status set_inner_size_physical(int width, int height) = 0;
  virtual Status set_outer_position_physical(int x, int y) = 0;
  virtual Status center() = 0;
  virtual Status set_decorations(bool on) = 0;
  virtual std::expected<bool, std::string> is_decorated() = 0;
  virtual Status set_always_on_top(bool on) = 0;
  virtual Status set_on_all_workspaces(bool on) = 0;
};

// One item of the tray menu, kept so its title or check mark can change later.
class TrayItem {
 public:
  virtual ~TrayItem() = default;
  virtual Status set_title(const std::string& title) = 0;
  virtual Status set_checked(bool checked) = 0;
};

struct TrayItemSetup {
  std::string id;
  std::string title;
  bool check = false;
  bool checked = false;
};

struct TraySetup {
  std::string id;
  std::string tooltip;
  std::vector<TrayItemSetup> items;
};

struct TrayHandlers {
  std::function<void(const std::string& item_id)> on_menu_item;
  std::function<void()> on_toggle;  // the icon's own click
};

struct MessageDialog {
  std::string title;
  std::string message;
  std::string ok_label = "OK";
  std::string cancel_label = "Cancel";  // empty: an OK-only dialog
};

struct SaveDialog {
  std::string suggested_name;
};

struct OpenDialog {
  std::string title;
  std::string filter_name;  // the name the file-type filter shows
  // Patterns such as "*.docx"; a pattern naming a folder type ("*.scriv")
  // lets the writer pick such folders too.
  std::vector<std::string> patterns;
};

class Shell {
 public:
  virtual ~Shell() = default;

  // None before the window is created or after it is gone.
  virtual MainWindow* main_window() = 0;

  virtual std::expected<std::vector<std::shared_ptr<TrayItem>>, std::string> create_tray(const TraySetup& setup,
                                                                                         TrayHandlers handlers) = 0;

  // Dialogs answer through the callback on the main thread; they never block
  // the caller. The message dialog answers true for OK.
  virtual void show_message(MessageDialog dialog, std::function<void(bool ok)> answer) = 0;
  virtual void choose_save_path(SaveDialog dialog, std::function<void(std::optional<std::string> path)> answer) = 0;
  virtual void choose_open_path(OpenDialog dialog, std::function<void(std::optional<std::string> path)> answer) = 0;

  // Opens an address or a file with the system's default handler.
  virtual Status open_with_default(const std::string& target) = 0;

  virtual void emit(const std::string& event, const nlohmann::ordered_json& payload) = 0;

  // Ends the event loop and the process with the status.
  virtual void quit(int status) = 0;
  // Ends the event loop as quit does, releases the single-instance lock and
  // starts the program file this process was started from, afresh (after an
  // update that file is the new version). Fails, changing nothing, when that
  // file cannot be run.
  virtual Status restart() = 0;
};

}  // namespace qb::platform
