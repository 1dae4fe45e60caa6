'use strict';
// Times the clichés check on a made-up 200,000-word novel (a cliché every
// few hundred words) next to the no-cliches package on the same text, in the
// same run. Run: node bench/cliches.js   (the check in jsc: node bench/prose-checks.js cliches)

const { loadPage } = require('../tests/panel/harness.js');
const { makeNovel } = require('../tests/panel/novel.js');
const noCliches = require('no-cliches');

const WORDS = 200_000;
const RUNS = 9;
const SPRINKLED = ['in the nick of time', 'a chip off the old block', 'butterflies in her stomach', 'cool as a cucumber',
  'at the end of the day', 'the calm before the storm', 'bite the bullet', 'under the weather'];

function sprinkled(text) {
  const paragraphs = text.split('\n');
  return paragraphs.map((p, i) => (i % 3 === 0 ? `${p} It was ${SPRINKLED[i % SPRINKLED.length]}.` : p)).join('\n');
}

function median(work) {
  const times = [];
  for (let i = 0; i < RUNS + 2; i++) {
    const t0 = performance.now();
    work();
    if (i >= 2) times.push(performance.now() - t0);
  }
  times.sort((a, b) => a - b);
  return times[Math.floor(times.length / 2)];
}

const text = sprinkled(makeNovel(WORDS));
const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js']);
const clicheFindings = page.get('clicheFindings');
const count = page.get('countManuscriptWords');
const ours = median(() => clicheFindings(text));
const theirs = median(() => noCliches(text));
const words = median(() => count(text));
console.log(`${count(text).toLocaleString('en-US')} words; median of ${RUNS} warm runs`);
console.log(`countManuscriptWords  ${words.toFixed(1).padStart(8)} ms`);
console.log(`clicheFindings        ${ours.toFixed(1).padStart(8)} ms  (${clicheFindings(text).length} found)`);
console.log(`no-cliches            ${theirs.toFixed(1).padStart(8)} ms  (${noCliches(text).length} found)`);
console.log(ours < theirs ? `the check is ${(theirs / ours).toFixed(1)}x faster` : 'the check is SLOWER than no-cliches');
