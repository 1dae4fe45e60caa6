'use strict';
// Times reading the grammar check's tagger dictionary from its compact text
// (QuillbrookGrammar.dictFromCompact of web/ext/grammar/dictionary-en.txt),
// next to JSON.parse of the same readings written as JSON, in the same run,
// in Node and, when installed, in the web view's own engine (Debian's jsc).
// In jsc each form is also read once in a process of its own, beside one that
// only holds the text, so the peak memories show what the parsed dictionary
// holds. Each check worker reads the dictionary once.
// Run: node bench/grammar-data.js

const fs = require('node:fs');
const path = require('node:path');
const { JSC, jscInstalled, runInNode, runInJsc } = require('./page-engines.js');
const { WEB_ROOT } = require('../tests/panel/harness.js');

const RUNS = 7;
const SCRIPTS = ['ext/grammar-engine.js'];
// The whole dictionary read in jsc within this.
const TARGET_MS = 500;

// Runs in either engine: QuillbrookGrammar is a global there.
function timeReading(compact, json, runs, now) {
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
  const words = QuillbrookGrammar.dictFromCompact(compact).size;
  return {
    words,
    compactMs: median(() => QuillbrookGrammar.dictFromCompact(compact)),
    jsonMs: median(() => JSON.parse(json)),
  };
}

// Reads one form once and keeps it, so the process's peak memory holds it.
function holdOne(form, compact, json) {
  const held = form === 'compact' ? QuillbrookGrammar.dictFromCompact(compact) : form === 'json' ? JSON.parse(json) : null;
  return { held: held === null ? 0 : 1, length: compact.length + json.length };
}

const compact = fs.readFileSync(path.join(WEB_ROOT, 'ext', 'grammar', 'dictionary-en.txt'), 'utf8');
const asObject = Object.create(null);
for (const [word, readings] of runInNode(SCRIPTS, (text) => [...QuillbrookGrammar.dictFromCompact(text)], [compact])) {
  asObject[word] = readings;
}
const json = JSON.stringify(asObject);

function report(engine, t) {
  console.log(`${engine}: ${t.words.toLocaleString('en-US')} words, median of ${RUNS} runs`);
  console.log(`dictFromCompact ${t.compactMs.toFixed(1).padStart(8)} ms   (${(compact.length / 1024).toFixed(0)} KiB of text)`);
  console.log(`JSON.parse      ${t.jsonMs.toFixed(1).padStart(8)} ms   (${(json.length / 1024).toFixed(0)} KiB of text)`);
}

report('node', runInNode(SCRIPTS, timeReading, [compact, json, RUNS]));
if (jscInstalled()) {
  const t = runInJsc(SCRIPTS, timeReading, [compact, json, RUNS]);
  report('jsc', t);
  console.log(`whole dictionary in jsc: ${t.compactMs.toFixed(1)} ms (target ${TARGET_MS} ms)${t.compactMs > TARGET_MS ? '  OVER TARGET' : ''}`);
  const peak = Object.fromEntries(['text', 'compact', 'json'].map((form) => [form, runInJsc(SCRIPTS, holdOne, [form, compact, json]).peakKiB]));
  if (Number.isFinite(peak.text)) {
    console.log(`jsc peak memory: texts only ${peak.text} KiB; with the dictionary read by dictFromCompact +${peak.compact - peak.text} KiB,`
      + ` by JSON.parse +${peak.json - peak.text} KiB`);
  }
} else {
  console.log(`jsc: not installed (${JSC}), skipped`);
}
