"""Goals and rewards in the real program, read and pressed through the
accessibility bus in one session: a document written on four of the last five
days, 1,200 words past yesterday's count, shows its streak with the streak
freeze, a completion date, its records (the best sprint as an earlier version
stored it among them; a beaten one put back only after the program's own
question), and the banners of the record, the badges it earned and the goal
moment one at a time; and a time goal of 700 minutes is kept as 600."""

import datetime
import json
import os
import re
import time
import unittest
import urllib.parse

import built
from documents import flat_document, save_by_rename, seed_tracked
from page import Page
from program import Program
from session import Session, wait_for

BINARY = built.program()
TAB_ORIGIN = "https://documents.quillbrook.invalid"


def day(offset):
    return (datetime.date.today() + datetime.timedelta(days=offset)).isoformat()


class GoalsAndRewards(unittest.TestCase):
    def setUp(self):
        self.session = Session(accessibility=True)
        self.document = os.path.join(self.session.root, "docs", "Harbour.fodt")
        save_by_rename(self.document, flat_document(6200))
        yesterday = time.time() - 86400
        os.utime(self.document, (yesterday, yesterday))
        seed_tracked(self.session, [self.document])
        self.key = "tabState_url:" + TAB_ORIGIN + "/odt/" + urllib.parse.quote(self.document, safe="")
        record = {
            "mode": "write",
            "history": {day(-7): 1500, day(-1): 5000},
            "writeActivityHistory": {day(-4): True, day(-3): True, day(-1): True},
            "records": {"bestWriteDayWords": 800, "bestWriteDayDate": day(-3),
                        "longestWriteStreak": 2, "longestWriteStreakDate": day(-20)},
        }
        # The best sprint as earlier versions stored it, its minutes as text.
        sprint = {"words": 170, "minutes": "1", "date": day(-2), "prevWords": 0}
        with open(self.session.data_file("ext-local.json"), "w", encoding="utf-8") as f:
            json.dump({self.key: record, "sprintRecord": sprint}, f)

    def tearDown(self):
        self.session.close()

    def local(self):
        return json.loads(self.session.data_text("ext-local.json") or "{}")

    def quiet_local(self):
        """ext-local.json once the panel has stopped writing it for a moment."""
        last = [None, time.monotonic()]

        def settled():
            text = self.session.data_text("ext-local.json")
            if text != last[0]:
                last[0], last[1] = text, time.monotonic()
            return text if time.monotonic() - last[1] > 1.5 else None
        return wait_for(settled, timeout=30, step=0.25, what="the panel to stop saving")

    def wait_shown(self, page, text):
        """Waits until the page shows `text` somewhere."""
        return wait_for(lambda: text in page.text("document web"), timeout=15, step=0.3, what=f"the page to show {text!r}")

    def keyboard_to(self, page, program, role, name):
        """Puts the keyboard on an element: the element focused, its window too."""
        page.focus(role, name)
        self.session.run(["xdotool", "windowfocus", "--sync", program.window()])

    def test_goals_and_rewards(self):
        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)
        page.wait_text("6,200", id="txtTotal", timeout=30)

        # The streak with its freeze (the day before yesterday missed), and a finish date.
        page.wait_text("\U0001F525 4 days in a row \u2013 keep it going! (One streak freeze used)", id="streakLine")
        self.assertRegex(page.text(id="estimateText"),
                         r"^At your recent pace \(~671 words/day\), you\u2019re on track for around "
                         r"\d{1,2} \w{3,4} \d{4} \(~110 days, based on the last 3 days tracked\)\.$")

        # The day's goal reached and the best day beaten: the record's banner
        # first, the badges' and the goal moment's waiting their turns.
        self.wait_shown(page, "Best writing day: 1,200 words")
        self.wait_shown(page, "Longest writing streak: 4 days")
        self.wait_shown(page, "Best sprint: 170 words in 1 minute")
        self.wait_shown(page, "\U0001F3C6 New personal record!")

        # The badges earned are stored.
        earned = wait_for(lambda: (lambda a: a if a and len(a.get("earned", {})) >= 5 else None)(
            self.local().get("achievements")), timeout=20, what="the earned badges stored")["earned"]
        self.assertEqual(sorted(earned), ["day500", "firstWords", "goalGetter", "streak3", "words1k"])
        self.assertTrue(all(e["date"] == day(0) for e in earned.values()))
        shown = page.text("document web")
        self.assertNotIn("\U0001F3C5 5 new badges!", shown)
        self.assertNotIn("1,200 words today.", shown)
        # The confetti gone and the web view's latest frame on the screen.
        self.session.keep_screenshot("goals-write-tab.png", settle=2.5)

        # Dismissed, each record makes way for the next, then for the badges.
        page.press("push button", "Dismiss")
        self.wait_shown(page, "Longest writing streak: 4 (previous best 2)")
        page.press("push button", "Dismiss")
        self.wait_shown(page, "\U0001F3C5 5 new badges!")
        self.assertNotIn("\U0001F3C6 New personal record!", page.text("document web"))
        self.assertNotIn("1,200 words today.", page.text("document web"))

        # The Achievements panel shows them (and so counts them as seen); then
        # the goal moment has its turn.
        page.press("combo box", "\u2630")
        page.press("menu item", re.compile("^Achievements"))  # "•" marks what is new
        panel = {"role": "landmark", "name": "Achievements"}
        self.assertIn("5 of 59 badges earned", page.text(within=panel, role="paragraph"))
        self.assertIn("1,000 Club", page.text("landmark", "Achievements"))
        self.session.keep_screenshot("achievements.png", settle=1)
        page.press("push button", "Close", within=panel)
        wait_for(lambda: all(e["seen"] for e in self.local()["achievements"]["earned"].values()),
                 timeout=10, what="the badges marked seen")
        self.wait_shown(page, "1,200 words today. That\u2019s 4 days in a row.")
        self.assertNotIn("\U0001F3C5 5 new badges!", page.text("document web"))

        # Putting a record back asks first, in the program's own dialog;
        # Cancel leaves everything as it was.
        before = self.quiet_local()
        put_back = {"role": "push button", "name": "Not right? Put back the record before it"}
        self.keyboard_to(page, program, **put_back)
        page.keys("Return")
        dialog = {"role": "alert"}
        page.find(text=re.compile("^Best writing day: put back the record before it"), within=dialog)
        self.session.keep_screenshot("put-back-question.png")
        page.press("push button", "Cancel", within=dialog)
        page.wait_gone(**dialog)
        page.find(**put_back)
        self.wait_shown(page, "Best writing day: 1,200 words")
        time.sleep(1.5)
        self.assertEqual(self.session.data_text("ext-local.json"), before)

        # A time goal of 700 minutes is kept as 600.
        # The box opens with the keyboard in it, as a click leaves it.
        self.keyboard_to(page, program, "push button", "+ Add a time goal")
        page.keys("Return")
        page.find("entry", id="timeGoalInput")
        self.session.run(["xdotool", "type", "--delay", "20", "700"])
        page.wait_text("700", "entry", id="timeGoalInput")
        page.keys("Return")
        wait_for(lambda: self.local().get("timeGoal") == {"minutes": 600, "count": "typing", "strict": False},
                 timeout=10, what="the time goal stored")
        self.assertEqual(page.find("entry", id="timeGoalInput").text, "600")
        self.assertRegex(page.text(id="timeRow"), r"^Time today: 0 minutes of (600 )?min \u00B7 typing$")
        count = page.find("push button", id="btnTimeCount")
        self.assertEqual(count.name, "typing")
        self.assertTrue(count.description.startswith("A minute counts when your document is saved in its editor"))
        self.assertEqual(program.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
