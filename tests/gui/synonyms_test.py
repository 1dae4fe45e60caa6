"""The Synonyms panel in the real program: the quick bar's "Synonyms" opens
it, "happy" typed into its field gives "glad" among its synonyms, read from
the thesaurus built into the program, and pressing "glad" puts it in the
field and shows its own synonyms."""

import unittest

import built
from documents import track_from_yesterday
from page import Page
from program import Program
from session import Session, wait_for

BINARY = built.program()
RESULTS = {"id": "synonymResults"}


class SynonymsInTheRealProgram(unittest.TestCase):
    def setUp(self):
        self.session = Session(accessibility=True)
        track_from_yesterday(self.session, "Harbour Lights.fodt", 1234)

    def tearDown(self):
        self.session.close()

    def test_a_word_typed_gives_synonyms_and_a_synonym_pressed_walks_on(self):
        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)
        page.wait_text("1,234", id="txtTotal", timeout=30)

        self.assertTrue(page.find("toggle button", "Write").pressed)
        page.press("push button", "Synonyms")
        page.wait_text("Type a word above to see synonyms.", id="synonymResults")
        page.type_text("happy", name="Word to look up")
        page.find("push button", "glad", within=RESULTS, timeout=30)
        self.session.keep_screenshot("synonyms-happy.png", settle=1)

        page.press("push button", "glad", within=RESULTS)
        wait_for(lambda: page.find("entry", id="txtSynonymInput").text == "glad", timeout=10, what="glad in the field")
        page.find("push button", "happy", within=RESULTS)
        self.assertFalse(page.exists("push button", "laughing", within=RESULTS))
        self.session.keep_screenshot("synonyms-glad.png", settle=1)
        self.assertEqual(program.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
