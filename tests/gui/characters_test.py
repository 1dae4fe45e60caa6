"""The Characters card in the real program: the story fixture, its chapters
found before (Bird's Eye's markers in its record), is scanned for names; two
ticked names are kept in the record and are still ticked after a restart,
when the matrix is drawn from the saved scan; a character's sheet opens from
the matrix and "she" chosen there is stored for the checks."""

import json
import os
import re
import time
import unittest
import urllib.parse

import built
from documents import STORY, save_by_rename, seed_tracked, story_document
from page import Page
from program import Program
from session import Session

BINARY = built.program()
TAB_ORIGIN = "https://documents.quillbrook.invalid"
FOUND = re.compile(r"^Found \d+ candidate names? \u2013 check the ones that are real characters\.$")


def words(texts):
    """Words by the counting rule for Latin text: pieces between white space
    and en or em dashes that hold a letter or digit."""
    return sum(1 for t in texts for piece in re.split(r"[\s\u2013\u2014]+", t) if re.search(r"\w", piece))


def paragraphs_until(heading):
    out = []
    for entry in STORY:
        if entry[0] == "h" and entry[1] == heading:
            break
        out.append(entry[1])
    return out


class CharactersInTheRealProgram(unittest.TestCase):
    def setUp(self):
        self.session = Session(accessibility=True)
        self.document = os.path.join(self.session.root, "docs", "Story.fodt")
        save_by_rename(self.document, story_document())
        yesterday = time.time() - 86400
        os.utime(self.document, (yesterday, yesterday))
        seed_tracked(self.session, [self.document])
        self.key = "tabState_url:" + TAB_ORIGIN + "/odt/" + urllib.parse.quote(self.document, safe="")
        total = words(entry[1] for entry in STORY)
        one = words(paragraphs_until("Chapter Two"))
        markers = [
            {"id": "mk1", "type": "chapter", "label": "Chapter One", "wordCount": one, "source": "heading", "date": "2026-12-01"},
            {"id": "mk2", "type": "chapter", "label": "Chapter Two", "wordCount": total, "toEnd": True, "source": "heading",
             "date": "2026-12-01"},
        ]
        record = {"mode": "edit", "history": {}, "chapterMarkers": markers}
        with open(self.session.data_file("ext-local.json"), "w", encoding="utf-8") as f:
            json.dump({self.key: record, "walkthroughSeen": True}, f)

    def tearDown(self):
        self.session.close()

    def record(self):
        area = json.loads(self.session.data_text("ext-local.json") or "{}")
        return area.get(self.key) or {}

    def wait_record(self, test, what, timeout=30):
        end = time.time() + timeout
        while time.time() < end:
            try:
                if test(self.record()):
                    return
            except (json.JSONDecodeError, KeyError, TypeError):
                pass
            time.sleep(0.3)
        raise AssertionError(f"the stored record never had {what}: {self.record()}")

    def test_names_found_ticked_kept_over_a_restart_and_a_sheet_opened(self):
        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)
        page.wait_text(re.compile(r"^\d{2,3}$"), id="txtTotal", timeout=60)
        page.press("toggle button", "Edit")
        page.press("push button", "Scan characters", timeout=30)
        page.wait_text(FOUND, id="lblCharacterStatus", timeout=120)
        candidates = {"role": "panel", "name": "Candidate names"}
        listed = [box.name for box in page.find_all("check box", within=candidates)]
        self.assertTrue(any(n.startswith("Teodora") for n in listed), listed)
        self.assertTrue(any(n.startswith("Brannock") for n in listed), listed)
        page.press("check box", re.compile(r"^Teodora \(\d+\)$"))
        page.press("check box", re.compile(r"^Brannock \(\d+\)$"))
        self.wait_record(lambda r: r["trackedCharacters"] == ["Teodora", "Brannock"], "the two names ticked")
        # Bird's Eye's quiet re-scan at the first read finds the story's "* * *" break, so a
        # chapter's cells may be its scenes ("Chapter One – Scene 1").
        page.find("push button", re.compile(r"^Show where Teodora is in Chapter One\b"), timeout=30)
        self.session.keep_screenshot("characters-candidates.png", settle=1)
        self.assertEqual(program.terminate(), 0)

        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)
        page.wait_text(re.compile(r"^\d{2,3}$"), id="txtTotal", timeout=60)
        candidates = {"role": "panel", "name": "Candidate names"}
        page.find("check box", re.compile(r"^Teodora"), within=candidates, timeout=30)
        boxes = {box.name: box.checked for box in page.find_all("check box", within=candidates)}
        ticked = sorted(name.split(" (")[0] for name, on in boxes.items() if on)
        self.assertEqual(ticked, ["Brannock", "Teodora"], boxes)
        page.find(text=re.compile(r"^Showing results from your last scan \(.+\)\. Scan characters to refresh\.$"), timeout=30)
        cells = [b.name for b in page.find_all("push button") if b.name.startswith("Show where")]
        self.assertTrue(any(c.startswith("Show where Brannock is in Chapter Two") for c in cells), cells)
        self.session.keep_screenshot("characters-matrix.png", settle=1)

        page.press("push button", "Teodora")
        page.select("she", id="selSheetPronoun", timeout=30)
        self.wait_record(lambda r: r["characterGenders"] == {"Teodora": "f"}, "Teodora's pronoun")
        page.find(text=re.compile(r"^Looks: "), timeout=60)
        self.session.keep_screenshot("character-sheet.png", settle=1)
        self.assertEqual(program.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
