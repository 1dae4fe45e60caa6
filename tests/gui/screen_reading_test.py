"""Words read off the screen from LibreOffice Writer's window at 100% zoom,
checked against what the accessibility bus says of the same words: most
visible words are read, each where the bus puts it; the reading leaves no
file behind, and two readings asked at once both answer."""

import os
import statistics
import sys

sys.path.insert(0, os.path.dirname(__file__))
from libreoffice import Probe, copy_fixture, start_writer  # noqa: E402
from session import Session, wait_for  # noqa: E402

SLACK = 3  # points


def within(read, truth):
    return (truth["x"] - SLACK <= read["x"] and read["x"] + read["width"] <= truth["x"] + truth["width"] + SLACK
            and truth["y"] - SLACK <= read["y"]
            and read["y"] + read["height"] <= truth["y"] + truth["height"] + SLACK)


def bounding(rects):
    rects = list(rects)
    left, top = min(r["x"] for r in rects), min(r["y"] for r in rects)
    right = max(r["x"] + r["width"] for r in rects)
    bottom = max(r["y"] + r["height"] for r in rects)
    return {"x": left, "y": top, "width": right - left, "height": bottom - top}


def moved(rect, dx, dy):
    return {**rect, "x": rect["x"] + dx, "y": rect["y"] + dy}


def main():
    with Session(window_manager=True, accessibility=True) as session:
        path = copy_fixture(session, "harbour.fodt")
        writer = start_writer(session, path)
        # The probe reads the screen; its temporary folder is its own, to see that nothing is left there.
        temp = os.path.join(session.root, "probe-tmp")
        os.makedirs(temp)
        os.environ["TMPDIR"] = temp
        probe = Probe(session)
        probe.open_document(writer.pid)
        wait_for(lambda: len(probe.ask("seen_truth")) >= 30, timeout=60, what="the five paragraphs on screen")
        session.keep_screenshot("screen_reading.png", settle=1)

        truth = [t for t in probe.ask("seen_truth") if t["key"] and t["rect"]]
        words = probe.ask("seen_read")
        assert isinstance(words, list), words
        keys = [w["key"] for w in words]
        found = sum(1 for t in truth if t["key"] in keys)
        assert found >= 0.9 * len(truth), (found, len(truth), keys)

        # Words read lie where the bus puts a word of that key, once the bus's
        # coordinates are moved onto the screen's by one common shift: under
        # this window manager LibreOffice leaves the window's frame out of its
        # window's position, and the screen does not.
        placed = [w for w in words if any(t["key"] == w["key"] for t in truth)]
        pairs = [(w["rect"], min((t["rect"] for t in truth if t["key"] == w["key"]),
                                 key=lambda r, w=w: abs(r["x"] - w["rect"]["x"]) + abs(r["y"] - w["rect"]["y"])))
                 for w in placed]
        dx = statistics.median(r["x"] - t["x"] for r, t in pairs)
        dy = statistics.median(r["y"] - t["y"] for r, t in pairs)
        # Only the words read over the text itself: the view as the bus gives it
        # lies that shift above the screen's, so a strip of the ruler is read too.
        text = moved(bounding(t["rect"] for t in truth), dx, dy)
        over_text = [w for w in placed if within(w["rect"], text)]
        misplaced = [w for w in over_text if not any(within(w["rect"], moved(t["rect"], dx, dy))
                                                     for t in truth if t["key"] == w["key"])]
        assert not misplaced, (dx, dy, misplaced)
        strays = [w["key"] for w in words if within(w["rect"], text) and w["key"] not in {t["key"] for t in truth}]
        assert len(strays) <= 0.1 * len(words), strays

        both = probe.ask("seen_read", times=2)
        assert all(isinstance(answer, list) and len(answer) == len(words) for answer in both), both
        assert os.listdir(temp) == [], os.listdir(temp)


if __name__ == "__main__":
    main()
