'use strict';
// Bird's Eye's rows in the report's Structure pass, made from plain values:
// chapter lengths with strays, a target, exactly two closed chapters, one
// and three standouts; characters gone too long, looks they share and
// dropped threads in each of their states.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage } = require('./harness.js');

const page = loadPage([
  'ext/stats.js', 'ext/util.js', 'ext/prose-analysis.js', 'ext/site.js', 'ext/threads-rules.js', 'ext/birds-eye.js',
  'ext/prose-scopes.js', 'ext/doc-state.js', 'ext/prose-report.js',
]);
const fn = (name) => page.get(name);
const text = (node) => fn('paText')(node);
const actions = (node) => Array.from(fn('paActions')(node)).map((n) => n.attrs['data-action']);

function chapters(lengths, openLast = false) {
  return lengths.map((words, i) => ({ label: `Chapter ${i + 1}: Title`, short: `Ch. ${i + 1}`, words, open: openLast && i === lengths.length - 1 }));
}

const rowOf = (row) => [row.id, row.pass, row.light, row.verdict];
const bodyText = (row) => row.body.map(text).join('\n');

test('chapter lengths: too few chapters, an average with strays, a target, and one or three standouts', () => {
  const one = fn('beLengthsRow')(chapters([5000]), 0);
  assert.deepEqual(rowOf(one), ['be-lengths', 1, null, 'Needs Bird\u2019s Eye']);
  assert.match(bodyText(one), /^Bird’s Eye finds the chapters\. Scan now ↑\nWhat it is, and how to fix it →$/);
  assert.deepEqual(actions(one.body), ['to-birdseye']);

  // Two closed chapters and an open one: the average is the two closed ones'; a 20-word stray is left out.
  const two = fn('beLengthsRow')(chapters([1000, 20, 1200, 9000], true), 0);
  assert.deepEqual(rowOf(two), ['be-lengths', 1, 'green', 'Even']);
  assert.equal(bodyText(two).split('\n')[0], 'None stand out.');
  assert.equal(bodyText(two).split('\n')[1], 'Your average chapter: 1,100 words. Left out: 1 \u201Cchapter\u201D under 50 words (a stray heading, most likely). Wrong chapter breaks? Bird\u2019s Eye settings \u2191');

  const single = fn('beLengthsRow')(chapters([1000, 1000, 1000, 1000, 1700]), 0);
  assert.deepEqual(rowOf(single), ['be-lengths', 1, 'orange', '1 stands out']);
  const cells = fn('paFind')(single.body, (n) => n.tag === 'td');
  assert.deepEqual(Array.from(cells).map((c) => [text(c), c.attrs.title]), [
    ['Ch. 5', 'Chapter 5: Title'], ['1,700', undefined], ['\u2191 49%', '49% longer than your average chapter'],
  ]);

  // With a target of 1,000: over 1.2 times it stands out too; longest first.
  const three = fn('beLengthsRow')(chapters([1000, 1300, 1250, 400, 1000, 1050]), 1000);
  assert.deepEqual(rowOf(three), ['be-lengths', 1, 'red', '3 stand out']);
  const rows = JSON.parse(JSON.stringify(Array.from(fn('paFind')(three.body, (n) => n.tag === 'tr')).slice(1).map((r) => r.kids.map(text))));
  assert.deepEqual(rows, [['Ch. 2', '1,300', '300 over target'], ['Ch. 3', '1,250', '250 over target'], ['Ch. 4', '400', '\u2193 60%']]);
  const title = fn('paFind')(three.body, (n) => n.tag === 'td' && n.attrs.title === '300 words over the 1,000-word target');
  assert.equal(Array.from(title).length, 1);
});

