"""The Places and Glossary cards in the real program: a tracked book of two
chapters, "Scan places" finds its three places, two of them ticked show in
the chapter grid where the book names them; a glossary of two lines pasted
on the Plan tab is kept as the writer's own and is there again after a
restart."""

import re
import unittest

import built
from documents import flat_document_of, only_record, seed_chapters, track_text_from_yesterday
from page import Page
from program import Program
from session import Session, wait_for

BINARY = built.program()
DONE = re.compile(r"^\u2713 Checked the whole book at \d{1,2}[:.]\d{2}")

ONE = ["Chapter One",
       "Teodora walked down to Harrowgate before the rain. She waited in Harrowgate all morning.",
       "Later she sat at the Crown with Brannock. In Harrowgate the bells rang. They ate at the Crown."]
TWO = ["Chapter Two",
       "They rode out to Kestrel. In Kestrel the wind blew hard. They camped in Kestrel that night.",
       "Teodora thought of the Crown."]
PASTED = ["glimmerstone: a stone that glows in the dark", "marrowfin \u2013 a fish of the northern tides"]


def words(paragraphs):
    return sum(len(p.split()) for p in paragraphs)


class PlacesAndGlossaryInTheRealProgram(unittest.TestCase):
    def setUp(self):
        self.session = Session(accessibility=True)

    def tearDown(self):
        self.session.close()

    def test_places_found_ticked_and_gridded_and_a_pasted_glossary_kept(self):
        path = track_text_from_yesterday(self.session, "Harbour.fodt", flat_document_of(ONE + TWO))
        seed_chapters(self.session, path, [("Chapter One", words(ONE)), ("Chapter Two", words(ONE + TWO))])
        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)
        page.wait_text(str(words(ONE + TWO)), id="txtTotal", timeout=60)
        page.press("toggle button", "Edit")
        page.wait_text(DONE, id="paDone", timeout=120)

        page.press("push button", "Scan places")
        page.wait_text("Found 3 place names.", id="lblPlacesStatus", timeout=60)
        page.press("check box", re.compile(r"^Harrowgate"))
        page.press("check box", re.compile(r"^Kestrel"))
        cells = wait_for(lambda: [n.name for n in page.find_all("image", re.compile(r"^(Harrowgate|Kestrel) (in|not in) "))]
                         if len(page.find_all("image", re.compile(r"^(Harrowgate|Kestrel) (in|not in) "))) == 4 else None,
                         timeout=30, what="the grid's four cells")
        self.assertEqual(cells, ["Harrowgate in Chapter One: 3", "Harrowgate not in Chapter Two",
                                 "Kestrel not in Chapter One", "Kestrel in Chapter Two: 3"])
        self.session.keep_screenshot("places-grid.png", settle=1)

        page.press("toggle button", "Plan")
        page.press("push button", "Paste a glossary")
        page.type_text(PASTED[0], name="Your glossary, one word a line", replace=False)
        page.keys("Return")
        page.type_here(PASTED[1])
        page.find(text=" ".join(PASTED), name="Your glossary, one word a line")
        page.press("push button", "Add these")
        page.find("push button", re.compile(r"^glimmerstone\s*not in the book yet\s*\u2713 Yours$"), timeout=30)
        page.find("push button", re.compile(r"^marrowfin\s*not in the book yet\s*\u2713 Yours$"))
        self.session.keep_screenshot("places-glossary.png", settle=1)
        glossary = wait_for(lambda: (only_record(self.session) or {}).get("glossary"), timeout=30,
                            what="the glossary in the record")
        self.assertEqual(glossary, [
            {"word": "glimmerstone", "def": "a stone that glows in the dark", "accepted": True, "also": []},
            {"word": "marrowfin", "def": "a fish of the northern tides", "accepted": True, "also": []},
        ])
        self.assertEqual(program.terminate(), 0)

        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)
        page.wait_text(str(words(ONE + TWO)), id="txtTotal", timeout=60)
        page.press("toggle button", "Plan")
        page.find("push button", re.compile(r"^glimmerstone.*\u2713 Yours$"), timeout=30)
        page.find("push button", re.compile(r"^marrowfin.*\u2713 Yours$"))
        self.assertEqual(program.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
