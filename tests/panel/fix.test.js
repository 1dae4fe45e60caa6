'use strict';
// Fix, the pure parts: what a chip is fixed with, why a Fix failed and the
// name it is counted by, the Fix note's timers on a virtual clock, how often
// the editor is asked whether Fix can work, each edit's target named by its
// key, the read-back of a stronger verb, and what the bar offers.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

// A clock the page's timers run on: time moves only when the test says so.
function virtualClock() {
  let now = 0;
  let seq = 0;
  const timers = new Map();
  return {
    setTimeout(fn, ms) {
      timers.set(++seq, { at: now + ms, fn });
      return seq;
    },
    clearTimeout(id) {
      timers.delete(id);
    },
    advance(ms) {
      now += ms;
      for (const [id, t] of [...timers].sort((a, b) => a[1].at - b[1].at)) {
        if (t.at <= now && timers.has(id)) {
          timers.delete(id);
          t.fn();
        }
      }
    },
  };
}

const clock = virtualClock();
// The report on screen, as the checks' panel would hand it.
const onScreen = {};
const page = loadPage([
  'ext/stats.js', 'ext/util.js', 'ext/prose-analysis.js', 'ext/prose-scopes.js', 'ext/site.js', 'ext/prose-report.js', 'ext/findings.js',
], {
  globals: {
    setTimeout: clock.setTimeout, clearTimeout: clock.clearTimeout,
    document: { getElementById: () => null }, CustomEvent: class { constructor(type, init) { this.detail = init.detail; } }, dispatchEvent: () => true,
    shownCheckResult: (check) => onScreen[check], proseStoredReport: () => null,
  },
});
const fn = (name) => page.get(name);

const QUOTES = {
  'straight-double-open': ['\u201c', '" \u2192 \u201c (opening)'],
  'straight-apostrophe': ['\u2019', 'don\'t \u2192 don\u2019t (apostrophe or closing)'],
  'curly-double': ['"', '\u201c \u201d \u2192 "'],
};

test('a chip\'s fix comes from the result on screen, else the whole book\'s; quotation marks by their table', () => {
  const shown = { others: { teh: 'the' }, exact: true };
  const book = { others: { teh: 'tea', recieve: 'receive' }, pair: true };
  const cases = [
    ['spelling', 'teh', shown, book, null, { check: 'spelling', key: 'teh', with: 'the', exact: true, pair: false }],
    ['spelling', 'recieve', shown, book, null, { check: 'spelling', key: 'recieve', with: 'receive', exact: false, pair: true }],
    ['spelling', 'colour', shown, book, null, null],
    ['doubled', 'the the', undefined, undefined, null, null],
    ['doubled', 'the the', { others: { 'the the': '' } }, undefined, null, null],
    ['dialogueQuotes', '\u2018', { others: { '\u2018': '\u201c\u201d' }, pair: true }, undefined, null,
      { check: 'dialogueQuotes', key: '\u2018', with: '\u201c\u201d', exact: false, pair: true }],
    ['quoteMarks', 'all', { others: { all: 'each' } }, undefined, QUOTES, {
      check: 'quoteMarks', key: 'all', with: 'each', exact: true, pair: false,
      map: { 'straight-double-open': '\u201c', 'straight-apostrophe': '\u2019', 'curly-double': '"' },
    }],
    // Without the marks' table there is nothing to put in.
    ['quoteMarks', 'all', { others: { all: 'each' } }, undefined, null, null],
    ['quoteMarks', 'straight-apostrophe', { others: { all: 'each' } }, undefined, QUOTES, null],
  ];
  for (const [check, key, s, b, table, expected] of cases) {
    assert.deepEqual(plain(fn('fixReplacementIn')(check, key, s, b, table)), expected, `${check} ${key}`);
  }
});

test('while a stronger verb is put in or taken back, that is the only fix for its key', () => {
  onScreen.adverbs = { others: { '#try slowly': 'softly' } };
  const verb = { check: 'adverbs', key: '#try slowly', verb: 1, with: 'strolled', at: 4 };
  const raw = { check: 'adverbs', key: '#try slowly', raw: [{ start: 4, end: 12, from: 'strolled', with: 'walked slowly' }], with: '' };
  for (const fix of [verb, raw]) {
    fn('verbFixOn')('#try slowly', fix, 'She walked slowly.');
    assert.deepEqual(plain(fn('fixFor')('adverbs', '#try slowly')), fix);
    assert.equal(fn('fixFor')('adverbs', '#try quickly'), null);
    fn('verbFixOff')();
  }
  assert.equal(fn('fixFor')('adverbs', '#try slowly').with, 'softly');
});

