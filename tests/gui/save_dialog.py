"""Answering the program's native Save dialog (a GTK file chooser) through
the accessibility bus, as a person does: the whole name replaced by a path
typed from the keyboard, then Save."""

from session import wait_for

SAVE_DIALOG = {"role": "file chooser"}


def save_as(page, path):
    """Answers the native Save dialog with `path`."""
    wait_for(lambda: "active" in page.find(**SAVE_DIALOG).states, what="the Save dialog to take the keyboard")
    page.keys("ctrl+a")
    page.type_here(path)
    page.find(text=path, within=SAVE_DIALOG)  # the dialog has every key before Save is pressed
    page.press("push button", "Save", within=SAVE_DIALOG)
    page.wait_gone(**SAVE_DIALOG)
