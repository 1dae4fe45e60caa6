'use strict';
// The November challenge: its month, the join day, minutes noted, the words
// and typed words counted per day, the pace line, and sending (one request
// for the same numbers, replace kept when it changed meanwhile, a month
// named by the site counted and sent again, a change during a send).

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain, withTimeZone } = require('./harness.js');
const { fakeStorage, settle } = require('./fake-storage.js');

const SCRIPTS = ['manuscripts.js', 'ext/stats.js', 'ext/util.js', 'ext/dates.js', 'ext/site.js', 'ext/challenge.js'];
const KEY = 'ab'.repeat(32);

// A page over its own storage; the site's answers come from `answer(body)`,
// each request's body is kept in `sent`, and a request may be held open.
function world(initial = {}, answer = () => ({ ok: true, name: 'Fake Pen' })) {
  const storage = fakeStorage(initial);
  const sent = [];
  const gates = [];
  const fetch = async (url, init) => {
    const body = JSON.parse(init.body);
    sent.push(body);
    if (gates.length) await gates.shift();
    const value = answer(body, sent.length);
    if (value instanceof Error) throw value;
    return new Response(typeof value === 'string' ? value : JSON.stringify(value), { status: 200 });
  };
  const clock = { now: new Date('2026-11-02T12:00:00').getTime() };
  const page = loadPage(SCRIPTS, {
    globals: { chrome: storage.chrome, fetch, Response, AbortController }, now: () => clock.now, datesFollowNow: true,
  });
  return {
    page, storage, sent, clock,
    hold() {
      let open;
      gates.push(new Promise((resolve) => { open = resolve; }));
      return () => open();
    },
    call: (name, ...args) => page.get(name)(...args),
  };
}

const month = ['2026-11-01', '2026-11-30'];

test('the challenge month: November, last year\'s in January', () => {
  const { call } = world();
  const cases = [
    ['2027-01-20T12:00:00', { first: '2026-11-01', last: '2026-11-30', year: 2026 }],
    ['2026-11-15T12:00:00', { first: '2026-11-01', last: '2026-11-30', year: 2026 }],
    ['2026-12-02T12:00:00', { first: '2026-11-01', last: '2026-11-30', year: 2026 }],
    ['2026-02-01T00:30:00', { first: '2026-11-01', last: '2026-11-30', year: 2026 }],
  ];
  for (const [now, expected] of cases) assert.deepEqual(plain(call('challengeMonth', new Date(now).getTime())), expected, now);
});

test('the site\'s month is taken only as two day keys in order, at most 62 days', () => {
  const { call } = world();
  const cases = [
    [['2026-12-01', '2026-12-31'], true],
    [['2026-11-01', '2027-01-01'], true], // 62 days
    [['2026-11-01', '2027-01-02'], false],
    [['2026-12-31', '2026-12-01'], false],
    [['1000-01-01', '2999-12-31'], false],
    [['2026-02-30', '2026-03-10'], false],
    [['2026-12-01'], false],
    ['2026-12-01', false],
    [[20261201, 20261231], false],
  ];
  for (const [value, ok] of cases) assert.equal(call('challengeMonthOk', value), ok, JSON.stringify(value));
  const from = (m) => plain(call('challengeMonthFrom', { challengeServerMonth: m }, '2026-06-01'));
  assert.deepEqual(from(['2026-06-01', '2026-06-30']), { first: '2026-06-01', last: '2026-06-30', year: 2026 });
  assert.deepEqual(from(['2026-06-30', '2026-06-01']), { first: '2026-11-01', last: '2026-11-30', year: 2026 });
});

test('the join day: the local day of since on both sides of UTC, else the day before the first note', () => {
  const since = { challenge: { key: KEY, items: {}, since: '2026-11-05T23:30:00.000Z' } };
  const join = (storage, notes) => {
    const { call } = world();
    return call('challengeJoinDay', storage, notes);
  };
  assert.equal(withTimeZone('America/New_York', () => join(since, {})), '2026-11-05');
  assert.equal(withTimeZone('Asia/Tokyo', () => join(since, {})), '2026-11-06');
  const noSince = { challenge: { key: KEY, items: {} } };
  assert.equal(join(noSince, { '2026-11-10': { mins: 1, last: 1 }, '2026-11-08': { mins: 2, last: 2 } }), '2026-11-07');
  assert.equal(join(noSince, {}), '');
});

