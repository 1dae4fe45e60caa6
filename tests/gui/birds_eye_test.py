"""Bird's Eye in the real program: a tracked book of three Heading 1 chapters
with two "***" lines is scanned by itself when the Edit tab first shows it;
the card says what it found, Scan now does it again, the marker list in the
settings drawer shows the chapters with the breaks under theirs; the checks'
scope menu offers the chapters and their scenes, and Structure rates the
chapters' pacing and openings."""

import re
import unittest

import built
from documents import chaptered_document, track_text_from_yesterday
from page import Page
from program import Program
from session import Session

BINARY = built.program()
# The first check's done line: the whole book, or once the chapters are found, a part of it.
CHECKED = re.compile(r"^\u2713 Checked ")
FOUND = re.compile(r"^Detected 3 chapters and 2 scene breaks\.")


class BirdsEyeInTheRealProgram(unittest.TestCase):
    def setUp(self):
        self.session = Session(accessibility=True)

    def tearDown(self):
        self.session.close()

    def test_a_book_with_chapters_and_breaks_is_scanned_and_listed(self):
        track_text_from_yesterday(self.session, "Chaptered Book.fodt", chaptered_document())
        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)
        page.wait_text(re.compile(r"^\d{3}$"), id="txtTotal", timeout=60)

        page.press("toggle button", "Edit")
        page.wait_text(FOUND, id="lblScanStatus", timeout=120)
        page.wait_text(CHECKED, id="paDone", timeout=120)
        page.press("push button", "Skip", within={"role": "dialog", "name": "How Quillbrook works"}, timeout=30)
        page.wait_gone("dialog", "How Quillbrook works")

        page.press("push button", "Scan again")
        page.wait_text(re.compile(r"^Detected 3 chapters and 2 scene breaks\. Done in \d+\.\d seconds\.$"),
                       id="lblScanStatus", timeout=120)
        page.wait_text(re.compile(r"^All \d{3} words are covered by a Chapter marker$"), id="lblMarkerCoverage")

        page.press("push button", "Bird\u2019s Eye settings \u25be")
        page.find(text=re.compile(r"^Markers \(5\)$"))
        listed = page.text(id="markerDetails")
        found = [listed.find(label) for label in ("Chapter One", "***", "Chapter Two", "Chapter Three", "***")]
        self.assertNotIn(-1, found, listed)
        self.assertEqual(found[:4], sorted(found[:4]), listed)

        # The card in view, the drawer open on its list.
        page.focus("push button", "Scan again")
        self.session.keep_screenshot("birds-eye-card-in-program.png", settle=1)

        # The checks take the chapters: the scope control offers each chapter and its scenes.
        page.press("toggle button", re.compile(r"^Pass 3, Sentences "))
        scenes = {"role": "combo box", "name": "Scene"}
        page.find(**scenes, timeout=60)
        self.assertEqual([item.name for item in page.find_all("menu item", within=scenes)],
                         ["Ch. 1 \u00b7 Scene 1", "Ch. 1 \u00b7 Scene 2", "Ch. 2",
                          "Ch. 3 \u00b7 Scene 1", "Ch. 3 \u00b7 Scene 2"])
        # Structure rates the chapters against each other: three of one length pace evenly.
        page.press("toggle button", re.compile(r"^Pass 1, Structure "))
        page.find("push button", "Pacing per chapter (good): Even", timeout=60)
        page.find("push button", re.compile(r"^Chapter openings \((good|could be better|needs work)\): "))
        self.session.keep_screenshot("birds-eye-structure-in-program.png", settle=1)
        self.assertEqual(program.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
