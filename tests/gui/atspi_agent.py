"""Reads and drives one program's accessibility tree (AT-SPI) for page.py.

Runs under the system Python (/usr/bin/python3, which has PyGObject and the
Atspi typelib) inside a test session's environment, so each session gets its
own accessibility bus. It answers one JSON request per line on stdin with one
JSON line on stdout: {"ok": value} or {"err": text}.

Requests: {"op": "find", "query": Q, "limit": n} -> descriptions of the
matches (the first n, or all when n is null);
{"op": "act", "query": Q, "index": i, "action": A, "value": v} -> acts on the
i-th match (A: "press", "focus", or "extents" on screen); {"op": "dump"} -> the tree as indented lines. A query Q is
{"role", "name", "name_re", "id", "text", "text_re", "within": Q}; every key
is optional and all given keys must match.
"""

import json
import re
import sys
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

warnings.filterwarnings("ignore", category=DeprecationWarning)

EMBEDDED = "\ufffc"
ROLES = {Atspi.role_get_name(Atspi.Role(v)): Atspi.Role(v) for v in range(int(Atspi.Role.LAST_DEFINED))}
ANY = Atspi.CollectionMatchType.ANY
ALL = Atspi.CollectionMatchType.ALL


def _safe(call, default=None):
    try:
        return call()
    except GLib.Error:
        return default


def children(node):
    count = _safe(node.get_child_count, 0) or 0
    for i in range(count):
        child = _safe(lambda: node.get_child_at_index(i))
        if child is not None:
            yield child


def role_of(node):
    return _safe(node.get_role_name, "") or ""


def attributes_of(node):
    return _safe(node.get_attributes, {}) or {}


def interfaces_of(node):
    return set(_safe(node.get_interfaces, []) or [])


def own_text(node):
    if "Text" not in interfaces_of(node):
        return None
    return _safe(lambda: Atspi.Text.get_text(node, 0, -1))


def deep_text(node):
    """What the element shows as text, its embedded children's text in their places."""
    text = own_text(node)
    kids = list(children(node))
    if text is None:
        if not kids:
            return _safe(node.get_name, "") or ""
        return " ".join(t for t in (deep_text(k) for k in kids) if t)
    parts, at = [], 0
    for ch in text:
        if ch == EMBEDDED:
            if at < len(kids):
                parts.append(deep_text(kids[at]))
            at += 1
        else:
            parts.append(ch)
    return "".join(parts)


def normal(text):
    return re.sub(r"\s+", " ", text or "").strip()


def states_of(node):
    state_set = _safe(node.get_state_set)
    if state_set is None:
        return []
    return sorted(s.value_nick for s in state_set.get_states())


def describe(node):
    attrs = attributes_of(node)
    return {
        "role": role_of(node),
        "name": _safe(node.get_name, "") or "",
        "description": _safe(node.get_description, "") or "",
        "id": attrs.get("id", ""),
        "tag": attrs.get("tag", ""),
        "text": normal(deep_text(node)),
        "states": states_of(node),
    }


def matches(node, query):
    if "role" in query and role_of(node) != query["role"]:
        return False
    if "id" in query and attributes_of(node).get("id", "") != query["id"]:
        return False
    if "name" in query or "name_re" in query:
        name = _safe(node.get_name, "") or ""
        if "name" in query and normal(name) != normal(query["name"]):
            return False
        if "name_re" in query and not re.search(query["name_re"], name):
            return False
    if "text" in query or "text_re" in query:
        text = normal(deep_text(node))
        if "text" in query and text != normal(query["text"]):
            return False
        if "text_re" in query and not re.search(query["text_re"], text):
            return False
    return True


def walk(node):
    stack = [node]
    while stack:
        current = stack.pop()
        yield current
        stack.extend(reversed(list(children(current))))


def is_web(node):
    return attributes_of(node).get("toolkit") == "WebKitGTK"


