// EWMH, XTest and MIT-SCREEN-SAVER on this process's own X connection.
#include "platform/linux/x11_desktop.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/scrnsaver.h>
#include <gdk/gdk.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/linux/main_thread.h"
#include "util/utf16.h"

namespace qb::platform::x11 {

namespace {

// A window property as a list of 32-bit items (X hands them as longs).
std::vector<unsigned long> property_items(Display* d, Window w, const char* name, Atom type) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> out;
  // Reads at most 4096 items. A property that is absent, of another type or not in 32-bit format
  // leaves the list empty, so callers need only test for that.
  if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 4096, False, type, &actual, &format, &count, &after,
                         &data) == Success &&
      data && format == 32) {
    const auto* items = reinterpret_cast<unsigned long*>(data);
    out.assign(items, items + count);
  }
  if (data) XFree(data);
  return out;
}

// Answers nullopt when the property is absent, which lets title_of tell a missing name from an
// empty one and turn to the older property.
std::optional<std::string> property_text(Display* d, Window w, const char* name, Atom type) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::optional<std::string> out;
  if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 4096, False, type, &actual, &format, &count, &after,
                         &data) == Success &&
      data && format == 8 && actual != None) {
    out = std::string(reinterpret_cast<char*>(data), count);
  }
  if (data) XFree(data);
  return out;
}

// Prefers the UTF-8 name of EWMH; failing that, Xlib converts WM_NAME to UTF-8 from whatever
// encoding it is in. A window with neither has an empty title.
std::string title_of(Display* d, Window w) {
  if (auto t = property_text(d, w, "_NET_WM_NAME", XInternAtom(d, "UTF8_STRING", False))) return *t;
  XTextProperty prop{};
  std::string out;
  if (XGetWMName(d, w, &prop) && prop.value) {
    char** list = nullptr;
    int n = 0;
    // A positive result counts characters that could not be converted and still comes with a
    // usable list; only negative results are errors.
    if (Xutf8TextPropertyToTextList(d, &prop, &list, &n) >= Success && list && n > 0) out = list[0];
    if (list) XFreeStringList(list);
    XFree(prop.value);
  }
  return out;
}

// The program's window inside a window manager's frame: the frame itself
// when it is a program's window (it carries WM_STATE) or holds none.
Window client_of(Display* d, Window frame, Atom wm_state) {
  // Searches breadth first through the frame, its children and its grandchildren, so the WM_STATE
  // window nearest the top wins.
  std::vector<Window> level{frame};
  for (int depth = 0; depth < 3 && !level.empty(); ++depth) {
    std::vector<Window> next;
    for (const Window w : level) {
      Atom type = None;
      int format = 0;
      unsigned long items = 0, after = 0;
      unsigned char* data = nullptr;
      // A length of zero asks for no data: the type alone tells whether the property exists, as it
      // comes back None when it does not.
      const bool has_state = XGetWindowProperty(d, w, wm_state, 0, 0, False, AnyPropertyType, &type, &format, &items,
                                                &after, &data) == Success &&
                             type != None;
      if (data) XFree(data);
      if (has_state) return w;
      Window root = None, parent = None;
      Window* children = nullptr;
      unsigned int count = 0;
      if (XQueryTree(d, w, &root, &parent, &children, &count) && children) {
        next.insert(next.end(), children, children + count);
        XFree(children);
      }
    }
    level = std::move(next);
  }
  return frame;
}

// Ignores the errors of windows that vanish between two requests.
int ignore_errors(Display*, XErrorEvent*) { return 0; }

// The keysym that types a code point.
KeySym keysym_of(char32_t point) {
  if (point == U'\n') return XK_Return;
  if (point == U'\t') return XK_Tab;
  // Printable Latin-1 characters have keysyms equal to their code points.
  if ((point >= 0x20 && point <= 0x7E) || (point >= 0xA0 && point <= 0xFF)) return point;
  // Other characters use the Unicode keysym range: U+2014 becomes 0x01002014.
  return 0x01000000 | point;
}

KeySym keysym_of(Key key) {
  switch (key) {
    case Key::z: return XK_z;
    case Key::s: return XK_s;
    case Key::c: return XK_c;
    case Key::right: return XK_Right;
    case Key::backspace: return XK_BackSpace;
    case Key::page_down: return XK_Page_Down;
    case Key::page_up: return XK_Page_Up;
    case Key::escape: return XK_Escape;
  }
  return NoSymbol;
}

}  // namespace

