'use strict';
// The daily time goal: the setting cleaned, minutes noted per document and
// day (one note at a time through storage), words or minutes meeting the
// goal, and the days the goal was met.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain, withTimeZone } = require('./harness.js');
const { fakeStorage, settle } = require('./fake-storage.js');

const SCRIPTS = ['manuscripts.js', 'ext/stats.js', 'ext/doc-state.js', 'ext/util.js', 'ext/writing-time.js'];
const page = loadPage(SCRIPTS);
const call = (name, ...args) => plain(page.get(name)(...args));

const MINUTE = 60000;
const at = (iso) => Date.parse(iso);

test('the time goal setting is cleaned', () => {
  const cases = [
    ['nothing stored', undefined, { minutes: 0, count: 'typing', strict: false }],
    ['a goal of 30 minutes counting open time, strict', { minutes: 30, count: 'open', strict: true }, { minutes: 30, count: 'open', strict: true }],
    ['over the limit is held to 600', { minutes: 700 }, { minutes: 600, count: 'typing', strict: false }],
    ['a fraction is rounded', { minutes: 29.5 }, { minutes: 30, count: 'typing', strict: false }],
    ['a fraction that rounds to nothing is no goal', { minutes: 0.4 }, { minutes: 0, count: 'typing', strict: false }],
    ['text is no goal', { minutes: 'abc' }, { minutes: 0, count: 'typing', strict: false }],
    ['a number written as text is no goal either', { minutes: '45' }, { minutes: 0, count: 'typing', strict: false }],
    ['negative and endless are no goal', { minutes: -5 }, { minutes: 0, count: 'typing', strict: false }],
    ['infinity is no goal', { minutes: Infinity }, { minutes: 0, count: 'typing', strict: false }],
    ['an unknown count is typing, a truthy strict is not true', { minutes: 10, count: 'OPEN', strict: 'yes' },
      { minutes: 10, count: 'typing', strict: false }],
    ['not an object', [30], { minutes: 0, count: 'typing', strict: false }],
  ];
  for (const [name, stored, expected] of cases) assert.deepEqual(call('cleanTimeGoal', stored), expected, name);
});

test('minutes are noted once per minute, a typing minute being an open minute too', () => {
  withTimeZone('America/New_York', () => {
    const doc = 'url:https://documents.quillbrook.invalid/odt/%2Fa.fodt';
    const t0 = at('2026-03-05T15:00:10Z'); // 10:00 in New York
    let log = call('noteWritingMinute', {}, 'typing', doc, t0);
    assert.deepEqual(log, { '2026-03-05': { [doc]: { t: 1, o: 1, lt: Math.floor(t0 / MINUTE), lo: Math.floor(t0 / MINUTE) } } });
    assert.equal(call('noteWritingMinute', log, 'typing', doc, t0 + 40000), null, 'a second save in the same minute');
    assert.equal(call('noteWritingMinute', log, 'open', doc, t0 + 40000), null, 'open in a minute already counted');
    log = call('noteWritingMinute', log, 'open', doc, t0 + MINUTE);
    log = call('noteWritingMinute', log, 'typing', doc, t0 + MINUTE + 5000); // open, then typing in one minute
    assert.deepEqual([log['2026-03-05'][doc].t, log['2026-03-05'][doc].o], [2, 2]);
    log = call('noteWritingMinute', log, 'open', doc, t0 + 2 * MINUTE);
    assert.deepEqual([log['2026-03-05'][doc].t, log['2026-03-05'][doc].o], [2, 3]);
    // 23:59:30 and 00:00:30 local are minutes of two days.
    const late = call('noteWritingMinute', log, 'typing', doc, at('2026-03-06T04:59:30Z'));
    const early = call('noteWritingMinute', late, 'typing', doc, at('2026-03-06T05:00:30Z'));
    assert.deepEqual(Object.keys(early).sort(), ['2026-03-05', '2026-03-06']);
    assert.equal(call('writingMinutes', early, '2026-03-05', [doc], 'typing'), 3);
    assert.equal(call('writingMinutes', early, '2026-03-06', [doc], 'open'), 1);
    for (const [kind, key] of [['reading', doc], ['typing', ''], ['typing', null], ['open', 7]]) {
      assert.equal(call('noteWritingMinute', {}, kind, key, t0), null, `${kind} ${key}`);
    }
  });
});

