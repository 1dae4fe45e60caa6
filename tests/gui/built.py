"""The programs the GUI tests run, where the build put them. CMake names them
in the environment of every GUI test: QB_PROGRAM (Quillbrook itself),
QB_FAKE_NOTIFICATION_SERVER (the desktop's notification service, played on a
test's own session bus) and QB_SHELL_PROBE (the shell showing a test page)."""

import os


def _built(variable):
    path = os.environ.get(variable)
    if not path:
        raise SystemExit(f"{variable} is not set: run the GUI tests through ctest in the build folder (ctest -L gui)")
    return path


def program():
    return _built("QB_PROGRAM")


def fake_notification_server():
    return _built("QB_FAKE_NOTIFICATION_SERVER")


def shell_probe():
    return _built("QB_SHELL_PROBE")


def atspi_probe():
    return _built("QB_ATSPI_PROBE")


def desktop_probe():
    return _built("QB_DESKTOP_PROBE")


def overlay_probe():
    return _built("QB_OVERLAY_PROBE")


def command_probe():
    return _built("QB_COMMAND_PROBE")


def marks_probe():
    return _built("QB_MARKS_PROBE")