test('why a Fix failed, and the name it is counted by', () => {
  const cases = [
    [{ stopped: 'not-open', done: [] }, 'NotOpen'],
    [{ stopped: 'automation' }, 'Automation'],
    [{ stopped: null, error: 'not-running' }, 'NotRunning'],
    [{ stopped: 'Word is not open' }, 'Error'],
    [{ stopped: 'x' }, 'Error'],
    [{ stopped: 'a-very-long-reason-word' }, 'Error'],
    [{ stopped: 'tracking', done: ['a'] }, 'Tracking'],
    [{ error: { code: 5 } }, 'Error'],
    [{ stopped: null, done: ['teh\u00000'], saved: false }, 'Unsaved'],
    [{ done: [], refused: [{ why: 'tracked changes' }] }, 'Refused'],
    [{ done: [], refused: [] }, 'Nothing'],
    [null, 'Nothing'],
  ];
  for (const [answer, expected] of cases) assert.equal(fn('wordFixReason')(answer), expected, JSON.stringify(answer));
  const names = [
    ['Word', 'NotOpen', 'WordNotOpen'],
    ['LibreOffice', 'Unsaved', 'LibreOfficeUnsaved'],
    ['Scrivener 3', 'Refused', 'Scrivener3Refused'],
    ['LibreOffice Writer', 'AVeryLongReasonWordHere', 'LibreOfficeWriterAVeryLongReas'],
  ];
  for (const [editor, reason, expected] of names) assert.equal(fn('fixFailureName')(editor, reason), expected);
});

test('the first Fix in each editor asks its own question, kept per kind', () => {
  assert.equal(fn('fixAgreedKey')('docx'), 'wordFixAgreed');
  assert.equal(fn('fixAgreedKey')('scrivener'), 'scrivenerFixAgreed');
  assert.equal(fn('fixAgreedKey')('odt'), 'odtFixAgreed');
  assert.match(fn('fixQuestion')('Word'), /^Fix changes your document in Word itself.*\n\nWord has to have the document open\. Quillbrook saves it afterwards only when/s);
  assert.match(fn('fixQuestion')('Scrivener'), /^Fix changes your project in Scrivener itself.*\n\nScrivener has to have the project open\. Quillbrook saves it afterwards\.$/s);
  assert.equal(fn('fixQuestion')('LibreOffice'), 'Fix changes your document in LibreOffice itself, like typing it there, and LibreOffice\u2019s own Undo '
    + 'takes it back.\n\nLibreOffice has to have it open. Quillbrook saves it afterwards.');
  assert.equal(fn('fixKindOf')('https://documents.quillbrook.invalid/docx/%2Fhome%2Fa.docx'), 'docx');
  assert.equal(fn('fixKindOf')('not an address'), '');
});

test('the Fix note goes by itself after 12 s, or 30 s with an Undo or an action; others stay until replaced', () => {
  const note = () => plain(page.get('fixNote'));
  const cases = [
    // [text, undo, action, kind, still up just before, gone at]
    ['Fixed 2 in Word and saved.', false, null, '', 11999, 12000],
    ['\u201cwalked slowly\u201d is now \u201cstrolled\u201d.', true, null, '', 29999, 30000],
    ['Word has to be running.', false, { label: 'Open it', run() {} }, '', 29999, 30000],
  ];
  for (const [text, undo, action, kind, before, at] of cases) {
    fn('showFixNote')(text, undo, action, kind);
    clock.advance(before);
    assert.equal(note() && note().text, text, `${text} up at ${before} ms`);
    clock.advance(at - before);
    assert.equal(note(), null, `${text} gone at ${at} ms`);
  }
  const staying = [
    ['Fixing in Word\u2026', ''], ['Word isn\u2019t running.', 'ready'], ['Quillbrook can\u2019t mark findings here.', 'marks'],
  ];
  for (const [text, kind] of staying) {
    fn('showFixNote')(text, false, null, kind);
    clock.advance(10 * 60 * 1000);
    assert.equal(note().text, text, `${kind || 'work under way'} stays`);
  }
  // A note replaced early does not take its successor down with its timer.
  fn('showFixNote')('First.', false, null, '');
  clock.advance(6000);
  fn('showFixNote')('Second.', false, null, '');
  clock.advance(6000);
  assert.equal(note().text, 'Second.');
  clock.advance(6000);
  assert.equal(note(), null);
  fn('showFixNote')('Fixing in Word\u2026');
  fn('showFixNote')('');
  assert.equal(note(), null);
});

test('the editor is asked whether Fix can work at most every 20 s', () => {
  const due = fn('fixReadyDue');
  assert.equal(due(null, 5), true);
  for (const [at, now, expected] of [[1000, 1000, false], [1000, 20999, false], [1000, 21000, true], [1000, 90000, true]]) {
    assert.equal(due({ at, why: 'not-open' }, now), expected, `asked at ${at}, now ${now}`);
  }
});

