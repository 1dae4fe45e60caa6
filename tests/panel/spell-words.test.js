'use strict';
// The spell check's words over a small list written here: the words of a
// text, each known-word rule, near misses at each bar, the kind of a change
// (the keyboard's slant included) and fixes ranked by their worked scores.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js', 'ext/grammar-engine.js']);
const G = page.get('QuillbrookGrammar');
const fn = (name) => page.get(name);

const LIST = [
  ['the', 45], ['their', 38], ['there', 40], ['then', 40], ['thein', 19], ['I', 45], ['I’m', 40], ['do', 44],
  ['done', 42], ['dot', 30], ['don’t', 40], ['hate', 44], ['cat', 35], ['cut', 36], ['he', 44], ['could', 40],
  ['you', 44], ['other', 40], ['they', 42], ['definitely', 31], ['letter', 30], ['Paris', 30],
  ['NASA', 20], ['happy', 30], ['quick', 30], ['cold', 30], ['red', 30], ['rely', 35], ['lazy', 30], ['basic', 30],
  ['public', 30], ['walk', 30], ['love', 30], ['go', 35], ['running', 30], ['something', 35], ['order', 30],
  ['naïve', 20], ['café', 25], ['blank', 30], ['plank', 29], ['abcdefghijklmnopqrstuvwxy', 20],
  ['abcdefghijklmnopqrstuvwx', 20],
];

function useList(entries = LIST) {
  assert.equal(G.useSpell(G.spellText(entries)), true);
}

