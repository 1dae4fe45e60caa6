"""The document script's logic against a stand-in document (no LibreOffice):
finding paragraphs, reading them as the file does, and the actions' answers."""

import importlib.util
import io
import json
import os
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "src", "editor", "document_script.py")
found = importlib.util.spec_from_file_location("document_script", SCRIPT)
script = importlib.util.module_from_spec(found)
found.loader.exec_module(script)


class FakeHost:
    """A document as a list of paragraph texts, with a saved flag and,
    optionally, an undo that takes a whole run back."""

    def __init__(self, paragraphs, saved=True, tracking=False, can_undo=True, garble=None):
        self.paragraphs = list(paragraphs)
        self.is_saved = saved
        self.is_tracking = tracking
        self.can_undo = can_undo
        self.garble = garble  # paragraph number whose first replacement comes out wrong
        self.reads = []
        self.saves = 0
        self.selected = None
        self.undo_open = False
        self.snapshot = None

    def version(self):
        return "7.4"

    def count(self):
        return len(self.paragraphs)

    def text(self, n):
        self.reads.append(n)
        return self.paragraphs[n - 1]

    def replace(self, n, start, end, text):
        old = self.paragraphs[n - 1]
        if self.garble == n:
            self.garble = None
            text += "#"
        self.paragraphs[n - 1] = script.utf16_slice(old, 0, start) + text + script.utf16_slice(old, end)
        self.is_saved = False

    def select(self, n, start, end):
        self.selected = (n, start, end)

    def light(self, n, start, end, color):
        raise RuntimeError("no-highlight")

    def unlight(self):
        return None

    def can_light(self):
        return False

    def saved(self):
        return self.is_saved

    def save(self):
        self.saves += 1
        self.is_saved = True

    def tracking(self):
        return self.is_tracking

    def final_view(self, on):
        if on:
            raise RuntimeError("no final view")

    def restore_view(self, view):
        return None

    def begin_undo(self, name):
        self.undo_open = True
        self.snapshot = (list(self.paragraphs), self.is_saved)

    def end_undo(self):
        self.undo_open = False

    def undo(self):
        if not self.can_undo:
            return False
        self.paragraphs, self.is_saved = self.snapshot
        return True


def change(n, expected, old, new, targets):
    """A change of the first `old` in `expected` to `new`, offsets in UTF-16 units."""
    at = expected.index(old)
    prefix = script.utf16_len(expected[:at])
    suffix = script.utf16_len(expected[at + len(old):])
    return {"n": n, "expected": expected, "prefix": prefix, "suffix": suffix, "mid": new,
            "want": expected[:at] + new + expected[at + len(old):], "targets": targets}


class Locate(unittest.TestCase):
    def test_order_of_paragraphs_tried(self):
        def doc(places, count=30):
            return FakeHost(["text %d" % i if i not in places else "wanted" for i in range(1, count + 1)])

        host = doc({12})
        cache = script.new_cache()
        self.assertEqual(script.locate(host, 10, "wanted", cache), 12)
        self.assertEqual(host.reads, [10, 9, 11, 8, 12])
        self.assertEqual(cache["shift"], 2)

        # Of two at the same distance, the earlier wins.
        self.assertEqual(script.locate(doc({4, 6}), 5, "wanted", script.new_cache()), 4)
        # Nowhere: none; a number outside the document is never read.
        host = doc(set(), count=3)
        self.assertIsNone(script.locate(host, 9, "wanted", script.new_cache()))
        self.assertEqual(sorted(host.reads), [1, 2, 3])

    def test_shift_is_tried_first(self):
        host = FakeHost(["a"] * 25)
        host.paragraphs[11] = "ten"
        host.paragraphs[21] = "twenty"
        cache = script.new_cache()
        script.locate(host, 10, "ten", cache)
        host.reads = []
        self.assertEqual(script.locate(host, 20, "twenty", cache), 22)
        self.assertEqual(host.reads[:2], [20, 22])


class Normalise(unittest.TestCase):
    def test_cases(self):
        cases = [
            ("word\x0banother\r", "word\nanother"),
            ("cell\r\x07", "cell"),
            ("line\nbreak", "line\nbreak"),
            ("non\x1ebreaking", "non\u2011breaking"),
            ("\r\n\x07", ""),
            ("keeps\rinner", "keeps\rinner"),
        ]
        for raw, read in cases:
            self.assertEqual(script.normalise(raw), read, repr(raw))


