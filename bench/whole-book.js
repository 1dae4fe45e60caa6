'use strict';
// Times a whole book checked: the whole report of every check, Grammar and the
// Spell check among them, on 100,000 and 200,000 words of Jane Austen with
// their chapter headings given as chapters (as a scan of the book finds
// them), with the options the panel gives a book with its settings made
// (nothing skipped) and the grammar engine's data and the spell list loaded,
// on one core, in Node and, when installed, in the web view's own engine
// (Debian's jsc). Printed per engine:
// - the tables' load, the first report (each check's entry timed as it is
//   made), the median of the reports after it from cold memos (Grammar's
//   results by paragraph forgotten too) and the same with those kept, as the
//   panel keeps them between checks of one book;
// - each check alone through its locator (locateProseFindings), the text
//   model warm, sorted by time, each beside the word count of the same text;
// - the shares of the report's budget by kind of check, each beside its own;
// - the 200,000/100,000-word time ratio of the whole report (about 2);
// Then, in Node: the npm peers on the same text, each beside the check of ours
// doing that job (ours through its locator), "SLOWER" where ours is (a peer
// doing only part of a check's job is printed beside it for the record); and the
// heap after 50 successive one-word edits run through the checks, so the
// checks' memos are seen to keep what they need and not a book per edit.
// Run: node bench/whole-book.js

const fs = require('node:fs');
const path = require('node:path');
const v8 = require('node:v8');
const vm = require('node:vm');
const { realProse } = require('./prose-source.js');
const { JSC, jscInstalled, runInNode, runInJsc } = require('./page-engines.js');
const { loadPage, WEB_ROOT } = require('../tests/panel/harness.js');

const WORDS = 100_000;
const LONG_WORDS = 200_000;
const WARM_RUNS = 3;
const EDITS = 50;
const SCRIPTS = ['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js', 'ext/grammar-engine.js',
  'ext/prose-scopes.js'];
// The whole report, from cold memos, in jsc, per 100,000 words.
const TARGET_MS = 5000;
// A book with its settings made, so the checks that need them run too.
const SETTINGS = { setIn: 1811, readers: 3 };
const CHAPTER_LINE = /^(CHAPTER|Chapter) [IVXLC\d]+\.?$/;
// The report's budget per 100,000 words in jsc, by kind of check. The checks
// of the latest tranche (dialogue, stage directions and dated words, story
// checks, head hopping) share one line; every check not named is older.
const SHARES = [
  ['Grammar', ['grammar'], 2000],
  ['Spell check', ['spellCheck'], 500],
  ['sound-alikes and one word or two', ['soundAlike', 'oneOrTwo'], 300],
  ['the latest tranche\'s other checks', ['dialogueTags', 'dialoguePunct', 'monologues', 'stage', 'inclusive', 'tensePov',
    'pacing', 'chapterOpenings', 'whiteRoom', 'headHops'], 700],
];
const OLDER_SHARE = ['the checks built before them', 1500];
// The npm peers, each beside the checks of ours doing its job.
const PEERS = [
  ['write-good', ['passive', 'adverbs', 'weak', 'doubled']],
  ['no-cliches', ['cliches']],
  ['alex', ['inclusive']],
  ['retext-passive', ['passive']],
  ['retext-readability', ['readability']],
  ['retext-repeated-words', ['doubled']],
  // Only "a" and "an", one of Grammar's many rules: beside Grammar for the
  // record, never called faster or slower than it.
  ['retext-indefinite-article', ['grammar'], 'a/an only'],
  ['nspell (dictionary-en)', ['spellCheck']],
];

