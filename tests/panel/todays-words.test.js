'use strict';
// Today's words: paragraph codes, today's paragraphs and the last day's
// across day changes, the other computers' summary, pruning, revisions with
// carried counts, which word copies are kept, the summaries and scene names.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');
const { fakeStorage, settle } = require('./fake-storage.js');

const SCRIPTS = ['ext/stats.js', 'ext/util.js', 'ext/prose-analysis.js', 'ext/dates.js', 'ext/ticks.js', 'ext/todays-words.js'];
const page = loadPage(SCRIPTS);
const fn = (name) => page.get(name);
const call = (name, ...args) => plain(fn(name)(...args));
const code = (line) => fn('lineTodayHash')(line);
const codesOf = (text) => text.split('\n').map(code).filter((c) => c !== null);

test('a paragraph code ignores runs of white space; a line without a letter or digit has none', () => {
  const plainCode = code('The cat sat.');
  for (const [line, expected] of [
    ['  The   cat\tsat.  ', plainCode],
    ['The cat sat.', plainCode],
    ['The cat sat!', 'other'],
    ['***', null],
    ['   ', null],
    ['\u2014 \u2026', null],
    ['1984', 'other'],
  ]) {
    const got = code(line);
    if (expected === 'other') assert.ok(got !== null && got !== plainCode, line);
    else assert.equal(got, expected, line);
  }
  assert.deepEqual(call('todayParagraphList', 'One two.\n\n***\nThree four five.\nSix').map((p) => [p.start, p.end]),
    [[0, 2], [2, 5], [5, 6]]);
});

// One document's reads day after day, as the page makes them.
function reader() {
  let stored = null;
  return (text, today, { zeroStart = false, drive = null, now = 0 } = {}) => {
    const paras = fn('todayParagraphList')(text);
    const { record, newDay } = fn('parasAfterRead')(stored, drive, paras.map((p) => p.code), { today, now, zeroStart });
    stored = plain(record);
    return { ...call('todayRangesFrom', paras, record, today), newDay, record: stored };
  };
}

const A = 'Alpha one two.';
const B = 'Bravo three four five.';
const C = 'Charlie six.';
const D = 'Delta seven eight.';

test('today\u2019s paragraphs: changed, moved and unchanged ones, a new day and the last day\u2019s', () => {
  const read = reader();
  // The first read ever starts today from that read.
  let r = read([A, B, C].join('\n'), '2026-12-16');
  assert.deepEqual(r.parts, []);
  assert.equal(r.lastTime, null);
  // The same day: B's one word changed, C moved before A.
  r = read([C, A, 'Bravo three four six.'].join('\n'), '2026-12-16');
  assert.deepEqual(r.parts, [{ start: 5, end: 9 }]);
  assert.equal(r.newDay, false);
  // The next day: the last read is the base and its changes are the last day's.
  r = read([C, A, 'Bravo three four six.', D].join('\n'), '2026-12-17');
  assert.equal(r.newDay, true);
  assert.deepEqual(r.parts, [{ start: 9, end: 12 }]);
  assert.deepEqual(r.lastTime, { d: '2026-12-16', parts: [{ start: 5, end: 9 }] });
  // Yesterday's paragraph rewritten today counts once, as today's.
  r = read([C, A, 'Bravo three, four, six.', D].join('\n'), '2026-12-17');
  assert.deepEqual(r.parts, [{ start: 5, end: 9 }, { start: 9, end: 12 }]);
  assert.deepEqual(r.lastTime, { d: '2026-12-16', parts: [] });
  // A day with no change keeps the last day worked on.
  read([A, B].join('\n'), '2026-12-18');
  r = read([A, B].join('\n'), '2026-12-19');
  assert.deepEqual(r.parts, []);
  assert.equal(r.lastTime.d, '2026-12-18');
});

