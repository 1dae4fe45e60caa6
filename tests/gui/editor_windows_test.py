"""Which LibreOffice window shows a tracked document: two documents of
nearly the same name open at once, each found with its own window and X11
number; a document not open; LibreOffice not started; and the document in
front as the active window says."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from libreoffice import Probe, make_odt, start_writer  # noqa: E402
from session import Session, wait_for  # noqa: E402


def window_ids(session):
    listed = session.run(["xdotool", "search", "--name", "LibreOffice Writer"]).stdout.split()
    return {int(w) for w in listed}


def main():
    with Session(window_manager=True, accessibility=True) as session:
        probe = Probe(session)
        book = make_odt(session, "Book.odt")
        book2 = make_odt(session, "Book 2.odt")
        notes = os.path.join(session.root, "Notes.odt")
        assert probe.ask("open_editor", path=book) == {"outcome": "not-running"}

        writer = start_writer(session, book, book2)
        wait_for(lambda: probe.ask("open_editor", path=book2).get("title", "").startswith("Book 2.odt"), timeout=90,
                 what="Book 2.odt's window")
        wait_for(lambda: probe.ask("open_editor", path=book).get("title", "").startswith("Book.odt"), timeout=30,
                 what="Book.odt's window")
        first, second = probe.ask("open_editor", path=book), probe.ask("open_editor", path=book2)
        assert first["editor"] == second["editor"] == "LibreOffice", (first, second)
        assert first["pid"] == second["pid"] == writer.pid, (first, second, writer.pid)
        assert first["title"] == "Book.odt - LibreOffice Writer", first
        assert second["title"] == "Book 2.odt - LibreOffice Writer", second
        assert first["number"] and second["number"] and first["number"] != second["number"], (first, second)
        assert {first["number"], second["number"]} <= window_ids(session), (first, second, window_ids(session))
        assert probe.ask("open_editor", path=notes) == {"outcome": "not-open"}

        for path in (book, book2):
            assert probe.ask("activate_document", path=path) is True
            wait_for(lambda p=path: probe.ask("front_document", paths=[notes, book, book2]) == p, timeout=20,
                     what=f"{os.path.basename(path)} in front")
        # With Book.odt in front, only Book 2 and Notes tracked: neither is in front.
        assert probe.ask("activate_document", path=book) is True
        wait_for(lambda: probe.ask("front_document", paths=[book]) == book, timeout=20, what="Book.odt in front again")
        assert probe.ask("front_document", paths=[book2, notes]) is None
        session.keep_screenshot("editor_windows.png")


if __name__ == "__main__":
    main()
