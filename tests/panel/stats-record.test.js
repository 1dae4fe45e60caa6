'use strict';
// Today's start, words today, jumps (words that came in at once) and recording
// a new total into a document's record.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

let clock = 0;
const page = loadPage(['ext/stats.js', 'ext/util.js'], { now: () => clock });
const fn = (name) => page.get(name);

const D1 = '2024-05-01';
const D2 = '2024-05-02';
const D3 = '2024-05-03';
const MIN = 60 * 1000;

test('the start comes from the latest earlier day', () => {
  const map = { '2024-05-01': 10, '2024-05-03': 30, '2024-05-05': 50 };
  const cases = [
    // [map, today, baseline, prior day]
    [map, '2024-05-04', 30, '2024-05-03'],
    [map, '2024-05-03', 10, '2024-05-01'],
    [map, '2024-05-10', 50, '2024-05-05'],
    [map, '2024-05-01', 7, ''],
    [{}, '2024-05-01', 7, ''],
    [{ '2024-05-01': 10, '2024-05-03': null }, '2024-05-04', 7, '2024-05-03'],
  ];
  for (const [m, today, baseline, prior] of cases) {
    assert.equal(fn('baselineFromHistory')(m, today, 7), baseline, `baseline ${today}`);
    assert.equal(fn('priorDayIn')(m, today), prior, `prior ${today}`);
  }
});

test('a day synced from another computer moves today\'s start', () => {
  const synced = () => ({
    history: { [D1]: 1000, [D2]: 1200, [D3]: 1250 },
    writeStartDate: D3, writeStartValue: 1000, writeStartFrom: D1,
    writeActivityHistory: { [D3]: true },
  });
  const cases = [
    ['the write start moves to the synced day', synced(), true,
      { writeStartValue: 1200, writeStartFrom: D2, writeActivityHistory: { [D3]: true } }],
    ['today\'s mark goes when today no longer rises above the start',
      { ...synced(), history: { [D1]: 1000, [D2]: 1200, [D3]: 1150 } }, true,
      { writeStartValue: 1200, writeStartFrom: D2, writeActivityHistory: {} }],
    ['a start taken at the day\'s first count moves too', { ...synced(), writeStartFrom: '' }, true,
      { writeStartValue: 1200, writeStartFrom: D2 }],
    ['the edit start moves alike', {
      ...synced(), writeStartValue: 1200, writeStartFrom: D2,
      editHistory: { [D2]: 40 }, editStartDate: D3, editStartValue: 10, editStartFrom: D1,
    }, true, { writeStartValue: 1200, editStartValue: 40, editStartFrom: D2, writeActivityHistory: { [D3]: true } }],
    ['a start of another day stays', { ...synced(), writeStartDate: D2 }, false, { writeStartValue: 1000 }],
    ['a start set by a rule stays', { ...synced(), writeStartFrom: undefined }, false, { writeStartValue: 1000 }],
    ['no later day', { ...synced(), writeStartFrom: D2 }, false, { writeStartValue: 1000 }],
    ['a later day without a number', { ...synced(), history: { [D1]: 1000, [D2]: null, [D3]: 1250 } }, false,
      { writeStartValue: 1000 }],
  ];
  for (const [name, record, moved, fields] of cases) {
    assert.equal(fn('startFromSynced')(record, D3), moved, name);
    for (const [key, value] of Object.entries(fields)) assert.deepEqual(plain(record[key]), value, `${name}: ${key}`);
  }
});

test('jump words are summed by their answer', () => {
  const record = {
    jumps: {
      [D2]: [{ w: 100 }, { w: 200, ok: false }, { w: 300, ok: true }, { w: 0 }, { w: -5 }, { w: '7' }, null, { w: 50 }],
    },
  };
  assert.equal(fn('heldWords')(record, D2), 350);
  assert.equal(fn('askedWords')(record, D2), 150);
  assert.equal(fn('countedJumpWords')(record, D2), 300);
  for (const name of ['heldWords', 'askedWords', 'countedJumpWords']) {
    assert.equal(fn(name)(record, D1), 0, `${name} of a day without jumps`);
    assert.equal(fn(name)({}, D2), 0, `${name} of a record without jumps`);
  }
});

