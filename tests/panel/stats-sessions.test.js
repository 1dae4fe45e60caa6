'use strict';
// Writing sessions: a session goes on while changes come within two hours of
// each other, and carries its words on over midnight.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/util.js']);
const sessionStep = page.get('sessionStep');
const sessionRestart = page.get('sessionRestart');
const sessionWords = page.get('sessionWords');

const D2 = '2024-05-02';
const D3 = '2024-05-03';
const MIN = 60 * 1000;
const GAP = 2 * 60 * MIN;
const T = 10_000_000;

const session = (fields) => ({ at: T, day: D2, start: 100, carry: 0, last: 150, ...fields });

// [name, session, Words today, day, now, next session, its words at that time]
const steps = [
  ['no session yet', undefined, 120, D2, T, { at: 0, day: D2, start: 120, carry: 0, last: 120 }, 0],
  ['a session without a day', { at: T, start: 5 }, 120, D2, T, { at: 0, day: D2, start: 120, carry: 0, last: 120 }, 0],
  ['a change within the session', session(), 180, D2, T + 10 * MIN, session({ at: T + 10 * MIN, last: 180 }), 80],
  ['no change keeps the last change time', session(), 150, D2, T + 10 * MIN, session(), 50],
  ['a change exactly 2 hours later goes on', session(), 200, D2, T + GAP, session({ at: T + GAP, last: 200 }), 100],
  ['a change 2 hours and 1 ms later starts again from the last Words today', session(), 200, D2, T + GAP + 1,
    session({ at: T + GAP + 1, start: 150, last: 200 }), 50],
  ['at midnight a live session carries its words on', session({ carry: 20, last: 400 }), 30, D3, T + 5 * MIN,
    { at: T + 5 * MIN, day: D3, start: 0, carry: 320, last: 30 }, 350],
  ['at midnight before the first words of the new day', session({ carry: 20, last: 400 }), 0, D3, T + 5 * MIN,
    { at: T, day: D3, start: 0, carry: 320, last: 0 }, 320],
  ['the first change of a day after a long pause', session({ carry: 20, last: 400 }), 30, D3, T + 3 * 60 * MIN,
    { at: T + 3 * 60 * MIN, day: D3, start: 0, carry: 0, last: 30 }, 30],
];

test('session steps', () => {
  for (const [name, before, words, day, now, after, sessionWordsNow] of steps) {
    const given = before && { ...before };
    const next = sessionStep(given, words, day, now);
    assert.deepEqual(plain(next), after, name);
    assert.equal(sessionWords(next, now), sessionWordsNow, `${name}: words`);
    assert.deepEqual(given, before, `${name}: the session given is left as it was`);
  }
});

test('a session\'s words', () => {
  const cases = [
    ['no session', null, T, 0],
    ['a live session', session(), T + GAP, 50],
    ['an ended session', session(), T + GAP + 1, 0],
    ['words deleted in the session', session({ start: 100, last: 80 }), T, 0],
    ['words deleted after a midnight carry', session({ carry: 50, start: 100, last: 80 }), T, 30],
  ];
  for (const [name, s, now, words] of cases) assert.equal(sessionWords(s, now), words, name);
});

test('starting again begins a fresh session at the current Words today', () => {
  const fresh = sessionRestart(120, D2, T);
  assert.deepEqual(plain(fresh), { at: T, day: D2, start: 120, carry: 0, last: 120 });
  assert.equal(sessionWords(fresh, T + MIN), 0);
  assert.equal(sessionWords(sessionStep(fresh, 170, D2, T + MIN), T + MIN), 50);
});
