"""LibreOffice Writer brought to a finding with editor_scroll_to_para, through
the program's own dispatcher: a book of about a hundred pages made at test
time; a paragraph near the top reached by stepping alone, one far down by
"Go to Page..." jumps and then stepping, each selected where it stands; a
paragraph whose text no longer matches the book refused before anything
moves; an untracked path refused with only the refusal line; and a finding
in the second part of a paragraph split by a page break, selected in the
lower of its two areas."""

import os
import re
import sys
import threading
from xml.sax.saxutils import escape

sys.path.insert(0, os.path.dirname(__file__))
from editor_text_test import Commands  # noqa: E402
from libreoffice import Probe, copy_fixture, start_writer  # noqa: E402
from paragraph_geometry_test import HEADING, LAST, TABLE, long_paragraph  # noqa: E402
from session import Session, wait_for  # noqa: E402

WORDS = ["harbour", "nets", "gulls", "tide", "lantern", "rope", "keel", "mast", "salt", "fog", "pier", "oar"]


def paragraph(i):
    """Paragraph i: its number first, so every paragraph reads differently."""
    body = " ".join(WORDS[(i * 7 + k) % len(WORDS)] for k in range(36))
    return f"Paragraph {i} tells of the {body}."


def book_fodt(paragraphs):
    body = "".join(f"<text:p>{escape(p)}</text:p>" for p in paragraphs)
    return ('<?xml version="1.0" encoding="UTF-8"?>'
            '<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
            'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.3" '
            'office:mimetype="application/vnd.oasis.opendocument.text">'
            f'<office:body><office:text>{body}</office:text></office:body></office:document>')


def scroll_outcomes(session):
    lines = session.data_text("quillbrook.log").splitlines()
    return [m.group(1) for line in lines if (m := re.search(r"marks scroll: (.+) \((\d+) ms\)$", line))]


class TitleWatch:
    """Every window title LibreOffice shows while it runs, read over and over
    by a probe of its own, so a dialog open for a moment is seen."""

    def __init__(self, session, pid):
        self.probe = Probe(session)
        self.probe.open_document(pid)
        self.seen = set()
        self.stopping = threading.Event()
        self.thread = threading.Thread(target=self.watch)
        self.thread.start()

    def watch(self):
        while not self.stopping.is_set():
            self.seen.update(self.probe.ask("window_titles") or [])

    def stop(self):
        self.stopping.set()
        self.thread.join()
        return self.seen


def main():
    paragraphs = [paragraph(i) for i in range(1200)]
    with Session(window_manager=True, accessibility=True) as session:
        path = os.path.join(session.root, "Harbour Book.fodt")
        with open(path, "w", encoding="utf-8") as f:
            f.write(book_fodt(paragraphs))
        writer = start_writer(session, path)
        probe = Probe(session)
        probe.open_document(writer.pid)
        commands = Commands(session)
        assert commands.track(path)
        commands.ask({"call": "editor_paragraphs", "args": {"order": paragraphs}})

        def scroll(n, text, at, length, doc=path):
            return commands.ask({"call": "editor_scroll_to_para",
                                 "args": {"path": doc, "n": n, "text": text, "at": at, "len": length}})

        def selected(text):
            """The selection in the area showing the text, and the selected span's rectangle."""
            shown = probe.ask("paragraphs") or []
            index = next((i for i, p in enumerate(shown) if p["text"] == text), None)
            if index is None:
                return None, None
            r = probe.ask("range", para=index)
            rect = probe.ask("bounds", para=index, location=r[0], length=max(r[1], 1)) if r else None
            return r, rect

        def titles():
            return probe.ask("window_titles") or []

        # A long book is laid out a while after its first page shows.
        bar = wait_for(lambda: probe.ask("para_bar"), timeout=60, what="the document's scroll bar")

        # Near the top: stepping alone, no dialog opened.
        before = set(titles())
        watch = TitleWatch(session, writer.pid)
        assert scroll(12, paragraphs[12], 10, 4) == "ok"
        assert watch.stop() == before, (watch.seen, before)
        r, rect = selected(paragraphs[12])
        assert r == [10, 4], r
        assert bar["y"] <= rect["y"] and rect["y"] + rect["height"] <= bar["y"] + bar["height"], (rect, bar)

        # Far down: jumps with the dialog, then steps.
        watch = TitleWatch(session, writer.pid)
        assert scroll(1000, paragraphs[1000], 20, 7) == "ok"
        assert "Go to Page" in watch.stop(), watch.seen
        r, rect = selected(paragraphs[1000])
        assert r == [20, 7], r
        assert bar["y"] <= rect["y"] and rect["y"] + rect["height"] <= bar["y"] + bar["height"], (rect, bar)
        session.keep_screenshot("scroll-to-paragraph-1000.png", settle=1)

        # A paragraph that changed: refused before anything moves.
        areas = probe.ask("para_areas")
        assert scroll(500, paragraphs[500] + " More.", 0, 4) == "changed"
        assert probe.ask("para_areas") == areas

        # An untracked path: the refusal line alone.
        logged = scroll_outcomes(session)
        assert scroll(3, paragraphs[3], 0, 4, os.path.join(session.root, "Other.fodt")) == "not-tracked"
        assert "editor_scroll_to_para: refused, not a tracked document" in session.data_text("quillbrook.log")
        assert scroll_outcomes(session) == logged
        assert logged == ["ok", "ok", "changed"], logged
        commands.close()


def split_paragraph():
    whole = long_paragraph()
    with Session(window_manager=True, accessibility=True) as session:
        path = copy_fixture(session, "split-paragraph.fodt")
        writer = start_writer(session, path)
        probe = Probe(session)
        probe.open_document(writer.pid)
        order = [HEADING, *TABLE, whole, LAST]

        def parts():
            texts = [a["text"] for a in probe.ask("para_areas") or []]
            return next(((a, b) for a, b in zip(texts, texts[1:]) if a + b == whole), None)

        wait_for(parts, timeout=60, what="the split paragraph's two areas on screen")
        upper, lower = parts()
        commands = Commands(session)
        assert commands.track(path)
        commands.ask({"call": "editor_paragraphs", "args": {"order": order}})
        # Plain ASCII: UTF-16 units are characters.
        at = len(upper) + 5
        assert commands.ask({"call": "editor_scroll_to_para",
                             "args": {"path": path, "n": 5, "text": whole, "at": at, "len": 4}}) == "ok"
        shown = probe.ask("paragraphs")
        index = next(i for i, p in enumerate(shown) if p["text"] == lower)
        assert probe.ask("range", para=index) == [5, 4], probe.ask("range", para=index)
        session.keep_screenshot("scroll-to-split-paragraph.png", settle=1)
        commands.close()


if __name__ == "__main__":
    main()
    split_paragraph()