test('the words of a text: letters with inner apostrophes and hyphens, apostrophes curly, "’s" cut', () => {
  const text = "Don't stop—John's well-known café, ×2 o'clock 'twas";
  const words = plain(fn('spellTextWords')(text));
  assert.deepEqual(words.map((w) => w.word), ['Don’t', 'stop', 'John', 'well-known', 'café', 'o’clock', 'twas']);
  for (const w of words) assert.equal(text.slice(w.start, w.end).replace(/'/g, '’'), w.word);
});

test('each known-word rule takes its words and refuses its look-alikes', () => {
  useList();
  const known = fn('spellKnown');
  const rows = [
    ['listed as written or in lower case', ['the', 'The', 'THE', 'NASA', 'Paris'], ['teh', 'nasa']],
    ['all capitals, listed with only its first capital', ['PARIS'], ['paris', 'pARIS']],
    ['also in use', ['woodsmoke', 'Cul-de-sacs'], ['woodsmokes']],
    ['hyphenated: joined, or every part known, prefixes first', ['walk-go', 'pre-order', 'non-self-love', 'run-ning'], ['order-pre', 'pre-', 'walk-xyzzy']],
    ['contractions', ['he’d', "you'll", 'could’ve', 'they’re', 'couldn’t', 'd’you', 't’other', 'THEY’RE'], ['zork’d', 'd’zork', '’ll']],
    ['a dropped g', ['runnin’', 'somethin', "somethin'"], ['walkin', 'lovin’']],
    ['-ly and -ness on the stem, -ily and -iness on stem + y', ['quickly', 'coldness', 'happily', 'happiness', 'publicly'], ['redness', 'lazyly', 'basicly', 'redly', 'goly']],
    ['old endings -eth and -est', ['walketh', 'lovest', 'goeth'], ['zorketh', 'geth', 'walkéth']],
    ['accented and plain forms', ['naive', 'cafe', 'lóve', 'NAIVE'], ['naïv']],
    ['foreign words always left alone', ['mademoiselle', 'Très', 'tres', 'señor', 'senor'], ['trez']],
  ];
  for (const [rule, takes, refuses] of rows) {
    for (const word of takes) assert.equal(known(word), true, `${rule}: ${word}`);
    for (const word of refuses) assert.equal(known(word), false, `${rule}: ${word}`);
  }
});

test('near misses at each bar', () => {
  useList();
  const near = fn('spellNearMiss');
  const rows = [
    ['teh', true, '3 letters, one change from "the" (45, at least 40)'],
    ['cst', false, '3 letters, one change from "cat" and "cut" (35, 36: under 40)'],
    ['thier', true, '5 letters, one change from "their" (38, at least 30)'],
    ['blanc', true, '5 letters, one change from "blank" (30)'],
    ['plnak', false, '5 letters, one change from "plank" (29: under 30)'],
    ['lettrr', true, '6 letters, one change from "letter" (30)'],
    ['then', false, 'listed and common itself (40)'],
    ['thein', true, 'listed but rare (19)'],
    ['Thier', false, 'not small letters'],
    ['te', false, 'under 3 letters'],
  ];
  for (const [word, want, why] of rows) assert.equal(near(word), want, `${word}: ${why}`);
  page.run('SPELL_NEAR_LONG = 31; proseResetMemos();');
  try {
    assert.equal(near('lettrr'), false, '6 letters take SPELL_NEAR_LONG');
    assert.equal(near('blanc'), true, '5 letters do not');
  } finally {
    page.run('SPELL_NEAR_LONG = 30; proseResetMemos();');
  }
});

test('one change makes every deletion, swap, replacement and insertion', () => {
  const edits = plain(fn('spellEdits')('ab'));
  assert.deepEqual(edits.slice(0, 3), ['b', 'a', 'ba']);
  assert.equal(edits.length, 2 + 1 + 2 * 25 + 3 * 26);
  for (const form of ['xab', 'axb', 'abx', 'xb', 'ax']) assert.ok(edits.includes(form), form);
});

test('the kind of a change, and which keys are beside each other', () => {
  const kind = (typo, word) => plain(fn('spellEditKind')(typo, word));
  const rows = [
    ['thier', 'their', 'swap', false], ['hte', 'the', 'swap', true], ['definately', 'definitely', 'vowelSub', false],
    ['thw', 'the', 'keySub', false], ['thx', 'the', 'sub', false], ['leter', 'letter', 'double', false],
    ['lettr', 'letter', 'del', false], ['etter', 'letter', 'del', true], ['lettter', 'letter', 'undouble', false],
    ['lettrer', 'letter', 'keyIns', false], ['letzter', 'letter', 'ins', false], ['pthe', 'the', 'ins', true],
    // "t" has "f" and "g" on the row below; "g" has "t" and "y" on the row above; "c" has "d" and "f".
    ['xfx', 'xtx', 'keySub', false], ['xgx', 'xtx', 'keySub', false], ['xhx', 'xtx', 'sub', false], ['xdx', 'xtx', 'sub', false],
    ['xtx', 'xgx', 'keySub', false], ['xyx', 'xgx', 'keySub', false], ['xrx', 'xgx', 'sub', false], ['xux', 'xyx', 'vowelSub', false],
    ['xdx', 'xcx', 'keySub', false], ['xfx', 'xcx', 'keySub', false], ['xsx', 'xcx', 'sub', false],
    ['xrx', 'xtx', 'keySub', false], ['xqx', 'xpx', 'sub', false],
  ];
  for (const [typo, word, want, first] of rows) assert.deepEqual(kind(typo, word), { kind: want, first }, `${typo} → ${word}`);
});

test('fixes ranked by their worked scores, in the word\'s case', () => {
  useList();
  const scored = (word) => plain(fn('spellScoredFixes')(word)).map(({ fix, score }) => `${fix} ${score}`);
  const rows = [
    // A swap of the first two letters (45 + 11 - 3) against a missed letter (44 + 8).
    ['hte', ['the 53', 'hate 52', 'he 44']],
    // A missing apostrophe (40 + 28) against letter changes.
    ['dont', ['don’t 68', 'done 42', 'dot 30']],
    // A key beside (35 + 5) against a plain change of a commoner word (36 + 0).
    ['cst', ['cat 40', 'cut 36']],
    // Two changes (31 + 4 + 8 - 6) when nothing is one change away.
    ['definatly', ['definitely 37']],
    // Two changes keeping a swap of the first two (30 + 11 + 11 - 6) ...
    ['elttre', ['letter 46']],
    // ... but never a changed first letter.
    ['bettre', []],
    // Too short for two changes.
    ['lovve', ['love 41']],
    ['hoev', []],
  ];
  for (const [word, want] of rows) assert.deepEqual(scored(word), want, word);

  const suggest = (word) => plain(fn('spellSuggestions')(word));
  const cases = [
    ['thier', ['their']], ['Thier', ['Their']], ['THIER', ['THEIR']], ['dont', ['don’t', 'done', 'dot']],
    ["Dont", ['Don’t', 'Done', 'Dot']], ['im', ['I’m', 'I']], ['parsi', []], ['Parsi', ['Paris']], ['PARSI', ['PARIS']],
    ['abcdefghijklmnopqrstuvxw', ['abcdefghijklmnopqrstuvwx']], ['abcdefghijklmnopqrstuvwyx', []],
  ];
  for (const [word, want] of cases) assert.deepEqual(suggest(word), want, word);
});

test('the two-change search finds what every pair of changes finds', () => {
  useList();
  const lower = G.spellLower();
  const edits = fn('spellEdits');
  for (const word of ['definatly', 'elttre', 'hpapyy', 'somthign', 'runnnig']) {
    const all = new Set();
    for (const one of edits(word)) {
      if (one.length < 2) continue;
      for (const two of edits(one)) {
        if (two !== word && lower.has(two) && (two[0] === word[0] || (two[0] === word[1] && two[1] === word[0]))) all.add(two);
      }
    }
    const found = [...fn('spellTwoChangeFixes')(word, lower).keys()];
    assert.ok(word === 'hpapyy' || found.length > 0 || all.size === 0, word);
    assert.deepEqual(found.sort(), [...all].sort(), word);
  }
});

test('kept fixes follow the list in use and the values in use', () => {
  useList();
  assert.deepEqual(plain(fn('spellSuggestions')('dont')), ['don’t', 'done', 'dot']);
  page.run('SPELL_APOSTROPHE = 0; proseResetMemos();');
  try {
    assert.deepEqual(plain(fn('spellSuggestions')('dont')), ['done', 'don’t', 'dot']);
  } finally {
    page.run('SPELL_APOSTROPHE = 28; proseResetMemos();');
  }
  useList([['dent', 30]]);
  assert.deepEqual(plain(fn('spellSuggestions')('dont')), ['dent']);
  assert.equal(fn('spellNearMiss')('thier'), false);
  useList();
});

test('every word of the lists is written as the text\'s words are read, in small letters', () => {
  const lists = ['SPELL_PREFIX', 'SPELL_FOREIGN', 'SPELL_ALSO', 'SPELL_AFTER_NUMBER', 'SPELL_ELIDED_FRONT', 'SPELL_ELIDED_END',
    'SPELL_LEFT_TO_GRAMMAR', 'SPELL_FOREIGN_NEAR'];
  for (const name of lists) {
    for (const word of fn(name)) {
      const read = plain(fn('spellTextWords')(word)).map((w) => w.word);
      assert.deepEqual(read, [word.toLowerCase()], `${name}: ${word}`);
    }
  }
});

test('before a list is in, no word is known, none is a near miss and none has a fix', () => {
  const bare = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js', 'ext/grammar-engine.js']);
  for (const word of ['thier', 'quickly']) {
    assert.equal(bare.get('spellKnown')(word), false, word);
    assert.equal(bare.get('spellNearMiss')(word), false, word);
    assert.deepEqual(plain(bare.get('spellSuggestions')(word)), [], word);
  }
});
