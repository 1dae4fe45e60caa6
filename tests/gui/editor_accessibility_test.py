"""LibreOffice Writer read and changed through the accessibility bus: its
paragraphs and their counts in UTF-16 units, where a word sits on screen, the
caret and the selection, replacing text, menu items and the scroll bar."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from libreoffice import Probe, copy_fixture, start_writer  # noqa: E402
from session import Session, wait_for  # noqa: E402

FIFTH = "The fifth paragraph closes the chapter."
EMOJI_PARAGRAPH = "😀 and a café stood by the quiet road, its door open to the morning."


def main():
    with Session(window_manager=True, accessibility=True) as session:
        path = copy_fixture(session, "five-paragraphs.fodt")
        writer = start_writer(session, path)
        probe = Probe(session)
        probe.open_document(writer.pid)

        paragraphs = probe.ask("paragraphs")
        texts = [p["text"] for p in paragraphs]
        assert texts[:4] == ["Chapter One", "Teh morning came slowly over the hills.", EMOJI_PARAGRAPH,
                             "The fourth paragraph waits here."], texts
        assert paragraphs[0]["role"] == "heading", paragraphs[0]
        # The emoji is two UTF-16 units: 67 characters, 68 units.
        assert paragraphs[2]["count"] == 68, paragraphs[2]
        assert paragraphs[1]["count"] == len(texts[1]), paragraphs[1]

        # "morning" (4, 7) lies inside its paragraph's frame, and is wider than it is tall.
        frame = probe.ask("frame", para=1)
        word = probe.ask("bounds", para=1, location=4, length=7)
        assert word and frame, (word, frame)
        assert frame["x"] <= word["x"] and word["x"] + word["width"] <= frame["x"] + frame["width"], (word, frame)
        assert frame["y"] <= word["y"] and word["y"] + word["height"] <= frame["y"] + frame["height"], (word, frame)
        assert word["width"] > word["height"], word
        assert probe.ask("bounds", para=1, location=4, length=0) is None

        probe.ask("set_range", para=1, location=9, length=0)
        wait_for(lambda: probe.ask("range", para=1) == [9, 0], timeout=10, what="the caret at 9")
        probe.ask("set_range", para=1, location=4, length=7)
        wait_for(lambda: probe.ask("range", para=1) == [4, 7], timeout=10, what="the selection (4, 11)")

        assert probe.ask("replace", para=1, location=0, length=3, text="The") is True
        wait_for(lambda: probe.ask("paragraphs")[1]["text"] == "The morning came slowly over the hills.",
                 timeout=10, what="Teh replaced by The")
        # "café" begins at UTF-16 unit 9, after the two units of the emoji.
        assert probe.ask("replace", para=2, location=9, length=4, text="inn") is True
        wait_for(lambda: probe.ask("paragraphs")[2]["text"] == EMOJI_PARAGRAPH.replace("café", "inn"),
                 timeout=10, what="café replaced")

        saved_before = os.stat(path).st_mtime_ns
        assert probe.ask("menu", titles=["File", "Save"]) is True
        wait_for(lambda: os.stat(path).st_mtime_ns != saved_before, timeout=30, what="File > Save writing the file")
        session.keep_screenshot("editor_accessibility.png")

        # LibreOffice shows only the paragraphs on screen. A page step of the
        # scroll bar moves the heading off; the fifth paragraph, farther down
        # the page than the screen is high, comes into the tree a step or two on.
        on_screen = [p["text"] for p in probe.ask("paragraphs")]
        assert on_screen[0] == "Chapter One" and FIFTH not in on_screen, on_screen
        actions = probe.ask("scroll_actions")
        assert probe.ask("scroll", action="incrementBlock") is True, actions
        wait_for(lambda: [p["text"] for p in probe.ask("paragraphs")][:1] != ["Chapter One"], timeout=10,
                 what="the first paragraph on screen to change")
        for _ in range(3):
            if FIFTH in [p["text"] for p in probe.ask("paragraphs")]:
                break
            probe.ask("scroll", action="incrementBlock")
        wait_for(lambda: FIFTH in [p["text"] for p in probe.ask("paragraphs")], timeout=10,
                 what="the fifth paragraph on screen")

        # LibreOffice writes "Go to Page..." with three dots; the title path has the ellipsis.
        assert probe.ask("menu", titles=["Edit", "Go to Page\u2026"]) is True
        wait_for(lambda: "Go to Page" in probe.ask("window_titles"), timeout=20, what="the Go to Page dialog")
        session.keep_screenshot("editor_go_to_page.png")
        # A title path in another language is not found.
        assert probe.ask("menu", titles=["Datei", "Speichern"]) is False

if __name__ == "__main__":
    main()
