"""The pixels of a test desktop's screen, read with ImageMagick's import."""

import subprocess


def screen(session, width=1280, height=800):
    """The screen's pixels as (red, green, blue) by (x, y); the session's
    screen must be `width` by `height`."""
    raw = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"], env=session.env(),
                         capture_output=True, timeout=30, check=True).stdout
    assert len(raw) == width * height * 3, len(raw)

    def pixel(x, y):
        at = (y * width + x) * 3
        return tuple(raw[at:at + 3])
    return pixel


def white(p):
    return min(p) >= 245
