// Requests to the accessibility bus over one private GDBus connection.
#include "platform/linux/atspi/atspi_bus.h"

#include <gio/gio.h>
#include <unistd.h>

#include <cassert>
#include <cstdlib>

#include "platform/linux/atspi/role_names.h"
#include "platform/linux/main_thread.h"
#include "util/utf16.h"

namespace qb::platform::atspi {

namespace {

// Turns questions about another program's user interface into blocking D-Bus requests, and the
// replies into plain values. Requests to an element go through ask, which turns down our own
// objects, tries the program's direct connection and falls back to the shared bus. Callers give
// and get text offsets in UTF-16 units; for programs that count characters they are converted
// against the element's whole text. The mutex guards the connection and the caches, which are
// emptied together whenever the bus is opened anew. Element requests have to come from a thread
// other than the main one.
constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
constexpr const char* kComponent = "org.a11y.atspi.Component";
constexpr const char* kText = "org.a11y.atspi.Text";
constexpr const char* kEditableText = "org.a11y.atspi.EditableText";
constexpr const char* kAction = "org.a11y.atspi.Action";
constexpr const char* kValue = "org.a11y.atspi.Value";
constexpr const char* kSelection = "org.a11y.atspi.Selection";
constexpr const char* kApplication = "org.a11y.atspi.Application";
constexpr const char* kRegistry = "org.a11y.atspi.Registry";
constexpr const char* kRoot = "/org/a11y/atspi/accessible/root";
constexpr const char* kNullPath = "/org/a11y/atspi/null";
constexpr guint32 kScreenCoordinates = 0;
constexpr guint32 kLineGranularity = 3;

// Reads a bus name and object path pair. The null path or an empty bus name is how a program says
// there is no such object, and gives none here. The strings are borrowed from the variant, which
// must outlive this call.
std::optional<Element> element_of(GVariant* so) {
  const gchar* bus = nullptr;
  const gchar* path = nullptr;
  g_variant_get(so, "(&s&o)", &bus, &path);
  if (std::string_view(path) == kNullPath || !*bus) return std::nullopt;
  return Element{bus, path};
}

std::optional<ScreenRect> rect_of(GVariant* iiii) {
  gint32 x = 0, y = 0, w = 0, h = 0;
  g_variant_get(iiii, "(iiii)", &x, &y, &w, &h);
  return ScreenRect{double(x), double(y), double(w), double(h)};
}

}  // namespace

// Defined here because the header only forward-declares the GLib types.
void AtspiBus::VariantFree::operator()(GVariant* v) const { g_variant_unref(v); }
void AtspiBus::ConnectionFree::operator()(GDBusConnection* c) const { g_object_unref(c); }

// Nothing is opened yet: the address is first asked for when a request needs the connection.
AtspiBus::AtspiBus(std::function<std::optional<std::string>()> address) : address_(std::move(address)) {}

AtspiBus::~AtspiBus() = default;

// Gives the open bus connection, opening it again if it has closed, or null when there is no
// address or the opening fails. A failure isn't remembered, so the next request tries again.
// Callers get a shared pointer, so a connection they are using stays alive even if another thread
// replaces it meanwhile.
std::shared_ptr<GDBusConnection> AtspiBus::connection() {
  std::lock_guard lock(mutex_);
  if (connection_ && !g_dbus_connection_is_closed(connection_.get())) return connection_;
  connection_.reset();
  const auto address = address_();
  if (!address) return nullptr;
  GError* error = nullptr;
  GDBusConnection* opened = g_dbus_connection_new_for_address_sync(
      address->c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  if (!opened) {
    g_clear_error(&error);
    return nullptr;
  }
  // With exit-on-close set, GDBus would end the whole process when the bus goes away; here a lost
  // bus only makes requests fail until the next opening.
  g_dbus_connection_set_exit_on_close(opened, FALSE);
  // Names are per connection: a new connection may meet new programs.
  pids_.clear();
  code_points_.clear();
  // This also forgets the programs noted as offering no direct connection, so they are asked once
  // more.
  direct_.clear();
  connection_.reset(opened, ConnectionFree{});
  return connection_;
}

// Sends one request and waits for at most the messaging time-out. Errors, time-outs and replies
// that don't fit reply_type all come back as null, so callers that name a type can unpack the
// reply without checking it again. Floating args are consumed. The no-auto-start flag keeps a
// question from launching a program that isn't running.
AtspiBus::Reply AtspiBus::call_on(GDBusConnection* conn, const char* bus, const std::string& path, const char* iface,
                                  const char* method, GVariant* args, const char* reply_type) {
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_sync(conn, bus, path.c_str(), iface, method, args,
                                                reply_type ? G_VARIANT_TYPE(reply_type) : nullptr,
                                                G_DBUS_CALL_FLAGS_NO_AUTO_START, kMessagingTimeoutMs, nullptr, &error);
  if (!reply) g_clear_error(&error);
  return Reply(reply);
}

// Goes through the bus daemon without the check in refused. That check itself needs pid_of_bus,
// which calls this, so going through ask there would never end.
AtspiBus::Reply AtspiBus::call(const std::string& bus, const std::string& path, const char* iface, const char* method,
                               GVariant* args, const char* reply_type) {
  // Taking ownership first means the arguments are freed even when there is no connection to send
  // them on.
  if (args) g_variant_ref_sink(args);
  Reply owned_args(args);
  const auto conn = connection();
  if (!conn) return nullptr;
  return call_on(conn.get(), bus.c_str(), path, iface, method, args, reply_type);
}

// Returns the cached direct connection to a program, or asks its root object for an address and
// opens one. Null means the program must be reached over the bus.
std::shared_ptr<GDBusConnection> AtspiBus::direct_to(const std::string& bus) {
  {
    // The lock ends with this block because call below takes the same mutex in connection, and the
    // mutex isn't recursive.
    std::lock_guard lock(mutex_);
    if (auto it = direct_.find(bus); it != direct_.end()) {
      // A stored null is an answer too: the program was asked before and gave no usable
      // connection, so it isn't asked again.
      if (!it->second || !g_dbus_connection_is_closed(it->second.get())) return it->second;
      direct_.erase(it);
    }
  }
  std::shared_ptr<GDBusConnection> direct;
  if (auto reply = call(bus, kRoot, kApplication, "GetApplicationBusAddress", nullptr, "(s)")) {
    const gchar* address = nullptr;
    g_variant_get(reply.get(), "(&s)", &address);
    GError* error = nullptr;
    // An empty address means the program offers no connection of its own, and nothing is opened.
    GDBusConnection* opened =
        *address ? g_dbus_connection_new_for_address_sync(address, G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT,
                                                          nullptr, nullptr, &error)
                 : nullptr;
    g_clear_error(&error);
    if (opened) {
      g_dbus_connection_set_exit_on_close(opened, FALSE);
      direct.reset(opened, ConnectionFree{});
    }
  }
  std::lock_guard lock(mutex_);
  // Null is stored as well, which spares later requests the failed attempt until the bus
  // connection is renewed.
  direct_[bus] = direct;
  return direct;
}

bool AtspiBus::refused(const Element& el) {
  // A blocking call from the main thread into our own page would deadlock,
  // and the main thread must never wait on another program.
  assert(!gtk::on_main_thread());
  // Where NDEBUG removes the assert, this still turns the request down, and the caller sees an
  // ordinary failure.
  if (gtk::on_main_thread()) return true;
  if (el.bus.empty() || el.path.empty()) return true;
  const auto pid = pid_of_bus(el.bus);
  // Only a process id known to be ours refuses the element; one that couldn't be learned does not.
  return pid && *pid == getpid();
}

// Sends a request to an element, directly if possible and otherwise over the bus. Null stands for
// a refusal as well as for a failed request.
AtspiBus::Reply AtspiBus::ask(const Element& el, const char* iface, const char* method, GVariant* args,
                              const char* reply_type) {
  // The arguments may be sent twice, first directly and then over the bus. A floating reference
  // would be used up by the first sending, so a real one is held until the return. It also frees
  // them when the element is refused.
  if (args) g_variant_ref_sink(args);
  Reply owned_args(args);
  if (refused(el)) return nullptr;
  if (const auto direct = direct_to(el.bus)) {
    // A direct connection has no bus daemon to route by name, so the bus name is null.
    if (auto reply = call_on(direct.get(), nullptr, el.path, iface, method, args, reply_type)) return reply;
    // If the connection is still open, the failure was the program's error or a time-out, and
    // asking again over the bus would only repeat the wait. Only a connection that has closed
    // leads on to the bus.
    if (!g_dbus_connection_is_closed(direct.get())) return nullptr;
  }
  const auto conn = connection();
  if (!conn) return nullptr;
  return call_on(conn.get(), el.bus.c_str(), el.path, iface, method, args, reply_type);
}

// Reads a property through the standard Properties interface and unwraps the variant around it.
// The wrapped type is whatever the program sent, so callers check it before reading the value.
AtspiBus::Reply AtspiBus::property(const Element& el, const char* iface, const char* name) {
  auto reply = ask(el, "org.freedesktop.DBus.Properties", "Get", g_variant_new("(ss)", iface, name), "(v)");
  if (!reply) return nullptr;
  GVariant* inner = nullptr;
  g_variant_get(reply.get(), "(v)", &inner);
  // The inner value came with its own reference, so it outlives the reply it was taken from.
  return Reply(inner);
}

// Gives none for a property that isn't a double; integers are not converted.
std::optional<double> AtspiBus::number_property(const Element& el, const char* name) {
  auto v = property(el, kValue, name);
  if (!v || !g_variant_is_of_type(v.get(), G_VARIANT_TYPE_DOUBLE)) return std::nullopt;
  return g_variant_get_double(v.get());
}

// Takes over the reply and frees it. It must have been requested with the type "(b)"; a null reply
// counts as false.
bool AtspiBus::answered_true(Reply reply) {
  if (!reply) return false;
  gboolean ok = FALSE;
  g_variant_get(reply.get(), "(b)", &ok);
  return ok;
}

// Asks the bus daemon which process owns a bus name. Only unique names, such as ":1.42", are
// cached, since a well-known name can pass to another process.
std::optional<int> AtspiBus::pid_of_bus(const std::string& bus) {
  {
    std::lock_guard lock(mutex_);
    if (auto it = pids_.find(bus); it != pids_.end()) return it->second;
  }
  auto reply = call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                    "GetConnectionUnixProcessID", g_variant_new("(s)", bus.c_str()), "(u)");
  if (!reply) return std::nullopt;
  guint32 pid = 0;
  g_variant_get(reply.get(), "(u)", &pid);
  std::lock_guard lock(mutex_);
  // Unique names are never reused on a bus, so the answer holds for good.
  if (bus.starts_with(':')) pids_[bus] = static_cast<int>(pid);
  return static_cast<int>(pid);
}

// Decides once for each bus name from the toolkit and application names of the program's root
// object. The toolkit is compared without regard to case, so "GTK" and "gtk" both match.
bool AtspiBus::counts_code_points(const Element& el) {
  {
    std::lock_guard lock(mutex_);
    if (auto it = code_points_.find(el.bus); it != code_points_.end()) return it->second;
  }
  const Element app{el.bus, kRoot};
  auto toolkit = property(app, kApplication, "ToolkitName");
  // This false isn't cached, so a program that failed to answer is asked again next time; until
  // then its offsets are taken as UTF-16 units.
  if (!toolkit) return false;
  const std::string kit = g_variant_get_string(toolkit.get(), nullptr);
  const auto app_name = name(app).value_or("");
  // GTK's own text widgets count characters. LibreOffice reports GTK as its
  // toolkit too, but its text objects count UTF-16 units.
  const bool points = (g_ascii_strcasecmp(kit.c_str(), "gtk") == 0 || g_ascii_strcasecmp(kit.c_str(), "gail") == 0) &&
                      app_name != "soffice";
  std::lock_guard lock(mutex_);
  code_points_[el.bus] = points;
  return points;
}

// The end offset -1 asks for everything up to the end of the text.
std::optional<std::string> AtspiBus::whole_text(const Element& el) {
  auto reply = ask(el, kText, "GetText", g_variant_new("(ii)", 0, -1), "(s)");
  if (!reply) return std::nullopt;
  const gchar* s = nullptr;
  g_variant_get(reply.get(), "(&s)", &s);
  return std::string(s);
}

std::optional<std::string> AtspiBus::role(const Element& el) {
  auto reply = ask(el, kAccessible, "GetRole", nullptr, "(u)");
  if (!reply) return std::nullopt;
  guint32 number = 0;
  g_variant_get(reply.get(), "(u)", &number);
  return std::string(role_name(number));
}

std::optional<std::string> AtspiBus::name(const Element& el) {
  auto v = property(el, kAccessible, "Name");
  if (!v || !g_variant_is_of_type(v.get(), G_VARIANT_TYPE_STRING)) return std::nullopt;
  return std::string(g_variant_get_string(v.get(), nullptr));
}

// None covers both a failed request and an element without a parent, such as one whose parent is
// the null object.
std::optional<Element> AtspiBus::parent(const Element& el) {
  auto v = property(el, kAccessible, "Parent");
  if (!v || !g_variant_is_of_type(v.get(), G_VARIANT_TYPE("(so)"))) return std::nullopt;
  return element_of(v.get());
}

// A failed request and an element without children both give an empty list. Null references are
// left out, so the list can be shorter than the program's own.
std::vector<Element> AtspiBus::children(const Element& el) {
  std::vector<Element> out;
  auto reply = ask(el, kAccessible, "GetChildren", nullptr, "(a(so))");
  if (!reply) return out;
  GVariant* list = g_variant_get_child_value(reply.get(), 0);
  const gsize n = g_variant_n_children(list);
  for (gsize i = 0; i < n; ++i) {
    GVariant* child = g_variant_get_child_value(list, i);
    if (auto e = element_of(child)) out.push_back(*e);
    g_variant_unref(child);
  }
  g_variant_unref(list);
  return out;
}

// Joins the state set's 32-bit words into one 64-bit set, low word first.
std::optional<States> AtspiBus::states(const Element& el) {
  auto reply = ask(el, kAccessible, "GetState", nullptr, "(au)");
  if (!reply) return std::nullopt;
  GVariant* words = g_variant_get_child_value(reply.get(), 0);
  States states;
  const gsize n = g_variant_n_children(words);
  for (gsize i = 0; i < n && i < 2; ++i) {
    guint32 word = 0;
    g_variant_get_child(words, i, "u", &word);
    // Bit 3 of the second word, for instance, lands on bit 32 + 3 = 35. The cast comes first
    // because shifting a 32-bit value by 32 is undefined.
    states.bits |= std::uint64_t(word) << (32 * i);
  }
  g_variant_unref(words);
  return states;
}

// Shortens the bus's own interface names, so "org.a11y.atspi.Text" becomes "Text"; other names
// stay whole.
std::vector<std::string> AtspiBus::interfaces(const Element& el) {
  std::vector<std::string> out;
  auto reply = ask(el, kAccessible, "GetInterfaces", nullptr, "(as)");
  if (!reply) return out;
  GVariantIter* iter = nullptr;
  g_variant_get(reply.get(), "(as)", &iter);
  const gchar* s = nullptr;
  while (g_variant_iter_next(iter, "&s", &s)) {
    std::string_view full(s);
    constexpr std::string_view prefix = "org.a11y.atspi.";
    if (full.starts_with(prefix)) full.remove_prefix(prefix.size());
    out.emplace_back(full);
  }
  g_variant_iter_free(iter);
  return out;
}

std::optional<ScreenRect> AtspiBus::frame(const Element& el) {
  auto reply = ask(el, kComponent, "GetExtents", g_variant_new("(u)", kScreenCoordinates), "((iiii))");
  if (!reply) return std::nullopt;
  // The rectangle is wrapped in the reply's outer tuple, so it is taken out before reading.
  GVariant* box = g_variant_get_child_value(reply.get(), 0);
  auto rect = rect_of(box);
  g_variant_unref(box);
  return rect;
}

// Fetches all attributes and searches them here. None means a failed request or no attribute of
// that name.
std::optional<std::string> AtspiBus::attribute(const Element& el, const std::string& name) {
  auto reply = ask(el, kAccessible, "GetAttributes", nullptr, "(a{ss})");
  if (!reply) return std::nullopt;
  GVariantIter* iter = nullptr;
  g_variant_get(reply.get(), "(a{ss})", &iter);
  std::optional<std::string> found;
  const gchar* key = nullptr;
  const gchar* value = nullptr;
  while (g_variant_iter_next(iter, "{&s&s}", &key, &value)) {
    if (name == key) {
      // This copies the value, which is only borrowed from the reply.
      found = value;
      break;
    }
  }
  g_variant_iter_free(iter);
  return found;
}

// Takes and returns a UTF-16 range. For a program that counts characters the whole text is fetched
// and cut here, which avoids converting the offsets. In an "a", an emoji outside the basic plane
// and a "b", the "b" is UTF-16 unit 3 but character 2.
std::optional<std::string> AtspiBus::text(const Element& el, std::int64_t start, std::int64_t end) {
  if (counts_code_points(el)) {
    auto whole = whole_text(el);
    if (!whole) return std::nullopt;
    return util::utf16_slice(*whole, start, end);
  }
  auto reply = ask(el, kText, "GetText", g_variant_new("(ii)", gint32(start), gint32(end)), "(s)");
  if (!reply) return std::nullopt;
  const gchar* s = nullptr;
  g_variant_get(reply.get(), "(&s)", &s);
  return std::string(s);
}

// Counts in UTF-16 units, so a program's own character count can't be used where it counts code
// points; the length is taken from the whole text instead.
std::optional<std::int64_t> AtspiBus::character_count(const Element& el) {
  if (counts_code_points(el)) {
    auto whole = whole_text(el);
    if (!whole) return std::nullopt;
    return util::utf16_length(*whole);
  }
  auto v = property(el, kText, "CharacterCount");
  if (!v || !g_variant_is_of_type(v.get(), G_VARIANT_TYPE_INT32)) return std::nullopt;
  return g_variant_get_int32(v.get());
}

std::optional<std::int64_t> AtspiBus::caret(const Element& el) {
  auto v = property(el, kText, "CaretOffset");
  if (!v || !g_variant_is_of_type(v.get(), G_VARIANT_TYPE_INT32)) return std::nullopt;
  const std::int64_t at = g_variant_get_int32(v.get());
  // A negative offset marks no position in the text and is passed on as it came.
  if (at < 0 || !counts_code_points(el)) return at;
  auto whole = whole_text(el);
  if (!whole) return std::nullopt;
  return util::code_point_to_utf16(*whole, at);
}

// Reports the first selection only. With nothing selected, the caret is given as an empty span, so
// callers can tell that from none, which means the request failed.
std::optional<TextSpan> AtspiBus::selection(const Element& el) {
  auto count = ask(el, kText, "GetNSelections", nullptr, "(i)");
  if (!count) return std::nullopt;
  gint32 n = 0;
  g_variant_get(count.get(), "(i)", &n);
  if (n <= 0) {
    // caret already answers in UTF-16 units, so no conversion follows.
    auto at = caret(el);
    if (!at) return std::nullopt;
    return TextSpan{*at, *at};
  }
  auto reply = ask(el, kText, "GetSelection", g_variant_new("(i)", 0), "(ii)");
  if (!reply) return std::nullopt;
  gint32 start = 0, end = 0;
  g_variant_get(reply.get(), "(ii)", &start, &end);
  if (start < 0 || end < 0 || !counts_code_points(el)) return TextSpan{start, end};
  auto whole = whole_text(el);
  if (!whole) return std::nullopt;
  return TextSpan{util::code_point_to_utf16(*whole, start), util::code_point_to_utf16(*whole, end)};
}

// Selects a UTF-16 span, or places the caret when it is empty. Negative or reversed spans are
// turned down before anything is sent.
bool AtspiBus::set_selection(const Element& el, TextSpan span) {
  if (span.start < 0 || span.end < span.start) return false;
  if (counts_code_points(el)) {
    auto whole = whole_text(el);
    if (!whole) return false;
    span = {util::utf16_to_code_point(*whole, span.start), util::utf16_to_code_point(*whole, span.end)};
  }
  if (span.start == span.end) {
    // An empty selection is the caret: drop any selection, then place it.
    auto count = ask(el, kText, "GetNSelections", nullptr, "(i)");
    gint32 n = 0;
    // If the count fails, n stays 0: nothing is removed, but the caret is still placed.
    if (count) g_variant_get(count.get(), "(i)", &n);
    // Counting down keeps the remaining indexes valid. With three selections, 2, 1 and 0 are
    // removed; going upwards, removing 0 would turn the old 1 into 0.
    for (gint32 i = n - 1; i >= 0; --i) ask(el, kText, "RemoveSelection", g_variant_new("(i)", i), "(b)");
    return answered_true(ask(el, kText, "SetCaretOffset", g_variant_new("(i)", gint32(span.start)), "(b)"));
  }
  auto count = ask(el, kText, "GetNSelections", nullptr, "(i)");
  if (!count) return false;
  gint32 n = 0;
  g_variant_get(count.get(), "(i)", &n);
  // An existing selection is changed in place, since adding one would leave the old one standing
  // or fail where only one is allowed.
  if (n > 0) {
    return answered_true(
        ask(el, kText, "SetSelection", g_variant_new("(iii)", 0, gint32(span.start), gint32(span.end)), "(b)"));
  }
  return answered_true(
      ask(el, kText, "AddSelection", g_variant_new("(ii)", gint32(span.start), gint32(span.end)), "(b)"));
}

std::optional<ScreenRect> AtspiBus::range_extents(const Element& el, TextSpan span) {
  if (counts_code_points(el)) {
    auto whole = whole_text(el);
    if (!whole) return std::nullopt;
    span = {util::utf16_to_code_point(*whole, span.start), util::utf16_to_code_point(*whole, span.end)};
  }
  auto reply = ask(el, kText, "GetRangeExtents",
                   g_variant_new("(iiu)", gint32(span.start), gint32(span.end), kScreenCoordinates), "(iiii)");
  if (!reply) return std::nullopt;
  return rect_of(reply.get());
}

// Finds the line around a UTF-16 offset. The text fetched to convert the offset is kept to convert
// the answer back.
std::optional<TextSpan> AtspiBus::line_at(const Element& el, std::int64_t offset) {
  std::optional<std::string> whole;
  if (counts_code_points(el)) {
    whole = whole_text(el);
    if (!whole) return std::nullopt;
    offset = util::utf16_to_code_point(*whole, offset);
  }
  auto reply = ask(el, kText, "GetStringAtOffset", g_variant_new("(iu)", gint32(offset), kLineGranularity), "(sii)");
  if (!reply) return std::nullopt;
  gint32 start = 0, end = 0;
  // The line's text isn't needed, and the null pointer tells GLib to skip it.
  g_variant_get(reply.get(), "(&sii)", nullptr, &start, &end);
  if (whole && start >= 0 && end >= 0)
    return TextSpan{util::code_point_to_utf16(*whole, start), util::code_point_to_utf16(*whole, end)};
  return TextSpan{start, end};
}

// Both ends are converted against the same copy of the text, fetched before the deletion changes
// it.
bool AtspiBus::delete_text(const Element& el, TextSpan span) {
  if (counts_code_points(el)) {
    auto whole = whole_text(el);
    if (!whole) return false;
    span = {util::utf16_to_code_point(*whole, span.start), util::utf16_to_code_point(*whole, span.end)};
  }
  return answered_true(
      ask(el, kEditableText, "DeleteText", g_variant_new("(ii)", gint32(span.start), gint32(span.end)), "(b)"));
}

bool AtspiBus::insert_text(const Element& el, std::int64_t at, const std::string& text) {
  if (counts_code_points(el)) {
    auto whole = whole_text(el);
    if (!whole) return false;
    at = util::utf16_to_code_point(*whole, at);
  }
  // The length is in characters, as the bus counts the inserted text.
  const auto length = static_cast<gint32>(util::code_points(text).size());
  return answered_true(
      ask(el, kEditableText, "InsertText", g_variant_new("(isi)", gint32(at), text.c_str(), length), "(b)"));
}

bool AtspiBus::set_text(const Element& el, const std::string& text) {
  return answered_true(ask(el, kEditableText, "SetTextContents", g_variant_new("(s)", text.c_str()), "(b)"));
}

std::vector<std::string> AtspiBus::action_names(const Element& el) {
  // GetActions gives the names as shown to the user, which can be empty or
  // translated; GetName gives each action's own name ("click").
  std::vector<std::string> out;
  auto count = property(el, kAction, "NActions");
  if (!count || !g_variant_is_of_type(count.get(), G_VARIANT_TYPE_INT32)) return out;
  const gint32 n = g_variant_get_int32(count.get());
  for (gint32 i = 0; i < n; ++i) {
    auto reply = ask(el, kAction, "GetName", g_variant_new("(i)", i), "(s)");
    // A partial list is dropped, since do_action uses a name's position as the action's index.
    if (!reply) return {};
    const gchar* name = nullptr;
    g_variant_get(reply.get(), "(&s)", &name);
    out.emplace_back(name);
  }
  return out;
}

// Finds the action by its exact name and sends its index. If several share the name, the first is
// used; an unknown name gives false without sending DoAction.
bool AtspiBus::do_action(const Element& el, const std::string& action) {
  const auto names = action_names(el);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == action) return answered_true(ask(el, kAction, "DoAction", g_variant_new("(i)", gint32(i)), "(b)"));
  }
  return false;
}