test('words today', () => {
  const cases = [
    ['1,000 yesterday and 1,200 today', { history: { [D1]: 1000, [D2]: 1200 } }, 200],
    ['no count today yet', { history: { [D1]: 1000 } }, 0],
    ['a start taken today', { history: { [D1]: 1000, [D2]: 1200 }, writeStartDate: D2, writeStartValue: 1100 }, 100],
    ['a start of another day is not used', { history: { [D1]: 1000, [D2]: 1200 }, writeStartDate: D1, writeStartValue: 5 }, 200],
    ['held words are out', { history: { [D1]: 1000, [D2]: 1200 }, jumps: { [D2]: [{ w: 150 }] } }, 50],
    ['words counted after all are in', { history: { [D1]: 1000, [D2]: 1200 }, jumps: { [D2]: [{ w: 150, ok: true }] } }, 200],
    ['the first day of a document', { history: { [D2]: 500 } }, 0],
    ['words lost today', { history: { [D1]: 1000, [D2]: 900 } }, -100],
  ];
  for (const [name, record, net] of cases) {
    assert.equal(fn('netWordsTodayFromState')(record, D2), net, name);
    assert.equal(fn('wordsTodayFromState')(record, D2), Math.max(0, net), name);
  }
});

test('a scene moved between the documents of a manuscript is no new writing', () => {
  const gained = { history: { [D1]: 1000, [D2]: 1300 } };
  const lost = { history: { [D1]: 1000, [D2]: 900 } };
  const manuscriptWordsToday = fn('manuscriptWordsToday');
  assert.equal(manuscriptWordsToday([gained, lost, null], D2), 200);
  assert.equal(manuscriptWordsToday([{ history: { [D1]: 1000, [D2]: 1100 } }, { history: { [D1]: 1000, [D2]: 700 } }], D2), 0);
  assert.equal(manuscriptWordsToday([], D2), 0);
});

test('a rise is a jump only above 500 words plus 50 a minute', () => {
  const T0 = 1_000_000;
  const counted = { history: { [D1]: 1000, [D2]: 1000 }, historyAt: { [D2]: T0 } };
  const yesterday = { history: { [D1]: 1000 }, historyAt: { [D1]: T0 } };
  const cases = [
    ['600 after two minutes is the allowance', counted, 1600, T0 + 2 * MIN, undefined, 0],
    ['601 after two minutes', counted, 1601, T0 + 2 * MIN, undefined, 601],
    ['575 after a minute and a half', counted, 1575, T0 + 1.5 * MIN, undefined, 0],
    ['576 after a minute and a half', counted, 1576, T0 + 1.5 * MIN, undefined, 576],
    ['a clock set back allows 500', counted, 1501, T0 - 10 * MIN, undefined, 501],
    ['a fall is no jump', counted, 10, T0 + MIN, undefined, 0],
    ['against the prior day\'s total', yesterday, 1700, T0 + 3 * MIN, undefined, 700],
    ['against the start value given', yesterday, 1700, T0 + 3 * MIN, 1200, 0],
    ['the last scan time when the prior day has none',
      { history: { [D1]: 1000 }, lastScanAt: T0 }, 1700, T0 + 3 * MIN, undefined, 700],
    ['no time before', { history: { [D1]: 1000 } }, 5000, T0, undefined, 0],
    ['today\'s total without its time', { history: { [D2]: 1000 } }, 5000, T0, undefined, 0],
    ['the very first count', { history: {} }, 50000, T0, undefined, 0],
  ];
  for (const [name, record, words, now, start, jump] of cases) {
    assert.equal(fn('jumpIn')(record, D2, words, now, start), jump, name);
  }
});

