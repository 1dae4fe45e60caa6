'use strict';
// The book's shape: the rows that have a shape, the line's points for rising,
// falling, flat and single-value series, standard scores with a zero
// deviation and a missing value, pacing from its three scores, the axis
// numbers, the arc's words, a chapter's modes, and the swear-word line.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-analysis.js', 'ext/birds-eye.js']);
const fn = (name) => page.get(name);
const call = (name, ...args) => plain(fn(name)(...args));

const round = (points) => points.map((p) => [p.i, Math.round(p.x * 100) / 100, Math.round(p.y * 100) / 100]);

test('the line\u2019s points in the 100 by 40 box: rising, falling, flat, with a gap, and too few values', () => {
  const cases = [
    ['rising', [1, 2, 3], [[0, 0, 36], [1, 50, 20], [2, 100, 4]]],
    ['falling', [10, 5, 0, -5, -10], [[0, 0, 4], [1, 25, 12], [2, 50, 20], [3, 75, 28], [4, 100, 36]]],
    // A range of 0 counts as 1: every point on the lowest line.
    ['flat', [2, 2, 2], [[0, 0, 36], [1, 50, 36], [2, 100, 36]]],
    ['a chapter without a value', [0, null, 4], [[0, 0, 36], [2, 100, 4]]],
  ];
  for (const [name, values, want] of cases) assert.deepEqual(round(call('shapeLinePoints', values)), want, name);
  assert.equal(fn('shapeLinePoints')([3]), null);
  assert.equal(fn('shapeLinePoints')([3, null, null]), null);
});

test('standard scores: a zero deviation divides by 1, a missing value gets none', () => {
  assert.deepEqual(call('standardScores', [2, 4, 6]).map((v) => Math.round(v * 1000) / 1000), [-1.225, 0, 1.225]);
  assert.deepEqual(call('standardScores', [5, 5, 5]), [0, 0, 0]);
  assert.deepEqual(call('standardScores', [1, null, 3]), [-1, null, 1]);
  assert.deepEqual(call('standardScores', [null, null]), [null, null]);
});

test('line values: mood and movement as they are, pacing the mean of three scores with slower for long sentences', () => {
  const shapes = [
    { mood: 0.2, move: 10, avgSentence: 10, modes: { dialogue: 50 } },
    { mood: null, move: 0, avgSentence: 30, modes: { dialogue: 10 } },
  ];
  assert.deepEqual(call('shapeLineValues', 'mood', shapes), [0.2, null]);
  assert.deepEqual(call('shapeLineValues', 'movement', shapes), [10, 0]);
  // Each score is ±1 here: the first chapter is faster on all three.
  assert.deepEqual(call('shapeLineValues', 'pacing', shapes), [1, -1]);
});

test('axis numbers: every chapter up to 12, else the first, the middle and the last', () => {
  const cases = [[2, [1, 2]], [12, [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]], [13, [1, 7, 13]], [25, [1, 13, 25]], [14, [1, 8, 14]]];
  for (const [n, want] of cases) assert.deepEqual(call('shapeAxis', n), want, `${n} chapters`);
});

test('the rows: closed chapters whose statistics have a shape, numbered from 1', () => {
  const chapters = [
    { label: 'One', open: false }, { label: 'Two', open: false }, { label: 'Three', open: false }, { label: null, open: true },
  ];
  const style = { One: { shape: { mood: 1 } }, Two: { adverbPer1000: 3 }, Three: { shape: { mood: 2 } } };
  assert.deepEqual(call('shapeRows', chapters, style).map((r) => [r.n, r.label]), [[1, 'One'], [2, 'Three']]);
});

test('the arc\u2019s line, a chapter\u2019s modes, the reading age and the swear words', () => {
  assert.equal(fn('shapeArcLine')([0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7]), 'Overall, darker at the start, lighter by the end.');
  assert.equal(fn('shapeArcLine')([0.1, 0.2]), 'No clear shape yet.');
  const modes = call('shapeModeParts', { modes: { action: 10.4, dialogue: 40, description: 20, thought: 5, other: 24.6 } });
  assert.equal(modes.title, 'Action 10%, Dialogue 40%, Description 20%, Thought 5%, Other 25%');
  assert.deepEqual(modes.parts.map((p) => p.mode), ['action', 'dialogue', 'description', 'thought', 'other']);
  assert.equal(fn('factsAgeLine')(3), 'Its words read like books for teens');
  assert.equal(fn('factsAgeLine')(null), '');
  const cases = [
    [{ total: 0, strong: 0, items: {} }, 'None'],
    [{ total: 5, strong: 0, items: { damn: 5 } }, '5, all mild'],
    [{ total: 1200, strong: 2, items: { damn: 1198, fuck: 2 } }, '1,200, 2 strong'],
  ];
  for (const [found, want] of cases) assert.equal(fn('swearLine')(found), want);
  const items = { a: 1, b: 2, c: 3, d: 4, e: 5, f: 6, g: 7, h: 8, i: 9, damn: 9 };
  assert.deepEqual(call('swearTop', { items }), ['damn 9\u00d7', 'i 9\u00d7', 'h 8\u00d7', 'g 7\u00d7', 'f 6\u00d7', 'e 5\u00d7', 'd 4\u00d7', 'c 3\u00d7']);
});
