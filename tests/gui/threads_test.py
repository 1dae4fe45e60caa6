"""Dropped threads in the real program: in the story fixture, its chapters
found before (Bird's Eye's markers in its record), the rain is tracked as a
word; named twice in the first scene and never again, it is listed under
"Dropped threads" (reached from its row in the checks' Structure pass); "That's fine" moves it to the fine list, which is kept in
the record and still shown after a restart."""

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
DROPPED = re.compile(r"^Dropped threads \(\d+\)$")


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


class ThreadsInTheRealProgram(unittest.TestCase):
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

    def test_a_thing_named_only_at_the_start_is_dropped_and_fine_over_a_restart(self):
        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)
        page.wait_text(re.compile(r"^\d{2,3}$"), id="txtTotal", timeout=60)
        page.press("toggle button", "Edit")
        page.press("push button", "Scan characters", timeout=30)
        page.wait_text(FOUND, id="lblCharacterStatus", timeout=120)
        page.type_text("rain", name="Track a word or phrase")
        page.press("push button", "Track")
        self.wait_record(lambda r: r["trackedCharacters"] == ["rain"], "the rain tracked")
        # The checks' Structure pass has a row for it, which leads down to the Characters card's list.
        page.press("toggle button", re.compile(r"^Pass 1, Structure "), timeout=60)
        page.press("push button", re.compile(r"^Dropped threads \(could be better\): 1 dropped$"), timeout=60)
        page.find(text=re.compile(r"^Dropped: ?rain$"), timeout=30)
        self.session.keep_screenshot("threads-report-row.png", settle=1)
        page.press("push button", "Go through them in Characters \u2193", timeout=30)
        # Bird's Eye's quiet re-scan at the first read finds the story's "* * *" break,
        # so the first chapter's cells are its scenes: the rain is last seen in the first.
        page.press("push button", DROPPED, timeout=60)
        show = page.find("push button", re.compile(r"^Show where rain is in Chapter One\b"), timeout=30)
        self.assertIn("Scene 1", show.name)
        page.focus("push button", "rain is fine")
        self.session.keep_screenshot("threads-dropped.png", settle=1)
        page.press("push button", "rain is fine")
        self.wait_record(lambda r: r["storyThreads"]["ok"] == ["rain"], "the rain said to be fine")
        page.find("push button", "Check rain again", timeout=30)
        self.assertFalse(page.exists("push button", "rain is fine"))
        self.assertEqual(program.terminate(), 0)

        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)
        page.wait_text(re.compile(r"^\d{2,3}$"), id="txtTotal", timeout=60)
        page.press("push button", DROPPED, timeout=60)
        page.find("push button", "Check rain again", timeout=30)
        self.assertFalse(page.exists("push button", "rain is fine"))
        page.focus("push button", "Check rain again")
        self.session.keep_screenshot("threads-fine.png", settle=3)
        self.assertEqual(program.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
