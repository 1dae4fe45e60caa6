'use strict';
// Personal records: raised, held for the day, kept by one document, put
// back; the records card's lines, the celebration's words and confetti; and
// the date helpers that read day keys as local days.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain, withTimeZone } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/doc-state.js', 'ext/util.js', 'ext/dates.js', 'ext/progress.js', 'ext/badges.js']);
const call = (name, ...args) => plain(page.get(name)(...args));
const def = (id) => page.get('recordDefOf')(id);

const D1 = '2026-03-01';
const D2 = '2026-03-02';
const D3 = '2026-03-03';

// Runs each step [what, value, day] of a record through `fn` and checks the
// record's value, date, prev and prev date after it.
function steps(fn, id, start, rows) {
  let records = start;
  for (const [name, value, day, expected] of rows) {
    const next = call(fn, records, def(id), value, day);
    if (expected === null) {
      assert.equal(next, null, `${name}: nothing changes`);
      continue;
    }
    records = next;
    const d = def(id);
    assert.deepEqual([records[d.value], records[d.date], records[d.prev], records[d.prevDate]], expected, name);
  }
  return records;
}

test('a best writing day raised: beaten, equalled, beaten again the same day, first ever', () => {
  steps('raiseRecord', 'writeDay', {}, [
    ['a first-ever value', 800, D1, [800, D1, 0, undefined]],
    ['beaten the next day: the record it beat is kept with its day', 1200, D2, [1200, D2, 800, D1]],
    ['equalled', 1200, D2, null],
    ['beaten again the same day: the record before today stays', 1350, D2, [1350, D2, 800, D1]],
    ['lower the day after', 900, D3, null],
    ['beaten the day after', 1400, D3, [1400, D3, 1350, D2]],
    ['not a number', NaN, D3, null],
  ]);
});

test('a record put back today is not set again today, and is again tomorrow', () => {
  withTimeZone('America/New_York', () => {
    const noonOf = (day) => page.get('statsNoonOf')(day).getTime();
    let records = { bestWriteDayWords: 1350, bestWriteDayDate: D2, bestWriteDayPrev: 1200, bestWriteDayPrevDate: D1 };
    records = call('putBackRecord', records, def('writeDay'), noonOf(D2));
    assert.deepEqual(records, {
      bestWriteDayWords: 1200, bestWriteDayDate: D1, bestWriteDayPrev: 0, bestWriteDayReset: { at: noonOf(D2), from: 1350 },
    });
    assert.equal(call('raiseRecord', records, def('writeDay'), 5000, D2), null, 'put back today');
    assert.equal(call('settleDayRecord', records, def('writeDay'), 5000, D2), null);
    const tomorrow = call('raiseRecord', records, def('writeDay'), 1300, D3);
    assert.deepEqual([tomorrow.bestWriteDayWords, tomorrow.bestWriteDayDate, tomorrow.bestWriteDayPrev, tomorrow.bestWriteDayPrevDate],
      [1300, D3, 1200, D1]);
    // With no record before it, putting back leaves no record.
    const first = call('putBackRecord', { longestWriteStreak: 4, longestWriteStreakDate: D1, longestWriteStreakPrev: 0 },
      def('writeStreak'), noonOf(D1));
    assert.deepEqual(first, { longestWriteStreakPrev: 0, longestWriteStreakReset: { at: noonOf(D1), from: 4 } });
  });
});

test('the day a record was reached: back at the record before it, that record\u2019s day', () => {
  const d = def('editDay');
  assert.equal(call('recordDate', { bestEditDayWords: 300, bestEditDayDate: D3, bestEditDayPrev: 300, bestEditDayPrevDate: D1 }, d), D1);
  assert.equal(call('recordDate', { bestEditDayWords: 400, bestEditDayDate: D3, bestEditDayPrev: 300, bestEditDayPrevDate: D1 }, d), D3);
  assert.equal(call('recordDate', { bestEditDayWords: 400 }, d), null);
});

test('a day record comes back down the same day, never below the record before today', () => {
  steps('settleDayRecord', 'editDay', { bestEditDayWords: 500, bestEditDayDate: D1 }, [
    ['raised today', 800, D2, [800, D2, 500, D1]],
    ['a box unticked: lower again', 600, D2, [600, D2, 500, D1]],
    ['never below the record before today', 200, D2, [500, D2, 500, D1]],
    ['the same again', 200, D2, null],
    ['the next day only raises', 300, D3, null],
  ]);
});

