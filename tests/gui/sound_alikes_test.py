"""Homophones in the real program: a tracked book whose narration says
"Their going home." and whose dialogue has a speaker say "could of" shows one
word in the last pass's homophones row, the narration's, with its fix; the
speaker's way of talking is left alone."""

import re
import unittest

import built
from documents import flat_document_of, track_text_from_yesterday
from page import Page
from program import Program
from session import Session

BINARY = built.program()
DONE = re.compile(r"^\u2713 Checked the whole book at \d{1,2}[:.]\d{2}")


class SoundAlikesInTheRealProgram(unittest.TestCase):
    def setUp(self):
        self.session = Session(accessibility=True)

    def tearDown(self):
        self.session.close()

    def test_the_last_pass_shows_the_narrations_slip_and_leaves_the_dialogue(self):
        track_text_from_yesterday(self.session, "Going Home.fodt", flat_document_of(
            ["Their going home.", "\u201cHe could of gone,\u201d she said."]))
        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)
        page.wait_text("9", id="txtTotal", timeout=60)

        page.press("toggle button", "Edit")
        page.wait_text(DONE, id="paDone", timeout=120)
        # The tour starts by itself with the first checks and holds the panel on the Edit tab: skipped here.
        page.press("push button", "Skip", within={"role": "dialog", "name": "How Quillbrook works"}, timeout=30)
        page.wait_gone("dialog", "How Quillbrook works")
        page.press("toggle button", re.compile(r"^Pass 5, Proofing \("))
        page.press("push button", re.compile(r"^Homophones and sound-alikes \(.+\): 1 word$"))
        page.find("push button", re.compile("^their \u2192 they['\u2019]re"))
        # The web view paints the opened row a moment after its tree changes.
        self.session.keep_screenshot("sound-alikes.png", settle=1)
        self.assertEqual(program.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
