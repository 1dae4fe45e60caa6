"""Manuscripts in the real program, through the accessibility bus: a stored
manuscript's name heads the Today card of the documents it holds."""

import json
import os
import sys
import time
import unittest
from urllib.parse import quote

from documents import flat_document, save_by_rename, seed_tracked
from page import Page
from program import Program
from session import Session

BINARY = sys.argv.pop(1)
TAB_ORIGIN = "https://documents.quillbrook.invalid"


def doc_key(kind, path):
    return f"url:{TAB_ORIGIN}/{kind}/{quote(path, safe='')}"


class Manuscripts(unittest.TestCase):
    def setUp(self):
        self.session = Session(accessibility=True)
        folder = os.path.join(self.session.root, "docs")
        self.one = os.path.join(folder, "Chapter One.fodt")
        self.two = os.path.join(folder, "Chapter Two.fodt")
        save_by_rename(self.one, flat_document(1200))
        save_by_rename(self.two, flat_document(800))
        yesterday = time.time() - 86400
        for path in (self.one, self.two):
            os.utime(path, (yesterday, yesterday))
        seed_tracked(self.session, [self.one, self.two])
        with open(self.session.data_file("ext-local.json"), "w") as f:
            json.dump({"manuscripts": [{
                "id": "ms1", "name": "The Harbour Book", "goal": 50000, "dailyGoal": 500, "reminders": [],
                "docKeys": [doc_key("odt", self.one), doc_key("odt", self.two)],
            }]}, f)

    def tearDown(self):
        self.session.close()

    def test_a_manuscript_heads_its_documents(self):
        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)
        page.wait_text("1,200", id="txtTotal", timeout=30)
        page.wait_text("The Harbour Book", id="currentDocTitle", timeout=30)
        page.wait_text("2,000 of 50,000 words", id="overallCaption", timeout=30)
        self.assertEqual(page.find("entry", id="dailyGoalInput").text, "500")
        self.assertEqual(program.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
