'use strict';
// Times the sound-alike and one-word-or-two checks with every built-in rule
// on 100,000 words of Jane Austen, next to the plain form of the same rules
// (every rule over the whole text: no rule skipped for its absent words, no
// windows), in the same run, in Node and, when installed, in the web view's
// own engine (Debian's jsc). Both forms' findings are compared: any
// difference is printed as a failure and the script exits non-zero. Every
// finding is printed with the words around it, on the Austen text and on the
// made-up novel of the panel tests, so each can be read as an editor would.
// Run: node bench/sound-alikes.js [words]

const { realProse } = require('./prose-source.js');
const { JSC, jscInstalled, runInNode, runInJsc } = require('./page-engines.js');
const { makeNovel } = require('../tests/panel/novel.js');

const WORDS = Number(process.argv[2]) > 0 && !process.argv[2].includes('/') ? Number(process.argv[2]) : 100_000;
const RUNS = 7;
const SCRIPTS = ['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js'];
// The time both checks together should hold per 100,000 words in jsc once
// the hand-written homophone rules are all written.
const TARGET_MS = 300;

// Runs in either engine: the page's functions are globals there.
function timeSoundAlikes(text, runs, now) {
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
  const whole = { whole: true };
  const checks = {
    soundAlike: [() => soundAlikeFindingsWith(SOUND_ALIKE_RULES, text), () => soundAlikeFindingsWith(SOUND_ALIKE_RULES, text, whole)],
    oneOrTwo: [() => oneOrTwoFindingsWith(ONE_OR_TWO_RULES, text), () => oneOrTwoFindingsWith(ONE_OR_TWO_RULES, text, whole)],
  };
  const out = { words: countManuscriptWords(text), rules: [SOUND_ALIKE_RULES.length, ONE_OR_TWO_RULES.length], checks: {}, listed: [] };
  for (const [id, [fast, plain]] of Object.entries(checks)) {
    const found = JSON.stringify(fast());
    const foundPlain = JSON.stringify(plain());
    const findings = JSON.parse(found);
    for (const f of findings) {
      const around = text.slice(Math.max(0, f.start - 50), f.end + 50).replace(/\s+/g, ' ');
      out.listed.push(`${id}: ${f.keys[0]}   …${around}…`);
    }
    out.checks[id] = { ms: median(fast), plainMs: median(plain), found: findings.length, same: found === foundPlain };
    if (!out.checks[id].same) out.checks[id].difference = [found.slice(0, 400), foundPlain.slice(0, 400)];
  }
  return out;
}

let failed = false;

function report(engine, t) {
  const per100k = (ms) => ms * 100_000 / t.words;
  console.log(`${engine}: ${t.words.toLocaleString('en-US')} words of Austen, ${t.rules[0]} sound-alike and ${t.rules[1]} one-or-two rules, median of ${RUNS} runs from cold memos`);
  let both = 0;
  for (const [id, c] of Object.entries(t.checks)) {
    both += c.ms;
    console.log(`${id.padEnd(12)} ${c.ms.toFixed(1).padStart(8)} ms   plain form ${c.plainMs.toFixed(1).padStart(8)} ms   `
      + `${(c.plainMs / c.ms).toFixed(1)}x   ${c.found} found`);
    if (!c.same) {
      failed = true;
      console.log(`FAILED: ${id} finds other things than its plain form\n  windowed: ${c.difference[0]}\n  plain:    ${c.difference[1]}`);
    }
  }
  console.log(`both checks: ${per100k(both).toFixed(1)} ms per 100,000 words (target in jsc: ${TARGET_MS} ms)`);
}

// The findings themselves, once: both engines run the same script on the same text.
function listFindings(what, t) {
  console.log(`${t.listed.length} findings on ${what}${t.listed.length ? ':' : ''}`);
  for (const line of t.listed) console.log(`  ${line}`);
}

const text = realProse(WORDS);
const inNode = runInNode(SCRIPTS, timeSoundAlikes, [text, RUNS]);
report('node', inNode);
if (jscInstalled()) report('jsc', runInJsc(SCRIPTS, timeSoundAlikes, [text, RUNS]));
else console.log(`jsc: not installed (${JSC}), skipped`);
listFindings(`${inNode.words.toLocaleString('en-US')} words of Austen`, inNode);
listFindings(`${WORDS.toLocaleString('en-US')} words of the made-up novel`, runInNode(SCRIPTS, timeSoundAlikes, [makeNovel(WORDS), 1]));
if (failed) process.exitCode = 1;
