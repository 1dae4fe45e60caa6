"""LibreOffice's paragraphs on screen matched to the book and marked: small
pages put a heading, a table, a paragraph split by a page break and the one
after it in view at once; the table's paragraphs are left out, the split
paragraph's two areas are placed as the two parts of one paragraph, and a
span over three of its lines gives one rectangle per line."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from libreoffice import Probe, copy_fixture, start_writer  # noqa: E402
from session import Session, wait_for  # noqa: E402

HEADING = "The Harbour"
TABLE = ["High water", "Six in the morning", "Low water", "Noon"]
LAST = "By morning the harbour was quiet."


def long_paragraph():
    """The split paragraph's text, as the fixture holds it."""
    with open(os.path.join(os.path.dirname(__file__), "..", "fixtures", "editor", "split-paragraph.fodt"),
              encoding="utf-8") as f:
        source = f.read()
    start = source.index("The boats came in")
    return source[start:source.index("</text:p>", start)]


def inside(inner, outer, slack=1.0):
    return (outer["x"] - slack <= inner["x"] and inner["x"] + inner["width"] <= outer["x"] + outer["width"] + slack
            and outer["y"] - slack <= inner["y"]
            and inner["y"] + inner["height"] <= outer["y"] + outer["height"] + slack)


def main():
    whole = long_paragraph()
    with Session(window_manager=True, accessibility=True) as session:
        path = copy_fixture(session, "split-paragraph.fodt")
        writer = start_writer(session, path)
        probe = Probe(session)
        probe.open_document(writer.pid)

        def split_in_view():
            areas = probe.ask("para_areas") or []
            texts = [a["text"] for a in areas]
            return LAST in texts and any(a + b == whole for a, b in zip(texts, texts[1:]))

        wait_for(split_in_view, timeout=60, what="the split paragraph's two areas on screen")
        areas = probe.ask("para_areas")
        texts = [a["text"] for a in areas]
        assert texts[0] == HEADING, texts
        assert not set(TABLE) & set(texts), texts
        first = next(i for i, t in enumerate(texts) if t and whole.startswith(t) and t != whole)
        assert texts[first] + texts[first + 1] == whole, texts

        # The book as the panel reads it: the table's paragraphs stand in it too.
        order = [HEADING, *TABLE, whole, LAST]
        placed = probe.ask("place", order=order)
        assert placed[0] == [0, 0], placed
        # The second part's offset counts UTF-16 units; the text is plain ASCII.
        assert placed[first] == [5, 0] and placed[first + 1] == [5, len(texts[first])], placed
        assert placed[texts.index(LAST)] == [6, 0], placed

        # A span from inside the first line to inside the third.
        children = [p["text"] for p in probe.ask("paragraphs")]
        para = children.index(texts[first])
        line1 = probe.ask("line", para=para, offset=0)
        line2 = probe.ask("line", para=para, offset=line1[1])
        line3 = probe.ask("line", para=para, offset=line2[1])
        assert line1[0] == 0 and line1[1] == line2[0] and line2[1] == line3[0] and line3[1] > line3[0], \
            (line1, line2, line3)
        start = line1[0] + 5
        rects = probe.ask("mark_rects", para=para, location=start, length=line3[0] + 5 - start)
        frame = areas[first]["frame"]
        one_line = probe.ask("bounds", para=para, location=1, length=2)
        assert rects and len(rects) == 3, rects
        for rect in rects:
            assert inside(rect, frame), (rect, frame)
            assert abs(rect["height"] - one_line["height"]) <= 2, (rect, one_line)
        assert rects[0]["y"] < rects[1]["y"] < rects[2]["y"], rects

        bar = probe.ask("para_bar")
        assert bar and bar["height"] > bar["width"], bar
        session.keep_screenshot("paragraph_geometry.png")


if __name__ == "__main__":
    main()
