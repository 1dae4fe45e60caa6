'use strict';
// Times the consistency checks on 100,000 words of Jane Austen: the six
// punctuation locators (dialogue quotes, quote marks, dashes, ellipses,
// spacing, Chicago) and the three word checks (US or UK spelling, name slips,
// two ways) with the book's capitalised words and names they read. Each twice:
// first with every memo empty (the word tables stay loaded), then again after
// one paragraph changed with the memos of the first kept, as the panel checks
// again while one writes; the median of 5 such pairs, each beside counting the
// words of the same text in the same run. Then hard inputs, each timed once:
// a 200,000-character paragraph without punctuation, 50,000 spaces, 5,000
// unbalanced quotes, 20,000 hyphens, 10,000 capitalised invented words.
// In Node, and, when installed, in the web view's own engine (Debian's jsc);
// in Node also retext with its English parser, quotes and sentence spacing
// over the same text, and npm compromise's `.people()` beside nameCandidates.
// Run: node bench/consistency-checks.js

const { realProse } = require('./prose-source.js');
const { JSC, jscInstalled, runInNode, runInJsc } = require('./page-engines.js');

const WORDS = 100_000;
const RUNS = 5;
const SCRIPTS = ['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js'];
const PUNCTUATION = ['dialogueQuoteFindings', 'quoteMarkFindings', 'dashFindings', 'ellipsisFindings', 'spacingFindings', 'chicagoFindings'];
const WORD_CHECKS = ['spellingFindings', 'nameSlipFindings', 'twoWaysFindings'];
const READERS = ['nameCandidates', 'bookNames'];
// Targets in jsc per 100,000 words, ms.
const TARGETS = { punctuationFirst: 150, punctuationAgain: 15, wordsFirst: 120, spellingAgain: 10, twoWaysAgain: 10 };
const HARD_LIMIT_MS = 1000;

// Runs in either engine, the page's functions as its globals.
function timeConsistency(text, runs, names, now) {
  proseTables();
  // Checks made as kept answers are page-wide constants, not properties of the global object.
  const fn = (name) => (0, eval)(name);
  const edited = (i) => text.replace('\n', `\nA line written now, number ${i}, with a colour and a gray cat.\n`);
  const median = (work) => {
    const first = [];
    const again = [];
    for (let i = 0; i < runs; i++) {
      proseResetMemos();
      let t0 = now();
      work(text);
      first.push(now() - t0);
      const changed = edited(i);
      t0 = now();
      work(changed);
      again.push(now() - t0);
    }
    const mid = (list) => list.sort((a, b) => a - b)[Math.floor(list.length / 2)];
    return { first: mid(first), again: mid(again) };
  };
  const out = { words: countManuscriptWords(text), count: median((t) => countManuscriptWords(t)) };
  for (const name of [...names.punctuation, ...names.words, ...names.readers]) out[name] = median((t) => fn(name)(t));
  out.punctuation = median((t) => names.punctuation.forEach((name) => fn(name)(t)));
  out.wordChecks = median((t) => names.words.forEach((name) => fn(name)(t)));
  const hard = {
    'a 200,000-character paragraph without punctuation': 'word '.repeat(40000),
    '50,000 spaces': `a${' '.repeat(50000)}b`,
    '5,000 unbalanced quotes': 'He said "yes and \'no '.repeat(2500),
    'a run of 20,000 hyphens': `a ${'-'.repeat(20000)} b`,
    '10,000 capitalised invented words': Array.from({ length: 10000 }, (_, i) => `Zar${(i * 7919).toString(36)}`).join(' '),
  };
  out.hard = {};
  for (const [label, input] of Object.entries(hard)) {
    proseResetMemos();
    const t0 = now();
    for (const name of [...names.punctuation, ...names.words, ...names.readers]) fn(name)(input);
    out.hard[label] = now() - t0;
  }
  return out;
}

function report(engine, t) {
  const per = 100000 / t.words;
  console.log(`${engine}: ${t.words.toLocaleString('en-US')} words, median of ${RUNS} runs;`
    + ' first: every memo empty; again: after a one-paragraph change');
  console.log(`${''.padEnd(28)} ${'first'.padStart(10)} ${'again'.padStart(10)}  first / the count  again / the count`);
  const line = (name, ms, targets = {}) => {
    const over = (which) => (engine === 'jsc' && targets[which] && ms[which] * per > targets[which] ? `  over the ${targets[which]} ms target` : '');
    console.log(`${name.padEnd(28)} ${ms.first.toFixed(1).padStart(7)} ms ${ms.again.toFixed(1).padStart(7)} ms`
      + `  ${(ms.first / t.count.first).toFixed(1).padStart(8)}x  ${(ms.again / t.count.again).toFixed(1).padStart(16)}x`
      + `${over('first')}${over('again')}`);
  };
  line('countManuscriptWords', t.count);
  for (const name of PUNCTUATION) line(name, t[name]);
  line('  the six together', t.punctuation, { first: TARGETS.punctuationFirst, again: TARGETS.punctuationAgain });
  line('spellingFindings', t.spellingFindings, { again: TARGETS.spellingAgain });
  line('nameSlipFindings', t.nameSlipFindings);
  line('twoWaysFindings', t.twoWaysFindings, { again: TARGETS.twoWaysAgain });
  line('  the three together', t.wordChecks, { first: TARGETS.wordsFirst });
  for (const name of READERS) line(name, t[name]);
  for (const [label, ms] of Object.entries(t.hard)) {
    console.log(`  all nine and the readers on ${label}: ${ms.toFixed(1)} ms${ms > HARD_LIMIT_MS ? `  over ${HARD_LIMIT_MS} ms` : ''}`);
  }
}

async function theirs(text) {
  const { retext } = await import('retext');
  const { default: retextEnglish } = await import('retext-english');
  const { default: retextQuotes } = await import('retext-quotes');
  const { default: retextSentenceSpacing } = await import('retext-sentence-spacing');
  const nlp = require('compromise');
  const processor = retext().use(retextEnglish).use(retextQuotes).use(retextSentenceSpacing);
  await processor.process(text.slice(0, 5000));
  let t0 = performance.now();
  await processor.process(text);
  const retextMs = performance.now() - t0;
  nlp(text.slice(0, 5000)).people().out('array');
  t0 = performance.now();
  nlp(text).people().out('array');
  return { retextMs, peopleMs: performance.now() - t0 };
}

async function main() {
  const text = realProse(WORDS);
  const names = { punctuation: PUNCTUATION, words: WORD_CHECKS, readers: READERS };
  const node = runInNode(SCRIPTS, timeConsistency, [text, RUNS, names]);
  report('node', node);
  const other = await theirs(text);
  console.log(`retext + english + quotes + sentence spacing, same text: ${other.retextMs.toFixed(1)} ms;`
    + ` the six together first: ${node.punctuation.first.toFixed(1)} ms${node.punctuation.first < other.retextMs ? '' : '  SLOWER'}`);
  console.log(`compromise .people(), same text: ${other.peopleMs.toFixed(1)} ms;`
    + ` nameCandidates first: ${node.nameCandidates.first.toFixed(1)} ms${node.nameCandidates.first < other.peopleMs ? '' : '  SLOWER'}`);
  if (jscInstalled()) report('jsc', runInJsc(SCRIPTS, timeConsistency, [text, RUNS, names]));
  else console.log(`jsc: not installed (${JSC}), skipped`);
}

main().catch((e) => {
  console.error(e);
  process.exitCode = 1;
});
