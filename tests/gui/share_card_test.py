"""The share card in the real program, used through the accessibility bus as
a person would: opened from the streak card's icon with only Streak ticked;
an earned badge's Share in Achievements, then Copy Image (the desktop's
clipboard offers a PNG of the card's size), Copy as Text (the clipboard
holds the text) and Download PNG answered in the native Save dialog. A
picture of the panel goes to the screenshot folder."""

import json
import os
import struct
import time
import unittest

import built
from documents import track_from_yesterday
from page import Page
from program import Program
from save_dialog import save_as
from session import Session, wait_for

BINARY = built.program()
SHOTS = os.environ.get("QB_SCREENSHOT_DIR", "")
SHARE = {"role": "landmark", "name": "Share"}
ACHIEVEMENTS = {"role": "landmark", "name": "Achievements"}

# Reads the session display's clipboard through GTK: its targets, the PNG's
# size when it offers one, and its text.
READ_CLIPBOARD = r"""
import json, struct, gi
gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, Gtk
board = Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD)
ok, atoms = board.wait_for_targets()
targets = [a.name() for a in atoms] if ok else []
size = None
if "image/png" in targets:
    data = board.wait_for_contents(Gdk.Atom.intern("image/png", False)).get_data()
    if data[:8] == b"\x89PNG\r\n\x1a\n":
        size = list(struct.unpack(">II", data[16:24]))
print(json.dumps({"targets": targets, "size": size, "text": board.wait_for_text()}))
"""


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", head[:8]
    return list(struct.unpack(">II", head[16:24]))


class ShareCard(unittest.TestCase):
    def setUp(self):
        self.session = Session(window_manager=True, accessibility=True)
        track_from_yesterday(self.session, "Harbour Lights.fodt", 1234)
        today = time.strftime("%Y-%m-%d")
        with open(self.session.data_file("ext-local.json"), "w", encoding="utf-8") as f:
            json.dump({"walkthroughSeen": True, "achievements": {
                "stats": {"streakFix": 1}, "earned": {"words1k": {"date": today, "seen": True}}}}, f)

    def tearDown(self):
        self.session.close()

    def clipboard(self):
        done = self.session.run(["/usr/bin/python3", "-c", READ_CLIPBOARD])
        self.assertEqual(done.returncode, 0, done.stderr)
        return json.loads(done.stdout)

    def test_share_card(self):
        program = Program(self.session, BINARY).wait_started()
        page = Page(self.session)
        page.wait_text("1,234", id="txtTotal", timeout=30)

        # The streak card's icon ticks Streak alone.
        page.press("push button", "Share your streak")
        page.find("combo box", within=SHARE, timeout=30)
        ticked = [box.name for box in page.find_all("check box", within=SHARE) if box.checked]
        self.assertEqual(ticked, ["Streak"])
        self.assertFalse(page.exists("push button", "Share\u2026", within=SHARE))
        page.press("push button", "Close", within=SHARE)

        # An earned badge's Share, then the picture on the desktop's clipboard.
        page.press("combo box", "\u2630")
        page.press("menu item", "Achievements")
        page.press("push button", "Share", within=ACHIEVEMENTS)
        page.press("push button", "Copy Image", within=SHARE, timeout=30)
        page.wait_text("Image copied \u2013 paste it into a post or message.", id="shareStatus", timeout=30)
        wait_for(lambda: self.clipboard()["size"] == [1200, 630], timeout=30, what="a 1200 x 630 PNG on the clipboard")

        page.press("push button", "Copy as Text", within=SHARE)
        page.wait_text("Text copied.", id="shareStatus", timeout=30)
        wait_for(lambda: (self.clipboard()["text"] or "").startswith("\U0001F3C5 Badge unlocked: 1,000 Club"),
                 timeout=30, what="the badge's text on the clipboard")

        page.press("push button", "Download PNG", within=SHARE)
        path = os.path.join(self.session.root, "badge.png")
        save_as(page, path)
        page.wait_text("Image downloaded.", id="shareStatus", timeout=30)
        self.assertEqual(png_size(path), [1200, 630])
        if SHOTS:
            os.makedirs(SHOTS, exist_ok=True)
            time.sleep(1.5)  # the web view's latest frame reaches the screen
            self.session.screenshot(os.path.join(SHOTS, "gui-share-card.png"))
        self.assertEqual(program.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
