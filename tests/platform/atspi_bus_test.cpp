// The accessibility bus client against peers on a private bus.
#include "platform/linux/atspi/atspi_bus.h"

#include <gtest/gtest.h>

#include <chrono>

#include "editor_marks/ax_element.h"
#include "support/fake_notification_service.h"

namespace qb::platform::atspi {
namespace {

// A program on the bus whose text object takes every request and never answers.
constexpr const char* kHungPeer = R"(
from gi.repository import Gio, GLib
bus = Gio.bus_get_sync(Gio.BusType.SESSION)
node = Gio.DBusNodeInfo.new_for_xml(
    '<node><interface name="org.a11y.atspi.Text"><method name="GetText">'
    '<arg type="i" direction="in"/><arg type="i" direction="in"/><arg type="s" direction="out"/>'
    '</method></interface></node>')
held = []
bus.register_object("/org/a11y/atspi/accessible/1", node.interfaces[0], lambda *call: held.append(call[-1]), None, None)
print(bus.get_unique_name(), flush=True)
GLib.MainLoop().run()
)";

// The peer accepts GetText but stores the invocation in held without answering, so the call can
// end only by the client giving up.
TEST(AtspiBus, AHungProgramCostsAtMostTheTimeOut) {
  testing::PrivateBus bus;
  testing::Child peer({"/usr/bin/python3", "-c", kHungPeer}, {"DBUS_SESSION_BUS_ADDRESS=" + bus.address()});
  // The script prints its bus name after registering its object, so once the name is read there is
  // an object to call.
  const std::string name = peer.line();
  ASSERT_FALSE(name.empty());
  // The callable holds bus by reference, so bus is declared first and outlives the client.
  auto client = std::make_shared<AtspiBus>([&] { return std::optional(bus.address()); });
  const editor_marks::ax::El text(client, Element{name, "/org/a11y/atspi/accessible/1"});

  const auto started = std::chrono::steady_clock::now();
  // A time-out reads as no value, which differs from an empty text.
  EXPECT_EQ(text.text("AXValue"), std::nullopt);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1300));
}

TEST(AtspiBus, NoBusGivesEmptyAnswers) {
  auto client = std::make_shared<AtspiBus>([] { return std::optional<std::string>(); });
  // The element is well formed, so the empty answers below come from the missing bus address: no
  // value for a role, an empty list for children and applications, false for an action.
  const Element el{":1.5", "/org/a11y/atspi/accessible/root"};
  EXPECT_EQ(client->role(el), std::nullopt);
  EXPECT_TRUE(client->children(el).empty());
  EXPECT_TRUE(client->applications().empty());
  EXPECT_FALSE(client->do_action(el, "click"));
}

}  // namespace
}  // namespace qb::platform::atspi
