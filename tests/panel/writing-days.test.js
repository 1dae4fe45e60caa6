'use strict';
// Writing days: scene days that only move later, a chapter's day, the cap,
// a scene's day line, the untouched note, the scene log, the calendar's days
// in two time zones across clock changes, shading, the day compared against
// and what changed since.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain, withTimeZone } = require('./harness.js');

const SCRIPTS = ['ext/stats.js', 'ext/util.js', 'ext/prose-analysis.js', 'ext/dates.js', 'ext/ticks.js',
  'ext/todays-words.js', 'ext/writing-days.js'];
const page = loadPage(SCRIPTS);
const call = (name, ...args) => plain(page.get(name)(...args));
const TODAY = '2026-12-17';
const YESTERDAY = '2026-12-16';

const CHAPTERS = [
  { key: 'c1', label: 'Chapter 1', words: 300, scenes: [
    { key: 's1', label: 'Opening', start: 0, end: 100, words: 100 },
    { key: 's2', label: 'Scene 2', start: 100, end: 300, words: 200.4 },
  ] },
  { key: 'c2', label: 'Chapter 2', words: 100, scenes: [{ key: 's3', label: 'Chapter 2', start: 300, end: null, words: 100 }] },
];

test('scene days: today and the last day set, a key only moves later, a chapter from its scenes', () => {
  const worked = { today: [{ start: 150, end: 160 }], last: { d: '2026-12-14', parts: [{ start: 10, end: 20 }, { start: 310, end: 320 }] } };
  const before = { since: '2026-12-01', s: { s1: '2026-12-15', s3: '2026-12-10', c2: '2026-12-18' } };
  const got = call('sceneDaysNoted', before, CHAPTERS, worked, TODAY, '2026-12-14');
  assert.equal(got.changed, true);
  assert.deepEqual(got.days, {
    since: '2026-12-01',
    // s1 keeps its later day; c1 takes today from s2; c2 keeps its later day.
    s: { s1: '2026-12-15', s2: TODAY, c1: TODAY, s3: '2026-12-14', c2: '2026-12-18' },
  });
  // A chapter with no scene worked on today takes its first scene's answer.
  const lastOnly = call('sceneDaysNoted', { since: TODAY, s: {} }, CHAPTERS, { today: [], last: { d: YESTERDAY, parts: [{ start: 150, end: 151 }] } },
    TODAY, YESTERDAY);
  assert.deepEqual(lastOnly.days.s, { s2: YESTERDAY, c1: YESTERDAY });
  assert.equal(call('sceneDaysNoted', got.days, CHAPTERS, worked, TODAY, '2026-12-14').changed, false);
  // The single row: its scene only.
  const doc = [{ key: 'doc', doc: true, label: 'Document', scenes: [{ key: 'doc', start: 0, end: null }] }];
  assert.deepEqual(call('sceneDaysNoted', { since: TODAY, s: {} }, doc, { today: [{ start: 0, end: 5 }], last: null }, TODAY, null).days.s,
    { doc: TODAY });
});

test('past 3,000 keys the oldest days go', () => {
  const s = {};
  for (let i = 0; i < 3000; i++) s[`k${i}`] = i < 2 ? '2026-01-0' + (i + 1) : '2026-06-01';
  const got = page.get('sceneDaysNoted')({ since: '2026-01-01', s }, [{ key: 'new', scenes: [] },
    { key: 'c', scenes: [{ key: 'n', start: 0, end: 10 }] }], { today: [{ start: 0, end: 1 }], last: null }, TODAY, null);
  const keys = Object.keys(got.days.s);
  assert.equal(keys.length, 3000);
  assert.ok(!keys.includes('k0') && !keys.includes('k1'));
  assert.equal(got.days.s.n, TODAY);
  assert.equal(got.days.s.c, TODAY);
});