test('a document made today: everything in it is today\u2019s from the first read', () => {
  const read = reader();
  let r = read([A, B].join('\n'), '2026-12-17', { zeroStart: true });
  assert.deepEqual(r.parts, [{ start: 0, end: 3 }, { start: 3, end: 7 }]);
  r = read([A, B, C].join('\n'), '2026-12-17', { zeroStart: true });
  assert.equal(r.parts.length, 3);
});

test('the other computers\u2019 summary: taken by its rules, ignored when malformed', () => {
  const good = {
    b: { d: '2026-12-15', t: 100, h: codesOf(A) },
    l: { d: '2026-12-16', t: 200, h: codesOf([A, B].join('\n')) },
    p: { d: '2026-12-16', h: codesOf(B) },
  };
  const text = [A, B, C].join('\n');
  const taken = reader()(text, '2026-12-17', { drive: good, now: 300 });
  assert.deepEqual(taken.parts, [{ start: 7, end: 9 }]);
  assert.deepEqual(taken.lastTime, { d: '2026-12-16', parts: [{ start: 3, end: 7 }] });
  // A read of theirs from today is not the start of today.
  const todays = { ...good, l: { d: '2026-12-17', t: 250, h: codesOf(text) } };
  assert.deepEqual(reader()(text, '2026-12-17', { drive: todays, now: 300 }).parts, [{ start: 3, end: 7 }, { start: 7, end: 9 }]);
  for (const [name, drive] of [
    ['no t', { ...good, l: { d: '2026-12-16', h: good.l.h } }],
    ['h not a list', { ...good, b: { d: '2026-12-15', t: 100, h: 'abc' } }],
    ['bad day', { ...good, l: { ...good.l, d: '16/12/2026' } }],
    ['p malformed', { ...good, p: { d: '2026-12-16', h: [1, 2] } }],
    ['not an object', 'x'],
  ]) {
    const r = reader()(text, '2026-12-17', { drive, now: 300 });
    assert.deepEqual(r.parts, [], name);
    assert.equal(r.lastTime, null, name);
  }
});

test('other documents\u2019 codes go after 30 days without a read, with their summaries', () => {
  const rec = (d) => ({ base: { d, h: [] }, last: { d, t: 1, h: [] } });
  const area = {
    parasToday_thirty: rec('2026-11-17'),
    parasToday_thirtyOne: rec('2026-11-16'),
    parasToday_me: rec('2026-01-01'),
    parasToday_broken: { last: 'x' },
    parasDrive_thirtyOne: {},
    other: rec('2020-01-01'),
  };
  assert.deepEqual(call('parasKeysToPrune', area, 'me', '2026-12-17').sort(),
    ['parasDrive_broken', 'parasDrive_thirtyOne', 'parasToday_broken', 'parasToday_thirtyOne']);
});

test('revisions: a word replaced, one removed, two added, two becoming one', () => {
  const w = fn('wordCodeString');
  const before = 'The cat sat on the mat.\nA second line stays.';
  const stored = { base: { d: '2026-12-17', c: w(before) }, last: { d: '2026-12-17', c: w(before) } };
  for (const [now, counts] of [
    ['The dog sat on the mat.\nA second line stays.', { revised: 1, removed: 0, added: 0 }],
    ['The cat sat on mat.\nA second line stays.', { revised: 0, removed: 1, added: 0 }],
    ['The cat sat on the red woven mat.\nA second line stays.', { revised: 0, removed: 0, added: 2 }],
    ['The cat sat upon mat.\nA second line stays.', { revised: 1, removed: 1, added: 0 }],
    ['A second line stays.\nThe cat sat on the mat.', { revised: 0, removed: 0, added: 0 }],
    [before, { revised: 0, removed: 0, added: 0 }],
  ]) {
    const r = call('wordsAfterRead', stored, w(now), { today: '2026-12-17', carried: null, recordRevised: 0 });
    assert.deepEqual(r.counts, counts, now);
    assert.equal(r.dayWords, counts.revised + counts.removed, now);
    assert.equal(r.fresh, false);
  }
});

