"""The checks by chapter and scene in the real program: a tracked book whose
record holds Bird's Eye's markers (two chapters, a break line in the first)
offers Scene and Chapter on the Edit tab, the chapter menu names the
chapters, and each chapter's numbers count its own words."""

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
from session import Session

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


class ChapterScopes(unittest.TestCase):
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
        record = {"mode": "edit", "history": {}, "chapterMarkers": markers,
                  "proseView": {"pass": 3, "scope": "chapter", "c": 0, "s": 0, "back": 3}}
        with open(self.session.data_file("ext-local.json"), "w", encoding="utf-8") as f:
            json.dump({key: record, "walkthroughSeen": True, "proseView": record["proseView"]}, f)

    def tearDown(self):
        self.session.close()

    def test_the_edit_tab_checks_a_chapter_and_a_scene_at_a_time(self):
        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)
        page.wait_text(str(self.total), id="txtTotal", timeout=60)
        page.press("toggle button", "Edit")
        page.wait_text(DONE, id="paDone", timeout=120)
        checking = {"role": "panel", "name": "Checking"}
        self.assertEqual([b.name for b in page.find_all("toggle button", within=checking)],
                         ["Scene", "Chapter", "Book", "Today"])
        page.press("toggle button", "Chapter", within=checking)
        one = f"Chapter One: {words(ONE)} words"
        page.find(text=re.compile("^" + re.escape(one) + " \u00b7 "), timeout=60)
        self.session.keep_screenshot("chapter-scope.png", settle=1)
        page.press("push button", "Next chapter")
        page.find(text=re.compile("^" + re.escape(f"Chapter Two: {words(TWO)} words") + " \u00b7 "), timeout=60)
        # The first chapter's two scenes: the opening stretch, then after the break line.
        page.press("toggle button", "Scene", within=checking)
        page.press("push button", "Previous scene")
        page.find(text=re.compile(r"^Chapter One, scene 2: " + str(words(ONE[3:])) + " words"), timeout=60)
        self.session.keep_screenshot("scene-scope.png", settle=1)
        self.assertEqual(program.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
