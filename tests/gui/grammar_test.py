"""Grammar and the Spell check in the real program: a tracked book holding
"They was late.", "She had went home.", "I walk everyday." and "He recieved
the letter." is checked from the Edit tab in the background workers, which
read the grammar data and the word list from the program's own files. The
last pass shows Grammar's two slips with their fixes and the Spell check's
typo with its fix; Grammar's eye steps the finding bar through its two
places; ignoring one asks "Not a slip?", and "No thanks" closes the question.
The log names no data that could not be read."""

import re
import unittest

import built
from documents import flat_document_of, track_text_from_yesterday
from page import Page
from program import Program
from session import Session

BINARY = built.program()
DONE = re.compile(r"^\u2713 Checked the whole book at \d{1,2}[:.]\d{2}")
BOOK = ["They was late.", "She had went home.", "I walk everyday.", "He recieved the letter."]


class GrammarAndSpellingInTheRealProgram(unittest.TestCase):
    def setUp(self):
        self.session = Session(accessibility=True)

    def tearDown(self):
        self.session.close()

    def test_the_last_pass_shows_grammar_and_typos_and_steps_through_grammars_places(self):
        track_text_from_yesterday(self.session, "Late.fodt", flat_document_of(BOOK))
        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)
        page.wait_text("14", id="txtTotal", timeout=60)

        page.press("toggle button", "Edit")
        page.wait_text(DONE, id="paDone", timeout=120)
        # The tour starts by itself with the first checks and holds the panel on the Edit tab: skipped here.
        page.press("push button", "Skip", within={"role": "dialog", "name": "How Quillbrook works"}, timeout=30)
        page.wait_gone("dialog", "How Quillbrook works")
        page.press("toggle button", re.compile(r"^Pass 5, Proofing \("))

        # Grammar and the Spell check come after the rest of the report, each from its worker.
        page.press("push button", re.compile(r"^Grammar \(.+\): 2 possible slips$"), timeout=120)
        page.find("push button", re.compile("^was \u2192 were"))
        # The web view paints the opened row a moment after its tree changes.
        self.session.keep_screenshot("grammar.png", settle=1)
        page.press("push button", re.compile(r"^Spell check \(.+\): 1 possible typo$"), timeout=60)
        page.find("push button", re.compile("^recieved \u2192 received"))

        # Grammar's eye (its row comes first of the rows that could be better, so
        # its eye is the first) steps the finding bar through its places.
        page.press("toggle button", "Show in the text")
        bar = {"role": "tool bar", "name": "What the check found"}
        page.wait_text(re.compile(r"^Grammar"), **bar, timeout=60)
        page.wait_text("1 of 2", id="findingBarAt", timeout=60)
        page.press("push button", "Next", within=bar)
        page.wait_text("2 of 2", id="findingBarAt")

        # Ignoring a Grammar finding here asks whether it is not a slip.
        page.press("push button", "Ignore", within=bar)
        asked = {"role": "dialog", "name": "Not a slip? Tell us it\u2019s wrong"}
        page.find(**asked)
        page.press("push button", "No thanks", within=asked)
        page.wait_gone(**asked)

        log = self.session.read_data("quillbrook.log")
        self.assertIn("window: checks: background workers in use", log)
        self.assertNotIn("background workers unavailable", log)
        self.assertNotIn("could not be read", log)
        self.assertNotIn("is unavailable", log)
        self.assertEqual(program.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
