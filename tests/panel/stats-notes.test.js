'use strict';
// Notes to self: cleaning the marks, finding notes, leaving them out of the
// count, moving today's start when the setting changes, and guessing notes
// the writer leaves in other marks.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/util.js']);
const cleanNoteMarks = page.get('cleanNoteMarks');
const noteRanges = page.get('noteRanges');
const withoutNotes = page.get('withoutNotes');
const notesSig = page.get('notesSig');
const notedCounts = page.get('notedCounts');
const notedCountsOfLines = page.get('notedCountsOfLines');
const applyNoteMarks = page.get('applyNoteMarks');
const noteMarkGuess = page.get('noteMarkGuess');
const wordsTodayFromState = page.get('wordsTodayFromState');
const recordWriteTotal = page.get('recordWriteTotal');

const ON = { on: true, open: '[[', close: ']]' };
const ON_SIG = '[[\u0001]]';

test('note marks are cleaned', () => {
  const cases = [
    [undefined, { on: false, open: '[[', close: ']]' }],
    [{ on: true, open: ' (( ', close: ' )) ' }, { on: true, open: '((', close: '))' }],
    [{ on: 'true', open: '%%', close: '%%' }, { on: false, open: '%%', close: '%%' }],
    [{ on: true, open: '<!--', close: '' }, { on: true, open: '[[', close: ']]' }],
    [{ on: true, open: '', close: '}}' }, { on: true, open: '[[', close: ']]' }],
    [{ open: '   ', close: 'x' }, { on: false, open: '[[', close: ']]' }],
    [{ open: 5, close: ']]' }, { on: false, open: '[[', close: ']]' }],
    [{ open: '123456789', close: 'abcdefghij' }, { on: false, open: '12345678', close: 'abcdefgh' }],
  ];
  for (const [marks, expected] of cases) {
    assert.deepEqual(plain(cleanNoteMarks(marks)), expected, JSON.stringify(marks));
  }
});

test('notes are found in reading order', () => {
  const cases = [
    ['one note', 'a [[b c]] d', ON, [[2, 9]]],
    ['a second open mark starts the note again', '[[x [[y]] z', ON, [[4, 9]]],
    ['a note never closed is no note', '[[never closed', ON, []],
    ['no open mark', 'no notes ]] here', ON, []],
    ['notes side by side', '[[a]][[b]]', ON, [[0, 5], [5, 10]]],
    ['a note over two paragraphs', '[[a\nb]] c', ON, [[0, 7]]],
    ['a stray close mark and a last open one', '[[a]] ]] [[b', ON, [[0, 5]]],
    ['one mark for both ends', 'x %%note%% y %%z', { open: '%%', close: '%%' }, [[2, 10]]],
    ['where both marks begin inside a note, the close mark wins', '<a<<b', { open: '<', close: '<<' }, [[0, 4]]],
    ['offsets count UTF-16 code units', '\u{1f600}[[x]]', ON, [[2, 7]]],
    ['an empty mark finds nothing', '[[a]]', { open: '', close: ']]' }, []],
  ];
  for (const [name, text, marks, ranges] of cases) {
    assert.deepEqual(plain(noteRanges(text, marks)), ranges.map(([start, end]) => ({ start, end })), name);
  }
});

test('each note is replaced by one space', () => {
  assert.equal(withoutNotes('one [[two three]] four', ON), 'one   four');
  assert.equal(withoutNotes('end[[note]]start', ON), 'end start');
  assert.equal(withoutNotes('[[a]][[b]]', ON), '  ');
  assert.equal(withoutNotes('no notes', ON), 'no notes');
});

test('the notes signature names the marks only while notes are left out', () => {
  assert.equal(notesSig({ on: false }), '');
  assert.equal(notesSig({ on: true }), ON_SIG);
  assert.equal(notesSig({ on: true, open: '((', close: '))' }), '((\u0001))');
  assert.equal(notesSig({ on: true, open: 'x', close: '' }), ON_SIG);
});

