'use strict';
// Times knowing the text again by its codes on 100,000 words of Jane Austen:
// the words changed and where the new ones are (wordChanges and
// changedWordSpans) after a one-paragraph edit and after 1,000 words moved
// 60,000 words on, next to the diff package's diffArrays over the same word
// codes in Node; Bird's Eye's 3,000 places followed after 300 words written
// at the start; and the edit script at 1,500 differences with the engine's
// peak memory. Targets in jsc: the edit within 20 ms, the move within 1 s and
// not slower than diffArrays in Node, the places within 100 ms.
// Run: node bench/word-changes.js

const { diffArrays } = require('diff');
const { realProse, asManuscript } = require('./prose-source.js');
const { loadPage } = require('../tests/panel/harness.js');
const { JSC, jscInstalled, runInNode, runInJsc } = require('./page-engines.js');

const WORDS = 100_000;
const RUNS = 7;
const MOVED_WORDS = 1000;
const MOVED_BY = 60_000;
const PLACES = 3000;
const WRITTEN = 300;
const EDIT_D = 1500;
const SCRIPTS = ['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js'];
const TARGETS = { edit: 20, move: 1000, places: 100 };

// The texts: the book, one paragraph edited, paragraphs of about 1,000 words
// moved 60,000 words on, and 300 words written at the start.
function texts() {
  const book = asManuscript(realProse(WORDS));
  const paras = book.split('\n');
  const count = (p) => p.split(/\s+/).filter(Boolean).length;
  const middle = Math.floor(paras.length / 2);
  const edited = paras.slice();
  edited[middle] = edited[middle].replace(/(\S+)\s/, '$1 suddenly ');
  let at = 0;
  let words = 0;
  while (words < 10_000) words += count(paras[at++]);
  let end = at;
  let moved = 0;
  while (moved < MOVED_WORDS) moved += count(paras[end++]);
  let to = end;
  let past = 0;
  while (past < MOVED_BY) past += count(paras[to++]);
  const shifted = [...paras.slice(0, at), ...paras.slice(end, to), ...paras.slice(at, end), ...paras.slice(to)];
  const written = Array.from({ length: WRITTEN }, (_, i) => `new${i}`).join(' ');
  return { book, edited: edited.join('\n'), moved: shifted.join('\n'), written: `${written}\n${book}`, movedWords: moved };
}

// Runs in either engine, the page's functions as its globals.
function timeAll(t, runs, places, now) {
  const median = (work) => {
    const times = [];
    for (let i = 0; i < runs + 2; i++) {
      const t0 = now();
      work();
      if (i >= 2) times.push(now() - t0);
    }
    times.sort((a, b) => a - b);
    return times[Math.floor(times.length / 2)];
  };
  const before = wordCodeString(t.book);
  const changed = (text) => {
    const changes = wordChanges(before, wordCodeString(text));
    return { changes, spans: changedWordSpans(before, text) };
  };
  const edit = changed(t.edited);
  const move = changed(t.moved);
  // Places every so many words, anchored in the book; then followed in the
  // text with 300 words written at the start.
  const total = countManuscriptWords(t.book);
  const list = [];
  for (let i = 1; i <= places; i++) {
    const at = Math.floor((i * total) / (places + 1));
    list.push({ at, ...placeAnchor(t.book, at) });
  }
  const followed = followPlaces(t.written, list);
  return {
    words: total,
    editStretches: edit.changes.length,
    editSpans: edit.spans.length,
    moveStretches: move.changes.length,
    found: followed.filter((p, i) => p === list[i].at + 300).length,
    edit: median(() => changed(t.edited)),
    move: median(() => changed(t.moved)),
    places: median(() => followPlaces(t.written, list)),
  };
}

