"""Reading and clicking the program's tray menu over D-Bus, as a panel would."""

import re

MENU_PATH = "/org/ayatana/NotificationItem/quillbrook_main/Menu"
ITEM_PATH = "/org/ayatana/NotificationItem/quillbrook_main"
_ITEM = re.compile(r"<\((\d+), \{(.*?)\}, @av \[\]\)>")


class Tray:
    def __init__(self, session, pid):
        self.session = session
        self.bus_name = self._bus_name_of(pid)

    def _call(self, path, method, *args):
        result = self.session.run(["gdbus", "call", "--session", "--dest", self.bus_name, "--object-path", path,
                                   "--method", method, "--", *args])
        if result.returncode != 0:
            raise AssertionError(result.stderr)
        return result.stdout

    def _bus_name_of(self, pid):
        names = self.session.run(["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
                                  "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.ListNames"]).stdout
        for name in re.findall(r"'(:[0-9.]+)'", names):
            owner = self.session.run(["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
                                      "/org/freedesktop/DBus", "--method",
                                      "org.freedesktop.DBus.GetConnectionUnixProcessID", name]).stdout
            if f"uint32 {pid}," in owner:
                probe = self.session.run(["gdbus", "introspect", "--session", "--dest", name, "--object-path",
                                          MENU_PATH])
                if probe.returncode == 0 and "com.canonical.dbusmenu" in probe.stdout:
                    return name
        raise AssertionError("the program has no tray menu on the session bus")

    def items(self):
        """The visible items in order: (id, label, checked or None)."""
        layout = self._call(MENU_PATH, "com.canonical.dbusmenu.GetLayout", "0", "-1", "[]")
        items = []
        for item_id, props in _ITEM.findall(layout):
            if "'visible': <false>" in props:
                continue
            label = re.search(r"'label': <'(.*?)'>", props).group(1)
            toggle = re.search(r"'toggle-state': <(\d)>", props)
            items.append((int(item_id), label, None if toggle is None else toggle.group(1) == "1"))
        return items

    def click(self, label):
        item_id = next(i for i, l, _ in self.items() if l == label)
        self._call(MENU_PATH, "com.canonical.dbusmenu.Event", str(item_id), "clicked", "<0>", "0")

    def secondary_click(self):
        self._call(ITEM_PATH, "org.kde.StatusNotifierItem.SecondaryActivate", "0", "0")
