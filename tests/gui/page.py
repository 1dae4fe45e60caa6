"""Using the real program's page as a person does: find its elements by role
and name through the accessibility bus (AT-SPI), press them, type into them
and read their text.

Usage (the session must be made with accessibility on):

    session = Session(accessibility=True)
    program = Program(session, BINARY).wait_started()
    page = Page(session)                       # waits for the panel page
    page.press("push button", "Add a project or document…")
    page.press("push button", re.compile("^Choose a file"))
    page.select("Chapter 2", "combo box", id="qb-doc-picker")
    page.type_text("1500", id="dailyGoalInput")
    page.click(id="versionLine", times=5)      # the mouse, where no action is offered
    page.wait_text("Chapter 2", id="currentDocTitle")
    page.text(id="txtTotal")                   # "1,234"
    node = page.find("check box", "Ask me when I create a new project or document")
    node.checked                               # from the element's states
    page.find_all("push button")               # what is there now, never waits
    print(page.dump())                         # the whole tree, for a failing test

Every look-up matches all the keys it is given: `role` (AT-SPI role name:
"push button", "toggle button", "check box", "combo box", "entry", "link",
"section", "dialog", "alert", ...), `name` (the accessible name: a button's
label, an input's label, a `title` when nothing else names it), `id` (the
DOM id), `text` (what the element shows, its children's text included),
and `within` (a dict of the same keys naming an ancestor). `name` and `text`
compare whitespace-normalised; pass a compiled `re` pattern to search instead.
Elements that are hidden (`hidden`, display: none) are not in the tree, nor
is an element with nothing in it (an empty div). The program's own windows
and dialogs are in the same tree as its page: look a dialog up by its role
and its buttons by name (within it). Entries take text only from the
keyboard (`type_text`, xdotool); drop-downs are chosen from the keyboard too.

Look-ups and actions wait (default 10 s) for a match, because the page
answers asynchronously; `find_all` and `exists` look once. The reading runs
in a child process under the system Python (/usr/bin/python3 with PyGObject
and the Atspi typelib), so a test may run under any Python and open several
sessions one after another.
"""

import json
import os
import re
import subprocess
import time

from session import wait_for

AGENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "atspi_agent.py")
SYSTEM_PYTHON = "/usr/bin/python3"


class Node:
    """One element as the accessibility bus described it at the time it was read."""

    def __init__(self, described):
        self.role = described["role"]
        self.name = described["name"]
        self.description = described["description"]  # a title attribute, a tooltip
        self.id = described["id"]
        self.tag = described["tag"]
        self.text = described["text"]
        self.states = set(described["states"])

    @property
    def checked(self):
        return "checked" in self.states

    @property
    def pressed(self):
        return "pressed" in self.states

    @property
    def enabled(self):
        return "enabled" in self.states

    def __repr__(self):
        return f"<{self.role} {self.name!r}{' #' + self.id if self.id else ''}: {self.text[:60]!r}>"


def _query(role=None, name=None, id=None, text=None, within=None):
    query = {}
    if role is not None:
        query["role"] = role
    if id is not None:
        query["id"] = id
    for key, value in (("name", name), ("text", text)):
        if isinstance(value, re.Pattern):
            query[key + "_re"] = value.pattern
        elif value is not None:
            query[key] = value
    if within is not None:
        query["within"] = _query(**within)
    return query