function report(engine, r, aims) {
  const line = (name, ms, target) => {
    const aim = target === undefined ? '' : `  (target ${target} ms${aims && ms > target ? ': OVER' : ''})`;
    console.log(`  ${name.padEnd(44)} ${ms.toFixed(1).padStart(8)} ms${aim}`);
  };
  console.log(`${engine}: ${r.words.toLocaleString('en-US')} words, median of ${RUNS} warm runs`);
  line(`one paragraph edited (${r.editStretches} stretch, ${r.editSpans} span)`, r.edit, TARGETS.edit);
  line(`1,000 words moved 60,000 on (${r.moveStretches} stretches)`, r.move, TARGETS.move);
  line(`${PLACES} places after ${WRITTEN} words at the start (${r.found} found)`, r.places, TARGETS.places);
}

// The edit script over 100,000 items with 750 gone and 750 new spread through
// them; with `bare`, only the items are made (the engine's memory without the script).
function timeEditOps(editD, runs, bare, now) {
  const a = new Int32Array(100000);
  for (let i = 0; i < a.length; i++) a[i] = i;
  const b = [];
  let added = 0;
  let cut = 0;
  for (let i = 0; i < a.length; i++) {
    if (i % 133 === 0 && added < editD / 2) {
      b.push(-i - 1);
      added++;
    }
    if (i % 133 === 66 && cut < editD / 2) cut++;
    else b.push(a[i]);
  }
  if (bare) return { diffs: 0, ms: 0 };
  const times = [];
  let ops = null;
  for (let i = 0; i < runs; i++) {
    const t0 = now();
    ops = editOps(a, b, editD);
    times.push(now() - t0);
  }
  times.sort((x, y) => x - y);
  return { diffs: ops ? ops.filter((op) => op !== 'e').length : null, ms: times[Math.floor(times.length / 2)] };
}

function reportEditOps(engine, r, bare) {
  console.log(`${engine}: editOps over 100,000 items at ${r.diffs} differences  ${r.ms.toFixed(1).padStart(8)} ms`);
  if (r.peakKiB && bare && bare.peakKiB) {
    console.log(`  peak memory of the engine for one script: ${(r.peakKiB / 1024).toFixed(1)} MiB, `
      + `${((r.peakKiB - bare.peakKiB) / 1024).toFixed(1)} MiB over the items alone`);
  }
}

// The diff package's diffArrays over the same word codes, in Node.
function timeDiffArrays(t) {
  const page = loadPage(SCRIPTS);
  const codesOf = (text) => page.get('wordCodeString')(text).replace(/ /g, '').match(/[\s\S]{2}/g);
  const before = codesOf(t.book);
  const median = (work) => {
    const times = [];
    for (let i = 0; i < 3; i++) {
      const t0 = performance.now();
      work();
      times.push(performance.now() - t0);
    }
    times.sort((a, b) => a - b);
    return times[1];
  };
  const edited = codesOf(t.edited);
  const moved = codesOf(t.moved);
  return { edit: median(() => diffArrays(before, edited)), move: median(() => diffArrays(before, moved)) };
}

const t = texts();
console.log(`moved: ${t.movedWords} words`);
const node = runInNode(SCRIPTS, timeAll, [t, RUNS, PLACES]);
report('node', node, false);
const theirs = timeDiffArrays(t);
console.log(`diff's diffArrays on the word codes, node, median of 3`);
console.log(`  one paragraph edited                         ${theirs.edit.toFixed(1).padStart(8)} ms`);
console.log(`  1,000 words moved 60,000 on                  ${theirs.move.toFixed(1).padStart(8)} ms`);
console.log(node.move <= theirs.move ? '  the move: not slower than diffArrays' : '  the move: SLOWER than diffArrays');
reportEditOps('node', runInNode(SCRIPTS, timeEditOps, [EDIT_D, RUNS, false]));
if (jscInstalled()) {
  report('jsc', runInJsc(SCRIPTS, timeAll, [t, RUNS, PLACES]), true);
  // Memory from one script alone, so no earlier run's garbage counts.
  const once = runInJsc(SCRIPTS, timeEditOps, [EDIT_D, 1, false]);
  reportEditOps('jsc', { ...runInJsc(SCRIPTS, timeEditOps, [EDIT_D, RUNS, false]), peakKiB: once.peakKiB },
    runInJsc(SCRIPTS, timeEditOps, [EDIT_D, 1, true]));
} else {
  console.log(`jsc: not installed (${JSC}), skipped`);
}
