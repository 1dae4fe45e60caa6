"""The slips in what a sprint wrote, in the real program: a one-minute
sprint started from the quick bar on a tracked document, the document saved
during it (as an editor saves) with a doubled word in a new paragraph, and
at its end the sprint's slips line names it. The text at the start is kept
as word codes only: the data folder holds no sentence of the book."""

import json
import re
import unittest

import built
from documents import flat_document_of, save_by_rename, track_text_from_yesterday
from page import Page
from program import Program
from session import Session, wait_for

BINARY = built.program()
QUICK_BAR = {"role": "tool bar", "name": "Quick tools"}
PROSE = ["The harbour lay quiet under the fog.",
         "Mara counted the boats twice before she left the quay.",
         "Nobody on the island knew where the ferry had gone."]
WRITTEN = "She walked to the the end of the pier and waited."


class SprintSlips(unittest.TestCase):
    def setUp(self):
        self.session = Session(accessibility=True)
        self.document = track_text_from_yesterday(self.session, "Harbour.fodt", flat_document_of(PROSE))

    def tearDown(self):
        self.session.close()

    def local(self):
        try:
            return json.loads(self.session.data_text("ext-local.json") or "{}")
        except json.JSONDecodeError:
            return {}

    def test_a_doubled_word_written_during_a_sprint_is_named_at_its_end(self):
        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)
        page.wait_text("27", id="txtTotal", timeout=60)
        page.press("push button", "Sprint", within=QUICK_BAR)
        page.type_text("1", role=None, id="txtSprintMinutes")
        page.press("push button", "Start Sprint")
        page.wait_text(re.compile("^0:[0-5][0-9]$|^1:00$"), id="sprintTimer")
        kept = wait_for(lambda: self.local().get("sprintWords"), timeout=30, what="the sprint's start as word codes")
        self.assertNotIn("harbour", kept["c"])
        wait_for(lambda: (self.local().get("sprintState") or {}).get("startWordCount") == 27, timeout=30,
                 what="the sprint's start count")

        save_by_rename(self.document, flat_document_of(PROSE + [WRITTEN]))
        page.wait_text("38", id="txtTotal", timeout=60)
        page.wait_text("In what you just wrote: 1 doubled word (see Slips as you write).", id="sprintSlipsLine",
                       timeout=120)
        page.wait_text(re.compile(r"You wrote 11 words in 1 minute\.$"), id="sprintDoneLine")
        self.session.keep_screenshot("sprint-slips.png", settle=1)
        stored = self.session.data_text("ext-local.json")
        self.assertNotIn("sprintWords", json.loads(stored))
        for words in ("harbour", "Mara", "ferry", "pier", "the the"):
            self.assertNotIn(words, stored)
        self.assertEqual(program.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
