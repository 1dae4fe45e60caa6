'use strict';
// Times what the Synonyms panel pays once per page for its thesaurus:
// parsing web/ext/thesaurus.json and indexing its words (synonymThesaurus,
// the work loadThesaurus does once the file is read), then a lookup through
// the index. The first load in a fresh engine is what the page pays; the
// median of later loads in the same engine is shown beside it. In Node and,
// when installed, in the web view's own engine (Debian's jsc).
// Run: node bench/synonym-load.js

const fs = require('node:fs');
const path = require('node:path');
const { JSC, jscInstalled, runInNode, runInJsc } = require('./page-engines.js');
const { WEB_ROOT } = require('../tests/panel/harness.js');

const RUNS = 7;
const SCRIPTS = ['ext/synonym-filter.js'];
// The longest the page may be held loading its thesaurus, in jsc.
const TARGET_MS = 150;

// Runs in either engine: the page's functions are globals there.
function timeThesaurusLoad(text, runs, now) {
  const load = () => {
    const t0 = now();
    const thesaurus = synonymThesaurus(JSON.parse(text));
    const loaded = now() - t0;
    const t1 = now();
    const found = thesaurus.get('happy');
    return { loaded, lookup: now() - t1, found: found ? found.length : 0 };
  };
  const first = load();
  const times = [];
  for (let i = 0; i < runs; i++) times.push(load().loaded);
  times.sort((a, b) => a - b);
  return { first: first.loaded, lookup: first.lookup, found: first.found, median: times[Math.floor(times.length / 2)] };
}

function report(engine, t) {
  console.log(`${engine}: first load and index ${t.first.toFixed(1).padStart(7)} ms`
    + `${engine === 'jsc' ? ` (target ${TARGET_MS} ms)` : ''}, later loads median of ${RUNS} ${t.median.toFixed(1)} ms, `
    + `a lookup ${t.lookup.toFixed(3)} ms (${t.found} synonyms of "happy")`);
  if (t.peakKiB) console.log(`  peak memory ${(t.peakKiB / 1024).toFixed(0)} MiB`);
}

function main() {
  const file = path.join(WEB_ROOT, 'ext', 'thesaurus.json');
  const text = fs.readFileSync(file, 'utf8');
  const { words } = JSON.parse(text);
  console.log(`thesaurus.json: ${(Buffer.byteLength(text) / 1024 / 1024).toFixed(2)} MB, ${words.length.toLocaleString('en-US')} words`);
  report('node', runInNode(SCRIPTS, timeThesaurusLoad, [text, RUNS]));
  if (jscInstalled()) report('jsc', runInJsc(SCRIPTS, timeThesaurusLoad, [text, RUNS]));
  else console.log(`jsc: not installed (${JSC}); scripts/install-deps --bench installs it`);
}

main();
