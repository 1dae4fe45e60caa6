'use strict';
// Times the word rule on a generated 200,000-word manuscript and sets it next
// to `wc -w` on the same text, written to a temporary file, in the same run.
// Run: node bench/count-words.js

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { loadPage } = require('../tests/panel/harness.js');

const WORDS = 200_000;
const RUNS = 20;

const VOCABULARY = ('the a she he it was had said of and to in that her his with for on at as but not they ' +
  'from by were there would could what when which who into out up down over again before after night morning ' +
  'window letter garden river station kitchen shadow silence remembered wondered whispered turned opened ' +
  'mother-in-law twenty-two well-known don\'t couldn\'t wasn\'t and/or 1984 3.14 caf\u00e9 na\u00efve').split(' ');

// A fixed pseudo-random sequence, so every run times the same text.
function makeRandom(seed) {
  let state = seed >>> 0;
  return () => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

// Prose with punctuation, em dashes between words, sentences and paragraphs:
// exactly WORDS words by the rule (an em dash joins two words that count apart).
function makeManuscript() {
  const random = makeRandom(42);
  const pick = () => VOCABULARY[Math.floor(random() * VOCABULARY.length)];
  const out = [];
  let sentence = 0;
  for (let i = 0; i < WORDS; i++) {
    let word = pick();
    if (sentence === 0) word = word[0].toUpperCase() + word.slice(1);
    out.push(word);
    sentence++;
    const r = random();
    if (i === WORDS - 1) out.push('.');
    else if (sentence > 8 && r < 0.15) {
      out.push(r < 0.02 ? '.\n\n' : '. ');
      sentence = 0;
    } else if (r < 0.05) out.push('\u2014');
    else if (r < 0.12) out.push(', ');
    else out.push(' ');
  }
  return out.join('');
}

function medianMs(run) {
  const times = [];
  for (let i = 0; i < RUNS; i++) {
    const t0 = process.hrtime.bigint();
    run();
    times.push(Number(process.hrtime.bigint() - t0) / 1e6);
  }
  times.sort((a, b) => a - b);
  return times[Math.floor(times.length / 2)];
}

function main() {
  const page = loadPage(['ext/stats.js', 'ext/util.js']);
  const countManuscriptWords = page.get('countManuscriptWords');
  const text = makeManuscript();

  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quillbrook-bench-'));
  const file = path.join(dir, 'manuscript.txt');
  try {
    fs.writeFileSync(file, text);
    let counted = 0;
    for (let i = 0; i < 3; i++) counted = countManuscriptWords(text); // warm-up
    const ruleMs = medianMs(() => { counted = countManuscriptWords(text); });

    const wc = () => execFileSync('wc', ['-w', file], { encoding: 'utf8' });
    const wcWords = Number.parseInt(wc().trim(), 10);
    const wcMs = medianMs(wc);

    const perSecond = (ms) => Math.round(WORDS / (ms / 1000)).toLocaleString('en-US');
    console.log(`manuscript: ${WORDS.toLocaleString('en-US')} words, ${Buffer.byteLength(text).toLocaleString('en-US')} bytes; median of ${RUNS} runs`);
    console.log(`countManuscriptWords: ${counted} words in ${ruleMs.toFixed(2)} ms, ${perSecond(ruleMs)} words/s`);
    console.log(`wc -w:                ${wcWords} words in ${wcMs.toFixed(2)} ms, ${perSecond(wcMs)} words/s (including starting wc; it does not split at em dashes)`);
    if (counted !== WORDS) {
      console.error(`the word rule counted ${counted} words, expected ${WORDS}`);
      process.exitCode = 1;
    }
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

main();
