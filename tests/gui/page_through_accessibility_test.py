"""The accessibility helper on the real program: the panel's page is found,
read, pressed and typed into through AT-SPI, as a person would use it."""

import re
import unittest

import built
from documents import track_from_yesterday
from page import Page
from program import Program
from session import Session

BINARY = built.program()


class PageThroughAccessibility(unittest.TestCase):
    def setUp(self):
        self.session = Session(accessibility=True)
        self.document = track_from_yesterday(self.session, "Harbour Lights.fodt", 1234)

    def tearDown(self):
        self.session.close()

    def test_read_press_and_type(self):
        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)

        # Reading: the shown document's count and title.
        page.wait_text("1,234", id="txtTotal", timeout=30)
        self.assertEqual(page.text(id="currentDocTitle"), "Harbour Lights")

        # Pressing: the tabs change the Today card's words.
        self.assertTrue(page.find("toggle button", "Write").pressed)
        page.press("toggle button", "Edit")
        page.wait_text("Edited today", id="lblToday")
        self.assertFalse(page.exists("entry", id="totalGoalInput"))  # hidden on Edit
        page.press("toggle button", "Write")
        page.wait_text("Words today", id="lblToday")

        # Typing: the keyboard reaches the page's entries.
        page.type_text("1500", id="dailyGoalInput")
        self.assertEqual(page.find("entry", id="dailyGoalInput").text, "1500")

        # The ☰ menu's items exist only while it is open; a panel slides in.
        self.assertFalse(page.exists("menu item", "Settings"))
        page.press("combo box", "☰")
        page.press("menu item", "Settings")
        page.wait_gone("menu item", "Settings")
        settings = {"role": "landmark", "name": "Settings"}
        modes = {"role": "panel", "name": "Interface", "within": settings}
        self.assertEqual([n.name for n in page.find_all("toggle button", within=modes)], ["POPUP", "SIDEBAR"])
        self.assertTrue(page.find("toggle button", "SIDEBAR", within=settings).pressed)
        self.assertTrue(page.exists("push button", re.compile("^Fold ")))
        self.assertIn("document web 'Quillbrook'", page.dump())
        self.assertEqual(program.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