test('notes come out of the count only when switched on', () => {
  const cases = [
    ['a two-word note then one word', '[[two words]] one', ON, { raw: 3, noted: 1, total: 1 }],
    ['the same with notes counted', '[[two words]] one', { on: false }, { raw: 3, noted: 1, total: 3 }],
    ['the note runs from the second open mark', '[[ alpha [[ beta ]] gamma', ON, { raw: 3, noted: 2, total: 2 }],
    ['an open mark never closed counts as text', '[[ open never closed', ON, { raw: 3, noted: 3, total: 3 }],
    ['no open mark in the text', 'plain ]] text', ON, { raw: 2, noted: 2, total: 2 }],
    ['one empty mark falls back to the default marks', '[[gone]] kept ((also kept))',
      { on: true, open: '((', close: '' }, { raw: 4, noted: 3, total: 3 }],
  ];
  for (const [name, text, marks, counts] of cases) {
    assert.deepEqual(plain(notedCounts(text, marks)), counts, name);
  }
  assert.deepEqual(plain(notedCounts('x [[y]] z', ON, (t) => t.length)), { raw: 9, noted: 5, total: 5 },
    'a given counting function is used for both counts');
});

test('lines count as the text they make joined by line breaks', () => {
  const cases = [
    ['words at both ends of lines', ['one two', 'three', '', 'four-five six'], ON],
    ['Han beside the line break', ['\u4e2d\u6587', '\u65e5\u672c\u8a9e text', 'x\u4e00'], ON],
    ['a surrogate half at a line end', ['ab\ud83d', '\ude00cd', '\ud83d\ude00 ok'], { on: false }],
    ['a note over three lines', ['start [[a note', 'on and on', 'still]] end'], ON],
    ['the same with notes counted', ['start [[a note', 'on and on', 'still]] end'], { on: false }],
    ['a note never closed', ['[[ open', 'more words'], ON],
    ['a close mark only', ['plain ]] text', 'more'], ON],
    ['open marks made of a line break', ['a ((', '(( b', 'c )) d'], { on: true, open: '(\n(', close: '))' }],
    ['no lines', [], ON],
  ];
  for (const [name, lines, marks] of cases) {
    assert.deepEqual(plain(notedCountsOfLines(lines, marks)), plain(notedCounts(lines.join('\n'), marks)), name);
  }
});

const TODAY = '2024-05-02';

function writingRecord() {
  return {
    history: { '2024-05-01': 1000, [TODAY]: 1100 },
    writeStartDate: TODAY, writeStartValue: 1000, writeStartFrom: '2024-05-01',
  };
}

test('switching notes on moves today\'s start and total by the note, not words today', () => {
  const record = writingRecord();
  assert.equal(wordsTodayFromState(record, TODAY), 100);
  assert.equal(applyNoteMarks(record, ON, { raw: 1100, noted: 1060, total: 1060 }, TODAY), true);
  assert.equal(record.writeStartValue, 960);
  assert.equal(record.history[TODAY], 1060);
  assert.equal(record.notesSig, ON_SIG);
  assert.equal(wordsTodayFromState(record, TODAY), 100);
});

test('switching notes off again moves them back and forgets the signature', () => {
  const record = { ...writingRecord(), writeStartValue: 960, history: { '2024-05-01': 1000, [TODAY]: 1060 }, notesSig: ON_SIG };
  assert.equal(applyNoteMarks(record, { on: false }, { raw: 1100, noted: 1060, total: 1100 }, TODAY), true);
  assert.equal(record.writeStartValue, 1000);
  assert.equal(record.history[TODAY], 1100);
  assert.equal('notesSig' in record, false);
});

test('after other marks, the count before is today\'s total', () => {
  const record = { ...writingRecord(), notesSig: '((\u0001))' };
  assert.equal(applyNoteMarks(record, ON, { raw: 1100, noted: 1050, total: 1050 }, TODAY), true);
  assert.equal(record.writeStartValue, 950);
  assert.equal(record.history[TODAY], 1050);
  assert.equal(record.notesSig, ON_SIG);
});

test('a document whose start is 0 today keeps 0', () => {
  const record = { history: { [TODAY]: 300 }, writeStartDate: TODAY, writeStartValue: 0 };
  applyNoteMarks(record, ON, { raw: 300, noted: 260, total: 260 }, TODAY);
  assert.equal(record.writeStartValue, 0);
  assert.equal(record.history[TODAY], 260);
  applyNoteMarks(record, { on: false }, { raw: 300, noted: 260, total: 300 }, TODAY);
  assert.equal(record.writeStartValue, 0, 'switched off again');
  assert.equal(record.history[TODAY], 300);
});

