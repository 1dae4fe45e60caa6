"""Today's words in the real program: a tracked document last written
yesterday, counted once, then saved by the editor. On the Edit tab the
revised line counts the word changed and the paragraph removed, and the
record keeps them as today's revised words; on the Write tab a paragraph
added with a doubled word shows in the slips card and in Today's Progress.
Neither record in the data folder holds a sentence of the book."""

import datetime
import json
import unittest

import built
from documents import flat_document_of, only_record, save_by_rename, track_text_from_yesterday
from page import Page
from program import Program
from session import Session, wait_for

BINARY = built.program()
PROSE = ["The harbour lay quiet under the fog.",
         "Mara counted the boats twice before she left the quay.",
         "Nobody on the island knew where the ferry had gone."]


class TodaysWords(unittest.TestCase):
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

    def codes_kept(self):
        area = self.local()
        return [k for k in area if k.startswith("wordsToday_")] and [k for k in area if k.startswith("parasToday_")]

    def test_the_edit_tab_counts_a_word_revised_and_a_paragraph_removed(self):
        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)
        page.wait_text("27", id="txtTotal", timeout=60)
        page.press("toggle button", "Edit")
        wait_for(self.codes_kept, timeout=60, what="today's codes after the first read")
        page.wait_text("Nothing ticked yet today.", id="lblRevisedToday")
        self.assertEqual(page.text(id="editStatsRow"), "0 revised · 0 removed · 0 new")

        save_by_rename(self.document, flat_document_of([PROSE[0], PROSE[1].replace("boats", "ships")]))
        page.wait_text("17", id="txtTotal", timeout=60)
        page.wait_text("1 revised · 10 removed · 0 new", id="editStatsRow", timeout=60)
        self.assertEqual(page.text(id="lblRevisedToday"), "Nothing ticked yet today.")
        today = datetime.date.today().isoformat()
        record = wait_for(lambda: (r := only_record(self.session)) and (r.get("reviseHistory") or {}).get(today) == 11
                          and r, timeout=30, what="today's revised words in the record")
        self.assertEqual(record["reviseHistory"][today], 11)
        self.session.keep_screenshot("todays-words-edit.png", settle=1)
        stored = self.session.data_text("ext-local.json")
        for words in ("harbour", "Mara", "ferry", "ships"):
            self.assertNotIn(words, stored)
        self.assertEqual(program.terminate(), 0)

    def test_a_doubled_word_written_today_shows_in_the_slips_card(self):
        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)
        page.wait_text("27", id="txtTotal", timeout=60)
        wait_for(self.codes_kept, timeout=60, what="today's codes after the first read")
        page.find("paragraph", text="Nothing written or changed today yet: slips show here as you write.", timeout=30)

        save_by_rename(self.document, flat_document_of(PROSE + ["She walked to the the end of the pier and waited."]))
        page.wait_text("38", id="txtTotal", timeout=60)
        chip = page.find("push button", "the the \u2192 the", within={"name": "Doubled words and marks"}, timeout=60)
        self.assertEqual(chip.description, "Show in the text")
        page.wait_text("1 slip in your words today Show", id="lblSlipsToday", timeout=30)
        # "Show" brings the card into view.
        page.press("push button", "Show", id="btnSlipsShow")
        self.session.keep_screenshot("todays-slips.png", settle=1)
        self.assertEqual(program.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
