"""The whole manuscript's checks in the real program: two tracked documents
in a manuscript show, on the Edit tab, the section "The whole manuscript:
<name>"; checking it reads both, checks them as one book and shows the
summary line and each document's numbers."""

import json
import os
import re
import time
import unittest
from urllib.parse import quote

import built
from documents import flat_document_of, save_by_rename, seed_tracked
from page import Page
from program import Program
from session import Session, wait_for

BINARY = built.program()
TAB_ORIGIN = "https://documents.quillbrook.invalid"
CHAPTERS = {
    "Chapter 1": ["The rain came down over the harbour and the boats knocked against the wall.",
                  "She walked slowly along the quay and counted the lanterns."],
    "Chapter 2": ["\u201cWhere have you been?\u201d asked Mara.",
                  "The kitchen smelled of smoke and wet wool, and the kettle ticked on the stove.",
                  "Nobody had written since the station closed."],
}


def doc_key(path):
    return f"url:{TAB_ORIGIN}/odt/{quote(path, safe='')}"


class TheWholeManuscript(unittest.TestCase):
    def setUp(self):
        self.session = Session(accessibility=True)
        folder = os.path.join(self.session.root, "docs")
        self.paths = {name: os.path.join(folder, name + ".fodt") for name in CHAPTERS}
        yesterday = time.time() - 86400
        for name, paragraphs in CHAPTERS.items():
            save_by_rename(self.paths[name], flat_document_of(paragraphs))
            os.utime(self.paths[name], (yesterday, yesterday))
        seed_tracked(self.session, list(self.paths.values()), active=self.paths["Chapter 1"])
        keys = [doc_key(self.paths[name]) for name in CHAPTERS]
        with open(self.session.data_file("ext-local.json"), "w") as f:
            json.dump({
                "manuscripts": [{"id": "ms1", "name": "The Harbour Book", "reminders": [], "docKeys": keys}],
                "tabState_" + keys[0]: {"mode": "edit"},
            }, f)

    def tearDown(self):
        self.session.close()

    def test_two_documents_are_checked_as_one_book(self):
        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)
        page.wait_text(re.compile(r"^(24|52)$"), id="txtTotal", timeout=60)
        page.press("toggle button", "Edit")
        page.wait_text(re.compile(r"^\u2713 Checked the whole book"), id="paDone", timeout=120)
        page.press("push button", "Skip", within={"role": "dialog", "name": "How Quillbrook works"}, timeout=30)
        page.wait_gone("dialog", "How Quillbrook works")

        page.wait_text("The whole manuscript: The Harbour Book", id="msCheckSummary", timeout=30)
        page.press(id="msCheckSummary")
        page.press("push button", "Check the whole manuscript")
        summary = page.find(text=re.compile(r"^2 documents, [\d,]+ words, checked .+\.$"), timeout=120)
        self.assertRegex(summary.text, r"^2 documents, 52 words, checked ")
        page.find(text="Each document")
        page.find("push button", "Check the whole manuscript again")
        stored = wait_for(lambda: json.loads(self.session.data_text("ext-local.json") or "{}").get("msCheck_ms1"),
                          timeout=30, what="the kept check")
        self.assertEqual([d["label"] for d in stored["docs"]], ["Chapter 1", "Chapter 2"])
        # The check's results in view for the picture: the table's last document.
        page.focus("push button", "Chapter 2", within={"role": "table"})
        self.session.keep_screenshot("ms-check-program.png", settle=1)
        self.assertEqual(program.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
