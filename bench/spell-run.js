'use strict';
// Times the whole Spell check, spellCheckFindings as the report asks it
// (dialogue left alone, Grammar off), on 100,000 words of Jane Austen with the
// shipped word list read in: the first run in a fresh engine, then the median
// of runs each from cold kept answers (the list stays in), in Node and, when
// installed, in the web view's own engine (Debian's jsc). In the same run, in
// Node, npm nspell with dictionary-en checks every word of the same text and
// then suggests for the distinct words it flags. Every distinct word the
// Spell check flags is printed with its count, its fix and the words around
// its first place, so each can be read as an editor would.
// Run: node bench/spell-run.js [words]

const fs = require('node:fs');
const path = require('node:path');
const { realProse } = require('./prose-source.js');
const { JSC, jscInstalled, runInNode, runInJsc } = require('./page-engines.js');
const { WEB_ROOT } = require('../tests/panel/harness.js');

const WORDS = Number(process.argv[2]) > 0 && !process.argv[2].includes('/') ? Number(process.argv[2]) : 100_000;
const RUNS = 5;
const SCRIPTS = ['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js', 'ext/grammar-engine.js'];
// The Spell check's share of the whole report's 5 s, per 100,000 words in jsc.
const TARGET_MS = 500;

// Runs in either engine: the page's functions are globals there.
function timeSpellCheck(listText, text, runs, now) {
  QuillbrookGrammar.useSpell(listText);
  const options = { leaveDialogue: true, grammarOff: true };
  const run = () => {
    proseResetMemos();
    const t0 = now();
    const found = spellCheckFindings(text, options);
    return [now() - t0, found];
  };
  const [first, found] = run();
  const times = [];
  for (let i = 0; i < runs; i++) times.push(run()[0]);
  times.sort((a, b) => a - b);
  const byKey = new Map();
  for (const f of found) {
    const kept = byKey.get(f.keys[0]);
    if (kept) kept.n += 1;
    else byKey.set(f.keys[0], { n: 1, around: text.slice(Math.max(0, f.start - 45), f.end + 35).replace(/\s+/g, ' ') });
  }
  const flagged = [...byKey].sort((a, b) => b[1].n - a[1].n || (a[0] < b[0] ? -1 : 1));
  return { words: countManuscriptWords(text), first, median: times[Math.floor(times.length / 2)], found: found.length, flagged };
}

function report(engine, t) {
  const per100k = (ms) => (ms * 100_000 / t.words).toFixed(0);
  console.log(`${engine}: ${t.words.toLocaleString('en-US')} words of Austen, ${t.found} findings, ${t.flagged.length} distinct`);
  console.log(`  first run in a fresh engine ${t.first.toFixed(0).padStart(6)} ms`);
  console.log(`  cold kept answers, median of ${RUNS} ${t.median.toFixed(0).padStart(6)} ms   `
    + `(${per100k(t.median)} ms per 100,000 words${engine === 'jsc' ? `; target ${TARGET_MS}` : ''})`);
  if (t.peakKiB) console.log(`  peak memory ${(t.peakKiB / 1024).toFixed(0)} MiB`);
}

async function nspellPeer(text) {
  const nspell = require('nspell');
  const dictionary = (await import('dictionary-en')).default;
  const spell = nspell(dictionary);
  const t0 = performance.now();
  const words = text.match(/[A-Za-z]+(?:['\u2019][A-Za-z]+)*/g) || [];
  const flagged = new Map();
  for (const word of words) {
    const straight = word.replace(/\u2019/g, '\'');
    if (flagged.has(straight)) flagged.set(straight, flagged.get(straight) + 1);
    else if (!spell.correct(straight)) flagged.set(straight, 1);
  }
  const checkMs = performance.now() - t0;
  for (const word of flagged.keys()) spell.suggest(word);
  const allMs = performance.now() - t0;
  const total = [...flagged.values()].reduce((a, b) => a + b, 0);
  console.log(`nspell (dictionary-en), node: every word checked ${checkMs.toFixed(0)} ms, then suggestions for its `
    + `${flagged.size} distinct flagged words (${total} places): ${allMs.toFixed(0)} ms in all`);
  return allMs;
}

async function main() {
  const text = realProse(WORDS);
  const listText = fs.readFileSync(path.join(WEB_ROOT, 'ext', 'spell', 'words-en.txt'), 'utf8');
  const node = runInNode(SCRIPTS, timeSpellCheck, [listText, text, RUNS]);
  report('node', node);
  if (jscInstalled()) report('jsc', runInJsc(SCRIPTS, timeSpellCheck, [listText, text, RUNS]));
  else console.log(`jsc: not installed (${JSC}), skipped`);
  const peerMs = await nspellPeer(text);
  console.log(`the Spell check in node, cold kept answers: ${node.median.toFixed(0)} ms against nspell's ${peerMs.toFixed(0)} ms`
    + ` (${(peerMs / node.median).toFixed(0)}x)`);
  console.log(`the ${node.flagged.length} distinct words the Spell check flags:`);
  for (const [key, { n, around }] of node.flagged) console.log(`  ${String(n).padStart(3)}  ${key.padEnd(30)} …${around}…`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
