/*
 * Records what the program asks of its shell and answers from values the test sets beforehand.
 * FakeShell hands out its FakeWindow and FakeTrayItems, whose public fields show the state that
 * calls left behind. Dialogs, opened targets and events are recorded under one lock, and answers
 * are called after it is released, so they may call the shell again. For recorded lists that
 * another thread may be filling, a test reads the copies from events(), messages_shown() and
 * opened_targets() rather than the fields.
 */
#pragma once
// A recording stand-in for the application shell: a window with a monitor,
// scale and frame the test sets, a tray, scripted dialogs, an opener and the
// events sent to the page.

#include "platform/shell.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qb::testing {

// Sizes and positions are physical pixels; points are turned into pixels with the monitor's scale.
// Changes that go through change() can be made to fail with fail_with, while showing and hiding
// succeed regardless.
class FakeWindow final : public platform::MainWindow {
 public:
  std::optional<platform::Monitor> monitor_value = platform::Monitor{{0, 25, 1440, 875}, 1.0};
  platform::PixelSize frame{0, 28};
  platform::PixelSize inner{400, 680};
  int x = 0;
  int y = 0;
  // Without a monitor the scale is 1, so sizes in points still work.
  double scale_for_points() const { return monitor_value ? monitor_value->scale : 1.0; }
  bool visible = true;
  bool focused = true;
  bool decorated = true;
  bool on_top = false;
  bool all_workspaces = false;
  bool centred = false;
  std::optional<std::string> fail_with;  // every change answers this error

  std::atomic<int> shown_without_focus = 0;
  std::atomic<int> shown_and_focused = 0;

  platform::Status show_and_focus() override {
    visible = focused = true;
    ++shown_and_focused;
    return {};
  }
  // Leaves `focused` as it was: after hide() it stays false, but a window that had the focus keeps
  // it.
  platform::Status show_without_focus() override {
    visible = true;
    ++shown_without_focus;
    return {};
  }
  platform::Status hide() override {
    visible = focused = false;
    return {};
  }
  std::expected<bool, std::string> is_visible() override { return visible; }
  std::expected<bool, std::string> is_focused() override { return focused; }
  std::expected<std::optional<platform::Monitor>, std::string> monitor() override { return monitor_value; }
  // The inner size plus the frame: 400 x 680 with the default 0 x 28 frame gives 400 x 708.
  std::expected<platform::PixelSize, std::string> outer_size() override {
    return platform::PixelSize{inner.width + frame.width, inner.height + frame.height};
  }
  std::expected<platform::PixelSize, std::string> inner_size() override { return inner; }
  platform::Status set_inner_size_points(double width, double height) override {
    return change([&] {
      // Adding 0.5 before the cut rounds to the nearest pixel: 333 points at scale 1.5 are 499.5,
      // which becomes 500.
      inner = {static_cast<int>(width * scale_for_points() + 0.5), static_cast<int>(height * scale_for_points() + 0.5)};
    });
  }
  platform::Status set_inner_size_physical(int width, int height) override {
    return change([&] { inner = {width, height}; });
  }
  platform::Status set_outer_position_physical(int new_x, int new_y) override {
    return change([&] { x = new_x, y = new_y, centred = false; });
  }
  // Only sets the flag; x and y keep their old values. A later set_outer_position_physical clears
  // it again, so `centred` tells which of the two came last.
  platform::Status center() override {
    return change([&] { centred = true; });
  }
  platform::Status set_decorations(bool on) override {
    return change([&] {
      decorated = on;
      // Turning decorations on or off replaces any frame the test had set. The inner size stays,
      // so the outer height drops from 708 to 680 when the default frame goes.
      frame = on ? platform::PixelSize{0, 28} : platform::PixelSize{0, 0};
    });
  }
  std::expected<bool, std::string> is_decorated() override { return decorated; }
  platform::Status set_always_on_top(bool on) override {
    return change([&] { on_top = on; });
  }
  platform::Status set_on_all_workspaces(bool on) override {
    return change([&] { all_workspaces = on; });
  }

 private:
  // With fail_with set, the error is returned before `apply` runs, so a failed change leaves the
  // window's fields untouched.
  platform::Status change(const std::function<void()>& apply) {
    if (fail_with) return std::unexpected(*fail_with);
    apply();
    return {};
  }
};

