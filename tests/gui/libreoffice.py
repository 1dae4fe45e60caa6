"""LibreOffice Writer in a GUI test's private desktop, with a user profile of
its own in the session's folder, and the accessibility probe that reads and
changes it over the session's accessibility bus (atspi_probe.cpp)."""

import json
import os
import shutil
import subprocess
from xml.sax.saxutils import escape

import built
from session import wait_for

SOFFICE = "/usr/lib/libreoffice/program/soffice.bin"
FIXTURES = os.path.join(os.path.dirname(__file__), "..", "fixtures", "editor")


def writer_profile(session):
    """The option giving LibreOffice a user profile in the session's folder."""
    return f"-env:UserInstallation=file://{os.path.join(session.root, 'libreoffice-profile')}"


def run_headless(session, *args):
    """LibreOffice without a window, once it has made its profile: a first
    start on a new profile makes the profile and asks to be started again
    (exit code 81)."""
    for _ in range(3):
        made = session.run([SOFFICE, writer_profile(session), "--headless", "--norestore", *args], timeout=120)
        if made.returncode != 81:
            return made
    return made


def start_writer(session, *documents):
    """LibreOffice showing the documents; its process is soffice.bin itself, so
    the test ends it by its own process id when the session closes."""
    # The profile is made first, so the real start shows the documents at once.
    run_headless(session, "--terminate_after_init")
    return session.spawn(
        [SOFFICE, writer_profile(session), "--norestore", "--nologo",
         "--nodefault", "--nolockcheck", *documents],
        env=session.env(SAL_USE_VCLPLUGIN="gtk3"),
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def book_fodt(session, name, paragraphs):
    """A flat document in the session's folder holding the paragraphs, one text paragraph each."""
    source = os.path.join(session.root, f"{name}.fodt")
    body = "".join(f"<text:p>{escape(p)}</text:p>" for p in paragraphs)
    with open(source, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?><office:document '
                'xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
                'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.3" '
                'office:mimetype="application/vnd.oasis.opendocument.text"><office:body><office:text>'
                f"{body}</office:text></office:body></office:document>")
    return source


def book_odt(session, name, paragraphs):
    """The same as an .odt."""
    source = book_fodt(session, name, paragraphs)
    made = run_headless(session, "--convert-to", "odt", "--outdir", session.root, source)
    assert made.returncode == 0, made.stderr
    return os.path.join(session.root, f"{name}.odt")


def make_odt(session, name):
    """The hand-written fixture saved as an .odt by LibreOffice itself."""
    out = os.path.join(session.root, "converted")
    made = run_headless(session, "--convert-to", "odt", "--outdir", out, os.path.join(FIXTURES, "five-paragraphs.fodt"))
    assert made.returncode == 0, made.stderr
    path = os.path.join(session.root, name)
    os.replace(os.path.join(out, "five-paragraphs.odt"), path)
    return path


def make_writer_the_default(session):
    """The session's default opener for OpenDocument texts: LibreOffice Writer
    with the session's profile (made here first, so it starts at once)."""
    run_headless(session, "--terminate_after_init")
    applications = os.path.join(session.data_home, "applications")
    os.makedirs(applications, exist_ok=True)
    with open(os.path.join(applications, "qb-test-writer.desktop"), "w") as f:
        f.write("[Desktop Entry]\nType=Application\nName=Test Writer\nNoDisplay=true\n"
                f"Exec=env SAL_USE_VCLPLUGIN=gtk3 {SOFFICE} {writer_profile(session)} --norestore --nologo "
                "--nolockcheck %U\nMimeType=application/vnd.oasis.opendocument.text;\n")
    with open(os.path.join(session.config_home, "mimeapps.list"), "a") as f:
        f.write("application/vnd.oasis.opendocument.text=qb-test-writer.desktop\n")


def copy_fixture(session, name, as_name=None):
    path = os.path.join(session.root, as_name or name)
    shutil.copyfile(os.path.join(FIXTURES, name), path)
    return path


class Probe:
    def __init__(self, session):
        self.process = session.spawn([built.atspi_probe()], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def ask(self, op, **args):
        self.process.stdin.write(json.dumps({"op": op, **args}) + "\n")
        self.process.stdin.flush()
        reply = json.loads(self.process.stdout.readline())
        if "err" in reply:
            raise AssertionError(f"{op}: {reply['err']}")
        return reply["ok"]

    def open_document(self, pid, timeout=90):
        """Waits until LibreOffice shows its document text on the bus."""
        wait_for(lambda: self.ask("open", pid=pid) and len(self.ask("paragraphs")) > 0, timeout=timeout,
                 what="LibreOffice's document on the accessibility bus")
