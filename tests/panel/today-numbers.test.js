'use strict';
// Today's numbers as the cards show them: words today, the start line, the
// daily bar with a time goal, the insight line, the question about words that
// came in at once, the total shown, sessions kept, the scan answer taken, and
// the trend graph's geometry and scale.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/doc-state.js', 'ext/util.js', 'ext/popup.js']);
const call = (name, ...args) => plain(page.get(name)(...args));

test('words today, the start and the daily and overall bars', () => {
  const cases = [
    ['yesterday at 5,000, 5,300 now',
      { total: 5300, start: 5000, held: 0, goal: 1000, totalGoal: 50000 },
      { wordsToday: 300, startAt: 5000, pctText: '30.00%', fill: 87, met: false, overallText: '10.60%' }],
    ['800 words held back from a jump',
      { total: 6100, start: 5000, held: 800, goal: 1000, totalGoal: 80000 },
      { wordsToday: 300, startAt: 5000, pctText: '30.00%', fill: 87, met: false, overallText: '7.63%' }],
    ['words deleted today never go below 0',
      { total: 4800, start: 5000, held: 0, goal: 1000, totalGoal: 80000 },
      { wordsToday: 0, startAt: 4800, pctText: '0.00%', fill: 0, met: false, overallText: '6.00%' }],
    ['past the goal the bar stays full',
      { total: 7500, start: 5000, held: 0, goal: 1000, totalGoal: 5000 },
      { wordsToday: 2500, startAt: 5000, pctText: '250.00%', fill: 290, met: true, overallText: '150.00%' }],
    ['half the words and 20 of 30 minutes: the minutes lead',
      { total: 1500, start: 1000, held: 0, goal: 1000, totalGoal: 80000, timeGoal: 30, minutes: 20 },
      { wordsToday: 500, startAt: 1000, pctText: '66.67%', fill: 193.333, met: false, overallText: '1.88%' }],
    ['30 of 30 minutes meet the goal with no words',
      { total: 1000, start: 1000, held: 0, goal: 1000, totalGoal: 80000, timeGoal: 30, minutes: 30 },
      { wordsToday: 0, startAt: 1000, pctText: '100.00%', fill: 290, met: true, overallText: '1.25%' }],
  ];
  for (const [name, input, expected] of cases) {
    const m = call('writeMetrics', input);
    const got = Object.fromEntries(Object.keys(expected).map((k) => [k, m[k]]));
    got.fill = Math.round(got.fill * 1000) / 1000;
    assert.deepEqual(got, expected, name);
  }
});

test('a document not counted yet shows no words and no start', () => {
  const m = call('writeMetrics', { total: null, start: 0, held: 0, goal: 1000, totalGoal: 80000 });
  assert.equal(m.counted, false);
  assert.equal(m.wordsToday, 0);
  assert.equal(m.startAt, null);
  assert.equal(m.overallText, '0.00%');
});

test('the insight line says what is left, in words or minutes', () => {
  const insight = (input) => call('writeMetrics', { start: 0, held: 0, totalGoal: 80000, ...input }).insight;
  assert.deepEqual(insight({ total: 300, goal: 1000 }), { text: '700 words left to reach your daily session goal!' });
  assert.deepEqual(insight({ total: 500, goal: 1000, timeGoal: 30, minutes: 20 }),
    { text: '500 words or 10 minutes left to reach your daily goal!' });
  assert.deepEqual(insight({ total: 0, goal: 2000, timeGoal: 30, minutes: 29 }),
    { text: '2,000 words or 1 minute left to reach your daily goal!' });
  assert.deepEqual(insight({ total: 1200, goal: 1000 }),
    { icon: '\u{1F389}', bold: 'Daily goal reached!', text: ' Keep the momentum going.' });
});

test('words that came in at once are asked about, or said to be left out', () => {
  assert.deepEqual(call('jumpAskText', 800, 0),
    { text: '800 words came in at once. Count them as written today?', ask: true });
  assert.deepEqual(call('jumpAskText', 0, 1200),
    { text: '1,200 words that came in at once aren\u2019t counted today.', ask: false });
  assert.deepEqual(call('jumpAskText', 600, 1200),
    { text: '600 words came in at once. Count them as written today?', ask: true });
  assert.equal(call('jumpAskText', 0, 0), null);
});

test('the total shown is a number, or a status text', () => {
  for (const [shown, n] of [
    ['5300', 5300], ['1,040', 1040], [' 12 345 ', 12345], [5300, 5300], ['0', 0], ['1,00,000', 100000],
    ['12,34,567', 1234567], ['Scanning\u2026', null], ['Can\u2019t read this page', null], ['', null], ['12,34', null],
    ['1,00,00', null], [null, null],
  ]) {
    assert.equal(call('totalAsNumber', shown), n, JSON.stringify(shown));
  }
});

test('the panel formats in the web view’s English, else in British English', () => {
  for (const [languages, locale] of [
    [['en-US', 'de'], 'en-US'], [['en'], 'en'], [['de-DE', 'en-GB'], 'en-GB'], [['english'], 'en-GB'], [[], 'en-GB'],
    [undefined, 'en-GB'],
  ]) {
    assert.equal(call('englishLocale', languages), locale, JSON.stringify(languages));
  }
});

