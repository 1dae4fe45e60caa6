'use strict';
// Times the character readings over 100,000 words of Jane Austen with the 25
// names the text uses most as the tracked names: who says each line
// (dialogueSpeakers, target 150 ms in jsc) and how each character talks
// (characterVoices, target 200 ms); where family links name someone and where
// the book says someone dies for 30 names with 3 other names each and 10
// family links (familyMentions and deathSuggestions, 200 ms together); and a run of 20 paragraphs of untagged
// lines taking turns, copied 500 and 1,000 times, whose time must grow no
// faster than the text (at most 2.5 times for twice the copies). Warm: each
// is run once first (the cast and who's who of the text are then kept, as
// in the panel), then the median of 5 runs, beside counting the words of the
// same text in the same run. In Node and, when installed, in the web view's
// own engine (Debian's jsc). Run: node bench/characters.js

const { realProse } = require('./prose-source.js');
const { jscInstalled, runInNode, runInJsc } = require('./page-engines.js');

const WORDS = 100_000;
const NAMES = 30;
const RUNS = 5;
const SCRIPTS = ['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js'];
// Targets in jsc, ms.
const TARGETS = { speakers: 150, voices: 200, familyDeaths: 200 };
const LINEAR_LIMIT = 2.5;

// The names a text uses most: capitalised words inside sentences that the
// text never writes in small letters.
function topNames(text, n) {
  const counts = new Map();
  for (const m of text.matchAll(/(?<=[a-z,;] )([A-Z][a-z]{2,})(?![a-z'])/g)) counts.set(m[1], (counts.get(m[1]) || 0) + 1);
  const lower = new Set(text.match(/\b[a-z]+\b/g));
  const titles = new Set(['Mr', 'Mrs', 'Miss', 'Colonel', 'Captain', 'Lady', 'Sir', 'Lord']);
  return [...counts].filter(([w]) => !lower.has(w.toLowerCase()) && !titles.has(w)).sort((a, b) => b[1] - a[1]).slice(0, n).map(([w]) => w);
}

// Runs in either engine, the page's functions as its globals.
function timeCharacters(text, names, runs, now) {
  const tracked = names.slice(0, 25);
  const who = speakerWho(tracked);
  const withAliases = Object.fromEntries(names.map((n) => [n, [`Old ${n}`, `${n}kins`, `little ${n.toLowerCase()}`]]));
  const roles = ['mother', 'father', 'sister', 'brother', 'aunt'];
  const links = names.slice(0, 20).filter((n, i) => i % 2 === 0).map((n, i) => ({ who: n, role: roles[i % roles.length], of: names[2 * i + 1] }));
  const median = (work) => {
    work();
    const times = [];
    for (let i = 0; i < runs; i++) {
      const t0 = now();
      work();
      times.push(now() - t0);
    }
    return times.sort((a, b) => a - b)[Math.floor(times.length / 2)];
  };
  const turns = ['"Come," said Tom.', '"No," said Anna.'];
  for (let i = 0; i < 18; i++) turns.push(i % 2 ? '"No."' : '"Yes."');
  const block = turns.join('\n');
  const copies = (n) => Array.from({ length: n }, () => block).join('\n\n');
  const half = copies(500);
  const whole = copies(1000);
  const turnWho = speakerWho(['Tom Hale', 'Anna Vire']);
  let quotes = 0;
  return {
    count: median(() => countManuscriptWords(text)),
    speakers: median(() => {
      quotes = dialogueSpeakers(text, who, {}).quotes.length;
    }),
    voices: median(() => characterVoices(text, tracked, {})),
    familyDeaths: median(() => {
      // As the characters job asks: one set of options for both. The links
      // turn each run, so the family reading is made again every time.
      links.push(links.shift());
      const opts = { names: withAliases, family: links };
      familyMentions(text, links, opts);
      deathSuggestions(text, withAliases, opts);
    }),
    quotes,
    half: median(() => dialogueSpeakers(half, turnWho, {})),
    whole: median(() => dialogueSpeakers(whole, turnWho, {})),
  };
}

function line(label, ms, target) {
  const verdict = target === undefined ? '' : `   (target ${target} ms)${ms > target ? '  OVER TARGET' : ''}`;
  console.log(`${label.padEnd(52)}${ms.toFixed(1).padStart(9)} ms${verdict}`);
}

function report(name, r, targets) {
  console.log(name);
  line('counting the words (anchor)', r.count);
  line(`who says each line (${r.quotes} lines)`, r.speakers, targets ? TARGETS.speakers : undefined);
  line('how each character talks', r.voices, targets ? TARGETS.voices : undefined);
  line('family mentions and deaths, 30 names', r.familyDeaths, targets ? TARGETS.familyDeaths : undefined);
  line('untagged turns, 500 copies of 20 paragraphs', r.half);
  line('untagged turns, 1,000 copies of 20 paragraphs', r.whole);
  const ratio = r.whole / r.half;
  console.log(`twice the copies take ${ratio.toFixed(2)}× the time${ratio > LINEAR_LIMIT ? `  OVER ${LINEAR_LIMIT}` : ''}`);
}

function main() {
  const text = realProse(WORDS);
  const names = topNames(text, NAMES);
  console.log(`tracked names: ${names.join(', ')}`);
  report('Node', runInNode(SCRIPTS, timeCharacters, [text, names, RUNS]), false);
  if (!jscInstalled()) {
    console.log('jsc is not installed: the web view\'s own engine is not timed');
    return;
  }
  report('jsc', runInJsc(SCRIPTS, timeCharacters, [text, names, RUNS]), true);
}

main();
