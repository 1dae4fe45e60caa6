"""Updates in the real program run from a release folder: the tray's check
against a release feed on 127.0.0.1 and what the panel's bar says of it, a
signed update installed in place of the running bundle, and the bar's Restart
into it."""

import json
import os
import signal
import unittest

import built
from page import Page
from program import Program
from release_server import ReleaseServer, make_bundle, make_keys
from session import Session, wait_for
from tray import Tray

BINARY = built.program()
SHOTS = os.environ.get("QB_SCREENSHOT_DIR")

STAND_IN = """#!/bin/sh
# The 6.7.0 "program": says where it was started from, and ends.
printf '%s\\n' "$0" >> "{marker}"
"""


def log_texts(session):
    return [line.split("] ", 1)[1] for line in session.data_text("quillbrook.log").splitlines() if "] " in line]


class Updates(unittest.TestCase):
    def setUp(self):
        self.session = Session(accessibility=True)
        os.makedirs(self.session.data_folder)
        open(self.session.data_file("welcomed"), "w").close()
        self.served = os.path.join(self.session.root, "served")
        os.makedirs(self.served)
        self.server = ReleaseServer(self.served)
        self.bundle = make_bundle(BINARY, "6.6.0", os.path.join(self.session.root, "apps"), folder_only=True)

    def tearDown(self):
        self.server.close()
        self.session.close()

    def start(self, **env):
        return Program(self.session, os.path.join(self.bundle, "quillbrook"), **env).wait_started()

    def test_the_tray_check_finds_this_version_is_the_newest(self):
        with open(os.path.join(self.served, "latest.json"), "w") as f:
            json.dump({"version": "6.6.0", "notes": "", "platforms": {}}, f)
        program = self.start(QUILLBROOK_RELEASE_FEED_URL=self.server.url("/latest.json"))
        self.assertIn("settings: QUILLBROOK_RELEASE_FEED_URL replaces the built-in value", log_texts(self.session))
        # The note comes as an event, which only a page already listening hears.
        page = Page(self.session)
        page.find(text="Nothing tracked yet", timeout=30)
        tray = Tray(self.session, program.process.pid)
        tray.click("Check for Updates\u2026")
        wait_for(lambda: "update: none" in log_texts(self.session), what="the check")
        # On a slow machine the scheduled check (30 s after start) may have asked too.
        self.assertGreaterEqual(self.server.requests.get("/latest.json"), 1)
        self.assertEqual(tray.items()[2][1], "Check for Updates\u2026")
        # The bar tells the writer until they press OK.
        page.find(text="Quillbrook 6.6.0 is the newest version.")
        page.press("push button", "OK")
        page.wait_gone(text="Quillbrook 6.6.0 is the newest version.")
        self.assertEqual(program.terminate(), 0)

    def test_a_check_pressed_while_the_page_loads_shows_its_note_once_the_page_listens(self):
        with open(os.path.join(self.served, "latest.json"), "w") as f:
            json.dump({"version": "6.6.0", "notes": "", "platforms": {}}, f)
        program = Program(self.session, os.path.join(self.bundle, "quillbrook"),
                          QUILLBROOK_RELEASE_FEED_URL=self.server.url("/latest.json"))

        def tray():
            try:
                return Tray(self.session, program.process.pid)
            except AssertionError:
                return None
        # The page's process held still as soon as it is there: the page is
        # still loading its scripts while the check is pressed and answered.
        page_process = wait_for(program.page_process, step=0.01, what="the page's process")
        os.kill(page_process, signal.SIGSTOP)
        try:
            wait_for(tray, what="the tray").click("Check for Updates\u2026")
            wait_for(lambda: "update: none" in log_texts(self.session), what="the check")
        finally:
            os.kill(page_process, signal.SIGCONT)
        page = Page(self.session)
        page.find(text="Quillbrook 6.6.0 is the newest version.", timeout=30)
        if SHOTS:
            os.makedirs(SHOTS, exist_ok=True)
            self.session.screenshot(os.path.join(SHOTS, "update-note-held.png"))
        # It came as the event the program held until the page listened.
        self.assertIn("window: the page listens; 1 held events sent", log_texts(self.session))
        self.assertEqual(program.terminate(), 0)

    def test_a_signed_update_is_installed_and_the_restart_runs_it(self):
        keys = os.path.join(self.session.root, "keys")
        secret, public = make_keys(keys)
        _, other_public = make_keys(os.path.join(self.session.root, "other-keys"))
        marker = os.path.join(self.session.root, "started.txt")
        stand_in = os.path.join(self.session.root, "stand-in")
        with open(stand_in, "w") as f:
            f.write(STAND_IN.format(marker=marker))
        make_bundle(stand_in, "6.7.0", os.path.join(self.served, "release"), sign=secret,
                    base_url=self.server.url("/release"))
        feed = self.server.url("/release/latest.json")
        with open(os.path.join(self.bundle, "bundle.json")) as f:
            installed = f.read()

        # With another key nothing changes.
        program = self.start(QUILLBROOK_RELEASE_FEED_URL=feed, QUILLBROOK_UPDATE_PUBLIC_KEY=other_public)
        tray = Tray(self.session, program.process.pid)
        tray.click("Check for Updates\u2026")
        wait_for(lambda: any(t.startswith("update: 6.7.0 failed:") for t in log_texts(self.session)),
                 what="the refused update")
        self.assertIn("update: 6.7.0 failed: the signature was made with another key", log_texts(self.session))
        with open(os.path.join(self.bundle, "bundle.json")) as f:
            self.assertEqual(f.read(), installed)
        self.assertEqual(tray.items()[2][1], "Check for Updates\u2026")
        self.assertEqual(sorted(os.listdir(os.path.dirname(self.bundle))), ["Quillbrook"])
        self.assertEqual(program.terminate(), 0)

        # With the release's key it is installed while the old program runs on.
        os.remove(self.session.data_file("quillbrook.log"))
        program = self.start(QUILLBROOK_RELEASE_FEED_URL=feed, QUILLBROOK_UPDATE_PUBLIC_KEY=public)
        tray = Tray(self.session, program.process.pid)
        tray.click("Check for Updates\u2026")
        wait_for(lambda: tray.items()[2][1] == "Restart to Update (6.7.0)", what="the tray's restart item")
        texts = [t for t in log_texts(self.session) if t.startswith("update:")]
        self.assertEqual(texts, ["update: downloading 6.7.0", "update: 6.7.0 ready"])
        with open(os.path.join(self.bundle, "bundle.json")) as f:
            self.assertEqual(json.load(f)["version"], "6.7.0")
        self.assertTrue(program.alive())

        # The bar offers the restart; it runs the new program from the bundle's path.
        page = Page(self.session)
        page.find(text="Quillbrook 6.7.0 is ready.")
        if SHOTS:
            os.makedirs(SHOTS, exist_ok=True)
            self.session.screenshot(os.path.join(SHOTS, "update-ready.png"))
        page.press("push button", "Restart")
        self.assertEqual(program.process.wait(timeout=15), 0)
        with open(marker) as f:
            self.assertEqual(f.read().splitlines(), [os.path.join(self.bundle, "quillbrook")])


if __name__ == "__main__":
    unittest.main()
