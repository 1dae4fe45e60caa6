'use strict';
// A document's record in the sync file: its item, the shape check, and the
// merge of counts, history, goals, title, records and jumps, each table run
// both ways round; tombstones; and a record the writer changes while a pull
// waits.

const test = require('node:test');
const assert = require('node:assert/strict');
const { plain } = require('./harness.js');
const { fakeStorage, settle } = require('./fake-storage.js');
const { syncPage } = require('./sync-page.js');

const DAY = 86400000;
const MIN = 60000;
// Noon on the 15th of June, local time.
const NOW = new Date(2026, 5, 15, 12).getTime();
const clock = { now: NOW };
const page = syncPage(clock);
const fn = (name) => page.get(name);

const itemOf = (record, docKey = 'doc') => plain(fn('syncCleanDocItem')(plain(fn('syncBuildDocItem')(docKey, record))));
const merge = (record, item, lmu) => plain(fn('syncMergeDoc')(record, item, lmu));
// What a record sends: how two devices' records are compared.
const sent = (record) => plain(fn('syncBuildDocItem')('doc', record));

// Merges A's item into B and B's into A: both must send the same.
function bothWays(a, b) {
  const intoA = merge(a, itemOf(b));
  const intoB = merge(b, itemOf(a));
  assert.deepEqual(sent(intoA), sent(intoB));
  return intoA;
}

test('the item carries the record\'s shared fields, and the check keeps only what is well formed', () => {
  const days = Object.fromEntries(Array.from({ length: 16 }, (_, i) => [`2026-05-${String(i + 10).padStart(2, '0')}`, i]));
  const record = {
    updatedAt: 5, lastScanAt: 6, docTitle: 'Book', dailyGoal: 0, totalWordGoal: 50000, history: { ...days, bad: 3 },
    historyAt: { '2026-05-25': 9, '2026-05-01': 9 }, writeActivityHistory: { '2026-05-20': true, x: true },
    countRuleV2: true, countShifts: {}, jumps: { '2026-05-20': [{ w: 5, at: 3 }] }, goalsUpdatedAt: 4,
    mode: 'edit', writeStartDate: '2026-06-15', lastKnownTotal: '12', checkBaseline: {},
  };
  const item = plain(fn('syncBuildDocItem')('doc', record));
  assert.deepEqual(Object.keys(item.h), Object.keys(days).slice(2));
  assert.deepEqual(item.ha, { '2026-05-25': 9 });
  assert.deepEqual(item.g, [1000, 50000, 1000]);
  assert.deepEqual(item.a, ['2026-05-20']);
  assert.equal(item.cr, 1);
  assert.equal(item.cs, undefined, 'an empty object is not sent');
  assert.equal(item.gu, 4);
  for (const key of ['mode', 'writeStartDate', 'lastKnownTotal', 'checkBaseline', 'dt', 'ea']) assert.equal(item[key], undefined, key);

  const clean = fn('syncCleanDocItem');
  assert.equal(clean({ k: 5, h: {} }), null);
  assert.equal(clean({ k: 'x', h: [] }), null);
  const c = plain(clean({
    k: 'x', h: days, u: '5', s: 1.5, t: 7, g: [1, 2, 0], e: 'x', ea: 'not an array', cr: 'yes', cs: { a: true, b: 1, ['c'.repeat(41)]: true },
    a: ['2026-05-20', 'x', 5], gu: -3,
  }));
  assert.equal(Object.keys(c.h).length, 14, 'years of days cost no more than two weeks');
  assert.deepEqual([c.u, c.s, c.t, c.g, c.e, c.ea, c.cr, c.cs, c.a, c.gu], [0, 0, undefined, undefined, {}, [], 1, { a: true }, ['2026-05-20'], 0]);
});

test('a document new here takes the goals, the title and the counting marks', () => {
  const item = itemOf({ dailyGoal: 300, totalWordGoal: 90000, docTitle: 'Far', history: { '2026-06-14': 100 }, updatedAt: 5, lastScanAt: 6 });
  const r = merge(undefined, item);
  assert.deepEqual([r.dailyGoal, r.totalWordGoal, r.finalGoal, r.docTitle], [300, 90000, 1000, 'Far']);
  assert.deepEqual([r.countRuleV2, r.docsTabsCounted, r.countShifts], [true, true, {}]);
  assert.deepEqual([r.history, r.mode, r.lastKnownTotal, r.updatedAt, r.lastScanAt], [{ '2026-06-14': 100 }, 'write', '100', 5, 6]);
});

