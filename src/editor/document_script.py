"""Probes, saves, selects in and fixes a document open in the writer's
LibreOffice, over LibreOffice's UNO bridge.

Run as `python3 -I -c <this text> <pipe name>` with one JSON request on
standard input; prints one JSON answer on one line. It never starts
LibreOffice and never opens a file: it works on the document as LibreOffice
has it open, unsaved typing included.

Two layers: `run` and `UnoHost` are the only code that touches UNO. The rest
sees the document only through a host's operations, so it runs (and is
tested) under plain python3 with no LibreOffice at all.
"""

import json
import os
import sys
import unicodedata

UNDO_NAME = "Quillbrook fixes"
MISSING_UNO = "LibreOffice scripting isn't installed (python3-uno)"


# ---------------------------------------------------------------------------
# Text positions. Requests count UTF-16 code units, as the panel's strings do;
# Python counts code points.

def utf16_len(text):
    return len(text.encode("utf-16-le", "surrogatepass")) // 2


def utf16_slice(text, start, end=None):
    """The units from `start` to `end`; half of a surrogate pair at either
    edge stays in as a character of its own."""
    data = text.encode("utf-16-le", "surrogatepass")
    stop = len(data) if end is None else 2 * end
    return data[2 * start:stop].decode("utf-16-le", "surrogatepass")


# ---------------------------------------------------------------------------
# Paths

def canonical(path):
    """The path with links resolved, in Unicode form C, without trailing slashes."""
    if not path:
        return ""
    try:
        resolved = os.path.realpath(path) or path
    except (OSError, ValueError):
        resolved = path
    resolved = unicodedata.normalize("NFC", resolved)
    stripped = resolved.rstrip("/")
    return stripped or resolved


def base_name(path):
    return path.rsplit("/", 1)[-1]


def find_document(entries, path):
    """The document for `path` among `entries`, pairs of (path, document) as
    the open documents give them: the first at that very path, else the only
    document (however many windows show it) with that file name, else None."""
    target = canonical(path)
    paths = [(canonical(p) if p else "", doc) for p, doc in entries]
    for p, doc in paths:
        if p and p == target:
            return doc
    groups = {}
    for p, doc in paths:
        if p and base_name(p) == base_name(target):
            groups.setdefault(p, doc)
    if len(groups) == 1:
        return next(iter(groups.values()))
    return None


# ---------------------------------------------------------------------------
# Reading paragraphs

def normalise(text):
    """A paragraph as the editor reads it, made to read as the saved file does."""
    end = len(text)
    while end > 0 and text[end - 1] in "\r\n\x07":
        end -= 1
    return text[:end].replace("\x0b", "\n").replace("\x1e", "\u2011")


def new_cache():
    return {"count": None, "normal": {}, "raw": {}, "shift": 0}


def paragraph_count(host, cache):
    if cache["count"] is None:
        cache["count"] = host.count()
    return cache["count"]


def read(host, cache, i):
    if i not in cache["normal"]:
        raw = host.text(i)
        cache["raw"][i] = raw
        cache["normal"][i] = normalise(raw)
    return cache["normal"][i]


def forget(cache, i):
    cache["normal"].pop(i, None)
    cache["raw"].pop(i, None)


def locate(host, n, expected, cache):
    """Which paragraph reads `expected`: n, then n plus the shift learned in
    this run, then n - 1, n + 1, n - 2, ... The first found away from n
    teaches the shift. None when no paragraph reads so."""
    count = paragraph_count(host, cache)

    def matches(i):
        return 1 <= i <= count and read(host, cache, i) == expected

    if not isinstance(n, int) or isinstance(n, bool):
        return None
    if matches(n):
        return n
    shift = cache["shift"]
    if shift and matches(n + shift):
        return n + shift
    d = 1
    while n - d >= 1 or n + d <= count:
        for i in (n - d, n + d):
            if matches(i):
                cache["shift"] = i - n
                return i
        d += 1
    return None


