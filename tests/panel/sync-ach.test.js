'use strict';
// The badges, their counters and the best sprint merged between devices,
// each case both ways round, and the pull's write of them.

const test = require('node:test');
const assert = require('node:assert/strict');
const { plain } = require('./harness.js');
const { fakeStorage } = require('./fake-storage.js');
const { syncPage } = require('./sync-page.js');

const NOW = new Date(2026, 5, 15, 12).getTime();
const SITE = 'https://quillbrook.invalid';
const DEV = 'http://127.0.0.1:5173';
const page = syncPage({ now: NOW }, { __QB_SHELL__: { settings: { siteUrl: SITE + '/', devOrigin: DEV } } });
const fn = (name) => page.get(name);

const clean = (r) => plain(fn('syncCleanAch')(r));
const mergeAch = (a, b) => plain(fn('syncMergeAch')(a, clean(b)));

// A into B and B into A give the same record.
function bothWays(a, b) {
  const ab = mergeAch(a, b);
  assert.deepEqual(fn('syncCanon')(ab), fn('syncCanon')(mergeAch(b, a)));
  return ab;
}

test('two devices\' sprints from a common base add up', () => {
  const a = { stats: { sprintsCompleted: 13, countBase: { sprintsCompleted: 10 }, byDevice: { A: { sprintsCompleted: 3 } } }, earned: {} };
  const b = { stats: { sprintsCompleted: 13, countBase: { sprintsCompleted: 10 }, byDevice: { B: { sprintsCompleted: 3 } } }, earned: {} };
  assert.equal(bothWays(a, b).stats.sprintsCompleted, 16);
  // Merging the result again counts nothing twice.
  assert.equal(mergeAch(bothWays(a, b), a).stats.sprintsCompleted, 16);
});

test('two days\' records of different dates: the later stays today, the older goes into the last days', () => {
  const a = { stats: { today: { date: '2026-06-14', docs: { d1: 300 } } }, earned: {} };
  const b = { stats: { today: { date: '2026-06-15', docs: { d2: 50 } }, dayDocs: { '2026-06-13': { docs: { d1: 10 } } } }, earned: {} };
  const r = bothWays(a, b);
  assert.deepEqual(r.stats.today, { date: '2026-06-15', docs: { d2: 50 } });
  assert.deepEqual(r.stats.dayDocs, { '2026-06-13': { docs: { d1: 10 } }, '2026-06-14': { docs: { d1: 300 } } });
});

test('the same day: the larger count per document and the later net entry', () => {
  const a = { stats: { today: { date: '2026-06-15', docs: { d1: 300, d2: 5 }, net: { d1: { v: 20, at: 9 }, d2: { v: 1, at: 4 } } } }, earned: {} };
  const b = { stats: { today: { date: '2026-06-15', docs: { d1: 200, d3: 7 }, net: { d1: { v: -5, at: 12 }, d2: { v: 2, at: 4 } } } }, earned: {} };
  assert.deepEqual(bothWays(a, b).stats.today, {
    date: '2026-06-15', docs: { d1: 300, d2: 5, d3: 7 }, net: { d1: { v: -5, at: 12 }, d2: { v: 2, at: 4 } },
  });
});

test('a badge earned on both devices keeps the earlier date and is seen when seen on either', () => {
  const a = { stats: {}, earned: { words1k: { date: '2026-06-10', seen: false }, sprint1: { date: '2026-06-01', seen: true } } };
  const b = { stats: {}, earned: { words1k: { date: '2026-06-08', seen: false }, sprint1: { date: '2026-06-03', seen: false } } };
  assert.deepEqual(bothWays(a, b).earned, { words1k: { date: '2026-06-08', seen: false }, sprint1: { date: '2026-06-01', seen: true } });
});

test('a copy from before the streak repair brings back neither its streaks nor its streak badges', () => {
  const repaired = { stats: { streakFix: 1, maxStreak: 4, maxEditStreak: 2 }, earned: { streak3: { date: '2026-06-01', seen: true } } };
  const old = {
    stats: { maxStreak: 30, maxEditStreak: 9, streakCount: 30, lastWriteDate: '2026-06-14', editStreakCount: 3 },
    earned: { streak3: { date: '2026-05-01', seen: true }, streak30: { date: '2026-06-01', seen: true }, editStreak3: { date: '2026-06-01', seen: false }, sprint1: { date: '2026-06-01', seen: true } },
  };
  const r = bothWays(repaired, old);
  assert.deepEqual([r.stats.maxStreak, r.stats.maxEditStreak, r.stats.streakCount, r.stats.lastWriteDate], [4, 2, undefined, undefined]);
  assert.deepEqual(Object.keys(r.earned).sort(), ['sprint1', 'streak3']);
});

test('the web app\'s own page is never one of a day\'s documents', () => {
  const web = `url:${SITE}/app/`;
  const dev = `url:${DEV}/app/index.html`;
  const a = { stats: { today: { date: '2026-06-15', docs: { d1: 5, [web]: 900 }, net: { [dev]: { v: 1, at: 1 } } }, dayDocs: {} }, earned: {} };
  const b = { stats: { today: { date: '2026-06-15', docs: { [dev]: 40 } }, dayDocs: { '2026-06-14': { docs: { [web]: 3, d2: 1 } } } }, earned: {} };
  const r = bothWays(a, b);
  assert.deepEqual(r.stats.today, { date: '2026-06-15', docs: { d1: 5 }, net: {} });
  assert.deepEqual(r.stats.dayDocs, { '2026-06-14': { docs: { d2: 1 } } });
});

