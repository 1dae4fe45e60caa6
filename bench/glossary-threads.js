'use strict';
// Times the glossary and thread work on 100,000 words of Jane Austen: world
// terms (`glossaryCandidates`), rare words with a 60,000-word dictionary (the
// synonyms' word list and the known words), meanings of 500 words, the
// threads the book drops or keeps handling (`threadsFound`), and 10,000 word
// positions (`wordAtOf`); then two hard texts: "a a a …" 100,000 times with
// 1,000 glossary words, and a text of 1,000 capitalised terms. Warm (a first
// run, then the median of 5, memos emptied before each), beside counting the
// words of the same text in the same run. In Node and, when installed, in the
// web view's own engine (Debian's jsc). Run: node bench/glossary-threads.js

const fs = require('node:fs');
const path = require('node:path');
const { realProse } = require('./prose-source.js');
const { JSC, jscInstalled, runInNode, runInJsc } = require('./page-engines.js');

const WORDS = 100_000;
const RUNS = 5;
const DICTIONARY_WORDS = 60_000;
const SCRIPTS = ['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js'];
// Targets in jsc, ms.
const TARGETS = {
  candidates: 150, rare: 200, definitions: 200, threads: 250, wordAt: 10, hardUses: 1000, hardCandidates: 1000,
};

// Runs in either engine, the page's functions as its globals.
function timeGlossary(text, dictionaryWords, runs, now) {
  proseTables();
  const dictionary = new Set(dictionaryWords);
  const median = (work) => {
    work();
    const times = [];
    for (let i = 0; i < runs; i++) {
      proseResetMemos();
      const t0 = now();
      work();
      times.push(now() - t0);
    }
    return times.sort((a, b) => a - b)[Math.floor(times.length / 2)];
  };
  const names = [...nameCandidates(text).names];
  const exclude = glossaryExcludeIn(text, { names });
  const terms = glossaryCandidates(text, exclude).map((c) => c.word);
  // 500 words to define: the book's terms, then its rare words, then its common words.
  const defined = [...new Set([...terms, ...glossaryRareWords(text).map((r) => r.word),
    ...(text.match(/\b[a-z]{6,}\b/g) || [])])].slice(0, 500);
  const wordAt = wordAtOf(text, manuscriptWordCount);
  const step = Math.floor(text.length / 10000);
  const manyA = 'a '.repeat(100000);
  const glossary = Array.from({ length: 1000 }, (_, i) => `Quen${i.toString(36)}ick`);
  const capitals = Array.from({ length: 1000 }, (_, i) => `They met the ${glossary[i]} there.`).join(' ')
    + ' ' + Array.from({ length: 1000 }, (_, i) => `Later the ${glossary[i]} came.`).join(' ');
  return {
    words: countManuscriptWords(text),
    dictionary: dictionary.size,
    defined: defined.length,
    count: median(() => countManuscriptWords(text)),
    candidates: median(() => glossaryCandidates(text, exclude)),
    rare: median(() => glossaryRareWords(text, dictionary)),
    definitions: median(() => defined.forEach((w) => glossaryDefinition(text, w))),
    threads: median(() => threadsFound(text, { candidates: names, others: terms })),
    wordAtMarks: median(() => wordAtOf(text, manuscriptWordCount)),
    wordAt: median(() => {
      for (let i = 0; i < 10000; i++) wordAt(i * step);
    }),
    hardUses: median(() => {
      glossaryFindings(manyA, glossary);
      glossarySlips(manyA, glossary);
    }),
    hardCandidates: median(() => {
      glossaryCandidates(capitals, []);
      threadsFound(capitals, {});
    }),
  };
}

function report(engine, t) {
  console.log(`${engine}: ${t.words.toLocaleString('en-US')} words, a ${t.dictionary.toLocaleString('en-US')}-word`
    + ` dictionary, ${t.defined} words defined; warm, median of ${RUNS} runs`);
  const line = (name, ms, target) => {
    const over = engine === 'jsc' && ms > target ? `  over the ${target} ms target` : '';
    console.log(`${name.padEnd(40)} ${ms.toFixed(1).padStart(8)} ms  ${(ms / t.count).toFixed(1).padStart(6)}x the count${over}`);
  };
  line('countManuscriptWords', t.count, Infinity);
  line('glossaryCandidates', t.candidates, TARGETS.candidates);
  line('glossaryRareWords', t.rare, TARGETS.rare);
  line(`glossaryDefinition of ${t.defined} words`, t.definitions, TARGETS.definitions);
  line('threadsFound', t.threads, TARGETS.threads);
  line('wordAtOf: its marks', t.wordAtMarks, Infinity);
  line('wordAtOf: 10,000 look-ups', t.wordAt, TARGETS.wordAt);
  line('"a a a …": 1,000 glossary words, uses and slips', t.hardUses, TARGETS.hardUses);
  line('1,000 capitalised terms: candidates, threads', t.hardCandidates, TARGETS.hardCandidates);
}

// The dictionary: the synonyms' word list, then the known words, to 60,000.
function dictionaryWords() {
  const thesaurus = JSON.parse(fs.readFileSync(path.join(__dirname, '..', 'web', 'ext', 'thesaurus.json'), 'utf8'));
  const words = new Set(thesaurus.words.filter((w) => typeof w === 'string' && /^[a-z]+$/.test(w)));
  const { loadPage } = require('../tests/panel/harness.js');
  const page = loadPage(SCRIPTS);
  for (const w of page.run('[...proseTables().knownWords]')) {
    if (words.size >= DICTIONARY_WORDS) break;
    words.add(w);
  }
  return [...words].slice(0, DICTIONARY_WORDS);
}

const text = realProse(WORDS);
const dictionary = dictionaryWords();
report('node', runInNode(SCRIPTS, timeGlossary, [text, dictionary, RUNS]));
if (jscInstalled()) report('jsc', runInJsc(SCRIPTS, timeGlossary, [text, dictionary, RUNS]));
else console.log(`jsc: not installed (${JSC}), skipped`);