test('each edit\'s target is named by its key and a NUL; the read-back must be exact', () => {
  const edits = [{ start: 4, end: 7, with: 'the', target: 0 }, { start: 20, end: 23, with: 'the', target: 2 }];
  assert.deepEqual(plain(fn('fixTargetsNamed')('teh', edits)).map((e) => e.target), ['teh\u00000', 'teh\u00002']);
  const before = 'She walked slowly home.';
  const cases = [
    ['She strolled home.', true], ['She strolled  home.', false], ['She Strolled home.', false], [before, false],
  ];
  for (const [after, expected] of cases) assert.equal(fn('fixReadBack')(before, after, 4, 17, 'strolled'), expected, after);
});

test('the place fixed is the one the bar shows, even after its cursor wrapped past the last', () => {
  const cursors = new Map();
  const id = fn('findingId')('spelling', 'teh', null);
  // Three clicks on a chip of two places: the first, the second, the first again.
  const shown = [0, 1, 2].map(() => fn('placeIndex')(fn('cursorStep')(cursors, id), 2));
  assert.deepEqual(shown, [0, 1, 0]);
  // The raw cursor is now 3: its "− 1" would be 2, past the last of two places.
  assert.equal(cursors.get(id), 3);
  const text = 'Teh cat sat. She saw teh dog.';
  const targets = [{ start: 0, end: 3, keys: ['teh'] }, { start: 21, end: 24, keys: ['teh'] }];
  const fix = { check: 'spelling', key: 'teh', with: 'the' };
  const index = shown[2];
  const edits = plain(fn('replacementEdits')(text, [targets[fn('placeIndex')(index, 2)]], fix));
  assert.deepEqual(edits, [{ start: 0, end: 3, with: 'The', target: 0 }]);
});

test('the bar: Fix for a single finding with a fix, the verbs as buttons or as "Try …"', () => {
  const adverb = {
    check: 'adverbs', key: fn('ALL_FINDINGS'), needle: null, index: 0, total: 3, fixed: false,
    edit: { start: 4, end: 17, choices: ['strolled', 'ambled'], lead: 'walked slowly' },
  };
  const facts = fn('fixBarFactsIn');
  const cases = [
    ['no Fix here: the verbs as a note', adverb, { change: false, fix: false }, false, false,
      { canFix: false, canUndo: false, tries: [], triesNote: 'Try strolled, ambled', lead: 'walked slowly' }],
    ['Fix here: the verbs as buttons', adverb, { change: true, fix: false }, false, false,
      { canFix: false, canUndo: false, tries: ['strolled', 'ambled'], triesNote: '', lead: 'walked slowly' }],
    ['a Fix note is the bar\'s: its Undo, no verbs', { ...adverb, fixed: true }, { change: true, fix: false }, true, true,
      { canFix: false, canUndo: true, tries: [], triesNote: '', lead: '' }],
    ['a chip\'s single finding with a fix', { check: 'spelling', key: 'teh', needle: null, fixed: false }, { change: true, fix: true }, false, false,
      { canFix: true, canUndo: false, tries: [], triesNote: '', lead: '' }],
    ['every finding of a check is not one finding', { check: 'spelling', key: fn('ALL_FINDINGS'), fixed: false }, { change: true, fix: true }, false, false,
      { canFix: false, canUndo: false, tries: [], triesNote: '', lead: '' }],
    ['a sample is not one finding', { check: 'spelling', key: null, needle: 'teh cat', fixed: false }, { change: true, fix: true }, false, false,
      { canFix: false, canUndo: false, tries: [], triesNote: '', lead: '' }],
  ];
  for (const [name, f, can, noteUp, undoable, expected] of cases) assert.deepEqual(plain(facts(f, can, noteUp, undoable)), expected, name);
  const content = plain(fn('findingBarContent')({ ...adverb, title: 'Adverbs', label: 'slowly', note: 'walked slowly: try strolled' }, null,
    facts(adverb, { change: false, fix: false }, false, false)));
  assert.equal(content.note, 'Try strolled, ambled');
  assert.equal(content.label, 'walked slowly');
  assert.equal(content.canFix, false);
  // Why the marks can't be shown stays above the report; the bar names the verbs. A note of Fix's own comes first.
  const withNote = (n) => plain(fn('findingBarContent')({ ...adverb, title: 'Adverbs', label: 'slowly', note: '' }, n,
    facts(adverb, { change: false, fix: false }, true, false))).note;
  assert.equal(withNote({ text: 'Quillbrook can\u2019t mark findings here.', kind: 'marks', left: false }), 'Try strolled, ambled');
  assert.equal(withNote({ text: 'Fixed 1 in Pages and saved.', kind: '', left: false }), 'Fixed 1 in Pages and saved.');
  // Every place fixed: the note is the bar's title, nothing to step through.
  const done = plain(fn('findingBarContent')({ ...adverb, title: 'Spelling', fixed: true, total: 0 }, { text: 'Fixed 1 in Word.', left: false }, null));
  assert.equal(done.title, 'Fixed 1 in Word.');
  assert.equal(done.at, 0);
  assert.equal(done.note, '');
});
