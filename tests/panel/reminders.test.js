'use strict';
// The reminder rules: next reminder times in several time zones (both
// daylight-saving changes), the alarms a store makes, what a due reminder
// says, and the sprint-end message. Expected times are worked out by hand in
// UTC from each zone's offsets.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain, withTimeZone } = require('./harness.js');

const SCRIPTS = ['reminders.js', 'ext/stats.js', 'ext/doc-state.js', 'ext/util.js'];

function page(globals = {}) {
  const p = loadPage(SCRIPTS, { globals });
  return {
    next: (time, now) => p.get('nextReminderTime')(time, now),
    alarms: (store, now) => plain(p.get('reminderAlarms')(store, now)),
    check: (name, store, today, force = false) => plain(p.get('reminderCheck')(name, store, today, force)),
    sprintDone: (sprint, total, docKey) => p.get('sprintDoneMessage')(sprint, total, docKey),
  };
}

const utc = (text) => Date.parse(text);

test('next reminder times across both daylight-saving changes', () => {
  const zones = {
    'America/New_York': [
      // [now (UTC), time, next (UTC), what]
      ['2026-05-12T13:00:00.000Z', '09:00', '2026-05-13T13:00:00.000Z', 'exactly at the time: tomorrow'],
      ['2026-05-12T12:59:00.000Z', '09:00', '2026-05-12T13:00:00.000Z', 'a minute before: today'],
      ['2026-05-12T10:00:00.000Z', '7:5', '2026-05-12T11:05:00.000Z', 'loose time text'],
      ['2026-05-12T10:00:00.000Z', '', '2026-05-12T13:00:00.000Z', 'no time is 09:00'],
      ['2026-05-12T10:00:00.000Z', undefined, '2026-05-12T13:00:00.000Z', 'missing time is 09:00'],
      ['2026-05-12T10:00:00.000Z', '7', '2026-05-12T11:00:00.000Z', 'no minutes'],
      ['2026-05-12T10:00:00.000Z', '23:59', '2026-05-13T03:59:00.000Z', 'the last minute of the day'],
      // Times no clock shows make no alarm.
      ['2026-05-12T10:00:00.000Z', 'soon', null, 'unreadable'],
      ['2026-05-12T10:00:00.000Z', '24:00', null, 'hours past 23'],
      ['2026-05-12T10:00:00.000Z', '9999999999:00', null, 'hours far past the clock'],
      ['2026-05-12T10:00:00.000Z', '06:60', null, 'minutes past 59'],
      ['2026-05-12T10:00:00.000Z', '-1:30', null, 'a negative hour'],
      ['2026-05-12T10:00:00.000Z', '7.5:00', null, 'a fraction'],
      // Spring forward, 8 March 2026: 02:00 EST becomes 03:00 EDT.
      ['2026-03-07T14:00:00.000Z', '09:00', '2026-03-08T13:00:00.000Z', 'the wall clock, not 24 hours'],
      ['2026-03-08T06:00:00.000Z', '02:30', '2026-03-08T07:30:00.000Z', '02:30 that does not exist'],
      ['2026-03-08T07:30:00.000Z', '02:30', '2026-03-09T06:30:00.000Z', 'and not again that day'],
      // Fall back, 1 November 2026: 02:00 EDT becomes 01:00 EST; 01:30 comes twice.
      ['2026-11-01T04:00:00.000Z', '01:30', '2026-11-01T05:30:00.000Z', 'the first 01:30'],
      ['2026-11-01T05:30:00.000Z', '01:30', '2026-11-02T06:30:00.000Z', 'not the second'],
      ['2026-11-01T06:10:00.000Z', '01:30', '2026-11-02T06:30:00.000Z', 'nor from between the two'],
    ],
    'Europe/London': [
      ['2026-03-28T09:00:00.000Z', '09:00', '2026-03-29T08:00:00.000Z', 'across spring forward'],
      ['2026-03-29T00:00:00.000Z', '01:30', '2026-03-29T01:30:00.000Z', '01:30 that does not exist'],
      ['2026-03-29T01:30:00.000Z', '01:30', '2026-03-30T00:30:00.000Z', 'and not again that day'],
      ['2026-10-24T23:00:00.000Z', '01:30', '2026-10-25T00:30:00.000Z', 'the first 01:30'],
      ['2026-10-25T00:30:00.000Z', '01:30', '2026-10-26T01:30:00.000Z', 'not the second'],
    ],
    // Cuba changes its clocks at midnight.
    'America/Havana': [
      ['2026-03-08T04:00:00.000Z', '00:30', '2026-03-08T05:30:00.000Z', '00:30 that does not exist'],
      ['2026-03-08T05:30:00.000Z', '00:30', '2026-03-09T04:30:00.000Z', 'and not again that day'],
      ['2026-03-07T05:00:00.000Z', '00:00', '2026-03-08T05:00:00.000Z', 'a midnight that does not exist'],
      ['2026-11-01T03:00:00.000Z', '00:30', '2026-11-01T04:30:00.000Z', 'the first 00:30'],
      ['2026-11-01T04:30:00.000Z', '00:30', '2026-11-02T05:30:00.000Z', 'not the second'],
    ],
  };
  for (const [zone, cases] of Object.entries(zones)) {
    withTimeZone(zone, () => {
      const p = page();
      for (const [now, time, next, what] of cases) {
        const got = p.next(time, utc(now));
        assert.equal(got === null ? null : new Date(got).toISOString(), next, `${zone}: ${what}`);
      }
    });
  }
});

