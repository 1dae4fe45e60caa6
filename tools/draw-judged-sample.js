'use strict';
// Draws the findings an editor judges: for each check and each of the two
// novels, findings picked at random with a fixed seed, each with the stretch
// of the book that makes the check find it again (its paragraph, with the
// paragraph before or after it when the check needs them; the whole book for
// a check that judges words by their rate in the book). Prints the rows as
// JSON, without verdicts, for the judged set (tests/panel/fixtures/judged/).
// Run: node tools/draw-judged-sample.js [per book, default 5] [seed] [check id ...]

const { loadPage } = require('../tests/panel/harness.js');
const { BOOKS, builtChecks } = require('../bench/judged-books.js');

const SCRIPTS = ['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js'];

// A small seeded generator (mulberry32): the same seed draws the same rows.
function seeded(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

function pick(list, n, random) {
  const pool = list.slice();
  const out = [];
  while (out.length < n && pool.length > 0) out.push(pool.splice(Math.floor(random() * pool.length), 1)[0]);
  return out.sort((a, b) => a.start - b.start);
}

// The paragraphs around a finding that make the check find it again, or null.
function excerptFor(page, id, text, opts, f) {
  const lines = text.split('\n');
  let at = 0;
  let line = 0;
  while (line < lines.length && at + lines[line].length < f.start) {
    at += lines[line].length + 1;
    line++;
  }
  const locate = page.get('locateProseFindings');
  for (const [back, ahead] of [[0, 0], [1, 0], [1, 1], [2, 1]]) {
    const first = Math.max(0, line - back);
    let from = at;
    for (let k = line - 1; k >= first; k--) from -= lines[k].length + 1;
    const excerpt = lines.slice(first, line + ahead + 1).join('\n');
    const start = f.start - from;
    const end = f.end - from;
    if (locate(excerpt, id, null, opts).some((g) => g.start === start && g.end === end)) return { excerpt, start, end };
  }
  return null;
}

function main() {
  const [perArg, seedArg, ...only] = process.argv.slice(2);
  const per = Number.parseInt(perArg || '5', 10);
  const random = seeded(Number.parseInt(seedArg || '20261217', 10));
  const page = loadPage(SCRIPTS);
  const ids = only.length > 0 ? only : builtChecks(page);
  const locate = page.get('locateProseFindings');
  const rows = [];
  for (const [book, { opts, text: make }] of Object.entries(BOOKS)) {
    const text = make();
    for (const id of ids) {
      for (const f of pick(locate(text, id, null, opts), per, random)) {
        const found = excerptFor(page, id, text, opts, f);
        const words = text.slice(f.start, f.end);
        if (found) rows.push({ check: id, book, text: found.excerpt, at: found.start, words, verdict: null, why: '' });
        else rows.push({ check: id, book, text: null, at: f.start, words, verdict: null, why: '' });
      }
    }
  }
  console.log(JSON.stringify(rows, null, 1));
}

main();