test('characters gone too long: none picked, no scan, gaps and people not seen again, and no one', () => {
  const none = fn('beCharactersRow')({ names: [], scanned: false });
  assert.deepEqual(rowOf(none), ['be-characters', 1, null, 'Pick your characters']);
  const unscanned = fn('beCharactersRow')({ names: ['Ada', 'Tom'], scanned: false });
  assert.deepEqual(rowOf(unscanned), ['be-characters', 1, null, 'Needs a character scan']);
  assert.match(bodyText(unscanned), /^Checking Ada, Tom once Characters has read the book\. Scan characters ↓/);
  assert.deepEqual(actions(unscanned.body), ['scan-characters']);
  const gaps = [{ name: 'Ada', words: 12340, light: 'orange', strip: 'ppggp' }, { name: 'Tom', words: 30000, light: 'red', strip: '' }];
  const left = [{ name: 'Mira', count: 4, label: 'Chapter 3', share: 0.31 }];
  const found = fn('beCharactersRow')({ names: ['Ada', 'Tom', 'Mira'], scanned: true, gaps, left, columns: 12 });
  assert.deepEqual(rowOf(found), ['be-characters', 1, 'red', '2 gaps too long, 1 not seen again']);
  assert.match(bodyText(found), /Checking Ada, Tom, Mira\.\nAda gone 12,300 words/);
  assert.match(bodyText(found), /Mira: named 4×, last seen in Chapter 3 of 12 \(31% in\)\./);
  const orange = fn('beCharactersRow')({ names: ['Ada'], scanned: true, gaps: [], left, columns: 12 });
  assert.deepEqual(rowOf(orange), ['be-characters', 1, 'orange', '1 not seen again']);
  const fine = fn('beCharactersRow')({ names: ['Ada'], scanned: true, gaps: [], left: [], columns: 5 });
  assert.deepEqual(rowOf(fine), ['be-characters', 1, 'green', 'No one gone too long']);
});

test('looks they share: each of its states, pass 2', () => {
  const cases = [
    [{ people: 0 }, [null, 'Pick your characters']],
    [{ people: 3, worked: false }, [null, 'Needs a character scan']],
    [{ people: 3, worked: true, few: true, found: [] }, [null, 'Too few described']],
    [{ people: 4, worked: true, few: false, found: [] }, ['green', 'None alike']],
    [{ people: 4, worked: true, few: false, found: [{ title: 'Red hair', group: 'all 3 women' }] }, ['orange', '1 shared']],
  ];
  for (const [input, [light, verdict]] of cases) {
    const row = fn('beLooksRow')(input);
    assert.deepEqual(rowOf(row), ['be-looks', 2, light, verdict]);
  }
  const shared = fn('beLooksRow')(cases[4][0]);
  assert.match(bodyText(shared), /^Red hair: all 3 women\nSee who in Characters ↓/);
});

test('dropped threads: not read yet, the full list with its answers, the card\u2019s chips, and none dropped', () => {
  assert.deepEqual(rowOf(fn('beThreadsRow')(null)), ['be-threads', 1, null, 'Needs Bird\u2019s Eye']);
  const labels = ['One', 'Two', 'Three', 'Four'];
  const findings = [{ name: 'glimmerstone', kind: 'dropped', col: 1, share: 0.3 }];
  const payoffs = [{ word: 'lantern', count: 5, label: 'Four', said: 'She lit the lantern at last.' }];
  const full = fn('beThreadsRow')({ card: false, labels, findings, payoffs });
  assert.deepEqual(rowOf(full), ['be-threads', 1, 'orange', '1 dropped and 1 to check for a payoff']);
  assert.deepEqual(actions(full.body), ['thread-ok', 'pay-yes', 'pay-no', 'thread-ok', 'to-threads']);
  assert.match(bodyText(full), /^glimmerstone Last seen in Two of 4 \(30% in\)\. That’s fine\nlantern – “She lit the lantern at last\.” \(Four\) Yes, that’s it Not this one That’s fine/);
  const card = fn('beThreadsRow')({ card: true, labels, findings, payoffs: [] });
  assert.deepEqual(rowOf(card), ['be-threads', 1, 'orange', '1 dropped']);
  assert.match(bodyText(card), /^Dropped: glimmerstone\nGo through them in Characters ↓/);
  assert.deepEqual(rowOf(fn('beThreadsRow')({ card: true, labels, findings: [], payoffs: [] })), ['be-threads', 1, 'green', 'None dropped']);
});