test('a scene\u2019s day line: seen today, yesterday, earlier, and never seen', () => {
  const days = { since: '2026-11-02', s: { a: TODAY, b: YESTERDAY, c: '2026-12-01' } };
  for (const [key, line] of [
    ['a', 'Last worked on today'],
    ['b', 'Last worked on yesterday'],
    ['c', 'Last worked on 1 Dec'],
    ['d', 'Untouched since 2 Nov (when Quillbrook began keeping track)'],
  ]) {
    assert.equal(call('sceneDayLine', call('sceneDayIn', days, key), TODAY, 'en-GB'), line, key);
  }
  assert.equal(call('sceneDayLine', call('sceneDayIn', { since: TODAY, s: {} }, 'x'), TODAY, 'en-GB'), '');
  assert.deepEqual(call('sceneDayIn', days, 'd'), { d: '2026-11-02', seen: false });
});

test('the untouched note: 14 days or more, oldest first, three named and how many more', () => {
  const ch = (n, scenes) => ({ key: `c${n}`, label: `Chapter ${n}`, scenes: scenes.map((k, i) => ({ key: k, label: `Scene ${i + 1}` })) });
  const chapters = [ch(1, ['a', 'b']), ch(2, ['c']), ch(3, ['d']), ch(4, ['e'])];
  for (const [s, note] of [
    [{ a: '2026-12-04', b: TODAY, c: TODAY, d: TODAY, e: TODAY }, ''],
    [{ a: '2026-12-03', b: TODAY, c: TODAY, d: TODAY, e: TODAY }, 'Untouched longest: Ch. 1 \u00b7 Scene 1 (3 Dec). Hover over a scene for the day it was last worked on.'],
    [{ a: '2026-12-03', c: '2026-11-20', d: '2026-12-01' },
      'Untouched longest: Ch. 1 \u00b7 Scene 2 (since 1 Nov), Ch. 4 (since 1 Nov), Ch. 2 (20 Nov) and 2 more. '
      + 'Hover over a scene for the day it was last worked on.'],
  ]) {
    assert.equal(call('untouchedNote', chapters, { since: '2026-11-01', s }, TODAY, 'en-GB'), note);
  }
  assert.equal(call('untouchedNote', [{ key: 'doc', doc: true, scenes: [{ key: 'doc' }] }], { since: '2026-01-01', s: {} }, TODAY, 'en-GB'), '');
});

test('the legend names the marks shown, with today\u2019s paragraphs', () => {
  assert.deepEqual(call('workedLegend', { today: true, last: true }, 3, 'yesterday'),
    [{ kind: 'today', text: 'worked on today (3 paragraphs)' }, { kind: 'last', text: 'worked on last time (yesterday)' }]);
  assert.deepEqual(call('workedLegend', { today: true, last: false }, 1, null), [{ kind: 'today', text: 'worked on today (1 paragraph)' }]);
  assert.deepEqual(call('workedLegend', { today: false, last: true }, 0, 'Monday 14 December'),
    [{ kind: 'last', text: 'worked on last time (Monday 14 December)' }]);
  assert.equal(call('workedMarkTitle', 'last', 'yesterday'), 'Worked on last time (yesterday)');
});

test('the scene log: the day\u2019s list in the grid\u2019s order, an unchanged day not rewritten, 400 days kept', () => {
  const list = call('sceneListToday', CHAPTERS);
  assert.deepEqual(list, [['s1', 'Chapter 1: Opening', 100], ['s2', 'Chapter 1: Scene 2', 200], ['s3', 'Chapter 2', 100]]);
  const once = call('sceneLogWith', {}, TODAY, list);
  assert.equal(once.changed, true);
  assert.equal(call('sceneLogWith', once.log, TODAY, list).changed, false);
  assert.equal(call('sceneLogWith', once.log, TODAY, []).changed, false);
  const log = {};
  for (let i = 0; i < 400; i++) log[page.get('statsShiftDay')('2025-01-01', i)] = [['s1', 'A', i]];
  const next = call('sceneLogWith', log, TODAY, list);
  assert.equal(Object.keys(next.log).length, 400);
  assert.ok(!('2025-01-01' in next.log));
  assert.deepEqual(next.log[TODAY], list);
});