test('before today\'s first count, today\'s start is set from the day before and the note', () => {
  const record = {
    history: { '2024-05-01': 1000 }, writeStartDate: '2024-05-01', writeStartValue: 900, writeStartFrom: '2024-04-30',
  };
  applyNoteMarks(record, ON, { raw: 1000, noted: 960, total: 960 }, TODAY);
  assert.deepEqual(plain(record), {
    history: { '2024-05-01': 1000 }, writeStartDate: TODAY, writeStartValue: 960, writeStartFrom: '2024-05-01',
    notesSig: ON_SIG,
  });
  // The first count of the day, now without the note, is no writing.
  recordWriteTotal(record, 960, TODAY);
  assert.equal(wordsTodayFromState(record, TODAY), 0);
});

test('held words of today follow the note out of the count', () => {
  const record = {
    history: { [TODAY]: 500 }, writeStartDate: TODAY, writeStartValue: 0,
    jumps: { [TODAY]: [{ w: 450, at: 1, to: 500 }, { w: 3 }] },
  };
  applyNoteMarks(record, ON, { raw: 500, noted: 100, total: 100 }, TODAY);
  assert.deepEqual(plain(record.jumps), { [TODAY]: [{ w: 100, at: 1, to: 100 }, { w: 3 }] });
});

test('a setting that changes nothing in the count only updates the signature', () => {
  const cases = [
    ['the note holds no words', writingRecord(), { raw: 1100, noted: 1100, total: 1100 }],
    ['a record without history', { history: {} }, { raw: 40, noted: 20, total: 20 }],
  ];
  for (const [name, record, counts] of cases) {
    const before = plain(record);
    assert.equal(applyNoteMarks(record, ON, counts, TODAY), true, name);
    assert.deepEqual(plain(record), { ...before, notesSig: ON_SIG }, name);
  }
  const counted = { ...writingRecord(), notesSig: ON_SIG };
  assert.equal(applyNoteMarks(counted, ON, { raw: 1100, noted: 1060, total: 1060 }, TODAY), false,
    'already counted under these marks');
  assert.equal(counted.writeStartValue, 1000);
});

test('notes in other marks are guessed', () => {
  const cases = [
    ['braces', 'One {note one} two {note two} three', ON, [], { open: '{', close: '}', n: 2, words: 4 }],
    ['a single note is not enough', 'One {note} two', ON, [], null],
    ['a refused pair is not offered', 'One {note one} two {note two}', ON, ['{ }'], null],
    ['a note over a line break does not count', '{a\nb} {c} {d}', ON, [], { open: '{', close: '}', n: 2, words: 2 }],
    ['a note without words does not count', '{ } {!!} {x} {y}', ON, [], { open: '{', close: '}', n: 2, words: 2 }],
    ['no more notes than the writer\'s own', '[[a]] [[b]] {c} {d}', ON, [], null],
    ['more notes than the writer\'s own', '[[a]] [[b]] {c} {d} {e}', ON, [], { open: '{', close: '}', n: 3, words: 3 }],
    ['a tie goes to the earlier pair', '[x] [y] <<p>> <<q>>', ON, [], { open: '[', close: ']', n: 2, words: 2 }],
    ['the pair with most notes wins', '[x] [y] <<p>> <<q>> <<r>>', ON, [], { open: '<<', close: '>>', n: 3, words: 3 }],
    ['the writer\'s own pair is never guessed', '{a} {b}', { open: '{', close: '}' }, [], null],
    ['notes inside the writer\'s own notes are not guessed', '<<[x] [y]>> [z]', { open: '<<', close: '>>' }, [], null],
    ['double brackets when the writer uses other marks', '[[a b]] [[c]]', { open: '((', close: '))' }, [],
      { open: '[[', close: ']]', n: 2, words: 3 }],
  ];
  for (const [name, text, marks, refused, guess] of cases) {
    assert.deepEqual(plain(noteMarkGuess(text, marks, refused)), guess, name);
  }
});
