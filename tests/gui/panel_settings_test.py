"""The panel's own settings and tools in the real program, used through the
accessibility bus as a person would: a colour scheme picked in Settings
stays after a restart, "How it works" runs the guided tour, "Export History
(CSV)" writes its file through the native Save dialog, "Send test
reminder now" reaches the desktop's notification service (a fake one on the
session's bus) or, with none running, says why in one sentence, and a one-minute sprint started from the quick bar, run
while the rest is checked, ends with one notification there. Pictures of
the panel go to the screenshot folder."""

import datetime
import json
import os
import re
import subprocess
import time
import unittest

import built
from documents import track_from_yesterday
from page import Page
from program import Program
from save_dialog import save_as
from session import Session, read_json, wait_for

BINARY = built.program()
FAKE_NOTIFICATIONS = built.fake_notification_server()
SHOTS = os.environ.get("QB_SCREENSHOT_DIR", "")
SETTINGS = {"role": "landmark", "name": "Settings"}
SWATCHES = {"role": "panel", "name": "Colour scheme", "within": SETTINGS}
TOUR = {"role": "dialog", "name": "How Quillbrook works"}
QUICK_BAR = {"role": "tool bar", "name": "Quick tools"}
TEST_REMINDER = "You haven\u2019t started writing today yet \u2013 your goal is 1000 words."
SPRINT_DONE = "Sprint complete! You wrote 0 words in 1 minute."


class PanelSettings(unittest.TestCase):
    def setUp(self):
        self.session = Session(window_manager=True, accessibility=True)
        self.document = track_from_yesterday(self.session, "Harbour Lights.fodt", 1234)
        self.notifications = os.path.join(self.session.root, "notifications.jsonl")
        service = self.session.spawn([FAKE_NOTIFICATIONS, "--record", self.notifications, "--lifetime", "200"],
                                     stdout=subprocess.PIPE, text=True)
        self.assertEqual(service.stdout.readline().strip(), "ready")
        service.stdout.close()

    def tearDown(self):
        self.session.close()

    def shot(self, name):
        if SHOTS:
            os.makedirs(SHOTS, exist_ok=True)
            time.sleep(1.5)  # the web view's latest frame reaches the screen
            self.session.screenshot(os.path.join(SHOTS, name + ".png"))

    def open_settings(self, page):
        page.press("combo box", "☰")
        page.press("menu item", "Settings")
        page.find(**SWATCHES)

    def close_settings(self, page):
        page.press("push button", "Close", within=SETTINGS)

    def notified(self):
        try:
            with open(self.notifications, encoding="utf-8") as f:
                return [json.loads(line)["body"] for line in f if line.strip()]
        except FileNotFoundError:
            return []

    def export_history(self, page):
        self.open_settings(page)
        page.press("push button", re.compile("(?i)^data$"), within=SETTINGS)  # shown in capitals
        page.press("push button", "Export History (CSV)", within=SETTINGS)
        path = os.path.join(self.session.root, "history.csv")
        save_as(page, path)
        page.wait_text("History exported.", id="lblDataStatus")
        self.shot("gui-settings-data")
        with open(path, "rb") as f:
            saved = f.read()
        self.assertTrue(saved.startswith("\ufeff".encode()), "a byte-order mark first")
        rows = saved[3:].decode().split("\r\n")
        self.assertRegex(rows[0], "^Date[,;]Total Word Count[,;]Edited Word Count[,;]Counted Toward Streak$")
        today = datetime.date.today().isoformat()
        self.assertTrue(any(re.match(re.escape(today) + "[,;]1234[,;]", row) for row in rows[1:]), rows)
        self.close_settings(page)

    def start_sprint(self, page):
        page.press("push button", "Sprint", within=QUICK_BAR)
        page.type_text("1", role=None, id="txtSprintMinutes")
        page.press("push button", "Start Sprint")
        page.wait_text(re.compile("^0:[0-5][0-9]$|^1:00$"), id="sprintTimer")

    def sprint_ends(self, page):
        wait_for(lambda: SPRINT_DONE in self.notified(), timeout=90, what="the sprint's end at the notification service")
        page.wait_text(re.compile("Sprint complete! You wrote 0 words in 1 minute\\.$"), id="sprintDoneLine")
        self.shot("gui-sprint-done")
        time.sleep(2)
        self.assertEqual(self.notified().count(SPRINT_DONE), 1)
        self.assertNotIn("sprintState", read_json(self.session.data_file("ext-local.json")))

    def send_test_reminder(self, page):
        page.press("toggle button", "Plan")
        page.press("push button", "Send test reminder now")
        page.wait_text(re.compile("^Notification sent\\."), id="reminderStatus")
        wait_for(lambda: TEST_REMINDER in self.notified(), what="the test reminder at the notification service")
        self.shot("gui-reminders-card")
        page.press("toggle button", "Write")

    def test_settings_and_tools(self):
        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)
        page.wait_text("1,234", id="txtTotal", timeout=30)
        self.start_sprint(page)

        # A new panel is in Parchment; Midnight, picked, is kept.
        self.open_settings(page)
        self.assertEqual(page.text(id="lblCurrentTheme"), "Parchment")
        swatches = page.find_all("toggle button", within=SWATCHES)
        self.assertEqual([s.name for s in swatches], ["Forest", "Parchment", "Midnight", "Plum", "Slate"])
        page.press("toggle button", "Midnight")
        page.wait_text("Midnight", id="lblCurrentTheme")
        self.assertTrue(page.find("toggle button", "Midnight").pressed)
        self.close_settings(page)

        # The guided tour from the menu: its first step, then Skip ends it.
        page.press("combo box", "☰")
        page.press("menu item", "How it works")
        tour = page.find(**TOUR, timeout=30)
        self.assertIn("Every check gets an icon.", tour.text)
        self.assertIn("1 of 6", tour.text)
        self.shot("gui-walkthrough-step1")
        page.press("push button", "Skip", within=TOUR)
        page.wait_gone(**TOUR)

        self.export_history(page)
        self.send_test_reminder(page)
        self.sprint_ends(page)

        self.assertEqual(program.terminate(), 0)
        self.assertEqual(read_json(self.session.data_file("ext-local.json")).get("theme"), "midnight")

        # After a restart the panel is in Midnight from its first look.
        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)
        page.wait_text("1,234", id="txtTotal", timeout=30)
        self.shot("gui-scheme-midnight")
        self.open_settings(page)
        self.assertEqual(page.text(id="lblCurrentTheme"), "Midnight")
        self.assertEqual(program.terminate(), 0)


class TestReminderWithoutANotificationService(unittest.TestCase):
    """A desktop with no notification service: the test reminder's line says
    why, as one sentence ending in one stop."""

    def setUp(self):
        self.session = Session(window_manager=True, accessibility=True)
        track_from_yesterday(self.session, "Harbour Lights.fodt", 1234)

    def tearDown(self):
        self.session.close()

    def test_the_reason_ends_the_sentence(self):
        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)
        page.wait_text("1,234", id="txtTotal", timeout=30)
        page.press("toggle button", "Plan")
        page.press("push button", "Send test reminder now")
        page.wait_text("Quillbrook couldn\u2019t show the notification: "
                       "No notification service is running on this desktop.", id="reminderStatus")
        if SHOTS:
            os.makedirs(SHOTS, exist_ok=True)
            time.sleep(1.5)  # the web view's latest frame reaches the screen
            self.session.screenshot(os.path.join(SHOTS, "gui-reminders-card-no-service.png"))
        program.terminate()


if __name__ == "__main__":
    unittest.main()
