'use strict';
// Times the checks' text model on a made-up 200,000-word novel with dialogue:
// sentence spans and dialogue ranges, each from cold memos, next to counting
// the words of the same text in the same run (the aim: each within 5 times the
// count). Runs in Node and, when installed, in the web view's own engine
// (Debian's jsc). Run: node bench/prose-text.js

const { makeNovel } = require('../tests/panel/novel.js');
const { JSC, jscInstalled, runInNode, runInJsc } = require('./page-engines.js');

const WORDS = 200_000;
const RUNS = 15;
const AIM = 5;
const SCRIPTS = ['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js'];

// Runs in either engine, the page's functions as its globals.
function timeAll(text, runs, now) {
  const median = (work) => {
    const times = [];
    for (let i = 0; i < runs + 3; i++) {
      proseResetMemos();
      const t0 = now();
      work();
      if (i >= 3) times.push(now() - t0);
    }
    times.sort((a, b) => a - b);
    return times[Math.floor(times.length / 2)];
  };
  return {
    words: countManuscriptWords(text),
    count: median(() => countManuscriptWords(text)),
    sentences: median(() => sentenceSpans(text)),
    dialogue: median(() => dialogueQuotes(text)),
  };
}

function report(engine, t) {
  const line = (name, ms) => `${name.padEnd(22)} ${ms.toFixed(1).padStart(7)} ms  ${(ms / t.count).toFixed(2)}x the count`;
  console.log(`${engine}: ${t.words.toLocaleString('en-US')} words, median of ${RUNS} warm runs`);
  console.log(line('countManuscriptWords', t.count));
  console.log(line('sentenceSpans', t.sentences));
  console.log(line('dialogueQuotes', t.dialogue));
  for (const [name, ms] of [['sentence spans', t.sentences], ['dialogue ranges', t.dialogue]]) {
    if (ms > AIM * t.count) console.log(`  ${name} are over ${AIM}x the count`);
  }
}

const text = makeNovel(WORDS);
report('node', runInNode(SCRIPTS, timeAll, [text, RUNS]));
if (jscInstalled()) report('jsc', runInJsc(SCRIPTS, timeAll, [text, RUNS]));
else console.log(`jsc: not installed (${JSC}), skipped`);
