"""The panel's own settings and tools in the real program, used through the
accessibility bus as a person would: a colour scheme picked in Settings
stays after a restart, and "How it works" runs the guided tour.
Pictures of the panel go to the screenshot folder."""

import os
import sys
import time
import unittest

from documents import track_from_yesterday
from page import Page
from program import Program
from session import Session, read_json

BINARY = sys.argv.pop(1)
SHOTS = os.environ.get("QB_SCREENSHOT_DIR", "")
SETTINGS = {"role": "landmark", "name": "Settings"}
SWATCHES = {"role": "panel", "name": "Colour scheme", "within": SETTINGS}
TOUR = {"role": "dialog", "name": "How Quillbrook works"}


class PanelSettings(unittest.TestCase):
    def setUp(self):
        self.session = Session(accessibility=True)
        self.document = track_from_yesterday(self.session, "Harbour Lights.fodt", 1234)

    def tearDown(self):
        self.session.close()

    def shot(self, name):
        if SHOTS:
            os.makedirs(SHOTS, exist_ok=True)
            time.sleep(1.5)  # the web view's latest frame reaches the screen
            self.session.screenshot(os.path.join(SHOTS, name + ".png"))

    def open_settings(self, page):
        page.press("combo box", "☰")
        page.press("menu item", "Settings")
        page.find(**SWATCHES)

    def close_settings(self, page):
        page.press("push button", "Close", within=SETTINGS)

    def test_settings_and_tools(self):
        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)
        page.wait_text("1,234", id="txtTotal", timeout=30)

        # A new panel is in Parchment; Midnight, picked, is kept.
        self.open_settings(page)
        self.assertEqual(page.text(id="lblCurrentTheme"), "Parchment")
        swatches = page.find_all("toggle button", within=SWATCHES)
        self.assertEqual([s.name for s in swatches], ["Forest", "Parchment", "Midnight", "Plum", "Slate"])
        page.press("toggle button", "Midnight")
        page.wait_text("Midnight", id="lblCurrentTheme")
        self.assertTrue(page.find("toggle button", "Midnight").pressed)
        self.close_settings(page)

        # The guided tour from the menu: its first step, then Skip ends it.
        page.press("combo box", "☰")
        page.press("menu item", "How it works")
        tour = page.find(**TOUR, timeout=30)
        self.assertIn("Every check gets an icon.", tour.text)
        self.assertIn("1 of 6", tour.text)
        self.shot("gui-walkthrough-step1")
        page.press("push button", "Skip", within=TOUR)
        page.wait_gone(**TOUR)

        self.assertEqual(program.terminate(), 0)
        self.assertEqual(read_json(self.session.data_file("ext-local.json")).get("theme"), "midnight")

        # After a restart the panel is in Midnight from its first look.
        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)
        page.wait_text("1,234", id="txtTotal", timeout=30)
        self.shot("gui-scheme-midnight")
        self.open_settings(page)
        self.assertEqual(page.text(id="lblCurrentTheme"), "Midnight")
        self.assertEqual(program.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