// Opens nothing yet; the connection is made by the first call that needs it.
X11Desktop::X11Desktop(std::string display_name) : display_name_(std::move(display_name)) {}

X11Desktop::~X11Desktop() {
  if (display_) XCloseDisplay(display_);
}

// Opens the connection on first use and keeps it. A failed open leaves the pointer null, so the
// next call tries again, and callers must test the result.
Display* X11Desktop::display() {
  if (!display_) {
    display_ = XOpenDisplay(display_name_.empty() ? nullptr : display_name_.c_str());
    // Windows can vanish between two requests. Under GTK, GDK's handler
    // already passes over errors of displays it did not open; without GTK,
    // Xlib's own handler would end the process.
    if (display_) {
      // The handler is shared by the whole process and Xlib reveals the previous one only when it
      // is replaced, so it is swapped first and put back if GDK has a display.
      const auto previous = XSetErrorHandler(ignore_errors);
      if (gdk_display_get_default()) XSetErrorHandler(previous);
    }
  }
  return display_;
}

// Needs mutex_ held and a connection already known to be open, as activate ensures.
unsigned long X11Desktop::server_time() {
  // The server's time comes with the event of a property change on a window of our own.
  Display* d = display();
  // The window is made once and reused. It is never mapped; it exists only to receive property
  // events.
  if (!time_window_) {
    XSetWindowAttributes attrs{};
    attrs.event_mask = PropertyChangeMask;
    time_window_ = XCreateWindow(d, DefaultRootWindow(d), -10, -10, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent,
                                 CWEventMask, &attrs);
  }
  const Atom stamp = XInternAtom(d, "_QB_TIME_STAMP", False);
  // Appending zero bytes leaves the property's content as it was, yet the server still reports a
  // change, and that event carries the time. Without it the wait below would not end.
  XChangeProperty(d, time_window_, stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
  XEvent event;
  XWindowEvent(d, time_window_, PropertyChangeMask, &event);
  return event.xproperty.time;
}

// Window managers listen for requests on the root window through these two event masks. True means
// the message was sent, not that the window manager obeyed it. Callers hold mutex_ and have
// checked the connection.
bool X11Desktop::send_to_root(unsigned long window, const char* message, const long (&data)[5]) {
  Display* d = display();
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(d, message, False);
  event.xclient.format = 32;
  for (int i = 0; i < 5; ++i) event.xclient.data.l[i] = data[i];
  const bool sent =
      XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &event) != 0;
  // Without the flush the message could sit in Xlib's buffer until some later call.
  XFlush(d);
  return sent;
}

// Lists the windows the window manager reports, frontmost first. Without a connection, or when the
// window manager keeps no such list, the result is empty.
std::vector<DesktopWindow> X11Desktop::windows() {
  std::lock_guard lock(mutex_);
  std::vector<DesktopWindow> out;
  Display* d = display();
  if (!d) return out;
  const Window root = DefaultRootWindow(d);
  auto stacking = property_items(d, root, "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
  std::reverse(stacking.begin(), stacking.end());  // the list runs bottom to top
  const Atom hidden = XInternAtom(d, "_NET_WM_STATE_HIDDEN", False);
  const Atom fullscreen = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False);
  const Atom max_v = XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False);
  const Atom max_h = XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
  const Atom normal = XInternAtom(d, "_NET_WM_WINDOW_TYPE_NORMAL", False);
  const Atom dialog = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  for (const auto w : stacking) {
    XWindowAttributes attrs{};
    // The window may have gone since the list was read; it is left out rather than reported with
    // empty geometry.
    if (!XGetWindowAttributes(d, w, &attrs)) continue;
    DesktopWindow win;
    win.id = w;
    win.mapped = attrs.map_state == IsViewable;
    const auto pid = property_items(d, w, "_NET_WM_PID", XA_CARDINAL);
    // 0 stands for a window that does not name its process.
    win.pid = pid.empty() ? 0 : int(pid[0]);
    win.title = title_of(d, w);
    int x = 0, y = 0;
    Window child = None;
    // The position in attrs is relative to the parent, often the window manager's frame, so the
    // window's own origin is translated to root coordinates instead.
    XTranslateCoordinates(d, w, root, 0, 0, &x, &y, &child);
    const auto extents = property_items(d, w, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    // The property's order is left, right, top, bottom. A client of 800 by 600 at 105, 130 with
    // extents 5, 5, 30, 5 gets a frame of 810 by 635 at 100, 100. Without extents the frame equals
    // the client.
    const long left = extents.size() == 4 ? long(extents[0]) : 0, right = extents.size() == 4 ? long(extents[1]) : 0;
    const long top = extents.size() == 4 ? long(extents[2]) : 0, bottom = extents.size() == 4 ? long(extents[3]) : 0;
    win.frame = ScreenRect{double(x - left), double(y - top), double(attrs.width + left + right),
                           double(attrs.height + top + bottom)};
    win.client = ScreenRect{double(x), double(y), double(attrs.width), double(attrs.height)};
    bool vert = false, horz = false;
    for (const auto state : property_items(d, w, "_NET_WM_STATE", XA_ATOM)) {
      win.hidden |= state == hidden;
      win.fullscreen |= state == fullscreen;
      vert |= state == max_v;
      horz |= state == max_h;
    }
    // A window stretched in one direction only does not count as maximised.
    win.maximised = vert && horz;
    const auto types = property_items(d, w, "_NET_WM_WINDOW_TYPE", XA_ATOM);
    // A window that states no type counts as normal; otherwise only its first, preferred type is
    // considered.
    win.normal = types.empty() || types[0] == normal || types[0] == dialog;
    out.push_back(std::move(win));
  }
  return out;
}

