"""Dialogue and narration in the real program: a tracked book whose lines
carry a said-bookism and a full stop before a speech tag shows the dialogue
tags row in the second pass and, in the last pass, the punctuation rules row
whose opened body names the full stop; a book with gestures in its narration
shows their rate in the stage directions row, and its dated word shows in the
fourth pass only once that check is turned on."""

import re
import unittest

import built
from documents import flat_document_of, track_text_from_yesterday, words
from page import Page
from program import Program
from session import Session

BINARY = built.program()
DONE = re.compile(r"^\u2713 Checked the whole book at \d{1,2}[:.]\d{2}")


class DialogueChecksInTheRealProgram(unittest.TestCase):
    def setUp(self):
        self.session = Session(accessibility=True)

    def tearDown(self):
        self.session.close()

    def open_the_edit_tab(self, words):
        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)
        page.wait_text(words, id="txtTotal", timeout=60)
        page.press("toggle button", "Edit")
        page.wait_text(DONE, id="paDone", timeout=120)
        # The tour starts by itself with the first checks and holds the panel on the Edit tab: skipped here.
        page.press("push button", "Skip", within={"role": "dialog", "name": "How Quillbrook works"}, timeout=30)
        page.wait_gone("dialog", "How Quillbrook works")
        return program, page

    def test_dialogue_tags_and_the_full_stop_before_a_tag_show_in_their_passes(self):
        track_text_from_yesterday(self.session, "Talk.fodt", flat_document_of([
            "\u201cStop that at once,\u201d she hissed.",
            "\u201cThank you.\u201d he said.",
            "\u201cWe should go home now,\u201d said Anna.",
            "They walked back along the river in silence.",
        ]))
        program, page = self.open_the_edit_tab("25")

        page.press("toggle button", re.compile(r"^Pass 2, Scenes and dialogue \("))
        page.press("push button", re.compile(r"^Dialogue tags \(.+\): .+"))
        page.find("push button", re.compile(r"^hissed"))
        # The web view paints the opened row a moment after its tree changes.
        self.session.keep_screenshot("dialogue-tags.png", settle=1)

        page.press("toggle button", re.compile(r"^Pass 5, Proofing \("))
        page.press("push button", re.compile(r"^Punctuation rules \(.+\): Dialogue punctuation: 1 to fix$"))
        page.find("push button", re.compile(r"^Full stop before a speech tag"))
        self.session.keep_screenshot("dialogue-punctuation.png", settle=1)
        self.assertEqual(program.terminate(), 0)

    def test_stage_directions_show_their_rate_and_dated_words_show_once_turned_on(self):
        filler = [" ".join(words(100, n * 100)) + "." for n in range(3)]
        track_text_from_yesterday(self.session, "Gestures.fodt", flat_document_of(
            filler + ["She nodded and smiled.", "He shrugged.", "The spinster sighed."]))
        program, page = self.open_the_edit_tab("309")

        # Four gestures in 309 words of narration.
        page.press("toggle button", re.compile(r"^Pass 2, Scenes and dialogue \("))
        page.press("push button", re.compile(r"^Stage directions \(.+\): 12\.9 per 1,000 words$"))
        page.find("push button", re.compile(r"^nod"))
        self.session.keep_screenshot("stage-directions.png", settle=1)

        # Off until turned on: then the row shows the word found.
        page.press("toggle button", re.compile(r"^Pass 4, Words \("))
        page.wait_gone("push button", re.compile(r"^Dated or hurtful words \("))
        page.press("push button", "Off \u00b7 turn on")
        page.press("push button", re.compile(r"^Dated or hurtful words \(.+\): 1 word$"))
        page.find("push button", re.compile(r"^spinster \u2192 unmarried woman, single woman"))
        self.session.keep_screenshot("dated-words.png", settle=1)
        self.assertEqual(program.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