test('a reminder fires once on each daylight-saving day', () => {
  for (const [zone, time, from, to] of [
    ['America/New_York', '01:30', '2026-10-31T12:00:00.000Z', '2026-11-02T12:00:00.000Z'],
    ['America/New_York', '02:30', '2026-03-07T12:00:00.000Z', '2026-03-09T12:00:00.000Z'],
    ['Europe/London', '01:30', '2026-10-24T12:00:00.000Z', '2026-10-26T12:00:00.000Z'],
    ['America/Havana', '00:30', '2026-10-31T12:00:00.000Z', '2026-11-02T12:00:00.000Z'],
  ]) {
    withTimeZone(zone, () => {
      const p = page();
      // Each firing re-arms the alarm from the moment it fired, as the bridge does.
      const fired = [];
      for (let at = p.next(time, utc(from)); at < utc(to); at = p.next(time, at)) fired.push(at);
      assert.equal(fired.length, 2, `${zone} ${time}: one a day over two days`);
      assert.notEqual(new Date(fired[0]).getDate(), new Date(fired[1]).getDate(), `${zone} ${time}`);
    });
  }
});

test('the alarms a store makes', () => {
  withTimeZone('Europe/London', () => {
    const p = page();
    const now = utc('2026-05-12T08:00:00.000Z'); // 09:00 BST
    const at = (hhmm) => utc(`2026-05-12T${hhmm}:00.000Z`);
    const cases = [
      [{}, [], 'nothing stored'],
      [null, [], 'no store'],
      [{ writingReminders: 'x', manuscripts: 'y', sprintState: 'z' }, [], 'lists that are not lists'],
      [{
        writingReminders: [
          { id: 'a', time: '10:00' }, { id: 'b', time: '' }, { id: 'c', time: '11:30' }, { id: 'd', time: '12:00' },
        ],
      }, [{ name: 'reminder|a', when: at('09:00') }, { name: 'reminder|c', when: at('10:30') }],
      'the first three entries, an incomplete one taking its place'],
      [{ writingReminders: [{ id: 5, time: '10:00' }, { id: 'e', time: 1000 }, null, { id: 'f', time: '10:00' }] }, [],
        'an id or a time that is not text counts as missing'],
      [{ writingReminders: [{ id: 'ok', time: '07:30' }, { id: 'bad', time: '9999999999:00' }] },
        [{ name: 'reminder|ok', when: utc('2026-05-13T06:30:00.000Z') }], 'a time no clock shows keeps no other from being set'],
      [{ manuscripts: [{ id: 'm', reminders: [{ id: 'bad', time: '25:00' }, { id: 'r', time: '10:00' }] }] },
        [{ name: 'ms|m|r', when: at('09:00') }], 'in a manuscript too'],
      [{
        manuscripts: [
          { name: 'no id', reminders: [{ id: 'r0', time: '10:00' }] },
          { id: 'm1', reminders: [{ id: 'r1', time: '10:00' }, { id: 'r2', time: '11:00' }] },
          { id: 'm2', reminders: [{}, {}, {}, { id: 'r3', time: '10:00' }] },
          { id: 'm3' },
        ],
      }, [{ name: 'ms|m1|r1', when: at('09:00') }, { name: 'ms|m1|r2', when: at('10:00') }],
      'manuscripts with an id, their first three reminders'],
      [{ sprintState: { running: true, startTimestamp: now, durationMs: 1500000 } },
        [{ name: `sprint|${now}`, when: now + 1500000 }], 'a running sprint'],
      [{ sprintState: { running: true, durationMs: 1500000 } }, [], 'a sprint without its start'],
      [{ sprintState: { running: true, startTimestamp: now } }, [], 'a sprint without its length'],
      [{ sprintState: { running: false, startTimestamp: now, durationMs: 60000 } }, [], 'a sprint not running'],
      [{
        sprintState: { running: true, startTimestamp: now, durationMs: 60000 },
        manuscripts: [{ id: 'm', reminders: [{ id: 'r', time: '09:30' }] }],
        writingReminders: [{ id: 'w', time: '08:00' }],
      }, [
        { name: 'reminder|w', when: utc('2026-05-13T07:00:00.000Z') },
        { name: 'ms|m|r', when: at('08:30') },
        { name: `sprint|${now}`, when: now + 60000 },
      ], 'general, manuscript, sprint, in that order'],
    ];
    for (const [store, alarms, what] of cases) assert.deepEqual(p.alarms(store, now), alarms, what);
  });
});

