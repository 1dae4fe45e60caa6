'use strict';
// Streaks by calendar day with their one grace day, the longest streak in a
// day map, editing days, and the streak line's words. Every table runs in UTC
// and in two zones whose clocks change, with days on both sides of a change.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain, withTimeZone } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/doc-state.js', 'ext/util.js', 'ext/dates.js', 'ext/progress.js']);
const call = (name, ...args) => plain(page.get(name)(...args));

const ZONES = ['UTC', 'America/New_York', 'Europe/London'];

const marks = (...days) => Object.fromEntries(days.map((d) => [d, true]));

// [name, day map, today, streak result]
const streaks = [
  ['nothing written', {}, '2026-03-05', { streak: 0, usedGrace: false }],
  ['today alone', marks('2026-03-05'), '2026-03-05', { streak: 1, usedGrace: false }],
  ['the 1st, 2nd, 4th and 5th: one streak freeze used', marks('2026-03-01', '2026-03-02', '2026-03-04', '2026-03-05'),
    '2026-03-05', { streak: 4, usedGrace: true }],
  ['the 2nd and 3rd missed: two days in a row end it', marks('2026-03-01', '2026-03-04', '2026-03-05'),
    '2026-03-05', { streak: 2, usedGrace: false }],
  ['one grace per streak: a second missed day ends it', marks('2026-02-26', '2026-02-28', '2026-03-01', '2026-03-03', '2026-03-04'),
    '2026-03-04', { streak: 4, usedGrace: true }],
  ['today not written yet: the streak ends yesterday', marks('2026-03-02', '2026-03-03', '2026-03-04'),
    '2026-03-05', { streak: 3, usedGrace: false }],
  ['a grace day waiting: yesterday missed, the three days before written', marks('2026-03-01', '2026-03-02', '2026-03-03'),
    '2026-03-05', { streak: 3, usedGrace: false, graceWaiting: true }],
  ['two days missed before today', marks('2026-03-01', '2026-03-02'), '2026-03-05', { streak: 0, usedGrace: false }],
  ['yesterday missed and its grace already spent behind it', marks('2026-02-28', '2026-03-02', '2026-03-03'),
    '2026-03-05', { streak: 2, usedGrace: false, graceWaiting: true }],
  ['any truthy mark counts, false and 0 do not', { '2026-03-03': 1, '2026-03-04': 'yes', '2026-03-05': false, '2026-03-02': 0 },
    '2026-03-05', { streak: 2, usedGrace: false }],
  ['across the US spring-forward night', marks('2026-03-06', '2026-03-07', '2026-03-08', '2026-03-09'),
    '2026-03-09', { streak: 4, usedGrace: false }],
  ['a grace day on the US spring-forward day', marks('2026-03-06', '2026-03-07', '2026-03-09', '2026-03-10'),
    '2026-03-10', { streak: 4, usedGrace: true }],
  ['across the London spring-forward night', marks('2026-03-28', '2026-03-29', '2026-03-30'),
    '2026-03-30', { streak: 3, usedGrace: false }],
  ['a grace day on the London fall-back day (25 hours)', marks('2026-10-23', '2026-10-24', '2026-10-26'),
    '2026-10-26', { streak: 3, usedGrace: true }],
  ['across a month and a year end', marks('2025-12-30', '2025-12-31', '2026-01-01'),
    '2026-01-01', { streak: 3, usedGrace: false }],
  ['across a leap day', marks('2028-02-28', '2028-02-29', '2028-03-01'), '2028-03-01', { streak: 3, usedGrace: false }],
];

for (const zone of ZONES) {
  test(`streaks by calendar day in ${zone}`, () => {
    withTimeZone(zone, () => {
      for (const [name, map, today, expected] of streaks) {
        assert.deepEqual(call('computeStreak', map, today), expected, name);
      }
    });
  });
}

test('a streak counted from a given day never looks past it', () => {
  const map = marks('2026-03-01', '2026-03-02', '2026-03-04', '2026-03-05', '2026-03-06');
  assert.deepEqual(call('streakEndingAt', map, '2026-03-02'), { streak: 2, usedGrace: false });
  assert.deepEqual(call('streakEndingAt', map, '2026-03-03'), { streak: 0, usedGrace: false });
  assert.deepEqual(call('streakEndingAt', map, '2026-03-05'), { streak: 4, usedGrace: true });
  assert.deepEqual(call('streakEndingAt', { null: true }, 'not a day'), { streak: 0, usedGrace: false });
});

