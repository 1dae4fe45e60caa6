"""Fix in the real program on this system, whose bridge has no way to change
the text in the writer's editor: the finding bar of an adverb with a stronger
verb says "Try …" as a note, with no Fix and no verb buttons, and the report's
Fix rows show their chips without Fix buttons."""

import re
import unittest

import built
from documents import flat_document_of, track_text_from_yesterday
from page import Page
from program import Program
from session import Session

BINARY = built.program()
DONE = re.compile(r"^\u2713 Checked the whole book at \d{1,2}[:.]\d{2}")
PARAGRAPHS = [
    "The rain came down over the harbour and the boats knocked against the wall.",
    "She walked slowly along the quay. Mara counted the lanterns on the quay.",
    "In the dead of night the the tide came in over the stones.",
    "The kitchen smelled of smoke and wet wool, and the kettle ticked on the stove.",
]


class FixWithoutTheEditorSide(unittest.TestCase):
    def setUp(self):
        self.session = Session(accessibility=True)

    def tearDown(self):
        self.session.close()

    def test_verbs_are_a_note_and_no_fix_button_shows(self):
        track_text_from_yesterday(self.session, "Harbour.fodt", flat_document_of(PARAGRAPHS))
        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)
        page.wait_text("55", id="txtTotal", timeout=60)

        page.press("toggle button", "Edit")
        page.wait_text(DONE, id="paDone", timeout=120)
        page.press("push button", "Skip", within={"role": "dialog", "name": "How Quillbrook works"}, timeout=30)
        page.wait_gone("dialog", "How Quillbrook works")

        # The adverb with a stronger verb to try: the bar's note names the verbs as text.
        page.press("toggle button", re.compile(r"^Pass 4, Words \("))
        # The adverb's chip, its count beside it: "slowly1".
        page.press("push button", re.compile(r"^Adverbs \("))
        page.press("push button", re.compile(r"^slowly\d+$"))
        bar = {"role": "tool bar", "name": "What the check found"}
        page.wait_text("1 of 1", id="findingBarAt", timeout=30)
        page.wait_text(re.compile(r"^Try \w+"), id="findingBarNote")
        page.wait_text("walked slowly", id="findingBarLabel")
        self.assertFalse(page.exists("push button", "Fix", within=bar))
        self.assertFalse(page.exists("push button", re.compile(r"^Put \u201c"), within=bar))
        self.session.keep_screenshot("fix-try-note.png", settle=1)
        page.press("push button", "Close", within=bar)
        page.wait_gone(**bar)

        # The doubled word's Fix row: its chip, and no Fix beside it.
        page.press("toggle button", re.compile(r"^Pass 5, Proofing \("))
        page.press("push button", re.compile(r"^Doubled words and paragraphs \("))
        page.find("push button", re.compile(r"^the the \u2192 the"))
        self.assertFalse(page.exists("push button", "Fix"))
        self.assertFalse(page.exists("push button", re.compile(r"^Fix all")))
        self.session.keep_screenshot("fix-rows-without-fix.png", settle=1)
        self.assertEqual(program.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
