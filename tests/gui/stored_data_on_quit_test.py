"""The panel's stored data in the real program when the disk refuses it: a
count that cannot be saved shows "Couldn’t save: …" in the document bar and
is tried again; when the writer quits from the tray before the next try, the
program writes the change on its way out, so nothing counted is lost."""

import datetime
import os
import re
import time
import unittest

import built
from documents import flat_document, only_record, save_by_rename, track_from_yesterday
from page import Page
from program import Program
from session import Session, wait_for
from tray import Tray

BINARY = built.program()

class StoredDataOnQuit(unittest.TestCase):
    def setUp(self):
        self.session = Session(accessibility=True)

    def tearDown(self):
        self.session.close()

    def test_a_count_the_disk_refused_is_written_when_the_writer_quits(self):
        document = track_from_yesterday(self.session, "Book.fodt", 500)
        today = datetime.date.today().isoformat()
        counted = lambda: (only_record(self.session) or {}).get("history", {}).get(today)
        program = Program(self.session, BINARY).wait_started()
        wait_for(lambda: counted() == 500, timeout=60, what="the first count stored")

        # A folder in the stored file's place: every write of it fails, even for root.
        stored = self.session.data_file("ext-local.json")
        os.remove(stored)
        os.mkdir(stored)
        save_by_rename(document, flat_document(620))
        page = Page(self.session)
        page.wait_text("620", id="txtTotal")
        page.find(text=re.compile("^Couldn’t save"), within={"role": "notification"}, timeout=30)
        # The window's picture follows the page a moment later.
        self.session.keep_screenshot("storage-save-refused.png", settle=2)

        # Each try writes a temporary file beside the data and takes it away
        # again, which moves the folder's time: just after a try, the next is
        # 5 s away. The disk has room again and the writer quits at once (the
        # tray is found first: finding it asks the bus several questions,
        # which take seconds on a busy machine).
        tray = Tray(self.session, program.process.pid)
        folder = self.session.data_folder
        tried = os.stat(folder).st_mtime_ns
        wait_for(lambda: os.stat(folder).st_mtime_ns != tried, timeout=30, what="the save tried again")
        time.sleep(0.2)
        os.rmdir(stored)
        tray.click("Quit Quillbrook")
        self.assertEqual(program.process.wait(timeout=30), 0)
        self.assertEqual(counted(), 620, "the count is in the stored data")
        log = self.session.data_text("quillbrook.log")
        self.assertIn("storage: saved the changes still unsaved in " + stored, log)


if __name__ == "__main__":
    unittest.main()
