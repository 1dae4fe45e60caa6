"""A large project in the real program: well over a hundred tracked documents
saved at the same moment, again and again. Every document's record must hold
its own count (never another document's), and the program must stay up.
Then the web view's process is killed, as the out-of-memory killer would: the
page comes back by itself and counts again."""

import datetime
import json
import os
import signal
import time
import unittest
import urllib.parse

import built
from documents import flat_document, save_by_rename, seed_tracked
from program import Program
from session import Session, wait_for

BINARY = built.program()
DOCUMENTS = 120
ROUNDS = 3
ORIGIN = "https://documents.quillbrook.invalid"


def record_key(path):
    return "tabState_url:" + ORIGIN + "/odt/" + urllib.parse.quote(path, safe="-_.!~*'()")


def words_for(index, round_):
    """Each document its own count in each round, so a count filed under the
    wrong document always shows."""
    return 40 + 3 * index + 1000 * round_


class ManyDocuments(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = Session()
        folder = os.path.join(cls.session.root, "docs")
        os.makedirs(folder)
        cls.documents = [os.path.join(folder, f"Chapter-{i:03}.fodt") for i in range(DOCUMENTS)]
        yesterday = time.time() - 86400
        for i, path in enumerate(cls.documents):
            save_by_rename(path, flat_document(words_for(i, 0)))
            os.utime(path, (yesterday, yesterday))
        seed_tracked(cls.session, cls.documents)
        cls.program = Program(cls.session, BINARY).wait_started()

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

    def area(self):
        try:
            return json.loads(self.session.data_text("ext-local.json") or "{}")
        except json.JSONDecodeError:
            return {}

    def todays_counts(self):
        today = datetime.date.today().isoformat()
        area = self.area()
        return [area.get(record_key(p), {}).get("history", {}).get(today) for p in self.documents]

    def wait_for_round(self, round_):
        expected = [words_for(i, round_) for i in range(DOCUMENTS)]

        def settled():
            self.assertTrue(self.program.alive(), "the program ended")
            return self.todays_counts() == expected
        try:
            wait_for(settled, timeout=120, step=0.5, what=f"every document's own count in round {round_}")
        except AssertionError:
            counts = self.todays_counts()
            wrong = [(i, c, e) for i, (c, e) in enumerate(zip(counts, expected)) if c != e]
            raise AssertionError(f"{len(wrong)} records without their own count, e.g. {wrong[:5]}")

    def test_1_every_record_holds_its_own_count_after_saves_all_at_once(self):
        self.wait_for_round(0)
        for round_ in range(1, ROUNDS + 1):
            for i, path in enumerate(self.documents):
                save_by_rename(path, flat_document(words_for(i, round_)))
            self.wait_for_round(round_)
        self.session.keep_screenshot("many-documents.png")

    def test_2_a_killed_page_process_comes_back_and_counts_again(self):
        page_process = self.program.page_process
        victim = wait_for(page_process, timeout=30, what="the page's process")
        os.kill(victim, signal.SIGKILL)
        wait_for(lambda: "window: the page's process ended (it crashed); loading the page again"
                 in self.session.data_text("quillbrook.log"), timeout=30, what="the log line")
        wait_for(lambda: page_process() not in (None, victim), timeout=30, what="a new page process")
        shown = self.documents[0]
        save_by_rename(shown, flat_document(7777))
        today = datetime.date.today().isoformat()
        wait_for(lambda: self.area().get(record_key(shown), {}).get("history", {}).get(today) == 7777,
                 timeout=60, what="the shown document counted after the page came back")
        self.assertTrue(self.program.alive())


if __name__ == "__main__":
    unittest.main()
