"""Reminders and the sprint's end in the real program, its window hidden in
the tray: a writing reminder and a sprint's end reach the desktop's
notification service (a fake one on the session's bus) with the panel's
texts, the log tells each step, and a restart does not notify the sprint
again. The panel finishes the sprint itself once its time is up (removing
it), which may come before the bridge's alarm for its end.

The program runs on a clock set a few seconds before a minute boundary
(libfaketime, a fixed offset for the program and its web processes alike),
so its reminder falls due seconds after the start rather than up to a minute
later."""

import datetime
import glob
import json
import math
import os
import re
import subprocess
import time
import unittest
import zoneinfo

import built
from program import Program
from session import Session, wait_for
from tray import Tray

BINARY = built.program()
FAKE_SERVICE = built.fake_notification_server()
ZONE = "America/New_York"
# Seconds from the program's start to its reminder: time to start, set the
# alarms and hide the window, also on a busy machine.
LEAD = 45
REMINDER_TEXT = "Time for your writing session! Open Quillbrook to check today\u2019s progress."
SPRINT_TEXT = "Sprint complete! You wrote 0 words in 1 minute."


def libfaketime():
    found = glob.glob("/usr/lib/*/faketime/libfaketime.so.1")
    if not found:
        raise AssertionError("libfaketime is missing (scripts/install-deps installs the faketime package)")
    return found[0]


class RemindersInTheTray(unittest.TestCase):
    def setUp(self):
        self.session = Session(window_manager=True)
        self.received_file = self.session.root + "/notifications.jsonl"
        service = self.session.spawn([FAKE_SERVICE, "--record", self.received_file, "--lifetime", "300"],
                                     stdout=subprocess.PIPE, text=True)
        self.assertEqual(service.stdout.readline().strip(), "ready")
        service.stdout.close()

    def tearDown(self):
        self.session.close()

    def received(self):
        try:
            with open(self.received_file, encoding="utf-8") as f:
                return [json.loads(line) for line in f if line.strip()]
        except FileNotFoundError:
            return []

    def bodies(self):
        return [n["body"] for n in self.received()]

    def log(self):
        return self.session.data_text("quillbrook.log").splitlines()

    def logged(self, pattern):
        return [line for line in self.log() if re.search(pattern, line)]

    def test_a_reminder_and_a_sprint_end_reach_the_notification_service(self):
        # The program's clock: LEAD seconds before a minute boundary at its start.
        real = time.time()
        boundary = (math.floor(real / 60) + 2) * 60
        offset = boundary - LEAD - real
        start_ms = int((real + offset) * 1000)
        reminder_time = datetime.datetime.fromtimestamp(boundary, zoneinfo.ZoneInfo(ZONE)).strftime("%H:%M")

        os.makedirs(self.session.data_folder)
        open(self.session.data_file("welcomed"), "w").close()
        with open(self.session.data_file("ext-local.json"), "w", encoding="utf-8") as f:
            # A time no clock shows (as a restored backup once held) sets no
            # alarm and keeps none of the others from being set.
            json.dump({"writingReminders": [{"id": "r1", "time": reminder_time}, {"id": "bad", "time": "9999999999:00"}],
                       "sprintState": {"running": True, "startTimestamp": start_ms, "durationMs": 5000,
                                       "startWordCount": 0}}, f)
        clock = {"LD_PRELOAD": libfaketime(), "FAKETIME": f"{offset:+.3f}", "FAKETIME_DONT_FAKE_MONOTONIC": "1",
                 "TZ": ZONE}

        program = Program(self.session, BINARY, **clock).wait_started()
        Tray(self.session, program.process.pid).secondary_click()
        wait_for(lambda: program.window() is None, what="the window to hide in the tray")

        first_set = wait_for(lambda: self.logged(r"\] alarms set: "), what="the alarms to be set")[0]
        self.assertRegex(first_set, r"\] alarms set: reminder\|r1 in \d{1,2}s",
                         f"the alarms were set within {LEAD} s of the start")
        self.assertNotIn("reminder|bad", first_set)
        wait_for(lambda: SPRINT_TEXT in self.bodies(), timeout=30, what="the sprint's end to be notified")
        wait_for(lambda: REMINDER_TEXT in self.bodies(), timeout=LEAD + 20, what="the reminder to be notified")
        self.assertIsNone(program.window(), "the window stayed hidden")
        for notification in self.received():
            self.assertEqual((notification["app_name"], notification["summary"]), ("Quillbrook", "Quillbrook"))
        # On a slow start both can fall due in one pass of the alarms thread.
        self.assertCountEqual(self.bodies(), [SPRINT_TEXT, REMINDER_TEXT])
        for line in (f'notify (notification center) "{SPRINT_TEXT}": ok',
                     "alarm due: reminder|r1",
                     "window: reminder|r1: send",
                     f'notify (notification center) "{REMINDER_TEXT}": ok'):
            self.assertTrue(self.logged(r"\] " + re.escape(line) + "$"), line)
        # The reminder is set again, for the same time tomorrow.
        wait_for(lambda: self.logged(r"\] alarms set: reminder\|r1 in (8[2-9]|90)\d\d\ds"),
                 what="the reminder to be set for tomorrow")

        # The sprint is over: after a restart it is neither set nor notified again.
        sets = len(self.logged(r"\] alarms set: "))
        program.terminate()
        self.assertNotIn("sprintState", json.loads(self.session.data_text("ext-local.json")))
        program = Program(self.session, BINARY, **clock).wait_started()
        wait_for(lambda: len(self.logged(r"\] alarms set: ")) > sets, what="the alarms after the restart")
        self.assertNotIn("sprint|", self.logged(r"\] alarms set: ")[-1])
        time.sleep(2)
        self.assertCountEqual(self.bodies(), [SPRINT_TEXT, REMINDER_TEXT])
        program.terminate()


if __name__ == "__main__":
    unittest.main()
