"""Consistency checks in the real program: a tracked story of closed em dashes
with one spaced hyphen between words shows the punctuation consistency row in
the last pass with the dashes' way, and the hyphen's chip opens the finding
bar on it; its "colour" written once as "color" and Teodora written once as
"Teodra" show in the spelling consistency row, the name slip's chip opening
the finding bar on the sighting."""

import re
import unittest

import built
from documents import story_document, track_text_from_yesterday
from page import Page
from program import Program
from session import Session

BINARY = built.program()
# Bird's Eye scans the book by itself after its first check, and finds its two chapters.
SCANNED = re.compile(r"^Detected 2 chapters and 1 scene break\. Done in \d+\.\d seconds\.$")
CHECKING = {"role": "panel", "name": "Checking"}
# The first check's done line: the whole book, or once Bird's Eye has found the chapters, a scene of it.
CHECKED = re.compile(r"^\u2713 Checked ")
BAR = {"role": "tool bar", "name": "What the check found"}


class ConsistencyChecksInTheRealProgram(unittest.TestCase):
    def setUp(self):
        self.session = Session(accessibility=True)

    def tearDown(self):
        self.session.close()

    def test_the_story_shows_its_dash_spelling_and_name_slips_and_their_chips_open_the_bar(self):
        track_text_from_yesterday(self.session, "Story.fodt", story_document())
        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)
        page.wait_text(re.compile(r"^\d{3}$"), id="txtTotal", timeout=60)
        page.press("toggle button", "Edit")
        page.wait_text(CHECKED, id="paDone", timeout=120)
        # The tour starts by itself with the first checks and holds the panel on the Edit tab: skipped here.
        page.press("push button", "Skip", within={"role": "dialog", "name": "How Quillbrook works"}, timeout=30)
        page.wait_gone("dialog", "How Quillbrook works")
        page.wait_text(SCANNED, id="lblScanStatus", timeout=120)

        # With chapters found the checks look at a scene at a time: the rows below are the whole book's.
        page.press("toggle button", re.compile(r"^Pass 5, Proofing "))
        page.press("toggle button", "Book", within=CHECKING)
        page.press("push button", re.compile(r"^Punctuation consistency \(.+\): .+"), timeout=60)
        page.find(text="Your book mostly uses closed em dashes (word\u2014word).", timeout=60)
        # The web view paints the opened row a moment after its tree changes.
        self.session.keep_screenshot("consistency-dashes.png", settle=1)
        page.press("push button", re.compile(r"^Spaced hyphen \u2192 closed em dash"))
        page.wait_text("1 of 1", id="findingBarAt", timeout=30)
        page.press("push button", "Close", within=BAR)
        page.wait_gone(**BAR)

        page.press("push button", re.compile(r"^Spelling consistency \(.+\): .+"))
        page.find(text="Your book mostly uses UK spelling. These go the other way:")
        page.find("push button", re.compile(r"^color \u2192 colour"))
        self.session.keep_screenshot("consistency-spellings.png", settle=1)
        page.press("push button", re.compile(r"^Teodra \u2192 Teodora"))
        page.wait_text("1 of 1", id="findingBarAt", timeout=30)
        self.session.keep_screenshot("consistency-name-slip.png", settle=1)
        page.press("push button", "Close", within=BAR)
        page.wait_gone(**BAR)
        self.assertEqual(program.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