class PutBack(unittest.TestCase):
    def test_replaces_only_what_differs(self):
        calls = []
        host = FakeHost(["😀 The quick brown# fox"])
        original_replace = host.replace
        host.replace = lambda *args: (calls.append(args), original_replace(*args))
        bad = {"n": 1, "before": "😀 The quick red fox", "now": "😀 The quick brown# fox"}
        self.assertTrue(script.put_back(host, bad))
        self.assertEqual(host.paragraphs[0], "😀 The quick red fox")
        # Only "brown#" goes back to "red": UTF-16 units 13 to 19, the emoji counting two.
        self.assertEqual(calls, [(1, 13, 19, "red")])

    def test_before_that_is_not_text_is_not_put_back(self):
        self.assertFalse(script.put_back(FakeHost(["x"]), {"n": 1, "before": None, "now": "x"}))


class Fix(unittest.TestCase):
    PARAS = ["Teh start.", "😀 and a café stood.", "Thrid line here.", "Last one."]

    def fix(self, host, changes, **extra):
        return script.word_do(host, {"action": "fix", "path": "/a", "changes": changes, **extra})

    def test_changes_after_an_emoji_read_back_and_save(self):
        host = FakeHost(self.PARAS)
        answer = self.fix(host, [change(1, self.PARAS[0], "Teh", "The", ["t1"]),
                                 change(2, self.PARAS[1], "and", "AND", ["t2", "t3"])])
        self.assertEqual(answer, {"done": ["t1", "t2", "t3"], "stopped": None, "undone": False, "saved": True,
                                  "wasSaved": True})
        self.assertEqual(host.paragraphs[:2], ["The start.", "😀 AND a café stood."])
        self.assertFalse(host.undo_open)

    def test_three_changes_whose_second_was_edited_meanwhile(self):
        for saved_before in (True, False):
            host = FakeHost(self.PARAS, saved=saved_before)
            host.paragraphs[1] = "😀 and a café stood there."
            answer = self.fix(host, [change(1, self.PARAS[0], "Teh", "The", ["t1"]),
                                     change(2, self.PARAS[1], "and", "AND", ["t2"]),
                                     change(3, self.PARAS[2], "Thrid", "Third", ["t3"])])
            self.assertEqual(answer, {"done": ["t1"], "stopped": "changed", "undone": False,
                                      "saved": saved_before, "wasSaved": saved_before})
            self.assertEqual(host.paragraphs[0], "The start.")
            self.assertEqual(host.paragraphs[2], "Thrid line here.")
            self.assertEqual(host.saves, 1 if saved_before else 0)

    def test_a_mismatch_is_undone_whole_when_the_host_can_undo(self):
        host = FakeHost(self.PARAS, garble=3)
        answer = self.fix(host, [change(1, self.PARAS[0], "Teh", "The", ["t1"]),
                                 change(3, self.PARAS[2], "Thrid", "Third", ["t3"])])
        self.assertEqual(answer, {"done": [], "stopped": "mismatch", "undone": True, "saved": False,
                                  "wasSaved": True})
        self.assertEqual(host.paragraphs, self.PARAS)
        self.assertEqual(host.saves, 0)

    def test_a_mismatch_without_undo_puts_the_paragraph_back(self):
        host = FakeHost(self.PARAS, garble=3, can_undo=False)
        answer = self.fix(host, [change(1, self.PARAS[0], "Teh", "The", ["t1"]),
                                 change(3, self.PARAS[2], "Thrid", "Third", ["t3"])])
        self.assertEqual(answer, {"done": ["t1"], "stopped": "mismatch", "undone": False, "saved": False,
                                  "wasSaved": True, "restored": True})
        self.assertEqual(host.paragraphs[2], self.PARAS[2])

    def test_unsaved_typing_or_save_false_is_never_saved(self):
        for host, extra in ((FakeHost(self.PARAS, saved=False), {}), (FakeHost(self.PARAS), {"save": False})):
            answer = self.fix(host, [change(1, self.PARAS[0], "Teh", "The", ["t1"])], **extra)
            self.assertEqual(answer["done"], ["t1"])
            self.assertFalse(answer["saved"])
            self.assertEqual(host.saves, 0)

    def test_with_tracked_changes_recording_nothing_is_read_or_changed(self):
        for action in ("fix", "select", "light"):
            host = FakeHost(self.PARAS, tracking=True)
            answer = script.word_do(host, {"action": action, "path": "/a", "n": 1, "expected": self.PARAS[0],
                                           "changes": [change(1, self.PARAS[0], "Teh", "The", ["t1"])]})
            self.assertEqual(answer, {"stopped": "tracking", "done": [], "undone": False, "saved": False,
                                      "wasSaved": True}, action)
            self.assertEqual(host.reads, [])
            self.assertEqual(host.paragraphs, self.PARAS)


