'use strict';
// The completion estimate and its words, the manuscripts list's one-line
// estimate, a manuscript's due-date line, and which goals a document shows.
// Day arithmetic is by calendar day: each table runs in UTC and in two zones
// whose clocks change inside the days it covers.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain, withTimeZone } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/doc-state.js', 'ext/util.js', 'ext/dates.js', 'ext/progress.js']);
const call = (name, ...args) => plain(page.get(name)(...args));
const text = (pieces) => page.get('progressPlain')(pieces);

const ZONES = ['UTC', 'America/New_York', 'Europe/London'];

// A map of totals for consecutive days from `first`.
function days(first, ...totals) {
  const map = {};
  totals.forEach((t, i) => {
    if (t !== null) map[call('statsShiftDay', first, i)] = t;
  });
  return map;
}

// [name, map, current, goal, today, result]
const estimates = [
  ['the goal reached', days('2026-03-01', 1000), 80000, 80000, '2026-03-01', { status: 'reached' }],
  ['an empty map', {}, 100, 80000, '2026-03-01', { status: 'insufficient', daysTracked: 0, daysSpanned: 0 }],
  ['six calendar days: day 6 of 7', days('2026-03-01', 10000, null, null, null, null, 12000), 12000, 80000, '2026-03-06',
    { status: 'insufficient', daysTracked: 2, daysSpanned: 6 }],
  ['a week from the first day to the last, days skipped between', days('2026-03-01', 10000, null, null, null, null, null, 13000),
    13000, 63000, '2026-03-07',
    { status: 'ok', daysNeeded: 100, completionDate: '2026-06-15', avgPerDay: 500, daysTracked: 2 }],
  ['a total that fell', days('2026-03-01', 13000, 12000, 12000, 11000, 11000, 10500, 10000), 10000, 80000, '2026-03-07',
    { status: 'no-progress' }],
  ['no change at all', days('2026-03-01', 500, 500, 500, 500, 500, 500, 500), 500, 80000, '2026-03-07', { status: 'no-progress' }],
  ['a few words left still take a day', days('2026-03-01', 100, 200, 300, 400, 500, 600, 700), 79999, 80000, '2026-03-07',
    { status: 'ok', daysNeeded: 1, completionDate: '2026-03-08', avgPerDay: 100, daysTracked: 7 }],
  ['a week across the US spring-forward night (a 23-hour day)', days('2026-03-05', 1000, 1600, 2200, 2800, 3400, 4000, 4600),
    4600, 10000, '2026-03-11', { status: 'ok', daysNeeded: 9, completionDate: '2026-03-20', avgPerDay: 600, daysTracked: 7 }],
  ['a week across the London spring-forward night', days('2026-03-26', 0, 100, 200, 300, 400, 500, 600),
    600, 700, '2026-04-01', { status: 'ok', daysNeeded: 1, completionDate: '2026-04-02', avgPerDay: 100, daysTracked: 7 }],
  ['finishing on the day after the US fall-back night (25 hours)', days('2026-10-26', 0, 100, 200, 300, 400, 500, 600),
    600, 700, '2026-11-01', { status: 'ok', daysNeeded: 1, completionDate: '2026-11-02', avgPerDay: 100, daysTracked: 7 }],
  ['finishing the day after the London fall-back night', days('2026-10-19', 0, 100, 200, 300, 400, 500, 600),
    600, 800, '2026-10-25', { status: 'ok', daysNeeded: 2, completionDate: '2026-10-27', avgPerDay: 100, daysTracked: 7 }],
];

for (const zone of ZONES) {
  test(`the completion estimate in ${zone}`, () => {
    withTimeZone(zone, () => {
      for (const [name, map, current, goal, today, expected] of estimates) {
        assert.deepEqual(call('estimateCompletion', map, current, goal, today), expected, name);
      }
    });
  });
}

