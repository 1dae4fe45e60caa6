"""Moving into the applications folder in the real program: run from
~/Downloads/Quillbrook on a first start, the bar offers the move (and keeps
the setup card back); Move ends the program, the copy in ~/Applications
starts by itself and the Downloads copy is gone; there the setup card asks
"Where do you write?" (offering no editor made for macOS alone) and Not now
puts the setup away."""

import json
import os
import time
import unittest

import built
from page import Page
from program import Program
from release_server import make_bundle
from session import Session, wait_for
from tray import Tray

BINARY = built.program()
SHOTS = os.environ.get("QB_SCREENSHOT_DIR")
OFFER = "Quillbrook isn\u2019t in your Applications folder. Move it there? It opens again by itself."


def process_running(program):
    """The id of the process running exactly this program file, or None."""
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            if os.readlink(f"/proc/{pid}/exe") == program:
                return int(pid)
        except OSError:
            continue
    return None


class MoveIntoApplications(unittest.TestCase):
    def setUp(self):
        self.session = Session(accessibility=True)
        self.home = self.session.home
        self.bundle = make_bundle(BINARY, "6.6.0", os.path.join(self.home, "Downloads"), folder_only=True)
        self.moved = os.path.join(self.home, "Applications", "Quillbrook", "quillbrook")

    def tearDown(self):
        pid = process_running(self.moved)
        if pid:
            os.kill(pid, 15)
        self.session.close()

    def test_move_from_downloads_then_the_setup_card(self):
        # The system folder is out of reach, so the writer's own Applications folder is used.
        program = Program(self.session, os.path.join(self.bundle, "quillbrook"),
                          QUILLBROOK_APPLICATIONS_FOLDER=os.path.join(self.session.root, "no-opt")).wait_started()
        page = Page(self.session)
        page.find(text=OFFER, timeout=30)
        self.assertFalse(page.exists(text="Where do you write?"))  # held back while the offer shows
        if SHOTS:
            os.makedirs(SHOTS, exist_ok=True)
            self.session.screenshot(os.path.join(SHOTS, "move-offer.png"))

        page.press("push button", "Move")
        self.assertEqual(program.process.wait(timeout=30), 0)
        new_pid = wait_for(lambda: process_running(self.moved), what="the moved program to start")
        self.assertFalse(os.path.exists(self.bundle))
        wait_for(lambda: f"started {self.moved} (built)" in self.session.data_text("quillbrook.log"),
                 what="the moved program's start")
        self.assertIn(f"place: moving {self.bundle} to {os.path.dirname(self.moved)}",
                      self.session.data_text("quillbrook.log"))

        # Still a first start to set up, and nothing more to move.
        page = Page(self.session)
        page.find(text="Where do you write?", timeout=30)
        self.assertFalse(page.exists(text=OFFER))
        # Only editors that run here: none made for macOS alone.
        page.find("push button", "LibreOffice")
        self.assertFalse(page.exists("push button", "Pages"))
        self.assertFalse(page.exists("push button", "Vellum"))
        if SHOTS:
            time.sleep(1)
            self.session.screenshot(os.path.join(SHOTS, "setup-card.png"))
        page.press("push button", "Not now")
        wait_for(lambda: json.loads(self.session.data_text("desktop.json") or "{}").get("setupPending") is False,
                 what="setupPending to be stored false")
        page.wait_gone(text="Where do you write?")

        Tray(self.session, new_pid).click("Quit Quillbrook")
        wait_for(lambda: process_running(self.moved) is None, what="the moved program to quit")


if __name__ == "__main__":
    unittest.main()