test('only the 30 sessions changed last are kept', () => {
  const sessions = {};
  for (let i = 0; i < 32; i++) sessions['doc' + i] = { at: 1000 + i, day: '2024-05-03', start: 0, carry: 0, last: i };
  const kept = call('popupKeepSessions', sessions);
  assert.equal(Object.keys(kept).length, 30);
  assert.ok(!('doc0' in kept) && !('doc1' in kept) && 'doc2' in kept && 'doc31' in kept);
});

test('the scan answer with the largest total is taken, the first on a tie', () => {
  const best = call('popupBestScan', [
    { frameId: 0, result: { total: 5, title: 'small' } },
    { frameId: 0, result: null },
    { frameId: 0, result: { total: 9, title: 'first' } },
    { frameId: 0, result: { total: 9, title: 'second' } },
    { frameId: 0, result: { total: '12', title: 'text' } },
  ]);
  assert.equal(best.title, 'first');
  assert.equal(call('popupBestScan', [{ frameId: 0, result: true }]), null);
  assert.equal(call('popupBestScan', undefined), null);
});

// ---- the trend graph ----

const GEOM = { width: 290, height: 74, left: 28, right: 4, top: 4, bottom: 18 };
const bar = (total, added, date = '2024-05-01') => ({ date, total, added });

test('the graph is 290 by 74 with bars centred in seven equal columns', () => {
  assert.deepEqual(call('trendGeom'), GEOM);
  const column = 258 / 7;
  assert.equal(call('trendBarCenter', 0, 7, GEOM), 28 + column * 0.5);
  assert.equal(call('trendBarCenter', 6, 7, GEOM), 28 + column * 6.5);
  assert.equal(call('trendBarWidth', 7, GEOM), column * 0.62);
  assert.equal(call('trendBarWidth', 3, GEOM), 24);
});

test('the axis starts near the lowest bar’s start, in round units', () => {
  const cases = [
    ['a week of a growing draft',
      [bar(null, 0), bar(null, 0), bar(null, 0), bar(4200, 0), bar(4600, 400), bar(5000, 400), bar(5300, 300)],
      { min: 3000, max: 6000 }],
    ['a short piece: at least 10 words of span',
      [bar(100, 0), bar(120, 20)], { min: 90, max: 120 }],
    ['a long book: 5% of it is the least span',
      [bar(98000, 0), bar(98500, 500)], { min: 95000, max: 99000 }],
    ['one flat day',
      [bar(null, 0), bar(0, 0)], { min: 0, max: 10 }],
  ];
  for (const [name, bars, scale] of cases) assert.deepEqual(call('trendBarScale', bars), scale, name);
});

test('axis values over a thousand read as thousands with one decimal', () => {
  for (const [v, text] of [[12345, '12.3k'], [1000, '1.0k'], [3000, '3.0k'], [950, '950'], [0, '0'], [12.4, '12']]) {
    assert.equal(call('formatTrendAxisValue', v), text);
  }
});

test('a map of fewer than two days, or no seen day in the week, draws a note instead', () => {
  const onlyToday = { '2024-05-03': 100 };
  assert.equal(call('trendDrawable', onlyToday, [bar(100, 0)]), false);
  assert.equal(call('trendNoteText', onlyToday), 'Check back after a few tracked sessions to see your trend line.');
  const longAgo = { '2024-01-01': 50, '2024-01-02': 80 };
  assert.equal(call('trendDrawable', longAgo, [bar(null, 0), bar(null, 0)]), false);
  assert.equal(call('trendNoteText', longAgo), 'Quillbrook hasn\u2019t seen this document in the last 7 days.');
  assert.equal(call('trendDrawable', longAgo, [bar(null, 0), bar(80, 30)]), true);
});

test('a seen day is a pale bar to its start with a cap of the words added; a day not seen a 6-unit slot', () => {
  const { scale, axis, shapes } = call('trendShapes', [bar(null, 0), bar(4600, 400), bar(98000, 1)], GEOM);
  assert.deepEqual(scale, { min: 0, max: 100000 });
  assert.equal(axis, 56);
  const of = (i) => shapes.filter((s) => s.i === i).map((s) => s.kind);
  assert.deepEqual(of(0), ['slot', 'hover']);
  assert.deepEqual(of(1), ['base', 'cap', 'hover']);
  const width = 24;
  const slot = shapes[0];
  assert.deepEqual(slot, { kind: 'slot', i: 0, x: 28 + 86 / 2 - width / 2, y: 50, width, height: 6 });
  // 4,200 of 100,000 on a 52-unit plot: the start 2.184 units above the axis, the cap 0.208 more, held to 2.
  const base = shapes.find((s) => s.i === 1 && s.kind === 'base');
  const cap = shapes.find((s) => s.i === 1 && s.kind === 'cap');
  assert.ok(Math.abs(base.y - (56 - 2.184)) < 1e-9 && Math.abs(base.height - 2.184) < 1e-9);
  assert.ok(Math.abs(cap.height - 2) < 1e-9 && Math.abs(cap.y + cap.height - base.y) < 1e-9);
  const hover = shapes.find((s) => s.i === 2 && s.kind === 'hover');
  assert.deepEqual(hover, { kind: 'hover', i: 2, x: 28 + 86 * 2, y: 0, width: 86, height: 74 });
});
