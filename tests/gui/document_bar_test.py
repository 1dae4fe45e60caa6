"""The document bar in the real program, used as a writer would: with nothing
tracked it offers Add; "Choose a file…" answered in the native dialog tracks
a Word document and then an OpenDocument one; the picker switches the shown
document; "On top" takes the window off the top."""

import json
import os
import re
import shutil
import time
import unittest

import built
from documents import flat_document, save_by_rename, seed_tracked
from page import Page
from program import Program
from session import Session, wait_for

BINARY = built.program()
FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures")
BAR = {"role": "tool bar", "name": "Documents"}
ADD_PANEL = {"role": "panel", "name": "Add a document"}


class DocumentBar(unittest.TestCase):
    def setUp(self):
        self.session = Session(window_manager=True, accessibility=True)
        seed_tracked(self.session, [])
        folder = os.path.join(self.session.root, "docs")
        os.makedirs(folder)
        self.word = os.path.join(folder, "lantern.docx")
        shutil.copy(os.path.join(FIXTURES, "word", "lantern.docx"), self.word)
        self.odt = os.path.join(folder, "Harbour.fodt")
        save_by_rename(self.odt, flat_document(300))
        yesterday = time.time() - 86400
        for path in (self.word, self.odt):
            os.utime(path, (yesterday, yesterday))

    def tearDown(self):
        self.session.close()

    def project(self):
        return json.loads(self.session.data_text("project.json") or "{}")

    def choose_file(self, page, path):
        page.press("push button", re.compile("^Add"), within=BAR)
        page.press("push button", "Choose a file\u2026", within=ADD_PANEL)
        dialog = {"role": "file chooser", "name": re.compile("^Track a Scrivener project")}
        wait_for(lambda: "active" in page.find(**dialog).states, what="the file chooser to take the keyboard")
        page.keys("ctrl+l")
        self.type_path(page, dialog, path)
        page.press("push button", "Open", within=dialog)
        page.wait_gone(**dialog)

    @staticmethod
    def type_path(page, dialog, path):
        """Types the path into the chooser's location field and waits until the
        field holds all of it, so Open gets the whole path. The field completes
        names as it is typed; on a loaded machine a completion can land between
        two keys and swallow one, so a field that never shows the path is
        cleared and typed again."""
        for attempt in range(3):
            page.keys("ctrl+a")
            page.type_here(path)
            try:
                page.find(text=path, within=dialog)
                return
            except AssertionError:
                if attempt == 2:
                    raise

    def test_add_switch_and_on_top(self):
        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)
        window = program.window()

        # Nothing tracked: only Add (and On top).
        page.find("push button", "Add a project or document\u2026", within=BAR)
        page.find(text="Nothing tracked yet", within=BAR)
        self.assertFalse(page.exists("combo box", id="qb-doc-picker"))
        self.assertFalse(page.exists("push button", "Remove", within=BAR))

        self.choose_file(page, self.word)
        wait_for(lambda: self.project().get("documents") == [self.word], what="the Word document tracked")
        page.wait_text("lantern", id="currentDocTitle", timeout=30)
        page.find("push button", "Add\u2026", within=BAR)

        self.choose_file(page, self.odt)
        wait_for(lambda: self.project().get("documents") == [self.word, self.odt], what="both documents tracked")
        page.wait_text("Harbour", id="currentDocTitle", timeout=30)
        self.assertEqual(self.project()["active"], self.odt)
        page.find(text="OpenOffice/LibreOffice", within=BAR)

        try:
            page.select("lantern", id="qb-doc-picker")
        except AssertionError:
            print(page.dump())
            raise
        wait_for(lambda: self.project().get("active") == self.word, what="the picked document to be active")
        page.wait_text("lantern", id="currentDocTitle", timeout=30)
        page.find(text="Word", within=BAR)

        self.assertIn("_NET_WM_STATE_ABOVE", self.session.run(["xprop", "-id", window, "_NET_WM_STATE"]).stdout)
        self.assertTrue(page.find("toggle button", "On top", within=BAR).pressed)
        page.press("toggle button", "On top", within=BAR)
        wait_for(lambda: "_NET_WM_STATE_ABOVE" not in self.session.run(
            ["xprop", "-id", window, "_NET_WM_STATE"]).stdout, what="the window to leave the top")
        wait_for(lambda: not page.find("toggle button", "On top", within=BAR).pressed, what="On top released")

        shots = os.environ.get("QB_SCREENSHOT_DIR")
        if shots:
            os.makedirs(shots, exist_ok=True)
            page.press("push button", "Add\u2026", within=BAR)
            page.find("check box", "Ask me when I create a new project or document", within=ADD_PANEL)
            self.session.screenshot(os.path.join(shots, "document-bar.png"))
        self.assertEqual(program.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
