"""The marks overlay over a plain white window, with a compositor and
without one: marks tinted (or outlined when nothing can be translucent), a
click on a mark reaching the window beneath, nothing left after a hide, and
a window raised over the marked one covering the marks when the overlay is
kept just above the marked window."""

import json
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
import built  # noqa: E402
from screen_pixels import screen, white  # noqa: E402
from session import Session, wait_for  # noqa: E402

WIDTH, HEIGHT = 1280, 800


class Probe:
    def __init__(self, session):
        self.process = session.spawn([built.overlay_probe()], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def ask(self, op, **args):
        self.process.stdin.write(json.dumps({"op": op, **args}) + "\n")
        self.process.stdin.flush()
        reply = json.loads(self.process.stdout.readline())
        if "err" in reply:
            raise AssertionError(f"{op}: {reply['err']}")
        return reply["ok"]


def settled(session, check, what):
    """Waits for the screen to show what `check` looks for (the compositor
    and the server paint a moment after the request; a capture of the screen
    takes seconds on a busy machine)."""
    return wait_for(lambda: check(screen(session)), timeout=60, what=what)


def placed(probe):
    """The target once the window manager has framed and placed it: the
    same place asked twice, half a second apart."""
    def same_twice():
        first = probe.ask("target")
        time.sleep(0.5)
        second = probe.ask("target")
        return second if first == second and second["width"] == 400 else None
    return wait_for(same_twice, timeout=30, what="the target window in its place")


def run(composited):
    with Session(WIDTH, HEIGHT, window_manager=True) as session:
        if composited:
            session.spawn(["xcompmgr"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(0.5)
        probe = Probe(session)
        target = placed(probe)
        x, y = target["x"], target["y"]
        frame = [x, y, target["width"], target["height"]]
        # A red mark 100 x 30 at (50, 60) of the window; the marks area starts
        # 40 points above the window, as in an editor scrolled down.
        area = [x, y - 40, target["width"], 900]
        mark = [50, 100, 100, 30, "#ff0000"]
        left, top = x + 50, y + 60
        centre = (left + 50, top + 15)
        settled(session, lambda px: white(px(*centre)), "the white target")

        probe.ask("show", frame=frame, area=area, marks=[mark], front=True)
        if composited:
            # White under red at 0.32: (255, 173, 173).
            settled(session, lambda px: px(*centre)[0] > 240 and 150 < px(*centre)[1] < 200, "a tinted mark")
        else:
            settled(session, lambda px: px(left, top + 15) == (255, 0, 0) and white(px(*centre)), "a red outline")
        pixel = screen(session)
        assert white(pixel(left - 3, top + 15)) and white(pixel(left + 110, top + 15)), "the mark stays in its place"
        session.keep_screenshot(f"overlay_{'composited' if composited else 'plain'}.png")

        # A click on the mark reaches the window beneath.
        before = probe.ask("target")["clicks"]
        session.run(["xdotool", "mousemove", str(centre[0]), str(centre[1]), "click", "1"])
        wait_for(lambda: probe.ask("target")["clicks"] == before + 1, timeout=10, what="the click on the target")

        probe.ask("hide")
        settled(session, lambda px: white(px(*centre)) and white(px(left, top + 15)), "the mark gone after a hide")

        # Kept just above the target: a window raised over the target covers the marks.
        probe.ask("show", frame=frame, area=area, marks=[], above=target["number"], front=False)
        settled(session, lambda px: px(left, top + 15) != (255, 255, 255), "the mark back")
        probe.ask("cover", x=x - 20, y=y - 20, width=300, height=250)
        settled(session, lambda px: px(*centre) == (0, 0, 255) and px(left, top + 15) == (0, 0, 255),
                "the cover over the marks")


def main():
    run(composited=False)
    run(composited=True)


if __name__ == "__main__":
    main()
