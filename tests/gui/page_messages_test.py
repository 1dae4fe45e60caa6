"""The page's errors, dialogs and window shape in the real program: a
console error of the page reaches quillbrook.log, Settings' POPUP and
SIDEBAR reshape the window at once, and the page's confirm is the program's
own dialog titled "Quillbrook", answered Cancel and then OK."""

import json
import os
import re
import time
import unittest
from urllib.parse import quote

import built
from documents import flat_document, save_by_rename, seed_tracked
from page import Page
from program import Program
from session import Session, wait_for

BINARY = built.program()
SCREEN = (1280, 800)
VELLUM_REFUSED = "console.error: Error: This Vellum book is in a format Quillbrook can\u2019t read yet."


def left_edge(session, window):
    info = session.run(["xwininfo", "-id", window]).stdout
    return int(re.search(r"Absolute upper-left X:\s+(-?\d+)", info).group(1))


class PageMessages(unittest.TestCase):
    def setUp(self):
        self.session = Session(*SCREEN, window_manager=True, accessibility=True)
        folder = os.path.join(self.session.root, "docs")
        self.harbour = os.path.join(folder, "Harbour.fodt")
        save_by_rename(self.harbour, flat_document(500))
        # A book in a format the panel cannot read, counted in the background at start.
        self.vellum = os.path.join(folder, "Newer.vellum")
        os.makedirs(self.vellum)
        with open(os.path.join(self.vellum, "content.vellumcontent"), "w") as f:
            f.write("a format from a later version")
        yesterday = time.time() - 86400
        for path in (self.harbour, os.path.join(self.vellum, "content.vellumcontent"), self.vellum):
            os.utime(path, (yesterday, yesterday))
        seed_tracked(self.session, [self.harbour, self.vellum])
        key = "url:https://documents.quillbrook.invalid/odt/" + quote(self.harbour, safe="")
        with open(self.session.data_file("ext-local.json"), "w") as f:
            json.dump({"manuscripts": [{"id": "ms1", "name": "Harbour", "docKeys": [key]}]}, f)

    def tearDown(self):
        self.session.close()

    def manuscripts(self):
        return json.loads(self.session.data_text("ext-local.json") or "{}").get("manuscripts")

    def test_console_errors_window_shape_and_confirm(self):
        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)
        window = program.window()
        wait_for(lambda: VELLUM_REFUSED in self.session.data_text("quillbrook.log"), what="the console error in the log")

        page.wait_text("Harbour", id="currentDocTitle", timeout=30)
        sidebar_x = wait_for(lambda: (lambda x: x if x > SCREEN[0] // 2 else None)(left_edge(self.session, window)),
                             what="the sidebar at the right edge")
        page.press("combo box", "\u2630")
        page.press("menu item", "Settings")
        page.press("toggle button", "POPUP")
        wait_for(lambda: left_edge(self.session, window) < sidebar_x - 100, what="the window to become a popup")
        wait_for(lambda: json.loads(self.session.data_text("ext-local.json") or "{}").get("interfaceMode") == "popup",
                 what="the popup mode stored")
        page.press("toggle button", "SIDEBAR")
        wait_for(lambda: left_edge(self.session, window) == sidebar_x, what="the window back at the right edge")

        page.press("combo box", "\u2630")
        page.press("menu item", "All Manuscripts")
        dialog = {"role": "alert"}
        titled = lambda: self.session.run(["xdotool", "search", "--onlyvisible", "--name", "^Quillbrook$"]).stdout.split()
        for answer, left in (("Cancel", 1), ("OK", 0)):
            page.press("push button", "Edit", within={"role": "landmark", "name": "All Manuscripts"})
            page.press("push button", "Delete manuscript")
            page.find(text=re.compile("^Delete the manuscript \u201cHarbour\u201d\\?"), within=dialog)
            self.assertEqual(len(titled()), 2, "the dialog is titled Quillbrook, like the window")
            page.press("push button", answer, within=dialog)
            page.wait_gone(**dialog)
            page.find("push button", "+ New manuscript")
            wait_for(lambda: len(self.manuscripts()) == left, what=f"{left} manuscript(s) after {answer}")
        self.assertEqual(program.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
