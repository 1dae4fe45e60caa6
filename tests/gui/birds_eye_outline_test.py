"""Bird's Eye's outline and the book's shape in the real program: after Scan
now on the story in four chapters, the settings drawer's outline lists its
chapters with their words under the reading-time line, the book's shape
draws its Mood line, "Export Overview to CSV", answered in the native Save
dialog, writes a file that starts with the byte-order mark and reads as a
spreadsheet table (the header, then one row per chapter and scene), and the
report's Structure pass rates the chapter lengths."""

import csv
import io
import os
import re
import unittest

import built
from documents import STORY, STORY_GOES_ON, story_document, track_text_from_yesterday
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
        track_text_from_yesterday(self.session, "Harbour Story.fodt", story_document(STORY + STORY_GOES_ON))

    def tearDown(self):
        self.session.close()

    def test_the_outline_the_shape_the_export_and_the_structure_row(self):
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
        page.press("push button", re.compile(r"^Outline \(\d+\)$"))
        listed = page.text(id="outlineList")
        self.assertRegex(listed, r"About \d+ min to read, at 260 words a minute\.")
        found = [listed.find(label) for label in ("Chapter One", "Chapter Two", "Chapter Three", "Chapter Four")]
        self.assertNotIn(-1, found, listed)
        self.assertEqual(found, sorted(found), listed)
        self.assertRegex(listed, r"Chapter One\s*\d+ words \u00b7 1 min read \u00b7 2 scenes")
        self.assertRegex(listed, r"Chapter Four\s*\d+ words \u00b7 1 min read")
        page.focus("push button", re.compile(r"^Outline \(\d+\)$"))
        self.session.keep_screenshot("birds-eye-outline.png", settle=1)

        # The book's shape: the Mood line over the chapters, with its caption and hint.
        page.find(text="How light or dark each chapter reads, against the book\u2019s others.", timeout=60)
        page.find(text="Point at the line to see each chapter.")
        page.focus("image", "Mood by chapter")
        self.session.keep_screenshot("book-shape.png", settle=1)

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
            ("Chapter", "Chapter Two"), ("Chapter", "Chapter Three"), ("Chapter", "Chapter Four")])
        self.assertTrue(all(r[2].isdigit() for r in body), body)

        # The report's Structure pass rates the chapters' lengths first.
        page.press("toggle button", re.compile(r"^Pass 1, Structure "))
        page.find("push button", re.compile(r"^Chapter lengths \((good|could be better|needs work)\): (Even|\d+ stands? out)$"),
                  timeout=60)
        self.session.keep_screenshot("birds-eye-structure-rows.png", settle=1)
        self.assertEqual(program.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
