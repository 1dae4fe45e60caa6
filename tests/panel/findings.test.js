'use strict';
// Findings in the text, the pure parts: cursors that step and wrap both ways,
// counts kept per text and key (an answer for an older one never lands),
// colours by check and kind with the shown finding's edge, marks and bars,
// what the bar calls a place, and what the bar shows.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage([
  'ext/stats.js', 'ext/util.js', 'ext/prose-analysis.js', 'ext/prose-scopes.js', 'ext/site.js', 'ext/prose-report.js', 'ext/findings.js',
]);
const fn = (name) => page.get(name);

test('a finding\'s cursor steps through its places and wraps, forwards and back', () => {
  const cursors = new Map();
  const id = fn('findingId')('adverbs', '#other slowly', null);
  assert.equal(id, 'adverbs\u0000#other slowly\u0000');
  // Three clicks on a chip with two places: the first, the second, the first again.
  const shown = [0, 1, 2].map(() => fn('placeIndex')(fn('cursorStep')(cursors, id), 2));
  assert.deepEqual(shown, [0, 1, 0]);
  // Previous from the first of three shows the last; from the last, the one before.
  const cases = [[0, 3, 2], [2, 3, 1], [1, 3, 0], [0, 1, 0]];
  for (const [at, total, expected] of cases) {
    fn('cursorBack')(cursors, id, at, total);
    assert.equal(fn('placeIndex')(fn('cursorStep')(cursors, id), total), expected, `back from ${at} of ${total}`);
  }
  assert.equal(fn('placeIndex')(-1, 4), 3);
  assert.equal(fn('placeIndex')(9, 4), 1);
  assert.deepEqual(plain(fn('findingTarget')('#long', null)), { key: '#long' });
  assert.deepEqual(plain(fn('findingTarget')(fn('ALL_FINDINGS'), null)), { all: true });
  assert.deepEqual(plain(fn('findingTarget')(null, 'It was late\u2026')), { needle: 'It was late\u2026' });
});

test('counts are kept for one text and one key; an answer for the old ones never lands in the new', () => {
  const memoFor = fn('findingsMemoFor');
  const first = memoFor(null, 'Some text.', 'key-1');
  assert.equal(memoFor(first, 'Some text.', 'key-1'), first);
  const cases = [['Other text.', 'key-1'], ['Some text.', 'key-2']];
  for (const [text, key] of cases) assert.notEqual(memoFor(first, text, key), first, `${text} ${key}`);
  first.asked.add('adverbs');
  first.asked.add('cliches');
  first.asked.add('grammar');
  const none = fn('takeFindingCounts')(first, ['adverbs', 'cliches', 'grammar'],
    [{ n: 3, stops: { slowly: 2, '#other slowly': 2, quickly: 1 } }, { n: 0, stops: {} }, null]);
  assert.deepEqual(plain(none), ['cliches']);
  // A failed count counts as 1: the eye stays, the chips keep the report's numbers.
  assert.deepEqual(plain(first.counts), { adverbs: 3, cliches: 0, grammar: 1 });
  const stops = fn('chipStopsIn');
  assert.equal(stops(first, 'adverbs', '#other slowly'), 2);
  assert.equal(stops(first, 'adverbs', 'softly'), 0);
  assert.equal(stops(first, 'grammar', 'they was'), null);
  // The text changed: a fresh memo knows none of it.
  const next = memoFor(first, 'Some text, changed.', 'key-1');
  assert.equal(stops(next, 'adverbs', '#other slowly'), null);
  assert.deepEqual(plain(next.counts), {});
});

test('colours by check and by a kind with its own colour; the shown finding edged at 60%', () => {
  const colour = (check, kind) => fn('highlightColor')(fn('highlightName')(check, kind));
  const cases = [
    ['adverbs', 'word', '#ffd54f'], ['passive', 'word', '#90caf9'], ['senses', 'smell', '#a5d6a7'], ['senses', 'sight', '#90caf9'],
    ['senses', 'body', '#ce93d8'], ['rhythm', 'sentence', '#b39ddb'], ['rhythm', 'long', '#ffe082'], ['rhythm', 'verylong', '#ef9a9a'],
    ['sentenceStarts', 'word', '#ffcc80'], ['headHops', 'paragraph', '#b388ff'], ['notes', 'word', '#fff59d'], ['someCard', 'word', '#ffd54f'],
  ];
  for (const [check, kind, expected] of cases) assert.equal(colour(check, kind), expected, `${check} ${kind}`);
  assert.equal(fn('markEdge')('#ffd54f'), '#99802f');
  assert.equal(fn('markEdge')('#ffffff'), '#999999');
});

test('marks: word and sentence findings go to the editor, paragraph findings are bars', () => {
  const found = {
    adverbs: [{ start: 40, end: 46, kind: 'word', keys: ['slowly'] }, { start: 4, end: 10, kind: 'word', keys: ['softly'] }],
    paragraphs: [{ start: 0, end: 120, kind: 'paragraph', keys: [] }],
    rhythm: [{ start: 50, end: 90, kind: 'long', keys: ['#long'] }],
  };
  const out = plain(fn('proseFindingMarks')('x', ['adverbs', 'paragraphs', 'rhythm'], (check) => found[check],
    { check: 'adverbs', start: 40, end: 46 }));
  assert.deepEqual(out.marks, [
    { start: 4, end: 10, color: '#ffd54f' },
    { start: 40, end: 46, color: '#ffd54f', edge: '#99802f' },
    { start: 50, end: 90, color: '#ffe082' },
  ]);
  assert.deepEqual(out.bars, [{ start: 0, end: 120, color: '#bcaaa4' }]);
});

test('what the bar calls a place, and what it offers', () => {
  const label = fn('findingLabel');
  const cases = [
    ['adverbs', '#try slowly', null, { note: 'Try crept' }, null, 'slowly'],
    ['continuity', 'stands', null, { note: 'Already standing two paragraphs earlier' }, null, 'Already standing two paragraphs earlier'],
    ['paragraphs', null, 'It was late when the\u2026', {}, null, '\u201cIt was late when the\u201d'],
    ['doubled', 'the the', null, {}, { labels: { 'the the': 'the the \u2192 the' } }, 'the the \u2192 the'],
    ['filterWords', 'feel', null, {}, { forms: { feel: ['felt', 'feeling'] } }, 'felt / feeling'],
    ['filterWords', fn('ALL_FINDINGS'), null, { keys: ['see'] }, { forms: { see: ['saw'] } }, 'saw'],
    ['weak', 'there was', null, { label: 'There was a knock' }, {}, 'There was a knock'],
  ];
  for (const [check, key, needle, target, raw, expected] of cases) assert.equal(label(check, key, needle, target, raw), expected, `${check} ${key}`);

  const shown = { check: 'adverbs', title: 'Adverbs', label: 'slowly', index: 1, total: 3, note: 'Try crept', here: 'code', fixed: false, line: null };
  const content = (f, note) => plain(fn('findingBarContent')(f, note));
  assert.deepEqual(content(shown, null), {
    title: 'Adverbs', label: 'slowly', at: 2, total: 3, canFix: false, canUndo: false, tries: [], canIgnore: true,
    canSay: false, note: 'Try crept', noteAction: null,
  });
  const marks = { text: 'Quillbrook can\u2019t mark findings in your editor on this computer.', kind: 'marks', left: false, action: null };
  assert.equal(content(shown, marks).note, marks.text);
  assert.equal(content(shown, { ...marks, left: true }).note, 'Try crept');
  assert.equal(content({ ...shown, here: null }, null).canIgnore, false);
  assert.equal(content(null, null), null);
});