std::optional<double> AtspiBus::value(const Element& el) { return number_property(el, "CurrentValue"); }
std::optional<double> AtspiBus::minimum(const Element& el) { return number_property(el, "MinimumValue"); }
std::optional<double> AtspiBus::maximum(const Element& el) { return number_property(el, "MaximumValue"); }

// The Set reply carries no value, so its arrival is the success, and no reply type is checked.
bool AtspiBus::set_value(const Element& el, double value) {
  return ask(el, "org.freedesktop.DBus.Properties", "Set",
             g_variant_new("(ssv)", kValue, "CurrentValue", g_variant_new_double(value)), nullptr) != nullptr;
}

bool AtspiBus::select_child(const Element& el, int index) {
  return answered_true(ask(el, kSelection, "SelectChild", g_variant_new("(i)", gint32(index)), "(b)"));
}

bool AtspiBus::grab_focus(const Element& el) { return answered_true(ask(el, kComponent, "GrabFocus", nullptr, "(b)")); }

// Lists the children of the registry's root, leaving out our own process and entries without a bus
// name or path.
std::vector<Element> AtspiBus::applications() {
  std::vector<Element> out;
  for (const auto& app : children(Element{kRegistry, kRoot})) {
    if (!refused(app)) out.push_back(app);
  }
  return out;
}

