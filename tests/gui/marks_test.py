"""Paragraph marks over a real LibreOffice Writer, sent with the command
editor_show_marks and drawn by the program's follow thread and overlay: each
mark sits on its word and leaves the words beside it alone, moves with the
text when the document scrolls by a line, goes while the window is minimised
and comes back when it is restored; closing the document tells the page
once that the marks went stale. The same window's document view, as found
for a program that shows its text only on screen, is the document text with
its vertical scroll bar, and a line's scroll changes the view's key."""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
import built  # noqa: E402
from editor_text_test import Commands  # noqa: E402
from libreoffice import Probe, copy_fixture, start_writer  # noqa: E402
from screen_pixels import screen  # noqa: E402
from session import Session, wait_for  # noqa: E402

TEH = "Teh morning came slowly over the hills."
CAFE = "\U0001F600 and a caf\u00e9 stood by the quiet road, its door open to the morning."
ORDER = ["Chapter One", TEH, CAFE, "The fourth paragraph waits here.", "The fifth paragraph closes the chapter."]


def utf16_at(text, word):
    return len(text[:text.index(word)].encode("utf-16-le")) // 2


class Marks(Commands):
    """The program's commands, follow thread and overlay (marks_probe.cpp)."""

    def __init__(self, session):
        super().__init__(session, probe=built.marks_probe())

    def stale_events(self):
        return self.ask({"events": True}).count("editor-marks-stale")


def red_tint(p):
    """White under the red mark: (255, 173, 173)."""
    return p[0] >= 235 and 140 <= p[1] <= 205 and 140 <= p[2] <= 205


def blue_tint(p):
    return p[2] >= 235 and 140 <= p[0] <= 205 and 140 <= p[1] <= 205


def dark(p):
    return max(p) < 110


def tinted_box(pixel, tint, near, reach=60):
    """The box of the tinted pixels around the word's place as the editor
    gives it (LibreOffice's own places stand a title bar off)."""
    xs, ys = [], []
    for y in range(max(0, int(near["y"]) - reach), int(near["y"] + near["height"]) + reach):
        for x in range(max(0, int(near["x"]) - 10), int(near["x"] + near["width"]) + 10):
            if tint(pixel(x, y)):
                xs.append(x)
                ys.append(y)
    if len(xs) < 20:
        return None
    return {"x0": min(xs), "x1": max(xs), "y0": min(ys), "y1": max(ys)}


def ink_rows(pixel, box):
    """The rows of the first line of ink from the box's top down (gaps of
    one row bridged): the marked word's own glyphs, descenders included."""
    rows = sorted({y for y in range(box["y0"], box["y1"] + 9)
                   for x in range(box["x0"] + 1, box["x1"]) if dark(pixel(x, y))})
    line = rows[:1]
    for y in rows[1:]:
        if y - line[-1] > 2:
            break
        line.append(y)
    return line


def check_on_word(pixel, tint, word, neighbour):
    """The tinted box has the word's columns and holds the word's glyphs,
    descenders included, with its top just above them (not a line or a
    title bar off); the neighbouring word on that line is not tinted."""
    box = tinted_box(pixel, tint, word)
    assert box, f"no mark near {word}"
    assert abs(box["x0"] - word["x"]) <= 3 and abs(box["x1"] - (word["x"] + word["width"])) <= 3, (box, word)
    ink = ink_rows(pixel, box)
    assert ink and box["y0"] < ink[0] <= box["y0"] + 6 and ink[-1] <= box["y1"] + 1, (box, ink)
    tinted_beside = [(x, y) for y in range(box["y0"], box["y1"] + 1)
                     for x in range(int(neighbour["x"]) + 2, int(neighbour["x"] + neighbour["width"]) - 2)
                     if tint(pixel(x, y))]
    assert not tinted_beside, tinted_beside[:5]
    return box


