'use strict';
// The sprint's rules: chosen start times, links others join by, the clock,
// the words at any moment and at the end, the wait for the editor's save,
// the record, and the Focus Mode badge's line.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain, withTimeZone } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/sprint.js']);
const call = (name, ...args) => plain(page.get(name)(...args));
const SITE = 'https://quillbrook.invalid/';
const at = (h, m, s = 0, ms = 0, day = 6) => new Date(2024, 4, day, h, m, s, ms).getTime();

test('chosen starts: in 2 or 5 minutes rounded up to a whole minute, "At…" today or tomorrow', () => {
  withTimeZone('Europe/Berlin', () => {
    for (const [choice, atText, now, start] of [
      [5, '', at(10, 2, 30), at(10, 8)],
      [2, '', at(10, 2), at(10, 4)],
      [2, '', at(10, 2, 0, 1), at(10, 5)],
      [5, '', at(23, 57, 10), at(0, 3, 0, 0, 7)],
      ['at', '09:00', at(9, 30), at(9, 0, 0, 0, 7)],
      ['at', '9:45', at(9, 30), at(9, 45)],
      ['at', '09:30', at(9, 30), at(9, 30, 0, 0, 7)],
      ['at', '09:30', at(9, 29, 59), at(9, 30)],
      ['at', '', at(9, 30), null],
      ['at', '24:00', at(9, 30), null],
      ['at', 'soon', at(9, 30), null],
      [0, '09:00', at(9, 30), null],
    ]) {
      assert.equal(call('sprintChosenStart', choice, atText, now), start, `${choice} ${atText}`);
    }
    // The sprint "In 5 min" from 10:02:30, 25 minutes long, as a link.
    assert.equal(call('sprintLinkMake', at(10, 8), 25, SITE), `${SITE}sprint/#at=${at(10, 8) / 1000}&m=25`);
  });
  for (const [choice, atText, label] of [
    [0, '', 'Start Sprint'], [2, '', 'Start in 2 min'], [5, '', 'Start in 5 min'], ['at', '', 'Start Sprint'],
    ['at', '7:05', 'Start at 07:05'], ['at', '18:30', 'Start at 18:30'],
  ]) {
    assert.equal(call('sprintStartLabel', choice, atText), label);
  }
  for (const [value, minutes] of [['25', 25], ['0', 1], ['181', 180], ['', 25], ['abc', 25], ['12.6', 13], [-5, 1]]) {
    assert.equal(call('sprintMinutesFrom', value), minutes, String(value));
  }
});

test('sprint links: read from any text, refused when malformed, too long, too short or too far ahead', () => {
  const now = 1_715_000_000_000;
  const inSec = (ms) => Math.round(ms / 1000);
  const soon = inSec(now + 60000);
  for (const [text, read] of [
    [`Join us! ${SITE}sprint/#at=${soon}&m=25 see you`, { startMs: soon * 1000, minutes: 25 }],
    [`${SITE}sprint#at=${soon}&m=1`, { startMs: soon * 1000, minutes: 1 }],
    [`sprint/#at=${soon}&m=180.`, { startMs: soon * 1000, minutes: 180 }],
    [`sprint/#at=${inSec(now + 86400000)}&m=25`, { startMs: (inSec(now + 86400000)) * 1000, minutes: 25 }],
    ['sprint/#at=100000000&m=5', { startMs: 100000000000, minutes: 5 }],
    [`sprint/#at=${inSec(now + 86401000)}&m=25`, null],
    [`sprint/#at=${soon}&m=0`, null],
    [`sprint/#at=${soon}&m=181`, null],
    [`sprint/#at=${soon}&m=1000`, null],
    [`sprint/#at=${soon}&m=25x`, null],
    [`sprint/#at=${soon}&m=`, null],
    ['sprint/#at=12345678&m=25', null],
    ['sprint/#at=123456789012&m=25', null],
    [`sprints/at=${soon}&m=25`, null],
    ['', null],
  ]) {
    assert.deepEqual(call('sprintLinkRead', text, now), read, text);
  }
  const made = call('sprintLinkMake', now + 90_400, 45, SITE);
  assert.deepEqual(call('sprintLinkRead', made, now), { startMs: now + 90_000, minutes: 45 });
});

