"""Notes to self and the Structure card in the real program: the story's two
notes in [[ ]] and its annotation are listed on the Edit tab with the
annotation's author, and a note's button opens the finding bar on it; on the
Plan tab, Save the Cat picked and one beat marked is kept in the document's
record and the beat's row reads the mark."""

import re
import unittest

import built
from documents import STORY, only_record, seed_chapters, story_document, track_text_from_yesterday
from page import Page
from program import Program
from session import Session, wait_for

BINARY = built.program()
DONE = re.compile(r"^\u2713 Checked the whole book at \d{1,2}[:.]\d{2}")
BAR = {"role": "tool bar", "name": "What the check found"}


def words(entries):
    return sum(len(e[1].split()) for e in entries if re.search(r"\w", e[1]))


class NotesAndStructureInTheRealProgram(unittest.TestCase):
    def setUp(self):
        self.session = Session(accessibility=True)

    def tearDown(self):
        self.session.close()

    def test_the_story_lists_its_notes_and_comment_and_keeps_a_marked_beat(self):
        path = track_text_from_yesterday(self.session, "Story.fodt", story_document())
        # The story's two headings as Bird's Eye's chapters.
        two = [e[0] for e in STORY].index("h", 1)
        seed_chapters(self.session, path, [("Chapter One", words(STORY[:two])), ("Chapter Two", words(STORY))])
        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)
        page.wait_text(re.compile(r"^\d{3}$"), id="txtTotal", timeout=60)
        page.press("toggle button", "Edit")
        page.wait_text(DONE, id="paDone", timeout=120)

        heading = page.find("paragraph", text=re.compile(r"^2 notes to self \("), timeout=30)
        self.assertEqual(heading.text, "2 notes to self (7 words, counted in your total) and 1 open comment.")
        page.find("push button", "check the ledger dates")
        # The second chapter holds the other note and the comment, its author beside it.
        page.find("push button", "name the skiff")
        comment = page.find("list item", text=re.compile(r"^Is Brannock older than her\?"))
        self.assertEqual(comment.text, "Is Brannock older than her? Writer")
        self.assertTrue(page.find("push button", "Is Brannock older than her?").enabled)
        self.assertFalse(page.exists(text="Comments on text that has changed since"))
        page.press("push button", "name the skiff")
        page.wait_text("1 of 1", id="findingBarAt", timeout=30)
        self.session.keep_screenshot("notes-to-self.png", settle=1)
        page.press("push button", "Close", within=BAR)
        page.wait_gone(**BAR)

        page.press("toggle button", "Plan")
        page.select("Save the Cat", id="selStructure")
        page.find(text=re.compile(r"^Measured against your goal of 80,000 words"), timeout=30)
        page.press("push button", re.compile(r"^Midpoint ~50%"))
        page.select("Chapter Two (0%)", name="Scene for Midpoint")
        page.find("push button", re.compile(r"^Midpoint ~50%\s*Chapter Two \u00b7 0%$"), timeout=30)
        plan = wait_for(lambda: (only_record(self.session) or {}).get("structurePlan", {}).get("marks"),
                        timeout=30, what="the marked beat in the record")
        self.assertEqual(list(plan), ["mid"])
        self.assertEqual(only_record(self.session)["structurePlan"]["id"], "saveTheCat")
        self.assertTrue(plan["mid"].startswith("h:"))
        self.session.keep_screenshot("notes-structure.png", settle=1)
        self.assertEqual(program.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
