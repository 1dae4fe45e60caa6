"""The real program's start-up in a private desktop: first start, the start
page, the welcomed marker, the log line, closing, a second launch and SIGTERM."""

import os
import re
import time
import unittest

import built
from program import Program
from session import Session, wait_for

BINARY = built.program()
START_PAGE = "https://quillbrook.invalid/start/?from=app-install&app=desktop"


class StartUp(unittest.TestCase):
    def setUp(self):
        self.session = Session(window_manager=True)

    def tearDown(self):
        self.session.close()

    def start(self, **env):
        return Program(self.session, BINARY, **env).wait_started()

    def test_first_start_then_restarts(self):
        program = self.start()
        self.assertEqual(os.path.getsize(self.session.data_file("welcomed")), 0)
        self.assertEqual(self.session.read_data("desktop.json"), '{"setupPending":true}')
        log = self.session.read_data("quillbrook.log").splitlines()
        self.assertEqual(len(log), 1)
        self.assertRegex(log[0], r"^\[\d{13}\] started /.*quillbrook \(built\)$")
        wait_for(self.session.opened, timeout=10, what="the start page")
        self.assertEqual(self.session.opened(), [START_PAGE])
        self.assertEqual(os.stat(self.session.data_folder).st_mode & 0o777, 0o700)
        self.assertEqual(program.terminate(), 0)

        # Not a first start any more: nothing is opened.
        self.assertEqual(self.start().terminate(), 0)
        # The variable forces a first start only when it is exactly "1".
        for value in (" 1", "true", "11"):
            self.assertEqual(self.start(QUILLBROOK_FIRST_START=value).terminate(), 0)
        time.sleep(1)
        self.assertEqual(self.session.opened(), [START_PAGE])
        self.assertEqual(self.start(QUILLBROOK_FIRST_START="1").terminate(), 0)
        wait_for(lambda: len(self.session.opened()) == 2, timeout=10, what="the start page again")
        starts = [l for l in self.session.read_data("quillbrook.log").splitlines() if "(built)" in l]
        self.assertEqual(len(starts), 6)

    def test_closing_hides_and_a_second_launch_shows_again(self):
        program = self.start()
        self.session.run(["wmctrl", "-c", "Quillbrook"])
        wait_for(lambda: program.window() is None, timeout=10, what="the window to hide")
        time.sleep(0.5)
        self.assertTrue(program.alive())

        second = self.session.run([BINARY], timeout=30)
        self.assertEqual(second.returncode, 0, second.stderr)
        wait_for(program.window, timeout=10, what="the window to come back")
        self.assertTrue(program.alive())
        self.assertEqual(program.terminate(), 0)

    def test_a_start_after_a_crash_removes_its_own_leftover_temporary_files(self):
        # What saves cut short by a crash leave, beside what is not the program's.
        os.makedirs(self.session.data_folder, mode=0o700)
        leftovers = ["desktop.json.tmp", "ext-local.json.tmp", "project.json.tmp"]
        kept = ["notes.tmp", "ext-sync.json.tmp.bak"]
        for name in leftovers + kept:
            with open(self.session.data_file(name), "w", encoding="utf-8") as f:
                f.write('{"half": ')
        os.mkdir(self.session.data_file("ext-rules.json.tmp"))
        self.start().terminate()
        for name in leftovers:
            self.assertFalse(os.path.exists(self.session.data_file(name)), name)
        for name in kept:
            self.assertTrue(os.path.isfile(self.session.data_file(name)), name)
        self.assertTrue(os.path.isdir(self.session.data_file("ext-rules.json.tmp")))
        self.assertIn("removed 3 temporary files an interrupted save left",
                      self.session.read_data("quillbrook.log"))


if __name__ == "__main__":
    unittest.main()
