'use strict';
// The presence matrix's rules: how long off the page is too long and the
// texts about it, the slider's setting, where mentions fall in a column,
// where a death falls, whose point of view each column is, who shares
// scenes, and the "not seen again" line.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js', 'ext/text.js',
  'ext/characters.js', 'ext/birds-eye.js', 'ext/characters-gaps.js']);
const call = (name, ...args) => plain(page.get(name)(...args));

test('gone too long: the light at each edge, by the setting and the book\'s length', () => {
  const cases = [
    // [words off the page, book words, "Gone too long after", light]
    [15000, 150000, 15000, 'green'], [15001, 150000, 15000, 'orange'], [30000, 150000, 15000, 'orange'], [30001, 150000, 15000, 'red'],
    [6000, 20000, 15000, 'green'], [6001, 20000, 15000, 'orange'], [10000, 20000, 15000, 'orange'], [10001, 20000, 15000, 'red'],
    [12000, 60000, 15000, 'green'], [12001, 60000, 15000, 'orange'], [20001, 60000, 15000, 'red'],
    [30000, 150000, 30000, 'green'], [30001, 150000, 30000, 'orange'], [60000, 150000, 30000, 'orange'], [60001, 150000, 30000, 'red'],
    [12000, 20000, 30000, 'green'], [12001, 20000, 30000, 'orange'], [20001, 20000, 30000, 'red'],
  ];
  for (const [words, book, setting, light] of cases) assert.equal(call('gapLight', words, book, setting), light, `${words} of ${book} at ${setting}`);
});

test('the line in words: short and in full, shares named or as percentages', () => {
  const cases = [
    [true, 15000, 'more than 15,000 words or a fifth of the book'],
    [false, 15000, 'more than 15,000 words or a fifth of the book (red: 30,000 words or a third)'],
    [false, 10000, 'more than 10,000 words or 13% of the book (red: 20,000 words or 22%)'],
    [false, 45000, 'more than 45,000 words or 60% of the book (red: 90,000 words)'],
  ];
  for (const [short, setting, expected] of cases) assert.equal(call('gapLineText', short, setting), expected);
});

test('the slider\'s label: the book\'s own line when the share wins, else the setting', () => {
  const cases = [
    [15000, 150000, '15,000 words (as in published novels)'],
    [15000, 75000, '15,000 words (as in published novels)'],
    [15000, 50000, '10,000 words (a fifth of your 50,000 words; 15,000 for a longer book)'],
    [15000, 20000, '6,000 words (a fifth of 30,000, the least a book counts as; 15,000 for a longer book)'],
    [45000, 50000, '30,000 words (60% of your 50,000 words; 45,000 for a longer book)'],
    [20000, null, '20,000 words'],
    [20000, 500000, '20,000 words'],
  ];
  for (const [at, book, expected] of cases) assert.equal(call('gapSliderText', at, book), expected, `${at} for ${book}`);
});

test('the slider\'s setting from what is stored', () => {
  const cases = [
    [20000, undefined, 20000], [20250, undefined, 20500], [3000, undefined, 5000], [90000, undefined, 45000],
    [undefined, 'stricter', 10000], [undefined, 'looser', 22500], ['20000', 'other', 15000], [NaN, undefined, 15000], [undefined, undefined, 15000],
  ];
  for (const [saved, old, expected] of cases) assert.equal(call('gapWordsFrom', saved, old), expected, `${saved} ${old}`);
});

test('a column\'s mentions: first, last and the longest stretch between two', () => {
  const cases = [[[], null], [null, null], [[5], [5, 5, 5, 0]], [[2, 10, 12, 40], [2, 40, 12, 28]], [[0, 10, 20], [0, 20, 0, 10]]];
  for (const [words, expected] of cases) assert.deepEqual(call('mentionSpots', words), expected);
});

test('stretches off the page between columns and inside one', () => {
  const gaps = call('characterGaps', [100, 100, 100, 100], [[10, 50, 20, 30], null, [5, 5, 5, 0], [0, 90, 0, 90]]);
  assert.deepEqual(gaps, [
    { words: 30, from: 0, to: 0 }, { words: 155, from: 0, to: 2 }, { words: 95, from: 2, to: 3 }, { words: 90, from: 3, to: 3 },
  ]);
  assert.deepEqual(call('characterGaps', [100, 100], [null, null]), []);
});