// Asks the server rather than the window manager, so viewable windows the window manager does not
// list, such as menus and overlays, appear too. Each is passed through client_of so that its
// number can match an id from windows().
std::vector<std::uint64_t> X11Desktop::stacking() {
  std::lock_guard lock(mutex_);
  std::vector<std::uint64_t> out;
  Display* d = display();
  if (!d) return out;
  Window root = None, parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return out;
  const Atom wm_state = XInternAtom(d, "WM_STATE", False);
  // The server lists the root's children bottom to top.
  for (unsigned int i = count; i-- > 0;) {
    XWindowAttributes attrs{};
    // Unmapped windows and those that vanished since the query are skipped.
    if (!XGetWindowAttributes(d, children[i], &attrs) || attrs.map_state != IsViewable) continue;
    out.push_back(client_of(d, children[i], wm_state));
  }
  if (children) XFree(children);
  return out;
}

std::optional<std::uint64_t> X11Desktop::active_window() {
  std::lock_guard lock(mutex_);
  Display* d = display();
  if (!d) return std::nullopt;
  const auto active = property_items(d, DefaultRootWindow(d), "_NET_ACTIVE_WINDOW", XA_WINDOW);
  // Window managers may write None when nothing has the focus, which is treated like a missing
  // property.
  if (active.empty() || active[0] == None) return std::nullopt;
  return active[0];
}

bool X11Desktop::keeps_active_window() {
  // Under Wayland the X server only sees the programs it serves.
  if (const char* wayland = std::getenv("WAYLAND_DISPLAY"); wayland && *wayland) return false;
  std::lock_guard lock(mutex_);
  Display* d = display();
  if (!d) return false;
  const Atom active = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
  // The window manager announces the hints it maintains in _NET_SUPPORTED; unless
  // _NET_ACTIVE_WINDOW is among them, active_window() has nothing dependable to read.
  for (const auto atom : property_items(d, DefaultRootWindow(d), "_NET_SUPPORTED", XA_ATOM)) {
    if (atom == active) return true;
  }
  return false;
}

bool X11Desktop::activate(std::uint64_t window) {
  std::lock_guard lock(mutex_);
  if (!display()) return false;
  // A real server time is sent because window managers may compare it with the last user activity
  // and refuse a focus request that looks stale.
  const long data[5] = {2, long(server_time()), 0, 0, 0};  // 2: asked for by a pager, on the writer's behalf
  return send_to_root(window, "_NET_ACTIVE_WINDOW", data);
}

// Places the window directly above another when one is given and the window manager supports
// restacking; otherwise it goes to the top of the whole stack. True means only that the request
// went out.
bool X11Desktop::raise(std::uint64_t window, std::uint64_t above) {
  std::lock_guard lock(mutex_);
  Display* d = display();
  if (!d) return false;
  const Atom restack = XInternAtom(d, "_NET_RESTACK_WINDOW", False);
  bool supported = false;
  for (const auto atom : property_items(d, DefaultRootWindow(d), "_NET_SUPPORTED", XA_ATOM))
    supported |= atom == restack;
  if (above && supported) {
    const long data[5] = {2, long(above), Above, 0, 0};
    return send_to_root(window, "_NET_RESTACK_WINDOW", data);
  }
  XRaiseWindow(d, window);
  XFlush(d);
  return true;
}