test('the sprint clock at the second boundaries', () => {
  for (const [ms, clock] of [
    [0, '0:00'], [499, '0:00'], [500, '0:01'], [59_499, '0:59'], [59_500, '1:00'], [61_000, '1:01'],
    [600_000, '10:00'], [10_800_000, '180:00'], [-3000, '0:00'], [Number.NaN, '0:00'],
  ]) {
    assert.equal(call('sprintClock', ms), clock, String(ms));
    assert.equal(call('formatSprintTime', ms), clock);
  }
});

test('words now, and at the end, from the counts a sprint keeps', () => {
  const sprint = { doc: 'a', startWordCount: 1000, lastWordCount: 1100, banked: 40 };
  for (const [s, total, docKey, words] of [
    [sprint, 1250, 'a', 290],
    [sprint, 900, 'a', 40],
    [sprint, 5000, 'b', 140],
    [{ ...sprint, doc: undefined }, 1250, 'b', 290],
    [sprint, 1250, undefined, 290],
    [{ doc: 'a', startWordCount: null, banked: 0 }, 1250, 'a', 0],
    [{ doc: 'a', startWordCount: 1000, banked: -8 }, 1010, 'a', 10],
    [{ doc: 'a', startWordCount: 1000, lastWordCount: null, banked: 5 }, 1010, 'b', 5],
    [null, 10, 'a', 0],
  ]) {
    assert.equal(call('sprintWordsNow', s, total, docKey), words, JSON.stringify([s, total, docKey]));
  }
  for (const [s, words] of [
    [sprint, 140],
    [{ startWordCount: 1000, lastWordCount: 900, banked: 0 }, 0],
    [{ startWordCount: null, lastWordCount: null, banked: 0 }, null],
    [{ startWordCount: null, lastWordCount: null, banked: 75 }, 75],
    [{ startWordCount: 1000, lastWordCount: null }, null],
    [null, null],
  ]) {
    assert.equal(call('sprintWordsAtEnd', s), words, JSON.stringify(s));
  }
});

test('the end waits for the editor\'s save and, after a save of unsaved words, for its count', () => {
  const stamp = 1_000_000;
  const asked = { which: 'end', stamp, at: 50_000, doneAt: null, saved: false };
  const answered = { ...asked, doneAt: 53_000, saved: true };
  for (const [pending, which, now, countAt, waiting] of [
    [null, 'end', 50_100, 0, false],
    [asked, 'start', 50_100, 0, false],
    [{ ...asked, stamp: 7 }, 'end', 50_100, 0, false],
    [asked, 'end', 64_999, 0, true],
    [asked, 'end', 65_000, 0, false],
    [answered, 'end', 56_999, 0, true],
    [answered, 'end', 57_000, 0, false],
    [answered, 'end', 54_000, 53_500, false],
    [answered, 'end', 54_000, 52_000, true],
    [{ ...answered, saved: false }, 'end', 53_100, 0, false],
  ]) {
    assert.equal(call('sprintSaveWaiting', pending, which, stamp, now, countAt), waiting, JSON.stringify([pending, which, now, countAt]));
  }
});

test('the record: beaten by words alone, keeping the best before the day\'s run', () => {
  const today = '2024-05-06';
  const yesterday = '2024-05-05';
  // Records stored by earlier versions hold their minutes as text; a new record holds a number.
  for (const [record, words, minutes, after] of [
    [undefined, 300, 25, { words: 300, minutes: 25, date: today, prevWords: 0 }],
    [{ words: 500, minutes: '25', date: yesterday, prevWords: 100 }, 600, 15, { words: 600, minutes: 15, date: today, prevWords: 500 }],
    [{ words: 600, minutes: 15, date: today, prevWords: 500 }, 700, 25, { words: 700, minutes: 25, date: today, prevWords: 500 }],
    [{ words: 600, minutes: '15', date: today }, 700, 25, { words: 700, minutes: 25, date: today, prevWords: 0 }],
    [{ words: 500, minutes: '25', date: yesterday, prevWords: 100 }, 500, 25, null],
    [{ words: 500, minutes: 25, date: yesterday, prevWords: 100 }, 20, 25, null],
    [undefined, 0, 25, null],
    [{ words: 'lots' }, 10, 1, { words: 10, minutes: 1, date: today, prevWords: 0 }],
  ]) {
    assert.deepEqual(call('sprintRecordAfter', record, words, minutes, today), after, JSON.stringify([record, words]));
  }
  assert.equal(call('sprintResultText', 1, 1), '1 word in 1 minute');
  assert.equal(call('sprintResultText', 250, 25), '250 words in 25 minutes');
  for (const [spent, label] of [[0, 1], [29_999, 1], [90_000, 2], [1_500_000, 25]]) {
    assert.equal(call('sprintMinutesLabel', spent), label);
  }
});

