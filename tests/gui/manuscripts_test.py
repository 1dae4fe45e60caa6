"""Manuscripts in the real program, through the accessibility bus: a stored
manuscript's name heads the Today card of the documents it holds; a new one
made in All Manuscripts from two documents counts them as one book."""

import json
import os
import re
import sys
import time
import unittest
from urllib.parse import quote

from documents import flat_document, save_by_rename, seed_tracked
from page import Page
from program import Program
from session import Session, wait_for

BINARY = sys.argv.pop(1)
TAB_ORIGIN = "https://documents.quillbrook.invalid"
PANEL = {"role": "landmark", "name": "All Manuscripts"}


def doc_key(path):
    return f"url:{TAB_ORIGIN}/odt/{quote(path, safe='')}"


class Manuscripts(unittest.TestCase):
    def setUp(self):
        self.session = Session(accessibility=True)
        folder = os.path.join(self.session.root, "docs")
        words = {"Chapter One": 1200, "Chapter Two": 800, "Sequel One": 300, "Sequel Two": 450}
        self.paths = {name: os.path.join(folder, name + ".fodt") for name in words}
        yesterday = time.time() - 86400
        for name, count in words.items():
            save_by_rename(self.paths[name], flat_document(count))
            os.utime(self.paths[name], (yesterday, yesterday))
        seed_tracked(self.session, list(self.paths.values()), active=self.paths["Chapter One"])
        day = time.strftime("%Y-%m-%d", time.localtime(yesterday))
        with open(self.session.data_file("ext-local.json"), "w") as f:
            json.dump({
                "manuscripts": [{
                    "id": "ms1", "name": "The Harbour Book", "goal": 50000, "dailyGoal": 500, "reminders": [],
                    "docKeys": [doc_key(self.paths["Chapter One"]), doc_key(self.paths["Chapter Two"])],
                }],
                # Written in yesterday, so the form offers it.
                "tabState_" + doc_key(self.paths["Sequel Two"]): {
                    "history": {day: 450}, "writeActivityHistory": {day: True}, "docTitle": "Sequel Two"},
            }, f)

    def tearDown(self):
        self.session.close()

    def stored(self):
        return json.loads(self.session.data_text("ext-local.json") or "{}").get("manuscripts", [])

    def test_manuscripts_head_their_documents(self):
        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)
        page.wait_text("1,200", id="txtTotal", timeout=30)
        page.wait_text("The Harbour Book", id="currentDocTitle", timeout=30)
        page.wait_text("2,000 of 50,000 words", id="overallCaption", timeout=30)
        self.assertEqual(page.find("entry", id="dailyGoalInput").text, "500")

        # A new manuscript of two documents, made in All Manuscripts.
        page.select("Sequel One", id="qb-doc-picker")
        page.wait_text("Sequel One", id="currentDocTitle", timeout=30)
        page.press("combo box", "\u2630")
        page.press("menu item", "All Manuscripts")
        page.press("push button", "+ New manuscript", within=PANEL)
        form = {"role": "form", "name": "New manuscript"}
        page.find(text="In this manuscript:", within=form)
        page.press("check box", re.compile("^Sequel Two"), within=form)
        page.find(text=re.compile("^In this manuscript, in chapter order"), within=form)
        page.type_text("Harbour Sequel", "entry", re.compile("^Name"), within=form)
        page.press("push button", "Save", within=form)
        made = wait_for(lambda: [m for m in self.stored() if m["name"] == "Harbour Sequel"], what="the manuscript stored")
        self.assertEqual(made[0]["docKeys"], [doc_key(self.paths["Sequel One"]), doc_key(self.paths["Sequel Two"])])
        page.find("heading", "Harbour Sequel", within=PANEL)
        page.wait_text("Harbour Sequel", id="currentDocTitle", timeout=30)
        page.wait_text("750 of 80,000 words", id="overallCaption", timeout=30)
        shots = os.environ.get("QB_SCREENSHOT_DIR")
        if shots:
            os.makedirs(shots, exist_ok=True)
            self.session.screenshot(os.path.join(shots, "all-manuscripts.png"))
        self.assertEqual(program.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
