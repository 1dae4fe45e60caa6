"""Writing days in the real program: a tracked book whose record holds its
two chapters and whose scene log holds three earlier days. The Edit tab's
Writing days card shows a button for each day scenes grew; pressing one
says when and which scene grew, and the day's own list of scenes is kept
(keys, labels and words, never the text)."""

import datetime
import json
import os
import re
import time
import unittest
import urllib.parse

import built
from documents import flat_document_of, save_by_rename, seed_tracked
from page import Page
from program import Program
from session import Session, wait_for

BINARY = built.program()
TAB_ORIGIN = "https://documents.quillbrook.invalid"
ONE = ["Chapter One",
       "The harbour lay quiet under the fog while Mara counted the boats twice.",
       "Nobody on the island knew where the ferry had gone that night."]
TWO = ["Chapter Two",
       "Ben rowed out past the wall with the lantern swinging at the bow.",
       "Then he rowed home slowly."]


def words(paragraphs):
    return sum(len(p.split()) for p in paragraphs if re.search(r"\w", p))


def day(offset):
    return (datetime.date.today() + datetime.timedelta(days=offset)).isoformat()


class WritingDays(unittest.TestCase):
    def setUp(self):
        self.session = Session(accessibility=True)
        self.document = os.path.join(self.session.root, "docs", "Harbour.fodt")
        save_by_rename(self.document, flat_document_of(ONE + TWO))
        yesterday = time.time() - 86400
        os.utime(self.document, (yesterday, yesterday))
        seed_tracked(self.session, [self.document])
        self.doc_key = "url:" + TAB_ORIGIN + "/odt/" + urllib.parse.quote(self.document, safe="")
        self.total = words(ONE + TWO)
        markers = [
            {"id": "mk1", "type": "chapter", "label": "Chapter One", "wordCount": words(ONE), "source": "heading",
             "date": "2024-05-01"},
            {"id": "mk2", "type": "chapter", "label": "Chapter Two", "wordCount": self.total, "toEnd": True,
             "source": "heading", "date": "2024-05-01"},
        ]
        record = {"mode": "edit", "history": {day(-1): self.total}, "chapterMarkers": markers}
        log = {day(-4): [["h:one", "Chapter One", 10]],
               day(-3): [["h:one", "Chapter One", 25]],
               day(-2): [["h:one", "Chapter One", 25], ["h:two", "Chapter Two", 1200]]}
        with open(self.session.data_file("ext-local.json"), "w", encoding="utf-8") as f:
            json.dump({"tabState_" + self.doc_key: record, "walkthroughSeen": True,
                       "sceneLog_" + self.doc_key: {"d": log}}, f)

    def tearDown(self):
        self.session.close()

    def local(self):
        try:
            return json.loads(self.session.data_text("ext-local.json") or "{}")
        except json.JSONDecodeError:
            return {}

    def test_the_card_shows_the_days_scenes_grew_and_opens_one(self):
        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)
        page.wait_text(str(self.total), id="txtTotal", timeout=60)
        page.press("toggle button", "Edit")
        grew = page.find("toggle button", re.compile(r": 1 scene grew, 15 words$"), timeout=60)
        self.assertFalse(grew.pressed)
        page.find("toggle button", re.compile(r": 1 scene grew, 1,200 words$"))
        page.find("paragraph", text="A green day is a day scenes grew; click one to see which.")
        page.press("toggle button", re.compile(r": 1 scene grew, 1,200 words$"))
        page.find("paragraph", text=re.compile(r"^Written on \w+"), timeout=10)
        self.assertTrue(page.find("toggle button", re.compile(r": 1 scene grew, 1,200 words$")).pressed)
        page.find(text=re.compile(r"Chapter Two: \+1,200$"))
        self.session.keep_screenshot("writing-days.png", settle=1)

        # Today's list of scenes is kept beside the earlier days, by key and words only.
        today = wait_for(lambda: ((self.local().get("sceneLog_" + self.doc_key) or {}).get("d") or {}).get(day(0)),
                         timeout=60, what="today's list of scenes")
        self.assertEqual([row[1:] for row in today], [["Chapter One", words(ONE)], ["Chapter Two", words(TWO)]])
        stored = self.session.data_text("ext-local.json")
        for text in ("harbour", "Mara", "lantern"):
            self.assertNotIn(text, stored)
        self.assertEqual(program.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
