"""The checks in the real program: a tracked 200,000-word document's Edit tab
checks the whole book in the background workers (the log says so), the panel
answers its tabs while a check runs, and a save is checked again at once, the
finished check stored with the document's record. The report's eye steps the
finding bar through a check's places; this system can't mark the editor, and
the note above the report says so. A short book's words written as one word
where two were meant show in the last pass with their fixes."""

import os
import re
import unittest

import built
from documents import (flat_document, flat_document_of, only_record, save_by_rename, track_from_yesterday,
                       track_text_from_yesterday)
from page import Page
from program import Program
from session import Session, wait_for

BINARY = built.program()
DONE = re.compile(r"^\u2713 Checked the whole book at \d{1,2}[:.]\d{2}")


class ChecksInTheRealProgram(unittest.TestCase):
    def setUp(self):
        self.session = Session(accessibility=True)

    def tearDown(self):
        self.session.close()

    def stored_report(self):
        record = only_record(self.session)
        return record.get("lastProseAnalysisResult") if record else None

    def wait_for_report_of(self, words):
        return wait_for(lambda: (lambda r: r if r and r.get("wordCount") == words else None)(self.stored_report()),
                        timeout=120, what=f"a stored check of {words} words")

    def skip_the_tour(self, page):
        # The tour starts by itself with the first checks and holds the panel on
        # the Edit tab while it runs: skipped here.
        page.press("push button", "Skip", within={"role": "dialog", "name": "How Quillbrook works"}, timeout=30)
        page.wait_gone("dialog", "How Quillbrook works")

    def test_the_edit_tab_checks_the_book_in_workers_and_again_after_a_save(self):
        self.document = track_from_yesterday(self.session, "Long Book.fodt", 200000)
        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)
        page.wait_text("200,000", id="txtTotal", timeout=60)

        page.press("toggle button", "Edit")
        page.wait_text(DONE, id="paDone", timeout=120)
        self.skip_the_tour(page)
        first = self.wait_for_report_of(200000)
        self.assertEqual(first["checksVersion"], 23)
        log = self.session.read_data("quillbrook.log")
        self.assertIn("window: checks: background workers in use", log)
        self.assertNotIn("background workers unavailable", log)

        # A save on the Edit tab is checked again at once; meanwhile the tabs answer.
        save_by_rename(self.document, flat_document(200100))
        page.press("toggle button", "Write")
        page.wait_text("Words today", id="lblToday")
        page.press("toggle button", "Edit")
        page.wait_text("Edited today", id="lblToday")
        self.wait_for_report_of(200100)
        page.wait_text(DONE, id="paDone", timeout=60)

        self.session.keep_screenshot("edit-tab-checks.png")

        # Sentences: every paragraph is one long sentence. Its eye steps the bar.
        page.press("toggle button", re.compile(r"^Pass 3, Sentences \("))
        page.press("toggle button", "Show in the text")
        bar = {"role": "tool bar", "name": "What the check found"}
        page.wait_text(re.compile(r"^1 of [\d,]+$"), id="findingBarAt", timeout=60)
        page.press("push button", "Next", within=bar)
        page.wait_text(re.compile(r"^2 of [\d,]+$"), id="findingBarAt")
        page.press("push button", "Previous", within=bar)
        page.wait_text(re.compile(r"^1 of [\d,]+$"), id="findingBarAt")
        page.wait_text("Quillbrook can\u2019t mark findings in your editor on this computer.", id="paFixNote")
        self.session.keep_screenshot("finding-bar.png")
        page.press("push button", "Close", within=bar)
        page.wait_gone(**bar)
        self.assertEqual(program.terminate(), 0)

    def test_one_word_or_two_shows_its_words_and_fixes_in_the_last_pass(self):
        track_text_from_yesterday(self.session, "Short Book.fodt", flat_document_of(
            ["It was a bright cold day.", "I walk everyday.", "We had alot of fun.", "Then we went home."]))
        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)
        page.wait_text("18", id="txtTotal", timeout=60)

        page.press("toggle button", "Edit")
        page.wait_text(DONE, id="paDone", timeout=120)
        self.skip_the_tour(page)
        page.press("toggle button", re.compile(r"^Pass 5, Proofing \("))
        page.press("push button", re.compile(r"^One word or two \(.+\): 2 words$"))
        page.find("push button", re.compile(r"^everyday \u2192 every day"))
        page.find("push button", re.compile(r"^alot \u2192 a lot"))
        # The web view paints the opened row a moment after its tree changes.
        self.session.keep_screenshot("one-word-or-two.png", settle=1)
        self.assertEqual(program.terminate(), 0)

    def test_a_chapter_of_real_prose_shows_the_slips_written_into_it(self):
        # The first chapter of Emma with slips written into it (the panel tests' judged set).
        chapter = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "panel", "fixtures", "judged",
                               "seeded-chapter.txt")
        with open(chapter, encoding="utf-8") as f:
            text = re.sub(r"\[\[[A-Za-z,]+:([^\]]*)\]\]", r"\1", f.read())
        track_text_from_yesterday(self.session, "Emma.fodt", flat_document_of([p for p in text.split("\n") if p.strip()]))
        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)
        page.wait_text(re.compile(r"^3,\d\d\d$"), id="txtTotal", timeout=60)

        page.press("toggle button", "Edit")
        page.wait_text(DONE, id="paDone", timeout=120)
        self.skip_the_tour(page)
        page.press("toggle button", re.compile(r"^Pass 4, Words \("))
        # The four clichés written in, each said its own way, and the crutch
        # words (very, suddenly, only: in a short chapter, met often enough).
        page.find("push button", re.compile(r"^Clich\u00e9s \(.+\): 4 clich\u00e9s"), timeout=60)
        page.find("push button", re.compile(r"^Repeated and crutch words \(.+\): Your crutch words: 3 words used a lot$"))
        # The web view paints the pass a moment after its tree changes.
        self.session.keep_screenshot("checks-real-prose.png", settle=1)
        # A spoken line pasted twice is still a duplicate paragraph (said three times, it would be a refrain).
        page.press("toggle button", re.compile(r"^Pass 5, Proofing \("))
        page.press("push button", re.compile(r"^Doubled words and paragraphs \(.+\): Both to look at$"))
        page.find(text=re.compile(r"Dirty, sir! Look at my shoes"))
        self.session.keep_screenshot("checks-real-prose-proofing.png", settle=1)
        self.assertEqual(program.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