// [name, day map, longest]
const longest = [
  ['an empty map', {}, 0],
  ['one day', marks('2026-01-10'), 1],
  ['two runs a missed day apart join', marks('2026-01-01', '2026-01-02', '2026-01-04', '2026-01-05', '2026-01-06'), 5],
  ['two runs two days apart stay apart', marks('2026-01-01', '2026-01-02', '2026-01-05', '2026-01-06', '2026-01-07'), 3],
  ['only one grace: the third run starts afresh', marks('2026-01-01', '2026-01-03', '2026-01-05', '2026-01-06'), 3],
  ['an early long run beats a late short one', marks('2025-06-01', '2025-06-02', '2025-06-03', '2025-06-04', '2026-01-01'), 4],
  ['keys that are not days and false marks are left out',
    { '2026-01-01': true, '2026-01-02': false, '2026-01-03': true, later: true, '2026-1-4': true }, 2],
  ['across the US and London clock changes', marks('2026-03-07', '2026-03-08', '2026-03-09', '2026-03-28', '2026-03-29', '2026-03-30', '2026-03-31'), 4],
];

for (const zone of ZONES) {
  test(`the longest streak anywhere in a map, in ${zone}`, () => {
    withTimeZone(zone, () => {
      for (const [name, map, expected] of longest) assert.equal(call('longestStreakIn', map), expected, name);
    });
  });
}

test('the longest streak is the best streak ending on any day of the map', () => {
  // Every day of 2026's first 40 days written or not by a fixed pattern.
  const pattern = '1101100111011101001111100101111011100111';
  const map = {};
  for (let i = 0; i < pattern.length; i++) {
    if (pattern[i] === '1') map[`2026-${String(1 + Math.floor(i / 31)).padStart(2, '0')}-${String(1 + (i % 31)).padStart(2, '0')}`] = true;
  }
  const best = Math.max(...Object.keys(map).map((d) => call('streakEndingAt', map, d).streak));
  assert.equal(call('longestStreakIn', map), best);
});

test('editing days: edited words or words revised, today only while it is one', () => {
  const record = {
    editHistory: { '2026-03-01': 120, '2026-03-02': 0, '2026-03-05': 0 },
    reviseHistory: { '2026-03-02': 40, '2026-03-03': -10 },
    editActivityHistory: { '2026-02-20': true, '2026-03-05': true, '2026-02-21': false },
  };
  assert.deepEqual(call('editDayHistory', record), marks('2026-03-01', '2026-03-02'));
  // Today (the 5th) was an editing day earlier but its tick came off again.
  assert.deepEqual(call('editStreakDays', record, '2026-03-05'), marks('2026-02-20', '2026-03-01', '2026-03-02'));
  assert.deepEqual(call('editStreakDays', { ...record, editHistory: { '2026-03-05': 30 } }, '2026-03-05'),
    marks('2026-02-20', '2026-03-02', '2026-03-05'));
  const many = {};
  for (let i = 0; i < 450; i++) many[call('localDateStr', new Date(2024, 0, 1 + i, 12))] = true;
  const kept = Object.keys(call('noteEditDays', { editActivityHistory: many }, '2030-01-01'));
  assert.equal(kept.length, 400);
  assert.equal(kept.sort()[0], call('localDateStr', new Date(2024, 0, 51, 12)));
});

test('the streak line in its three forms, with the activity named', () => {
  const line = (result, activity) => page.get('progressPlain')(page.get('renderStreak')(result, activity));
  assert.equal(line({ streak: 0, usedGrace: false }, 'writing'), 'Start writing today to begin your streak!');
  assert.equal(line({ streak: 3, usedGrace: false, graceWaiting: true }, 'meeting your daily goal'),
    '\u{1F525} 3 days in a row \u2013 keep it going by meeting your daily goal today (a streak freeze covers yesterday)');
  assert.equal(line({ streak: 4, usedGrace: true }, 'writing'), '\u{1F525} 4 days in a row \u2013 keep it going! (One streak freeze used)');
  assert.equal(line({ streak: 1, usedGrace: false }, 'editing'), '\u{1F525} 1 day in a row \u2013 keep it going!');
  const pieces = call('renderStreak', { streak: 4, usedGrace: true }, 'writing');
  assert.deepEqual(pieces.filter((p) => p.bold).map((p) => p.text), ['4 days']);
  assert.deepEqual(pieces.filter((p) => p.dim).map((p) => p.text), [' (One streak freeze used)']);
  assert.match(call('streakExplanation', true), /^Counts the days in a row you met your daily goal/);
  assert.equal(call('streakExplanation', false), 'Counts the days in a row Quillbrook saw you add words.');
});
