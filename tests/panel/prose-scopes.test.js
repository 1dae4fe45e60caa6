'use strict';
// What the Edit tab checks, as tables worked out from the rules: the view,
// the book's parts from Bird's Eye's segments, what is checked with its
// clamping, where each check looks, the options, ignores, failure words and
// the done line.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-analysis.js', 'ext/prose-scopes.js']);
const fn = (name) => page.get(name);
const call = (name, ...args) => plain(fn(name)(...args));

test('a stored view is taken field by field', () => {
  const cases = [
    [undefined, { pass: 1, scope: 'scene', c: 0, s: 0, back: 2 }],
    [{ pass: 7, scope: 'page', back: 1 }, { pass: 1, scope: 'scene', c: 0, s: 0, back: 2 }],
    [{ pass: 'full', scope: 'since', c: 3, s: 2.7, back: 5 }, { pass: 'full', scope: 'since', c: 3, s: 2, back: 5 }],
    [{ pass: '3', scope: 'book', c: 'x', s: -1, back: 3 }, { pass: 1, scope: 'book', c: 0, s: 0, back: 3 }],
  ];
  for (const [stored, view] of cases) assert.deepEqual(call('cleanProseView', stored), view, JSON.stringify(stored));
});

// Two chapters from Bird's Eye: "Ada" (words 0-100) with scenes, and an open stretch.
const SEGMENTS = [
  { label: 'Ada', title: 'Ada', start: 0, end: 100, open: false },
  { label: null, title: null, start: 100, end: 140, open: true },
];
function scenesOf(seg) {
  if (seg.label !== 'Ada') return [];
  return [
    { label: 'Ada \u2013 Opening', kind: 'opening', heading: null, start: 0, end: 40 },
    { label: 'Ada \u2013 Scene 2', kind: 'break', heading: null, start: 40, end: 70 },
    { label: 'The storm', kind: 'heading', heading: 'The storm', start: 70, end: 100 },
    { label: 'Ada \u2013 ', kind: 'break', heading: null, start: 100, end: 100 },
  ];
}

test('the book\'s parts: chapter labels, scene names without the chapter, the last ends open', () => {
  const parts = call('proseParts', SEGMENTS, scenesOf, '');
  assert.deepEqual(parts.map((c) => [c.label, c.statsLabel, c.open, c.start, c.end]), [
    ['Ada', 'Ada', false, 0, 100], ['Not yet marked', null, true, 100, null],
  ]);
  assert.deepEqual(parts[0].scenes.map((s) => [s.label, s.kind, s.start, s.end]), [
    ['Opening', 'opening', 0, 40], ['Scene 2', 'break', 40, 70], ['The storm', 'heading', 70, 100], ['Scene 4', 'break', 100, 100],
  ]);
  assert.deepEqual(parts[1].scenes, [{ kind: 'opening', heading: null, label: 'Not yet marked', start: 100, end: null }]);
  assert.equal(call('proseParts', SEGMENTS, scenesOf, 'Epilogue')[1].label, 'Epilogue');
  assert.equal(call('proseParts', [{ label: 'Part (2)', title: null, start: 0, end: 9 }], null)[0].label, 'Part (2)');
  assert.equal(call('proseParts', [{ label: null, title: null, start: 0, end: 9 }, { label: 'X', start: 9, end: 20 }], null)[0].label, 'Chapter 1');
});

test('what is checked, first rule that applies, indexes clamped', () => {
  const parts = call('proseParts', SEGMENTS, scenesOf, '');
  const today = [{ start: 5, end: 9 }];
  const info = (view, p = parts) => {
    const i = call('proseScopeInfo', view, p, today, []);
    return [i.kind, i.range, i.label, i.c, i.s];
  };
  assert.deepEqual(info({ pass: 2, scope: 'today' }), ['today', { parts: today }, 'today\u2019s changes', 0, 0]);
  assert.deepEqual(info({ pass: 2, scope: 'since' }), ['since', { parts: [] }, 'your changes since last time', 0, 0]);
  assert.deepEqual(info({ pass: 'full', scope: 'today' }), ['book', null, 'the whole book', 0, 0]);
  assert.deepEqual(info({ pass: 3, scope: 'scene' }, []), ['book', null, 'the whole book', 0, 0]);
  assert.deepEqual(info({ pass: 3, scope: 'book', c: 1 }), ['book', null, 'the whole book', 0, 0]);
  assert.deepEqual(info({ pass: 3, scope: 'chapter', c: 9 }), ['chapter', { start: 100, end: null }, 'Not yet marked', 1, 0]);
  assert.deepEqual(info({ pass: 3, scope: 'scene', c: 0, s: 1 }), ['scene', { start: 40, end: 70 }, 'Ada, scene 2', 0, 1]);
  assert.deepEqual(info({ pass: 3, scope: 'scene', c: 0, s: 99 }), ['scene', { start: 100, end: 100 }, 'Ada, scene 4', 0, 3]);
  assert.deepEqual(info({ pass: 4, scope: 'scene', c: 1, s: 3 }), ['scene', { start: 100, end: null }, 'Not yet marked', 1, 0]);
  // Pass 1 holds only whole-book checks: every label says the whole book.
  assert.deepEqual(info({ pass: 1, scope: 'scene', c: 0, s: 1 }), ['scene', { start: 40, end: 70 }, 'the whole book', 0, 1]);
  assert.deepEqual(info({ pass: 1, scope: 'today' }).slice(0, 3), ['scene', { start: 0, end: 40 }, 'the whole book']);
});