test('a day record kept by one document, two documents taking turns', () => {
  const d = def('removedDay');
  let records = { mostRemovedDayWords: 300, mostRemovedDayDate: D1 };
  let setBy;
  const rows = [
    ['A sets today\u2019s record', 'A', 500, 500, 'A'],
    ['B, lower, only raises: nothing', 'B', 450, 500, 'A'],
    ['A, the one that set it, lowers it', 'A', 400, 400, 'A'],
    ['B raises it and now holds it', 'B', 450, 450, 'B'],
    ['A can no longer lower it', 'A', 200, 450, 'B'],
    ['B lowers it, never below the record before today', 'B', 100, 300, 'B'],
  ];
  for (const [name, doc, value, expected, by] of rows) {
    const out = call('raiseDocDayRecord', records, d, value, doc, setBy, D2);
    if (out.records) records = out.records;
    setBy = out.setBy;
    assert.deepEqual([records.mostRemovedDayWords, setBy], [expected, by], name);
  }
});

test('the records card lists what is set, as numbers only, with short dates', () => {
  withTimeZone('America/New_York', () => {
    const records = {
      bestWriteDayWords: 1350, bestWriteDayDate: '2026-03-05', bestWriteDayPrev: 1200,
      bestEditDayWords: 'lots', mostRevisedDayWords: 42, mostRevisedDayDate: 'yesterday',
      longestWriteStreak: 1, longestEditStreak: 12,
    };
    const list = call('recordList', records, { words: 1, minutes: 1, date: '2026-02-10', prevWords: 0 }, '2026-03-05');
    assert.deepEqual(list.map((e) => page.get('recordLine')(e, 'en-GB')), [
      'Best writing day: 1,350 words (5 Mar)',
      'Most words revised in a day: 42',
      'Longest writing streak: 1 day',
      'Longest editing streak: 12 days',
      'Best sprint: 1 word in 1 minute (10 Feb)',
    ]);
    assert.deepEqual(list.filter((e) => e.beat).map((e) => e.id), ['writeDay']);
    assert.equal(call('formatRecordDate', '2026-03-05', 'en-GB'), '5 Mar');
    assert.equal(call('formatRecordDate', '2026-03-05', 'en-US'), 'Mar 5');
  });
});

test('the best sprint reads its minutes whether stored as a number or, as before, as digits', () => {
  const today = '2027-03-27';
  for (const [minutes, line] of [
    [1, 'Best sprint: 170 words in 1 minute (27 Mar)'],
    ['1', 'Best sprint: 170 words in 1 minute (27 Mar)'],
    [' 25 ', 'Best sprint: 170 words in 25 minutes (27 Mar)'],
  ]) {
    const [entry] = call('recordList', {}, { words: 170, minutes, date: today, prevWords: 0 }, today);
    assert.equal(page.get('recordLine')(entry, 'en-GB'), line, JSON.stringify(minutes));
  }
});

test('which records are worth confetti', () => {
  const today = D2;
  const cases = [
    ['beaten today over an earlier record', { bestWriteDayWords: 1350, bestWriteDayDate: today, bestWriteDayPrev: 1200 }, true],
    ['a first-ever value', { bestWriteDayWords: 800, bestWriteDayDate: today, bestWriteDayPrev: 0 }, false],
    ['under the minimum of 100', { bestWriteDayWords: 90, bestWriteDayDate: today, bestWriteDayPrev: 50 }, false],
    ['beaten yesterday', { bestWriteDayWords: 1350, bestWriteDayDate: D1, bestWriteDayPrev: 1200 }, false],
    ['a streak of 3 over 2', { longestWriteStreak: 3, longestWriteStreakDate: today, longestWriteStreakPrev: 2 }, true],
    ['a streak of 2 over 1', { longestWriteStreak: 2, longestWriteStreakDate: today, longestWriteStreakPrev: 1 }, false],
  ];
  for (const [name, records, beat] of cases) {
    assert.equal(call('recordList', records, null, today).some((e) => e.beat), beat, name);
  }
  const sprint = (words, prevWords) => call('recordList', {}, { words, minutes: 15, date: today, prevWords }, today)[0];
  assert.equal(sprint(60, 40).beat, true);
  assert.equal(sprint(45, 40).beat, false, 'under the sprint minimum of 50');
  assert.equal(sprint(60, 40).unit, 'words in a 15-minute sprint');
});