test('the same day counted on two devices goes to the later count, even a lower one', () => {
  const day = '2026-06-15';
  const cases = [
    // [A's count and time, B's count and time, the count kept, its time]
    [[500, NOW - 10 * MIN], [450, NOW - 5 * MIN], 450, NOW - 5 * MIN],
    [[500, NOW + 9 * MIN], [450, NOW - 5 * MIN], 500, NOW + 9 * MIN],
    // A time more than 10 minutes ahead proves nothing: then the later scan (A's) decides the latest day.
    [[500, NOW + 11 * MIN], [450, NOW - 5 * MIN], 500, NOW + 11 * MIN],
    [[450, NOW + 11 * MIN], [500, NOW - 5 * MIN], 450, NOW + 11 * MIN],
  ];
  for (const [[ca, ta], [cb, tb], count, at] of cases) {
    const a = { history: { [day]: ca }, historyAt: { [day]: ta }, lastScanAt: NOW - 1 };
    const b = { history: { [day]: cb }, historyAt: { [day]: tb }, lastScanAt: NOW - 2 };
    const r = bothWays(a, b);
    assert.deepEqual([r.history[day], r.historyAt[day]], [count, at], JSON.stringify([ca, ta, cb, tb]));
  }
});

test('without count times the latest day goes to the later scan and earlier days to the higher count', () => {
  const a = { history: { '2026-06-13': 100, '2026-06-14': 300, '2026-06-15': 400 }, lastScanAt: NOW - 100 };
  const b = { history: { '2026-06-13': 150, '2026-06-14': 250, '2026-06-15': 380 }, lastScanAt: NOW - 50 };
  assert.deepEqual(bothWays(a, b).history, { '2026-06-13': 150, '2026-06-14': 300, '2026-06-15': 380 });
  // Equal counts: the later usable count time stays, whichever side merges.
  const c = { history: { '2026-06-14': 300 }, historyAt: { '2026-06-14': NOW - 9 }, lastScanAt: 5 };
  const d = { history: { '2026-06-14': 300 }, historyAt: { '2026-06-14': NOW + DAY }, lastScanAt: 5 };
  assert.deepEqual(bothWays(c, d).historyAt, { '2026-06-14': NOW - 9 });
});

test('only the newest 14 days survive a merge, and their count times', () => {
  const day = (i) => `2026-06-${String(i).padStart(2, '0')}`;
  const a = { history: Object.fromEntries([1, 2, 3, 4, 5, 6, 7, 8].map((i) => [day(i), i])), historyAt: { [day(1)]: 5, [day(2)]: 5 } };
  const b = { history: Object.fromEntries([8, 9, 10, 11, 12, 13, 14, 15].map((i) => [day(i), i])) };
  const r = bothWays(a, b);
  assert.deepEqual(Object.keys(r.history), [2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15].map(day));
  assert.deepEqual(r.historyAt, { [day(2)]: 5 });
});

test('goals go by their own times, then by the record\'s time, then by the canonical text', () => {
  const cases = [
    // [A's fields, B's fields, the daily goal kept]
    [{ dailyGoal: 500, goalsUpdatedAt: 20, updatedAt: 1 }, { dailyGoal: 700, goalsUpdatedAt: 10, updatedAt: 99 }, 500],
    [{ dailyGoal: 500, updatedAt: 1 }, { dailyGoal: 700, goalsUpdatedAt: 10, updatedAt: 1 }, 700],
    [{ dailyGoal: 500, updatedAt: 30 }, { dailyGoal: 700, updatedAt: 20 }, 500],
    [{ dailyGoal: 500, goalsUpdatedAt: 10, updatedAt: 30 }, { dailyGoal: 700, goalsUpdatedAt: 10, updatedAt: 40 }, 700],
    [{ dailyGoal: 500, updatedAt: 30 }, { dailyGoal: 700, updatedAt: 30 }, 700],
  ];
  for (const [a, b, goal] of cases) {
    const r = bothWays({ ...a, history: { '2026-06-14': 1 } }, { ...b, history: { '2026-06-14': 1 } });
    assert.equal(r.dailyGoal, goal, JSON.stringify([a, b]));
  }
  const titled = bothWays({ docTitle: 'Old', updatedAt: 3, history: {} }, { docTitle: 'New', updatedAt: 4, history: {} });
  assert.equal(titled.docTitle, 'New');
});