test('the estimate a week of history makes: before it, at it, and after it', () => {
  const week = days('2026-05-01', 20000, 20400, 20900, 21200, 21700, 22100, 22600, 23000);
  const upTo = (n) => Object.fromEntries(Object.entries(week).slice(0, n));
  assert.equal(call('estimateCompletion', upTo(6), 22100, 50000, '2026-05-06').status, 'insufficient');
  assert.deepEqual(call('estimateCompletion', upTo(7), 22600, 50000, '2026-05-07'),
    { status: 'ok', daysNeeded: 64, completionDate: '2026-07-10', avgPerDay: 2600 / 6, daysTracked: 7 });
  assert.deepEqual(call('estimateCompletion', week, 23000, 50000, '2026-05-08'),
    { status: 'ok', daysNeeded: 63, completionDate: '2026-07-10', avgPerDay: 3000 / 7, daysTracked: 8 });
});

test('the estimate card in words', () => {
  withTimeZone('America/New_York', () => {
    const labels = { paceLabel: 'words/day', goalReachedLabel: 'You\u2019ve already reached your total word count goal!' };
    const say = (result) => text(page.get('renderEstimate')(result, labels, '\u{1F389}', 'en-GB'));
    assert.equal(say({ status: 'reached' }), '\u{1F389} You\u2019ve already reached your total word count goal!');
    assert.equal(say({ status: 'insufficient', daysTracked: 2, daysSpanned: 6 }),
      'Keep tracking \u2013 the estimate needs a week of history (day 6 of 7 so far).');
    assert.equal(say({ status: 'no-progress' }),
      'No forward progress over the tracked period yet \u2013 can\u2019t estimate a completion date.');
    assert.equal(say({ status: 'ok', daysNeeded: 100, completionDate: '2026-06-15', avgPerDay: 1234.4, daysTracked: 7 }),
      'At your recent pace (~1,234 words/day), you\u2019re on track for around 15 Jun 2026 (~100 days, based on the last 7 days tracked).');
    assert.equal(say({ status: 'ok', daysNeeded: 1, completionDate: '2026-03-08', avgPerDay: 99.6, daysTracked: 7 }),
      'At your recent pace (~100 words/day), you\u2019re on track for around 8 Mar 2026 (~1 day, based on the last 7 days tracked).');
    const edit = page.get('renderEstimate')({ status: 'ok', daysNeeded: 3, completionDate: '2026-03-10', avgPerDay: 50, daysTracked: 9 },
      { paceLabel: 'edited words/day', goalReachedLabel: 'Every pass is ticked on the whole book!' }, '\u{1F389}', 'en-US');
    assert.equal(text(edit), 'At your recent pace (~50 edited words/day), you\u2019re on track for around Mar 10, 2026 (~3 days, based on the last 9 days tracked).');
    assert.deepEqual(plain(edit).filter((p) => p.bold).map((p) => p.text), ['Mar 10, 2026']);
  });
});

test('the manuscripts list says each book\u2019s estimate in one line', () => {
  const history = days('2026-03-01', 10000, 11000, 12000, 13000, 14000, 15000, 16000);
  const line = (summary) => text(page.get('shortEstimate')(summary, 'en-GB', '2026-03-07'));
  assert.equal(line({ goal: 16000, total: 16000, daysSince: 30, history }), '\u{1F389} Goal reached');
  assert.equal(line({ goal: 80000, total: 16000, daysSince: 8, history }), 'No tracking in 8 days');
  assert.equal(line({ goal: 80000, total: 16000, daysSince: 7, history }), 'On track for 10 May 2026');
  assert.equal(line({ goal: 80000, total: 12000, daysSince: 0, history: days('2026-03-05', 11000, 12000) }),
    'Estimate needs a week of history (day 2 of 7)');
  assert.equal(line({ goal: 80000, total: 9000, daysSince: 0, history: days('2026-03-01', 10000, 10000, 9000, 9000, 9000, 9000, 9000) }),
    'No forward progress yet');
});