test('minutes: the same minute counts once, 45 days are kept, nothing is noted while not counting', async () => {
  const { call } = world();
  let noted = plain(call('challengeNoted', {}, '2026-11-03', 100));
  assert.deepEqual(noted, { notes: { '2026-11-03': { mins: 1, last: 100 } }, changed: true });
  assert.equal(call('challengeNoted', noted.notes, '2026-11-03', 100).changed, false);
  noted = plain(call('challengeNoted', noted.notes, '2026-11-03', 101));
  assert.deepEqual(noted.notes['2026-11-03'], { mins: 2, last: 101 });
  const days = {};
  for (let i = 0; i < 45; i++) days[new Date(Date.UTC(2026, 8, 1 + i)).toISOString().slice(0, 10)] = { mins: 1, last: i };
  const kept = plain(call('challengeNoted', days, '2026-11-20', 5)).notes;
  assert.equal(Object.keys(kept).length, 45);
  assert.equal(Object.hasOwn(kept, '2026-09-01'), false);
  assert.ok(Object.hasOwn(kept, '2026-11-20'));

  const idle = world({ challenge: { left: '2026-11-02T00:00:00Z' } });
  await idle.call('challengeNoteActivity', 'typing');
  assert.equal(idle.storage.data.challengeNotes, undefined);
  const counting = world({ challenge: { key: KEY, items: {} } });
  await counting.call('challengeNoteActivity', 'typing');
  await counting.call('challengeNoteActivity', 'typing');
  await counting.call('challengeNoteActivity', 'other');
  assert.deepEqual(Object.values(counting.storage.data.challengeNotes).map((n) => n.mins), [1]);
});

const A = 'url:https://documents.quillbrook.invalid/odt/a';
const B = 'url:https://documents.quillbrook.invalid/odt/b';
const C = 'url:https://documents.quillbrook.invalid/odt/c';

function counted(storage, today = '2026-11-15') {
  const { call } = world();
  return plain(call('challengeCount', { challengeServerMonth: month, ...storage }, today));
}

test('counting: a document chosen alone and in a chosen manuscript counts once; typed words and the join day', () => {
  const state = {
    challenge: { key: KEY, items: { ms: ['m1'], docs: [A, C] }, since: '2026-11-12T12:00:00' },
    manuscripts: [{ id: 'm1', name: 'The Book', docKeys: [A, B] }],
    [`tabState_${A}`]: { docTitle: 'A', history: { '2026-11-11': 1000, '2026-11-12': 4000, '2026-11-14': 7000 } },
    [`tabState_${B}`]: { docTitle: 'B', history: { '2026-11-11': 500, '2026-11-14': 600 } },
    [`tabState_${C}`]: {
      docTitle: 'C', history: { '2026-11-13': 100, '2026-11-14': 500 },
      jumps: { '2026-11-14': [{ w: 250, ok: true }, { w: 40 }] },
    },
    challengeNotes: { '2026-11-14': { mins: 10, last: 1 } },
  };
  const out = counted(state);
  assert.deepEqual(out.items, [
    { id: 'm:m1', name: 'The Book', kind: 'manuscript', total: 3000 + 3100 },
    { id: `d:${C}`, name: 'C', kind: 'document', total: 360 },
  ]);
  // The 12th is the join day: its 3,000 words are all typed. On the 14th the
  // book's 3,100 and C's 360 (400 less 40 held), of which 250 came in at once:
  // typed is the smaller of 3,210 and 10 minutes x 150.
  assert.deepEqual(out.days, { '2026-11-12': { words: 3000, typed: 3000 }, '2026-11-14': { words: 3460, typed: 1500 } });
  assert.deepEqual(out.log, { 'm:m1': { '2026-11-12': 3000, '2026-11-14': 3100 }, [`d:${C}`]: { '2026-11-14': 360 } });
});

test('counting: the log keeps a day the history no longer reaches; typed is never below 0', () => {
  const out = counted({
    challenge: { key: KEY, items: { docs: [A] }, since: '2026-10-01T12:00:00' },
    [`tabState_${A}`]: { history: { '2026-11-10': 2000, '2026-11-11': 2100 }, jumps: { '2026-11-11': [{ w: 300, ok: true }] } },
    challengeItemLog: { [`d:${A}`]: { '2026-11-02': 700, '2026-11-10': 99 } },
    challengeNotes: { '2026-11-11': { mins: 5, last: 1 } },
  });
  // The 10th is the document's first day in its history: not covered, so the log's 99 stands.
  assert.deepEqual(out.days, {
    '2026-11-02': { words: 700, typed: 0 }, '2026-11-10': { words: 99, typed: 0 }, '2026-11-11': { words: 100, typed: 0 },
  });
  assert.deepEqual(out.log[`d:${A}`], { '2026-11-02': 700, '2026-11-10': 99, '2026-11-11': 100 });
});

test('what counts when the writer starts: the last document\'s manuscript, else the document, else nothing', () => {
  const { call } = world();
  const manuscripts = [{ id: 'm1', name: 'Book', docKeys: [A, B] }];
  const cases = [
    [{ lastTrackedDocKey: B, manuscripts }, { ms: ['m1'], docs: [] }],
    [{ lastTrackedDocKey: C, manuscripts }, { ms: [], docs: [C] }],
    [{ manuscripts }, { ms: [], docs: [] }],
  ];
  for (const [storage, items] of cases) assert.deepEqual(plain(call('challengeDefaultItems', storage)), items);
  assert.match(call('challengeNewKey'), /^[0-9a-f]{64}$/);
  assert.notEqual(call('challengeNewKey'), call('challengeNewKey'));
});