test('records: a reset by hand is not undone by an older copy, the later reset wins, and the same day goes by the later scan', () => {
  const reset = (at, from) => ({ at, from });
  const cases = [
    // [A's records and scan time, B's, what stays]
    [[{ bestWriteDayWords: 900, bestWriteDayDate: '2026-06-01' }, 1],
      [{ bestWriteDayWords: 0, bestWriteDayWordsReset: reset(50, 900) }, 2],
      { bestWriteDayWordsReset: reset(50, 900) }],
    [[{ bestWriteDayWords: 400, bestWriteDayDate: '2026-06-02', bestWriteDayWordsReset: reset(40, 900) }, 1],
      [{ bestWriteDayWords: 300, bestWriteDayDate: '2026-06-03', bestWriteDayWordsReset: reset(60, 400) }, 2],
      { bestWriteDayWords: 300, bestWriteDayDate: '2026-06-03', bestWriteDayWordsReset: reset(60, 400) }],
    [[{ bestEditDayWords: 500, bestEditDayDate: '2026-06-15', bestEditDayPrev: 200 }, 10],
      [{ bestEditDayWords: 450, bestEditDayDate: '2026-06-15', bestEditDayPrev: 200, bestEditDayPrevDate: '2026-06-01' }, 20],
      { bestEditDayWords: 450, bestEditDayDate: '2026-06-15', bestEditDayPrev: 200, bestEditDayPrevDate: '2026-06-01' }],
    [[{ longestWriteStreak: 5, longestWriteStreakDate: '2026-06-01' }, 1], [{ longestWriteStreak: 5, longestWriteStreakDate: '2026-06-04' }, 1],
      { longestWriteStreak: 5, longestWriteStreakDate: '2026-06-04' }],
  ];
  const mergeRecords = fn('syncMergeRecords');
  for (const [[a, ta], [b, tb], out] of cases) {
    assert.deepEqual(plain(mergeRecords(a, b, ta, tb)), out, JSON.stringify(a));
    assert.deepEqual(plain(mergeRecords(b, a, tb, ta)), out, 'the other way round');
  }
});

test('jumps found at the same moment are one: the later answer, then the fewer words', () => {
  const day = '2026-06-14';
  const cases = [
    [{ w: 300, at: 5, t: 9, ok: true }, { w: 200, at: 5, t: 7 }, { w: 300, at: 5, t: 9, ok: true }],
    [{ w: 300, at: 5, t: 9 }, { w: 200, at: 5, t: 9 }, { w: 200, at: 5, t: 9 }],
    [{ w: 300, at: 5, t: 9, ok: true }, { w: 300, at: 5, t: 9, ok: false }, { w: 300, at: 5, t: 9, ok: true }],
  ];
  const mergeJumps = fn('syncMergeJumps');
  for (const [x, y, kept] of cases) {
    assert.deepEqual(plain(mergeJumps({ [day]: [x, { w: 1, at: 2 }] }, { [day]: [y] })), { [day]: [{ w: 1, at: 2 }, kept] });
    assert.deepEqual(plain(mergeJumps({ [day]: [y] }, { [day]: [x, { w: 1, at: 2 }] })), { [day]: [{ w: 1, at: 2 }, kept] });
  }
  const many = Object.fromEntries(Array.from({ length: 20 }, (_, i) => [`2026-05-${String(i + 1).padStart(2, '0')}`, [{ w: 1, at: i + 1 }]]));
  assert.equal(Object.keys(plain(mergeJumps(many, {}))).length, 14);
  assert.deepEqual(plain(mergeJumps({ [day]: [{ w: 0, at: 1 }, { w: 3 }, 'x'], x: [{ w: 1, at: 1 }] }, null)), {});
});

test('activity days are joined; an incoming ea that is not an array is no days', () => {
  const r = merge({ writeActivityHistory: { '2026-06-01': true }, editActivityHistory: { '2026-06-02': true }, history: {} },
    fn('syncCleanDocItem')({ k: 'doc', h: {}, a: ['2026-06-03'], ea: 'x' }));
  assert.deepEqual(r.writeActivityHistory, { '2026-06-01': true, '2026-06-03': true });
  assert.deepEqual(r.editActivityHistory, { '2026-06-02': true });
});