class Page:
    def __init__(self, session, app="quillbrook", timeout=30):
        self.session = session
        self.agent = session.spawn([SYSTEM_PYTHON, AGENT, app], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                   text=True, bufsize=1)
        if json.loads(self.agent.stdout.readline() or '{"err": "the agent did not start"}').get("ok") != "ready":
            raise AssertionError("the accessibility agent did not start")
        # The panel is there once its top row is.
        self.find("landmark", id="topRow", timeout=timeout)

    def _ask(self, request):
        self.agent.stdin.write(json.dumps(request) + "\n")
        line = self.agent.stdout.readline()
        if not line:
            raise AssertionError("the accessibility agent ended")
        answer = json.loads(line)
        if "err" in answer:
            raise LookupError(answer["err"])
        return answer["ok"]

    # --- reading -----------------------------------------------------------
    def _find(self, query, limit=None):
        return [Node(d) for d in self._ask({"op": "find", "query": query, "limit": limit})]

    def find_all(self, role=None, name=None, *, id=None, text=None, within=None):
        """Every element that matches now, in page order; never waits."""
        return self._find(_query(role, name, id, text, within))

    def exists(self, role=None, name=None, *, id=None, text=None, within=None):
        return bool(self._find(_query(role, name, id, text, within), limit=1))

    def find(self, role=None, name=None, *, id=None, text=None, within=None, timeout=10):
        """The first matching element, waiting for it to appear."""
        query = _query(role, name, id, text, within)
        return wait_for(lambda: (self._find(query, limit=1) or [None])[0],
                        timeout=timeout, step=0.2, what=f"an element {query}")

    def wait_gone(self, role=None, name=None, *, id=None, text=None, within=None, timeout=10):
        wait_for(lambda: not self.exists(role, name, id=id, text=text, within=within), timeout=timeout, step=0.2,
                 what=f"no element {_query(role, name, id, text, within)}")

    def text(self, role=None, name=None, *, id=None, within=None, timeout=10):
        return self.find(role, name, id=id, within=within, timeout=timeout).text

    def wait_text(self, expected, role=None, name=None, *, id=None, within=None, timeout=10):
        """Waits until the element shows `expected` (a text, or a pattern to search); answers the text."""
        query = _query(role, name, id, None, within)

        def shown():
            found = self._find(query, limit=1)
            if not found:
                return None
            text = found[0].text
            if isinstance(expected, re.Pattern):
                return text if expected.search(text) else None
            return text if text == " ".join(expected.split()) else None
        try:
            return wait_for(shown, timeout=timeout, step=0.2, what=f"the text {expected!r}")
        except AssertionError:
            found = self._find(query, limit=1)
            raise AssertionError(f"expected {expected!r}, the element shows "
                                 f"{found[0].text if found else '(no such element)'!r}") from None

    def dump(self):
        return self._ask({"op": "dump"})

    # --- acting ------------------------------------------------------------
    def _act(self, action, value, role, name, id, text, within, timeout):
        return self._act_query(action, value, _query(role, name, id, text, within), timeout)

    def _act_query(self, action, value, query, timeout, index=0):
        deadline = time.monotonic() + timeout
        while True:
            try:
                return self._ask({"op": "act", "query": query, "index": index, "action": action, "value": value})
            except LookupError:
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.2)

    def press(self, role=None, name=None, *, id=None, text=None, within=None, timeout=10):
        """Presses (clicks) the first matching button, link, check box or menu item."""
        return self._act("press", None, role, name, id, text, within, timeout)

    def click(self, role=None, name=None, *, id=None, text=None, within=None, times=1, timeout=10):
        """Clicks the middle of the first matching element with the mouse,
        `times` times 150 ms apart: for an element the page takes clicks on
        that the accessibility bus offers no action for (a line of text). The
        element must be in sight (focusing one beside it scrolls it there);
        the click waits until it stops moving (a panel sliding in)."""
        query = _query(role, name, id, text, within)
        seen = []

        def still():
            seen.append(self._act_query("extents", None, query, timeout))
            x, y, width, height = seen[-1]
            window = self._window_at(x + width // 2, y + height // 2)
            return window is not None and len(seen) >= 3 and seen[-3] == seen[-2] == seen[-1]
        wait_for(still, timeout=timeout, step=0.2, what=f"{query} in a window of the program, staying there")
        x, y, width, height = seen[-1]
        self.session.run(["xdotool", "mousemove", "--sync", str(x + width // 2), str(y + height // 2)])
        self.session.run(["xdotool", "click", "--repeat", str(times), "--delay", "150", "1"])

    def focus(self, role=None, name=None, *, id=None, text=None, within=None, timeout=10):
        return self._act("focus", None, role, name, id, text, within, timeout)

    def _keyboard_to(self, query, timeout):
        """Focuses the element and its window, so keys go to it. The web
        view takes the focus a moment after the bus asks for it, and keys sent
        before then go to the element that had it."""
        self._act_query("focus", None, query, timeout)
        try:
            wait_for(lambda: any("focused" in node.states for node in self._find(query, limit=1)),
                     timeout=5, step=0.05, what=f"the focus on {query}")
        except AssertionError:
            pass  # an element that never says so is typed into all the same
        x, y, width, height = self._act_query("extents", None, query, timeout)
        window = self._window_at(x + width // 2, y + height // 2)
        if window:
            self.session.run(["xdotool", "windowfocus", "--sync", window])

    def type_text(self, value, role="entry", name=None, *, id=None, within=None, replace=True, timeout=10):
        """Types into an entry from the keyboard (the web view takes no text
        through the accessibility bus): focuses it, selects what it holds
        when `replace`, and types `value`, so the page gets its key and input events."""
        query = _query(role, name, id, None, within)
        self._keyboard_to(query, timeout)
        if replace:
            self.keys("ctrl+a")
        self.type_here(value)
        if replace:
            # The keys are queued; the page has them once the entry shows them all.
            def typed():
                found = self._find(query, limit=1)
                return bool(found) and found[0].text == " ".join(value.split())
            wait_for(typed, timeout=timeout, step=0.1, what=f"{value!r} typed into {query}")

    def select(self, option, role="combo box", name=None, *, id=None, within=None, timeout=10):
        """Chooses the option named `option` in a drop-down (a <select>) from
        the keyboard, as a person would, so the page gets its change event."""
        query = _query(role, name, id, None, within)
        items = wait_for(lambda: self._find({"role": "menu item", "within": query}), timeout=timeout, step=0.2,
                         what=f"the options of {query}")
        names = [" ".join(n.name.split()) for n in items]
        if " ".join(option.split()) not in names:
            raise AssertionError(f"no option {option!r} among {names}")
        target = names.index(" ".join(option.split()))
        current = next((i for i, n in enumerate(items) if "selected" in n.states), 0)
        self._keyboard_to(query, timeout)
        if target != current:
            self.keys(*(["Down"] * (target - current) if target > current else ["Up"] * (current - target)))
        wait_for(lambda: "selected" in self._find({"role": "menu item", "within": query})[target].states,
                 timeout=timeout, step=0.2, what=f"the option {option!r} to be chosen")

    def _window_at(self, x, y):
        """The program's visible window that holds the screen point (x, y)."""
        ids = self.session.run(["xdotool", "search", "--onlyvisible", "--name", "^Quillbrook"]).stdout.split()
        for window in reversed(ids):
            shape = dict(re.findall(r"(\w+)=(-?\d+)", self.session.run(
                ["xdotool", "getwindowgeometry", "--shell", window]).stdout))
            left, top = int(shape.get("X", 0)), int(shape.get("Y", 0))
            if left <= x < left + int(shape.get("WIDTH", 0)) and top <= y < top + int(shape.get("HEIGHT", 0)):
                return window
        return None

    def keys(self, *names):
        """Presses keys (xdotool names: "Return", "Escape", "ctrl+a") in the focused window."""
        self.session.run(["xdotool", "key", "--clearmodifiers", *names])

    def type_here(self, text):
        """Types text into whatever has the keyboard focus (a native dialog's field, say)."""
        self.session.give_keys_to(text)
        self.session.run(["xdotool", "type", "--delay", "20", text])
