"""The November challenge in the real program against a fake maker's site on
127.0.0.1: "Count my words" opens the challenge page in the (fake) default
browser with a new 64-character key; saving the tracked document with 300
more words sends the site a count whose today holds 300 words, and the panel
then reads "Counting for" the site's pen name."""

import datetime
import http.server
import json
import re
import unittest

import built
from documents import flat_document, save_by_rename, track_from_yesterday
from local_site import LocalSite
from page import Page
from program import Program
from session import Session, wait_for

BINARY = built.program()
CHALLENGE = {"role": "landmark", "name": "November Challenge"}


class FakeSite(LocalSite):
    """The maker's challenge interface: every count posted to it, answered
    with a pen name and a month holding today. Stops by itself after a while."""

    def __init__(self, lifetime=300):
        self.counts = []
        today = datetime.date.today()
        month = [(today - datetime.timedelta(days=3)).isoformat(), (today + datetime.timedelta(days=3)).isoformat()]
        answer = json.dumps({"ok": True, "name": "Quill Fox", "month": month}).encode()
        site = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def headers_for_page(self):
                self.send_header("Access-Control-Allow-Origin", "*")
                self.send_header("Access-Control-Allow-Methods", "GET, POST")
                self.send_header("Access-Control-Allow-Headers", "Content-Type")

            def do_OPTIONS(self):
                self.send_response(204)
                self.headers_for_page()
                self.end_headers()

            def do_GET(self):
                self.send_response(404)
                self.headers_for_page()
                self.end_headers()

            def do_POST(self):
                body = self.rfile.read(int(self.headers.get("Content-Length", "0"))).decode()
                if self.path != "/api/challenge/":
                    self.send_response(204)
                    self.headers_for_page()
                    self.end_headers()
                    return
                site.counts.append(json.loads(body))
                self.send_response(200)
                self.headers_for_page()
                self.send_header("Content-Type", "application/json")
                self.send_header("Content-Length", str(len(answer)))
                self.end_headers()
                self.wfile.write(answer)

            def log_message(self, *args):
                pass

        super().__init__(Handler, lifetime)


class Challenge(unittest.TestCase):
    def setUp(self):
        self.session = Session(window_manager=True, accessibility=True)
        self.document = track_from_yesterday(self.session, "Harbour Lights.fodt", 1234)
        with open(self.session.data_file("ext-local.json"), "w", encoding="utf-8") as f:
            json.dump({"walkthroughSeen": True}, f)
        self.site = FakeSite()

    def tearDown(self):
        self.site.close()
        self.session.close()

    def test_counting_for_the_challenge(self):
        program = Program(self.session, BINARY, QUILLBROOK_SITE_URL=self.site.url).wait_started()
        page = Page(self.session)
        page.wait_text("1,234", id="txtTotal", timeout=30)
        page.press("combo box", "\u2630")
        page.press("menu item", "November Challenge")
        page.press("push button", "Count my words", within=CHALLENGE, timeout=30)
        opened = wait_for(lambda: [a for a in self.session.opened() if "/challenge/" in a], timeout=30,
                          what="the challenge page in the browser")
        self.assertRegex(opened[0], "^" + re.escape(self.site.url) + r"challenge/\?.*#link=[0-9a-f]{64}$")
        page.find("push button", "Stop counting", within=CHALLENGE, timeout=30)

        save_by_rename(self.document, flat_document(1534))
        today = datetime.date.today().isoformat()
        wait_for(lambda: any(c.get("days", {}).get(today, {}).get("words") == 300 for c in self.site.counts),
                 timeout=60, what="a count of today's 300 words at the site")
        sent = [c for c in self.site.counts if today in c.get("days", {})][-1]
        self.assertEqual(sorted(sent), ["action", "days", "key", "replace"])
        self.assertEqual(sent["key"], opened[0][-64:])
        page.wait_text("Counting for Quill Fox.", id="challengeStatus", timeout=60)
        self.session.keep_screenshot("gui-challenge-panel.png", settle=1.5)
        self.assertEqual(program.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
