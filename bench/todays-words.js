'use strict';
// Times what a read of the shown document costs the page for today's words
// on 200,000 words of Jane Austen: today's paragraphs and the word copy with
// its counts for a first read of a document made today (nothing kept yet),
// a one-word edit and a 300-word paste after it; then the size of the local
// area holding five such word copies and the time to make one copy's JSON
// (the bridge sends only the keys that changed). Target: each under 50 ms in
// jsc, the web view's engine.
// Run: node bench/todays-words.js

const { realProse, asManuscript } = require('./prose-source.js');
const { JSC, jscInstalled, runInNode, runInJsc } = require('./page-engines.js');

const WORDS = 200_000;
const RUNS = 5;
const PASTED = 300;
const SCRIPTS = ['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js', 'ext/dates.js',
  'ext/ticks.js', 'ext/todays-words.js'];
const TARGET_MS = 50;

function texts() {
  const book = asManuscript(realProse(WORDS));
  const paras = book.split('\n');
  const middle = Math.floor(paras.length / 2);
  const edited = paras.slice();
  edited[middle] = edited[middle].replace(/(\S+)\s/, '$1 suddenly ');
  const pasted = paras.slice();
  const words = [];
  for (let i = 0; words.length < PASTED; i++) words.push(...paras[(i * 37) % paras.length].split(/\s+/).filter(Boolean));
  pasted.splice(middle, 0, words.slice(0, PASTED).join(' '));
  return { book, edited: edited.join('\n'), pasted: pasted.join('\n') };
}

// Runs in either engine with the page's functions as globals.
function timeAll(t, runs, now) {
  const today = '2026-12-17';
  const read = (text, paraStored, wordStored, zeroStart) => {
    const paras = todayParagraphList(text);
    const p = parasAfterRead(paraStored, null, paras.map((x) => x.code), { today, now: 1, zeroStart });
    const ranges = todayRangesFrom(paras, p.record, today);
    const w = wordsAfterRead(wordStored, wordCodeString(text), { today, carried: null, recordRevised: 0 });
    return { paras: p.record, words: w.copy, counts: w.counts, parts: ranges.parts.length };
  };
  const median = (work) => {
    const times = [];
    for (let i = 0; i < runs; i++) {
      const t0 = now();
      const own = work(i);
      times.push(typeof own === 'number' ? own : now() - t0);
    }
    times.sort((a, b) => a - b);
    return times[Math.floor(times.length / 2)];
  };
  // A first read: the lines coded a slice at a time (the longest slice
  // counts), then the whole-text passes over kept lines.
  let first = null;
  let slices = 0;
  const firstMs = median(() => {
    proseResetMemos();
    const lines = t.book.split('\n');
    let longest = 0;
    slices = 0;
    for (let at = 0; at < lines.length;) {
      const t0 = now();
      at = todayCodeSlice(lines, at, TODAY_SLICE_MS, now);
      longest = Math.max(longest, now() - t0);
      slices += 1;
    }
    const t1 = now();
    first = read(t.book, null, null, true);
    return Math.max(longest, now() - t1);
  });
  let edit = null;
  const editMs = median(() => {
    edit = read(t.edited, first.paras, first.words, true);
  });
  let paste = null;
  const pasteMs = median(() => {
    paste = read(t.pasted, first.paras, first.words, true);
  });
  const copy = first.words;
  const area = {};
  for (let i = 0; i < 5; i++) area[`wordsToday_doc${i}`] = copy;
  const areaBytes = JSON.stringify(area).length;
  const saveMs = median(() => JSON.stringify(copy));
  return {
    firstMs, editMs, pasteMs, saveMs, areaBytes, slices,
    firstParts: first.parts, editCounts: edit.counts, pasteCounts: paste.counts,
  };
}

function report(engine, r, aims) {
  const line = (name, ms) => {
    const over = aims && ms > TARGET_MS ? ': OVER' : '';
    console.log(`  ${name.padEnd(52)} ${ms.toFixed(1).padStart(8)} ms  (target ${TARGET_MS} ms${over})`);
  };
  console.log(`${engine}: ${WORDS.toLocaleString('en-US')} words, median of ${RUNS} runs`);
  line(`first read, made today: longest task (${r.firstParts} paragraphs, ${r.slices} slices)`, r.firstMs);
  line(`one word edited (${JSON.stringify(r.editCounts)})`, r.editMs);
  line(`${PASTED} words pasted (${JSON.stringify(r.pasteCounts)})`, r.pasteMs);
  line('one word copy made ready for the bridge', r.saveMs);
  console.log(`  the local area with five word copies: ${(r.areaBytes / 1048576).toFixed(1)} MiB`);
}

const t = texts();
report('node', runInNode(SCRIPTS, timeAll, [t, RUNS]), false);
if (jscInstalled()) report('jsc', runInJsc(SCRIPTS, timeAll, [t, RUNS]), true);
else console.log(`jsc: not installed (${JSC}), skipped`);
