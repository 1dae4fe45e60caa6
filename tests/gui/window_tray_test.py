"""The window's shapes and the tray in a desktop with a window manager."""

import datetime
import json
import os
import re
import signal
import time
import unittest

import built
from documents import flat_document, only_record, save_by_rename, track_from_yesterday
from program import Program
from session import Session, wait_for
from tray import Tray

BINARY = built.program()
SCREEN = (1280, 800)


def geometry(session, window):
    """(x, y, width, height) of the client area and the frame extents (left, right, top, bottom)."""
    info = session.run(["xwininfo", "-id", window]).stdout
    value = lambda name: int(re.search(name + r":\s+(-?\d+)", info).group(1))
    extents = session.run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"]).stdout
    frame = [int(n) for n in re.findall(r"\d+", extents.split("=")[-1])] if "=" in extents else [0, 0, 0, 0]
    return (value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height")), frame


def framed_geometry(session, window):
    """The geometry once the window manager has put its frame around the window."""
    return wait_for(lambda: (lambda g: g if g[1][2] > 0 else None)(geometry(session, window)),
                    what="the window manager's frame")


def states(session, window):
    return session.run(["xprop", "-id", window, "_NET_WM_STATE"]).stdout


class WindowAndTray(unittest.TestCase):
    def setUp(self):
        self.session = Session(*SCREEN, window_manager=True)
        os.makedirs(self.session.data_folder)
        with open(self.session.data_file("welcomed"), "w"):
            pass

    def tearDown(self):
        self.session.close()

    def start(self):
        return Program(self.session, BINARY).wait_started()

    def test_sidebar_keep_on_top_and_the_tray(self):
        program = self.start()
        # The window is briefly not viewable while the window manager frames it.
        window = wait_for(program.window, what="the window")

        def sidebar_shaped():
            (x, y, width, height), (left, right, top, bottom) = framed_geometry(self.session, window)
            return (width == 400
                    and x + width + right == SCREEN[0]       # flush with the right edge
                    and y - top == 0                          # and the top
                    and top + height + bottom == SCREEN[1])  # as tall as the work area

        # The window is shaped once the window manager has mapped it.
        wait_for(sidebar_shaped, timeout=10, what="the window flush right and as tall as the work area")
        (x, y, width, height), (left, right, top, bottom) = framed_geometry(self.session, window)
        wait_for(lambda: "_NET_WM_STATE_ABOVE" in states(self.session, window), timeout=10, what="the window on top")
        shown_states = states(self.session, window)

        # Hidden and shown again (the middle click toggles the window), it is
        # where it was: flush right, as tall as the work area and on top.
        tray = Tray(self.session, program.process.pid)
        tray.secondary_click()
        wait_for(lambda: program.window() is None, what="the window to hide")
        tray.secondary_click()
        window = wait_for(program.window, what="the window to come back")
        wait_for(lambda: framed_geometry(self.session, window) == ((x, y, width, height), [left, right, top, bottom]),
                 what="the window back in its place")
        wait_for(lambda: states(self.session, window) == shown_states, what="the window's states back")

        self.assertEqual(tray.items()[0:], [
            (tray.items()[0][0], "Show Quillbrook", None),
            (tray.items()[1][0], "Keep on Top", True),
            (tray.items()[2][0], "Check for Updates\u2026", None),
            (tray.items()[3][0], "Quit Quillbrook", None),
        ])

        tray.click("Keep on Top")
        wait_for(lambda: '"keepOnTop":false' in self.session.data_text("desktop.json"), what="keepOnTop saved")
        wait_for(lambda: tray.items()[1][2] is False, what="the check mark to clear")
        wait_for(lambda: "_NET_WM_STATE_ABOVE" not in states(self.session, window), what="ABOVE to drop")

        tray.click("Quit Quillbrook")
        self.assertEqual(program.process.wait(timeout=15), 0)

    def test_a_window_manager_that_maps_late_loses_no_counts(self):
        document = track_from_yesterday(self.session, "Late.fodt", 500)
        today = datetime.date.today().isoformat()
        total = lambda: (only_record(self.session) or {}).get("history", {}).get(today)
        os.kill(self.session.window_manager.pid, signal.SIGSTOP)
        try:
            program = Program(self.session, BINARY)
            wait_for(lambda: "(built)" in self.session.data_text("quillbrook.log"), what="the program to start")
            time.sleep(4)
        finally:
            os.kill(self.session.window_manager.pid, signal.SIGCONT)
        wait_for(program.window, timeout=60, what="the window")
        wait_for(lambda: total() == 500, timeout=60, what="the first count recorded")
        save_by_rename(document, flat_document(620))
        wait_for(lambda: total() == 620, timeout=60, what="the save recorded")
        self.assertEqual(program.terminate(), 0)

    def test_popup_shape_from_the_local_area(self):
        with open(self.session.data_file("ext-local.json"), "w") as f:
            json.dump({"interfaceMode": "popup"}, f)
        program = self.start()
        # The window is briefly not viewable while the window manager frames it.
        window = wait_for(program.window, what="the window")
        (x, y, width, height), (left, right, top, bottom) = framed_geometry(self.session, window)
        self.assertEqual(width, 400)
        self.assertEqual(height, min(680, SCREEN[1] - top - bottom))
        outer_x, outer_y = x - left, y - top
        self.assertLessEqual(abs(outer_x - (SCREEN[0] - (width + left + right)) // 2), 2)
        self.assertLessEqual(abs(outer_y - (SCREEN[1] - (height + top + bottom)) // 2), 2)
        self.assertEqual(program.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