test('long document keys keep their minutes apart, stored and read by the same key', () => {
  const base = 'url:https://documents.quillbrook.invalid/odt/' + encodeURIComponent('/home/writer/' + 'Рукопись '.repeat(8));
  const first = base + encodeURIComponent('/Глава 1.fodt');
  const second = base + encodeURIComponent('/Глава 2.fodt');
  assert.ok(first.length > 300 && first.slice(0, 300) === second.slice(0, 300), 'the two keys share their first 300 characters');
  const now = Date.UTC(2026, 2, 5, 12);
  const day = call('localDateStr', new Date(now));
  let log = call('noteWritingMinute', {}, 'typing', first, now);
  log = call('noteWritingMinute', log, 'typing', first, now + MINUTE);
  log = call('noteWritingMinute', log, 'typing', second, now);
  const keys = Object.keys(log[day]);
  assert.equal(keys.length, 2);
  assert.ok(keys.every((k) => k.length <= 300), 'kept keys stay within 300 characters');
  assert.equal(call('writingMinutes', log, day, [first], 'typing'), 2);
  assert.equal(call('writingMinutes', log, day, [second], 'typing'), 1);
  assert.equal(call('writingMinutes', log, day, [first, second, first], 'typing'), 3, 'a document listed twice counts once');
  assert.equal(call('writingTimeKey', 'url:short'), 'url:short');
});

test('the minutes log keeps its 45 latest days', () => {
  let log = {};
  const start = Date.UTC(2026, 0, 1, 12);
  for (let i = 0; i < 50; i++) log = call('noteWritingMinute', log, 'typing', 'url:a', start + i * 86400000);
  const days = Object.keys(log).sort();
  assert.equal(days.length, 45);
  assert.equal(days[0], call('localDateStr', new Date(start + 5 * 86400000)));
});

test('the daily goal is met by words or by minutes, whichever comes first', () => {
  const cases = [
    [[999, 1000, 0, 0], false], [[1000, 1000, 0, 0], true],
    [[5, 1000, 19, 20], false], [[5, 1000, 20, 20], true],
    [[0, 1000, 600, 0], false, 'minutes count only with a time goal'],
    [[2000, 0, 0, 0], false, 'no word goal'],
  ];
  for (const [args, expected, name] of cases) assert.equal(call('dailyGoalMet', ...args), expected, name || args.join(', '));
  const log = { '2026-03-05': { 'url:a': { t: 4, o: 9, lt: 0, lo: 0 }, 'url:b': { t: 1, o: 1, lt: 0, lo: 0 } } };
  assert.equal(call('timeGoalLeft', log, { minutes: 0 }, '2026-03-05', ['url:a']), null);
  assert.equal(call('timeGoalLeft', log, { minutes: 10 }, '2026-03-05', ['url:a', 'url:b']), 5);
  assert.equal(call('timeGoalLeft', log, { minutes: 10, count: 'open' }, '2026-03-05', ['url:a']), 1);
  assert.equal(call('timeGoalLeft', log, { minutes: 10, count: 'open' }, '2026-03-05', ['url:a', 'url:b']), 0);
  assert.equal(call('timeGoalLeft', log, { minutes: 10 }, '2026-03-06', ['url:a']), 10);
  assert.deepEqual([call('minutesText', 1), call('minutesText', 0), call('minutesText', 25)], ['1 minute', '0 minutes', '25 minutes']);
});