test('a tombstone covers a copy changed and scanned no later than the removal', () => {
  const gone = fn('syncDocGone');
  const tombs = { d: 100 };
  for (const [u, s, covered] of [[100, 50, true], [50, 100, true], [101, 50, false], [50, 101, false]]) {
    assert.equal(gone(tombs, 'd', u, s), covered, `${u} ${s}`);
  }
  assert.equal(gone(tombs, 'other', 1, 1), false);
});

async function pull(local, file) {
  const storage = fakeStorage(local);
  const wrote = await fn('syncPull')(storage.chrome.storage.local, file);
  return { wrote, data: storage.data, storage };
}

test('a tombstoned document is neither merged nor sent, and a copy changed after its removal comes back', async () => {
  const item = (u) => ({ k: 'd1', u, s: 10, h: { '2026-06-14': 50 } });
  const name = fn('syncDocKey')('d1');
  const local = { syncMeta: { docDeleted: { d1: NOW - DAY } } };
  const covered = await pull(local, { [name]: item(NOW - 2 * DAY) });
  assert.equal(covered.data.tabState_d1, undefined);
  const back = await pull(local, { [name]: item(NOW - 1000) });
  assert.equal(back.data.tabState_d1.history['2026-06-14'], 50);
  assert.equal(back.data.tabState_d1.syncedAt, NOW);
  const push = plain(await fn('syncBuildPush')({ ...local, tabState_d1: { history: { '2026-06-14': 5 }, updatedAt: NOW - 2 * DAY } }, { [name]: item(NOW - 2 * DAY) }));
  assert.equal(push.out[name], undefined);
  assert.deepEqual(push.remove, [name]);
});

test('a record merged in is written with syncedAt only when it changed, and sent only with a day of history', async () => {
  const record = { history: { '2026-06-14': 50 }, updatedAt: 5, lastScanAt: 5, mode: 'write', lastKnownTotal: '50', countRuleV2: true, docsTabsCounted: true, countShifts: {} };
  const name = fn('syncDocKey')('d1');
  const file = { [name]: plain(fn('syncBuildDocItem')('d1', record)) };
  // The first pull notes the document's markers' time; with it noted, nothing changes.
  const first = await pull({ tabState_d1: merge(record, itemOf(record, 'd1')) }, file);
  assert.deepEqual([first.wrote, first.data.syncMeta.mk], [true, { d1: 5 }]);
  const same = await pull({ tabState_d1: merge(record, itemOf(record, 'd1')), syncMeta: { mk: { d1: 5 } } }, file);
  assert.equal(same.wrote, false);
  const push = plain(await fn('syncBuildPush')({ tabState_a: { history: {} }, tabState_b: 'x', tabState_d1: record }, {}));
  assert.deepEqual(Object.keys(push.out), [name]);
});

test('a record the writer changes while a pull waits is merged again from what it is now', async () => {
  const name = fn('syncDocKey')('d1');
  const storage = fakeStorage({ tabState_d1: { history: { '2026-06-14': 50 }, dailyGoal: 500, updatedAt: 5 }, tabState_d2: { history: { '2026-06-14': 1 } } });
  const area = storage.chrome.storage.local;
  const file = {
    [name]: { k: 'd1', u: 10, s: 10, h: { '2026-06-13': 20 }, g: [800, 80000, 1000] },
    [fn('syncDocKey')('d2')]: { k: 'd2', u: 10, s: 10, h: { '2026-06-13': 7 } },
  };
  storage.holdReads();
  const pulling = fn('syncPull')(area, file);
  await settle();
  // After the pull's first read: today's count lands in d1 and d2 is removed.
  await area.set({ tabState_d1: { history: { '2026-06-14': 50, '2026-06-15': 80 }, dailyGoal: 500, updatedAt: 20 } });
  await area.remove('tabState_d2');
  storage.release(null);
  await settle();
  storage.release('syncMeta');
  assert.equal(await pulling, true);
  const d1 = storage.data.tabState_d1;
  assert.deepEqual(d1.history, { '2026-06-13': 20, '2026-06-14': 50, '2026-06-15': 80 });
  assert.equal(d1.dailyGoal, 500, 'the record changed here is now the later one');
  assert.equal(d1.syncedAt, NOW + 1, 'a new syncedAt');
  assert.equal(storage.data.tabState_d2, undefined, 'a record removed meanwhile is not written back');
});
