'use strict';
// Times the grammar engine on real data, in Node and, when installed, in the
// web view's own engine (Debian's jsc):
// - init of the real data files (the dictionary, the multi-word list, the
//   a/an lists, the skip list and whichever rule files there are);
// - cutting, tokenizing, tagging and multi-words over 100,000 words of the
//   Austen text, each stage on its own line, and npm en-pos tagging the same
//   words in the same Node run, with how often its tag is one of ours;
// - each awkward paragraph on its own, beside what prose of its length costs;
// - in jsc, initSoon's longest slice (the page's thread held at most that long);
// - `run` of every paragraph with the shortcuts and without them (the
//   `unfiltered` option) in the same run, their matches compared (any
//   difference is a failure), the time of each stage (word classes, rules,
//   suggestions beside the tagging stages above) and each awkward paragraph's
//   run on its own; in jsc against the targets (the whole engine within
//   RUN_TARGET_MS per 100,000 words, no awkward paragraph over
//   AWKWARD_TARGET_MS).
// Run: node bench/grammar-engine.js [words]

const fs = require('node:fs');
const path = require('node:path');
const { Tag } = require('en-pos');
const { realProse } = require('./prose-source.js');
const { JSC, jscInstalled, runInNode, runInJsc } = require('./page-engines.js');
const { WEB_ROOT } = require('../tests/panel/harness.js');

const WORDS = Number(process.argv[2]) > 0 && !process.argv[2].includes('/') ? Number(process.argv[2]) : 100_000;
const RUNS = 5;
const SCRIPTS = ['ext/grammar-engine.js'];
// initSoon's longest slice in jsc within this.
const SLICE_TARGET_MS = 50;
// run over 100,000 words of prose in jsc within this (the engine's share of
// the whole report's 5 s; bench/whole-book.js gives Grammar 2 s of it), and
// any one awkward paragraph's run within AWKWARD_TARGET_MS.
const RUN_TARGET_MS = 2000;
const AWKWARD_TARGET_MS = 200;
const RUN_RUNS = 3;

// Paragraphs that have made text engines slow: each should cost about what
// prose of its length costs.
const AWKWARD = [
  ['"and " 300 times', 'and '.repeat(300)],
  ['". " 300 times', '. '.repeat(300)],
  ['"a" 3,000 times (one word)', 'a'.repeat(3000)],
  ['the six quote marks 100 times', '“”"\'‘’'.repeat(100)],
  ['200 nested quotes', `${'“'.repeat(200)}Yes${'”'.repeat(200)}`],
  ['"the tide had gone out ..." 60 times', 'the tide had gone out and taken the road with it '.repeat(60)],
];

// The data files as the page hands them over; a rule file not made yet is
// left out (the engine takes it as empty).
function dataFiles() {
  const files = {};
  const FILES = runInNode(SCRIPTS, () => QuillbrookGrammar.FILES, []);
  for (const [key, file] of Object.entries(FILES)) {
    if (key === 'spellWords') continue;
    const full = path.join(WEB_ROOT, 'ext', file);
    if (!fs.existsSync(full)) continue;
    const text = fs.readFileSync(full, 'utf8');
    files[key] = file.endsWith('.json') ? JSON.parse(text) : text;
  }
  return files;
}

// Runs in either engine: the engine's parts are globals there.
function timeEngine(files, text, awkward, keepSentences, runs, now) {
  const median = (work) => {
    const times = [];
    for (let i = 0; i < runs; i++) {
      const t0 = now();
      work();
      times.push(now() - t0);
    }
    times.sort((a, b) => a - b);
    return times[Math.floor(times.length / 2)];
  };
  const out = { stages: {} };
  out.initMs = median(() => QuillbrookGrammar.init(files));
  const paragraphs = text.split(/\n+/).filter((p) => p.trim() !== '');
  const data = engineData.current();

  // One pass over every paragraph, each stage's time summed on its own.
  const stageRun = () => {
    const spent = { tokens: 0, tags: 0, multiwords: 0 };
    for (const p of paragraphs) {
      let t0 = now();
      const cuts = engineText.sentences(p);
      const tokenLists = cuts.map((s) => engineText.tokenize(p, s.from, s.to));
      let t1 = now();
      spent.tokens += t1 - t0;
      for (let k = 0; k < tokenLists.length; k++) {
        t0 = now();
        const tagged = engineTagging.tag(tokenLists[k], k === tokenLists.length - 1);
        t1 = now();
        engineMultiwords.apply(tagged, data.multiwords);
        spent.tags += t1 - t0;
        spent.multiwords += now() - t1;
      }
    }
    return spent;
  };
  const runsOf = Array.from({ length: runs }, stageRun);
  for (const stage of ['tokens', 'tags', 'multiwords']) {
    const times = runsOf.map((r) => r[stage]).sort((a, b) => a - b);
    out.stages[stage] = times[Math.floor(times.length / 2)];
  }
  const whole = () => paragraphs.map((p) => engineTagging.sentences(p));
  out.sentencesMs = median(whole);

  let tokens = 0;
  const words = [];
  for (const sentences of whole()) {
    for (const sentence of sentences) {
      tokens += sentence.length - 1;
      words.push(sentence.slice(1).map((tok) => [tok.t, tok.readings.map(([, tag]) => tag)]));
    }
  }
  out.tokens = tokens;
  if (keepSentences) out.sentences = words;
  out.paragraphs = paragraphs.length;
  out.chars = text.length;

  out.awkward = awkward.map(([name, paragraph]) => ({
    name, chars: paragraph.length, ms: median(() => engineTagging.sentences(paragraph)),
  }));

  // initSoon with each slice run by hand, so each can be timed.
  const queue = [];
  const pageTimer = globalThis.setTimeout;
  globalThis.setTimeout = (fn) => queue.push(fn);
  engineData.set(null);
  const slices = [];
  QuillbrookGrammar.initSoon(files);
  while (queue.length > 0) {
    const t0 = now();
    queue.shift()();
    slices.push(now() - t0);
  }
  globalThis.setTimeout = pageTimer;
  out.slices = slices.length;
  out.sliceTimes = slices.map((ms) => Math.round(ms * 10) / 10);
  out.longestSliceMs = Math.max(...slices);
  out.ready = QuillbrookGrammar.ready && engineData.current() !== data;
  return out;
}

