"""The story checks in the real program: a tracked past-tense book with one
paragraph of present actions shows Pass 2's "Tense and point of view" row as
one paragraph slip, and opened, the row names the book's tense and quotes the
slipping paragraph; and a book where Mara stands up twice in one paragraph
and has green eyes in one chapter and blue in the next shows Pass 2's
"Continuity slips" row with both, the finding bar opening on the second
"stood up"; and its scene that goes from Anna's head into Mark's shows the
"Head hopping" row as one hop."""

import re
import unittest

import built
from documents import flat_document_of, track_text_from_yesterday
from page import Page
from program import Program
from session import Session

BINARY = built.program()
DONE = re.compile(r"^\u2713 Checked the whole book at \d{1,2}[:.]\d{2}")
# Bird's Eye scans Mara's book by itself after its first check, and finds its chapters and breaks.
SCANNED = re.compile(r"^Detected 2 chapters and 2 scene breaks\. Done in \d+\.\d seconds\.$")
CHECKING = {"role": "panel", "name": "Checking"}
# The first check's done line: the whole book, or once Bird's Eye has found the chapters, a scene of it.
CHECKED = re.compile(r"^\u2713 Checked ")

# A past-tense book told in the third person.
TOLD = [
    "She walked to the door, looked out at the wet street and said nothing to the man who stood by the gate.",
    "He sat by the fire, turned the pages of his book and kept his thoughts to himself while the clock went on.",
    "They went home early, took the long road back and came to the farm as the light began to fade.",
    "The boy came in, turned round, saw the empty room and left again before anyone heard him at the door.",
    "Her aunt stood up, smiled at the girl, gave her a coin and held the door open while she ran out.",
]
SLIP = "She runs to the car. He turns and grabs the bag. She takes the keys and opens the door."
# Mara stands up twice in one paragraph, and her eyes change between chapters.
MARA = [
    "Chapter 1",
    "Mara walked in from the rain. Mara's green eyes were tired.",
    *TOLD,
    "Mara stood up. The rain went on against the glass. Mara stood up.",
    "Chapter 2",
    *TOLD,
    "Mara came back to the house. Mara's blue eyes shone.",
    # A scene in Anna's head that goes once into Mark's.
    "* * *",
    "Anna walked in. She sat. Anna looked up. She smiled. Mark came. He sat. Mark looked. He nodded.",
    "* * *",
    "Anna knew the road. Anna wondered where it went. Mark realised he was lost.",
]


class StoryChecksInTheRealProgram(unittest.TestCase):
    def setUp(self):
        self.session = Session(accessibility=True)

    def tearDown(self):
        self.session.close()

    def test_a_present_tense_paragraph_in_a_past_tense_book_is_one_slip(self):
        paragraphs = TOLD + TOLD[:2] + [SLIP] + TOLD[2:] + TOLD
        track_text_from_yesterday(self.session, "Told Book.fodt", flat_document_of(paragraphs))
        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)
        page.wait_text(re.compile(r"^\d{3}$"), id="txtTotal", timeout=60)

        page.press("toggle button", "Edit")
        page.wait_text(DONE, id="paDone", timeout=120)
        # The tour starts by itself with the first checks: skipped here.
        page.press("push button", "Skip", within={"role": "dialog", "name": "How Quillbrook works"}, timeout=30)
        page.wait_gone("dialog", "How Quillbrook works")
        page.press("toggle button", re.compile(r"^Pass 2, Scenes "))
        page.press("push button", re.compile(r"^Tense and point of view \(.+\): 1 paragraph slip$"))
        page.find(text="Written in past tense, third person.")
        # The slipping paragraph's line steps to it in the text.
        page.find("push button", re.compile(r"She runs to the car\. He turns and grabs the"))
        # The web view paints the opened row a moment after its tree changes.
        self.session.keep_screenshot("story-checks-tense.png", settle=1)
        self.assertEqual(program.terminate(), 0)

    def test_continuity_slips_and_a_head_hop(self):
        track_text_from_yesterday(self.session, "Mara Book.fodt", flat_document_of(MARA))
        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)
        page.wait_text(re.compile(r"^\d{3}$"), id="txtTotal", timeout=60)

        page.press("toggle button", "Edit")
        page.wait_text(CHECKED, id="paDone", timeout=120)
        page.press("push button", "Skip", within={"role": "dialog", "name": "How Quillbrook works"}, timeout=30)
        page.wait_gone("dialog", "How Quillbrook works")
        page.wait_text(SCANNED, id="lblScanStatus", timeout=120)
        # With chapters found the checks look at a scene at a time: the rows below are the whole book's.
        page.press("toggle button", re.compile(r"^Pass 2, Scenes "))
        page.press("toggle button", "Book", within=CHECKING)
        page.press("push button", re.compile(r"^Continuity slips \(.+\): 2 slips to look at$"), timeout=60)
        page.find("push button", re.compile("^Mara\u2019s eyes: green, blue"), timeout=60)
        # The chip steps to the second "stood up", never to the first.
        page.press("push button", re.compile(r"^Mara gets up twice\d*$"))
        page.wait_text("1 of 1", id="findingBarAt", timeout=30)
        page.wait_text("Mara already stood up earlier in this paragraph.", id="findingBarLabel")
        self.session.keep_screenshot("story-checks-continuity.png", settle=1)
        page.press("push button", re.compile(r"^Head hopping \(.+\): 1 hop to look at$"))
        page.find("push button", re.compile("^Anna \u2192 Mark"))
        self.session.keep_screenshot("story-checks-head-hop.png", settle=1)
        self.assertEqual(program.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