test('revisions carry today\u2019s counts of a copy let go, or the record\u2019s revised words', () => {
  const w = fn('wordCodeString');
  const now = w('One two three');
  const carried = call('wordsAfterRead', null, now, { today: '2026-12-17', carried: { revised: 3, removed: 2, added: 1 }, recordRevised: 9 });
  assert.deepEqual(carried.counts, { revised: 3, removed: 2, added: 1 });
  assert.equal(carried.dayWords, 5);
  assert.equal(carried.fresh, true);
  // The carried counts go on as the text changes today.
  const next = call('wordsAfterRead', carried.copy, w('One two four'), { today: '2026-12-17', carried: null, recordRevised: 9 });
  assert.deepEqual(next.counts, { revised: 4, removed: 2, added: 1 });
  const fromRecord = call('wordsAfterRead', null, now, { today: '2026-12-17', carried: null, recordRevised: 7 });
  assert.deepEqual(fromRecord.counts, { revised: 0, removed: 0, added: 0 });
  assert.equal(fromRecord.dayWords, 7);
  assert.equal(call('wordsAfterRead', fromRecord.copy, w('One two'), { today: '2026-12-17', recordRevised: 7 }).dayWords, 8);
});

test('a new day moves the last read to the base and keeps the last day worked on', () => {
  const w = fn('wordCodeString');
  const day1 = call('wordsAfterRead', null, w('One two'), { today: '2026-12-16', carried: null, recordRevised: 0 });
  const day1b = call('wordsAfterRead', day1.copy, w('One two three'), { today: '2026-12-16' });
  assert.deepEqual(day1b.counts, { revised: 0, removed: 0, added: 1 });
  const day2 = call('wordsAfterRead', day1b.copy, w('One two three'), { today: '2026-12-17' });
  assert.equal(day2.fresh, true);
  assert.deepEqual(day2.counts, { revised: 0, removed: 0, added: 0 });
  assert.deepEqual(day2.since, { d: '2026-12-16', c: w('One two') });
  // A day without changes keeps the day before it as the last worked on.
  const day3 = call('wordsAfterRead', day2.copy, w('One two three'), { today: '2026-12-18' });
  assert.deepEqual(day3.since, { d: '2026-12-16', c: w('One two') });
  assert.deepEqual(call('wordsSumsWith', { old: { d: '2026-12-16', revised: 1 }, other: { d: '2026-12-18', revised: 2, removed: 0, added: 0 } },
    'me', day3.counts, '2026-12-18'), {
    other: { d: '2026-12-18', revised: 2, removed: 0, added: 0 }, me: { d: '2026-12-18', revised: 0, removed: 0, added: 0 },
  });
});

test('word copies kept: read today always, else within 7 days and among the latest 5', () => {
  const today = '2026-12-17';
  for (const [name, docs, kept, drop] of [
    ['a sixth document this week drops the least recently read',
      { a: '2026-12-16', b: '2026-12-15', c: '2026-12-14', d: '2026-12-13', e: '2026-12-12' },
      ['me', 'a', 'b', 'c', 'd'], ['e']],
    ['six read today all stay',
      { a: today, b: today, c: today, d: today, e: today },
      ['me', 'a', 'b', 'c', 'd', 'e'], []],
    ['six days ago stays, seven goes',
      { a: '2026-12-11', b: '2026-12-10' }, ['me', 'a'], ['b']],
    ['a day not a day key goes', { a: 'soon' }, ['me'], []],
  ]) {
    const got = call('wordsDocsKept', docs, 'me', today);
    assert.deepEqual(Object.keys(got.docs).sort(), kept.sort(), name);
    assert.deepEqual(got.drop, drop, name);
    assert.equal(got.docs.me, today);
  }
});

