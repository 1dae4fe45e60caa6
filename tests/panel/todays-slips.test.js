'use strict';
// The slips card's rules: which checks get a row, chips grouped by key and
// cut at 6, a chip's label, the paragraphs the chips' names come from, the
// Today line and the moment's plain slips.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/todays-slips.js']);
const call = (name, ...args) => plain(page.get(name)(...args));

test('rows in the card\u2019s order, without checks turned off or whose code is not there', () => {
  const shown = (off, missing) => plain(page.get('slipChecksShown')((id) => off.includes(id), (id) => !missing.includes(id)));
  assert.deepEqual(shown([], []), ['doubled', 'duplicates', 'unfinished', 'spacing', 'nameSlips', 'soundAlike', 'grammar',
    'spellCheck', 'oneOrTwo', 'continuity']);
  assert.deepEqual(shown(['spacing', 'grammar'], ['continuity', 'spellCheck']),
    ['doubled', 'duplicates', 'unfinished', 'nameSlips', 'soundAlike', 'oneOrTwo']);
});

test('chips: grouped by their first own key, the most found first, at most 6', () => {
  const f = (key, start) => ({ start, end: start + 1, keys: key === null ? [] : ['#pill', key] });
  const findings = [
    f('a', 0), f('b', 1), f('b', 2), f('c', 3), f('d', 4), f('e', 5), f('f', 6), f('g', 7), f('g', 8), f('g', 9), f(null, 10),
  ];
  const chips = call('slipChipsOf', findings);
  assert.deepEqual(chips.map((c) => [c.key, c.count, c.first.start]),
    [['g', 3, 7], ['b', 2, 1], ['a', 1, 0], ['c', 1, 3], ['d', 1, 4], ['e', 1, 5]]);
  assert.deepEqual(call('slipChipsOf', [f(null, 0)]), []);
});

test('a chip\u2019s label: its replacement, the report\u2019s label, the finding\u2019s, or the key', () => {
  for (const [chip, entry, label] of [
    [{ key: 'teh', first: { replacement: 'the', label: 'x' } }, { labels: { teh: 'y' } }, 'teh \u2192 the'],
    [{ key: 'the the', first: {} }, { labels: { 'the the': 'the the \u2192 the' } }, 'the the \u2192 the'],
    [{ key: 'k', first: { label: 'its label' } }, null, 'its label'],
    [{ key: 'k', first: {} }, { labels: {} }, 'k'],
  ]) {
    assert.equal(call('slipChipLabel', chip, entry), label);
  }
});

test('the chips\u2019 names come from their own paragraphs only, each once, in order', () => {
  const text = 'One the the.\nTwo clean.\nThree a a.\nFour.';
  const chips = [{ first: { start: 27 } }, { first: { start: 4 } }, { first: { start: 30 } }];
  assert.equal(call('slipChipLines', text, chips), 'One the the.\nThree a a.');
});

test('the Today line and the moment\u2019s slips, singular and plural', () => {
  assert.equal(call('slipsTodayText', 1, false), '1 slip in your words today');
  assert.equal(call('slipsTodayText', 1200, true), '1,200 slips in your words since last time');
  assert.deepEqual(call('slipsMomentOf', { doubled: 1, duplicates: 0, unfinished: 2, spacing: 1, grammar: 5 }), {
    total: 4, text: '1 doubled word, 2 unfinished sentences, 1 spacing slip',
    list: [{ text: '1 doubled word,' }, { text: '2 unfinished sentences,' }, { text: '1 spacing slip' }],
  });
  assert.deepEqual(call('slipsMomentOf', { duplicates: 2 }).text, '2 repeated paragraphs');
  assert.deepEqual(call('slipsMomentOf', {}), { total: 0, text: '', list: [] });
});
