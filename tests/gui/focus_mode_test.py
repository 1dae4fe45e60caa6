"""Focus mode with a real LibreOffice Writer under a window manager. In the
real program, "Enter Focus Mode" opens the tracked .odt through the desktop's
default opener, LibreOffice's window fills the screen's work area and the
program's window becomes the undecorated 300 x 96 badge at the top right.
Then, through the program's own commands and window switcher (marks_probe.cpp,
whose window shell is a stand-in): leaving puts LibreOffice's window back on
its old frame, and a maximised window is left alone both ways."""

import os
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
import built  # noqa: E402
from documents import seed_tracked  # noqa: E402
from libreoffice import make_odt, make_writer_the_default  # noqa: E402
from marks_test import Marks  # noqa: E402
from page import Page  # noqa: E402
from program import Program  # noqa: E402
from session import Session, wait_for  # noqa: E402

NO_NOTE = {"note": None, "accessibility": False}


def numbers(text):
    return [int(n) for n in text.replace(",", " ").split() if n.lstrip("-").isdigit()]


def work_area(session):
    return numbers(session.run(["xprop", "-root", "_NET_WORKAREA"]).stdout.split("=", 1)[1])[:4]


def frame_extents(session, window):
    """Left, right, top and bottom borders the window manager put round the window."""
    out = session.run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"]).stdout
    return numbers(out.split("=", 1)[1]) if "=" in out else [0, 0, 0, 0]


def client(session, window):
    """The program's own area: left, top, width, height in root coordinates."""
    out = session.run(["xwininfo", "-id", str(window)]).stdout
    value = {}
    for line in out.splitlines():
        key, _, rest = line.strip().partition(":")
        value[key] = rest.strip()
    return [int(value["Absolute upper-left X"]), int(value["Absolute upper-left Y"]), int(value["Width"]),
            int(value["Height"])]


def outer_frame(session, window):
    x, y, w, h = client(session, window)
    left, right, top, bottom = frame_extents(session, window)
    return [x - left, y - top, w + left + right, h + top + bottom]


def close_to(a, b, within=2):
    return all(abs(p - q) <= within for p, q in zip(a, b))


def settled_on(session, window, frame, what, timeout=30):
    wait_for(lambda: close_to(outer_frame(session, window), frame), timeout=timeout,
             what=f"{what} (now {outer_frame(session, window)}, wanted {frame})")


def maximised(session, window):
    state = session.run(["xprop", "-id", str(window), "_NET_WM_STATE"]).stdout
    return "_NET_WM_STATE_MAXIMIZED_VERT" in state and "_NET_WM_STATE_MAXIMIZED_HORZ" in state


def main():
    with Session(window_manager=True, accessibility=True) as session:
        book = make_odt(session, "Book.odt")
        make_writer_the_default(session)
        seed_tracked(session, [book])
        writer_pid = None
        try:
            program = Program(session, built.program()).wait_started()
            page = Page(session)
            page.press("push button", "Focus", timeout=60)
            page.press("push button", "Enter Focus Mode", timeout=30)

            writer = wait_for(lambda: session.run(["xdotool", "search", "--onlyvisible", "--name",
                                                   "^Book.odt - LibreOffice Writer$"]).stdout.split(),
                              timeout=90, what="LibreOffice's window for Book.odt")[0]
            writer_pid = int(session.run(["xdotool", "getwindowpid", writer]).stdout)
            area = work_area(session)
            settled_on(session, writer, area, "LibreOffice's window filling the work area")

            badge = program.window()
            wait_for(lambda: client(session, badge) == [area[0] + area[2] - 300 - 12, area[1] + 12, 300, 96],
                     timeout=30, what=f"the badge at the top right (now {client(session, badge)})")
            assert frame_extents(session, badge) == [0, 0, 0, 0], frame_extents(session, badge)
            session.keep_screenshot("focus-mode-entered.png", settle=1)
            log = session.read_data("quillbrook.log")
            assert 'focus odt: ok "{\\"frame\\":[' in log, log
            assert program.terminate() == 0

            # Leaving sets the old frame back.
            session.run(["xdotool", "windowsize", writer, "700", "500"])
            session.run(["xdotool", "windowmove", writer, "90", "70"])
            wait_for(lambda: client(session, writer)[2:] == [700, 500], timeout=30, what="LibreOffice's window resized")
            time.sleep(0.5)
            before = outer_frame(session, writer)
            commands = Marks(session)
            assert commands.ask({"track": book})
            assert commands.ask({"call": "enter_focus"}) == NO_NOTE
            settled_on(session, writer, area, "LibreOffice's window filling the work area again")
            assert commands.ask({"call": "exit_focus"}) is None
            settled_on(session, writer, before, "LibreOffice's window back on its old frame")
            session.keep_screenshot("focus-mode-left.png", settle=1)

            # A maximised window is left as it is, and leaving does not touch it.
            session.run(["wmctrl", "-i", "-r", writer, "-b", "add,maximized_vert,maximized_horz"])
            wait_for(lambda: maximised(session, writer), timeout=30, what="LibreOffice's window maximised")
            time.sleep(1)
            whole = outer_frame(session, writer)
            assert commands.ask({"call": "enter_focus"}) == NO_NOTE
            assert commands.ask({"call": "exit_focus"}) is None
            time.sleep(1)
            assert maximised(session, writer)
            assert outer_frame(session, writer) == whole, (outer_frame(session, writer), whole)
            focus_lines = [l for l in session.read_data("quillbrook.log").splitlines() if "] focus " in l]
            assert focus_lines[-1].endswith("] focus odt: ok"), focus_lines
        finally:
            if writer_pid:
                os.kill(writer_pid, signal.SIGTERM)


if __name__ == "__main__":
    main()