// The book's chapters as a scan leaves them: a marker at each chapter's end
// (its word position by the page's word rule), labelled with its heading.
function bookRecord(text) {
  const words = loadPage(['ext/stats.js']).get('countManuscriptWords');
  const markers = [];
  let at = 0;
  let chapter = null;
  for (const line of text.split('\n')) {
    if (CHAPTER_LINE.test(line.trim())) {
      if (chapter) markers.push({ id: `c${markers.length}`, type: 'chapter', label: chapter, wordCount: at, source: 'heading' });
      chapter = line.trim();
    }
    at += words(line);
  }
  if (chapter) markers.push({ id: `c${markers.length}`, type: 'chapter', label: chapter, wordCount: at, toEnd: true, source: 'heading' });
  return { bookSettings: SETTINGS, chapterMarkers: markers };
}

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
// text, then each check's entry), each part timed: the cold column. `long`
// is the longer text, whose whole report is timed once from cold memos.
function timeBook(text, long, files, record, longRecord, warmRuns, now) {
  const out = {
    words: 0, countMs: 0, load: null, cold: 0, warm: 0, warmKept: 0, shared: 0, checks: [], missing: [], longWords: 0, longMs: 0,
  };
  let t0 = now();
  out.words = countManuscriptWords(text);
  out.countMs = now() - t0;
  const engine = typeof QuillbrookGrammar !== 'undefined' ? QuillbrookGrammar : null;
  if (engine && typeof engine.init === 'function' && Object.keys(files).length > 0) {
    const given = {};
    for (const [key, f] of Object.entries(files)) given[key] = f.file.endsWith('.json') ? JSON.parse(f.text) : f.text;
    t0 = now();
    engine.init(given);
    out.load = now() - t0;
  }
  const ignores = normalizeProseIgnores(undefined);
  const options = proseAnalysisOptions(record, { headings: [], italic: [] }, ignores);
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
    t0 = now();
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
      t0 = now();
      analyzeProseText(text, options);
      times.push(now() - t0);
    }
    times.sort((a, b) => a - b);
    return times[Math.floor(times.length / 2)];
  };
  out.warm = median(false);
  out.warmKept = median(true);
  const warm = parts();
  // Each check alone through its locator: the memos cold but the text model
  // (the shared reading of the text) made first, untimed.
  for (const [i, e] of first.entries.entries()) {
    if (e.entry === null || e.entry === undefined) {
      out.missing.push(e.id);
      continue;
    }
    const total = typeof e.entry.total === 'number' ? e.entry.total : null;
    const opts = proseOpts(e.id, null, record, { headings: [], italic: [] }, ignores);
    forget(false);
    proseReportContext(text, options);
    t0 = now();
    let located = null;
    try {
      located = locateProseFindings(text, e.id, ignores, opts);
    } catch (err) {
      located = null;
    }
    const locateMs = now() - t0;
    out.checks.push({ id: e.id, cold: e.ms, warm: warm.entries[i].ms, total, locate: Array.isArray(located) ? locateMs : null });
  }
  // The longer text's whole report from cold memos.
  out.longWords = countManuscriptWords(long);
  const longOptions = proseAnalysisOptions(longRecord, { headings: [], italic: [] }, ignores);
  forget(false);
  t0 = now();
  analyzeProseText(long, longOptions);
  out.longMs = now() - t0;
  return out;
}

const ms = (n) => (n === null ? '        -' : `${n.toFixed(0).padStart(6)} ms`);

function report(engine, t) {
  const per100k = (n) => (n * 100_000) / t.words;
  console.log(`${engine}: ${t.words.toLocaleString('en-US')} words, ${t.checks.length + t.missing.length} checks, the whole report`);
  if (t.load !== null) console.log(`  grammar data and spell list loaded ${ms(t.load)}`);
  else console.log('  grammar engine: no data to load');
  console.log(`  cold (the first report)           ${ms(t.cold)}`);
  console.log(`  warm, cold memos (median of ${WARM_RUNS})    ${ms(t.warm)}   per 100,000 words ${ms(per100k(t.warm))}${engine === 'jsc' ? `   target ${TARGET_MS} ms` : ''}`);
  console.log(`  warm, Grammar's paragraphs kept   ${ms(t.warmKept)}   (a check again of a book it has read)`);
  console.log(`  ${t.longWords.toLocaleString('en-US')} words, cold memos    ${ms(t.longMs)}   ratio to ${t.words.toLocaleString('en-US')} words ${(t.longMs / t.warm).toFixed(2)} (about 2, never 4)`);
  console.log(`  the word count of the same text   ${ms(t.countMs)}`);
  console.log(`                             cold     warm   located   located/word count`);
  console.log(`    ${'(shared reading)'.padEnd(18)} ${ms(t.shared)}`);
  for (const c of [...t.checks].sort((a, b) => (b.locate ?? b.warm) - (a.locate ?? a.warm))) {
    const ratio = c.locate === null || t.countMs <= 0 ? '' : `${(c.locate / t.countMs).toFixed(1).padStart(8)}x`;
    console.log(`    ${c.id.padEnd(18)} ${ms(c.cold)} ${ms(c.warm)} ${ms(c.locate)} ${ratio}${c.total === null ? '' : `   ${c.total} found`}`);
  }
  if (t.missing.length > 0) console.log(`  not in the report: ${t.missing.join(', ')}`);
  // The shares of the warm report (each check's warm entry, the shared reading with the older checks).
  console.log(`  shares of the whole report, per 100,000 words:`);
  const named = new Set(SHARES.flatMap(([, ids]) => ids));
  const lines = SHARES.map(([label, ids, budget]) => [label, t.checks.filter((c) => ids.includes(c.id)).reduce((s, c) => s + c.warm, 0), budget]);
  lines.push([OLDER_SHARE[0], t.shared + t.checks.filter((c) => !named.has(c.id)).reduce((s, c) => s + c.warm, 0), OLDER_SHARE[1]]);
  for (const [label, spent, budget] of lines) {
    const over = engine === 'jsc' && per100k(spent) > budget ? '   OVER' : '';
    console.log(`    ${label.padEnd(38)} ${ms(per100k(spent))}   budget ${ms(budget)}${over}`);
  }
}

