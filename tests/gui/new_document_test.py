"""The new-document watcher in the real program: a Word document saved into
~/Documents while the program runs brings its hidden window forward without
taking the focus from the application the writer is typing in, and the page
asks whether to track it; a document that was there at the start and an
editor's lock file do not."""

import os
import re
import subprocess
import time
import unittest
import zipfile

import built
from page import Page
from program import Program
from session import Session, wait_for

BINARY = built.program()


def save_word_document(path, text):
    """A small Word document, written beside its place and moved in, as Word saves."""
    temp = os.path.join(os.path.dirname(path), ".saving-" + os.path.basename(path))
    with zipfile.ZipFile(temp, "w") as z:
        z.writestr("[Content_Types].xml", "<Types/>")
        z.writestr("word/document.xml",
                   "<w:document><w:body><w:p><w:r><w:t>" + text + "</w:t></w:r></w:p></w:body></w:document>")
    os.rename(temp, path)


class NewDocument(unittest.TestCase):
    def setUp(self):
        self.session = Session(window_manager=True, accessibility=True)
        self.documents = os.path.join(self.session.home, "Documents")
        os.makedirs(self.documents)
        self.before = os.path.join(self.documents, "Before.docx")
        save_word_document(self.before, "Already here.")
        os.makedirs(self.session.data_folder)
        open(self.session.data_file("welcomed"), "w").close()

    def tearDown(self):
        self.session.close()

    def active_window(self):
        return self.session.run(["xdotool", "getactivewindow"]).stdout.strip()

    def stacking(self):
        out = self.session.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"]).stdout
        return [int(w, 16) for w in out.split("#")[-1].replace(",", " ").split()] if "#" in out else []

    def test_a_new_document_brings_the_window_forward_without_the_focus(self):
        program = Program(self.session, BINARY).wait_started()
        self.session.run(["wmctrl", "-c", "Quillbrook"])
        wait_for(lambda: program.window() is None, timeout=10, what="the window to hide")

        # The writer is typing in another application.
        self.session.spawn(["xmessage", "-name", "editor", "-title", "Editor", "Writing in another editor"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        editor = wait_for(lambda: self.session.run(
            ["xdotool", "search", "--onlyvisible", "--name", "^Editor$"]).stdout.split(), what="the editor")[-1]
        self.session.run(["xdotool", "windowactivate", "--sync", editor])
        wait_for(lambda: self.active_window() == editor, what="the editor to have the focus")

        # A save of a document that was there at the start, and a lock file: nothing.
        save_word_document(self.before, "Saved again.")
        save_word_document(os.path.join(self.documents, "~$apter Two.docx"), "lock")
        time.sleep(4)  # a burst ends 1.5 s after its last file event
        self.assertIsNone(program.window())

        # A new document: the window comes forward, the focus stays.
        save_word_document(os.path.join(self.documents, "Chapter Two.docx"), "The second chapter.")
        window = wait_for(program.window, timeout=20, what="the window to come forward")
        self.assertEqual(self.active_window(), editor)
        stacking = self.stacking()
        self.assertGreater(stacking.index(int(window)), stacking.index(int(editor)))
        # The page heard of it: the document bar asks.
        page = Page(self.session)
        page.find(text=re.compile(re.escape(
            "You created \u201cChapter Two\u201d (Word document). Track it with Quillbrook?")), timeout=20)
        self.assertEqual(self.active_window(), editor)

        # The page draws again once the window is back.
        self.session.keep_screenshot("new-document-window-forward.png", settle=3)
        # Offered, so the program takes it when the writer says Track.
        page.press("push button", "Track")
        page.find(text=re.compile(re.escape("a manuscript with \u201cChapter Two\u201d")), timeout=20)
        self.assertEqual(program.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