const CHAPTERS = [
  { label: 'Chapter 1', scenes: [{ kind: 'opening', label: 'Chapter 1', start: 0, end: 100 }] },
  { label: 'Chapter 2', scenes: [{ kind: 'opening', label: 'Chapter 2', start: 100, end: 200 }] },
  { label: 'Chapter 4', scenes: [
    { kind: 'opening', label: 'Chapter 4', start: 200, end: 300 },
    { kind: 'break', label: 'Scene 2', start: 300, end: 400 },
    { kind: 'heading', label: 'The Storm', start: 400, end: null },
  ] },
];

test('the scenes named: short names, " and " before the last, the first 3 and how many more', () => {
  const r = (start, end) => ({ start, end });
  for (const [ranges, expected] of [
    [[], ''],
    [[r(10, 20)], 'Ch. 1'],
    [[r(150, 160), r(310, 320), r(330, 340)], 'Ch. 2 and Ch. 4 \u00b7 Scene 2'],
    [[r(90, 110), r(450, 460)], 'Ch. 1, Ch. 2 and Ch. 4 \u00b7 Scene 3: The Storm'],
    [[r(0, 500)], 'Ch. 1, Ch. 2, Ch. 4 \u00b7 Scene 1 and 2 more'],
    [[r(100, 100), r(200, 200)], ''],
  ]) {
    assert.equal(call('scenesListed', ranges, CHAPTERS), expected, JSON.stringify(ranges));
  }
});

test('the day\u2019s summaries in singular and plural, with scenes and revisions', () => {
  const three = [{ start: 150, end: 160 }, { start: 310, end: 330 }, { start: 330, end: 342 }];
  const one = [{ start: 5, end: 6 }];
  const none = { revised: 0, removed: 0, added: 0 };
  for (const [got, expected] of [
    [call('todaySummaryOf', three, none, 'Ch. 2 and Ch. 4 \u00b7 Scene 2'),
      'Today you wrote or changed 3 paragraphs (42 words), in Ch. 2 and Ch. 4 \u00b7 Scene 2.'],
    [call('todaySummaryOf', one, { revised: 1, removed: 2, added: 3 }, ''),
      'Today you wrote or changed 1 paragraph (1 word): 1 word revised, 2 removed, 3 new.'],
    [call('todaySummaryOf', one, { revised: 0, removed: 4, added: 1 }, 'Ch. 1'),
      'Today you wrote or changed 1 paragraph (1 word), in Ch. 1: 4 words removed, 1 new.'],
    [call('todaySummaryOf', one, { revised: 0, removed: 1, added: 0 }, ''),
      'Today you wrote or changed 1 paragraph (1 word): 1 word removed.'],
    [call('todaySummaryOf', [], { revised: 0, removed: 12, added: 0 }, ''), 'Today you removed 12 words.'],
    [call('todaySummaryOf', [], { revised: 0, removed: 1, added: 0 }, ''), 'Today you removed 1 word.'],
    [call('todaySummaryOf', [], none, ''), ''],
    [call('sinceSummaryOf', 'yesterday', three, { revised: 2, removed: 0, added: 0 }, ''),
      'Since yesterday, you wrote or changed 3 paragraphs (42 words): 2 words revised.'],
    [call('sinceSummaryOf', 'Tuesday 15 December', [], { revised: 0, removed: 2, added: 0 }, ''),
      'Since Tuesday 15 December, you removed 2 words.'],
  ]) {
    assert.equal(got, expected);
  }
});

test('worked on: today\u2019s ranges first, then the last day\u2019s', () => {
  const worked = { today: [{ start: 10, end: 20 }], last: { d: '2026-12-16', parts: [{ start: 50, end: 60 }] } };
  for (const [scene, expected] of [
    [{ start: 0, end: 15 }, 'today'],
    [{ start: 15, end: 55 }, 'today'],
    [{ start: 40, end: 55 }, 'last'],
    [{ start: 20, end: 50 }, null],
    [{ start: 55, end: null }, 'last'],
  ]) {
    assert.equal(fn('workedOnIn')(worked, scene), expected, JSON.stringify(scene));
  }
  assert.equal(fn('workedOnIn')(null, { start: 0, end: 10 }), null);
});