def main():
    with Session(window_manager=True, accessibility=True) as session:
        session.spawn(["xcompmgr"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        path = copy_fixture(session, "five-paragraphs.fodt")
        writer = start_writer(session, path)
        probe = Probe(session)
        probe.open_document(writer.pid)
        marks = Marks(session)
        tracked = marks.ask({"track": path})

        def words():
            """Where the two marked words and their neighbours are, as the
            editor tells; the same twice half a second apart (settled)."""
            def once():
                texts = [p["text"] for p in probe.ask("paragraphs")]
                teh, cafe = texts.index(TEH), texts.index(CAFE)
                return [probe.ask("bounds", para=teh, location=0, length=3),
                        probe.ask("bounds", para=teh, location=utf16_at(TEH, "morning"), length=7),
                        probe.ask("bounds", para=cafe, location=utf16_at(CAFE, "quiet"), length=5),
                        probe.ask("bounds", para=cafe, location=utf16_at(CAFE, "road"), length=4)]

            def settled():
                first = once()
                time.sleep(0.5)
                return first if all(first) and first == once() else None
            return wait_for(settled, timeout=60, what="the words in their places")

        def marked(word, tint):
            return wait_for(lambda: tinted_box(screen(session), tint, word), timeout=60, what=f"a mark near {word}")

        teh, morning, quiet, road = words()
        marks.ask({"call": "editor_show_marks", "args": {
            "path": tracked, "marks": [], "chars": 0, "order": ORDER,
            "paras": [{"text": TEH, "marks": [[0, 3, "#ff0000"]]},
                      {"text": CAFE, "marks": [[utf16_at(CAFE, "quiet"), 5, "#0000ff"]]}]}})
        marked(teh, red_tint)
        marked(quiet, blue_tint)
        session.keep_screenshot("marks_on_words.png")
        pixel = screen(session)
        red = check_on_word(pixel, red_tint, teh, morning)
        check_on_word(pixel, blue_tint, quiet, road)

        # The document view as found for a program that shows its text only on
        # screen: the document text and its vertical bar; a line's scroll moves its key.
        view = probe.ask("open_office_view")
        assert view and view["is_document"] and view["bar"]["height"] > view["bar"]["width"], view

        # One line down: the words move up, and their marks with them.
        assert probe.ask("scroll", action="incrementLine") is True, probe.ask("scroll_actions")
        wait_for(lambda: probe.ask("open_office_view")["key"] != view["key"], timeout=30, what="a new view key")
        teh2, morning2, quiet2, road2 = words()
        moved = teh2["y"] - teh["y"]
        assert moved < 0, (teh, teh2)
        wait_for(lambda: (lambda box: box and abs(box["y0"] - (red["y0"] + moved)) <= 1)(
            tinted_box(screen(session), red_tint, teh2)), timeout=60, what="the red mark moved with its word")
        pixel = screen(session)
        check_on_word(pixel, red_tint, teh2, morning2)
        check_on_word(pixel, blue_tint, quiet2, road2)

        # Minimised, the marks go; restored, they come back on their words.
        window = session.run(["xdotool", "search", "--onlyvisible", "--pid", str(writer.pid),
                              "--name", "five-paragraphs"]).stdout.split()[0]
        session.run(["xdotool", "windowminimize", window])
        wait_for(lambda: not tinted_box(screen(session), red_tint, teh2), timeout=60, what="the marks hidden")
        session.run(["xdotool", "windowactivate", window])
        marked(teh2, red_tint)
        check_on_word(screen(session), red_tint, teh2, morning2)
        session.keep_screenshot("marks_restored.png")

        # The document closed: the marks go, and the page hears once that they are stale.
        assert marks.stale_events() == 0
        assert probe.ask("menu", titles=["File", "Close"]) is True
        wait_for(lambda: marks.stale_events() > 0, timeout=60, what="editor-marks-stale")
        time.sleep(3)
        assert marks.stale_events() == 1, marks.ask({"events": True})
        assert not tinted_box(screen(session), red_tint, teh2)


if __name__ == "__main__":
    main()
