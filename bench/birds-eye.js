'use strict';
// Times Bird's Eye's chapters and scenes at its limit, 3,000 markers (300
// chapters of 9 scene breaks each) over 200,000 words: the chapter segments
// and every chapter's scenes in one sweep, next to the same scenes found
// chapter by chapter with a filter over all markers, in the same run. Runs in
// Node and, when installed, in the web view's own engine (Debian's jsc).
// Run: node bench/birds-eye.js

const { JSC, jscInstalled, runInNode, runInJsc } = require('./page-engines.js');

const WORDS = 200_000;
const CHAPTERS = 300;
const BREAKS = 9;
const RUNS = 15;
const SCRIPTS = ['ext/stats.js', 'ext/util.js', 'ext/birds-eye.js'];

function makeMarkers() {
  const markers = [];
  const span = WORDS / CHAPTERS;
  for (let c = 0; c < CHAPTERS; c++) {
    markers.push({ id: `c${c}`, type: 'chapter', label: `Chapter ${c + 1}`, wordCount: Math.round((c + 1) * span), source: 'heading' });
    for (let b = 1; b <= BREAKS; b++) {
      markers.push({ id: `s${c}.${b}`, type: 'scene', label: '***', symbol: true, wordCount: Math.round(c * span + (b * span) / (BREAKS + 1)), source: 'heading' });
    }
  }
  // Stored markers are in no particular order.
  return markers.reverse();
}

// Runs in either engine, the page's functions as its globals.
function timeAll(markers, total, runs, now) {
  const median = (work) => {
    const times = [];
    for (let i = 0; i < runs + 3; i++) {
      const t0 = now();
      work();
      if (i >= 3) times.push(now() - t0);
    }
    times.sort((a, b) => a - b);
    return times[Math.floor(times.length / 2)];
  };
  const swept = () => {
    const chapters = chapterSegmentsOf(markers, total);
    return sceneSegmentsOfAll(chapters, markers, {});
  };
  // The naive form: each chapter filters and sorts every marker again.
  const filtered = () => chapterSegmentsOf(markers, total).map((chapter) => {
    const inside = markers.filter((m) => m.type === 'scene' && m.wordCount >= chapter.start && m.wordCount < chapter.end)
      .sort((a, b) => a.wordCount - b.wordCount);
    return chapterScenes(chapter, inside, {});
  });
  const scenes = swept().reduce((n, list) => n + list.length, 0);
  const same = JSON.stringify(swept()) === JSON.stringify(filtered());
  return { scenes, same, swept: median(swept), filtered: median(filtered) };
}

function report(engine, t) {
  console.log(`${engine}: ${CHAPTERS * (BREAKS + 1)} markers over ${WORDS.toLocaleString('en-US')} words (${t.scenes} scenes), median of ${RUNS} warm runs`);
  console.log(`  segments and scenes, one sweep       ${t.swept.toFixed(2).padStart(8)} ms`);
  console.log(`  the same chapter by chapter, filter   ${t.filtered.toFixed(2).padStart(8)} ms  (${(t.filtered / t.swept).toFixed(1)}x the sweep)`);
  if (!t.same) console.log('  the two forms DIFFER');
}

const markers = makeMarkers();
report('node', runInNode(SCRIPTS, timeAll, [markers, WORDS, RUNS]));
if (jscInstalled()) report('jsc', runInJsc(SCRIPTS, timeAll, [markers, WORDS, RUNS]));
else console.log(`jsc: not installed (${JSC}), skipped`);
