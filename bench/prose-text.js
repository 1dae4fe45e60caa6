'use strict';
// Times the checks' text model on a made-up 200,000-word novel with dialogue:
// sentence spans and dialogue ranges, each from cold memos, next to counting
// the words of the same text in the same run (the aim: each within 5 times the
// count). Runs in Node and, when installed, in the web view's own engine
// (Debian's jsc). Run: node bench/prose-text.js

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { loadPage, WEB_ROOT } = require('../tests/panel/harness.js');
const { makeNovel } = require('../tests/panel/novel.js');
const { pageScriptText } = require('../tools/page-scripts.js');

const WORDS = 200_000;
const RUNS = 15;
const AIM = 5;
const JSC = '/usr/bin/jsc';

// Runs in either engine: `now` gives milliseconds; `scope` holds the page's functions.
function timeAll(scope, text, runs, now) {
  const median = (work) => {
    const times = [];
    for (let i = 0; i < runs + 3; i++) {
      scope.proseResetMemos();
      const t0 = now();
      work();
      if (i >= 3) times.push(now() - t0);
    }
    times.sort((a, b) => a - b);
    return times[Math.floor(times.length / 2)];
  };
  return {
    words: scope.countManuscriptWords(text),
    count: median(() => scope.countManuscriptWords(text)),
    sentences: median(() => scope.sentenceSpans(text)),
    dialogue: median(() => scope.dialogueQuotes(text)),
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

function inNode(text) {
  const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-analysis.js']);
  const scope = {};
  for (const name of ['proseResetMemos', 'countManuscriptWords', 'sentenceSpans', 'dialogueQuotes']) scope[name] = page.get(name);
  const now = () => Number(process.hrtime.bigint()) / 1e6;
  return timeAll(scope, text, RUNS, now);
}

function inJsc(text) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quillbrook-bench-'));
  try {
    const files = ['ext/stats.js', 'ext/util.js', 'ext/prose-analysis.js'].map((rel, i) => {
      const file = path.join(dir, `${i}.js`);
      fs.writeFileSync(file, pageScriptText(WEB_ROOT, rel));
      return file;
    });
    const textFile = path.join(dir, 'novel.txt');
    fs.writeFileSync(textFile, text);
    const main = path.join(dir, 'main.js');
    fs.writeFileSync(main, `${files.map((f) => `load(${JSON.stringify(f)});`).join('\n')}
const timeAll = ${timeAll.toString()};
const scope = { proseResetMemos, countManuscriptWords, sentenceSpans, dialogueQuotes };
print(JSON.stringify(timeAll(scope, readFile(${JSON.stringify(textFile)}), ${RUNS}, () => preciseTime() * 1000)));
`);
    return JSON.parse(execFileSync(JSC, [main], { encoding: 'utf8' }));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

const text = makeNovel(WORDS);
report('node', inNode(text));
if (fs.existsSync(JSC)) report('jsc', inJsc(text));
else console.log(`jsc: not installed (${JSC}), skipped`);