std::optional<Element> AtspiBus::application_of(int pid) {
  if (pid <= 0 || pid == getpid()) return std::nullopt;
  for (const auto& app : applications()) {
    // An unknown process id is an empty optional and never equals pid.
    if (process_of(app) == pid) return app;
  }
  return std::nullopt;
}

std::optional<int> AtspiBus::process_of(const Element& application) {
  if (application.bus.empty()) return std::nullopt;
  return pid_of_bus(application.bus);
}

// An empty variable counts as unset. Otherwise the launcher is asked, and may be started by the
// request, as no flag forbids it.
std::optional<std::string> session_accessibility_address() {
  if (const char* set = std::getenv("AT_SPI_BUS_ADDRESS"); set && *set) return std::string(set);
  GError* error = nullptr;
  GDBusConnection* session = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!session) {
    g_clear_error(&error);
    return std::nullopt;
  }
  GVariant* reply =
      g_dbus_connection_call_sync(session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", nullptr,
                                  G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NONE, kMessagingTimeoutMs, nullptr, &error);
  g_object_unref(session);
  if (!reply) {
    g_clear_error(&error);
    return std::nullopt;
  }
  const gchar* address = nullptr;
  g_variant_get(reply, "(&s)", &address);
  // Copied before the reply that owns the characters is released.
  std::string out(address);
  g_variant_unref(reply);
  return out;
}

}  // namespace qb::platform::atspi

namespace qb::platform {

// The static is built once even when several threads arrive together, and all callers share its
// connection and caches.
std::shared_ptr<Accessibility> desktop_accessibility() {
  // The one connection of the process to the desktop's accessibility bus.
  static const auto bus = std::make_shared<atspi::AtspiBus>(atspi::session_accessibility_address);
  return bus;
}

}  // namespace qb::platform