// Runs in either engine: `run` of every paragraph with the shortcuts (the
// median of `runs`, each stage's time from the same run) and once without
// them, the paragraphs whose matches differ, and each awkward paragraph's run.
function timeRun(files, text, awkward, runs, now) {
  QuillbrookGrammar.init(files);
  const paragraphs = text.split(/\n+/).filter((p) => p.trim() !== '');
  // The synthesiser is made on the first suggestion that needs one; it is
  // timed here on its own, not as part of the first paragraph that asks.
  let t0 = now();
  QuillbrookGrammar.run('She did went home.');
  const firstRunMs = now() - t0;
  const filtered = [];
  for (let i = 0; i < runs; i++) {
    const times = {};
    t0 = now();
    const found = paragraphs.map((p) => QuillbrookGrammar.run(p, { clock: now, times }));
    filtered.push({ ms: now() - t0, times, found });
  }
  filtered.sort((a, b) => a.ms - b.ms);
  const median = filtered[Math.floor(filtered.length / 2)];
  t0 = now();
  const unfiltered = paragraphs.map((p) => QuillbrookGrammar.run(p, { unfiltered: true }));
  const unfilteredMs = now() - t0;
  const differ = [];
  paragraphs.forEach((p, i) => {
    if (JSON.stringify(median.found[i]) !== JSON.stringify(unfiltered[i])) {
      differ.push({ paragraph: p, filtered: median.found[i], unfiltered: unfiltered[i] });
    }
  });
  const byRule = {};
  for (const found of median.found) for (const m of found) byRule[m.rule] = (byRule[m.rule] || 0) + 1;
  const awkwardRuns = awkward.map(([name, paragraph]) => {
    const times = [];
    for (let i = 0; i < runs; i++) {
      const a0 = now();
      QuillbrookGrammar.run(paragraph);
      times.push(now() - a0);
    }
    times.sort((a, b) => a - b);
    return { name, chars: paragraph.length, ms: times[Math.floor(times.length / 2)] };
  });
  return {
    paragraphs: paragraphs.length, firstRunMs, ms: median.ms, times: median.times, unfilteredMs,
    matches: median.found.reduce((n, f) => n + f.length, 0), byRule, differ, awkward: awkwardRuns,
  };
}

function reportRun(engine, r, targets) {
  const per100k = (ms) => ms * 100_000 / WORDS;
  console.log(`${engine}: run of ${r.paragraphs.toLocaleString('en-US')} paragraphs, ${r.matches.toLocaleString('en-US')} matches, median of ${RUN_RUNS} runs`);
  console.log(`first run (the synthesiser made) ${r.firstRunMs.toFixed(1).padStart(8)} ms`);
  for (const [stage, name] of [['sentences', 'tagged sentences'], ['wordClasses', 'word classes'], ['rules', 'rules'], ['suggestions', 'suggestions']]) {
    console.log(`run: ${name.padEnd(28)} ${(r.times[stage] || 0).toFixed(1).padStart(8)} ms`);
  }
  const over = targets && per100k(r.ms) > RUN_TARGET_MS;
  console.log(`run in all, with shortcuts    ${r.ms.toFixed(1).padStart(8)} ms   (${per100k(r.ms).toFixed(0)} ms per 100,000 words${targets ? `, target ${RUN_TARGET_MS} ms` : ''})${over ? '  OVER TARGET' : ''}`);
  console.log(`run in all, unfiltered        ${r.unfilteredMs.toFixed(1).padStart(8)} ms   (${(r.unfilteredMs / r.ms).toFixed(1)}× the time with shortcuts)`);
  if (r.differ.length > 0) {
    failed = true;
    console.log(`run: ${r.differ.length} paragraph(s) whose matches differ without the shortcuts  FAILED`);
    for (const d of r.differ.slice(0, 5)) console.log(`  ${JSON.stringify(d)}`);
  } else {
    console.log('run: the same matches with and without the shortcuts');
  }
  for (const a of r.awkward) {
    const slow = targets && a.ms > AWKWARD_TARGET_MS;
    console.log(`run, awkward: ${a.name.padEnd(38)} ${a.ms.toFixed(2).padStart(8)} ms${targets ? `   (target ${AWKWARD_TARGET_MS} ms)` : ''}${slow ? '  OVER TARGET' : ''}`);
  }
  const rules = Object.entries(r.byRule).sort((a, b) => b[1] - a[1]);
  console.log(`matches by rule: ${rules.map(([rule, n]) => `${rule} ${n}`).join(', ')}`);
}