def put_back(host, bad):
    """Puts a paragraph whose change came out wrong back as it read before,
    replacing only the part that differs. Whether it now reads as before."""
    try:
        before, now = bad["before"], bad["now"]
        if not isinstance(before, str):
            return False
        a = _without_end(before)
        b = _without_end(now)
        p = 0
        while p < min(len(a), len(b)) and a[p] == b[p]:
            p += 1
        s = 0
        while s < min(len(a), len(b)) - p and a[len(a) - 1 - s] == b[len(b) - 1 - s]:
            s += 1
        start = utf16_len(b[:p])
        host.replace(bad["n"], start, utf16_len(b[:len(b) - s]), a[p:len(a) - s])
        return normalise(host.text(bad["n"])) == normalise(before)
    except Exception:  # pylint: disable=broad-except
        return False


def _without_end(text):
    end = len(text)
    while end > 0 and text[end - 1] in "\r\n\x07":
        end -= 1
    return text[:end]


# ---------------------------------------------------------------------------
# The actions

def word_do(host, request):
    action = request.get("action")
    if action == "probe":
        return _probe(host)
    if action == "save":
        was_saved = host.saved()
        if not was_saved:
            host.save()
        return {"saved": host.saved(), "wasSaved": was_saved}

    view = None
    if _tracking(host):
        try:
            view = host.final_view(True)
        except Exception:  # pylint: disable=broad-except
            return {"stopped": "tracking", "done": [], "undone": False, "saved": False, "wasSaved": host.saved()}
    try:
        if action == "select":
            return _select(host, request)
        if action == "light":
            return _light(host, request)
        if action == "fix":
            return _fix(host, request)
        return {"error": "unknown action: " + _text_of(action)}
    finally:
        if view is not None:
            try:
                host.restore_view(view)
            except Exception:  # pylint: disable=broad-except
                pass


def _text_of(value):
    return value if isinstance(value, str) else json.dumps(value)


def _tracking(host):
    try:
        return bool(host.tracking())
    except Exception:  # pylint: disable=broad-except
        return False


def _probe(host):
    try:
        highlight = bool(host.can_light())
    except Exception:  # pylint: disable=broad-except
        highlight = False
    try:
        host.restore_view(host.final_view(True))
        final_view = True
    except Exception:  # pylint: disable=broad-except
        final_view = False
    return {
        "word": host.version(),
        "paragraphs": host.count(),
        "tracking": _tracking(host),
        "saved": host.saved(),
        "highlight": highlight,
        "finalView": final_view,
    }


def _select(host, request):
    found = locate(host, request.get("n"), request.get("expected"), new_cache())
    if found is None:
        return {"selected": False, "stopped": "changed"}
    at = request.get("at", 0)
    host.select(found, at, at + request.get("len", 0))
    return {"selected": True}


def _light(host, request):
    items = request.get("items")
    items = items if isinstance(items, list) else []
    try:
        host.unlight()
    except Exception:  # pylint: disable=broad-except
        return {"lit": 0, "missed": len(items), "why": "no-highlight"}
    if items and not host.can_light():
        return {"lit": 0, "missed": len(items), "why": "no-highlight"}
    cache = new_cache()
    lit = missed = 0
    for item in items:
        found = locate(host, item.get("n"), item.get("expected"), cache)
        if found is None:
            missed += 1
            continue
        at = item.get("at", 0)
        try:
            ok = host.light(found, at, at + item.get("len", 0), item.get("color"))
        except Exception:  # pylint: disable=broad-except
            return {"lit": lit, "missed": len(items) - lit, "why": "no-highlight"}
        if ok:
            lit += 1
        else:
            missed += 1
    return {"lit": lit, "missed": missed}


