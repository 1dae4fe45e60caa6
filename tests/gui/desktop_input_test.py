"""Other programs' windows, typing and the clipboard on the X11 desktop: the
window list front to back, text typed into the active window (and nothing
when another program's window is active), and the clipboard kept whole and
put back around a copy."""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import built  # noqa: E402
from libreoffice import Probe  # noqa: E402
from session import Session, wait_for  # noqa: E402

TYPED = "héllo 😀 wörld — ÿ"


class Window:
    """A window of the test program with one text entry."""

    def __init__(self, session, title):
        self.title = title
        self.process = session.spawn([built.desktop_probe(), "--window", title], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, text=True)
        assert self.process.stdout.readline().strip() == "ready"

    @property
    def pid(self):
        return self.process.pid

    def say(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        return self.process.stdout.readline().strip()


class Driver(Probe):
    def __init__(self, session):
        self.process = session.spawn([built.desktop_probe()], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     text=True)


class DesktopInput(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = Session(window_manager=True, accessibility=True)
        cls.typing = Window(cls.session, "Typing Here")
        cls.other = Window(cls.session, "Other Window")
        cls.driver = Driver(cls.session)
        cls.reader = Probe(cls.session)
        cls.ids = {}
        for window in (cls.typing, cls.other):
            cls.ids[window.title] = wait_for(lambda w=window: cls.window_id(w.title), what=f"{window.title} listed")

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

    @classmethod
    def window_id(cls, title):
        for w in cls.driver.ask("windows"):
            if w["title"] == title:
                return w["id"]
        return None

    def activate(self, window):
        self.driver.ask("activate", id=self.ids[window.title])
        wait_for(lambda: self.driver.ask("active") == self.ids[window.title], what=f"{window.title} active")

    def entry_text(self, window):
        texts = self.reader.ask("texts", pid=window.pid, role="text")
        return texts[0] if texts else None

    def test_windows_front_to_back_with_their_process(self):
        self.activate(self.typing)
        listed = [(w["title"], w["pid"]) for w in self.driver.ask("windows")
                  if w["title"] in ("Typing Here", "Other Window")]
        self.assertEqual(listed, [("Typing Here", self.typing.pid), ("Other Window", self.other.pid)])
        self.activate(self.other)
        listed = [w["title"] for w in self.driver.ask("windows") if w["title"] in ("Typing Here", "Other Window")]
        self.assertEqual(listed, ["Other Window", "Typing Here"])
        self.assertEqual(self.driver.ask("windows_of", pid=self.other.pid), [self.ids["Other Window"]])

        self.session.run(["xdotool", "windowminimize", str(self.ids["Other Window"])])
        wait_for(lambda: self.driver.ask("windows_of", pid=self.other.pid) == [], timeout=10,
                 what="the minimised window left out")
        self.assertEqual(self.driver.ask("windows_of", pid=self.typing.pid), [self.ids["Typing Here"]])

    def test_typing_reaches_only_the_active_program(self):
        self.activate(self.typing)
        wait_for(lambda: self.entry_text(self.typing) == "", what="the entry on the accessibility bus")
        self.assertTrue(self.driver.ask("type", pid=self.typing.pid, text=TYPED))
        wait_for(lambda: self.entry_text(self.typing) == TYPED, timeout=10, what="the typed text in the entry")
        self.session.keep_screenshot("desktop_input.png")

        self.activate(self.other)
        self.assertFalse(self.driver.ask("type", pid=self.typing.pid, text="more"))
        self.assertFalse(self.driver.ask("key", pid=self.typing.pid, code=51, command=False, shift=False))
        self.assertEqual(self.entry_text(self.typing), TYPED)

    def test_the_clipboard_comes_back_whole(self):
        # Nothing owns the clipboard in a new session: kept empty, it is put back empty.
        self.assertEqual(self.driver.ask("keep"), [])
        self.assertEqual(self.other.say("copy something"), "copied")
        wait_for(lambda: self.driver.ask("text") == "something", timeout=10, what="the copied text")
        self.driver.ask("put_back")
        wait_for(lambda: self.driver.ask("text") is None, timeout=10, what="an empty clipboard")

        # A picture and a text, kept byte for byte through another program's copy.
        self.assertEqual(self.typing.say("offer"), "offered")
        kept = dict(self.driver.ask("keep"))
        self.assertEqual(kept.get("image/png"), self.typing.say("read image/png"))
        self.assertTrue(kept["image/png"].startswith("89504e470d0a1a0a00"), kept)
        self.assertEqual(bytes.fromhex(kept["UTF8_STRING"]).decode(), "kept words")
        self.assertNotIn("TARGETS", kept)

        before = self.driver.ask("count")
        self.assertEqual(self.other.say("copy other words"), "copied")
        wait_for(lambda: self.driver.ask("count") != before, timeout=10, what="the clipboard's owner to change")
        self.assertEqual(self.driver.ask("text"), "other words")

        self.driver.ask("put_back")
        wait_for(lambda: self.driver.ask("text") == "kept words", timeout=10, what="the kept text back")
        self.assertEqual(self.other.say("read image/png"), kept["image/png"])

if __name__ == "__main__":
    unittest.main()