test('the Focus Mode badge line', () => {
  const today = '2024-05-06';
  const now = 1_715_000_000_000;
  const doc = (v) => ({ tabState_a: { history: { '2024-05-05': 1000, [today]: 1001 }, ...v } });
  const sprint = (start, minutes) => ({
    sprintState: { running: true, startTimestamp: start, durationMs: minutes * 60000, doc: 'a', startWordCount: 1000, banked: 0 },
  });
  for (const [store, line] of [
    [{}, 'Focus Mode'],
    [{ tabState_a: 'broken' }, 'Focus Mode'],
    [{ ...doc(), ...sprint(now - 60000 + 59_900, 1) }, '1 word this sprint · 0:59 left'],
    [{ ...doc(), ...sprint(now + 65_000, 25) }, 'Sprint starts in 1:05'],
    [{ ...doc(), ...sprint(now - 25 * 60000, 25) }, '1 / 1000 words today'],
    [{ ...doc({ dailyGoal: 750 }) }, '1 / 750 words today'],
    [{ ...doc({ history: { '2024-05-05': 1000 }, lastKnownTotal: 1200 }), ...sprint(now - 1000, 10) }, '200 words this sprint · 9:59 left'],
    [{ ...doc({ history: { '2024-05-05': 1000 }, lastKnownTotal: '1,200' }), ...sprint(now - 1000, 10) }, '200 words this sprint · 9:59 left'],
    [{ ...doc({ history: { '2024-05-05': 1000 }, lastKnownTotal: '1200' }), ...sprint(now - 1000, 10) }, '200 words this sprint · 9:59 left'],
    [{ ...doc(), tabState_b: { history: { '2024-05-05': 50, [today]: 80 } },
      manuscripts: [{ id: 'm', docKeys: ['b', 'a'], dailyGoal: 1500 }] }, '31 / 1500 words today'],
  ]) {
    assert.equal(call('focusLine', store, 'a', today, now), line, JSON.stringify(store));
  }
});

test('the paragraphs a sprint wrote in, as word ranges, and its slips line', () => {
  const slips = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js', 'ext/sprint.js', 'ext/sprint-slips.js']);
  const text = 'One two three.\n\nFour five.\nSix seven eight nine.\n***\nTen.';
  const cases = [
    ['no spans', [], []],
    ['a span in one paragraph', [{ start: 4, end: 7 }], [{ start: 0, end: 3 }]],
    ['two spans in one paragraph, and the next paragraph: merged', [{ start: 16, end: 20 }, { start: 21, end: 25 }, { start: 27, end: 30 }],
      [{ start: 3, end: 9 }]],
    ['a span on a line without words is left out', [{ start: 49, end: 52 }], []],
    ['paragraphs apart stay apart', [{ start: 0, end: 3 }, { start: 53, end: 56 }], [{ start: 0, end: 3 }, { start: 9, end: 10 }]],
  ];
  for (const [name, spans, want] of cases) assert.deepEqual(plain(slips.get('sprintParts')(text, spans)), want, name);
  const said = [
    [{}, 'No slips in what you just wrote.'],
    [{ doubled: 1 }, 'In what you just wrote: 1 doubled word (see Slips as you write).'],
    [{ doubled: 2, duplicates: 1, unfinished: 3, spacing: 1 },
      'In what you just wrote: 2 doubled words, 1 repeated paragraph, 3 unfinished sentences, 1 spacing slip (see Slips as you write).'],
    [{ duplicates: 0, spacing: 2 }, 'In what you just wrote: 2 spacing slips (see Slips as you write).'],
  ];
  for (const [counts, line] of said) assert.equal(slips.get('sprintSlipsText')(counts), line);
});
