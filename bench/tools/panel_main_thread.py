"""The real program's panel page held at a time: the program runs in a private
desktop (the GUI tests' session: Xvfb, D-Bus, accessibility, temporary
folders, a fake browser) tracking one flat OpenDocument book made of the
given paragraphs, with the stored bench setting `benchMainThread` on, so the
page's probe writes a line to the log every second with how late its 10 ms
timer fired. The panel opens on the Write tab while the grammar engine reads
its data; once the probe says the engine is ready the Edit tab is pressed
and the whole book checked, until the stored report holds Grammar and the
Spell check. Prints one JSON object: the latest timer (ms) in each stretch.

Usage: panel_main_thread.py BINARY PARAGRAPHS (a text file, one paragraph a line)"""

import json
import os
import re
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "gui"))

from documents import flat_document_of, only_record, track_text_from_yesterday  # noqa: E402
from page import Page  # noqa: E402
from program import Program  # noqa: E402
from session import Session, wait_for  # noqa: E402

PROBE = re.compile(r"^\[(\d+)\] window: bench: main thread late (\d+) ms, task (\d+) ms, grammar (\w+), (checking|idle)$")


def probe_lines(session):
    """The probe's lines so far: (ms since the epoch, late ms, where the grammar data is, checking)."""
    text = session.read_data("quillbrook.log") or ""
    out = []
    for line in text.splitlines():
        m = PROBE.match(line)
        if m:
            out.append((int(m.group(1)), int(m.group(2)), m.group(4), m.group(5) == "checking"))
    return out


def reading_stretch(lines):
    """The late timers of the seconds the engine read its data: from the first
    "reading" line to the first "ready" one (the second it finished in)."""
    out, started = [], False
    for _, late, grammar, _ in lines:
        started = started or grammar == "reading"
        if started:
            out.append(late)
            if grammar == "ready":
                break
    return out


def late_parts_in(session):
    record = only_record(session)
    report = record.get("lastProseAnalysisResult") if record else None
    return bool(report) and report.get("grammar") is not None and report.get("spellCheck") is not None


def main():
    binary, paragraphs_file = sys.argv[1], sys.argv[2]
    with open(paragraphs_file, encoding="utf-8") as f:
        paragraphs = [p for p in f.read().split("\n") if p.strip()]
    with Session(accessibility=True) as session:
        track_text_from_yesterday(session, "Austen.fodt", flat_document_of(paragraphs))
        with open(session.data_file("ext-local.json"), "w", encoding="utf-8") as f:
            json.dump({"walkthroughSeen": True, "benchMainThread": True}, f)
        program = Program(session, binary).wait_started(timeout=60)
        page = Page(session)
        wait_for(lambda: any(grammar == "ready" for _, _, grammar, _ in probe_lines(session)), timeout=180,
                 what="the page's grammar engine ready")
        reading = reading_stretch(probe_lines(session))
        pressed = time.time() * 1000
        page.press("toggle button", "Edit")
        wait_for(lambda: late_parts_in(session), timeout=600, step=1, what="Grammar and the Spell check in the stored report")
        time.sleep(3)  # the report is drawn with them after it is stored
        checking = [late for at, late, _, _ in probe_lines(session) if at >= pressed]
        program.terminate()
    print(json.dumps({"reading": max(reading, default=None), "checking": max(checking, default=None)}))


if __name__ == "__main__":
    main()
