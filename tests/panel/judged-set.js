'use strict';
// The judged set: findings of the checks on two public-domain novels with
// the verdict an editor gives each (a slip worth a look, or fine, and why),
// and a chapter of real prose with slips written into it. The benchmark
// (bench/checks-precision.js) scores every check on it; a panel test holds
// every check to its verdicts. See fixtures/judged/README.md.

const fs = require('node:fs');
const path = require('node:path');

const DIR = path.join(__dirname, 'fixtures', 'judged');
// What a writer would set for each book: the year the story is set in.
const BOOK_OPTIONS = Object.freeze({ emma: { setIn: 1810 }, moby: { setIn: 1850 }, seeded: { setIn: 1810 } });
const SEED_MARK = /\[\[([A-Za-z,]+):([^\]]*)\]\]/g;

// Every judged row: {check, book, at, words, verdict, why, text, drawn, open}.
// `drawn` rows were picked at random (they alone give the precision);
// the others are patterns picked by hand. A row with `open` is one the check
// still gets wrong, with the reason it is left.
function judgedRows() {
  const rows = [];
  for (const file of fs.readdirSync(DIR).filter((f) => f.endsWith('.json')).sort()) {
    const set = JSON.parse(fs.readFileSync(path.join(DIR, file), 'utf8'));
    for (const row of set.rows) rows.push({ ...row, drawn: Boolean(set.drawn), file });
  }
  return rows;
}

// The seeded chapter without its marks, and each seeded slip's place.
function seededChapter() {
  const marked = fs.readFileSync(path.join(DIR, 'seeded-chapter.txt'), 'utf8');
  const seeds = [];
  let text = '';
  let last = 0;
  for (const m of marked.matchAll(SEED_MARK)) {
    text += marked.slice(last, m.index);
    seeds.push({ checks: m[1].split(','), start: text.length, end: text.length + m[2].length, words: m[2] });
    text += m[2];
    last = m.index + m[0].length;
  }
  text += marked.slice(last);
  return { text, seeds };
}

// Whether the check finds something over [start, end) of the text.
function flaggedAt(page, check, text, start, end, opts) {
  return page.get('locateProseFindings')(text, check, null, opts)
    .some((f) => f.start < Math.max(end, start + 1) && f.end > start);
}

// Whether the check flags a judged row now: in the row's own text, or, for a
// row judged on the whole book, in `books[row.book]` when given (else null).
function rowFlagged(page, row, books = {}) {
  const text = row.text === null ? books[row.book] : row.text;
  if (typeof text !== 'string') return null;
  return flaggedAt(page, row.check, text, row.at, row.at + row.words.length, BOOK_OPTIONS[row.book]);
}

// Per check, over the rows drawn at random: how many it flags now and how
// many of those an editor judged slips (precision = slips / flagged).
function precisionByCheck(page, rows, books) {
  const out = {};
  for (const row of rows.filter((r) => r.drawn)) {
    const now = rowFlagged(page, row, books);
    if (now === null) continue;
    const score = out[row.check] || (out[row.check] = { judged: 0, flagged: 0, slips: 0 });
    score.judged++;
    if (now) {
      score.flagged++;
      if (row.verdict === 'slip') score.slips++;
    }
  }
  return out;
}

// Per check, over the seeded chapter: slips written in and slips found.
function recallByCheck(page) {
  const { text, seeds } = seededChapter();
  const out = {};
  for (const seed of seeds) {
    for (const check of seed.checks) {
      const score = out[check] || (out[check] = { seeded: 0, found: 0, missed: [] });
      score.seeded++;
      if (flaggedAt(page, check, text, seed.start, seed.end, BOOK_OPTIONS.seeded)) score.found++;
      else score.missed.push(seed.words);
    }
  }
  return out;
}

module.exports = { BOOK_OPTIONS, judgedRows, seededChapter, flaggedAt, rowFlagged, precisionByCheck, recallByCheck };