test('goal days: marked once, 400 kept per document, joined over documents', () => {
  let days = call('markGoalDay', {}, 'url:a', '2026-03-05');
  assert.deepEqual(days, { 'url:a': { '2026-03-05': true } });
  assert.equal(call('markGoalDay', days, 'url:a', '2026-03-05'), null);
  assert.equal(call('markGoalDay', days, '', '2026-03-05'), null);
  assert.equal(call('markGoalDay', days, 'url:a', 'today'), null);
  days = call('markGoalDay', days, 'url:b', '2026-03-04');
  assert.deepEqual(call('goalDaysFor', days, ['url:a', 'url:b', 'url:none']), { '2026-03-04': true, '2026-03-05': true });
  let many = {};
  for (let i = 0; i < 410; i++) many = call('markGoalDay', many, 'url:a', call('localDateStr', new Date(2025, 0, 1 + i, 12)));
  const kept = Object.keys(many['url:a']).sort();
  assert.equal(kept.length, 400);
  assert.equal(kept[0], call('localDateStr', new Date(2025, 0, 11, 12)));
});

// ---- the storage chains ----

function panelWith(storage, clock) {
  return loadPage(SCRIPTS, { globals: { chrome: storage.chrome }, now: () => clock.now, datesFollowNow: true });
}

test('a document followed to a new place takes its minutes and goal days there', () => {
  const OLD = 'url:https://documents.quillbrook.invalid/docx/%2Fa%2FBook.docx';
  const NEW = 'url:https://documents.quillbrook.invalid/docx/%2Fb%2FBook.docx';
  const OTHER = 'url:other';
  const entry = (t, o, lt, lo) => ({ t, o, lt, lo });
  const minutes = [
    ['nothing logged', undefined, null],
    ['only other documents', { '2027-03-29': { [OTHER]: entry(1, 1, 5, 5) } }, null],
    ['a day of the old place only', { '2027-03-29': { [OLD]: entry(3, 4, 10, 12), [OTHER]: entry(1, 1, 5, 5) } },
      { '2027-03-29': { [OTHER]: entry(1, 1, 5, 5), [NEW]: entry(3, 4, 10, 12) } }],
    ['a day counted at both places adds up', { '2027-03-30': { [OLD]: entry(3, 4, 10, 12), [NEW]: entry(1, 2, 20, 21) } },
      { '2027-03-30': { [NEW]: entry(4, 6, 20, 21) } }],
  ];
  for (const [name, log, after] of minutes) assert.deepEqual(call('movedWritingTime', log, OLD, NEW), after, name);
  // Long keys are kept under their shortened form, found and moved by it.
  const longOld = OLD + 'x'.repeat(400);
  const longNew = NEW + 'y'.repeat(400);
  const noted = call('noteWritingMinute', undefined, 'typing', longOld, at('2027-03-30T10:00:00'));
  const moved = call('movedWritingTime', noted, longOld, longNew);
  assert.equal(call('writingMinutes', moved, '2027-03-30', [longNew], 'typing'), 1);
  assert.equal(call('writingMinutes', moved, '2027-03-30', [longOld], 'typing'), 0);

  const goalDays = [
    ['none for the old place', { [OTHER]: { '2027-03-29': true } }, null],
    ['its days go to the new key', { [OLD]: { '2027-03-29': true }, [OTHER]: { '2027-03-28': true } },
      { [OTHER]: { '2027-03-28': true }, [NEW]: { '2027-03-29': true } }],
    ['joined with days marked at the new place', { [OLD]: { '2027-03-29': true }, [NEW]: { '2027-03-30': true } },
      { [NEW]: { '2027-03-29': true, '2027-03-30': true } }],
  ];
  for (const [name, days, after] of goalDays) assert.deepEqual(call('movedGoalDays', days, OLD, NEW), after, name);
  assert.equal(call('movedGoalDays', { [OLD]: {} }, OLD, OLD), null, 'no move');
});

