"""News and feature counts in the real program, against a fake maker's site
on 127.0.0.1: a fresh item puts "News (new)" on the bell and opening News
lists it and gives the bell back its plain name; the Plan tab pressed three
times and the window hidden sends one count of it, with the visit and the
time zone the program runs in."""

import datetime
import http.server
import json
import os
import unittest

import built
from local_site import LocalSite
from page import Page
from program import Program
from session import Session, wait_for
from tray import Tray

BINARY = built.program()
ZONE = "Pacific/Auckland"


class FakeSite(LocalSite):
    """The maker's site: its news file, and the counts posted to it. Stops by
    itself after a while should a test forget it."""

    def __init__(self, news, lifetime=300):
        self.news = json.dumps(news).encode()
        self.posts = []
        site = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def cors(self):
                self.send_header("Access-Control-Allow-Origin", "*")

            def do_GET(self):
                if self.path.split("?")[0] == "/data/news.json":
                    self.send_response(200)
                    self.cors()
                    self.send_header("Content-Type", "application/json")
                    self.send_header("Content-Length", str(len(site.news)))
                    self.end_headers()
                    self.wfile.write(site.news)
                    return
                self.send_response(404)
                self.cors()
                self.end_headers()

            def do_POST(self):
                length = int(self.headers.get("Content-Length", "0"))
                site.posts.append((self.path, self.rfile.read(length).decode()))
                self.send_response(204)
                self.cors()
                self.end_headers()

            def log_message(self, *args):
                pass

        super().__init__(Handler, lifetime)


class News(unittest.TestCase):
    def setUp(self):
        self.session = Session(window_manager=True, accessibility=True)
        os.makedirs(self.session.data_folder)
        open(self.session.data_file("welcomed"), "w").close()  # not a first start: no start page
        today = datetime.date.today().isoformat()
        self.site = FakeSite({"format": 1, "items": [
            {"id": "post-1", "date": today, "kind": "post", "text": "Sprints keep their best now", "link": "PLACEHOLDER"},
        ]})
        self.site.news = self.site.news.replace(b"PLACEHOLDER", (self.site.url + "blog/sprints/").encode())

    def tearDown(self):
        self.site.close()
        self.session.close()

    def test_the_bell_lists_fresh_news_and_the_plan_tab_is_counted_once(self):
        program = Program(self.session, BINARY, QUILLBROOK_SITE_URL=self.site.url, TZ=ZONE).wait_started()
        page = Page(self.session)
        page.find("push button", "News (new)", timeout=30)
        page.press("push button", "News (new)")
        page.find(text="Sprints keep their best now", timeout=15)
        page.find("push button", "News", timeout=15)
        self.session.keep_screenshot("news-panel.png", settle=1)

        for _ in range(3):
            page.press("toggle button", "Plan")
        Tray(self.session, program.process.pid).secondary_click()
        wait_for(lambda: program.window() is None, what="the window to hide")
        sales = wait_for(lambda: [body for path, body in self.site.posts if path == "/api/sales/"], timeout=30,
                         what="the counts sent to the site")
        self.assertEqual(len(sales), 1)
        sent = json.loads(sales[0])
        self.assertEqual([use for use in sent["used"] if use["name"] == "tab_plan"], [{"name": "tab_plan", "check": ""}])
        self.assertTrue(sent["visit"])
        self.assertEqual(sent["tz"], ZONE)
        self.assertEqual(program.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
