'use strict';
// Times the whole Grammar check on 100,000 words of Jane Austen with the real
// engine and data, in Node and, when installed, in the web view's own engine
// (Debian's jsc): from cold (no paragraph's engine result kept), and again
// with every paragraph's result kept, which is what the guards, the own
// rules, the checks beside and the fix order cost; the engine's share is the
// difference. Then Grammar's findings per 1,000 words and its 20 commonest
// keys, each with one place in the text, so they can be read as an editor would.
// Run: node bench/grammar-check.js [words]

const fs = require('node:fs');
const path = require('node:path');
const { realProse } = require('./prose-source.js');
const { JSC, jscInstalled, runInNode, runInJsc } = require('./page-engines.js');
const { WEB_ROOT } = require('../tests/panel/harness.js');

const WORDS = Number(process.argv[2]) > 0 && !process.argv[2].includes('/') ? Number(process.argv[2]) : 100_000;
const RUNS = 3;
const SCRIPTS = ['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js', 'ext/grammar-engine.js'];
// The whole Grammar check per 100,000 words in jsc.
const TARGET_MS = 3000;
const TOP = 20;

// The engine's data files as the page hands them over (the spell list apart).
function dataFiles() {
  const files = {};
  const FILES = runInNode(['ext/grammar-engine.js'], () => QuillbrookGrammar.FILES, []);
  for (const [key, file] of Object.entries(FILES)) {
    if (key === 'spellWords') continue;
    const text = fs.readFileSync(path.join(WEB_ROOT, 'ext', file), 'utf8');
    files[key] = file.endsWith('.json') ? JSON.parse(text) : text;
  }
  return files;
}

// Runs in either engine: the page's functions are globals there.
function timeGrammar(files, text, runs, top, now) {
  QuillbrookGrammar.init(files);
  const options = { leaveDialogue: true };
  const forget = () => {
    grammarLinesGive([], []);
    grammarLinesRelease();
    proseResetMemos();
  };
  const median = (work, before) => {
    const times = [];
    for (let i = 0; i < runs; i++) {
      before();
      const t0 = now();
      work();
      times.push(now() - t0);
    }
    times.sort((a, b) => a - b);
    return times[Math.floor(times.length / 2)];
  };
  const run = () => grammarFindings(text, options);
  // The engine's suggestions need its synthesiser, made on first need: made before timing.
  forget();
  const found = run();
  const out = { words: countManuscriptWords(text), paragraphs: text.split('\n').filter((l) => l.trim() !== '').length };
  out.coldMs = median(run, forget);
  out.keptMs = median(run, () => proseResetMemos());
  const lines = text.split('\n').filter((l) => l.trim() !== '');
  out.ownMs = median(() => lines.forEach((l) => grammarOwnMatches(l, [])), () => {});
  let matches = 0;
  out.guardsMs = median(() => {
    matches = 0;
    for (const l of lines) {
      for (const m of grammarLineKnown(l) || []) {
        matches++;
        grammarGuarded(l, m);
      }
    }
  }, () => {});
  out.matches = matches;
  out.found = found.length;
  const byKey = new Map();
  for (const f of found) {
    const entry = byKey.get(f.keys[0]) || { n: 0, rule: f.rule, at: f };
    entry.n++;
    byKey.set(f.keys[0], entry);
  }
  out.top = [...byKey].sort((a, b) => b[1].n - a[1].n).slice(0, top).map(([key, e]) => ({
    key, n: e.n, rule: e.rule, around: text.slice(Math.max(0, e.at.start - 60), e.at.end + 60).replace(/\s+/g, ' '),
  }));
  out.rules = {};
  for (const f of found) out.rules[f.rule.replace(/\[\d+\]$/, '')] = (out.rules[f.rule.replace(/\[\d+\]$/, '')] || 0) + 1;
  return out;
}

let failed = false;

function report(engine, t, target) {
  const per100k = (ms) => ms * 100_000 / t.words;
  console.log(`${engine}: ${t.words.toLocaleString('en-US')} words of Austen (${t.paragraphs.toLocaleString('en-US')} paragraphs), median of ${RUNS} runs`);
  const over = target && per100k(t.coldMs) > TARGET_MS;
  console.log(`Grammar from cold               ${t.coldMs.toFixed(0).padStart(7)} ms   ${per100k(t.coldMs).toFixed(0)} ms per 100,000 words${target ? ` (target ${TARGET_MS})` : ''}${over ? '  OVER TARGET' : ''}`);
  console.log(`  the engine                    ${(t.coldMs - t.keptMs).toFixed(0).padStart(7)} ms`);
  console.log(`  the rest, results kept        ${t.keptMs.toFixed(0).padStart(7)} ms   (own rules, guards, checks beside, fix order)`);
  console.log(`    the own rules alone         ${t.ownMs.toFixed(0).padStart(7)} ms`);
  console.log(`    the guards alone            ${t.guardsMs.toFixed(1).padStart(7)} ms   over ${t.matches} engine matches`);
  if (over) failed = true;
}

const files = dataFiles();
const text = realProse(WORDS);
const inNode = runInNode(SCRIPTS, timeGrammar, [files, text, RUNS, TOP]);
report('node', inNode, false);
console.log(`findings: ${inNode.found} (${(inNode.found * 1000 / inNode.words).toFixed(2)} per 1,000 words)`);
console.log(`by rule: ${Object.entries(inNode.rules).sort((a, b) => b[1] - a[1]).map(([r, n]) => `${r} ${n}`).join(', ')}`);
console.log(`the ${TOP} commonest keys:`);
for (const k of inNode.top) console.log(`${String(k.n).padStart(4)}  ${k.key}  [${k.rule}]   …${k.around}…`);
if (jscInstalled()) {
  report('jsc', runInJsc(SCRIPTS, timeGrammar, [files, text, RUNS, 0]), true);
} else {
  console.log(`jsc: not installed (${JSC}), skipped`);
}
if (failed) process.exitCode = 1;