test('the web app\'s repair wins over a copy from before it, sealed by the best day and the sorted word badges', () => {
  const earned = { words1k: { date: '2026-06-01', seen: true }, day500: { date: '2026-06-01', seen: true }, sprint1: { date: '2026-06-01', seen: true } };
  assert.equal(fn('syncSeal')({ stats: { bestDayWords: 700 }, earned }), '700|day500,words1k');
  const repaired = {
    stats: { ovrinFix: 2, ovrinSeal: '700|day500,words1k', bestDayWords: 700, lifetimeWords: 5000, days: { '2026-06-10': 700 }, ovrinFixDays: { '2026-06-10': 700, '2026-06-11': 100 } },
    earned,
  };
  const before = {
    stats: { bestDayWords: 4000, lifetimeWords: 9000, days: { '2026-06-10': 4000, '2026-06-11': 3000 } },
    earned: { ...earned, day2000: { date: '2026-06-10', seen: true }, words10k: { date: '2026-06-11', seen: false } },
  };
  const r = bothWays(repaired, before);
  assert.deepEqual([r.stats.bestDayWords, r.stats.lifetimeWords], [700, 5000]);
  assert.deepEqual(r.stats.days, { '2026-06-10': 700, '2026-06-11': 100 });
  assert.deepEqual(Object.keys(r.earned).sort(), ['day500', 'sprint1', 'words1k']);
  assert.deepEqual([r.stats.ovrinFix, r.stats.ovrinSeal], [2, '700|day500,words1k']);
  // A seal that no longer matches its record is no repair.
  const stale = { ...repaired, stats: { ...repaired.stats, ovrinSeal: '600|day500,words1k' } };
  assert.equal(bothWays(stale, before).stats.bestDayWords, 4000);
});

test('days folded into the base are dropped and not counted twice', () => {
  const a = { stats: { foldedUntil: '2026-06-10', lifetimeBase: 1000, lifetimeWords: 1200, days: { '2026-06-11': 200 }, dayDocs: { '2026-06-09': { docs: { d: 1 } } } }, earned: {} };
  const b = { stats: { lifetimeWords: 1100, days: { '2026-06-09': 500, '2026-06-11': 250, '2026-06-12': 100 } }, earned: {} };
  const r = bothWays(a, b);
  assert.deepEqual(r.stats.days, { '2026-06-11': 250, '2026-06-12': 100 });
  assert.equal(r.stats.lifetimeWords, 1350);
  assert.deepEqual(r.stats.dayDocs, {});
});

test('kinds the merge has no rule for go to the greater canonical text', () => {
  const r = bothWays({ stats: { x: { a: 1 }, y: null, z: 'b', n: 3 }, earned: {} }, { stats: { x: [1], y: 5, z: 'a', n: 7 }, earned: {} });
  assert.deepEqual([r.stats.x, r.stats.y, r.stats.z, r.stats.n], [{ a: 1 }, 5, 'b', 7]);
  const days = bothWays({ stats: { writeDays: { '2026-06-01': 1 } }, earned: {} }, { stats: { writeDays: { '2026-06-01': true } }, earned: {} });
  assert.deepEqual(days.stats.writeDays, { '2026-06-01': true });
});

test('the best sprint: more words, then the greater canonical text', () => {
  const merge = fn('syncMergeSprint');
  const cases = [
    [{ words: 300 }, { words: 500, at: 1 }, { words: 500, at: 1 }],
    [{ words: 500, at: 2 }, { words: 500, at: 1 }, { words: 500, at: 2 }],
    [null, { words: 5 }, { words: 5 }],
    [null, null, null],
  ];
  for (const [a, b, out] of cases) {
    assert.deepEqual(plain(merge(a, b)), out);
    assert.deepEqual(plain(merge(b, a)), out);
  }
});

test('a malformed record is cleaned member by member', () => {
  assert.equal(clean('x'), null);
  assert.deepEqual(clean({ stats: [], earned: 5 }), { stats: {}, earned: {} });
  assert.deepEqual(clean({ stats: { writeDays: [], editDays: 'x', flags: 1, today: { date: 5, docs: {} }, dayDocs: [], n: 3 } }),
    { stats: { n: 3 }, earned: {} });
  assert.deepEqual(clean({ stats: { today: { date: '2026-06-15', docs: [] } } }).stats, {});
});

test('a pull writes the merged badges with syncedAt and the better sprint', async () => {
  const storage = fakeStorage({ achievements: { stats: { shares: 1 }, earned: {}, syncedAt: 3 }, sprintRecord: { words: 100 } });
  const file = { ach: { a: { stats: { shares: 4 }, earned: {} }, sp: { words: 400 } } };
  assert.equal(await fn('syncPull')(storage.chrome.storage.local, file), true);
  assert.deepEqual(storage.data.achievements, { stats: { shares: 4 }, earned: {}, syncedAt: NOW });
  assert.deepEqual(storage.data.sprintRecord, { words: 400 });
  assert.equal(await fn('syncPull')(storage.chrome.storage.local, file), false, 'merging the same again writes nothing');
  assert.equal(await fn('syncPull')(storage.chrome.storage.local, { ach: { a: 'x', sp: { words: '9' } } }), false);
});