// The npm peers on the same text, each timed once in Node with what it found.
async function peerTimes(text) {
  const time = async (work) => {
    const t0 = performance.now();
    const found = await work();
    return { ms: performance.now() - t0, found };
  };
  const { retext } = await import('retext');
  const retextRun = async (plugin, options) => (await retext().use(plugin, options).process(text)).messages.length;
  const nspell = require('nspell');
  const dictionary = (await import('dictionary-en')).default;
  const out = new Map();
  out.set('write-good', await time(() => require('write-good')(text).length));
  out.set('no-cliches', await time(() => require('no-cliches')(text).length));
  out.set('alex', await time(async () => (await import('alex')).text(text).messages.length));
  out.set('retext-passive', await time(async () => retextRun((await import('retext-passive')).default)));
  out.set('retext-readability', await time(async () => retextRun((await import('retext-readability')).default, { age: 16 })));
  out.set('retext-repeated-words', await time(async () => retextRun((await import('retext-repeated-words')).default)));
  out.set('retext-indefinite-article', await time(async () => retextRun((await import('retext-indefinite-article')).default)));
  out.set('nspell (dictionary-en)', await time(() => {
    const spell = nspell(dictionary);
    const unknown = new Set();
    for (const word of text.match(/[A-Za-z]+(?:['\u2019][A-Za-z]+)*/g) || []) {
      if (!unknown.has(word) && !spell.correct(word)) unknown.add(word);
    }
    for (const word of unknown) spell.suggest(word);
    return unknown.size;
  }));
  return out;
}

function peerLines(node, peers) {
  const locate = new Map(node.checks.map((c) => [c.id, c.locate ?? c.warm]));
  console.log('ours beside the npm peers on the same text (node; ours through its locator, a peer once):');
  for (const [peer, ids, only] of PEERS) {
    const p = peers.get(peer);
    for (const id of ids) {
      const ours = locate.get(id);
      if (ours === undefined) continue;
      const slower = only ? `   (the peer does ${only})` : ours > p.ms ? '   SLOWER' : '';
      console.log(`  ${id.padEnd(14)} ${ms(ours)}   ${peer.padEnd(24)} ${ms(p.ms)} (${p.found} found)   ratio ${(ours / p.ms).toFixed(2)}${slower}`);
    }
  }
}

// The heap after successive one-word edits, each run through the whole
// report with the memos kept as the panel keeps them: what grows per edit.
function heapAfterEdits(text, files, record) {
  v8.setFlagsFromString('--expose-gc');
  const gc = vm.runInNewContext('gc');
  const page = loadPage(SCRIPTS);
  page.context.__files = files;
  page.context.__text = text;
  page.context.__record = record;
  page.run(`(() => {
    const given = {};
    for (const [key, f] of Object.entries(__files)) given[key] = f.file.endsWith('.json') ? JSON.parse(f.text) : f.text;
    if (typeof QuillbrookGrammar !== 'undefined' && Object.keys(given).length > 0) QuillbrookGrammar.init(given);
    globalThis.__options = proseAnalysisOptions(__record, { headings: [], italic: [] }, normalizeProseIgnores(undefined));
    analyzeProseText(__text, __options);
  })()`);
  gc();
  const before = process.memoryUsage().heapUsed;
  const t0 = performance.now();
  for (let i = 0; i < EDITS; i++) {
    // One word changed at a place further on each time.
    page.run(`(() => {
      const at = __text.indexOf(' the ', Math.floor(__text.length * ${(i + 0.5) / EDITS}));
      if (at >= 0) __text = __text.slice(0, at) + ' this ' + __text.slice(at + 5);
      analyzeProseText(__text, __options);
    })()`);
  }
  const editMs = (performance.now() - t0) / EDITS;
  gc();
  const after = process.memoryUsage().heapUsed;
  const book = Buffer.byteLength(text, 'utf16le');
  console.log(`heap after ${EDITS} one-word edits run through every check (node, --expose-gc):`);
  console.log(`  grown ${((after - before) / 1048576).toFixed(1)} MiB, ${((after - before) / book).toFixed(2)} times the book's own size `
    + `(${(book / 1048576).toFixed(1)} MiB); each edit's report ${ms(editMs)}`);
}

async function main() {
  const long = realProse(LONG_WORDS);
  const text = realProse(WORDS);
  const record = bookRecord(text);
  const longRecord = bookRecord(long);
  const files = engineFiles();
  const args = [text, long, files, record, longRecord, WARM_RUNS];
  const node = runInNode(SCRIPTS, timeBook, args);
  report('node', node);
  if (jscInstalled()) report('jsc', runInJsc(SCRIPTS, timeBook, args));
  else console.log(`jsc: not installed (${JSC}), skipped`);
  peerLines(node, await peerTimes(text));
  heapAfterEdits(text, files, record);
}

main().catch((e) => {
  console.error(e);
  process.exitCode = 1;
});
