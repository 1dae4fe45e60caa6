"""word_script against the writer's own LibreOffice, started without any
bridge: the command turns LibreOffice's UNO bridge on and the document script
probes and fixes a tracked Word file and selects far down a long book, which
LibreOffice brings into view; one Ctrl+Z takes the whole fix back; with
Track Changes recording a fix changes nothing; and with no LibreOffice running
the answer is "not-running" and none is started."""

import json
import os
import re
import sys
import time
import zipfile

sys.path.insert(0, os.path.dirname(__file__))
from editor_text_test import Commands  # noqa: E402
from libreoffice import FIXTURES, book_odt, run_headless, start_writer  # noqa: E402
from session import Session, wait_for  # noqa: E402

HEADING = "Chapter One"
TYPO = "Teh morning came slowly over the hills."
EMOJI = "😀 and a café stood by the quiet road, its door open to the morning."


def units(text):
    return len(text.encode("utf-16-le")) // 2


def change(n, expected, old, new, target):
    at = expected.index(old)
    return {"n": n, "expected": expected, "prefix": units(expected[:at]),
            "suffix": units(expected[at + len(old):]), "mid": new,
            "want": expected[:at] + new + expected[at + len(old):], "targets": [target]}


def word_script(commands, **request):
    return json.loads(commands.ask({"call": "word_script", "args": {"request": json.dumps(request)}}))


def writer_processes(session):
    """LibreOffice processes showing on this session's display."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            exe = os.readlink(f"/proc/{pid}/exe")
            with open(f"/proc/{pid}/environ", "rb") as f:
                env = f.read().split(b"\0")
        except OSError:
            continue
        if exe.endswith("/soffice.bin") and f"DISPLAY={session.display}".encode() in env:
            found.append(int(pid))
    return found


def docx(session, name):
    out = os.path.join(session.root, "converted")
    made = run_headless(session, "--convert-to", "docx", "--outdir", out,
                        os.path.join(FIXTURES, "five-paragraphs.fodt"))
    assert made.returncode == 0, made.stderr
    path = os.path.join(session.root, name)
    os.replace(os.path.join(out, "five-paragraphs.docx"), path)
    return path


def document_xml(path):
    with zipfile.ZipFile(path) as z:
        return z.read("word/document.xml").decode("utf-8")


def reads(commands, path, n, text):
    return word_script(commands, action="select", path=path, n=n, expected=text, at=0, len=1) == {"selected": True}


def open_document(path):
    """The document as the writer's LibreOffice has it open, through the
    bridge the command turned on."""
    import uno  # pylint: disable=import-outside-toplevel
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    context = resolver.resolve(f"uno:pipe,name=quillbrook-{os.getuid()};urp;StarOffice.ComponentContext")
    desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
    components = desktop.getComponents().createEnumeration()
    while components.hasMoreElements():
        document = components.nextElement()
        if document.getURL() == uno.systemPathToFileUrl(path):
            return document
    raise AssertionError(f"{path} is not open")


def long_book(session, paragraphs):
    """An .odt of one line a paragraph, long enough for many pages."""
    lines = (f"Line {i} of the long book, one line a paragraph." for i in range(1, paragraphs + 1))
    return book_odt(session, "Long", lines)


def main():
    with Session(window_manager=True) as session:
        book = docx(session, "Book.docx")
        long = long_book(session, 1500)
        commands = Commands(session)
        commands.track(book)
        commands.track(long)

        assert word_script(commands, action="probe", path=book) == {"error": "not-running"}
        assert writer_processes(session) == []

        writer = start_writer(session, book, long)
        window = wait_for(lambda: session.run(["xdotool", "search", "--onlyvisible", "--name", "Book.docx"]).stdout.split(),
                          timeout=120, what="Book.docx's window")[0]
        probe = wait_for(lambda: (lambda a: a if "paragraphs" in a else None)(
            word_script(commands, action="probe", path=book)), timeout=60, what="Book.docx probed")
        assert re.match(r"\d+\.\d+", probe["word"]), probe
        assert {k: v for k, v in probe.items() if k != "word"} == {
            "paragraphs": 5, "tracking": False, "saved": True, "highlight": False, "finalView": False}, probe
        assert os.path.exists(f"/tmp/OSL_PIPE_{os.getuid()}_quillbrook-{os.getuid()}")
        assert word_script(commands, path=book) == {"error": "unknown action: null"}

        # Selecting far down a long book selects the asked span and brings its page into view.
        wait_for(lambda: "paragraphs" in word_script(commands, action="probe", path=long), timeout=60,
                 what="Long.odt probed")
        line = "Line 1000 of the long book, one line a paragraph."
        assert word_script(commands, action="select", path=long, n=1000, expected=line, at=5, len=4) == {
            "selected": True}
        view = open_document(long).getCurrentController()
        assert view.getSelection().getByIndex(0).getString() == "1000"
        assert view.getViewCursor().getPage() > 15, view.getViewCursor().getPage()
        session.keep_screenshot("document_script_select.png", settle=1)

        # Two changes, one after an emoji: both read back, the file is saved and still a Word file.
        before = os.path.getmtime(book)
        answer = word_script(commands, action="fix", path=book,
                             changes=[change(2, TYPO, "Teh", "The", "t1"), change(3, EMOJI, "and", "AND", "t2")])
        assert answer == {"done": ["t1", "t2"], "stopped": None, "undone": False, "saved": True,
                          "wasSaved": True}, answer
        assert os.path.getmtime(book) != before
        xml = document_xml(book)
        assert "The morning came" in xml and "AND a café" in xml, xml[:2000]
        session.keep_screenshot("document_script_fixed.png", settle=1)

        # One Ctrl+Z in LibreOffice's window takes the whole fix back.
        session.run(["xdotool", "windowactivate", "--sync", window])
        session.run(["xdotool", "key", "--clearmodifiers", "ctrl+z"])
        wait_for(lambda: reads(commands, book, 2, TYPO) and reads(commands, book, 3, EMOJI), timeout=30,
                 what="the fix undone")
        session.keep_screenshot("document_script_undone.png")

        # Track Changes recording: a fix answers "tracking" and the file is left alone.
        open_document(book).setPropertyValue("RecordChanges", True)
        wait_for(lambda: word_script(commands, action="probe", path=book).get("tracking") is True, timeout=30,
                 what="Track Changes on")
        before = os.path.getmtime(book)
        answer = word_script(commands, action="fix", path=book, changes=[change(2, TYPO, "Teh", "The", "t1")])
        assert answer.pop("wasSaved") in (True, False)
        assert answer == {"stopped": "tracking", "done": [], "undone": False, "saved": False}, answer
        assert os.path.getmtime(book) == before
        assert not reads(commands, book, 2, TYPO)  # nor is anything selected

        writer.kill()
        writer.wait(timeout=30)
        wait_for(lambda: writer_processes(session) == [], timeout=30, what="LibreOffice gone")
        assert word_script(commands, action="probe", path=book) == {"error": "not-running"}
        time.sleep(1)
        assert writer_processes(session) == []
        commands.close()

        log = session.data_text("quillbrook.log")
        assert re.search(r'word probe: saved=true word="[0-9.]+" paragraphs=5 tracking=false', log), log
        assert 'word fix: stopped="tracking"' in log, log
        assert 'word : error="unknown action: null"' in log, log
        assert "undone=false saved=true wasSaved=true done=2" in log, log


if __name__ == "__main__":
    main()
