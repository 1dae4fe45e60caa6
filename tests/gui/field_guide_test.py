"""The Field Guide in the real program, used through the accessibility bus
as a person would: on the story, after the checks have read it, two of its
people tracked after the Characters scan (Bird's Eye has scanned the
chapters by itself), "Download for Word" on the Plan
tab saves "<title> - Field Guide.docx" through the native Save dialog, a
zip whose document holds each tracked character's heading, and "Download
as Markdown" saves the same guide as Markdown."""

import os
import re
import unittest
import xml.etree.ElementTree as ET
import zipfile

import built
from documents import story_document, track_text_from_yesterday
from page import Page
from program import Program
from save_dialog import SAVE_DIALOG, save_as
from session import Session

BINARY = built.program()
DONE = re.compile(r"^\u2713 Checked the whole book at \d{1,2}[:.]\d{2}")
W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
PEOPLE = ["Teodora", "Brannock"]


def headings(document_xml, style):
    """The texts of the paragraphs of one style, in order."""
    body = ET.fromstring(document_xml).find(W + "body")
    out = []
    for p in body.iter(W + "p"):
        given = p.find(f"{W}pPr/{W}pStyle")
        if given is not None and given.get(W + "val") == style:
            out.append("".join(t.text or "" for t in p.iter(W + "t")))
    return out


class FieldGuide(unittest.TestCase):
    def setUp(self):
        self.session = Session(window_manager=True, accessibility=True)
        track_text_from_yesterday(self.session, "Harbour Story.fodt", story_document())

    def tearDown(self):
        self.session.close()

    def download(self, page, button, extension):
        """Presses a download button and answers the Save dialog with the
        name it suggests, in the session's folder; answers the path."""
        page.press("push button", button)
        suggested = page.find(text=re.compile(r" - Field Guide\." + extension + "$"), within=SAVE_DIALOG)
        name = re.search(r"\S.* - Field Guide\." + extension + "$", suggested.text or suggested.name).group(0)
        self.assertEqual(name, "Harbour Story - Field Guide." + extension)
        path = os.path.join(self.session.root, name)
        save_as(page, path)
        return path

    def test_both_downloads_hold_the_tracked_characters(self):
        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)
        page.wait_text(re.compile(r"^\d{3}$"), id="txtTotal", timeout=60)
        page.press("toggle button", "Edit")
        page.wait_text(DONE, id="paDone", timeout=120)
        # The tour starts by itself with the first checks: skipped here.
        page.press("push button", "Skip", within={"role": "dialog", "name": "How Quillbrook works"}, timeout=30)
        page.wait_gone("dialog", "How Quillbrook works")
        page.press("push button", "Scan characters")
        page.wait_text(re.compile(r"^Found \d+ candidate"), id="lblCharacterStatus", timeout=120)
        for name in PEOPLE:
            page.type_text(name, name="Track a word or phrase")
            page.press("push button", "Track")

        page.press("toggle button", "Plan")
        page.find("push button", "Download for Word")
        self.session.keep_screenshot("field-guide.png", settle=1)
        docx = self.download(page, "Download for Word", "docx")
        page.wait_text("Saved, for Word, Google Docs, Pages, LibreOffice or OpenOffice.", id="bibleStatus")
        with zipfile.ZipFile(docx) as z:
            self.assertIsNone(z.testzip())
            self.assertEqual(z.namelist(), ["[Content_Types].xml", "_rels/.rels", "word/_rels/document.xml.rels",
                                            "word/document.xml", "word/styles.xml"])
            document = z.read("word/document.xml")
        self.assertEqual(headings(document, "Title"), ["Harbour Story"])
        self.assertEqual(headings(document, "Heading2"), PEOPLE)
        self.assertIn("Characters and what you track", headings(document, "Heading1"))

        markdown = self.download(page, "Download as Markdown", "md")
        page.wait_text("Saved as Markdown.", id="bibleStatus")
        with open(markdown, encoding="utf-8") as f:
            text = f.read()
        self.assertTrue(text.startswith("# Harbour Story\n\n_Field Guide, made by Quillbrook on "), text[:80])
        self.assertEqual(re.findall(r"^### (.+)$", text, re.M), PEOPLE)
        self.assertEqual(program.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
