'use strict';
// The Places and Glossary cards' rules: the line of places one lies inside,
// the places a place may be put inside (never a circle), a place typed in,
// the chapters set by hand, the reasons a chapter's place is given, a pasted
// glossary, words added to the glossary, forms merged into one entry, and
// the entries' texts. Places and words are invented.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js', 'ext/doc-state.js',
  'ext/glossary-places.js']);
const fn = (name) => page.get(name);
const call = (name, ...args) => plain(fn(name)(...args));

test('a place\u2019s line follows what it lies inside and stops at a repeat', () => {
  const rows = [
    [{ Kitchen: 'Hall', Hall: 'Harrowgate' }, 'Kitchen', ['Kitchen', 'Hall', 'Harrowgate']],
    [{ Kitchen: 'Hall', Hall: 'Harrowgate' }, 'Quay', ['Quay']],
    [{ Mill: 'Weir', Weir: 'Mill' }, 'Mill', ['Mill', 'Weir']],
    [{ Mill: 'Mill' }, 'Mill', ['Mill']],
  ];
  for (const [inside, place, line] of rows) assert.deepEqual(call('placeLineIn', inside, place), line, place);
});

test('a place may be put inside any other tracked place but its own inner ones', () => {
  const tracked = ['Harrowgate', 'Hall', 'Kitchen', 'Quay'];
  const inside = { Kitchen: 'Hall', Hall: 'Harrowgate' };
  const rows = [
    ['Hall', ['Harrowgate', 'Quay']],
    ['Harrowgate', ['Quay']],
    ['Kitchen', ['Harrowgate', 'Hall', 'Quay']],
    ['Quay', ['Harrowgate', 'Hall', 'Kitchen']],
  ];
  for (const [place, choices] of rows) assert.deepEqual(call('placeInsideChoices', tracked, inside, place), choices, place);
});

test('a place typed in loses its spaces and a leading "the"', () => {
  const rows = [['  the Crown ', 'Crown'], ['The Hall', 'Hall'], ['THE  Quay', 'Quay'], ['Theatre Royal', 'Theatre Royal'], ['   ', '']];
  for (const [typed, place] of rows) assert.equal(fn('placeTyped')(typed), place, typed);
  assert.deepEqual(call('placeAlsoTyped', ' the Hall, Manor ,, Hall ,the Hall'), ['the Hall', 'Manor', 'Hall']);
});

test('chapters set by hand count only with "none" or a place still tracked', () => {
  const details = { inside: { Hall: 'Harrowgate' }, also: { Hall: ['Manor'] }, set: { One: 'Harrowgate', Two: 'none', Three: 'Gone' } };
  assert.deepEqual(call('placeOpts', ['One', 'Two', 'Three'], { details, tracked: ['Harrowgate', 'Hall'] }),
    { inside: details.inside, also: details.also, guess: true, set: { 0: 'Harrowgate', 1: 'none' } });
  // The chapter set to a place no longer tracked is worked out from its text.
  const text = 'They waited at Harrowgate all day. Then the rain came.\nThey stayed in the Hall and slept in the Hall.';
  const cut = text.indexOf('\n');
  const parts = [{ start: 0, end: cut }, { start: cut, end: text.length }];
  const opts = fn('placeOpts')(['One', 'Two'], { details: { set: { Two: 'Gone' } }, tracked: ['Harrowgate', 'Hall'] });
  const by = plain(fn('placesByPart')(text, ['Harrowgate', 'Hall'], parts, opts));
  assert.deepEqual(by.map((r) => [r.main, r.set === true]), [['Harrowgate', false], ['Hall', false]]);
});

test('each chapter\u2019s answer and the reason its tooltip gives', () => {
  const rows = [
    [{ main: 'Hall', set: true }, 'Hall', 'You set this by hand'],
    [{ main: null, set: true }, 'No place', 'You set this by hand'],
    [{ main: null }, 'No clear place', 'No place is clear from this chapter'],
    [{ main: 'Dunes', guess: 'landscape', landscape: 'desert' }, 'Dunes?',
      'A guess, by the scenery: its desert words (sand, dunes, heat\u2026) fit Dunes, the only desert place it mentions'],
    [{ main: 'Quay', guess: 'before' }, 'Quay?', 'A guess: where the last chapter ended, and nothing here says otherwise'],
    [{ main: 'Quay' }, 'Quay', 'Named in this chapter'],
  ];
  for (const [result, answer, reason] of rows) {
    assert.equal(fn('placeShownAnswer')(result), answer, JSON.stringify(result));
    assert.equal(fn('placeReason')(result), reason, JSON.stringify(result));
  }
});

