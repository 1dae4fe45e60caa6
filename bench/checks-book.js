'use strict';
// Times the whole report of every check, Grammar and the Spell check among
// them, on 100,000 words of Jane Austen: analyzeProseText with the options
// the panel gives a book with its settings made (nothing skipped), the
// grammar engine's data and the spell list loaded, on one core. Cold is the
// first report in a fresh engine; warm the median of the reports after it,
// each from cold memos. Then each check's entry on its own, from cold memos
// with the report's shared reading of the text made first. In Node and, when
// installed, in the web view's own engine (Debian's jsc). The same run prints
// the npm peers on the same text, for the record: write-good, no-cliches,
// retext with retext-indefinite-article, and nspell with dictionary-en.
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

// Runs in either engine: the page's functions are globals there.
function timeBook(text, files, record, warmRuns, now) {
  const out = { words: countManuscriptWords(text), load: null, cold: 0, warm: 0, checks: [], missing: [] };
  const engine = typeof QuillbrookGrammar !== 'undefined' ? QuillbrookGrammar : null;
  if (engine && typeof engine.init === 'function' && Object.keys(files).length > 0) {
    const given = {};
    for (const [key, f] of Object.entries(files)) given[key] = f.file.endsWith('.json') ? JSON.parse(f.text) : f.text;
    const t0 = now();
    engine.init(given);
    out.load = now() - t0;
  }
  const options = proseAnalysisOptions(record, { headings: [], italic: [] }, normalizeProseIgnores(undefined));
  const report = () => {
    proseResetMemos();
    const t0 = now();
    const made = analyzeProseText(text, options);
    return [now() - t0, made];
  };
  const [cold, first] = report();
  out.cold = cold;
  const times = [];
  for (let i = 0; i < warmRuns; i++) times.push(report()[0]);
  times.sort((a, b) => a - b);
  out.warm = times[Math.floor(times.length / 2)];
  for (const check of PROSE_CHECKS) {
    if (first[check.id] === null || first[check.id] === undefined) {
      out.missing.push(check.id);
      continue;
    }
    proseResetMemos();
    const ctx = proseReportContext(text, options);
    const t0 = now();
    const entry = proseEntry(check.id, ctx);
    const ms = now() - t0;
    out.checks.push({ id: check.id, ms, total: entry && typeof entry.total === 'number' ? entry.total : null });
  }
  return out;
}

function report(engine, t) {
  const ms = (n) => `${n.toFixed(0).padStart(7)} ms`;
  console.log(`${engine}: ${t.words.toLocaleString('en-US')} words, the whole report with every check`);
  if (t.load !== null) console.log(`  grammar data and spell list loaded ${ms(t.load)}`);
  else console.log('  grammar engine: no data to load');
  console.log(`  cold (first report)               ${ms(t.cold)}`);
  console.log(`  warm (median of ${WARM_RUNS})                ${ms(t.warm)}${engine === 'jsc' ? `   target ${TARGET_MS} ms` : ''}`);
  const sorted = [...t.checks].sort((a, b) => b.ms - a.ms);
  for (const c of sorted) {
    console.log(`    ${c.id.padEnd(18)} ${ms(c.ms)}${c.total === null ? '' : `   ${c.total} found`}`);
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
