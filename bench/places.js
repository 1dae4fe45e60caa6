'use strict';
// Times reading the book's places over 100,000 words of real prose, in Node
// and, when installed, in the web view's own engine (Debian's jsc), warm
// (each timed run after one untimed run, kept answers emptied before each):
// - placeCandidates over the whole text (target 60 ms in jsc);
// - placesByPart over its chapters (its "CHAPTER" lines) with the 20 most
//   seen candidates as the tracked places, guesses on (target 80 ms in jsc);
// and in the same Node run npm compromise's `.places()` over the same text,
// for scale (placeCandidates should be faster). The places found are
// printed so they can be read.
// Run: node bench/places.js [words]

const nlp = require('compromise');
const { realProse } = require('./prose-source.js');
const { jscInstalled, runInNode, runInJsc } = require('./page-engines.js');

const WORDS = Number(process.argv[2]) > 0 ? Number(process.argv[2]) : 100_000;
const RUNS = 5;
const SCRIPTS = ['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js'];
const CANDIDATES_TARGET_MS = 60;
const BY_PART_TARGET_MS = 80;
const TRACKED = 20;

// Runs in either engine: the checks' functions are globals there.
function timePlaces(text, runs, tracked, now) {
  const median = (work, before = () => {}) => {
    work();
    const times = [];
    for (let i = 0; i < runs; i++) {
      proseResetMemos();
      before();
      const t0 = now();
      work();
      times.push(now() - t0);
    }
    times.sort((a, b) => a - b);
    return times[Math.floor(times.length / 2)];
  };
  const parts = [];
  const re = /^CHAPTER\b/gm;
  let last = 0;
  for (let m = re.exec(text); m !== null; m = re.exec(text)) {
    if (m.index > last) parts.push({ start: last, end: m.index });
    last = m.index;
  }
  parts.push({ start: last, end: text.length });
  const candidates = placeCandidates(text, []);
  const places = candidates.slice(0, tracked).map((c) => c.name);
  const byPart = () => placesByPart(text, places, parts, { guess: true });
  const set = byPart();
  return {
    candidatesMs: median(() => placeCandidates(text, [])),
    // The dialogue ranges are the checks' own, made before the card asks.
    byPartMs: median(byPart, () => dialogueQuotes(text)),
    candidates: candidates.map((c) => `${c.name} ${c.count}`),
    parts: set.map((r) => (r.main || '-') + (r.guess ? ` (${r.guess})` : '')),
  };
}

function line(label, ms, target) {
  const verdict = target === undefined ? '' : `   (target ${target} ms)${ms > target ? '  OVER TARGET' : ''}`;
  console.log(`${label.padEnd(46)}${ms.toFixed(1).padStart(9)} ms${verdict}`);
}

function main() {
  const text = realProse(WORDS);
  const node = runInNode(SCRIPTS, timePlaces, [text, RUNS, TRACKED]);
  console.log(`${WORDS.toLocaleString('en')} words, ${node.parts.length} chapters`);
  console.log(`places found: ${node.candidates.join(', ')}`);
  console.log(`chapters set in: ${node.parts.join(' | ')}`);
  console.log('Node');
  line('placeCandidates', node.candidatesMs);
  line(`placesByPart (${TRACKED} places, guesses on)`, node.byPartMs);
  // compromise takes seconds over a book: one run after a short warm-up.
  nlp(text.slice(0, 5000)).places().out('array');
  const t0 = performance.now();
  nlp(text).places().out('array');
  const theirs = performance.now() - t0;
  line('compromise .places(), same text', theirs);
  console.log(`placeCandidates is ${(theirs / node.candidatesMs).toFixed(1)}× as fast as compromise${node.candidatesMs < theirs ? '' : '  SLOWER'}`);
  if (!jscInstalled()) {
    console.log('jsc is not installed: the web view\'s own engine is not timed');
    return;
  }
  const jsc = runInJsc(SCRIPTS, timePlaces, [text, RUNS, TRACKED]);
  console.log('jsc');
  line('placeCandidates', jsc.candidatesMs, CANDIDATES_TARGET_MS);
  line(`placesByPart (${TRACKED} places, guesses on)`, jsc.byPartMs, BY_PART_TARGET_MS);
}

main();
