"""The editor's text as the command editor_text reads it out of LibreOffice
Writer: a tracked document open, a Word file open in it, LibreOffice not
running, another document open, LibreOffice started without accessibility,
and LibreOffice counting as OpenOffice, whose text is read off the screen
later (the reading answers the empty text and warms the recogniser once).
Each reading logs its outcome."""

import json
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
import built  # noqa: E402
from libreoffice import FIXTURES, SOFFICE, run_headless, start_writer, writer_profile  # noqa: E402
from session import Session, wait_for  # noqa: E402

PARAGRAPHS = ["The boats came in at dusk.", "Gulls cried over the nets.", "A woman walked the harbour wall twice.",
              "Somewhere up the hill a dog barked.", "By morning the harbour was quiet."]


class Commands:
    """The program's commands through the real dispatcher (command_probe.cpp)."""

    def __init__(self, session, probe=None, **env):
        self.session = session
        self.process = session.spawn([probe or built.command_probe()], env=session.env(**env), stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, text=True)

    def ask(self, request):
        self.process.stdin.write(json.dumps(request) + "\n")
        self.process.stdin.flush()
        reply = json.loads(self.process.stdout.readline())
        if "err" in reply:
            raise AssertionError(f"{request}: {reply['err']}")
        return reply["ok"]

    def track(self, path):
        return self.ask({"track": path})

    def editor_text(self, path):
        return self.ask({"call": "editor_text", "args": {"path": path}})

    def warm_threads(self):
        count = 0
        for task in os.listdir(f"/proc/{self.process.pid}/task"):
            try:
                with open(f"/proc/{self.process.pid}/task/{task}/comm") as f:
                    count += f.read().strip() == "recogniser-warm"
            except FileNotFoundError:
                pass
        return count

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=30)


def converted(session, kind, name):
    out = os.path.join(session.root, "converted-" + kind)
    made = run_headless(session, "--convert-to", kind, "--outdir", out, os.path.join(FIXTURES, "harbour.fodt"))
    assert made.returncode == 0, made.stderr
    path = os.path.join(session.root, name)
    os.replace(os.path.join(out, "harbour." + kind), path)
    return path


def switch_state(session):
    read = session.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
                        "--method", "org.freedesktop.DBus.Properties.Get", "org.a11y.Status", "IsEnabled"])
    assert read.returncode == 0, read.stderr
    return "true" if "true" in read.stdout else "false"


def outcomes(session):
    lines = session.data_text("quillbrook.log").splitlines()
    return [m.group(1) for line in lines if (m := re.search(r"marks text: (\S+) \((\d+) ms\)$", line))]


def most_warm_threads(commands, seconds=2.0):
    """The most warm-up threads the command process ran at once over a while."""
    most = 0
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        most = max(most, commands.warm_threads())
        time.sleep(0.02)
    return most


def stop(writer):
    writer.terminate()
    writer.wait(timeout=30)


def main():
    with Session(window_manager=True, accessibility=True) as session:
        harbour = converted(session, "odt", "Harbour.odt")
        draft = converted(session, "docx", "Draft.docx")
        notes = converted(session, "odt", "Notes.odt")
        commands = Commands(session)
        for path in (harbour, draft, notes):
            commands.track(path)

        assert commands.editor_text(harbour) == {"text": None, "error": "not-running", "app": None}

        # The screen readers' switch, off in a new session, turned on by the ask.
        assert switch_state(session) == "false"
        assert commands.ask({"call": "accessibility_allowed"}) is True
        assert commands.ask({"call": "accessibility_ask"}) is True
        assert switch_state(session) == "true"
        assert "setup: accessibility allowed" in session.data_text("quillbrook.log")

        writer = start_writer(session, harbour, draft)
        wait_for(lambda: commands.editor_text(harbour)["error"] is None, timeout=90, what="Harbour.odt read")
        assert commands.editor_text(harbour) == {"text": "\n".join(PARAGRAPHS), "error": None,
                                                 "app": "LibreOffice"}
        assert commands.editor_text(draft)["app"] == "LibreOffice"
        assert commands.editor_text(notes) == {"text": None, "error": "not-open", "app": None}
        session.keep_screenshot("editor_text.png")
        stop(writer)

        # Without its accessibility bridge LibreOffice runs but shows nothing on the bus.
        hidden = session.spawn([SOFFICE, writer_profile(session), "--norestore", "--nologo", "--nodefault",
                                "--nolockcheck", harbour],
                               env=session.env(SAL_USE_VCLPLUGIN="gtk3", NO_AT_BRIDGE="1"),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: session.run(["xdotool", "search", "--name", "Harbour.odt"]).stdout.strip(), timeout=90,
                 what="Harbour.odt's window")
        assert commands.editor_text(harbour) == {"text": None, "error": "accessibility", "app": None}
        stop(hidden)
        commands.close()

        # LibreOffice counting as OpenOffice: the empty text, the recogniser warmed once.
        writer = start_writer(session, harbour)
        as_openoffice = Commands(session, QUILLBROOK_LIBREOFFICE_AS_OPENOFFICE="1")
        wait_for(lambda: as_openoffice.editor_text(harbour)["error"] is None, timeout=90,
                 what="Harbour.odt found as OpenOffice's")
        # Readings after the first start no further warm-up: never two at once.
        assert most_warm_threads(as_openoffice) <= 1
        assert as_openoffice.editor_text(harbour) == {"text": "", "error": None, "app": "OpenOffice"}
        assert as_openoffice.editor_text(harbour) == {"text": "", "error": None, "app": "OpenOffice"}
        assert most_warm_threads(as_openoffice) <= 1
        as_openoffice.close()
        stop(writer)

        seen = outcomes(session)
        assert {"ok", "not-running", "not-open", "accessibility"} <= set(seen), seen


if __name__ == "__main__":
    main()
