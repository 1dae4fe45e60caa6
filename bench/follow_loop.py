"""What following the editor costs: the marks follow thread's share of a core
over 10 s with marks drawn over a still LibreOffice Writer window, and over
10 s of scrolling the document by a line every 100 ms. Beside it, in the same
run, the anchor: reading every paragraph area's text and frame every 16 ms,
which is what a turn that read everything would cost, measured as the share
of a core the accessibility probe spends doing it.

Runs in a private desktop (the GUI tests' session: Xvfb, D-Bus, a window
manager) with the program's marks probe (its commands, follow thread and
overlay) and the accessibility probe from the build folder.

Usage: follow_loop.py BUILD_DIR. Prints a table; the target is at most 3 % of
a core while still."""

import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "gui"))

SECONDS = 10
TICK = os.sysconf("SC_CLK_TCK")
PARAGRAPHS = 300


def cpu_seconds(stat_path):
    """utime + stime of a process or thread, in seconds."""
    with open(stat_path, encoding="utf-8") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def thread_named(pid, name):
    for tid in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{tid}/comm", encoding="utf-8") as f:
            if f.read().strip() == name:
                return f"/proc/{pid}/task/{tid}/stat"
    return None


def book(session):
    """A .fodt of one line a paragraph, long enough to scroll for 10 s."""
    lines = [f"Line {i} of the followed book, where a mark may sit." for i in range(1, PARAGRAPHS + 1)]
    body = "".join(f"<text:p>{line}</text:p>" for line in lines)
    path = os.path.join(session.root, "Followed.fodt")
    with open(path, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?><office:document '
                'xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
                'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.3" '
                'office:mimetype="application/vnd.oasis.opendocument.text"><office:body><office:text>'
                f"{body}</office:text></office:body></office:document>")
    return path, lines


def share_over(stat_path, seconds, work=None, every=None):
    """The share of a core the process or thread at stat_path used over
    `seconds`, calling `work` every `every` seconds meanwhile."""
    start_cpu, start = cpu_seconds(stat_path), time.monotonic()
    next_at = start
    while time.monotonic() - start < seconds:
        if work:
            work()
            next_at += every
            time.sleep(max(0.0, next_at - time.monotonic()))
        else:
            time.sleep(0.25)
    return (cpu_seconds(stat_path) - start_cpu) / (time.monotonic() - start)


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    os.environ.setdefault("QB_ATSPI_PROBE", os.path.join(build, "tests", "gui", "qb_atspi_probe"))
    os.environ.setdefault("QB_MARKS_PROBE", os.path.join(build, "tests", "gui", "qb_marks_probe"))
    from libreoffice import Probe, start_writer  # noqa: E402
    from marks_test import Marks  # noqa: E402
    from session import Session, wait_for  # noqa: E402

    with Session(window_manager=True, accessibility=True) as session:
        path, lines = book(session)
        writer = start_writer(session, path)
        probe = Probe(session)
        probe.open_document(writer.pid)
        marks = Marks(session)
        tracked = marks.ask({"track": path})
        marks.ask({"call": "editor_show_marks", "args": {
            "path": tracked, "marks": [], "chars": 0, "order": lines,
            "paras": [{"text": line, "marks": [[5, 3, "#ff0000"]]} for line in lines[::3]]}})
        follow = wait_for(lambda: thread_named(marks.process.pid, "marks-follow"), timeout=30,
                          what="the follow thread")
        time.sleep(2)  # the first reading and drawing are not the still cost

        rows = [("still", share_over(follow, SECONDS))]
        rows.append(("scrolling a line every 100 ms", share_over(
            follow, SECONDS, lambda: probe.ask("scroll", action="incrementLine"), 0.1)))
        probe_stat = f"/proc/{probe.process.pid}/stat"
        rows.append(("anchor: every area read every 16 ms (probe)", share_over(
            probe_stat, SECONDS, lambda: probe.ask("para_areas"), 0.016)))

    print("| what | share of a core |")
    print("|---|---|")
    for what, share in rows:
        print(f"| {what} | {100 * share:.1f} % |")
    print(f"target: still at most 3 % ({'met' if rows[0][1] <= 0.03 else 'missed'})")


if __name__ == "__main__":
    main()
