'use strict';
// The character sheet's rules: how the chapters a look or a character is in
// are listed, family links in words and typed, other names added, the dots
// of colours, voice numbers, the point-of-view share, the longest time away
// and the death the book suggests.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js', 'ext/bible.js', 'ext/doc-state.js',
  'ext/text.js', 'ext/characters.js', 'ext/ticks.js', 'ext/characters-sheet-rules.js']);
const bibleChapterList = page.get('bibleChapterList');
const ch = (...ns) => ns.map((n) => `Chapter ${n}`);

test('chapter lists: runs, numbers after numbers, three or fewer as they are', () => {
  const cases = [
    [[], ''],
    [['', '  ', 'Prologue'], 'Prologue'],
    [['Prologue', ...ch(1, 2, 3, 4, 5, 6, 7, 8, 10)], 'Prologue, Chapters 1–8, 10'],
    [ch(3, 6, 7, 8, 9, 10, 11), 'Chapters 3, 6–11'],
    [ch(1, 2, 3), 'Chapter 1, Chapter 2, Chapter 3'],
    [['Prologue', '', ...ch(1, 2)], 'Prologue, Chapter 1, Chapter 2'],
    [ch(2, 4, 6, 8), 'Chapters 2, 4, 6, 8'],
    [['CHAPTER 1', 'chapter 2', 'Interlude', 'Chapter 3'], 'Chapters 1–2, Interlude, Chapter 3'],
    [['Chapter 5', 'Interlude', 'Chapter 6', 'Epilogue'], 'Chapter 5, Interlude, Chapter 6, Epilogue'],
    [['Chapter One', 'Chapter Two', ...ch(1, 2)], 'Chapter One, Chapter Two, Chapters 1–2'],
    [[...ch(1, 2), 'Part 2', ...ch(3, 4, 9)], 'Chapters 1–2, Part 2, Chapters 3–4, 9'],
  ];
  for (const [labels, expected] of cases) assert.equal(bibleChapterList(labels), expected, JSON.stringify(labels));
});

const call = (name, ...args) => plain(page.get(name)(...args));

test('family links in words, both ways, by the character\'s pronoun', () => {
  const links = { family: [{ who: 'Bess', role: 'mother', of: 'Ann' }, { who: 'Ann', role: 'sister', of: 'Cy' }] };
  const cases = [
    ['Ann', 'f', ['Bess\u2019s daughter', 'Cy\u2019s sister']],
    ['Ann', 'm', ['Bess\u2019s son', 'Cy\u2019s sister']],
    ['Ann', null, ['Bess\u2019s child', 'Cy\u2019s sister']],
    ['Ann', 'x', ['Bess\u2019s child', 'Cy\u2019s sister']],
    ['Bess', 'f', ['Ann\u2019s mother']],
    ['Cy', 'm', ['Ann\u2019s brother']],
    ['Dora', 'f', []],
  ];
  for (const [name, gender, expected] of cases) assert.deepEqual(call('familyWords', name, links, gender).map((f) => f.text), expected, `${name} ${gender}`);
});

test('a typed family link: a tracked name\'s possessive and a family word', () => {
  const tracked = ['Ann Lee', 'Bess Hale', 'Cy', 'the door'];
  const cases = [
    ['Bess\u2019s mother', { who: 'Ann Lee', role: 'mother', of: 'Bess Hale' }],
    ["Bess's mum", { who: 'Ann Lee', role: 'mother', of: 'Bess Hale' }],
    ["Cy' brother", { who: 'Ann Lee', role: 'brother', of: 'Cy' }],
    ['  bess hale\u2019s Sister ', { who: 'Ann Lee', role: 'sister', of: 'Bess Hale' }],
    ['Ann\u2019s sister', null],
    ['Bess\u2019s friend', null],
    ['Dora\u2019s mother', null],
    ['the door\u2019s mother', null],
    ['Bess mother', null],
  ];
  for (const [typed, expected] of cases) assert.deepEqual(call('familyFromTyped', typed, 'Ann Lee', tracked), expected, typed);
});

test('other names: taken trimmed, never the name or a repeat, at most 40 characters and 20 names', () => {
  const links = { aliases: { 'Ann Lee': ['Annie'] } };
  const twenty = { aliases: { 'Ann Lee': Array.from({ length: 20 }, (_, i) => `N${i}`) } };
  const cases = [
    [links, '  the  Girl ', ['Annie', 'the Girl']],
    [links, 'ann lee', null],
    [links, 'ANNIE', null],
    [links, '   ', null],
    [links, 'x'.repeat(40), ['Annie', 'x'.repeat(40)]],
    [links, 'x'.repeat(41), null],
    [twenty, 'The twenty-first', null],
    [{}, 'Lee', ['Lee']],
  ];
  for (const [before, typed, expected] of cases) {
    const after = call('linksWithAlias', before, 'Ann Lee', typed);
    assert.deepEqual(after === null ? null : after.aliases['Ann Lee'], expected, typed);
  }
  assert.deepEqual(call('linksWithoutAlias', links, 'Ann Lee', 'Annie').aliases, {});
});

test('family changes: added once, removed, turned down keeping the last 200', () => {
  const link = { who: 'Ann', role: 'sister', of: 'Cy' };
  let links = call('changeFamily', {}, link, null, null);
  links = call('changeFamily', links, link, null, null);
  assert.deepEqual(links.family, [link]);
  links = call('changeFamily', links, null, 'Ann|sister|Cy', 'Ann|sister|Cy');
  assert.deepEqual([links.family, links.notFamily], [[], ['Ann|sister|Cy']]);
  const many = call('changeFamily', { notFamily: Array.from({ length: 200 }, (_, i) => `k${i}`) }, null, null, 'new');
  assert.deepEqual([many.notFamily.length, many.notFamily[0], many.notFamily[199]], [200, 'k1', 'new']);
});