// A document with 250 words today against yesterday's 1000.
const DOC = 'url:https://documents.quillbrook.invalid/docx/%2Fbook%2Fone.docx';
const OTHER = 'url:https://documents.quillbrook.invalid/docx/%2Fbook%2Ftwo.docx';
const TODAY = '2026-05-12';
const record = (today, extra = {}) => ({ history: { '2026-05-11': 1000, [TODAY]: 1000 + today }, ...extra });
// The minutes log as the counting core keeps it: typing (t) and open (o) minutes per document.
const timeGoal = (minutes, done, keys = [DOC]) => ({
  timeGoal: { minutes },
  writingTime: { [TODAY]: Object.fromEntries(keys.map((k) => [k, { t: done / keys.length, o: done / keys.length, lt: 0, lo: 0 }])) },
});

test('what a general reminder says, or why it stays quiet', () => {
  const p = page();
  const send = (message) => ({ status: 'send', message });
  const base = { lastTrackedDocKey: DOC, [`tabState_${DOC}`]: record(250) };
  const inBook = { ...base, manuscripts: [{ id: 'm', name: 'Book', docKeys: [DOC] }] };
  const cases = [
    [{ ...base, trackWriting: false }, true, { status: 'tracking-off' }, 'tracking off silences even the test'],
    [{}, false, send('Time for your writing session! Open Quillbrook to check today’s progress.'), 'nothing shown yet'],
    [inBook, false, { status: 'in-manuscript' }, 'a manuscript has its own reminders'],
    [inBook, true, send('Test reminder: notifications are working. Your current document belongs to a manuscript, '
      + 'which has its own reminders.'), 'the test in a manuscript'],
    [{ ...base, manuscripts: [{ id: 'm', docKeys: 'not a list' }, { id: 'n', docKeys: [OTHER] }] }, false,
      send('750 words left to hit today’s writing goal (250/1000 so far).'), 'manuscripts of other documents'],
    [{ lastTrackedDocKey: DOC }, false, send('Time for your writing session!'), 'no record'],
    [base, false, send('750 words left to hit today’s writing goal (250/1000 so far).'), 'words left'],
    [{ ...base, ...timeGoal(30, 12) }, false,
      send('750 words or 18 minutes left to hit today’s writing goal (250/1000 so far).'), 'words or minutes left'],
    [{ ...base, [`tabState_${DOC}`]: record(0, { dailyGoal: 500 }) }, false,
      send('You haven’t started writing today yet – your goal is 500 words.'), 'nothing written yet'],
    [{ ...base, [`tabState_${DOC}`]: record(0, { dailyGoal: 0 }), ...timeGoal(30, 0) }, false,
      send('You haven’t started writing today yet – your goal is 1000 words or 30 minutes.'),
      'nothing written yet, a goal of 0 is the default, with a time goal'],
    [{ ...base, ...timeGoal(30, 30) }, false, { status: 'goal-met' }, 'a met time goal silences the reminder'],
    [{ ...base, ...timeGoal(30, 30) }, true,
      send('Test reminder: you’ve already hit today’s goal (30 minutes). Real reminders stay quiet once you have.'),
      'the test names the minutes'],
    [{ ...base, [`tabState_${DOC}`]: record(1000) }, false, { status: 'goal-met' }, 'words goal met'],
    [{ ...base, [`tabState_${DOC}`]: record(1200) }, true,
      send('Test reminder: you’ve already hit today’s goal (1200/1000). Real reminders stay quiet once you have.'),
      'the test names the words'],
    [base, true, send('750 words left to hit today’s writing goal (250/1000 so far).'), 'the test otherwise'],
  ];
  for (const [store, force, result, what] of cases) {
    assert.deepEqual(p.check('reminder|a', store, TODAY, force), result, what);
  }
});

