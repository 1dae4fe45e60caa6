"""A long book in LibreOffice Writer scrolled as for a word processor whose
text is read only off the screen: from the top to a paragraph far down, by
page keys and scroll-bar steps guided by the words recognised on screen,
until the wanted words stand inside the view's band, as the accessibility
bus places them."""

import os
import random
import re
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from libreoffice import Probe, book_fodt, start_writer  # noqa: E402
from session import Session, wait_for  # noqa: E402

PARAGRAPHS = 1150  # about 104 pages
WANTED = 900
WORDS = ("harbour morning quiet road window garden letter evening winter river market station kitchen doctor "
         "village mother father sister brother teacher captain soldier stranger neighbour lantern candle bridge "
         "island forest meadow orchard cottage chapel tavern ferry wagon saddle blanket basket bottle parcel "
         "ribbon button pocket collar shadow thunder whisper promise secret answer question reason moment "
         "silence distance weather season shelter journey bargain fortune message account danger courage "
         "patience comfort trouble pleasure sorrow wonder memory habit custom manner temper spirit").split()


def book():
    """Paragraphs of three or four lines of plain words, each its own."""
    rng = random.Random(7)
    paras = []
    for i in range(PARAGRAPHS):
        words = [rng.choice(WORDS) for _ in range(rng.randint(36, 48))]
        words[0] = words[0].capitalize()
        paras.append(" ".join(words) + ".")
    return paras


def utf16_at(text, index):
    return len(text[:index].encode("utf-16-le")) // 2


def main():
    with Session(window_manager=True, accessibility=True) as session:
        paras = book()
        path = book_fodt(session, "Long", paras)
        writer = start_writer(session, path)
        probe = Probe(session)
        probe.open_document(writer.pid)
        wait_for(lambda: probe.ask("open_office_view"), timeout=60, what="the document view")
        wait_for(lambda: probe.ask("open_editor", path=path).get("number"), timeout=60, what="the window's number")
        view = probe.ask("open_office_view")
        assert view["is_document"], view
        shown = [p["text"] for p in probe.ask("paragraphs")]
        assert shown and shown[0] == paras[0], shown[:2]

        # A word in the middle of the wanted paragraph.
        text = paras[WANTED]
        word_at = [m.start() for m in re.finditer(r"\S+", text)][12]
        at = utf16_at(text, word_at)
        length = utf16_at(text, text.index(" ", word_at)) - at
        started = time.monotonic()
        answer = probe.ask("seen_scroll", path=path, order=paras, n=WANTED, at=at, len=length)
        print("\n".join(answer["log"]), f"({time.monotonic() - started:.1f} s)")
        session.keep_screenshot("seen_scroll.png", settle=1)
        assert answer["outcome"] is None, answer
        passes = int(re.search(r"after (\d+) pass", answer["log"][-1]).group(1))
        assert passes <= 8, answer["log"]
        assert any(line.startswith("seen scroll: pass 1:") for line in answer["log"]), answer["log"]

        # The wanted words, where the bus puts them, inside the view's band.
        probe.ask("open", pid=writer.pid)
        texts = [p["text"] for p in probe.ask("paragraphs")]
        assert text in texts, [t[:30] for t in texts]
        box = probe.ask("bounds", para=texts.index(text), location=at, length=length)
        view = probe.ask("open_office_view")["view"]
        assert box and view["y"] + 8 <= box["y"], (box, view)
        assert box["y"] + box["height"] <= view["y"] + view["height"] * 7 / 8, (box, view)


if __name__ == "__main__":
    main()