const COLUMNS = {
  segmentLabels: ['One', 'Two \u2013 S1', 'Two \u2013 S2', 'Two \u2013 S3', 'Three'],
  segmentChapters: ['One', 'Two', 'Two', 'Two', 'Three'],
};

test('where a death falls: its scene, else the chapter\'s last column with the character, else its first', () => {
  const cases = [
    ['no death', {}, [1, 1, 1, 0, 0], -1],
    ['a chapter: its last column where present', { Ann: 'Two' }, [1, 1, 1, 0, 0], 2],
    ['a scene', { Ann: { chapter: 'Two', scene: 'Two \u2013 S3' } }, [1, 1, 1, 0, 0], 3],
    ['a scene gone: the last column where present', { Ann: { chapter: 'Two', scene: 'Gone' } }, [1, 1, 1, 0, 0], 2],
    ['never present in the chapter: its first column', { Ann: 'Two' }, [1, 0, 0, 0, 1], 1],
    ['a chapter gone', { Ann: 'Four' }, [1, 1, 1, 1, 1], -1],
    ['no chapter named', { Ann: { chapter: '', scene: 'x' } }, [1, 1, 1, 1, 1], -1],
  ];
  for (const [what, deaths, counts, expected] of cases) assert.equal(call('deathColumnFor', 'Ann', COLUMNS, counts, deaths), expected, what);
});

test('a death described: the chapter, or its scene by number', () => {
  const cases = [
    [{ Ann: 'Two' }, COLUMNS, 'Two'],
    [{ Ann: { chapter: 'Two', scene: 'Two \u2013 S2' } }, COLUMNS, 'Two, scene 2'],
    [{ Ann: { chapter: 'Two', scene: 'Gone' } }, COLUMNS, 'Two'],
    [{ Ann: { chapter: 'Two', scene: 'Two \u2013 S2' } }, null, 'Two'],
    [{}, COLUMNS, ''],
  ];
  for (const [deaths, data, expected] of cases) assert.equal(call('describeDeath', 'Ann', data, deaths), expected);
});

test('whose point of view each column is: by thoughts when one qualifies, else most narration mentions', () => {
  const data = {
    segmentLabels: ['a', 'b', 'c', 'd'],
    thoughtsByName: { A: [3, 0, 1, 0], B: [1, 2, 1, 0] }, clearThoughtsByName: { A: [1, 0, 0, 0], B: [0, 0, 0, 0] },
    narrCountsByName: { A: [2, 1, 0, 0], B: [0, 1, 3, 0] }, countsByName: { A: [9, 9, 9, 9], B: [0, 0, 0, 0] },
  };
  assert.deepEqual(call('povByColumn', data, ['A', 'B']), [
    { name: 'A', how: 'thoughts', count: 3 }, { name: 'A', how: 'mentions', count: 1 }, { name: 'B', how: 'mentions', count: 3 }, null,
  ]);
  const plainCounts = { segmentLabels: ['a', 'b'], countsByName: { A: [0, 2], B: [0, 2] } };
  assert.deepEqual(call('povByColumn', plainCounts, ['A', 'B']), [null, { name: 'A', how: 'mentions', count: 2 }]);
});

test('who shares scenes with whom: most shared first, ties in list order', () => {
  const pairs = call('sharedColumns', ['A', 'B', 'C', 'D'], { A: [1, 1, 0], B: [1, 0, 0], C: [1, 1, 1], D: [0, 0, 0] });
  assert.deepEqual(pairs.map((p) => page.get('sharedColumnsText')(p)), [
    'A & C: share 2 segments', 'A & B: share 1 segment', 'B & C: share 1 segment',
    'A & D: never appear together', 'B & D: never appear together', 'C & D: never appear together',
  ]);
});

test('the not-seen-again line', () => {
  assert.equal(call('notSeenAgainText', { name: 'Tom', count: 4, share: 0.3 }, 'Chapter 3', 10),
    'Tom: named 4\u00d7, last seen in Chapter 3 of 10 (30% in), never after the first half.');
});