// Keeps its setup and writes later changes into it, so `setup` shows the item's present title and
// check mark rather than those it began with.
class FakeTrayItem final : public platform::TrayItem {
 public:
  explicit FakeTrayItem(platform::TrayItemSetup setup) : setup(std::move(setup)) {}
  platform::TrayItemSetup setup;
  platform::Status set_title(const std::string& title) override {
    setup.title = title;
    return {};
  }
  platform::Status set_checked(bool checked) override {
    setup.checked = checked;
    return {};
  }
};

class FakeShell final : public platform::Shell {
 public:
  struct Event {
    std::string name;
    nlohmann::ordered_json payload;
  };

  FakeWindow window;
  bool has_window = true;
  std::vector<std::shared_ptr<FakeTrayItem>> tray_items;
  platform::TrayHandlers tray_handlers;
  std::vector<std::string> opened;
  // The default browser, when a test gives one (the fake cloud's following browser).
  std::function<platform::Status(const std::string&)> browser;
  std::optional<std::string> open_error;
  std::vector<platform::MessageDialog> messages;
  bool message_answer = true;
  // When set, message dialogs go here and answer whenever the test decides;
  // otherwise they answer `message_answer` at once.
  std::function<void(const platform::MessageDialog&, std::function<void(bool)>)> message_handler;
  std::vector<std::string> save_suggestions;
  std::optional<std::string> save_answer;  // none: the writer cancels
  std::vector<platform::OpenDialog> open_dialogs;
  std::optional<std::string> open_answer;
  std::optional<int> quit_status;
  int restarts = 0;

  std::vector<Event> events() {
    std::lock_guard hold(lock_);
    return events_;
  }
  std::vector<platform::MessageDialog> messages_shown() {
    std::lock_guard hold(lock_);
    return messages;
  }
  std::vector<std::string> opened_targets() {
    std::lock_guard hold(lock_);
    return opened;
  }

  // The window belongs to the shell, so the pointer is good only as long as the shell. Clearing
  // has_window plays a program whose window is missing.
  platform::MainWindow* main_window() override { return has_window ? &window : nullptr; }

  std::expected<std::vector<std::shared_ptr<platform::TrayItem>>, std::string> create_tray(
      const platform::TraySetup& setup, platform::TrayHandlers handlers) override {
    tray_handlers = std::move(handlers);
    std::vector<std::shared_ptr<platform::TrayItem>> out;
    for (const auto& item : setup.items) {
      // The list and the caller share each item, so a title set by the program shows up in
      // tray_items. A second call adds to the list, while the handlers are replaced.
      tray_items.push_back(std::make_shared<FakeTrayItem>(item));
      out.push_back(tray_items.back());
    }
    return out;
  }

  void show_message(platform::MessageDialog dialog, std::function<void(bool)> answer) override {
    {
      std::lock_guard hold(lock_);
      messages.push_back(dialog);
    }
    // Runs outside the lock: the handler or the answer may call back into the shell, and locking
    // this mutex twice on one thread would hang. The dialog is recorded by then, even if the
    // handler never answers.
    if (message_handler) return message_handler(dialog, std::move(answer));
    answer(message_answer);
  }
  void choose_save_path(platform::SaveDialog dialog, std::function<void(std::optional<std::string>)> answer) override {
    {
      std::lock_guard hold(lock_);
      save_suggestions.push_back(dialog.suggested_name);
    }
    // Answers before choose_save_path returns, on the caller's own thread.
    answer(save_answer);
  }
  void choose_open_path(platform::OpenDialog dialog, std::function<void(std::optional<std::string>)> answer) override {
    {
      std::lock_guard hold(lock_);
      open_dialogs.push_back(dialog);
    }
    answer(open_answer);
  }
  platform::Status open_with_default(const std::string& target) override {
    {
      std::lock_guard hold(lock_);
      // A refused target is not added to `opened`, which thus lists only the targets that got past
      // open_error.
      if (open_error) return std::unexpected(*open_error);
      opened.push_back(target);
    }
    // Called after the lock is released, and its result becomes the answer. The target stays
    // recorded even if the browser fails.
    if (browser) return browser(target);
    return {};
  }
  void emit(const std::string& event, const nlohmann::ordered_json& payload) override {
    std::lock_guard hold(lock_);
    events_.push_back({event, payload});
  }
  // Only notes the status; the test process goes on, and a second call replaces the first status.
  void quit(int status) override { quit_status = status; }
  platform::Status restart() override {
    ++restarts;
    return {};
  }

 private:
  std::mutex lock_;
  std::vector<Event> events_;
};

}  // namespace qb::testing