test('where a check looks', () => {
  const checked = { start: 40, end: 70 };
  const slips = { parts: [{ start: 1, end: 2 }] };
  const cases = [
    ['places', { tab: 'edit', checked }, null],
    ['mentions', { tab: 'edit', checked, matrixRange: { start: 3, end: 4 } }, { start: 3, end: 4 }],
    ['mentions', { tab: 'edit', checked }, null],
    ['grammar', { tab: 'write', slipsRange: slips, checked }, slips],
    ['adverbs', { tab: 'write', slipsRange: slips, checked }, null],
    ['pacing', { tab: 'edit', checked }, null],
    ['adverbs', { tab: 'edit', checked, book: ['adverbs'] }, null],
    ['adverbs', { tab: 'edit', checked, book: ['passive'] }, checked],
    ['adverbs', { tab: 'edit', checked: null }, null],
  ];
  for (const [id, how, range] of cases) assert.deepEqual(call('proseRangeFor', id, how), range, `${id} ${JSON.stringify(how)}`);
  assert.equal(fn('proseRangeKey')('edit', null, { pass: 2 }, new Set(['adverbs'])),
    '["edit",null,{"pass":2,"scope":"scene","c":0,"s":0,"back":2},["adverbs"]]');
});

const RECORD = {
  chapterMarkers: [
    { type: 'chapter', label: 'Opening', wordCount: 0, source: 'heading' },
    { type: 'scene', label: '***', wordCount: 40, symbol: true },
    { type: 'chapter', label: 'Ada', wordCount: 100 },
    { type: 'scene', label: 'The storm', wordCount: 70 },
    { type: 'chapter', label: 'Last', wordCount: 120, toEnd: true },
  ],
  characterGenders: { 'Mr. Hale': 'm', Ann: 'f', Bad: 'q' },
  characterLinks: { aliases: { Ann: ['Annie', ''] }, family: [{ who: 'Ann', role: 'sister', of: 'Bo' }] },
  glossary: [{ word: 'Gloam', also: ['gloams'] }, { word: ' ' }],
  bookSettings: { setIn: 1890, readers: null },
  trackedCharacters: ['Ann', 'Bo'],
  trackedPlaces: ['Harrowgate'],
};

test('the options every check is given', () => {
  const options = call('proseAnalysisOptions', RECORD, { headings: ['Title'], italic: [{ start: 1, end: 3 }] }, { checks: ['doubled'] });
  assert.deepEqual(options, {
    chapters: [{ label: 'Opening', end: 0 }, { label: 'Ada', end: 100 }, { label: 'Last', end: Number.MAX_SAFE_INTEGER }],
    scenes: [40, 70],
    headings: ['Title', 'Opening', 'Ada', 'The storm', 'Last'],
    headingsKnown: true,
    italic: [{ start: 1, end: 3 }],
    genders: { 'Mr Hale': 'm', Ann: 'f' },
    aliases: { Ann: ['Annie', ''] },
    timeline: true,
    glossary: ['Gloam', 'gloams'],
    setIn: 1890,
    readers: null,
    leaveDialogue: true,
    grammarBeside: ['soundAlike', 'oneOrTwo'],
    grammarOff: false,
  });
  assert.equal(fn('proseHeadingsKnown')([], [{ label: 'Opening', wordCount: 0 }]), false);
  assert.equal(fn('proseHeadingsKnown')([' '], [{ label: 'Opening' }, { label: 'Ch 2', wordCount: 9 }]), true);
  assert.equal(fn('proseGenders')({}), null);
  assert.deepEqual(call('spellOwnWordsHere', RECORD), ['Ann', 'Bo', 'Harrowgate', 'Annie', 'Gloam', 'gloams']);
  const spell = call('proseOpts', 'spellCheck', { start: 1, end: 2 }, RECORD, {}, {});
  assert.deepEqual([spell.range, spell.ownWords, spell.family], [{ start: 1, end: 2 }, ['Ann', 'Bo', 'Harrowgate', 'Annie', 'Gloam', 'gloams'], RECORD.characterLinks.family]);
  assert.equal(call('proseOpts', 'outOfTime', null, RECORD, {}, {}).setIn, 1890);
  assert.deepEqual(call('proseOpts', 'notes', null, RECORD, {}, {}, { noteMarks: { open: '[[' } }).noteMarks, { open: '[[' });
  const a = fn('bookSignature')(RECORD, {}, 21);
  assert.notEqual(fn('bookSignature')({ ...RECORD, glossary: [] }, {}, 21), a);
  assert.notEqual(fn('bookSignature')(RECORD, {}, '21+r1'), a);
  assert.equal(fn('bookSignature')({ ...RECORD, trackedPlaces: [] }, {}, 21), a);
});

