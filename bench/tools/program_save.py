"""Times the real program counting a saved document: the program runs in a
private desktop (the GUI tests' session: Xvfb, D-Bus, temporary folders, a
fake browser) tracking one document, which is saved by rename, in turn as
each of the given versions, again and again. For each save it measures the
time from the rename to the moment the stored record with the new count was
written (the stored file's own modification time) and how many times the
stored data was written for it; between saves, when `pandoc` is installed,
it times `pandoc -t plain | wc -w` on the same document as the anchor.

Usage: program_save.py [--store AREA] BINARY RUNS VERSION:WORDS [VERSION:WORDS ...]
(VERSION a document file, WORDS the count the program gives it; AREA a
stored `local` area the program starts with, as a restored backup leaves
it). Prints one JSON object on standard output."""

import ctypes
import ctypes.util
import json
import os
import select
import shutil
import struct
import subprocess
import sys
import time
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "gui"))

from documents import seed_tracked  # noqa: E402
from program import Program  # noqa: E402
from session import Session, wait_for  # noqa: E402

STORED = "ext-local.json"
SETTLE_S = 3.0  # no write for this long: the program has finished with a save
IN_MOVED_TO = 0x80  # the atomic save's rename into place


class FolderWrites:
    """The names written into one folder, as the kernel reports them."""

    def __init__(self, folder):
        libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
        self.fd = libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
        if self.fd < 0 or libc.inotify_add_watch(self.fd, folder.encode(), IN_MOVED_TO) < 0:
            raise OSError(ctypes.get_errno(), "inotify")

    def names(self, timeout):
        """Names written within `timeout` seconds ([] when none)."""
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return []
        data = os.read(self.fd, 65536)
        out, at = [], 0
        while at < len(data):
            length = struct.unpack_from("iIII", data, at)[3]
            out.append(data[at + 16:at + 16 + length].rstrip(b"\0").decode())
            at += 16 + length
        return out

    def close(self):
        os.close(self.fd)


def record_key(path):
    """The stored record's key of a tracked Word document (as the page names it)."""
    return "tabState_url:https://documents.quillbrook.invalid/docx/" + urllib.parse.quote(path, safe="-_.!~*'()")


def stored_record(session, key):
    """The record under `key`, decoded alone: the area may hold thousands."""
    text = session.data_text(STORED) or ""
    at = text.find(json.dumps(key) + ":")
    if at < 0:
        return None
    try:
        return json.JSONDecoder().raw_decode(text, at + len(json.dumps(key)) + 1)[0]
    except json.JSONDecodeError:
        return None


def today_count(session, key):
    record = stored_record(session, key)
    if not isinstance(record, dict):
        return None
    history = record.get("history", {})
    return history[max(history)] if history else None


def save_once(session, writes, document, version, words):
    """Saves `version` over the tracked document; answers (ms from the
    rename to the stored record, the stored data's writes until then, and
    all its writes the save caused)."""
    temp = document + ".saving"
    shutil.copyfile(version, temp)
    writes.names(0)  # forget earlier events
    renamed = time.time_ns()
    os.rename(temp, document)
    stored_at, saves, until_stored = None, 0, 0
    deadline = time.monotonic() + 60
    quiet_since = time.monotonic()
    while time.monotonic() < deadline:
        names = [n for n in writes.names(0.05) if n == STORED]
        if names:
            saves += len(names)
            quiet_since = time.monotonic()
            if stored_at is None:
                written_at = os.stat(session.data_file(STORED)).st_mtime_ns
                if today_count(session, record_key(document)) == words:
                    stored_at = written_at
                until_stored = saves
        elif stored_at is not None and time.monotonic() - quiet_since > SETTLE_S:
            break
    if stored_at is None:
        raise AssertionError(f"no stored record of {words} words within 60 s")
    return (stored_at - renamed) / 1e6, until_stored, saves


def time_pandoc(document):
    if shutil.which("pandoc") is None:
        return None
    started = time.monotonic()
    out = subprocess.run(["sh", "-c", 'pandoc -f docx -t plain --wrap=none "$1" | wc -w', "sh", document],
                         check=True, capture_output=True, text=True).stdout
    return {"ms": (time.monotonic() - started) * 1000, "words": int(out.split()[0])}


def main():
    args = sys.argv[1:]
    store = None
    if args[0] == "--store":
        store, args = args[1], args[2:]
    binary, runs = args[0], int(args[1])
    versions = [(v.rsplit(":", 1)[0], int(v.rsplit(":", 1)[1])) for v in args[2:]]
    with Session() as session:
        document = os.path.join(session.root, "docs", "book" + os.path.splitext(versions[0][0])[1])
        os.makedirs(os.path.dirname(document))
        shutil.copyfile(versions[0][0], document)
        seed_tracked(session, [document])
        if store:
            shutil.copyfile(store, session.data_file(STORED))
        program = Program(session, binary).wait_started(timeout=60)
        wait_for(lambda: today_count(session, record_key(document)) == versions[0][1], timeout=300,
                 what="the first count")
        time.sleep(SETTLE_S)
        writes = FolderWrites(session.data_folder)
        saves, pandoc = [], []
        for run in range(runs):
            version, words = versions[(run + 1) % len(versions)]
            ms, until_stored, count = save_once(session, writes, document, version, words)
            saves.append({"ms": ms, "writesUntilStored": until_stored, "writes": count, "words": words})
            anchor = time_pandoc(version)
            if anchor:
                pandoc.append(anchor)
        writes.close()
        program.terminate()
    print(json.dumps({"saves": saves, "pandoc": pandoc}))


if __name__ == "__main__":
    main()
