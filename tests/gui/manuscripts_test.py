"""Manuscripts in the real program, through the accessibility bus: a stored
manuscript's name and total head the Today card of the documents it holds,
with the words a day its due date asks; a new one made in All Manuscripts
from two documents (the form offering every tracked document, its buttons
named in words) counts them as one book; a Word document created in
~/Documents brings the bar's question, and Track, then Create, makes a
manuscript holding it."""

import datetime
import json
import math
import os
import re
import shutil
import time
import unittest
from urllib.parse import quote

import built
from documents import flat_document, save_by_rename, seed_tracked
from page import Page
from program import Program
from session import Session, wait_for

BINARY = built.program()
TAB_ORIGIN = "https://documents.quillbrook.invalid"
PANEL = {"role": "landmark", "name": "All Manuscripts"}
FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures")


def doc_key(path, kind="odt"):
    return f"url:{TAB_ORIGIN}/{kind}/{quote(path, safe='')}"


def writing_days_until(due, weekdays):
    """The days from today up to and including `due` that fall on `weekdays` (0 = Monday)."""
    today = datetime.date.today()
    return sum(1 for n in range((due - today).days + 1) if (today + datetime.timedelta(days=n)).weekday() in weekdays)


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
        # The folder new documents are looked for in.
        self.documents = os.path.join(self.session.home, "Documents")
        os.makedirs(self.documents)
        day = time.strftime("%Y-%m-%d", time.localtime(yesterday))
        self.due = datetime.date.today() + datetime.timedelta(days=30)
        with open(self.session.data_file("ext-local.json"), "w") as f:
            json.dump({
                "manuscripts": [{
                    "id": "ms1", "name": "The Harbour Book", "goal": 50000, "dailyGoal": 500, "reminders": [],
                    "docKeys": [doc_key(self.paths["Chapter One"]), doc_key(self.paths["Chapter Two"])],
                    "dueDate": self.due.isoformat(), "writeDays": ["Mon", "Wed", "Fri"],
                }],
                # Counted yesterday but never written in: tracked, so the form offers it all the same.
                "tabState_" + doc_key(self.paths["Sequel Two"]): {"history": {day: 450}, "docTitle": "Sequel Two"},
            }, f)

    def tearDown(self):
        self.session.close()

    def stored(self):
        return json.loads(self.session.data_text("ext-local.json") or "{}").get("manuscripts", [])

    def test_manuscripts_head_their_documents(self):
        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)
        # Chapter One (1,200 words) shows the book's name and total over both chapters.
        page.wait_text("The Harbour Book", id="currentDocTitle", timeout=30)
        page.wait_text("2,000", id="txtTotal", timeout=30)
        page.wait_text("2,000 of 50,000 words", id="overallCaption", timeout=30)
        self.assertEqual(page.find("entry", id="dailyGoalInput").text, "500")
        per_day = math.ceil(48000 / writing_days_until(self.due, {0, 2, 4}))
        due_line = re.compile(rf"To finish by your due date \([^)]*\b{self.due.day}\b[^)]*{self.due.year}\): "
                              rf"about {per_day:,} words per writing day\.$")
        wait_for(lambda: due_line.search(page.text(id="estimateText")), timeout=15, step=0.3,
                 what="the due date's words per writing day")
        self.session.keep_screenshot("manuscript-today-card.png", settle=1)

        # A new manuscript of two documents, made in All Manuscripts.
        page.select("Sequel One", id="qb-doc-picker")
        page.wait_text("Sequel One", id="currentDocTitle", timeout=30)
        page.press("combo box", "\u2630")
        page.press("menu item", "All Manuscripts")
        page.press("push button", "+ New manuscript", within=PANEL)
        form = {"role": "form", "name": "New manuscript"}
        page.find(text="In this manuscript:", within=form)
        page.find(text="Add another document:", within=form)
        page.press("check box", re.compile("^Sequel Two"), within=form)
        page.find(text=re.compile("^In this manuscript, in chapter order"), within=form)
        # The buttons beside each chosen document are named in words; Sequel Two goes first.
        page.press("push button", "Move earlier", within={"role": "list item", "text": re.compile("^2\\. Sequel Two")})
        page.type_text("Harbour Sequel", "entry", re.compile("^Name"), within=form)
        page.press("push button", "Save", within=form)
        made = wait_for(lambda: [m for m in self.stored() if m["name"] == "Harbour Sequel"], what="the manuscript stored")
        self.assertEqual(made[0]["docKeys"], [doc_key(self.paths["Sequel Two"]), doc_key(self.paths["Sequel One"])])
        page.find("heading", "Harbour Sequel", within=PANEL)
        page.wait_text("Harbour Sequel", id="currentDocTitle", timeout=30)
        page.wait_text("750 of 80,000 words", id="overallCaption", timeout=30)
        self.session.keep_screenshot("all-manuscripts.png")
        page.press("push button", "Close", within=PANEL)

        # A new document: the question, Track, and a new manuscript for it.
        created = os.path.join(self.documents, "New Chapter.docx")
        shutil.copy(os.path.join(FIXTURES, "word", "lantern.docx"), created)
        question = {"role": "panel", "name": "New document"}
        page.find(text="You created \u201cNew Chapter\u201d (Word document). Track it with Quillbrook?",
                  within=question, timeout=30)
        page.press("push button", "Track", within=question)
        offer = {"role": "panel", "name": "Manuscript"}
        page.find(text="Add \u201cNew Chapter\u201d to a manuscript?", within=offer)
        page.select("New manuscript\u2026", within=offer)
        page.find("entry", re.compile("^Name of the new manuscript"), within=offer)
        page.press("push button", "Create", within=offer)
        made = wait_for(lambda: [m for m in self.stored() if m["name"] == "New Chapter"], what="the offer's manuscript")
        self.assertEqual(made[0]["docKeys"], [doc_key(created, "docx")])
        self.assertEqual((made[0]["goal"], made[0]["dailyGoal"]), (80000, 1000))
        page.wait_gone("push button", "Create", within=offer)
        self.assertEqual(program.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