test('the colour dot of an eye or hair colour, by its last word', () => {
  const cases = [['dark brown', '#795548'], ['blue-grey', '#9e9e9e'], ['Raven black', '#212121'], ['BLONDE', '#f3d36b'],
    ['strawberry', null], ['', null]];
  for (const [value, expected] of cases) assert.equal(page.get('looksDot')(value), expected, value);
});

test('voice numbers: 0, one decimal under 10, else whole', () => {
  const cases = [[0, '0'], [3.25, '3.3'], [9.94, '9.9'], [10, '10'], [12.6, '13'], [NaN, '0']];
  for (const [n, expected] of cases) assert.equal(page.get('voiceNumber')(n), expected, String(n));
});

const col = (chapter, isScene) => ({ chapter, isScene });

test('the point-of-view line: scenes, parts or chapters, the chapters listed up to four, and guesses', () => {
  const cases = [
    [[{ chapter: 'Chapter 1', how: 'thoughts' }, { chapter: 'Chapter 1', how: 'thoughts' }],
      [col('Chapter 1', true), col('Chapter 1', true), col('Chapter 2', true), col('Chapter 2', true)],
      { text: '50% of the scenes: Ch. 1', title: '2 of 4 scenes' }],
    [[{ chapter: 'Chapter 2', how: 'mentions' }], [col('Chapter 1', false), col('Chapter 2', true), col('Chapter 2', true)],
      { text: '33% of the parts: Ch. 2 (a guess)', title: '1 of 3 parts; all by mentions, a guess' }],
    [[1, 2, 3, 4].map((n) => ({ chapter: `Chapter ${n}`, how: 'thoughts' })), [1, 2, 3, 4, 5].map((n) => col(`Chapter ${n}`, false)),
      { text: '80% of the chapters: Ch. 1, Ch. 2, Ch. 3, Ch. 4', title: '4 of 5 chapters' }],
    [[1, 2, 3, 4, 5].map((n) => ({ chapter: `Chapter ${n}`, how: n === 1 ? 'mentions' : 'thoughts' })), [1, 2, 3, 4, 5, 6].map((n) => col(`Chapter ${n}`, false)),
      { text: '83% of the chapters, in 5 chapters', title: '5 of 6 chapters; 1 by mentions, a guess' }],
    [[], [col('Chapter 1', false)], null],
  ];
  for (const [stars, columns, expected] of cases) assert.deepEqual(call('povSheetText', stars, columns), expected);
});

test('away: the longest stretch between parts from 1,000 words, ending before the death', () => {
  const columns = [col('Chapter 1'), col('Chapter 1'), col('Chapter 2'), col('Chapter 3')];
  const cases = [
    [[{ words: 999, from: 0, to: 2 }], -1, null],
    [[{ words: 1000, from: 0, to: 2 }], -1, '1,000 words at most, Ch. 1 \u2192 Ch. 2'],
    [[{ words: 1540, from: 0, to: 1 }], -1, '1,500 words at most, in Ch. 1'],
    [[{ words: 5000, from: 1, to: 1 }], -1, null],
    [[{ words: 3000, from: 0, to: 3 }], 3, null],
    [[{ words: 3000, from: 0, to: 3 }, { words: 1200, from: 0, to: 2 }], 3, '1,200 words at most, Ch. 1 \u2192 Ch. 2'],
    [[{ words: 1200, from: 0, to: 2 }, { words: 2500, from: 2, to: 3 }], -1, '2,500 words at most, Ch. 2 \u2192 Ch. 3'],
  ];
  for (const [gaps, death, expected] of cases) assert.equal(page.get('awayText')(gaps, columns, death), expected);
});

test('the death the book suggests: the first place not turned down, its column and the range shown', () => {
  const text = Array.from({ length: 120 }, (_, i) => `w${i}`).join(' ');
  const starts = plain(page.get('manuscriptWordStarts')(text));
  const at = (w) => text.indexOf(`w${w} `);
  const place = (w, said) => ({ start: at(w), end: at(w + 2) + 3, said });
  const columns = [{ label: 'One', chapter: 'One', isScene: false, start: 0, end: 50 },
    { label: 'Two \u2013 Night', chapter: 'Two', isScene: true, start: 50, end: 100 }];
  const long = `He fell ${'and fell '.repeat(40)}and died.`;
  const cases = [
    ['the first place', [place(60, 'He died.'), place(5, 'She died.')], [],
      { chapter: 'Two', scene: 'Two \u2013 Night', said: 'He died.', range: { start: 50, end: 93 } }],
    ['the first turned down: the next', [place(60, 'He died.'), place(5, 'She died.')], ['He died.'],
      { chapter: 'One', scene: null, said: 'She died.', range: { start: 0, end: 38 } }],
    ['a long sentence turned down and kept cut still counts', [place(60, long)], [page.get('cutDeathSentence')(long)], null],
    ['no column holds it', [place(110, 'Gone.')], [], null],
  ];
  for (const [what, places, notDeath, expected] of cases) {
    assert.deepEqual(call('deathGuessFor', 'Ann', { places, starts, columns, notDeath }), expected, what);
  }
});