// ---- the glossary ----

test('a pasted glossary: a colon, spaced dashes of each kind, or the whole line as a word', () => {
  const pasted = [
    'glimmerstone: a stone that glows',
    'marrowfin \u2013 a fish of the north',
    'skiff \u2014 a small boat',
    'well-known - famous',
    '',
    'Brannock',
    'tide-line',
  ].join('\n');
  assert.deepEqual(call('glossaryPasted', pasted), [
    { word: 'glimmerstone', def: 'a stone that glows' },
    { word: 'marrowfin', def: 'a fish of the north' },
    { word: 'skiff', def: 'a small boat' },
    { word: 'well-known', def: 'famous' },
    { word: 'Brannock', def: '' },
    { word: 'tide-line', def: '' },
  ]);
});

test('a word to add is cleaned and cut, and refused when empty, wordless or there already', () => {
  const list = [{ word: 'Glimmer', def: '', accepted: false }];
  const rows = [
    ['  Glimmer   stone ', 'Glimmer stone'],
    ['', null],
    ['--- ...', null],
    ['glimmer', null],
    ['42', '42'],
    ['x'.repeat(61), 'x'.repeat(60)],
  ];
  for (const [word, added] of rows) assert.equal(fn('glossaryWordToAdd')(list, word), added, word);
  assert.deepEqual(call('glossaryWords', [{ word: 'skimming', also: ['skimmed', 'skims'] }, { word: 'Glimmer' }]),
    ['skimming', 'skimmed', 'skims', 'Glimmer']);
});

test('forms merge into their word\u2019s entry, keeping the accepted meaning; the writer\u2019s own forms are left alone', () => {
  const found = [{ word: 'skimming', count: 4, also: ['skimmed'] }];
  const rows = [
    // An -ing word ticked while its past form is a separate entry with the writer's meaning.
    [[{ word: 'skimmed', def: 'flew low', accepted: true }, { word: 'skimming', def: 'the book\u2019s guess', accepted: false }],
      [{ word: 'skimming', def: 'flew low', accepted: true, also: ['skimmed'] }], true],
    // No accepted meaning: the main word's is kept.
    [[{ word: 'skimmed', def: 'a', accepted: false }, { word: 'skimming', def: 'b', accepted: false }],
      [{ word: 'skimming', def: 'b', accepted: false, also: ['skimmed'] }], true],
    // The entry alone gains its forms.
    [[{ word: 'Glimmer', def: '', accepted: false }, { word: 'skimming', def: '', accepted: false }],
      [{ word: 'Glimmer', def: '', accepted: false }, { word: 'skimming', def: '', accepted: false, also: ['skimmed'] }], true],
    // Forms of the writer's own: left alone.
    [[{ word: 'skimming', def: 'x', accepted: true, also: ['skims'] }, { word: 'skimmed', def: '', accepted: false }],
      [{ word: 'skimming', def: 'x', accepted: true, also: ['skims'] }, { word: 'skimmed', def: '', accepted: false }], false],
    // Already one entry with these forms.
    [[{ word: 'skimming', def: 'x', accepted: true, also: ['skimmed'] }],
      [{ word: 'skimming', def: 'x', accepted: true, also: ['skimmed'] }], false],
  ];
  for (const [glossary, list, changed] of rows) {
    assert.deepEqual(call('glossaryWithForms', glossary, found), { list, changed }, JSON.stringify(glossary));
  }
});

test('an entry\u2019s state and its book sentence cut past 220 characters', () => {
  const rows = [
    [{ word: 'a', def: 'mine', accepted: true }, 'the book says', '\u2713 Yours'],
    [{ word: 'a', def: 'kept', accepted: false }, '', 'Suggested'],
    [{ word: 'a', def: '', accepted: false }, 'the book says', 'Suggested'],
    [{ word: 'a', def: '', accepted: false }, '', 'No meaning yet'],
  ];
  for (const [entry, suggestion, state] of rows) assert.equal(fn('glossaryStateText')(entry, suggestion), state, JSON.stringify([entry, suggestion]));
  const x = (n) => 'x'.repeat(n);
  assert.equal(fn('glossarySentenceShown')(x(220)), x(220));
  assert.equal(fn('glossarySentenceShown')(x(221)), `${x(218)}\u2026`);
});