test('the Edit tab\u2019s line of the writer\u2019s own ticks today', () => {
  const ticks = {
    a: { 1: { d: '2026-12-17', w: 1200 }, 2: { d: '2026-12-17', w: 1200, a: 1 } },
    b: { 3: { d: '2026-12-16', w: 500 } },
  };
  assert.equal(call('revisedTodayText', call('ticksMadeToday', ticks, '2026-12-17')), 'Ticked today: 1 box in the grid, 1,200 words.');
  const two = { ...ticks, c: { 1: { d: '2026-12-17', w: 1 } } };
  assert.equal(call('revisedTodayText', call('ticksMadeToday', two, '2026-12-17')), 'Ticked today: 2 boxes in the grid, 1,201 words.');
  assert.equal(call('revisedTodayText', call('ticksMadeToday', ticks, '2026-12-18')), 'Nothing ticked yet today.');
});

// The page's own reads on a virtual clock across midnight, with the local area.
test('reads across midnight: today\u2019s paragraphs move on and the word copy is saved at the day\u2019s start', async () => {
  let now = new Date(2026, 11, 16, 23, 59, 0).getTime();
  const storage = fakeStorage();
  const timers = [];
  const p = loadPage([...SCRIPTS, 'ext/todays-notes.js'], {
    now: () => now,
    datesFollowNow: true,
    globals: {
      chrome: storage.chrome,
      currentDocKey: 'doc1',
      writeStart: null,
      popupLoaded: () => false,
      setTimeout: (f, ms) => {
        timers.push({ f, at: now + ms });
        return timers.length;
      },
      clearTimeout: (id) => {
        if (timers[id - 1]) timers[id - 1].f = null;
      },
      renderRevisedLine: () => {},
    },
  });
  p.run('renderRevisedLine = () => {};');
  const parts = (text) => p.get('todaysParagraphs')(text, 'doc1').then(plain);
  const revise = (text) => p.get('noteRevisions')(text, 'doc1').then(plain);
  const saved = () => storage.writes.filter((x) => x.key === 'wordsToday_doc1').length;
  assert.deepEqual((await parts([A, B].join('\n'))).parts, []);
  await revise([A, B].join('\n'));
  assert.equal(saved(), 1);
  now += 30 * 1000;
  assert.deepEqual((await parts([A, B, C].join('\n'))).parts, [{ start: 7, end: 9 }]);
  assert.deepEqual(await revise([A, B, C].join('\n')), { revised: 0, removed: 0, added: 2 });
  // Past midnight: no longer today's, but the last day's.
  now += 60 * 1000;
  const after = await parts([A, B, C].join('\n'));
  assert.deepEqual(after.parts, []);
  assert.deepEqual(after.lastTime, { d: '2026-12-16', parts: [{ start: 7, end: 9 }] });
  const writes = saved();
  assert.deepEqual(await revise([A, B, C, D].join('\n')), { revised: 0, removed: 0, added: 3 });
  assert.equal(saved(), writes + 1, 'the first read of a day saves the copy at once');
  assert.deepEqual(storage.data.wordsTodayDocs, { doc1: '2026-12-17' });
  // Later reads that day wait for the 30 s timer.
  await revise([A, B, C].join('\n'));
  assert.equal(saved(), writes + 1);
  const due = timers.filter((t) => t.f);
  assert.equal(due.length, 1);
  assert.ok(due[0].at - now <= 30000);
  due[0].f();
  await settle();
  assert.equal(saved(), writes + 2);
  assert.deepEqual(storage.data.wordsTodaySums.doc1, { d: '2026-12-17', revised: 0, removed: 0, added: 0 });
});