test('noting jumps: new ones, deleted words and clean-up', () => {
  const T0 = 1_000_000;
  const base = (jumps) => ({ history: { [D1]: 1000, [D2]: 2000 }, historyAt: { [D2]: T0 }, jumps });
  const cases = [
    ['a new jump is held', { history: { [D1]: 1000, [D2]: 1000 }, historyAt: { [D2]: T0 } }, 2000, true,
      { [D2]: [{ w: 1000, at: T0 + MIN, to: 2000 }] }],
    ['deleting 200 of 1,000 held words leaves 800', base({ [D2]: [{ w: 1000, at: 1, to: 2000 }] }), 1800, true,
      { [D2]: [{ w: 800, at: 1, to: 1800 }] }],
    ['deleting more than the held words drops the jump', base({ [D2]: [{ w: 1000, at: 1, to: 2000 }] }), 900, true, {}],
    ['words counted after all are not reduced', base({ [D2]: [{ w: 1000, at: 1, to: 2000, ok: true }] }), 1800, false,
      { [D2]: [{ w: 1000, at: 1, to: 2000, ok: true }] }],
    ['invalid entries are dropped', base({ [D2]: [{ w: 0 }, { w: 100, to: 2000 }, 'x'] }), 2000, true,
      { [D2]: [{ w: 100, to: 2000 }] }],
    ['nothing to do', base({ [D1]: [{ w: 5, to: 5 }] }), 2000, false, { [D1]: [{ w: 5, to: 5 }] }],
  ];
  for (const [name, record, words, changed, jumps] of cases) {
    assert.equal(fn('noteJumps')(record, D2, words, T0 + MIN), changed, name);
    assert.deepEqual(plain(record.jumps), jumps, name);
  }
});

test('jumps are kept for the 14 latest days', () => {
  const jumps = {};
  for (let d = 1; d <= 14; d++) jumps[`2024-04-${String(d).padStart(2, '0')}`] = [{ w: 1, to: 5 }];
  const record = { history: { [D1]: 0, [D2]: 0 }, historyAt: { [D2]: 0 }, jumps };
  assert.equal(fn('noteJumps')(record, D2, 5000, MIN), true);
  const days = Object.keys(record.jumps).sort();
  assert.equal(days.length, 14);
  assert.equal(days[0], '2024-04-02');
  assert.equal(days[13], D2);
});

test('answering jumps marks every valid jump of the day', () => {
  const record = { jumps: { [D2]: [{ w: 100 }, { w: 0 }, { w: 50, ok: false }], [D1]: [{ w: 9 }] } };
  assert.equal(fn('answerJumps')(record, D2, true, 999), true);
  assert.deepEqual(plain(record.jumps), {
    [D2]: [{ w: 100, ok: true, t: 999 }, { w: 50, ok: true, t: 999 }], [D1]: [{ w: 9 }],
  });
  assert.equal(fn('answerJumps')(record, D3, false, 999), false);
  assert.equal(fn('answerJumps')({ jumps: { [D2]: [{ w: 0 }] } }, D2, false, 999), false);
});

test('the count times keep each day\'s own time', () => {
  const record = { historyAt: { [D1]: 5, '2024-04-01': 1, [D2]: 'x' } };
  const history = { [D1]: 10, [D2]: 20, [D3]: 30 };
  assert.deepEqual(plain(fn('noteDayCounted')(record, history, D3, 99)), { [D1]: 5, [D3]: 99 });
});

test('recording a document\'s totals through a day', () => {
  const recordWriteTotal = fn('recordWriteTotal');
  const words = fn('wordsTodayFromState');
  const record = {};

  clock = 1000;
  assert.equal(recordWriteTotal(record, 500, D2, { jumps: true }), true);
  assert.deepEqual(plain(record), {
    writeStartDate: D2, writeStartValue: 500, writeStartFrom: '',
    history: { [D2]: 500 }, lastScanAt: 1000, historyAt: { [D2]: 1000 },
  }, 'the first count ever starts the day at that count');
  assert.equal(words(record, D2), 0);

  clock = 2000;
  assert.equal(recordWriteTotal(record, 500, D2, { jumps: true }), false, 'the same total again');
  assert.equal(record.lastScanAt, 1000);

  clock = 1000 + MIN;
  recordWriteTotal(record, 650, D2, { jumps: true });
  assert.equal(words(record, D2), 150);
  assert.deepEqual(plain(record.writeActivityHistory), { [D2]: true });
  assert.equal(record.jumps, undefined, '150 words in a minute is writing');

  clock = 1000 + 2 * MIN;
  recordWriteTotal(record, 2000, D2, { jumps: true });
  assert.deepEqual(plain(record.jumps), { [D2]: [{ w: 1350, at: clock, to: 2000 }] }, 'a paste is held');
  assert.equal(words(record, D2), 150);

  clock = 1000 + 24 * 60 * MIN;
  recordWriteTotal(record, 2100, D3, { jumps: true });
  assert.equal(record.writeStartDate, D3);
  assert.equal(record.writeStartValue, 2000);
  assert.equal(record.writeStartFrom, D2);
  assert.equal(words(record, D3), 100);
  assert.deepEqual(plain(record.historyAt), { [D2]: 1000 + 2 * MIN, [D3]: clock });
});

