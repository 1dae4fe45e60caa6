"""scene_show for a tracked document open in LibreOffice Writer, which shows
the whole document at once and has no binder or chapter list to walk: once
the document's text can be read, the command answers false and logs that
the document is not one whose part it shows, and Writer's window stays as
it was."""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
from editor_text_test import Commands  # noqa: E402
from libreoffice import FIXTURES, run_headless, start_writer  # noqa: E402
from session import Session, wait_for  # noqa: E402


def scene_lines(session):
    return [line for line in session.data_text("quillbrook.log").splitlines() if re.search(r"marks scene: ", line)]


def main():
    with Session(window_manager=True, accessibility=True) as session:
        out = os.path.join(session.root, "converted")
        made = run_headless(session, "--convert-to", "odt", "--outdir", out, os.path.join(FIXTURES, "harbour.fodt"))
        assert made.returncode == 0, made.stderr
        harbour = os.path.join(session.root, "Harbour.odt")
        os.replace(os.path.join(out, "harbour.odt"), harbour)

        commands = Commands(session)
        commands.track(harbour)
        assert commands.ask({"call": "accessibility_ask"}) is True
        writer = start_writer(session, harbour)
        wait_for(lambda: commands.editor_text(harbour)["error"] is None, timeout=90,
                 what="Harbour.odt read out of Writer")
        before = session.run(["xdotool", "getactivewindow", "getwindowname"]).stdout.strip()

        shown = commands.ask({"call": "scene_show",
                              "args": {"path": harbour, "titles": ["Manuscript", "Harbour"], "nth": 0}})
        assert shown is False, shown
        lines = scene_lines(session)
        assert len(lines) == 1 and lines[0].endswith("marks scene: not-marked"), lines
        assert session.run(["xdotool", "getactivewindow", "getwindowname"]).stdout.strip() == before
        # The document's text is still there to read.
        assert commands.editor_text(harbour)["app"] == "LibreOffice"
        session.keep_screenshot("scene_show.png")
        commands.close()
        writer.terminate()
        writer.wait(timeout=30)


if __name__ == "__main__":
    main()
