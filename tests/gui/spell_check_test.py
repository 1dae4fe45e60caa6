"""The Spell check in the real program: a tracked book whose narration has
"teh" and a made-up name, and whose dialogue has a speaker's "recieve", shows
one possible typo in the last pass's Spell check row, the narration's, with
its fix; the name and the speaker's words are left alone. The checks worker
reads the shipped word list itself."""

import re
import unittest

import built
from documents import flat_document_of, track_text_from_yesterday
from page import Page
from program import Program
from session import Session

BINARY = built.program()
DONE = re.compile(r"^\u2713 Checked the whole book at \d{1,2}[:.]\d{2}")


class SpellCheckInTheRealProgram(unittest.TestCase):
    def setUp(self):
        self.session = Session(accessibility=True)

    def tearDown(self):
        self.session.close()

    def test_the_last_pass_shows_the_narrations_typo_and_leaves_names_and_dialogue(self):
        track_text_from_yesterday(self.session, "Quiet House.fodt", flat_document_of(
            ["Marrowby saw teh house at dusk.", "\u201cI recieve it,\u201d she said."]))
        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)
        page.wait_text("11", id="txtTotal", timeout=60)

        page.press("toggle button", "Edit")
        page.wait_text(DONE, id="paDone", timeout=120)
        # The tour starts by itself with the first checks and holds the panel on the Edit tab: skipped here.
        page.press("push button", "Skip", within={"role": "dialog", "name": "How Quillbrook works"}, timeout=30)
        page.wait_gone("dialog", "How Quillbrook works")
        page.press("toggle button", re.compile(r"^Pass 5, Proofing \("))
        page.press("push button", re.compile(r"^Spell check \(.+\): 1 possible typo$"), timeout=120)
        page.find("push button", re.compile("^teh \u2192 the"))
        # The web view paints the opened row a moment after its tree changes.
        self.session.keep_screenshot("spell-check.png", settle=1)
        self.assertEqual(program.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
