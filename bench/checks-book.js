'use strict';
// Times the whole report of every check, Grammar and the Spell check among
// them, on 100,000 words of Jane Austen: analyzeProseText with the options
// the panel gives a book with its settings made (nothing skipped), the
// grammar engine's data and the spell list loaded, on one core. Cold is the
// first report in a fresh engine, each check's entry timed as it is made;
// warm the median of the reports after it, each from cold memos (Grammar's
// results by paragraph forgotten too), and then each check's entry again;
// beside it the same with Grammar's results kept, as the panel keeps them
// between checks of one book. In Node and, when installed, in the web view's
// own engine (Debian's jsc). The same run prints the npm peers on the same
// text, for the record: write-good, no-cliches, retext with
// retext-indefinite-article, and nspell with dictionary-en.
// Run: node bench/checks-book.js

const fs = require('node:fs');
const path = require('node:path');
const { realProse } = require('./prose-source.js');
const { JSC, jscInstalled, runInNode, runInJsc } = require('./page-engines.js');
const { WEB_ROOT } = require('../tests/panel/harness.js');

const WORDS = 100_000;
const WARM_RUNS = 3;
const SCRIPTS = ['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js', 'ext/grammar-engine.js',
  'ext/prose-scopes.js'];
// The whole report, warm, in jsc.
const TARGET_MS = 5000;
// A book with its settings made, so the checks that need them run too.
const RECORD = { bookSettings: { setIn: 1811, readers: 3 } };

// The engine's data files as text, by their keys (none when the engine has no list of files).
function engineFiles() {
  const files = runInNode(['ext/grammar-engine.js'], () => {
    const list = typeof QuillbrookGrammar !== 'undefined' ? QuillbrookGrammar.FILES : null;
    return list && typeof list === 'object' ? { ...list } : {};
  }, []);
  const out = {};
  for (const [key, file] of Object.entries(files)) {
    const where = path.join(WEB_ROOT, 'ext', file);
    if (fs.existsSync(where)) out[key] = { file, text: fs.readFileSync(where, 'utf8') };
  }
  return out;
}

// Runs in either engine: the page's functions are globals there. The first
// report is made as analyzeProseText makes it (the shared reading of the
// text, then each check's entry), each part timed: the cold column.
function timeBook(text, files, record, warmRuns, now) {
  const out = { words: countManuscriptWords(text), load: null, cold: 0, warm: 0, warmKept: 0, shared: 0, checks: [], missing: [] };
  const engine = typeof QuillbrookGrammar !== 'undefined' ? QuillbrookGrammar : null;
  if (engine && typeof engine.init === 'function' && Object.keys(files).length > 0) {
    const given = {};
    for (const [key, f] of Object.entries(files)) given[key] = f.file.endsWith('.json') ? JSON.parse(f.text) : f.text;
    const t0 = now();
    engine.init(given);
    out.load = now() - t0;
  }
  const options = proseAnalysisOptions(record, { headings: [], italic: [] }, normalizeProseIgnores(undefined));
  // Cold memos; Grammar's results by paragraph, which the checks keep across
  // runs as the panel does, forgotten too unless `keepGrammar`.
  const forget = (keepGrammar) => {
    proseResetMemos();
    if (keepGrammar || typeof grammarLinesGive !== 'function') return;
    grammarLinesGive([], null);
    grammarLinesRelease();
  };
  // One report, its shared part and each check's entry timed.
  const parts = () => {
    forget(false);
    let t0 = now();
    const ctx = proseReportContext(text, options);
    const shared = now() - t0;
    const entries = [];
    for (const check of PROSE_CHECKS) {
      t0 = now();
      const entry = proseEntry(check.id, ctx);
      entries.push({ id: check.id, ms: now() - t0, entry });
    }
    return { shared, entries };
  };
  const first = parts();
  out.shared = first.shared;
  out.cold = first.shared + first.entries.reduce((sum, e) => sum + e.ms, 0);
  const median = (keepGrammar) => {
    const times = [];
    for (let i = 0; i < warmRuns; i++) {
      forget(keepGrammar);
      const t0 = now();
      analyzeProseText(text, options);
      times.push(now() - t0);
    }
    times.sort((a, b) => a - b);
    return times[Math.floor(times.length / 2)];
  };
  out.warm = median(false);
  out.warmKept = median(true);
  const warm = parts();
  for (const [i, e] of first.entries.entries()) {
    if (e.entry === null || e.entry === undefined) {
      out.missing.push(e.id);
      continue;
    }
    const total = typeof e.entry.total === 'number' ? e.entry.total : null;
    out.checks.push({ id: e.id, cold: e.ms, warm: warm.entries[i].ms, total });
  }
  return out;
}