test('the calendar: from the Monday of the week 34 days back to today, across clock changes', () => {
  for (const tz of ['Europe/London', 'America/New_York']) {
    withTimeZone(tz, () => {
      for (const [today, first, cells] of [
        ['2026-12-17', '2026-11-09', 39], // a Thursday
        ['2026-03-30', '2026-02-23', 36], // a Monday, the day after Europe's spring change
        ['2026-11-08', '2026-10-05', 35], // a Sunday, a week after America's autumn change
        ['2026-10-31', '2026-09-21', 41], // a Saturday, a week after Europe's autumn change
        ['2026-03-15', '2026-02-09', 35], // a Sunday, a week after America's spring change
      ]) {
        const days = call('writingDaysCalendar', today);
        assert.equal(days[0], first, `${tz} ${today}`);
        assert.equal(days.length, cells, `${tz} ${today}`);
        assert.equal(days[days.length - 1], today);
        assert.equal(new Set(days).size, days.length);
      }
    });
  }
});

test('shading on both sides of each limit', () => {
  for (const [words, shade] of [[1, 'light'], [249, 'light'], [250, 'middle'], [999, 'middle'], [1000, 'dark'], [5000, 'dark']]) {
    assert.equal(call('writingDayShade', words), shade, String(words));
  }
});

test('the day compared against for each menu value, with one, a few and many days kept', () => {
  const many = [];
  for (let i = 60; i >= 0; i -= 2) many.push(page.get('statsShiftDay')(TODAY, -i));
  for (const [name, kept, back, base] of [
    ['one day, a week back', [TODAY], 7, TODAY],
    ['a few, yesterday', ['2026-12-10', '2026-12-15', TODAY], 1, '2026-12-15'],
    ['a few, a week back', ['2026-12-10', '2026-12-15', TODAY], 7, '2026-12-10'],
    ['a few, a month back', ['2026-12-10', '2026-12-15', TODAY], 30, '2026-12-10'],
    ['a few, the first day', ['2026-12-10', '2026-12-15', TODAY], 0, '2026-12-10'],
    ['many, yesterday', many, 1, '2026-12-15'],
    ['many, two weeks back', many, 14, '2026-12-03'],
    ['many, a month back', many, 30, '2026-11-17'],
    ['many, the first day', many, 0, many[0]],
  ]) {
    assert.equal(call('writingDaysBase', kept, back, TODAY).base, base, name);
  }
  assert.equal(call('writingDaysBase', [], 7, TODAY), null);
});

test('what changed since: a moved scene only under Moved, kept only since, nothing kept before', () => {
  const log = {
    [YESTERDAY]: [['a', 'A', 100], ['b', 'B', 100], ['c', 'C', 100]],
    [TODAY]: [['c', 'C', 100], ['a', 'A', 100], ['b', 'B', 100]],
  };
  assert.deepEqual(call('writingDaysChanges', log, 1, TODAY, 'en-GB'), [{ head: 'Moved (1)', items: ['C'] }]);
  assert.deepEqual(call('writingDaysChanges', log, 7, TODAY, 'en-GB'),
    [{ head: 'Kept only since 16 Dec: against that day.', items: [] }, { head: 'Moved (1)', items: ['C'] }]);
  const grown = { ...log, [TODAY]: [['a', 'A', 150], ['c', 'C', 1200], ['d', 'D', 40]] };
  assert.deepEqual(call('writingDaysChanges', grown, 1, TODAY, 'en-GB'), [
    { head: 'Added (1)', items: ['D: 40 words'] },
    { head: 'Cut (1)', items: ['B'] },
    { head: 'Grew (2)', items: ['A: +50', 'C: +1,100'] },
  ]);
  const same = { [YESTERDAY]: log[YESTERDAY], [TODAY]: log[YESTERDAY] };
  assert.deepEqual(call('writingDaysChanges', same, 1, TODAY, 'en-GB'),
    [{ head: '\u2713 No scene added, cut, moved or changed since 16 Dec.', items: [] }]);
  assert.deepEqual(call('writingDaysChanges', { [TODAY]: log[TODAY] }, 7, TODAY, 'en-GB'), [{ head: 'Nothing kept from before that yet.', items: [] }]);
  const shrank = { [YESTERDAY]: log[YESTERDAY], [TODAY]: [['a', 'A', 60], ['b', 'B', 100], ['c', 'C', 100]] };
  assert.deepEqual(call('writingDaysChanges', shrank, 1, TODAY, 'en-GB'), [{ head: 'Shrank (1)', items: ['A: \u221240'] }]);
});