// en-pos over the same sentences' tokens (marks included), and how often its
// tag is one of the readings the engine gave the token.
function timeEnPos(sentences, runs) {
  const tokenLists = sentences.map((sentence) => sentence.map(([t]) => t));
  const times = [];
  let tags = null;
  for (let i = 0; i < runs; i++) {
    const t0 = performance.now();
    tags = tokenLists.map((list) => new Tag(list).initial().smooth().tags);
    times.push(performance.now() - t0);
  }
  times.sort((a, b) => a - b);
  let words = 0;
  let agree = 0;
  sentences.forEach((sentence, s) => sentence.forEach(([t, ours], k) => {
    if (!/^[\p{L}\p{N}]/u.test(t)) return;
    words++;
    if (ours.includes(tags[s][k])) agree++;
  }));
  return { ms: times[Math.floor(times.length / 2)], words, agree };
}

const files = dataFiles();
const text = realProse(WORDS);
let failed = false;

function report(engine, t) {
  const words = WORDS.toLocaleString('en-US');
  console.log(`${engine}: ${words} words of Austen (${t.paragraphs.toLocaleString('en-US')} paragraphs, ${t.tokens.toLocaleString('en-US')} tokens), median of ${RUNS} runs`);
  console.log(`init of the data files      ${t.initMs.toFixed(1).padStart(8)} ms   (${Object.keys(files).join(', ')})`);
  console.log(`sentences and tokens        ${t.stages.tokens.toFixed(1).padStart(8)} ms`);
  console.log(`tags                        ${t.stages.tags.toFixed(1).padStart(8)} ms`);
  console.log(`multi-words                 ${t.stages.multiwords.toFixed(1).padStart(8)} ms`);
  console.log(`tagged sentences in all     ${t.sentencesMs.toFixed(1).padStart(8)} ms`);
  const perChar = t.sentencesMs / t.chars;
  for (const a of t.awkward) {
    const times = a.ms / (perChar * a.chars);
    console.log(`awkward: ${a.name.padEnd(38)} ${a.ms.toFixed(2).padStart(7)} ms   ${times.toFixed(1)}× prose of its length${times > 10 ? '  SLOW' : ''}`);
  }
  if (!t.ready) {
    console.log('initSoon: never became ready  FAILED');
    failed = true;
  }
}

const inNode = runInNode(SCRIPTS, timeEngine, [files, text, AWKWARD, true, RUNS]);
report('node', inNode);
const enPos = timeEnPos(inNode.sentences, RUNS);
console.log(`en-pos 1.0.16 tagging the same tokens ${enPos.ms.toFixed(1).padStart(8)} ms   (its tag one of ours for ${(100 * enPos.agree / enPos.words).toFixed(1)}% of ${enPos.words.toLocaleString('en-US')} words)`);
console.log(`initSoon in node: ${inNode.slices} slices, the longest ${inNode.longestSliceMs.toFixed(1)} ms`);

reportRun('node', runInNode(SCRIPTS, timeRun, [files, text, AWKWARD, RUN_RUNS]), false);

if (jscInstalled()) {
  const inJsc = runInJsc(SCRIPTS, timeEngine, [files, text, AWKWARD, false, RUNS]);
  report('jsc', inJsc);
  reportRun('jsc', runInJsc(SCRIPTS, timeRun, [files, text, AWKWARD, RUN_RUNS]), true);
  const over = inJsc.longestSliceMs > SLICE_TARGET_MS;
  console.log(`initSoon in jsc: ${inJsc.sliceTimes.join(' ')} ms`);
  console.log(`initSoon in jsc: ${inJsc.slices} slices, the longest ${inJsc.longestSliceMs.toFixed(1)} ms (target ${SLICE_TARGET_MS} ms)${over ? '  OVER TARGET' : ''}`);
} else {
  console.log(`jsc: not installed (${JSC}), skipped`);
}
if (failed) process.exitCode = 1;
