"""Bird's Eye's grid of passes in the real program: a tracked book whose
record holds Bird's Eye's markers (two chapters, a break line in the first)
shows a row per chapter on the Edit tab; pressing the second chapter's
pass 2 box ticks it (its read-out says done), the record holds the tick, and
Today's Editing shows the words ticked and how much of the book is edited;
a save rewriting a paragraph of the first chapter marks its row worked on
today and the legend says so."""

import json
import os
import re
import time
import unittest
import urllib.parse

import built
from documents import flat_document_of, only_record, save_by_rename, seed_tracked
from page import Page
from program import Program
from session import Session, wait_for

BINARY = built.program()
TAB_ORIGIN = "https://documents.quillbrook.invalid"
DONE = re.compile(r"^\u2713 Checked ")

ONE = ["Chapter One",
       "The harbour lay quiet under the fog while Mara counted the boats twice.",
       "Nobody on the island knew where the ferry had gone that night.",
       "***",
       "In the morning the gulls came back and the water was grey and still."]
TWO = ["Chapter Two",
       "Ben rowed out past the wall with the lantern swinging at the bow.",
       "He found the ferry aground on the far sand, its lamps still burning low.",
       "Then he rowed home slowly."]


def words(paragraphs):
    return sum(len(p.split()) for p in paragraphs if re.search(r"\w", p))


def pct_text(n):
    """A share as the Edit tab writes it: one decimal under 10, else whole."""
    return f"{n:.1f}%" if n < 10 else f"{round(n)}%"


class EditGrid(unittest.TestCase):
    def setUp(self):
        self.session = Session(accessibility=True)
        self.document = os.path.join(self.session.root, "docs", "Harbour.fodt")
        save_by_rename(self.document, flat_document_of(ONE + TWO))
        yesterday = time.time() - 86400
        os.utime(self.document, (yesterday, yesterday))
        seed_tracked(self.session, [self.document])
        key = "tabState_url:" + TAB_ORIGIN + "/odt/" + urllib.parse.quote(self.document, safe="")
        self.total = words(ONE + TWO)
        markers = [
            {"id": "mk1", "type": "chapter", "label": "Chapter One", "wordCount": words(ONE), "source": "heading",
             "date": "2024-05-01"},
            {"id": "mk2", "type": "chapter", "label": "Chapter Two", "wordCount": self.total, "toEnd": True,
             "source": "heading", "date": "2024-05-01"},
            {"id": "mk3", "type": "scene", "label": "***", "symbol": True, "wordCount": words(ONE[:3]),
             "source": "heading", "date": "2024-05-01"},
        ]
        record = {"mode": "edit", "history": {}, "chapterMarkers": markers}
        # The green checks tick nothing by themselves here: every tick is the writer's.
        with open(self.session.data_file("ext-local.json"), "w", encoding="utf-8") as f:
            json.dump({key: record, "walkthroughSeen": True, "autoTickGreen": False}, f)

    def tearDown(self):
        self.session.close()

    def test_a_pass_2_box_pressed_is_ticked_and_counted_as_todays_editing(self):
        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)
        page.wait_text(str(self.total), id="txtTotal", timeout=60)
        page.press("toggle button", "Edit")
        page.wait_text(DONE, id="paDone", timeout=120)
        page.wait_text(re.compile(r"^Next up: Chapter One \u00b7 Structure\b"), id="nextUpRow")

        page.press("toggle button", "Pass 2, Chapter Two: 0 of 1 scenes", timeout=60)
        ticked = page.find("toggle button", "Pass 2, Chapter Two: done")
        self.assertTrue(ticked.pressed, ticked)

        two = words(TWO)
        record = wait_for(lambda: (lambda r: r if r and r.get("sceneTicks") else None)(only_record(self.session)),
                          timeout=30, what="the tick stored with the document's record")
        ticks = [(key, pass_, tick) for key, by_pass in record["sceneTicks"].items() for pass_, tick in by_pass.items()]
        self.assertEqual(len(ticks), 1, record["sceneTicks"])
        key, pass_, tick = ticks[0]
        self.assertTrue(key.startswith("h:"), key)
        self.assertEqual((pass_, tick["w"], tick.get("a")), ("2", two, None))

        page.wait_text(str(two), id="txtWordsToday")
        page.wait_text(f"Whole book: {pct_text(two / (5 * self.total) * 100)} edited, all five passes", id="insightLine")
        self.session.keep_screenshot("edit-grid-in-program.png", settle=1)

        # A save that rewrites a paragraph of Chapter One: its row is marked worked on today.
        changed = list(ONE)
        changed[1] = "The harbour lay quiet under the fog while Mara counted the boats again."
        save_by_rename(self.document, flat_document_of(changed + TWO))
        page.find("paragraph", text=re.compile(r"worked on today \(1 paragraph\)$"), timeout=90)
        page.find(None, re.compile(r"Ch\. 1.*Worked on today"))
        self.assertFalse(page.exists(None, re.compile(r"Ch\. 2.*Worked on")))
        self.session.keep_screenshot("edit-grid-worked-in-program.png", settle=1)
        self.assertEqual(program.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
