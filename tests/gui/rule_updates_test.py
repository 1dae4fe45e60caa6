"""Rules from the maker's site in the real program. Started with a test key
list and the site's address in its environment, pointing at a fake site on
127.0.0.1 that serves a test rules file sealed at test time (the built-in
rules with one more homophone rule, "zorble" for "warble"): ticking "Use
test rules" in Settings (shown after five clicks on the version line) and
opening the Edit tab shows "Test rules" under the checks and takes the file;
the program keeps it, uses it from its next start (the log names its id),
and the tracked book's sentence only that rule flags shows in the report.
With no keys the site is asked for no rules at all."""

import json
import os
import re
import subprocess
import unittest

import built
from documents import flat_document_of, track_text_from_yesterday
from page import Page
from program import Program
from session import Session, wait_for

BINARY = built.program()
RULES_SITE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "rules-site.js")
DONE = re.compile(r"^\u2713 Checked the whole book at \d{1,2}[:.]\d{2}")
SETTINGS = {"role": "landmark", "name": "Settings"}
TOUR = {"role": "dialog", "name": "How Quillbrook works"}


class RuleUpdates(unittest.TestCase):
    def setUp(self):
        self.session = Session(window_manager=True, accessibility=True)
        track_text_from_yesterday(self.session, "Birdsong.fodt", flat_document_of(
            ["The birds zorble at dawn.", "Nothing else happens here."]))
        self.requests = os.path.join(self.session.root, "site-requests.jsonl")
        self.site = self.session.spawn(["node", RULES_SITE, self.requests, "240"],
                                       stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.address = json.loads(self.site.stdout.readline())

    def tearDown(self):
        self.site.stdin.close()
        self.site.wait(timeout=10)
        self.session.close()

    def asked(self):
        try:
            with open(self.requests, encoding="utf-8") as f:
                return [json.loads(line)["path"] for line in f if line.strip()]
        except FileNotFoundError:
            return []

    def log(self):
        return self.session.data_text("quillbrook.log")

    def start(self, **env):
        program = Program(self.session, BINARY, QUILLBROOK_SITE_URL=self.address["url"], **env).wait_started()
        return program, Page(self.session)

    def checked_on_edit(self, page):
        page.press("toggle button", "Edit")
        page.wait_text(DONE, id="paDone", timeout=120)

    def skip_tour(self, page):
        page.press("push button", "Skip", within=TOUR, timeout=30)
        page.wait_gone(**TOUR)

    def test_ticking_test_rules_takes_the_test_file_and_its_rule_flags_the_book(self):
        keys = {"QUILLBROOK_RULES_TEST_KEYS": ",".join(self.address["testKeys"])}
        program, page = self.start(**keys)
        page.wait_text("9", id="txtTotal", timeout=60)
        page.press("combo box", "\u2630")
        page.press("menu item", "Settings")
        page.focus("link", re.compile("^Write a review"))  # scrolls the version line into sight
        self.assertFalse(page.exists("check box", "Use test rules"))
        page.click(id="versionLine", times=5)
        page.press("check box", "Use test rules")
        wait_for(lambda: page.find("check box", "Use test rules").checked, timeout=10, what="the box ticked")
        page.find(text=re.compile(r"^The checks\u2019 rules from the test file on 127\.0\.0\.1 instead of the live one"))
        self.session.keep_screenshot("settings-test-rules.png", settle=1)
        page.press("push button", "Close", within=SETTINGS)

        self.checked_on_edit(page)
        self.skip_tour(page)
        page.wait_text("Test rules", id="lblRulesStatus")
        wait_for(lambda: "data/rules-test.json" in self.asked(), timeout=30, what="the test file asked for")
        wait_for(lambda: re.search(r"rules: r7t\.[0-9a-f]{8} taken from the site", self.log()), timeout=120,
                 what="the test file taken")
        self.assertEqual(program.terminate(), 0)

        # From the next start the kept rules are in use, and the file's own rule flags the book.
        program, page = self.start(**keys)
        wait_for(lambda: re.search(r"rules: in use: r7t\.[0-9a-f]{8}", self.log()), timeout=60,
                 what="the kept rules in use")
        page.wait_text("Test rules", id="lblRulesStatus", timeout=60)
        page.wait_text(DONE, id="paDone", timeout=120)
        page.press("toggle button", re.compile(r"^Pass 5, Proofing \("))
        page.press("push button", re.compile(r"^Homophones and sound-alikes \(.+\): 1 word$"))
        page.find("push button", re.compile("^zorble \u2192 warble"))
        self.session.keep_screenshot("edit-test-rules.png", settle=1)
        self.assertEqual(program.terminate(), 0)

    def test_without_keys_no_rules_are_asked_for(self):
        program, page = self.start()
        page.wait_text("9", id="txtTotal", timeout=60)
        self.checked_on_edit(page)
        self.assertEqual([p for p in self.asked() if p.startswith("data/rules")], [])
        self.assertEqual(program.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