test('what a manuscript reminder says', () => {
  const p = page();
  const send = (message) => ({ status: 'send', message });
  const book = (extra = {}) => ({ id: 'm1', name: 'The Lantern', docKeys: [DOC, OTHER], ...extra });
  // Words moved from one chapter to the other are no new writing.
  const stored = (one, two, extra = {}) => ({
    [`tabState_${DOC}`]: record(one), [`tabState_${OTHER}`]: record(two), ...extra,
  });
  const cases = [
    [{ ...stored(100, 150), manuscripts: [book()] }, send(
      '750 words left to hit today’s goal for “The Lantern” (250/1000 so far).'), 'words over its documents'],
    [{ ...stored(400, -400), manuscripts: [book()] }, send(
      'You haven’t started writing “The Lantern” today yet – your goal is 1000 words.'), 'moved words'],
    [{ ...stored(0, 0), manuscripts: [book({ name: '', dailyGoal: 300 })], ...timeGoal(20, 0, [DOC, OTHER]) }, send(
      'You haven’t started writing “your manuscript” today yet – your goal is 300 words or 20 minutes.'),
    'no name, with a time goal'],
    [{ ...stored(100, 150), manuscripts: [book()], ...timeGoal(30, 12, [DOC, OTHER]) }, send(
      '750 words or 18 minutes left to hit today’s goal for “The Lantern” (250/1000 so far).'), 'minutes left'],
    [{ ...stored(600, 400), manuscripts: [book()] }, { status: 'goal-met' }, 'goal met'],
    [{ ...stored(0, 0), manuscripts: [book()], ...timeGoal(30, 30, [DOC, OTHER]) }, { status: 'goal-met' },
      'time goal met'],
    [{ ...stored(0, 0), manuscripts: [book({ id: 'm2' })] }, { status: 'missing' }, 'the manuscript was deleted'],
    [{ ...stored(0, 0), manuscripts: [book({ docKeys: null })] }, { status: 'missing' }, 'no document list'],
    [{ manuscripts: [book()], trackWriting: false }, { status: 'tracking-off' }, 'tracking off'],
  ];
  for (const [store, result, what] of cases) {
    assert.deepEqual(p.check('ms|m1|r1', store, TODAY, false), result, what);
  }
});

test('before the time-goal rules are loaded there is no time goal', () => {
  const bare = loadPage(SCRIPTS);
  bare.run('cleanTimeGoal = undefined; timeGoalLeft = undefined;');
  const store = { lastTrackedDocKey: DOC, [`tabState_${DOC}`]: record(250), ...timeGoal(30, 30) };
  assert.deepEqual(plain(bare.get('reminderCheck')('reminder|a', store, TODAY, false)),
    { status: 'send', message: '750 words left to hit today’s writing goal (250/1000 so far).' });
});

test('the sprint-end message', () => {
  // Banked words plus this document's words since the start.
  const sprintWordsNow = (sprint, total) => (sprint.banked || 0) + Math.max(0, total - sprint.startWordCount);
  const p = page({ sprintWordsNow });
  const cases = [
    [{ durationMs: 25 * 60000, startWordCount: 100 }, 101, 'Sprint complete! You wrote 1 word in 25 minutes.'],
    [{ durationMs: 20000, startWordCount: 100 }, 100, 'Sprint complete! You wrote 0 words in 1 minute.'],
    [{ durationMs: 90000, startWordCount: 100, banked: 40 }, 110, 'Sprint complete! You wrote 50 words in 2 minutes.'],
    [{ durationMs: 60000, startWordCount: 0 }, 1, 'Sprint complete! You wrote 1 word in 1 minute.'],
  ];
  for (const [sprint, total, message] of cases) assert.equal(p.sprintDone(sprint, total, DOC), message);
  assert.equal(page().sprintDone({ durationMs: 45 * 60000 }, 500, DOC),
    'Sprint complete! You wrote 0 words in 45 minutes.', 'no words known before the sprint rules are loaded');
});
