'use strict';
// The checks on real prose: every check that finds places, run over two whole
// public-domain novels (Austen's Emma and Moby-Dick, bench/judged-books.js),
// with its findings per 10,000 words and its time in Node and in the web
// view's own engine (jsc, when installed); and, over the judged set
// (tests/panel/fixtures/judged/), its precision on the findings drawn at
// random from the two novels and its recall on the slips written into a
// chapter of real prose. Run: node bench/checks-precision.js [check id ...]

const { loadPage } = require('../tests/panel/harness.js');
const { judgedRows, precisionByCheck, recallByCheck } = require('../tests/panel/judged-set.js');
const { JSC, jscInstalled, runInNode, runInJsc } = require('./page-engines.js');
const { BOOKS, builtChecks } = require('./judged-books.js');

const RUNS = 3;
const SCRIPTS = ['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js'];

// Runs in either engine: per book and check, the findings and the median
// time of a check's run from cold memos (the narration made beforehand).
function timeChecks(books, ids, runs, now) {
  const out = {};
  for (const [book, { text, opts }] of Object.entries(books)) {
    out[book] = { words: countManuscriptWords(text), checks: {} };
    for (const id of ids) {
      const times = [];
      let found = 0;
      for (let i = 0; i < runs + 1; i++) {
        proseResetMemos();
        withoutDialogue(text);
        const t0 = now();
        found = locateProseFindings(text, id, null, opts).length;
        if (i > 0) times.push(now() - t0);
      }
      times.sort((a, b) => a - b);
      out[book].checks[id] = { found, ms: times[Math.floor(times.length / 2)] };
    }
  }
  return out;
}

const pct = (part, whole) => (whole ? `${Math.round((part * 100) / whole)}%` : '-').padStart(5);

function main() {
  const page = loadPage(SCRIPTS);
  const only = process.argv.slice(2).filter((a) => !a.startsWith('/'));
  const ids = only.length > 0 ? only : builtChecks(page);
  const books = {};
  for (const [name, book] of Object.entries(BOOKS)) books[name] = { text: book.text(), opts: book.opts };
  const texts = Object.fromEntries(Object.entries(books).map(([name, b]) => [name, b.text]));

  const node = runInNode(SCRIPTS, timeChecks, [books, ids, RUNS]);
  const jsc = jscInstalled() ? runInJsc(SCRIPTS, timeChecks, [books, ids, RUNS]) : null;
  const precision = precisionByCheck(page, judgedRows(), texts);
  const recall = recallByCheck(page);

  const names = Object.keys(BOOKS);
  console.log(`${names.map((n) => `${BOOKS[n].title} ${node[n].words.toLocaleString('en-US')} words`).join(', ')}; `
    + `times: median of ${RUNS} runs from cold memos, both books`);
  if (!jsc) console.log(`jsc: not installed (${JSC}), skipped`);
  console.log(`${'check'.padEnd(15)} ${names.map((n) => `${n}/10k`.padStart(10)).join(' ')}  node ms   jsc ms  `
    + 'precision (slips/flagged of judged)  recall (found/seeded)');
  for (const id of ids) {
    const per10k = names.map((n) => ((node[n].checks[id].found * 10000) / node[n].words).toFixed(1).padStart(10));
    const ms = (engine) => (engine ? names.reduce((sum, n) => sum + engine[n].checks[id].ms, 0).toFixed(0) : '-').padStart(8);
    const p = precision[id];
    const r = recall[id];
    const pText = p ? `${pct(p.slips, p.flagged)} (${p.slips}/${p.flagged} of ${p.judged})` : '     -';
    const rText = r ? `${pct(r.found, r.seeded)} (${r.found}/${r.seeded})` : '     -';
    console.log(`${id.padEnd(15)} ${per10k.join(' ')} ${ms(node)} ${ms(jsc)}  ${pText.padEnd(35)} ${rText}`);
  }
}

main();
