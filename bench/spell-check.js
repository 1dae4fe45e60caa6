'use strict';
// Times the Spell check's fixes: the shipped word list read in, then
// spellSuggestions for every distinct word of 100,000 words of Jane Austen
// that the list does not know, and for 1,000 made-up 12-letter non-words
// (seeded, the same every run), from cold kept answers, in Node and, when
// installed, in the web view's own engine (Debian's jsc). In the same run,
// npm nspell with dictionary-en suggests for the same words in Node, for
// scale. A sample of the fixes is printed so they can be read.
// Run: node bench/spell-check.js [words]

const fs = require('node:fs');
const path = require('node:path');
const { realProse } = require('./prose-source.js');
const { JSC, jscInstalled, runInNode, runInJsc } = require('./page-engines.js');
const { WEB_ROOT } = require('../tests/panel/harness.js');

const WORDS = Number(process.argv[2]) > 0 && !process.argv[2].includes('/') ? Number(process.argv[2]) : 100_000;
const MADE_UP = 1000;
const MADE_UP_LENGTH = 12;
const SEED = 20201207;
const SAMPLE = 25;
const SCRIPTS = ['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js', 'ext/grammar-engine.js'];

// Made-up words of small letters from a seeded generator (mulberry32).
function madeUpWords(count, length, seed) {
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6D2B79F5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const out = [];
  for (let i = 0; i < count; i++) {
    let word = '';
    for (let j = 0; j < length; j++) word += String.fromCharCode(97 + Math.floor(next() * 26));
    out.push(word);
  }
  return out;
}

// Runs in either engine: the page's functions are globals there.
function timeSuggestions(listText, text, madeUp, sample, now) {
  const G = QuillbrookGrammar;
  let t0 = now();
  G.useSpell(listText);
  const loadMs = now() - t0;
  const seen = new Set();
  const unknown = [];
  t0 = now();
  for (const { word } of spellTextWords(text)) {
    if (seen.has(word)) continue;
    seen.add(word);
    if (!spellKnown(word)) unknown.push(word);
  }
  const knownMs = now() - t0;
  const suggestAll = (words) => {
    proseResetMemos();
    const fixes = [];
    const start = now();
    for (const word of words) fixes.push(spellSuggestions(word));
    return { ms: now() - start, fixed: fixes.filter((f) => f.length > 0).length, fixes };
  };
  // The first ask builds the list's starts (once per list): timed apart.
  t0 = now();
  spellSuggestions('qqqqqqqqqq');
  const startsMs = now() - t0;
  const book = suggestAll(unknown);
  const made = suggestAll(madeUp);
  const step = Math.max(1, Math.floor(unknown.length / sample));
  const shown = [];
  for (let i = 0; i < unknown.length && shown.length < sample; i += step) shown.push(`${unknown[i]} → ${book.fixes[i].join(', ') || '(none)'}`);
  return {
    loadMs, knownMs, startsMs, distinct: seen.size, unknown, shown,
    book: { ms: book.ms, fixed: book.fixed }, made: { ms: made.ms, fixed: made.fixed },
  };
}

function report(engine, t, words) {
  console.log(`${engine}: list read in ${t.loadMs.toFixed(0)} ms; starts of listed words made in ${t.startsMs.toFixed(0)} ms`);
  console.log(`  ${words.toLocaleString('en-US')} words of Austen: ${t.distinct} distinct, ${t.unknown.length} unknown to the list `
    + `(known-word rules ${t.knownMs.toFixed(0)} ms)`);
  console.log(`  suggestions for the ${t.unknown.length} unknown words: ${t.book.ms.toFixed(0)} ms `
    + `(${(t.book.ms / Math.max(1, t.unknown.length)).toFixed(2)} ms a word), ${t.book.fixed} with a fix`);
  console.log(`  suggestions for ${MADE_UP} made-up ${MADE_UP_LENGTH}-letter words: ${t.made.ms.toFixed(0)} ms `
    + `(${(t.made.ms / MADE_UP).toFixed(2)} ms a word), ${t.made.fixed} with a fix`);
  if (t.peakKiB) console.log(`  peak memory ${(t.peakKiB / 1024).toFixed(0)} MiB`);
}

async function nspellPeer(text, unknown, madeUp) {
  const nspell = require('nspell');
  const dictionary = (await import('dictionary-en')).default;
  let t0 = performance.now();
  const spell = nspell(dictionary);
  const loadMs = performance.now() - t0;
  const flagged = new Set();
  for (const word of text.match(/[A-Za-z]+(?:['\u2019][A-Za-z]+)*/g) || []) if (!spell.correct(word)) flagged.add(word);
  const suggestAll = (words) => {
    const start = performance.now();
    let fixed = 0;
    for (const word of words) if (spell.suggest(word.replace(/\u2019/g, '\'')).length > 0) fixed++;
    return { ms: performance.now() - start, fixed };
  };
  t0 = performance.now();
  const ours = suggestAll(unknown);
  const made = suggestAll(madeUp);
  const own = suggestAll([...flagged]);
  console.log(`nspell (dictionary-en), node: dictionary read in ${loadMs.toFixed(0)} ms`);
  console.log(`  the same ${unknown.length} unknown words: ${ours.ms.toFixed(0)} ms, ${ours.fixed} with a fix`);
  console.log(`  the same ${madeUp.length} made-up words: ${made.ms.toFixed(0)} ms, ${made.fixed} with a fix`);
  console.log(`  the ${flagged.size} distinct words it flags itself: ${own.ms.toFixed(0)} ms, ${own.fixed} with a fix`);
}

async function main() {
  const text = realProse(WORDS);
  const listText = fs.readFileSync(path.join(WEB_ROOT, 'ext', 'spell', 'words-en.txt'), 'utf8');
  const madeUp = madeUpWords(MADE_UP, MADE_UP_LENGTH, SEED);
  const node = runInNode(SCRIPTS, timeSuggestions, [listText, text, madeUp, SAMPLE]);
  report('node', node, WORDS);
  console.log('  a sample of the fixes:');
  for (const line of node.shown) console.log(`    ${line}`);
  if (jscInstalled()) report('jsc', runInJsc(SCRIPTS, timeSuggestions, [listText, text, madeUp, SAMPLE]), WORDS);
  else console.log(`jsc: not installed (${JSC}), skipped`);
  await nspellPeer(text, node.unknown, madeUp);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
