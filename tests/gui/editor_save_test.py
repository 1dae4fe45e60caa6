"""LibreOffice Writer made to save by the commands editor_save and
editor_undo: through its File menu (an edited and an unedited .odt, a Word
file whose format question is answered with its own format, a document
opened read-only), and through its Save and Undo keys while it counts as
OpenOffice (refused with two documents open; a typed change taken back and
saved)."""

import os
import re
import subprocess
import sys
import time
import zipfile

sys.path.insert(0, os.path.dirname(__file__))
from editor_text_test import Commands, converted  # noqa: E402
from libreoffice import SOFFICE, Probe, start_writer, writer_profile  # noqa: E402
from session import Session, wait_for  # noqa: E402

FIRST = "The boats came in at dusk."


def mtime(path):
    return os.stat(path).st_mtime_ns


def saved_text(path, part):
    with zipfile.ZipFile(path) as z:
        return z.read(part).decode("utf-8")


def save_lines(session):
    return [line for line in session.data_text("quillbrook.log").splitlines() if "editor save:" in line]


class Writer:
    """LibreOffice showing documents, the probe reading it, and the commands."""

    def __init__(self, session, commands, *documents):
        self.session = session
        self.process = start_writer(session, *documents)
        self.probe = Probe(session)
        self.probe.open_document(self.process.pid)
        for path in documents:
            if os.path.exists(path):
                wait_for(lambda p=path: "editor" in self.probe.ask("open_editor", path=p), timeout=60,
                         what=f"{os.path.basename(path)}'s window found")
        self.commands = commands

    def edit(self, words):
        """Puts words at the start of the first paragraph through the bus."""
        assert self.probe.ask("replace", para=0, location=0, length=0, text=words) is True
        wait_for(lambda: self.probe.ask("paragraphs")[0]["text"].startswith(words), timeout=10,
                 what="the edit shown")

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=30)


def save(commands, path):
    return commands.ask({"call": "editor_save", "args": {"path": path}})


def undo(commands, path, times):
    return commands.ask({"call": "editor_undo", "args": {"path": path, "times": times}})


def by_menu(session, commands, book, draft):
    writer = Writer(session, commands, book)
    # Nothing to save: true (this LibreOffice writes an unchanged document all the same).
    assert save(commands, book) is True
    writer.edit("Quiet. ")
    before = mtime(book)
    assert save(commands, book) is True
    assert mtime(book) != before
    assert "Quiet. " + FIRST in saved_text(book, "content.xml")
    session.keep_screenshot("editor_save_odt.png")
    writer.stop()

    writer = Writer(session, commands, draft)
    writer.edit("Still. ")
    before = mtime(draft)
    assert save(commands, draft) is True
    assert mtime(draft) != before
    assert "Still. " in saved_text(draft, "word/document.xml")
    assert not os.path.exists(os.path.splitext(draft)[0] + ".odt")
    wait_for(lambda: "Confirm File Format" not in writer.probe.ask("window_titles"), timeout=10,
             what="the format question gone")
    session.keep_screenshot("editor_save_docx.png", settle=1)
    writer.stop()

    # Opened read-only: the save is refused, and the log says what stood in the way.
    lines = len(save_lines(session))
    writer = Writer(session, commands, "--view", book)
    before = mtime(book)
    assert save(commands, book) is False
    assert mtime(book) == before
    said = save_lines(session)[lines:]
    assert said and re.search(r'editor save: (".*" is waiting|"File" > "Save" could not be pressed) in LibreOffice',
                              said[0]), said
    print(said[0])
    session.keep_screenshot("editor_save_read_only.png")
    writer.stop()


def by_keys(session, book, notes):
    keyed = Commands(session, QUILLBROOK_LIBREOFFICE_AS_OPENOFFICE="1")
    keyed.track(book)
    keyed.track(notes)

    # Two documents open: neither command sends a key; the edit stays unsaved.
    writer = Writer(session, keyed, book)
    writer.edit("Unsaved. ")
    session.spawn([SOFFICE, writer_profile(session), "--norestore", "--nologo", "--nolockcheck", notes],
                  env=session.env(SAL_USE_VCLPLUGIN="gtk3"), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for(lambda: "editor" in writer.probe.ask("open_editor", path=notes), timeout=60, what="Notes.odt's window")
    before = mtime(book)
    assert save(keyed, book) is False
    assert undo(keyed, book, 1) is False
    time.sleep(1)
    assert mtime(book) == before
    assert writer.probe.ask("paragraphs")[0]["text"].startswith("Unsaved. ")
    writer.stop()

    # A typed change, saved, then taken back and saved again.
    writer = Writer(session, keyed, book)
    assert writer.probe.ask("activate_document", path=book) is True
    time.sleep(0.5)
    # One word without a space: the editor keeps it as one step of its Undo.
    session.run(["xdotool", "type", "--delay", "40", "Typed"])
    wait_for(lambda: "Typed" in writer.probe.ask("paragraphs")[0]["text"], timeout=20, what="the typed change")
    assert save(keyed, book) is True
    assert "Typed" in saved_text(book, "content.xml")
    assert undo(keyed, book, 1) is True
    assert "Typed" not in saved_text(book, "content.xml")
    assert "Typed" not in writer.probe.ask("paragraphs")[0]["text"]
    session.keep_screenshot("editor_undo.png")
    writer.stop()
    keyed.close()


def main():
    with Session(window_manager=True, accessibility=True) as session:
        book = converted(session, "odt", "Book.odt")
        notes = converted(session, "odt", "Notes.odt")
        draft = converted(session, "docx", "Draft.docx")
        commands = Commands(session)
        for path in (book, notes, draft):
            commands.track(path)
        by_menu(session, commands, book, draft)
        commands.close()
        by_keys(session, book, notes)


if __name__ == "__main__":
    main()
