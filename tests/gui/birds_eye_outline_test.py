"""Bird's Eye's outline in the real program: after Scan now on the story, the
settings drawer's outline lists its chapters with their words under the
reading-time line, and "Export Overview to CSV", answered in the native Save
dialog, writes a file that starts with the byte-order mark and reads as a
spreadsheet table: the header, then one row per chapter and scene."""

import csv
import io
import os
import re
import unittest

import built
from documents import story_document, track_text_from_yesterday
from page import Page
from program import Program
from save_dialog import SAVE_DIALOG, save_as
from session import Session

BINARY = built.program()
DONE = re.compile(r" Done in \d+\.\d seconds\.$")
HEADER = ["Type", "Label", "Words", "Scenes", "Target status", "Vs. your average", "Dialogue %", "Narrative %",
          "Adverbs/1000 words", "Passive/1000 words"]


class BirdsEyeOutline(unittest.TestCase):
    def setUp(self):
        self.session = Session(window_manager=True, accessibility=True)
        track_text_from_yesterday(self.session, "Harbour Story.fodt", story_document())

    def tearDown(self):
        self.session.close()

    def test_the_outline_lists_the_chapters_and_the_export_reads_as_a_table(self):
        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)
        page.wait_text(re.compile(r"^\d{3}$"), id="txtTotal", timeout=60)
        page.press("toggle button", "Edit")
        page.wait_text(DONE, id="lblScanStatus", timeout=120)
        page.press("push button", "Skip", within={"role": "dialog", "name": "How Quillbrook works"}, timeout=30)
        page.wait_gone("dialog", "How Quillbrook works")
        page.press("push button", "Scan again")
        page.wait_text(DONE, id="lblScanStatus", timeout=120)
        page.wait_text(re.compile(r"^About \d+ min to read, at 260 words a minute\.$"), id="lblBookReadingTime")

        page.press("push button", "Bird\u2019s Eye settings \u25be")
        page.press(text=re.compile(r"^Outline \(\d+\)$"))
        listed = page.text(id="outlineList")
        self.assertRegex(listed, r"About \d+ min to read, at 260 words a minute\.")
        one, two = listed.find("Chapter One"), listed.find("Chapter Two")
        self.assertTrue(0 <= one < two, listed)
        self.assertRegex(listed, r"Chapter One\s*\d+ words \u00b7 1 min read \u00b7 2 scenes")
        self.assertRegex(listed, r"Chapter Two\s*\d+ words \u00b7 1 min read")
        page.focus(text=re.compile(r"^Outline \(\d+\)$"))
        self.session.keep_screenshot("birds-eye-outline.png", settle=1)

        page.press("push button", "Export Overview to CSV")
        suggested = page.find(text=re.compile(r"birds-eye-harbour-story-\d{4}-\d{2}-\d{2}\.csv$"), within=SAVE_DIALOG,
                              timeout=30)
        name = re.search(r"birds-eye-\S+\.csv$", suggested.text or suggested.name).group(0)
        path = os.path.join(self.session.root, name)
        save_as(page, path)
        page.wait_text("Bird\u2019s Eye exported.", id="lblScanStatus", timeout=30)
        with open(path, "rb") as f:
            data = f.read()
        self.assertTrue(data.startswith(b"\xef\xbb\xbf"), data[:20])
        rows = list(csv.reader(io.StringIO(data.decode("utf-8-sig"), newline="")))
        self.assertEqual(rows[0][0], "Bird\u2019s Eye export")
        self.assertEqual(rows[2], HEADER)
        body = rows[3:rows.index([], 3)]
        self.assertEqual([(r[0], r[1]) for r in body], [
            ("Chapter", "Chapter One"), ("Scene", "Chapter One \u2013 Scene 1"), ("Scene", "Chapter One \u2013 Scene 2"),
            ("Chapter", "Chapter Two")])
        self.assertTrue(all(r[2].isdigit() for r in body), body)
        self.assertEqual(program.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