test('recording without jumps counts a paste as writing', () => {
  clock = 1000 + MIN;
  const record = { history: { [D2]: 500 }, historyAt: { [D2]: 1000 }, writeStartDate: D2, writeStartValue: 500 };
  fn('recordWriteTotal')(record, 5000, D2);
  assert.equal(record.jumps, undefined);
  assert.equal(fn('wordsTodayFromState')(record, D2), 4500);
});

test('a day whose words are all held is no writing day', () => {
  clock = 1000 + MIN;
  const record = { history: { [D2]: 1000 }, historyAt: { [D2]: 1000 }, writeStartDate: D2, writeStartValue: 1000 };
  fn('recordWriteTotal')(record, 2000, D2, { jumps: true });
  assert.equal(fn('heldWords')(record, D2), 1000);
  assert.equal(record.writeActivityHistory, undefined);
});

test('the last scan time always moves forward, whatever the clock says', () => {
  clock = 3000;
  const record = { history: { [D2]: 10 }, lastScanAt: 5000 };
  fn('recordWriteTotal')(record, 20, D2);
  assert.equal(record.lastScanAt, 5001);
  assert.deepEqual(plain(record.historyAt), { [D2]: 5001 });
});

test('a document with a count for tomorrow keeps recording on tomorrow', () => {
  clock = 1000;
  const record = { history: { [D3]: 100 }, writeStartDate: D3, writeStartValue: 100 };
  fn('recordWriteTotal')(record, 150, D2);
  assert.deepEqual(plain(record.history), { [D3]: 150 });
  assert.equal(fn('wordsTodayFromState')(record, D3), 50);
});

test('recording keeps 14 days of totals and 400 writing days, in new maps', () => {
  clock = 1000;
  const history = {};
  const historyAt = {};
  for (let d = 18; d <= 30; d++) {
    history[`2024-04-${d}`] = d;
    historyAt[`2024-04-${d}`] = d;
  }
  history[D1] = 31;
  historyAt[D1] = 31;
  const activity = {};
  const day = new Date(Date.UTC(2023, 0, 1));
  for (let i = 0; i < 400; i++) {
    activity[day.toISOString().slice(0, 10)] = true;
    day.setUTCDate(day.getUTCDate() + 1);
  }
  const record = { history, historyAt, writeActivityHistory: activity };
  const before = { history: plain(history), activity: plain(activity) };

  fn('recordWriteTotal')(record, 500, D2);
  const days = Object.keys(record.history).sort();
  assert.equal(days.length, 14);
  assert.equal(days[0], '2024-04-19');
  assert.deepEqual(Object.keys(record.historyAt).sort(), days);
  const marked = Object.keys(record.writeActivityHistory).sort();
  assert.equal(marked.length, 400);
  assert.equal(marked[0], '2023-01-02');
  assert.equal(marked[399], D2);
  assert.deepEqual(plain(history), before.history, 'the old history is left as it was');
  assert.deepEqual(plain(activity), before.activity, 'the old writing days are left as they were');
});

test('an Edit-mode record keeps only its total', () => {
  clock = 1000 + MIN;
  const record = { mode: 'edit', history: { [D1]: 100, [D2]: 100 }, historyAt: { [D2]: 1000 } };
  assert.equal(fn('recordTotal')(record, 5000, D2, { jumps: true }), true);
  assert.deepEqual(plain(record), {
    mode: 'edit', history: { [D1]: 100, [D2]: 5000 }, historyAt: { [D2]: clock }, lastScanAt: clock,
  });
  assert.equal(fn('recordTotal')(record, 5000, D2, { jumps: true }), false);

  const writing = { history: { [D1]: 100 } };
  fn('recordTotal')(writing, 300, D2);
  assert.equal(writing.writeStartValue, 100, 'a Write-mode record is recorded in full');
  assert.deepEqual(plain(writing.writeActivityHistory), { [D2]: true });
});