class OtherActions(unittest.TestCase):
    def test_answers(self):
        paras = ["One.", "😀 two three."]
        cases = [
            ({"action": "probe"}, {"word": "7.4", "paragraphs": 2, "tracking": False, "saved": True,
                                   "highlight": False, "finalView": False}),
            ({"action": "save"}, {"saved": True, "wasSaved": True}),
            ({"action": "select", "n": 2, "expected": paras[1], "at": 3, "len": 3}, {"selected": True}),
            ({"action": "select", "n": 2, "expected": "gone", "at": 0, "len": 1},
             {"selected": False, "stopped": "changed"}),
            ({"action": "light", "items": [{"n": 1, "expected": "One.", "at": 0, "len": 3, "color": 65535},
                                           {"n": 2, "expected": "gone", "at": 0, "len": 1, "color": 255}]},
             {"lit": 0, "missed": 2, "why": "no-highlight"}),
            ({"action": "light", "items": []}, {"lit": 0, "missed": 0}),
            ({"action": "count"}, {"error": "unknown action: count"}),
        ]
        for request, answer in cases:
            host = FakeHost(paras)
            self.assertEqual(script.word_do(host, {"path": "/a", **request}), answer, request)
        host = FakeHost(paras)
        script.word_do(host, {"action": "select", "n": 2, "expected": paras[1], "at": 3, "len": 3})
        self.assertEqual(host.selected, (2, 3, 6))

    def test_save_saves_only_unsaved_changes(self):
        host = FakeHost(["x"], saved=False)
        self.assertEqual(script.word_do(host, {"action": "save"}), {"saved": True, "wasSaved": False})
        self.assertEqual(host.saves, 1)
        script.word_do(host, {"action": "save"})
        self.assertEqual(host.saves, 1)


class FindDocument(unittest.TestCase):
    def test_by_path_then_by_only_name(self):
        with tempfile.TemporaryDirectory() as root:
            book = os.path.join(root, "Book.docx")
            other = os.path.join(root, "sub", "Book.docx")
            os.makedirs(os.path.dirname(other))
            for path in (book, other):
                open(path, "w").close()
            os.symlink(root, os.path.join(root, "link"))
            via_link = os.path.join(root, "link", "Book.docx")
            cases = [
                ([(book, "A"), (other, "B")], via_link, "A"),
                ([(other, "B"), (book + "/", "A")], book, "A"),
                ([(other, "B"), (other, "B2"), ("", "untitled")], "/elsewhere/Book.docx", "B"),
                ([(book, "A"), (other, "B")], "/elsewhere/Book.docx", None),
                ([(book, "A")], "", None),
                ([("", "untitled")], "/elsewhere/Other.docx", None),
            ]
            for entries, path, found in cases:
                self.assertEqual(script.find_document(entries, path), found, (entries, path))

    def test_canonical_is_nfc_without_trailing_slash(self):
        self.assertEqual(script.canonical("/no/such/Cafe\u0301/"), "/no/such/Caf\u00e9")


class Units(unittest.TestCase):
    def test_slices_count_utf16_units_and_survive_half_a_pair(self):
        text = "😀 ab"
        cases = [((0, 2), "😀"), ((2, 4), " a"), ((3, None), "ab"), ((0, 1), "\ud83d"), ((1, 3), "\ude00 ")]
        for (start, end), part in cases:
            self.assertEqual(script.utf16_slice(text, start, end), part, (start, end))
        self.assertEqual(script.utf16_len(text), 5)


class Run(unittest.TestCase):
    def test_a_request_that_is_not_json_is_a_bad_request(self):
        for raw in (b"not json", b"\xff\xfe", b"[1]"):
            self.assertEqual(script.run(["-c", "pipe"], io.BytesIO(raw)), {"error": "bad request"}, raw)


if __name__ == "__main__":
    unittest.main()
