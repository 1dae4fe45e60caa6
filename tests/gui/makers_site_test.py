"""The maker's site in the real program: the Today card's help link opens the
help page on the configured site, with where it came from, in the (fake)
default browser."""

import os
import unittest

import built
from page import Page
from program import Program
from session import Session, wait_for

BINARY = built.program()
SITE = "http://127.0.0.1:8123/quill"  # nothing is asked of it: the link goes to the browser


class MakersSite(unittest.TestCase):
    def setUp(self):
        self.session = Session(accessibility=True)
        os.makedirs(self.session.data_folder)
        open(self.session.data_file("welcomed"), "w").close()  # not a first start: no start page

    def tearDown(self):
        self.session.close()

    def test_the_today_cards_help_link_opens_its_page_on_the_configured_site(self):
        program = Program(self.session, BINARY, QUILLBROOK_SITE_URL=SITE).wait_started()
        page = Page(self.session)
        page.press("link", "About Today\u2019s goal")
        expected = SITE + "/help/goals/?from=app-help&app=desktop"
        wait_for(lambda: expected in self.session.opened(), timeout=15, what=f"the browser to be asked for {expected}")
        self.assertEqual(self.session.opened(), [expected])
        self.assertEqual(program.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
