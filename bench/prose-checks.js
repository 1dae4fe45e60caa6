'use strict';
// Times each prose check on a made-up 200,000-word novel with dialogue, from
// cold memos, next to counting the words of the same text in the same run.
// Runs in Node and, when installed, in the web view's own engine (Debian's
// jsc). Run: node bench/prose-checks.js [check id ...]

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { loadPage, WEB_ROOT } = require('../tests/panel/harness.js');
const { makeNovel } = require('../tests/panel/novel.js');
const { pageScriptText } = require('../tools/page-scripts.js');

const WORDS = 200_000;
const RUNS = 7;
const JSC = '/usr/bin/jsc';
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

function report(engine, t) {
  const line = (name, ms) => `${name.padEnd(30)} ${ms.toFixed(1).padStart(8)} ms  ${(ms / t.count).toFixed(1).padStart(6)}x the count`;
  console.log(`${engine}: ${t.words.toLocaleString('en-US')} words, median of ${RUNS} warm runs from cold memos`);
  console.log(line('countManuscriptWords', t.count));
  console.log(line('narration', t.narration));
  for (const [id, ms] of Object.entries(t.checks)) console.log(line(`${id} (+ narration)`, ms));
}

function inNode(text, ids) {
  const page = loadPage(SCRIPTS);
  page.context.__text = text;
  page.context.__ids = ids;
  page.run(`const timeChecks = ${timeChecks.toString()};`);
  return page.run(`timeChecks(__text, __ids, ${RUNS}, () => performance.now())`);
}

function inJsc(text, ids) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quillbrook-bench-'));
  try {
    const files = SCRIPTS.map((rel, i) => {
      const file = path.join(dir, `${i}.js`);
      fs.writeFileSync(file, pageScriptText(WEB_ROOT, rel));
      return file;
    });
    const textFile = path.join(dir, 'novel.txt');
    fs.writeFileSync(textFile, text);
    const main = path.join(dir, 'main.js');
    fs.writeFileSync(main, `var window = this;
${files.map((f) => `load(${JSON.stringify(f)});`).join('\n')}
const timeChecks = ${timeChecks.toString()};
print(JSON.stringify(timeChecks(readFile(${JSON.stringify(textFile)}), ${JSON.stringify(ids)}, ${RUNS}, () => preciseTime() * 1000)));
`);
    return JSON.parse(execFileSync(JSC, [main], { encoding: 'utf8', maxBuffer: 1 << 20 }).trim().split('\n').pop());
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

const ids = process.argv.length > 2 ? process.argv.slice(2) : CHECKS;
const text = makeNovel(WORDS);
report('node', inNode(text, ids));
if (fs.existsSync(JSC)) report('jsc', inJsc(text, ids));
else console.log(`jsc: not installed (${JSC}), skipped`);
