'use strict';
// Day keys are local calendar dates. Each case runs in zones far from UTC and
// in Havana, where the clocks change at midnight, as well as in UTC.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain, withTimeZone } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/util.js']);
const localDateStr = page.get('localDateStr');
const recordingDay = page.get('recordingDay');
const trendDays = page.get('trendDays');
const daysBetween = page.get('daysBetween');
const dayDiff = page.get('dayDiff');

const ZONES = ['UTC', 'Europe/London', 'America/Los_Angeles', 'Pacific/Kiritimati', 'America/Havana'];

// [zone, instant, local day key]
const dayKeys = [
  ['UTC', '2024-06-30T23:30:00Z', '2024-06-30'],
  ['UTC', '2023-12-31T23:59:59Z', '2023-12-31'],
  ['Europe/London', '2024-06-30T23:30:00Z', '2024-07-01'], // 00:30 summer time
  ['Europe/London', '2024-01-15T23:30:00Z', '2024-01-15'], // winter: the same as UTC
  ['America/Los_Angeles', '2024-01-01T07:59:00Z', '2023-12-31'], // 23:59 on New Year's Eve
  ['America/Los_Angeles', '2024-01-01T08:00:00Z', '2024-01-01'],
  ['America/Los_Angeles', '2024-03-10T07:59:00Z', '2024-03-09'], // the spring-forward night
  ['America/Los_Angeles', '2024-03-10T09:59:00Z', '2024-03-10'], // 01:59, just before the change
  ['America/Los_Angeles', '2024-07-01T06:59:00Z', '2024-06-30'],
  ['Pacific/Kiritimati', '2024-02-28T09:59:00Z', '2024-02-28'],
  ['Pacific/Kiritimati', '2024-02-28T10:00:00Z', '2024-02-29'], // a leap day while UTC is still on the 28th
  ['Pacific/Kiritimati', '2024-12-31T10:00:00Z', '2025-01-01'],
  ['America/Havana', '2024-03-10T04:59:00Z', '2024-03-09'], // 23:59 standard time
  ['America/Havana', '2024-03-10T05:00:00Z', '2024-03-10'], // midnight skipped: 01:00 daylight time
  ['America/Havana', '2024-11-03T03:59:00Z', '2024-11-02'],
  ['America/Havana', '2024-11-03T04:30:00Z', '2024-11-03'], // 00:30 daylight time
  ['America/Havana', '2024-11-03T05:30:00Z', '2024-11-03'], // 00:30 again, standard time
];

test('day keys are the local calendar date in every zone', () => {
  for (const [zone, instant, key] of dayKeys) {
    withTimeZone(zone, () => {
      assert.equal(localDateStr(new Date(instant)), key, `${instant} in ${zone}`);
      assert.equal(page.get('dayStr')(new Date(instant)), key, `dayStr of ${instant} in ${zone}`);
    });
  }
});

// [name, day map, today, recording day]
const recordingDays = [
  ['no counts at all', {}, '2024-05-01', '2024-05-01'],
  ['a count for today only', { '2024-05-01': 10 }, '2024-05-01', '2024-05-01'],
  ['a count for tomorrow keeps recording there', { '2024-05-02': 10 }, '2024-05-01', '2024-05-02'],
  ['a count two days ahead does not hold today back', { '2024-05-03': 10 }, '2024-05-01', '2024-05-01'],
  ['across the year end', { '2025-01-01': 10 }, '2024-12-31', '2025-01-01'],
  ['onto a leap day', { '2024-02-29': 10 }, '2024-02-28', '2024-02-29'],
  ['from a leap day', { '2024-03-01': 10 }, '2024-02-29', '2024-03-01'],
  ['no leap day in 2023', { '2023-03-01': 10 }, '2023-02-28', '2023-03-01'],
  ['past a leap day is two days ahead', { '2024-03-01': 10 }, '2024-02-28', '2024-02-28'],
  ['onto the Havana and US spring-forward day', { '2024-03-10': 10 }, '2024-03-09', '2024-03-10'],
  ['onto the London spring-forward day', { '2024-03-31': 10 }, '2024-03-30', '2024-03-31'],
  ['onto the Havana fall-back day', { '2024-11-03': 10 }, '2024-11-02', '2024-11-03'],
  ['off the Havana and US fall-back day (25 hours long)', { '2024-11-04': 10 }, '2024-11-03', '2024-11-04'],
  ['off the London fall-back day', { '2024-10-28': 10 }, '2024-10-27', '2024-10-28'],
  ['a value for tomorrow that is not a number', { '2024-05-02': '10' }, '2024-05-01', '2024-05-01'],
  ['a null value for tomorrow', { '2024-05-02': null }, '2024-05-01', '2024-05-01'],
];

