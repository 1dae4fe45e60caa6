"""Times requests to LibreOffice Writer over the accessibility bus: the
program's own client (through the accessibility probe, tests/gui/atspi_probe.cpp)
against libatspi (python3-gi's Atspi), in the same run on the same document,
LibreOffice in a private desktop (the GUI tests' session).

Usage: atspi_calls.py PROBE RUNS. Prints one JSON object: for each request
("text": GetText of a paragraph, "extents": GetRangeExtents of its first
three characters, "children": GetChildren of the document), milliseconds a
request for each client."""

import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "gui"))

from libreoffice import Probe, copy_fixture, start_writer  # noqa: E402
from session import Session  # noqa: E402

# libatspi's side, run in the session: the same three requests on the same elements.
LIBATSPI = r'''
import json, sys, time
import gi
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi
pid, runs = int(sys.argv[1]), int(sys.argv[2])
desktop = Atspi.get_desktop(0)
app = next(a for a in (desktop.get_child_at_index(i) for i in range(desktop.get_child_count()))
           if a and a.get_process_id() == pid)
def find(node, role, depth):
    if depth < 0: return None
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is None: continue
        if child.get_role_name() == role: return child
        found = find(child, role, depth - 1)
        if found: return found
doc = find(app, "document text", 14)
para = doc.get_child_at_index(1)
def timed(call):
    for _ in range(10): call()
    started = time.perf_counter()
    for _ in range(runs): call()
    return (time.perf_counter() - started) * 1000 / runs
def children():
    doc.clear_cache()  # so that every round asks the bus, as ours does
    return [doc.get_child_at_index(i) for i in range(doc.get_child_count())]
print(json.dumps({
    "text": timed(lambda: Atspi.Text.get_text(para, 0, -1)),
    "extents": timed(lambda: Atspi.Text.get_range_extents(para, 0, 3, Atspi.CoordType.SCREEN)),
    "children": timed(children),
}))
'''


def main():
    probe_path, runs = sys.argv[1], int(sys.argv[2])
    os.environ["QB_ATSPI_PROBE"] = probe_path
    with Session(window_manager=True, accessibility=True) as session:
        writer = start_writer(session, copy_fixture(session, "five-paragraphs.fodt"))
        probe = Probe(session)
        probe.open_document(writer.pid)
        kinds = ("text", "extents", "children")
        for kind in kinds:  # a first round for each, so both clients time warm connections
            probe.ask("time", para=1, kind=kind, runs=10)
        ours = {kind: probe.ask("time", para=1, kind=kind, runs=runs) for kind in kinds}
        theirs = subprocess.run(["/usr/bin/python3", "-c", LIBATSPI, str(writer.pid), str(runs)], env=session.env(),
                                capture_output=True, text=True, timeout=300, check=True)
        print(json.dumps({"runs": runs, "ours": ours, "libatspi": json.loads(theirs.stdout)}))


if __name__ == "__main__":
    main()