def _fix(host, request):
    changes = request.get("changes")
    changes = changes if isinstance(changes, list) else []
    was_saved = host.saved()
    done, stopped, undone = [], None, False
    bad = None
    cache = new_cache()
    host.begin_undo(UNDO_NAME)
    try:
        for change in changes:
            expected = change.get("expected")
            found = locate(host, change.get("n"), expected, cache)
            if found is None:
                stopped = "changed"
                break
            before = cache["raw"][found]
            end = utf16_len(expected) - change.get("suffix", 0)
            host.replace(found, change.get("prefix", 0), end, change.get("mid", ""))
            forget(cache, found)
            now = read(host, cache, found)
            if now != change.get("want"):
                stopped = "mismatch"
                bad = {"n": found, "before": before, "now": cache["raw"][found]}
                break
            targets = change.get("targets")
            if isinstance(targets, list):
                done.extend(targets)
    finally:
        host.end_undo()

    answer_extra = {}
    if stopped == "mismatch":
        if host.undo():
            undone = True
            done = []
        else:
            answer_extra["restored"] = put_back(host, bad)

    saved = False
    if done and was_saved and request.get("save") is not False and stopped != "mismatch":
        try:
            host.save()
            saved = host.saved()
        except Exception:  # pylint: disable=broad-except
            saved = False
    return {"done": done, "stopped": stopped, "undone": undone, "saved": saved, "wasSaved": was_saved,
            **answer_extra}


# ---------------------------------------------------------------------------
# LibreOffice over UNO

class EnumeratedParagraphs:
    """The body's paragraphs as objects, tables stepped over. Each one costs
    several calls over the bridge, so this is kept for bodies with tables,
    where a paragraph cursor would walk into the cells."""

    def __init__(self, text):
        found = []
        items = text.createEnumeration()
        while items.hasMoreElements():
            item = items.nextElement()
            if item.supportsService("com.sun.star.text.Paragraph"):
                found.append(item)
        self.items = found

    def count(self):
        return len(self.items)

    def text(self, n):
        return self.items[n - 1].getString()

    def cursor_at(self, n):
        paragraph = self.items[n - 1]
        return paragraph.getText().createTextCursorByRange(paragraph.getStart())


class WalkedParagraphs:
    """The paragraphs of a body without tables, reached by one paragraph
    cursor that steps from where it last stood: one call a paragraph, where
    enumerating makes an object of each (a long book took seconds)."""

    def __init__(self, text):
        self.body = text
        self.walker = text.createTextCursor()
        self.walker.gotoStart(False)
        self.at = 1
        self._count = None

    def count(self):
        if self._count is None:
            counter = self.body.createTextCursor()
            counter.gotoStart(False)
            found = 1
            while counter.gotoNextParagraph(False):
                found += 1
            self._count = found
        return self._count

    def _go(self, n):
        if n < 1 or n > self.count():
            raise IndexError(n)
        if n < self.at - n:
            self.walker.gotoStart(False)
            self.at = 1
        while self.at < n:
            self.walker.gotoNextParagraph(False)
            self.at += 1
        while self.at > n:
            self.walker.gotoPreviousParagraph(False)
            self.at -= 1
        self.walker.gotoStartOfParagraph(False)
        return self.walker

    def text(self, n):
        walker = self._go(n)
        walker.gotoEndOfParagraph(True)
        text = walker.getString()
        walker.collapseToStart()
        return text

    def cursor_at(self, n):
        return self.body.createTextCursorByRange(self._go(n))


