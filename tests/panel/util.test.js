'use strict';
// The small shared helpers: hashes and key texts, trimming day maps, short
// texts for numbers and times, ids and the markers' signature.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, withTimeZone } = require('./harness.js');

let clock = 1_700_000_000_000;
const page = loadPage(['ext/stats.js', 'ext/util.js'], { now: () => clock });
const fn = (name) => page.get(name);

test('text hashes are 32-bit FNV-1a over UTF-16 code units, in base 36', () => {
  // 0x811c9dc5, 0xe40c292c and 0xbf9cf968 are the published FNV-1a values of
  // "", "a" and "foobar"; the others were worked out over the code units.
  const cases = [
    ['', 'ztntfp'],
    ['a', '1r9wi7g'],
    ['foobar', '1h5yxyg'],
    ['\u6f22', 'az9s4l'], // one code unit 0x6f22
    ['\u{1f600}', '1kdnhdk'], // two code units 0xd83d 0xde00
  ];
  for (const [text, hash] of cases) assert.equal(fn('textHash')(text), hash, JSON.stringify(text));
});

test('key texts', () => {
  const cases = [
    ['Chapter One: The Beginning!', 'chapter one the beginning'],
    ['  Ada\u2019s  Return \u2014 Part 2 ', 'ada s return part 2'],
    ['\u00c9COLE', '\u00e9cole'],
    ['***', ''],
    ['\u7b2c\u4e00\u7ae0', '\u7b2c\u4e00\u7ae0'],
  ];
  for (const [text, key] of cases) assert.equal(fn('keyText')(text), key, text);
});

test('the record key of a document', () => {
  assert.equal(fn('trackingKey')('url:file:///books/a.docx'), 'tabState_url:file:///books/a.docx');
});

test('trimming a day map drops its oldest days in place', () => {
  const map = { '2024-05-03': 3, '2024-05-01': 1, '2024-05-02': 2 };
  assert.equal(fn('trimHistory')(map, 2), map);
  assert.deepEqual(Object.keys(map).sort(), ['2024-05-02', '2024-05-03']);

  const month = {};
  for (let d = 1; d <= 16; d++) month[`2024-05-${String(d).padStart(2, '0')}`] = d;
  fn('trimHistory')(month);
  assert.deepEqual(Object.keys(month).sort()[0], '2024-05-03', '14 days by default');
  assert.equal(Object.keys(month).length, 14);

  const small = { '2024-05-01': 1 };
  fn('trimHistory')(small, 14);
  assert.deepEqual(small, { '2024-05-01': 1 });
});

test('word counts from 1,000 up are rounded to the hundred', () => {
  const cases = [[0, 0], [999, 999], [1000, 1000], [1049, 1000], [1050, 1100], [12345, 12300]];
  for (const [n, shown] of cases) assert.equal(fn('roundWords')(n), shown, String(n));
});

test('how long ago', () => {
  const MIN = 60 * 1000;
  const HOUR = 60 * MIN;
  const cases = [
    ['no time', undefined, 'never'],
    ['null', null, 'never'],
    ['zero', 0, 'never'],
    ['now', clock, 'just now'],
    ['59.999 seconds', clock - 59_999, 'just now'],
    ['a time ahead of the clock', clock + 5 * MIN, 'just now'],
    ['a minute', clock - MIN, '1 min ago'],
    ['1.49998 minutes', clock - 89_999, '1 min ago'],
    ['a minute and a half', clock - 90_000, '2 min ago'],
    ['59 minutes 29 seconds', clock - (59 * MIN + 29_000), '59 min ago'],
    ['59 minutes 30 seconds', clock - (59 * MIN + 30_000), '1 h ago'],
    ['89.6 minutes: 1.49 hours', clock - 89.6 * MIN, '1 h ago'],
    ['149.6 minutes: the hours are rounded once', clock - 149.6 * MIN, '2 h ago'],
    ['47 hours 29 minutes', clock - (47 * HOUR + 29 * MIN), '47 h ago'],
    ['47 hours 30 minutes', clock - (47 * HOUR + 30 * MIN), '2 days ago'],
    ['59 hours 40 minutes: the days are rounded once', clock - (59 * HOUR + 40 * MIN), '2 days ago'],
    ['ten days', clock - 240 * HOUR, '10 days ago'],
  ];
  for (const [name, time, text] of cases) assert.equal(fn('fmtAgo')(time), text, name);
});

test('sprint times', () => {
  const cases = [[0, '0:00'], [59_499, '0:59'], [59_500, '1:00'], [754_000, '12:34'], [-5000, '0:00'],
    [3_600_000, '60:00'], [NaN, '0:00']];
  for (const [ms, text] of cases) assert.equal(fn('formatSprintTime')(ms), text, String(ms));

  const at = Date.UTC(2024, 0, 1, 17, 5);
  withTimeZone('America/Los_Angeles', () => assert.equal(fn('sprintTimeOfDay')(at), '09:05'));
  withTimeZone('Pacific/Kiritimati', () => assert.equal(fn('sprintTimeOfDay')(at), '07:05'));
});

test('ids carry the time and a number from 0 to 999', () => {
  for (let i = 0; i < 50; i++) {
    assert.match(fn('makeReminderId')(), /^r1700000000000\d{1,3}$/);
    assert.match(fn('makeMarkerId')(), /^mk1700000000000\d{1,3}$/);
  }
});

test('the markers\' signature names their places whatever their order', () => {
  const markers = [
    { id: 'mk1', type: 'chapter', label: 'Two', wordCount: 900, toEnd: true, symbol: false, date: '2024-05-01' },
    { id: 'mk2', type: 'chapter', label: 'One', wordCount: 400 },
    { id: 'mk3', type: 'scene', label: '***', wordCount: 100, symbol: true, fa: 'x' },
  ];
  const sig = '[["chapter","One",400,false],["chapter","Two","end",false],["scene","***",100,true]]';
  const markersSig = fn('markersSig');
  assert.equal(markersSig(markers), sig);
  assert.equal(markersSig([...markers].reverse()), sig);
  assert.notEqual(markersSig([{ ...markers[1], wordCount: 401 }, markers[0], markers[2]]), sig);
  assert.equal(markersSig([]), '[]');
  assert.equal(markersSig(undefined), '[]');
});

test('document titles are trimmed and cut to 80 characters', () => {
  const cases = [
    ['  My Book  ', 'My Book'],
    ['', ''],
    ['   ', ''],
    [null, ''],
    ['a'.repeat(100), 'a'.repeat(80)],
    ['a'.repeat(79) + '\u{1f600}b', 'a'.repeat(79) + '\u{1f600}'],
  ];
  for (const [title, clean] of cases) assert.equal(fn('cleanDocTitle')(title), clean, String(title));
});