def web_candidates(node, query):
    """Descendants of a page element that have the query's role and id, asked
    of the web view in one call (reading the page node by node is slow)."""
    if "role" in query and query["role"] not in ROLES:
        return []
    roles = [ROLES[query["role"]]] if "role" in query else []
    attrs = {"id": query["id"]} if "id" in query else {}
    rule = Atspi.MatchRule.new(Atspi.StateSet.new([]), ALL, attrs, ALL, roles, ANY, [], ALL, False)
    try:
        return Atspi.Collection.get_matches(node, rule, Atspi.CollectionSortOrder.CANONICAL, 0, True)
    except GLib.Error:
        return [n for n in walk(node) if n is not node]


def descendants(root, query):
    """Nodes under root that may match: the program's own widgets one by one,
    each web page's elements through web_candidates."""
    if is_web(root):
        yield from web_candidates(root, query)
        return
    stack = list(reversed(list(children(root))))
    while stack:
        node = stack.pop()
        yield node
        if role_of(node) == "document web":
            yield from web_candidates(node, query)
        else:
            stack.extend(reversed(list(children(node))))


class Agent:
    def __init__(self, app_name):
        Atspi.init()
        Atspi.set_timeout(5000, 15000)
        self.app_name = app_name

    def apps(self):
        desktop = Atspi.get_desktop(0)
        return [a for a in children(desktop) if (_safe(a.get_name, "") or "") == self.app_name]

    def find(self, query, limit=None):
        within = query.get("within")
        roots = self.find(within, limit=1) if within else self.apps()
        found = []
        for root in roots:
            for node in descendants(root, query):
                if matches(node, query):
                    found.append(node)
                    if limit is not None and len(found) >= limit:
                        return found
        return found

    def act(self, node, action, value):
        if action == "press":
            return self.press(node)
        if action == "focus":
            return "Component" in interfaces_of(node) and Atspi.Component.grab_focus(node)
        if action == "extents":
            box = Atspi.Component.get_extents(node, Atspi.CoordType.SCREEN)
            return [box.x, box.y, box.width, box.height]
        raise ValueError(f"unknown action {action}")

    def press(self, node):
        count = _safe(node.get_n_actions, 0) or 0
        names = [_safe(lambda: node.get_action_name(i), "") for i in range(count)]
        for wanted in ("click", "press", "activate", "jump", "toggle"):
            if wanted in names:
                return node.do_action(names.index(wanted))
        if count:
            return node.do_action(0)
        raise ValueError(f"a {role_of(node)} cannot be pressed")

    def dump(self):
        lines = []

        def visit(node, depth):
            name = _safe(node.get_name, "") or ""
            node_id = attributes_of(node).get("id", "")
            label = f"{role_of(node)} {name!r}" + (f" #{node_id}" if node_id else "")
            text = normal((own_text(node) or "").replace(EMBEDDED, " "))
            if text and text != normal(name):
                label += f" : {text[:80]!r}"
            lines.append("  " * depth + label)
            for child in children(node):
                visit(child, depth + 1)

        for app in self.apps():
            visit(app, 0)
        return "\n".join(lines)

    def handle(self, request):
        op = request.get("op")
        if op == "find":
            return [describe(n) for n in self.find(request["query"], request.get("limit"))]
        if op == "act":
            found = self.find(request["query"], request.get("index", 0) + 1)
            index = request.get("index", 0)
            if index >= len(found):
                raise LookupError(f"no element matches {request['query']}")
            return self.act(found[index], request["action"], request.get("value"))
        if op == "dump":
            return self.dump()
        raise ValueError(f"unknown request {op}")


def main():
    agent = Agent(sys.argv[1] if len(sys.argv) > 1 else "quillbrook")
    print(json.dumps({"ok": "ready"}), flush=True)
    for line in sys.stdin:
        try:
            answer = {"ok": agent.handle(json.loads(line))}
        except Exception as e:  # every failure is an answer, the agent keeps serving
            answer = {"err": f"{type(e).__name__}: {e}"}
        print(json.dumps(answer), flush=True)


if __name__ == "__main__":
    main()