for (const zone of ZONES) {
  test(`recording day in ${zone}`, () => {
    withTimeZone(zone, () => {
      for (const [name, map, today, expected] of recordingDays) {
        assert.equal(recordingDay(map, today), expected, name);
      }
    });
  });
}

const bar = (date, total, added, since) => (since ? { date, total, added, since } : { date, total, added });
const empty = (date) => ({ date, total: null, added: 0 });

// [name, map, today, n, bars]
const trends = [
  ['only a day three days ago', { '2024-03-09': 1000 }, '2024-03-12', undefined, [
    empty('2024-03-06'), empty('2024-03-07'), empty('2024-03-08'), bar('2024-03-09', 1000, 0),
    empty('2024-03-10'), empty('2024-03-11'), empty('2024-03-12'),
  ]],
  ['words of the days between land in the bar, losses add nothing',
    { '2024-03-01': 100, '2024-03-08': 400, '2024-03-09': 350, '2024-03-10': 600, '2024-03-11': 'x', '2024-03-12': 900 },
    '2024-03-12', undefined, [
      empty('2024-03-06'), empty('2024-03-07'), bar('2024-03-08', 400, 300, '2024-03-01'),
      bar('2024-03-09', 350, 0), bar('2024-03-10', 600, 250), empty('2024-03-11'),
      bar('2024-03-12', 900, 300, '2024-03-10'),
    ]],
  ['across the London spring-forward day', { '2024-03-30': 50, '2024-03-31': 80, '2024-04-01': 95 }, '2024-04-01', 3, [
    bar('2024-03-30', 50, 0), bar('2024-03-31', 80, 30), bar('2024-04-01', 95, 15),
  ]],
  ['across the Havana fall-back day', { '2024-11-02': 10, '2024-11-03': 20, '2024-11-04': 45 }, '2024-11-04', 3, [
    bar('2024-11-02', 10, 0), bar('2024-11-03', 20, 10), bar('2024-11-04', 45, 25),
  ]],
  ['across the year end', { '2024-12-30': 5, '2025-01-02': 9 }, '2025-01-02', 4, [
    bar('2024-12-30', 5, 0), empty('2024-12-31'), empty('2025-01-01'), bar('2025-01-02', 9, 4, '2024-12-30'),
  ]],
  ['across a leap day', { '2024-02-28': 1, '2024-02-29': 3, '2024-03-01': 6 }, '2024-03-01', 3, [
    bar('2024-02-28', 1, 0), bar('2024-02-29', 3, 2), bar('2024-03-01', 6, 3),
  ]],
];

for (const zone of ZONES) {
  test(`trend days in ${zone}`, () => {
    withTimeZone(zone, () => {
      for (const [name, map, today, n, bars] of trends) {
        assert.deepEqual(plain(trendDays(map, today, n)), bars, name);
      }
    });
  });
}

// [a, b, days between]
const spans = [
  ['2024-03-09', '2024-03-12', 3], // over the US and Havana spring-forward
  ['2024-03-30', '2024-04-01', 2], // over the London spring-forward
  ['2024-11-02', '2024-11-04', 2], // over the Havana fall-back
  ['2024-12-31', '2025-01-01', 1],
  ['2024-02-28', '2024-03-01', 2],
  ['2024-03-01', '2024-02-28', -2],
  ['2024-01-01', '2024-07-01', 182],
  ['2024-05-01', '2024-05-01', 0],
];

for (const zone of ZONES) {
  test(`whole days between day keys in ${zone}`, () => {
    withTimeZone(zone, () => {
      for (const [a, b, days] of spans) {
        assert.equal(daysBetween(a, b), days, `daysBetween ${a} ${b}`);
        assert.equal(dayDiff(a, b), days, `dayDiff ${a} ${b}`);
      }
    });
  });
}

test('days between anything that is not a day key is no number', () => {
  for (const [a, b] of [['2024-05-01', ''], ['yesterday', '2024-05-01'], [null, '2024-05-01']]) {
    assert.ok(Number.isNaN(daysBetween(a, b)));
    assert.ok(Number.isNaN(dayDiff(a, b)));
  }
});
