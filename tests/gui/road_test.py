"""The road of one change, end to end in the real program and its real panel:
a tracked OpenDocument file is counted, saved again with 100 more words,
counted again, and the totals survive a restart without counting as new words."""

import datetime
import json
import os
import sys
import time
import unittest

from program import Program
from session import Session, wait_for

BINARY = sys.argv.pop(1)
VOCABULARY = ("the lantern swung over quiet water while Mara counted boats "
              "and listened for oars beyond the harbour wall").split()


def words(count, offset=0):
    return [VOCABULARY[(offset + i) % len(VOCABULARY)] for i in range(count)]


def flat_document(total_words):
    """A flat OpenDocument text of paragraphs of at most 100 plain words."""
    paragraphs, done = [], 0
    while done < total_words:
        n = min(100, total_words - done)
        paragraphs.append("    <text:p>" + " ".join(words(n, done)) + ".</text:p>")
        done += n
    return ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\"\n"
            "    xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"\n"
            "    office:version=\"1.3\" office:mimetype=\"application/vnd.oasis.opendocument.text\">\n"
            "  <office:body><office:text>\n" + "\n".join(paragraphs) + "\n  </office:text></office:body>\n"
            "</office:document>\n")


def save_by_rename(path, text):
    """Saves as editors do: a new file written beside the old one, moved over it."""
    temp = path + ".saving"
    with open(temp, "w", encoding="utf-8") as f:
        f.write(text)
    os.rename(temp, path)


class RoadOfOneChange(unittest.TestCase):
    def setUp(self):
        self.session = Session()
        self.document = os.path.join(self.session.root, "docs", "Harbour.fodt")
        os.makedirs(os.path.dirname(self.document))
        save_by_rename(self.document, flat_document(1234))
        # Written yesterday, so today starts from its count rather than from 0.
        yesterday = time.time() - 86400
        os.utime(self.document, (yesterday, yesterday))
        os.makedirs(self.session.data_folder)
        open(self.session.data_file("welcomed"), "w").close()
        with open(self.session.data_file("project.json"), "w") as f:
            json.dump({"active": self.document, "documents": [self.document],
                       "known": [self.document], "seeded": True}, f)

    def tearDown(self):
        self.session.close()

    def record(self):
        """The shown document's stored record, or None before the panel wrote it."""
        try:
            area = json.loads(self.session.data_text("ext-local.json") or "{}")
        except json.JSONDecodeError:
            return None
        records = [v for k, v in area.items() if k.startswith("tabState_url:")]
        return records[0] if len(records) == 1 else None

    def wait_for_total(self, total):
        today = datetime.date.today().isoformat()
        return wait_for(lambda: (lambda r: r if r and r.get("history", {}).get(today) == total else None)(
            self.record()), timeout=60, what=f"a recorded total of {total}")

    def test_a_save_is_counted_and_survives_a_restart(self):
        today = datetime.date.today().isoformat()
        program = Program(self.session, BINARY).wait_started()

        first = self.wait_for_total(1234)
        self.assertEqual((first["writeStartDate"], first["writeStartValue"]), (today, 1234))

        save_by_rename(self.document, flat_document(1334))
        second = self.wait_for_total(1334)
        self.assertEqual((second["writeStartDate"], second["writeStartValue"]), (today, 1234))  # 100 words today

        shots = os.environ.get("QB_SCREENSHOT_DIR")
        if shots:
            os.makedirs(shots, exist_ok=True)
            time.sleep(2)  # let the panel finish drawing the new count
            self.session.screenshot(os.path.join(shots, "road-of-one-change.png"))
        self.assertEqual(program.terminate(), 0)

        again = Program(self.session, BINARY).wait_started()
        time.sleep(5)  # the panel recounts the shown document at start
        after = self.record()
        self.assertEqual(after["history"].get(today), 1334)
        self.assertEqual((after["writeStartDate"], after["writeStartValue"]), (today, 1234))
        self.assertEqual(again.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
