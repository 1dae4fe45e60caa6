'use strict';
// Times each prose check on a made-up 200,000-word novel with dialogue, from
// cold memos, next to counting the words of the same text in the same run.
// With --austen, on 100,000 words of Jane Austen instead (real dialogue and
// its punctuation), each check held to its target where it has one, and
// dated or hurtful words set beside npm alex on the same text in Node.
// Runs in Node and, when installed, in the web view's own engine (Debian's
// jsc). Run: node bench/prose-checks.js [--austen] [check id ...]

const { makeNovel } = require('../tests/panel/novel.js');
const { realProse, asManuscript } = require('./prose-source.js');
const { JSC, jscInstalled, runInNode, runInJsc } = require('./page-engines.js');

const WORDS = 200_000;
const AUSTEN_WORDS = 100_000;
// Targets in jsc on 100,000 words of Austen, ms: each check alone, and the
// dialogue checks together.
const TARGETS = { dialogueTags: 80, dialoguePunct: 80, monologues: 80, stage: 80, inclusive: 60 };
// How many times faster than alex dated or hurtful words should be.
const ALEX_FACTOR = 20;
const TOGETHER = { ids: ['dialogueTags', 'dialoguePunct', 'monologues'], ms: 200 };
const RUNS = 7;
const SCRIPTS = ['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js'];
// The checks timed, each through the entry point the report and the marks use.
const CHECKS = ['passive', 'readability', 'sentenceStarts', 'rhythm', 'paragraphs', 'punctuation', 'ingOpeners'];

// Runs in either engine: the page's functions are globals there.
function timeChecks(text, ids, runs, now) {
  const median = (work) => {
    const times = [];
    for (let i = 0; i < runs + 2; i++) {
      proseResetMemos();
      const t0 = now();
      work();
      if (i >= 2) times.push(now() - t0);
    }
    times.sort((a, b) => a - b);
    return times[Math.floor(times.length / 2)];
  };
  const out = { words: countManuscriptWords(text), count: median(() => countManuscriptWords(text)), checks: {} };
  // The narration is made once per text for every check; it is timed on its own.
  out.narration = median(() => withoutDialogue(text));
  for (const id of ids) {
    out.checks[id] = median(() => {
      withoutDialogue(text);
      if (id === 'readability') computeReadability(text, countWords(text), countSentences(text));
      else locateProseFindings(text, id, null, {});
    });
  }
  return out;
}

function report(engine, t, held) {
  const target = (ms, limit) => (held && limit !== undefined ? `  target ${limit} ms: ${ms <= limit ? 'met' : 'MISSED'}` : '');
  const line = (name, ms, limit) => `${name.padEnd(30)} ${ms.toFixed(1).padStart(8)} ms  ${(ms / t.count).toFixed(1).padStart(6)}x the count${target(ms, limit)}`;
  console.log(`${engine}: ${t.words.toLocaleString('en-US')} words, median of ${RUNS} warm runs from cold memos`);
  console.log(line('countManuscriptWords', t.count));
  console.log(line('narration', t.narration));
  for (const [id, ms] of Object.entries(t.checks)) console.log(line(`${id} (+ narration)`, ms, TARGETS[id]));
  if (TOGETHER.ids.every((id) => Object.hasOwn(t.checks, id))) {
    const sum = TOGETHER.ids.reduce((n, id) => n + t.checks[id], 0);
    console.log(line(`${TOGETHER.ids.length} dialogue checks together`, sum, TOGETHER.ms));
  }
}

// npm alex on the same text, once in Node, beside dated or hurtful words there.
async function besideAlex(text, nodeMs) {
  const alex = await import('alex');
  const t0 = performance.now();
  const found = alex.text(text).messages.length;
  const ms = performance.now() - t0;
  console.log(`alex (npm, node, one run)  ${ms.toFixed(1).padStart(10)} ms  ${found} found`);
  const ratio = ms / nodeMs;
  console.log(`inclusive vs alex: ${ratio.toFixed(1)}x faster (aim: ${ALEX_FACTOR}x or more: ${ratio >= ALEX_FACTOR ? 'met' : 'MISSED'})`);
}

async function main() {
  const args = process.argv.slice(2);
  const austen = args.includes('--austen');
  const named = args.filter((a) => a !== '--austen');
  const ids = named.length > 0 ? named : CHECKS;
  const text = austen ? asManuscript(realProse(AUSTEN_WORDS)) : makeNovel(WORDS);
  const inNode = runInNode(SCRIPTS, timeChecks, [text, ids, RUNS]);
  report('node', inNode, false);
  if (jscInstalled()) report('jsc', runInJsc(SCRIPTS, timeChecks, [text, ids, RUNS]), austen);
  else console.log(`jsc: not installed (${JSC}), skipped`);
  if (austen && Object.hasOwn(inNode.checks, 'inclusive')) await besideAlex(text, inNode.checks.inclusive);
}

main().catch((e) => {
  console.error(e);
  process.exitCode = 1;
});
