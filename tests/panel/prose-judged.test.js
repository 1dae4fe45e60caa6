'use strict';
// Every check held to the judged set (fixtures/judged/): each finding an
// editor judged a slip is still found, each judged fine is not, and every
// slip written into the seeded chapter is found. A row the check still gets
// wrong carries `open` (why it is left); it is held to being wrong, so that
// whoever mends it updates the row and the figure it gives.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage } = require('./harness.js');
const { judgedRows, rowFlagged, recallByCheck } = require('./judged-set.js');

const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js']);
// Rows judged on a whole book need the novel itself: the benchmark reads those.
const rows = judgedRows().filter((r) => r.text !== null);

for (const check of [...new Set(rows.map((r) => r.check))].sort()) {
  test(`${check}: the judged findings on real prose`, () => {
    const wrong = [];
    for (const row of rows.filter((r) => r.check === check)) {
      const right = rowFlagged(page, row) === (row.verdict === 'slip');
      if (right === Boolean(row.open)) {
        wrong.push(`${row.file} ${row.book} "${row.words.slice(0, 60)}": ${row.verdict} (${row.why})`
          + (row.open ? ` is now right: drop its "open" (${row.open})` : ''));
      }
    }
    assert.deepEqual(wrong, []);
  });
}

test('every slip written into the seeded chapter is found', () => {
  const missed = Object.entries(recallByCheck(page)).filter(([, r]) => r.missed.length > 0)
    .map(([check, r]) => `${check}: ${r.missed.join(' | ')}`);
  assert.deepEqual(missed, []);
});
