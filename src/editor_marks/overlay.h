#pragma once
// The overlay the marks are drawn in: the main thread's side of the drawing
// messages. It builds the window on the first Show, keeps the marks and bars
// on it, and orders it above the editor only when what decides the order
// changes.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "editor_marks/draw.h"
#include "platform/overlay.h"

namespace qb::editor_marks {

// The overlay window's number once built, else 0; written on every Show.
// The follow thread finds the overlay in the window list by it.
std::atomic<std::uint64_t>& overlay_number();

class Overlay {
 public:
  using MakeWindow = std::function<std::unique_ptr<platform::OverlayWindow>()>;
  explicit Overlay(MakeWindow make_window) : make_window_(std::move(make_window)) {}

  void apply(const Draw& draw);

 private:
  // What the window was last ordered by: nothing yet (after a build, a Hide
  // or a reorder), else the `front` and `above` of that ordering.
  struct Order {
    bool front = false;
    std::optional<std::uint64_t> above;
    bool operator==(const Order&) const = default;
  };

  void show(const Draw::Show& show);
  void paint();

  MakeWindow make_window_;
  std::unique_ptr<platform::OverlayWindow> window_;
  std::optional<Order> ordered_;
  // Marks and bars in the marks area's coordinates; bars already grown.
  std::vector<platform::OverlayBox> marks_;
  std::vector<platform::OverlayBox> bars_;
  // Where the marks area lies within the window.
  double area_x_ = 0;
  double area_y_ = 0;
};

// Sends the message to the overlay on the main thread; messages are applied
// in the order sent, and one that lands elsewhere is dropped.
void draw(Draw message);

}  // namespace qb::editor_marks
