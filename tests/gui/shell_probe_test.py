"""The real WebKitGTK shell with a test page: commands, events, the content
policy and the link policy, seen from inside the page."""

import json
import os
import unittest

import built
from session import Session, wait_for

PROBE = built.shell_probe()
# A rules key as a build carries it: 124 base64 characters (never one that verifies anything).
TEST_KEY = "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAE" + "T" * 86 + "=="


class ShellProbe(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = Session()
        run = cls.session.run([PROBE], timeout=90, env=cls.session.env(
            QUILLBROOK_SITE_URL="https://site.example.invalid/", QUILLBROOK_SUPPORT_EMAIL="help@example.invalid",
            QUILLBROOK_SITE_DATA_KEY="word-for-tests", QUILLBROOK_RULES_TEST_KEYS=TEST_KEY))
        lines = [l for l in run.stdout.splitlines() if l.startswith("PROBE-RESULT ")]
        if len(lines) != 1:
            raise AssertionError(f"no report from the probe (status {run.returncode}):\n{run.stdout}\n{run.stderr}")
        cls.report = json.loads(lines[0][len("PROBE-RESULT "):])
        cls.status = run.returncode

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

    def test_the_probe_ends_cleanly(self):
        self.assertEqual(self.status, 0)
        self.assertTrue(self.report["hasShell"])

    def test_the_page_gets_the_programs_settings(self):
        self.assertEqual(self.report["settings"],
                         {"siteUrl": "https://site.example.invalid/", "siteDataKey": "word-for-tests",
                          "supportEmail": "help@example.invalid",
                          "reviewUrl": "https://site.example.invalid/review/", "siteName": "site.example.invalid",
                          "rulesLiveKeys": [], "rulesTestKeys": [TEST_KEY], "rulesPasskeyKeys": [],
                          "seesFrontDocument": False, "controlsEditors": False, "platform": "linux",
                          "cloud": {"driveApiOrigin": "https://www.googleapis.com",
                                    "dropboxWebOrigin": "https://www.dropbox.com",
                                    "dropboxApiOrigin": "https://api.dropboxapi.com",
                                    "dropboxContentOrigin": "https://content.dropboxapi.com",
                                    "microsoftLoginOrigin": "https://login.microsoftonline.com",
                                    "graphOrigin": "https://graph.microsoft.com",
                                    "relayUrl": "https://site.example.invalid/oauth-return/",
                                    "dropboxClientId": "", "onedriveClientId": ""}})

    def test_sync_and_async_round_trips(self):
        self.assertEqual(self.report["sync"], {"value": "sync \u00fc"})
        self.assertEqual(self.report["async"], {"value": "async \U0001F58B"})

    def test_hundreds_of_outstanding_replies_and_a_late_one_all_arrive(self):
        self.assertTrue(self.report["many"])
        self.assertEqual(self.report["late"], {"value": "late \u00fc"})

    def test_long_texts_reach_the_page_exactly(self):
        # Each entry is where the page's value first differs from the expected one.
        self.assertEqual(self.report["longTexts"], {"echo": None, "odd": None, "fail": None})

    def test_failures_reject_with_exactly_their_text(self):
        self.assertEqual(self.report["fail"], {"error": "Couldn\u2019t do that: \"quoted\" \u00fc", "type": "string"})
        self.assertEqual(self.report["unknown"], {"error": "Command no_such_command not found", "type": "string"})
        self.assertEqual(self.report["badArgs"]["type"], "string")
        self.assertIn("text", self.report["badArgs"]["error"])

    def test_events_wait_until_the_page_listens_then_arrive_in_order_with_their_payloads(self):
        self.assertEqual(self.report["eventsBeforeListening"], 0)
        three = [
            {"event": "probe-event", "payload": 1},
            {"event": "probe-event", "payload": {"a": "\u00fc", "list": [1, 2]}},
            {"event": "probe-event", "payload": "three"},
        ]
        self.assertEqual(self.report["events"], three + three)

    def test_the_content_policy_blocks_inline_scripts_and_other_origins(self):
        self.assertFalse(self.report["inlineScriptRan"])
        self.assertIn("error", self.report["fetchOutside"])
        self.assertIn("connect-src", " ".join(self.report["violations"]))

    def test_workers_start_from_the_programs_own_origin_only(self):
        self.assertEqual(self.report["worker"], {"value": "pong ping"})
        self.assertIn("error", self.report["blobWorker"])
        self.assertIn("worker-src", self.report["violations"])

    def test_a_page_file_not_there_is_a_visible_failure_to_a_workers_read_and_to_fetch(self):
        with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "probe-page", "probe-worker-part.js"),
                  encoding="utf-8") as f:
            part = len(f.read())
        self.assertEqual(self.report["workerReads"]["present"], {"value": {"status": 200, "length": part}})
        self.assertEqual(self.report["workerReads"]["missing"], {"value": {"status": 404, "length": len("Not found")}})
        self.assertEqual(self.report["fetchMissing"], {"value": 404})

    def test_shell_dialogs_other_than_the_message_dialog_are_refused(self):
        self.assertEqual(self.report["dialogSave"], {"error": "plugin:dialog|save not allowed", "type": "string"})
        self.assertEqual(self.report["dialogOpen"], {"error": "plugin:dialog|open not allowed", "type": "string"})

    def test_foreign_navigation_is_denied_and_blank_links_go_to_the_browser(self):
        self.assertTrue(self.report["stayedOnPage"])
        opened = wait_for(lambda: self.session.opened(), timeout=10, what="the fake browser")
        self.assertEqual(opened, ["https://example.invalid/opened?from=probe"])


if __name__ == "__main__":
    unittest.main()
