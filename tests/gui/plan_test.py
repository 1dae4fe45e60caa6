"""Your plan in the real program, used through the accessibility bus as a
person would: an outline of three scenes typed into the plan view's box and
loaded, the Plan card's count, the outline downloaded through the native
Save dialog under the document's title and read back into the same three
scenes, and the Write tab's "Your scenes" listing them."""

import json
import os
import re
import subprocess
import unittest

import built
from documents import track_from_yesterday
from page import Page
from program import Program
from save_dialog import SAVE_DIALOG, save_as
from session import Session, wait_for

BINARY = built.program()
REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
PLAN_VIEW = {"role": "dialog", "name": "Your plan"}
OUTLINE = "\n".join([
    "## The quay",
    "Scene: Fog on the water",
    "POV: Mara · Words: 1,500",
    "Scene: The ferry is late",
    "## The storm",
    "Scene: Lanterns out",
    "Characters: Mara, Teodor",
])
TITLES = ["Fog on the water", "The ferry is late", "Lanterns out"]


def parsed_outline(text):
    """The outline's scenes as the panel's own reader reads them."""
    script = ("const { loadPage } = require('./tests/panel/harness.js');"
              "const page = loadPage(['ext/plan.js']);"
              "const text = require('node:fs').readFileSync(0, 'utf8');"
              "process.stdout.write(JSON.stringify(page.get('parseOutline')(text)));")
    out = subprocess.run(["node", "-e", script], input=text, capture_output=True, text=True, cwd=REPO, check=True)
    return json.loads(out.stdout)


class Plan(unittest.TestCase):
    def setUp(self):
        self.session = Session(window_manager=True, accessibility=True)
        self.document = track_from_yesterday(self.session, "Harbour Lights.fodt", 1234)

    def tearDown(self):
        self.session.close()

    def test_an_outline_loaded_counted_downloaded_and_listed(self):
        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)
        page.wait_text("1,234", id="txtTotal", timeout=60)
        page.press("toggle button", "Plan")
        page.press("push button", "Open the plan")
        page.find(**PLAN_VIEW)
        page.click(text="An outline, in and out", within=PLAN_VIEW)
        # Line by line, each ended with the Return key as a person types it.
        page.focus(role=None, id="txtPlanOutline")
        for line in OUTLINE.split("\n"):
            page.type_here(line)
            page.keys("Return")
        # The bus reads the box's text without its line breaks.
        wait_for(lambda: "".join(page.text(id="txtPlanOutline").split()) == "".join(OUTLINE.split()),
                 what="the outline typed into its box")
        page.press("push button", "Load this outline", within=PLAN_VIEW)
        page.wait_text("3 scenes read.", id="planOutlineStatus")
        for title in TITLES:
            page.find("push button", title, within=PLAN_VIEW)
        self.session.keep_screenshot("plan-view.png", settle=1)
        page.press("push button", "Close", within=PLAN_VIEW)
        page.wait_gone(**PLAN_VIEW)
        page.wait_text("0 of 3 planned scenes done", id="planCardLine")

        page.press("push button", "Open the plan")
        page.click(text="An outline, in and out", within=PLAN_VIEW)
        page.press("push button", "Download the outline", within=PLAN_VIEW)
        suggested = page.find(text=re.compile(r" - plan\.txt$"), within=SAVE_DIALOG)
        name = re.search(r"\S.* - plan\.txt$", suggested.text or suggested.name).group(0)
        self.assertEqual(name, "Harbour Lights - plan.txt")
        path = os.path.join(self.session.root, name)
        save_as(page, path)
        page.wait_text("Saved. Edit it in any word processor, then load it back here.", id="planOutlineStatus")
        with open(path, encoding="utf-8") as f:
            saved = f.read()
        back = parsed_outline(saved)
        self.assertEqual(back["unknown"], [])
        self.assertEqual([[s["chapter"], s["title"], s["pov"], s["words"], s["chars"]] for s in back["scenes"]], [
            ["The quay", TITLES[0], "Mara", 1500, []],
            ["The quay", TITLES[1], "", None, []],
            ["The storm", TITLES[2], "", None, ["Mara", "Teodor"]],
        ])
        page.press("push button", "Close", within=PLAN_VIEW)

        page.press("toggle button", "Write")
        for title in TITLES:
            self.assertFalse(page.find("check box", title).checked, title)
        page.wait_text("0 of 3 done", id="sceneListLine")
        self.assertEqual(program.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