test('ignores: cleaned on load, keys and places kept last, checks ignored or turned on', () => {
  const many = Array.from({ length: 210 }, (_, i) => `k${i}`);
  const loaded = call('normalizeProseIgnores', { checks: ['adverbs', 5], items: { adverbs: [...many, null] }, on: 'x', here: { spacing: [] } });
  assert.deepEqual(loaded.checks, ['adverbs']);
  assert.equal(loaded.items.adverbs.length, 200);
  assert.equal(loaded.items.adverbs[0], 'k10');
  assert.deepEqual([loaded.on, loaded.here], [[], undefined]);
  let ig = call('ignoreProseItemIn', {}, 'telling', 'was angry');
  ig = call('ignoreProseItemIn', ig, 'telling', 'felt sad');
  ig = call('ignoreProseItemIn', ig, 'telling', 'was angry');
  assert.deepEqual(ig.items.telling, ['felt sad', 'was angry']);
  ig = call('restoreProseItemIn', call('restoreProseItemIn', ig, 'telling', 'felt sad'), 'telling', 'was angry');
  assert.deepEqual(ig.items, {});
  ig = call('ignoreProseHereIn', call('ignoreProseHereIn', ig, 'spacing', 'c1'), 'spacing', 'c2');
  assert.deepEqual(ig.here, { spacing: ['c1', 'c2'] });
  assert.equal(call('restoreProseHereIn', ig, 'spacing').here, undefined);
  // Off by default: ignoring takes it out of `on`, showing puts it in; any other goes in `checks`.
  assert.equal(fn('proseCheckOff')('inclusive', {}), true);
  const on = call('setProseCheckIgnoredIn', {}, 'inclusive', false);
  assert.deepEqual([on.on, fn('proseCheckOff')('inclusive', on)], [['inclusive'], false]);
  assert.deepEqual(call('setProseCheckIgnoredIn', on, 'inclusive', true).on, []);
  const off = call('setProseCheckIgnoredIn', {}, 'adverbs', true);
  assert.deepEqual([off.checks, fn('proseCheckOff')('adverbs', off)], [['adverbs'], true]);
  assert.deepEqual(call('setProseCheckIgnoredIn', off, 'adverbs', false).checks, []);
});

test('failure texts and the reasons failures are counted by', () => {
  assert.equal(fn('failureText')(new Error('Couldn\u2019t read it...  ')), 'Couldn\u2019t read it');
  assert.equal(fn('failureText')('not-open.'), 'not-open');
  assert.equal(fn('failureText')(null), 'unknown error');
  assert.equal(fn('failureText')({}, 'no text'), 'no text');
  const typeError = new TypeError('x is undefined');
  typeError.stack = 'TypeError: x is undefined\n    at run (quillbrook://app/ext/popup.js:2463:12)\n    at other (a.js:1:1)';
  const noPlace = new RangeError('too deep');
  noPlace.stack = 'RangeError: too deep';
  const longName = new ReferenceError('y');
  longName.stack = 'at f (https://x/ext/prose-analysis-with-a-long-name.js:123456789:987654321)';
  const cases = [
    [typeError, 'popup2463c12'], [noPlace, 'RangeError'], [longName, 'proseanalysiswit123456789c98765'.slice(0, 30)],
    ['Word isn\u2019t open', 'NotOpen'], ["Pages isn't open", 'NotOpen'], ['open it in Word to count it', 'NotOpen'],
    ['a broken zip archive', 'Unreadable'], ['Nothing tracked yet', 'NotTracked'], ['it was moved to X, counting it there', 'Moved'],
    ['the read took too long', 'TimedOut'], ['Accessibility is off', 'Permission'], ['NetworkError when fetching', 'Offline'],
    ['HTTP 401', 'Google'], ['document too large', 'TooBig'], ['the worker stopped', 'Worker'], ['something odd', 'Other'],
    ['', 'Unknown'], [new Error(''), 'Unknown'],
  ];
  for (const [error, reason] of cases) assert.equal(fn('failureReason')(error), reason, String(error));
});

test('the done line', () => {
  const at = new Date(2024, 4, 6, 9, 5).getTime();
  const line = (done, pass) => fn('proseDoneLine')(done, pass, 'en-GB');
  assert.equal(line({ label: 'Ada, scene 2', at, ms: 40, readMs: 10 }, 3), '\u2713 Checked Ada, scene 2 at 9:05, in under 0.1 s.');
  assert.equal(line({ label: 'Ada', at, ms: 1260, readMs: 420 }, 2), '\u2713 Checked Ada at 9:05, in 1.3 s (0.4 s of it reading the document).');
  assert.equal(line({ label: 'Ada', at, ms: 2000, readMs: 99 }, 1), '\u2713 Checked the whole book at 9:05, in 2.0 s.');
});