class UnoHost:
    """A document open in LibreOffice Writer, its paragraphs numbered from 1
    in the body's order. Paragraphs inside tables and frames are not
    numbered, as the document reader leaves them out of its numbering too."""

    def __init__(self, context, document):
        self.context = context
        self.document = document
        self._paragraphs = None

    def paragraphs(self):
        if self._paragraphs is None:
            text = self.document.getText()
            has_tables = self.document.getTextTables().getCount() > 0
            self._paragraphs = EnumeratedParagraphs(text) if has_tables else WalkedParagraphs(text)
        return self._paragraphs

    def version(self):
        try:
            import uno  # pylint: disable=import-outside-toplevel
            provider = self.context.ServiceManager.createInstanceWithContext(
                "com.sun.star.configuration.ConfigurationProvider", self.context)
            where = uno.createUnoStruct("com.sun.star.beans.PropertyValue")
            where.Name = "nodepath"
            where.Value = "/org.openoffice.Setup/Product"
            product = provider.createInstanceWithArguments(
                "com.sun.star.configuration.ConfigurationAccess", (where,))
            return product.getByName("ooSetupVersionAboutBox") or product.getByName("ooSetupVersion") or ""
        except Exception:  # pylint: disable=broad-except
            return ""

    def count(self):
        return self.paragraphs().count()

    def text(self, n):
        return self.paragraphs().text(n)

    def _range(self, n, start, end):
        """A cursor over paragraph n from `start` to `end`, UTF-16 units. The
        cursor steps by code point, so the moves are counted in code points."""
        text = self.text(n)
        before = utf16_slice(text, 0, start)
        inside = utf16_slice(text, start, end)
        cursor = self.paragraphs().cursor_at(n)
        cursor.goRight(len(before), False)
        cursor.goRight(len(inside), True)
        return cursor

    def replace(self, n, start, end, text):
        self._range(n, start, end).setString(text)

    def select(self, n, start, end):
        self.document.getCurrentController().select(self._range(n, start, end))

    def light(self, n, start, end, color):
        raise RuntimeError("no-highlight")

    def unlight(self):
        return None

    def can_light(self):
        return False

    def saved(self):
        return not self.document.isModified()

    def save(self):
        self.document.store()

    def tracking(self):
        return bool(self.document.getPropertyValue("RecordChanges"))

    def final_view(self, on):
        if on:
            raise RuntimeError("no final view")
        return None

    def restore_view(self, view):
        return None

    def begin_undo(self, name):
        self.document.getUndoManager().enterUndoContext(name)

    def end_undo(self):
        self.document.getUndoManager().leaveUndoContext()

    def undo(self):
        self.document.getUndoManager().undo()
        return True


def open_documents(desktop):
    """(path, document) for each open component with a file behind it."""
    import uno  # pylint: disable=import-outside-toplevel
    entries = []
    components = desktop.getComponents().createEnumeration()
    while components.hasMoreElements():
        component = components.nextElement()
        try:
            url = component.getURL() if hasattr(component, "getURL") else ""
        except Exception:  # pylint: disable=broad-except
            url = ""
        path = uno.fileUrlToSystemPath(url) if url.startswith("file:") else ""
        entries.append((path, component))
    return entries


def read_request(stream):
    try:
        return json.loads(stream.read().decode("utf-8"))
    except (UnicodeDecodeError, ValueError):
        return None


def _message(error):
    return getattr(error, "Message", None) or str(error) or type(error).__name__


def run(argv, stdin):
    request = read_request(stdin)
    if not isinstance(request, dict):
        return {"error": "bad request"}
    try:
        import uno  # pylint: disable=import-outside-toplevel
    except ImportError:
        return {"error": MISSING_UNO}
    pipe = argv[1] if len(argv) > 1 else ""
    try:
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
        not_answering = (uno.getClass("com.sun.star.connection.NoConnectException"),
                         uno.getClass("com.sun.star.connection.ConnectionSetupException"))
        try:
            context = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
        except not_answering:
            return {"error": "not-running"}
        desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
        path = request.get("path")
        document = find_document(open_documents(desktop), path if isinstance(path, str) else "")
        if document is None:
            return {"error": "not-open"}
        return word_do(UnoHost(context, document), request)
    except Exception as error:  # pylint: disable=broad-except
        return {"error": _message(error)}


if __name__ == "__main__":
    sys.stdout.write(json.dumps(run(sys.argv, sys.stdin.buffer), separators=(",", ":")) + "\n")
    sys.stdout.flush()
    # The answer is out: leave without the UNO bridge's teardown, which can
    # crash a process that talked to LibreOffice and turn the answer into a failure.
    os._exit(0)  # pylint: disable=protected-access