test('the pace line before, during and after the month', () => {
  const { call } = world();
  const m = { first: '2026-11-01', last: '2026-11-30' };
  const cases = [
    [20000, 1000, '2026-11-15', '1,938 a day finishes on 30 November.'],
    [50000, 0, '2026-11-20', 'You\u2019ve reached 50,000 words.'],
    [0, 0, '2026-10-20', 'Starts 1 November.'],
    [50200, 0, '2026-12-03', 'You did it: 50,000 words in November.'],
    [12000, 0, '2026-12-03', 'The challenge is over for this year.'],
    [49000, 0, '2026-11-30', '1,000 a day finishes on 30 November.'],
  ];
  for (const [total, today, day, line] of cases) assert.equal(call('challengePace', m, total, today, day), line, day);
});

function counting(over = {}) {
  return {
    challenge: { key: KEY, items: { docs: [A] }, since: '2026-11-01T08:00:00' },
    [`tabState_${A}`]: { history: { '2026-11-01': 100, '2026-11-02': 400 } },
    challengeServerMonth: month,
    challengeNotes: { '2026-11-02': { mins: 10, last: 1 } },
    ...over,
  };
}

test('sending: only the key and the day numbers go; the same numbers twice within 30 minutes make one request', async () => {
  const w = world(counting());
  const answer = plain(await w.call('challengeSendNow'));
  assert.deepEqual(answer, { ok: true, name: 'Fake Pen' });
  assert.deepEqual(w.sent, [{ action: 'count', key: KEY, days: { '2026-11-02': { words: 300, typed: 300 } }, replace: false }]);
  assert.equal(w.storage.data.challengeName, 'Fake Pen');
  await w.call('challengeSendNow');
  assert.equal(w.sent.length, 1);
  w.clock.now += 31 * 60000;
  await w.call('challengeSendNow');
  assert.equal(w.sent.length, 2);
});

test('sending: replace goes once and is cleared, unless it changed during the send', async () => {
  const w = world(counting({ challengeReplace: 5 }));
  await w.call('challengeSendNow');
  assert.equal(w.sent[0].replace, true);
  assert.equal(w.storage.data.challengeReplace, undefined);

  const v = world(counting({ challengeReplace: 5 }));
  const open = v.hold();
  const sending = v.call('challengeSendNow');
  await settle();
  await v.storage.chrome.storage.local.set({ challengeReplace: 6 });
  open();
  await sending;
  assert.equal(v.storage.data.challengeReplace, 6);
});

test('sending: a month the site names is stored, counted and sent again with replace', async () => {
  const w = world(counting({ challengeServerMonth: undefined }), (body, n) => (n === 1
    ? { ok: true, name: 'Fake Pen', month: ['2026-11-02', '2026-11-20'] }
    : { ok: true, name: 'Fake Pen', month: ['2026-11-02', '2026-11-20'] }));
  await w.call('challengeSendNow');
  assert.deepEqual(plain(w.sent.map((b) => [b.replace, b.days])), [
    [false, { '2026-11-02': { words: 300, typed: 300 } }],
    [true, { '2026-11-02': { words: 300, typed: 300 } }],
  ]);
  assert.deepEqual(w.storage.data.challengeServerMonth, ['2026-11-02', '2026-11-20']);
  assert.equal(JSON.parse(w.storage.data.challengeSent.sig)[2][1], '2026-11-20');
});

test('the site\'s answers: offline, not JSON, not ok with and without an error', async () => {
  const cases = [
    [new TypeError('fetch failed'), 'offline'],
    ['<html>', 'server'],
    [{ ok: false, error: 'not joined' }, 'not joined'],
    [{ ok: false }, 'server'],
    [{ ok: false, error: 'x'.repeat(200) }, 'x'.repeat(80)],
    [[1, 2], 'server'],
  ];
  for (const [reply, message] of cases) {
    const w = world({}, () => reply);
    await assert.rejects(w.call('challengeCall', { action: 'count' }), (e) => e.message === message);
  }
});

test('a change of what counts during a send sends again with replace after it', async () => {
  const w = world(counting({ [`tabState_${B}`]: { docTitle: 'B', history: { '2026-11-01': 10, '2026-11-02': 60 } } }));
  const open = w.hold();
  const first = w.call('challengeSync', false);
  await settle();
  await settle();
  assert.equal(w.sent.length, 1);
  // The writer ticks B while the first send waits for the site.
  const state = w.storage.data.challenge;
  await w.storage.chrome.storage.local.set({ challengeReplace: Date.now(), challenge: { ...state, items: { docs: [A, B] } } });
  const forced = w.call('challengeSync', true);
  const unforced = w.call('challengeSync', false);
  open();
  await Promise.all([first, forced, unforced]);
  assert.deepEqual(plain(w.sent.map((b) => [b.replace, b.days['2026-11-02'].words])), [[false, 300], [true, 350]]);
  assert.equal(w.storage.data.challengeReplace, undefined);
});