test('two saves in one minute, noted at once, store one typing minute and mark the goal day once', async () => {
  const today = new Date(2026, 2, 5, 10, 0, 5);
  const dayKey = '2026-03-05';
  const doc = 'url:https://documents.quillbrook.invalid/pages/%2Fa.pages';
  const storage = fakeStorage({
    [`tabState_${doc}`]: { dailyGoal: 1000, history: { '2026-03-04': 100, [dayKey]: 130 }, writeStartDate: dayKey, writeStartValue: 100 },
    timeGoal: { minutes: 1, count: 'typing' },
  });
  const clock = { now: today.getTime() };
  const panel = panelWith(storage, clock);
  const noteWritingTime = panel.get('noteWritingTime');
  await Promise.all([noteWritingTime('typing', doc), noteWritingTime('typing', doc)]);
  await settle();
  assert.deepEqual(storage.data.writingTime[dayKey][doc].t, 1);
  assert.deepEqual(storage.data.goalMetDays, { [doc]: { [dayKey]: true } });
  assert.equal(storage.writes.filter((w) => w.key === 'writingTime').length, 1);
  assert.equal(storage.writes.filter((w) => w.key === 'goalMetDays').length, 1);
  clock.now += MINUTE;
  await noteWritingTime('open', doc);
  assert.deepEqual([storage.data.writingTime[dayKey][doc].t, storage.data.writingTime[dayKey][doc].o], [1, 2]);
  assert.equal(storage.writes.filter((w) => w.key === 'goalMetDays').length, 1, 'a day marked stays marked');
});

test('checkDailyGoal: words of the document against its goal, minutes as the time goal counts', async () => {
  const dayKey = '2026-03-05';
  const doc = 'url:d';
  const clock = { now: new Date(2026, 2, 5, 18).getTime() };
  const book = { id: 'ms1', name: 'Book', dailyGoal: 60, docKeys: [doc, 'url:e'] };
  const cases = [
    ['no record for the document', {}, false],
    ['30 words of a 1,000-word goal', { record: { history: { '2026-03-04': 100, [dayKey]: 130 } } }, false],
    ['the words reach the goal', { record: { dailyGoal: 30, history: { '2026-03-04': 100, [dayKey]: 130 } } }, true],
    ['words held as a jump do not count', {
      record: { dailyGoal: 30, history: { '2026-03-04': 100, [dayKey]: 700 }, jumps: { [dayKey]: [{ w: 600, at: 1, to: 700 }] } },
    }, false],
    ['20 open minutes meet a 20-minute goal counting open time', {
      record: { history: { [dayKey]: 5 } }, timeGoal: { minutes: 20, count: 'open' },
      writingTime: { [dayKey]: { [doc]: { t: 2, o: 20, lt: 0, lo: 0 } } },
    }, true],
    ['the same minutes fall short counting typing', {
      record: { history: { [dayKey]: 5 } }, timeGoal: { minutes: 20, count: 'typing' },
      writingTime: { [dayKey]: { [doc]: { t: 2, o: 20, lt: 0, lo: 0 } } },
    }, false],
    ['in a manuscript, its other chapter’s words count against the book’s goal', {
      record: { dailyGoal: 5000, history: { '2026-03-04': 100, [dayKey]: 130 } },
      more: { manuscripts: [book], 'tabState_url:e': { history: { '2026-03-04': 50, [dayKey]: 80 } } },
    }, true],
    ['words moved in from the book’s other chapter are no new writing', {
      record: { dailyGoal: 50, history: { '2026-03-04': 100, [dayKey]: 160 } },
      more: { manuscripts: [book], 'tabState_url:e': { history: { '2026-03-04': 90, [dayKey]: 30 } } },
    }, false],
  ];
  for (const [name, { record, timeGoal, writingTime, more }, met] of cases) {
    const initial = { timeGoal, writingTime, ...more };
    if (record) initial[`tabState_${doc}`] = record;
    const storage = fakeStorage(JSON.parse(JSON.stringify(initial)));
    const panel = panelWith(storage, clock);
    assert.equal(await panel.get('checkDailyGoal')(doc), met, name);
    assert.equal(Boolean(storage.data.goalMetDays && storage.data.goalMetDays[doc]), met, `${name}: the day marked`);
  }
});
