"""Missing and moved documents in the real program: a tracked document whose
file is not there at start is counted once it appears and the writer presses
Retry, its saves are counted from then on, and when it is moved to another
folder of the home folder the program follows it there, saying so in the bar
for a while and in the log as information, and taking its writing minutes
and goal-met days with it."""

import datetime
import json
import os
import re
import unittest
import urllib.parse

import built
from documents import flat_document, save_by_rename, seed_tracked
from page import Page
from program import Program
from session import Session, wait_for

BINARY = built.program()


class MissingAndMoved(unittest.TestCase):
    def setUp(self):
        self.session = Session(accessibility=True)
        self.home = self.session.home
        self.document = os.path.join(self.home, "Documents", "Later.fodt")
        os.makedirs(os.path.dirname(self.document))
        seed_tracked(self.session, [self.document])
        # A goal met here the day before.
        yesterday = (datetime.date.today() - datetime.timedelta(days=1)).isoformat()
        with open(self.session.data_file("ext-local.json"), "w", encoding="utf-8") as f:
            json.dump({"goalMetDays": {self.key(self.document): {yesterday: True}}}, f)

    def tearDown(self):
        self.session.close()

    @staticmethod
    def key(path):
        return "url:https://documents.quillbrook.invalid/odt/" + urllib.parse.quote(path, safe="")

    def local(self):
        try:
            return json.loads(self.session.data_text("ext-local.json") or "{}")
        except json.JSONDecodeError:
            return {}

    def project(self):
        return json.loads(self.session.read_data("project.json"))

    def today_total(self):
        """Today's count in the shown document's stored record, or None."""
        try:
            area = json.loads(self.session.data_text("ext-local.json") or "{}")
        except json.JSONDecodeError:
            return None
        today = datetime.date.today().isoformat()
        totals = [v.get("history", {}).get(today) for k, v in area.items() if k.startswith("tabState_url:")]
        return totals[-1] if totals else None

    def test_found_again_then_followed_after_a_move(self):
        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)
        page.wait_text("Can\u2019t read this page", id="txtTotal", timeout=30)

        # The file appears: the next read finds it, watches it and counts it.
        save_by_rename(self.document, flat_document(1234))
        # The program may read it again by itself first, and Retry goes.
        try:
            page.press("push button", "↻ Retry", timeout=2)
        except LookupError:
            pass
        page.wait_text("1,234", id="txtTotal", timeout=30)

        # Its saves are seen from now on.
        save_by_rename(self.document, flat_document(1334))
        page.wait_text("1,334", id="txtTotal", timeout=30)
        wait_for(lambda: self.today_total() == 1334, what="today's total stored")
        today = datetime.date.today().isoformat()
        wait_for(lambda: self.key(self.document) in self.local().get("writingTime", {}).get(today, {}),
                 what="the saves noted as minutes of writing")

        # Moved within the home folder: followed there, and still counted.
        moved = os.path.join(self.home, "Archive", "Later.fodt")
        os.makedirs(os.path.dirname(moved))
        os.rename(self.document, moved)
        wait_for(lambda: self.project()["documents"] == [moved], timeout=30, what="the list to follow the move")
        self.assertEqual(self.project()["active"], moved)
        self.assertIn(moved, self.project()["known"])
        page.wait_text("1,334", id="txtTotal", timeout=30)
        # Its minutes and goal days are kept under its new place.
        wait_for(lambda: list(self.local().get("writingTime", {}).get(today, {})) == [self.key(moved)],
                 timeout=15, what="the minutes to follow the move")
        self.assertEqual(list(self.local()["goalMetDays"]), [self.key(moved)])
        # The bar says where it went, still after the read that counted it there.
        note = f"\u201cLater\u201d moved to {os.path.dirname(moved)}. Counting it there."
        page.find(text=note, timeout=30)
        self.session.keep_screenshot("moved-document-followed.png", settle=1)
        self.assertTrue(page.exists(text=note), "the note outlasts the read")
        log = self.session.data_text("quillbrook.log")
        self.assertIn("info: " + note, log)
        self.assertNotRegex(log, re.compile("error: .*moved to"))
        page.wait_gone(text=note, timeout=20)
        save_by_rename(moved, flat_document(1400))
        page.wait_text("1,400", id="txtTotal", timeout=30)
        self.assertEqual(program.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