bool X11Desktop::move_resize(std::uint64_t window, ScreenRect frame) {
  std::lock_guard lock(mutex_);
  Display* d = display();
  if (!d) return false;
  // The window manager takes the program's own size: the frame's borders come off.
  const auto extents = property_items(d, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
  // The inverse of the sum in windows(): a frame of 810 by 635 with extents 5, 5, 30, 5 asks for a
  // client of 800 by 600.
  const long across = extents.size() == 4 ? long(extents[0] + extents[1]) : 0;
  const long down = extents.size() == 4 ? long(extents[2] + extents[3]) : 0;
  // North-west gravity (the frame's top left goes to x, y), x, y, width and height given, from a pager.
  const long flags = NorthWestGravity | (1L << 8) | (1L << 9) | (1L << 10) | (1L << 11) | (2L << 12);
  // Fractions are cut off, and the size is held to at least 1 because X has no windows of zero
  // width or height, even if the borders are larger than the frame asked for.
  const long data[5] = {flags, long(frame.x), long(frame.y), std::max(1L, long(frame.width) - across),
                        std::max(1L, long(frame.height) - down)};
  return send_to_root(window, "_NET_MOVERESIZE_WINDOW", data);
}

std::optional<double> X11Desktop::idle_seconds() {
  std::lock_guard lock(mutex_);
  Display* d = display();
  int event_base = 0, error_base = 0;
  // Without a connection or the extension the idle time is unknown, which nullopt keeps apart from
  // an idle time of zero.
  if (!d || !XScreenSaverQueryExtension(d, &event_base, &error_base)) return std::nullopt;
  XScreenSaverInfo* info = XScreenSaverAllocInfo();
  if (!info) return std::nullopt;
  std::optional<double> idle;
  // The server counts in milliseconds: 2500 becomes 2.5.
  if (XScreenSaverQueryInfo(d, DefaultRootWindow(d), info)) idle = double(info->idle) / 1000.0;
  XFree(info);
  return idle;
}

// Takes no lock, since this object's own X connection is not used.
std::optional<ScreenRect> X11Desktop::work_area(double x, double y) {
  // Monitors belong to GDK, on the main thread.
  return gtk::call_on_main([x, y]() -> std::optional<ScreenRect> {
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return std::nullopt;
    // For a point outside every monitor GDK picks one nearby, so such a point still gets a work
    // area.
    GdkMonitor* monitor = gdk_display_get_monitor_at_point(display, int(x), int(y));
    if (!monitor) return std::nullopt;
    GdkRectangle area{};
    gdk_monitor_get_workarea(monitor, &area);
    return ScreenRect{double(area.x), double(area.y), double(area.width), double(area.height)};
  });
}

bool X11Desktop::key(Key key, bool control, bool shift) {
  std::lock_guard lock(mutex_);
  Display* d = display();
  if (!d) return false;
  // The keycode is looked up in the current layout; 0 means no key carries the symbol, and nothing
  // is pressed.
  const KeyCode code = XKeysymToKeycode(d, keysym_of(key));
  if (!code) return false;
  const KeyCode control_code = XKeysymToKeycode(d, XK_Control_L);
  const KeyCode shift_code = XKeysymToKeycode(d, XK_Shift_L);
  // Modifiers go down before the key and come up after it in reverse order, so the key is struck
  // while they are held and none stays pressed.
  if (control) XTestFakeKeyEvent(d, control_code, True, CurrentTime);
  if (shift) XTestFakeKeyEvent(d, shift_code, True, CurrentTime);
  XTestFakeKeyEvent(d, code, True, CurrentTime);
  XTestFakeKeyEvent(d, code, False, CurrentTime);
  if (shift) XTestFakeKeyEvent(d, shift_code, False, CurrentTime);
  if (control) XTestFakeKeyEvent(d, control_code, False, CurrentTime);
  // Waits until the server has processed the events, so they are not left in the buffer when the
  // call returns.
  XSync(d, False);
  return true;
}

// Types each character with the key that has it, plain or with Shift, and lends a spare key to
// those the layout lacks. Answers false if the spare keys run out; the characters before that
// point have then already been typed.
bool X11Desktop::type(const std::string& text) {
  std::lock_guard lock(mutex_);
  Display* d = display();
  if (!d) return false;
  int min_code = 0, max_code = 0;
  XDisplayKeycodes(d, &min_code, &max_code);
  int per_code = 0;
  KeySym* map = XGetKeyboardMapping(d, KeyCode(min_code), max_code - min_code + 1, &per_code);
  if (!map) return false;
  // Keycodes with no symbol at all: spare keys to lend a symbol the keyboard lacks.
  std::vector<KeyCode> spare;
  for (int code = max_code; code >= min_code; --code) {
    bool empty = true;
    // The map holds per_code symbols for each key, starting at min_code: with min_code 8 and 7
    // symbols a key, code 10 starts at index 14. A key is spare only if all its entries are empty.
    for (int i = 0; i < per_code; ++i) empty &= map[(code - min_code) * per_code + i] == NoSymbol;
    if (empty) spare.push_back(KeyCode(code));
  }
  XFree(map);
  const KeyCode shift_code = XKeysymToKeycode(d, XK_Shift_L);
  // Entry i uses spare[i], so the size of this list is also the index of the next free key.
  std::vector<std::pair<KeySym, KeyCode>> lent;
  bool typed = true;
  for (const char32_t point : util::code_points(text)) {
    const KeySym sym = keysym_of(point);
    KeyCode code = XKeysymToKeycode(d, sym);
    bool shifted = false;
    // The symbol is on the key's unshifted level, so the code serves as it is. A symbol found only
    // on some other level or group fails both this test and the next, because Shift alone cannot
    // reach it, and goes to a lent key.
    if (code && XkbKeycodeToKeysym(d, code, 0, 0) == sym) {
    } else if (code && XkbKeycodeToKeysym(d, code, 0, 1) == sym) {
      shifted = true;
    } else if (auto it = std::find_if(lent.begin(), lent.end(), [&](const auto& l) { return l.first == sym; });
               it != lent.end()) {
      // A character that occurs again reuses its lent key, so spare keys are spent per distinct
      // symbol and not per character.
      code = it->second;
    } else {
      // Lend a spare key the symbol for the moment, as typing tools do; the
      // keyboard map is put back once the text is typed.
      if (lent.size() == spare.size()) {
        // Leaves the loop rather than the method, so that the keys lent so far are still given
        // back below.
        typed = false;
        break;
      }
      code = spare[lent.size()];
      // The symbol fills both levels, so it comes out the same whether or not Shift is in effect.
      KeySym both[2] = {sym, sym};
      XChangeKeyboardMapping(d, code, 2, both, 1);
      XSync(d, False);
      lent.emplace_back(sym, code);
    }
    if (shifted) XTestFakeKeyEvent(d, shift_code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    if (shifted) XTestFakeKeyEvent(d, shift_code, False, CurrentTime);
    XSync(d, False);
  }
  if (!lent.empty()) {
    // The receiving program reads the lent keys' symbols only when it handles
    // the key events, which can be late on a busy machine: taken back too
    // soon, the characters are lost. Text that needs no lent key waits for nothing.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    for (const auto& [sym, code] : lent) {
      // Emptying the keys makes them count as spare again for the next call.
      KeySym none[2] = {NoSymbol, NoSymbol};
      XChangeKeyboardMapping(d, code, 2, none, 1);
    }
    XSync(d, False);
  }
  return typed;
}

bool X11Desktop::click(double x, double y) {
  std::lock_guard lock(mutex_);
  Display* d = display();
  if (!d) return false;
  // The pointer must move first, because a button event takes effect wherever the pointer is. -1
  // means the screen the pointer is on, and the pointer stays at the new place afterwards.
  XTestFakeMotionEvent(d, -1, int(x), int(y), CurrentTime);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  XSync(d, False);
  return true;
}

}  // namespace qb::platform::x11

namespace qb::platform {

// The object is built on the first call, safely even if threads race for it, and every caller
// shares it; its mutex then keeps their requests on the one connection from interleaving.
std::shared_ptr<Desktop> session_desktop() {
  // One X connection of the process for other programs' windows and input.
  static const auto desktop = std::make_shared<x11::X11Desktop>();
  return desktop;
}

}  // namespace qb::platform