test('the celebration names the first fresh record and counts the rest; dismissed ones stay away', () => {
  const records = {
    bestWriteDayWords: 1350, bestWriteDayDate: D2, bestWriteDayPrev: 1200,
    longestWriteStreak: 5, longestWriteStreakDate: D2, longestWriteStreakPrev: 4,
    longestEditStreak: 6, longestEditStreakDate: D2, longestEditStreakPrev: 3,
  };
  const list = call('recordList', records, null, D2);
  const fresh = call('freshRecords', list, { seen: [], dismissed: [] });
  assert.deepEqual(call('celebrationText', fresh, 'en-GB'), {
    title: '\u{1F3C6} New personal record!', line: 'Best writing day: 1,350 (previous best 1,200)', more: '(+2 more records)',
  });
  const two = call('freshRecords', list, { seen: [], dismissed: ['writeDay:' + D2] });
  assert.deepEqual(call('celebrationText', two, 'en-GB').more, '(+1 more record)');
  assert.equal(call('freshRecords', list, { dismissed: ['writeDay:' + D2, 'writeStreak:' + D2, 'editStreak:' + D2] }).length, 0);
  const kept = call('cleanCelebrationState', { seen: Array.from({ length: 40 }, (_, i) => `k${i}`), dismissed: 'no' });
  assert.deepEqual([kept.seen.length, kept.seen[0], kept.dismissed], [30, 'k10', []]);
});

test('the confetti: 36 pieces from the source given, in the theme\u2019s and three fixed colours', () => {
  let seed = 7;
  const random = () => {
    seed = (seed * 16807) % 2147483647;
    return (seed - 1) / 2147483646;
  };
  const pieces = call('confettiPieces', random, ['#3d6e61', '#b8733a']);
  assert.equal(pieces.length, 36);
  for (const p of pieces) {
    assert.ok(p.left >= 0 && p.left < 100);
    assert.ok(p.duration >= 1.6 && p.duration <= 3);
    assert.ok(p.delay >= 0 && p.delay <= 0.4);
    assert.ok(['#3d6e61', '#b8733a', '#f5c542', '#ef6f6f', '#60a5fa'].includes(p.colour));
  }
  assert.deepEqual(call('confettiPieces', () => 0, [])[0], { left: 0, drift: -80, rotate: -720, duration: 1.6, delay: 0, colour: '#f5c542' });
});

test('the put-back question', () => {
  const d = def('writeDay');
  assert.equal(call('putBackQuestion', { bestWriteDayWords: 1350, bestWriteDayPrev: 1200 }, d, 'en-GB'),
    'Best writing day: put back the record before it (1,200) in place of 1,350? Do this when the number came from a count that wasn\u2019t right. For the rest of today, this record can\u2019t be set again.');
  assert.match(call('putBackQuestion', { bestWriteDayWords: 800 }, d, 'en-GB'), /^Best writing day: put back no record in place of 800\? /);
});

// [helper, value, New York, London]
const dates = [
  ['formatRecordDate', '2026-03-05', '5 Mar', '5 Mar'],
  ['formatRecordDate', '2026-3-5', '', ''],
  ['formatRecordDate', 1772668800000, '', ''],
  ['formatDayLong', '2026-11-01', '1 Nov 2026', '1 Nov 2026'],
  ['formatBadgeDate', '2026-03-29', '29 Mar 2026', '29 Mar 2026'],
  ['formatBadgeDate', undefined, '', ''],
  ['formatTrendDateLabel', '2026-01-01', '1 Jan', '1 Jan'],
  ['longDateLabel', '2026-10-25', '25 Oct 2026', '25 Oct 2026'],
  ['formatEstimatedDate', '2026-03-08', '8 Mar 2026', '8 Mar 2026'],
  ['formatEstimatedDate', new Date(Date.UTC(2026, 2, 8, 3, 30)), '7 Mar 2026', '8 Mar 2026'],
  ['formatScanTimestamp', Date.UTC(2026, 2, 8, 3, 30), '7 Mar 2026, 22:30', '8 Mar 2026, 03:30'],
];

test('the date helpers read day keys as local days in any zone', () => {
  for (const [zone, column] of [['America/New_York', 2], ['Europe/London', 3]]) {
    withTimeZone(zone, () => {
      for (const row of dates) assert.equal(page.get(row[0])(row[1], 'en-GB'), row[column], `${row[0]}(${row[1]}) in ${zone}`);
    });
  }
  withTimeZone('Pacific/Kiritimati', () => {
    assert.equal(page.get('longDateLabel')(undefined, 'en-GB'), page.get('formatDayLong')(page.get('localDateStr')(), 'en-GB'));
  });
});
