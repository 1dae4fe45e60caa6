"""The road of one change, end to end in the real program and its real panel:
a tracked OpenDocument file is counted, saved again with 100 more words,
counted again, and the totals survive a restart without counting as new words."""

import datetime
import time
import unittest

import built
from documents import flat_document, only_record, save_by_rename, track_from_yesterday
from program import Program
from session import Session, wait_for

BINARY = built.program()


class RoadOfOneChange(unittest.TestCase):
    def setUp(self):
        self.session = Session()
        self.document = track_from_yesterday(self.session, "Harbour.fodt", 1234)

    def tearDown(self):
        self.session.close()

    def record(self):
        return only_record(self.session)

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

        # Let the panel finish drawing the new count.
        self.session.keep_screenshot("road-of-one-change.png", settle=2)
        self.assertEqual(program.terminate(), 0)

        again = Program(self.session, BINARY).wait_started()
        time.sleep(5)  # the panel recounts the shown document at start
        after = self.record()
        self.assertEqual(after["history"].get(today), 1334)
        self.assertEqual((after["writeStartDate"], after["writeStartValue"]), (today, 1234))
        self.assertEqual(again.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