// [name, manuscript, total, goal, today, line or null]
const dueDates = [
  ['no due date', { writeDays: [1] }, 1000, 5000, '2026-03-02', null],
  ['a due date that is no date', { dueDate: 'next spring' }, 1000, 5000, '2026-03-02', null],
  ['the goal already reached', { dueDate: '2026-04-01' }, 5000, 5000, '2026-03-02', null],
  ['every day when no writing days are given', { dueDate: '2026-03-11' }, 1000, 5000, '2026-03-02',
    'To finish by your due date (11 Mar 2026): about 400 words per writing day.'],
  ['an empty list of writing days is every day', { dueDate: '2026-03-11', writeDays: [] }, 1000, 5000, '2026-03-02',
    'To finish by your due date (11 Mar 2026): about 400 words per writing day.'],
  ['weekdays by number, Monday 2 March to Friday 13 March', { dueDate: '2026-03-13', writeDays: [1, 2, 3, 4, 5] },
    1000, 5000, '2026-03-02', 'To finish by your due date (13 Mar 2026): about 400 words per writing day.'],
  ['days by name, matched by their first three letters', { dueDate: '2026-03-13', writeDays: ['Monday', 'wed', 'FRIDAY', 'someday'] },
    1000, 5000, '2026-03-02', 'To finish by your due date (13 Mar 2026): about 667 words per writing day.'],
  ['the due date today with words to go: one writing day', { dueDate: '2026-03-02' }, 1000, 5000, '2026-03-02',
    'To finish by your due date (2 Mar 2026): about 4,000 words per writing day.'],
  ['the due date yesterday has passed', { dueDate: '2026-03-01' }, 1000, 5000, '2026-03-02',
    'Your due date (1 Mar 2026) has passed.'],
  ['still ahead with no writing day left before it: one day', { dueDate: '2026-03-08', writeDays: [1, 2, 3, 4, 5] },
    1000, 5000, '2026-03-07', 'To finish by your due date (8 Mar 2026): about 4,000 words per writing day.'],
  ['a due date written out in words', { dueDate: 'March 11, 2026' }, 1000, 5000, '2026-03-02',
    'To finish by your due date (11 Mar 2026): about 400 words per writing day.'],
  ['across the US spring-forward night', { dueDate: '2026-03-09', writeDays: ['sun', 'mon'] }, 0, 300, '2026-03-07',
    'To finish by your due date (9 Mar 2026): about 150 words per writing day.'],
];

for (const zone of ZONES) {
  test(`the due-date line for each kind of writing days, in ${zone}`, () => {
    withTimeZone(zone, () => {
      for (const [name, ms, total, goal, today, expected] of dueDates) {
        const pieces = page.get('renderDueDateNote')(ms, total, goal, today, 'en-GB');
        assert.equal(pieces === null ? null : text(pieces).replace(/^\n/, ''), expected, name);
        if (pieces) assert.ok(plain(pieces).every((p) => p.br || p.dim), `${name}: the line is dimmed`);
      }
    });
  });
}

test('a document shows its manuscript\u2019s goals only when the manuscript lists it', () => {
  const ms = { id: 'ms1', goal: 120000, docKeys: ['url:a', 'url:b'] };
  const one = { id: 'ms2', docKeys: ['url:c'] };
  const summary = { id: 'ms1' };
  assert.equal(call('goalsAreManuscripts', ms, summary, 'url:a'), true);
  assert.equal(call('goalsAreManuscripts', ms, null, 'url:a'), false, 'no summary loaded');
  assert.equal(call('goalsAreManuscripts', ms, summary, 'url:z'), false);
  assert.equal(call('goalsAreManuscripts', null, null, 'url:a'), false);
  assert.equal(call('bookGoalWords', ms, summary, 'url:a', 50000), 120000);
  assert.equal(call('bookGoalWords', { ...ms, goal: 'lots' }, summary, 'url:a', 50000), 80000);
  assert.equal(call('bookGoalWords', ms, summary, 'url:z', 50000), 50000);
  assert.equal(call('manuscriptOutlineInUse', summary, ms, 'url:b'), true);
  assert.equal(call('manuscriptOutlineInUse', summary, one, 'url:c'), false, 'a manuscript of one document');
  assert.equal(call('msCheckShown', summary, ms, 'url:a'), true);
  assert.equal(call('msCheckShown', summary, one, 'url:c'), false);
});