function report(engine, t) {
  const ms = (n) => `${n.toFixed(0).padStart(7)} ms`;
  console.log(`${engine}: ${t.words.toLocaleString('en-US')} words, the whole report with every check`);
  if (t.load !== null) console.log(`  grammar data and spell list loaded ${ms(t.load)}`);
  else console.log('  grammar engine: no data to load');
  console.log(`  cold (the first report)           ${ms(t.cold)}`);
  console.log(`  warm (median of ${WARM_RUNS})                ${ms(t.warm)}${engine === 'jsc' ? `   target ${TARGET_MS} ms` : ''}`);
  console.log(`  warm, Grammar's paragraphs kept   ${ms(t.warmKept)}   (a check again of a book it has read)`);
  console.log(`                           cold       warm`);
  console.log(`    ${'(shared reading)'.padEnd(18)} ${ms(t.shared)}`);
  for (const c of [...t.checks].sort((a, b) => b.warm - a.warm)) {
    console.log(`    ${c.id.padEnd(18)} ${ms(c.cold)} ${ms(c.warm)}${c.total === null ? '' : `   ${c.total} found`}`);
  }
  if (t.missing.length > 0) console.log(`  not in the report: ${t.missing.join(', ')}`);
}

// The npm peers on the same text, each timed once in Node with what it found.
async function peers(text) {
  const time = async (work) => {
    const t0 = performance.now();
    const found = await work();
    return { ms: performance.now() - t0, found };
  };
  const lines = [];
  const writeGood = require('write-good');
  const noCliches = require('no-cliches');
  const { retext } = await import('retext');
  const indefiniteArticle = (await import('retext-indefinite-article')).default;
  const nspell = require('nspell');
  const dictionary = (await import('dictionary-en')).default;
  lines.push(['write-good', await time(() => writeGood(text).length)]);
  lines.push(['no-cliches', await time(() => noCliches(text).length)]);
  lines.push(['retext + indefinite-article', await time(async () => (await retext().use(indefiniteArticle).process(text)).messages.length)]);
  lines.push(['nspell (dictionary-en)', await time(() => {
    const spell = nspell(dictionary);
    const unknown = new Set();
    for (const word of text.match(/[A-Za-z]+(?:['\u2019][A-Za-z]+)*/g) || []) {
      if (!unknown.has(word) && !spell.correct(word)) unknown.add(word);
    }
    for (const word of unknown) spell.suggest(word);
    return unknown.size;
  })]);
  console.log('npm peers on the same text (node, one run each):');
  for (const [name, r] of lines) console.log(`  ${name.padEnd(28)} ${r.ms.toFixed(0).padStart(7)} ms   ${r.found} found`);
}

async function main() {
  const text = realProse(WORDS);
  const files = engineFiles();
  report('node', runInNode(SCRIPTS, timeBook, [text, files, RECORD, WARM_RUNS]));
  if (jscInstalled()) report('jsc', runInJsc(SCRIPTS, timeBook, [text, files, RECORD, WARM_RUNS]));
  else console.log(`jsc: not installed (${JSC}), skipped`);
  await peers(text);
}

main().catch((e) => {
  console.error(e);
  process.exitCode = 1;
});
