'use strict';
// Convergence: devices whose writer changes things at random (settings,
// ignores, manuscripts, documents' records with their markers, places and
// ticks, badges and counters), items with parts no device can read, rounds against
// one shared sync file interleaved at random, then quiet rounds each:
// every device must then hold the same shared data, the file must be what
// each would write, and one more round must write nothing anywhere. And per
// merge, at random: A into B equals B into A, and merging again changes
// nothing. A failure prints its seed and the shrunk history; a history that
// once failed is kept below as a fixed case. SYNC_SEED=<n> runs one seed.

const test = require('node:test');
const assert = require('node:assert/strict');
const fc = require('fast-check');
const { plain } = require('./harness.js');
const { syncPage, syncDevice, syncIdle, syncRound } = require('./sync-page.js');

const RUNS = 100;
// A fixed seed, so every run tries the same histories; SYNC_SEED tries others.
const SEED = process.env.SYNC_SEED ? Number(process.env.SYNC_SEED) : 20261218;
// Histories that once found a fault (shrunk), each with its device count.
const FIXED_HISTORIES = [
  // Ignores held in another order were written back and forth for ever.
  [2, [{ what: 'edit', device: 0, edit: { kind: 'ignore', add: false, check: 'adverbs', key: 'k1' }, wait: 0 }]],
  // No list against an empty list.
  [3, [
    { what: 'edit', device: 2, edit: { kind: 'ms', op: 'add', pick: 0, doc: 'd0', name: 'One', goal: 500 }, wait: 0 },
    { what: 'edit', device: 2, edit: { kind: 'ms', op: 'delete', pick: 0, doc: 'd0', name: 'One', goal: 500 }, wait: 0 },
  ]],
  // Two devices stamping one setting in the same millisecond.
  [2, [
    { what: 'edit', device: 0, edit: { kind: 'setting', key: 'trackTrend', value: false }, wait: 0 },
    { what: 'edit', device: 1, edit: { kind: 'setting', key: 'trackTrend', value: true }, wait: 0 },
    { what: 'round', device: 0, wait: 0 },
  ]],
  // The counting marks a document new on a device takes.
  [3, [
    { what: 'edit', device: 2, edit: { kind: 'doc', doc: 'b', op: 'count', day: '2026-06-13', n: 1 }, wait: 0 },
    { what: 'edit-in-round', device: 0, edit: { kind: 'doc', doc: 'b', op: 'reset', day: '2026-06-13', n: 1 }, turns: 0, wait: 0 },
  ]],
  // A document removed on one device and counted later on the other: the
  // old tombstone came back from the file after every count.
  [2, [
    { what: 'edit', device: 1, edit: { kind: 'doc', doc: 'a', op: 'count', day: '2026-06-13', n: 1 }, wait: 0 },
    { what: 'edit', device: 1, edit: { kind: 'doc', doc: 'a', op: 'remove', day: '2026-06-13', n: 1 }, wait: 0 },
    { what: 'edit-in-round', device: 0, edit: { kind: 'doc', doc: 'a', op: 'count', day: '2026-06-13', n: 1 }, turns: 0, wait: 2 },
    { what: 'edit', device: 0, edit: { kind: 'ignore', add: false, check: 'adverbs', key: '' }, wait: 0 },
  ]],
  // Sprints added while a pull waited between its second look and its write.
  [2, [
    { what: 'edit-in-round', device: 1, edit: { kind: 'ach', op: 'sprint', badge: 'words1k', day: '2026-06-13', n: 1, seen: false }, turns: 0, wait: 0 },
    { what: 'edit-in-round', device: 0, edit: { kind: 'ach', op: 'sprint', badge: 'words1k', day: '2026-06-13', n: 1, seen: false }, turns: 6, wait: 0 },
    { what: 'edit-in-round', device: 0, edit: { kind: 'setting', key: 'foldedCards', value: { write: [] } }, turns: 0, wait: 0 },
  ]],
  // A document removed on one device and its record outlived on the other,
  // which never sends it (no counted day).
  [2, [
    { what: 'edit', device: 0, edit: { kind: 'doc', doc: 'b', op: 'count', day: '2026-06-13', n: 1 }, wait: 0 },
    { what: 'edit', device: 0, edit: { kind: 'doc', doc: 'b', op: 'remove', day: '2026-06-13', n: 1 }, wait: 0 },
    { what: 'edit', device: 1, edit: { kind: 'doc', doc: 'b', op: 'reset', day: '2026-06-13', n: 1 }, wait: 1000 },
    { what: 'edit', device: 0, edit: { kind: 'doc', doc: 'a', op: 'count', day: '2026-06-13', n: 1 }, wait: 0 },
  ]],
  // Counters no device added to.
  [2, [{ what: 'edit', device: 1, edit: { kind: 'ach', op: 'sprint', badge: 'words1k', day: '2026-06-13', n: 1, seen: false }, wait: 0 }]],
];

const START = Date.UTC(2026, 5, 15, 12);
// One page for every device, on one clock that each history starts afresh.
const clock = { now: START };
const page = syncPage(clock);
const fn = (name) => page.get(name);

// Kept per device by the Parts, so left out of the comparison: the times of
// this device's own merges (syncMeta), the sign-in tokens and the places' switches.
const SHARED_KEYS = ['trackWriting', 'trackTrend', 'timeGoal', 'writingReminders', 'foldedCards', 'proseIgnores', 'manuscripts', 'sprintRecord'];

// The shared data of a device by canonical text; the ignores by their parts,
// which is how a merge compares them (their lists' order is the device's own).
// No list and an empty one are the same list (a merge never writes an
// empty list where there was none).
// A document's record is compared by what it sends (its item), which leaves
// out what the Parts keep per device: `mode`, today's starts,
// `lastKnownTotal`, `syncedAt`. A record a live tombstone covers is kept on
// the device but neither sent nor merged, and one without a counted day is
// not sent, so they are left out too.
function sharedOf(data) {
  const out = {};
  if (!Array.isArray(data.manuscripts)) data = { ...data, manuscripts: [] };
  for (const key of SHARED_KEYS) {
    if (data[key] === undefined) continue;
    out[key] = key === 'proseIgnores' ? plain(fn('syncSortedParts')(data[key])) : fn('syncCanon')(data[key]);
  }
  if (data.achievements !== undefined) {
    const { syncedAt: _mergedAt, ...achievements } = data.achievements;
    out.achievements = fn('syncCanon')(achievements);
  }
  const meta = data.syncMeta || {};
  const tombs = fn('syncLiveTombstones')(clock.now, meta.docDeleted);
  for (const key of Object.keys(data).sort()) {
    if (!key.startsWith('tabState_')) continue;
    const docKey = key.slice('tabState_'.length);
    const record = data[key];
    if (fn('syncDocGone')(tombs, docKey, record.updatedAt, record.lastScanAt)) continue;
    if (Object.keys(fn('syncDayNumbers')(record.history)).length === 0) continue;
    out[key] = fn('syncCanon')(fn('syncBuildDocItem')(docKey, record));
  }
  return out;
}

// ---- the writer's edits ----

const DOCS = ['d0', 'd1', 'd2', 'd3'];
const CHECKS = ['adverbs', 'cliches', 'spell'];

const settingEdit = fc.oneof(
  fc.record({ key: fc.constant('trackWriting'), value: fc.boolean() }),
  fc.record({ key: fc.constant('trackTrend'), value: fc.boolean() }),
  fc.record({ key: fc.constant('timeGoal'), value: fc.record({ minutes: fc.integer({ min: 0, max: 3 }) }) }),
  fc.record({ key: fc.constant('writingReminders'), value: fc.array(fc.record({ id: fc.constantFrom('r1', 'r2'), time: fc.constantFrom('09:00', '21:30') }), { maxLength: 2 }) }),
  fc.record({ key: fc.constant('foldedCards'), value: fc.record({ write: fc.array(fc.constantFrom('sprint', 'goals'), { maxLength: 2 }) }) }),
);

// The panel's own changes of a document's record, as it makes them.
const DAYS = ['2026-06-13', '2026-06-14', '2026-06-15'];
const docEdit = fc.record({
  kind: fc.constant('doc'),
  doc: fc.constantFrom('a', 'b'),
  op: fc.constantFrom('count', 'count', 'goal', 'title', 'record', 'reset', 'jump', 'remove', 'marker', 'part', 'tick', 'tick', 'untick'),
  day: fc.constantFrom(...DAYS),
  n: fc.integer({ min: 1, max: 4 }),
});

const PLACES = ['Rome', 'Paris', 'Oslo'];

// A box of the Edit tab: scene n, pass 2 or 3.
function boxOf(e) {
  return [`s${e.n}`, String(2 + (e.n % 2))];
}

// The Edit tab's tick or untick as the panel makes it: a hand tick, or the
// green checks' tick on an odd day; an untick by hand notes the box.
function ticked(r, e, now) {
  const [scene, pass] = boxOf(e);
  const sceneTicks = plain(r.sceneTicks || {});
  if (e.op === 'tick') {
    const tick = { d: e.day, w: e.n * 10, at: now };
    if (e.day === DAYS[1]) tick.a = 1;
    sceneTicks[scene] = { ...sceneTicks[scene], [pass]: tick };
    r.untickedByHand = (r.untickedByHand || []).filter((box) => box !== `${scene}|${pass}`);
  } else if (sceneTicks[scene] && sceneTicks[scene][pass]) {
    delete sceneTicks[scene][pass];
    if (Object.keys(sceneTicks[scene]).length === 0) delete sceneTicks[scene];
    r.ticksGone = { ...r.ticksGone, [`${scene}|${pass}`]: now };
    r.untickedByHand = [...(r.untickedByHand || []), `${scene}|${pass}`];
  }
  r.sceneTicks = sceneTicks;
}

function recordAfter(record, e, now) {
  const r = record && typeof record === 'object' ? plain(record) : { history: {} };
  r.history = r.history || {};
  if (e.op === 'count') {
    r.history[e.day] = e.n * 100;
    r.historyAt = { ...r.historyAt, [e.day]: now };
    r.lastScanAt = now;
    r.writeActivityHistory = { ...r.writeActivityHistory, [e.day]: true };
    r.editHistory = { ...r.editHistory, [e.day]: e.n };
  } else if (e.op === 'goal') {
    r.dailyGoal = e.n * 250;
    r.goalsUpdatedAt = now;
  } else if (e.op === 'title') {
    r.docTitle = `Book ${e.n}`;
  } else if (e.op === 'record') {
    r.records = { ...r.records, bestWriteDayWords: e.n * 100, bestWriteDayDate: e.day, bestWriteDayPrev: 50 };
  } else if (e.op === 'reset') {
    const records = { ...r.records };
    records.bestWriteDayWordsReset = { at: now, from: records.bestWriteDayWords || 0 };
    delete records.bestWriteDayWords;
    delete records.bestWriteDayDate;
    r.records = records;
  } else if (e.op === 'jump') {
    r.jumps = { ...r.jumps, [e.day]: [...((r.jumps || {})[e.day] || []), { w: e.n * 10, at: now, t: now + e.n }] };
  } else if (e.op === 'marker') {
    r.chapterMarkers = Array.from({ length: e.n }, (_, i) => ({ id: `c${i}`, type: 'chapter', label: `Chapter ${i + e.n}` }));
  } else if (e.op === 'part') {
    // The places tracked, emptied when n is 4; the part's time moves on.
    r.trackedPlaces = PLACES.slice(0, e.n % 4);
    const at = (r.partsUpdatedAt || {}).tp || 0;
    r.partsUpdatedAt = { ...r.partsUpdatedAt, tp: Math.max(now, at + 1) };
  } else if (e.op === 'tick' || e.op === 'untick') {
    ticked(r, e, now);
  }
  r.updatedAt = Math.max(now, (r.updatedAt || 0) + 1);
  return r;
}

// The badges' counters and badges as the panel keeps them: each device adds
// its own sprints under its id.
const achEdit = fc.record({
  kind: fc.constant('ach'),
  op: fc.constantFrom('sprint', 'sprint', 'badge', 'day', 'best'),
  badge: fc.constantFrom('words1k', 'sprint1', 'streak3'),
  day: fc.constantFrom(...DAYS),
  n: fc.integer({ min: 1, max: 4 }),
  seen: fc.boolean(),
});

function achAfter(record, e, deviceId) {
  const r = record && typeof record === 'object' ? plain(record) : { stats: {}, earned: {} };
  delete r.syncedAt;
  if (e.op === 'sprint') r.stats = plain(fn('addCountIn')(r.stats, 'sprintsCompleted', 1, deviceId));
  if (e.op === 'badge' && !r.earned[e.badge]) r.earned[e.badge] = { date: e.day, seen: e.seen };
  if (e.op === 'day') {
    r.stats.days = { ...r.stats.days, [e.day]: e.n * 100 };
    r.stats.bestDayWords = Math.max(r.stats.bestDayWords || 0, e.n * 100);
  }
  return r;
}

const edit = fc.oneof(
  settingEdit.map((e) => ({ kind: 'setting', ...e })),
  // A document's record holds the most, so it is edited most.
  { weight: 3, arbitrary: docEdit },
  achEdit,
  fc.record({ kind: fc.constant('ignore'), add: fc.boolean(), check: fc.constantFrom(...CHECKS), key: fc.constantFrom('', 'k1', 'k2', 'ab1') }),
  fc.record({
    kind: fc.constant('ms'),
    op: fc.constantFrom('add', 'rename', 'goal', 'move', 'delete'),
    pick: fc.nat(5), doc: fc.constantFrom(...DOCS), name: fc.constantFrom('One', 'Two'), goal: fc.constantFrom(500, 1000),
  }),
);

// Mostly no time between steps, so two devices often stamp the same ms.
const wait = fc.constantFrom(0, 0, 0, 1, 2, 1000);

const step = fc.oneof(
  { weight: 4, arbitrary: fc.record({ what: fc.constant('edit'), device: fc.nat(2), edit, wait }) },
  { weight: 3, arbitrary: fc.record({ what: fc.constant('round'), device: fc.nat(2), wait }) },
  // A round with an edit on the same device while it runs, after some turns.
  { weight: 1, arbitrary: fc.record({ what: fc.constant('edit-in-round'), device: fc.nat(2), edit, turns: fc.nat(12), wait }) },
  // Another edition writes a document's item with a part no device can read, on a later time.
  { weight: 1, arbitrary: fc.record({ what: fc.constant('foreign'), device: fc.nat(2), doc: fc.constantFrom('a', 'b'), part: fc.constantFrom('tp', 'pd', 'cl'), wait }) },
);

// A document's item in the file with an unreadable part: a list that is no
// list, or details and links too big for sync to read.
function withForeignPart(item, part, now) {
  const big = { set: Object.fromEntries(Array.from({ length: 400 }, (_, i) => [`${'x'.repeat(150)}${i}`, 'Rome'])) };
  const value = { tp: 'Rome', pd: big, cl: { notFamily: big.set } }[part];
  return { ...item, [part]: value, pu: { ...item.pu, [part]: now + 1000 } };
}

function ignoresAfter(value, e) {
  const v = value && typeof value === 'object' ? plain(value) : { checks: [], items: {}, on: [] };
  v.checks = Array.isArray(v.checks) ? v.checks : [];
  v.items = v.items && typeof v.items === 'object' ? v.items : {};
  if (e.key === '') {
    v.checks = v.checks.filter((c) => c !== e.check);
    if (e.add) v.checks.push(e.check);
  } else {
    const list = (v.items[e.check] || []).filter((k) => k !== e.key);
    if (e.add) list.push(e.key);
    v.items[e.check] = list;
  }
  return v;
}

function listAfter(value, e, newId) {
  const list = Array.isArray(value) ? plain(value) : [];
  const at = list.length > 0 ? e.pick % list.length : -1;
  if (e.op === 'add' || at < 0) {
    for (const m of list) m.docKeys = m.docKeys.filter((k) => k !== e.doc);
    return [...list.filter((m) => m.docKeys.length > 0), { id: newId(), name: e.name, docKeys: [e.doc], dailyGoal: 1000 }];
  }
  if (e.op === 'rename') list[at].name = e.name + list[at].name.length;
  if (e.op === 'goal') list[at].dailyGoal = e.goal;
  if (e.op === 'move') {
    for (const m of list) m.docKeys = m.docKeys.filter((k) => k !== e.doc);
    list[at].docKeys.push(e.doc);
    return list.filter((m) => m.docKeys.length > 0);
  }
  if (e.op === 'delete') list.splice(at, 1);
  return list;
}

function applyEdit(device, e, newId) {
  const data = device.storage.data;
  if (e.kind === 'setting') return device.area.set({ [e.key]: e.value });
  if (e.kind === 'ignore') return device.area.set({ proseIgnores: ignoresAfter(data.proseIgnores, e) });
  if (e.kind === 'ach') {
    if (e.op === 'best') return device.area.set({ sprintRecord: { words: e.n * 100, day: e.day } });
    return device.area.set({ achievements: achAfter(data.achievements, e, device.id) });
  }
  if (e.kind === 'doc') {
    const key = 'tabState_' + e.doc;
    if (e.op === 'remove') return device.area.remove(key);
    return device.area.set({ [key]: recordAfter(data[key], e, clock.now) });
  }
  return device.area.set({ manuscripts: listAfter(data.manuscripts, e, newId) });
}

// ---- a history played out ----

async function play(deviceCount, steps) {
  clock.now = START;
  const devices = Array.from({ length: deviceCount }, (_, i) => ({ ...syncDevice(clock, {}, page), id: `device${i}` }));
  const shared = { file: {} };
  let ids = 0;
  const newId = () => `m${ids++}`;
  let sprints = 0;
  for (const s of steps) {
    const device = devices[s.device % deviceCount];
    if (s.edit && s.edit.kind === 'ach' && s.edit.op === 'sprint') sprints += 1;
    clock.now += s.wait;
    if (s.what === 'edit') {
      await applyEdit(device, s.edit, newId);
      await syncIdle(device);
    } else if (s.what === 'round') {
      await syncRound(device, shared);
    } else if (s.what === 'foreign') {
      const name = fn('syncDocKey')(s.doc);
      if (shared.file[name]) shared.file = { ...shared.file, [name]: withForeignPart(shared.file[name], s.part, clock.now) };
    } else {
      const round = syncRound(device, shared);
      for (let i = 0; i < s.turns; i++) await Promise.resolve();
      await applyEdit(device, s.edit, newId);
      await round;
      await syncIdle(device);
    }
  }
  // Quiet rounds: two, and with three devices a third, since a merge can
  // add to a record (a document new on a device takes the counting marks),
  // and what the middle device adds in its second round reaches the first
  // one only in its third.
  for (let quiet = 0; quiet < Math.max(2, deviceCount); quiet++) {
    for (const device of devices) {
      clock.now += 1;
      await syncRound(device, shared);
    }
  }
  return { devices, shared, sprints };
}

async function converges(deviceCount, steps) {
  const { devices, shared, sprints } = await play(deviceCount, steps);
  const first = sharedOf(devices[0].storage.data);
  const ach = devices[0].storage.data.achievements;
  assert.equal(ach ? ach.stats.sprintsCompleted || 0 : 0, sprints, 'every device\'s sprints add up');
  for (const device of devices.slice(1)) assert.deepEqual(sharedOf(device.storage.data), first, 'every device holds the same');
  for (const device of devices) {
    const push = plain(await device.page.get('syncBuildPush')(plain(device.storage.data), plain(shared.file)));
    assert.equal(push.meta, null);
    assert.equal(fn('syncCanon')(device.page.get('syncFileToWrite')(plain(shared.file), push)), fn('syncCanon')(shared.file),
      'the file is what each device would write');
  }
  const file = fn('syncCanon')(shared.file);
  for (const device of devices) {
    const writes = device.storage.writes.length;
    clock.now += 1;
    await syncRound(device, shared);
    assert.equal(device.storage.writes.length, writes, 'one more round writes nothing here');
    assert.equal(fn('syncCanon')(shared.file), file, 'nor into the file');
  }
}

async function checkSeed(deviceCount, seed, numRuns) {
  const property = fc.asyncProperty(fc.array(step, { minLength: 1, maxLength: 25 }), (steps) => converges(deviceCount, steps));
  try {
    await fc.assert(property, { seed, numRuns });
  } catch (e) {
    // The seed, the shrunk history and what failed in it.
    throw new Error(`${e.message}\n${e.cause ? e.cause.message : ''}`);
  }
}

for (const deviceCount of [2, 3]) {
  test(`${deviceCount} devices converge after random edits and rounds (seed ${SEED})`, async (t) => {
    t.diagnostic(`seed ${SEED}; rerun with SYNC_SEED=${SEED}`);
    await checkSeed(deviceCount, SEED, RUNS);
  });
}

test('the histories that once found a fault converge', async () => {
  for (const [deviceCount, steps] of FIXED_HISTORIES) await converges(deviceCount, steps);
});

// ---- each merge on its own ----

const time = fc.constantFrom(0, 0, 10, 20, 30);
const proseSide = fc.record({
  value: fc.record({ checks: fc.subarray(['a', 'b', 'c']), items: fc.record({ g: fc.subarray(['k1', 'k2', 'k3']) }), on: fc.subarray(['d']) }),
  times: fc.dictionary(fc.constantFrom('c|a', 'c|b', 'c|c', 'i|g|k1', 'i|g|k2', 'i|g|k3', 'o|d'), fc.constantFrom(10, 20, 30)),
  u: time,
});

function proseMerge(a, b) {
  const r = fn('syncMergeProse')(a.value, a.times, a.u, b.value, b.times, b.u);
  return { value: plain(r.value), times: plain(r.times), u: Math.max(a.u, b.u) };
}

test('ignores merge the same either way, and merging again changes nothing', () => {
  fc.assert(fc.property(proseSide, proseSide, (a, b) => {
    const ab = proseMerge(a, b);
    const ba = proseMerge(b, a);
    assert.deepEqual(ab, ba);
    assert.deepEqual(proseMerge(a, ab), ab);
    assert.deepEqual(proseMerge(ab, b), ab);
  }), { seed: SEED, numRuns: 300 });
});

const msSide = fc.record({
  list: fc.array(fc.record({ id: fc.constantFrom('m1', 'm2', 'm3'), name: fc.constantFrom('A', 'B'), docKeys: fc.subarray(DOCS) }), { maxLength: 3 }),
  u: time,
  mu: fc.option(fc.dictionary(fc.constantFrom('m1', 'm2', 'm3'), fc.constantFrom(10, 20, 30)), { nil: undefined }),
});

function msMerge(a, b, deleted) {
  const merged = plain(fn('syncMergeManuscripts')(a.list, a.u, b.list, b.u, deleted, a.mu, b.mu));
  const mu = plain(fn('syncMergeMsTimes')(merged, a.list, a.u, a.mu, b.list, b.u, b.mu));
  return { list: merged, u: Math.max(a.u, b.u), mu };
}

test('manuscript lists merge the same either way, and merging again changes nothing', () => {
  const deletedArb = fc.dictionary(fc.constantFrom('m1', 'm2', 'm3'), fc.constant(START));
  fc.assert(fc.property(msSide, msSide, deletedArb, (a, b, deleted) => {
    const ab = msMerge(a, b, deleted);
    assert.deepEqual(ab, msMerge(b, a, deleted));
    assert.deepEqual(msMerge(ab, ab, deleted), ab);
  }), { seed: SEED, numRuns: 300 });
});

// A document's markers, places and ticks on one side, with its markers' time.
const marked = fc.constantFrom([], [{ id: 'c1', type: 'chapter', label: 'One' }], [{ id: 'c2', type: 'chapter', label: 'Two' }]);
const BOXES = ['s1|2', 's1|3', 's2|2'];
const tickArb = fc.record({
  d: fc.constantFrom('2026-06-14', '2026-06-15'), w: fc.constantFrom(5, 7), at: fc.constantFrom(10, 20, 30), a: fc.constant(1),
}, { requiredKeys: ['d', 'w'] });
const docSide = fc.record({
  record: fc.record({
    history: fc.constant({ '2026-06-14': 1 }),
    updatedAt: time,
    chapterMarkers: marked,
    sceneTicks: fc.dictionary(fc.constantFrom('s1', 's2'), fc.dictionary(fc.constantFrom('2', '3'), tickArb, { minKeys: 1 })),
    ticksGone: fc.dictionary(fc.constantFrom(...BOXES), fc.constantFrom(10, 20, 30)),
    untickedByHand: fc.subarray(BOXES),
    fullPasses: fc.array(fc.record({ d: fc.constantFrom('2026-06-01', '2026-06-02'), w: fc.constantFrom(1, 2) }), { maxLength: 3 }),
    trackedPlaces: fc.subarray(['Rome', 'Paris']),
    partsUpdatedAt: fc.record({ tp: time }, { requiredKeys: [] }),
  }, { requiredKeys: ['history', 'updatedAt'] }),
  mu: fc.option(time, { nil: undefined }),
});

// One side merged with the other's item: what it then sends, with its new markers' time.
function docMerge(a, b) {
  const item = plain(fn('syncCleanDocItem')(plain(fn('syncBuildDocItem')('doc', b.record, { mu: b.mu }))));
  const mu = fn('syncPickMarkers')(a.record, item, a.mu, false).time;
  const record = plain(fn('syncMergeDoc')(a.record, item, a.mu));
  return { record, mu, sent: plain(fn('syncBuildDocItem')('doc', record, { mu })) };
}

test('a document\'s markers, places and ticks merge the same either way, and merging again changes nothing', () => {
  clock.now = START;
  fc.assert(fc.property(docSide, docSide, (a, b) => {
    const ab = docMerge(a, b);
    const ba = docMerge(b, a);
    assert.deepEqual(ab.sent, ba.sent);
    assert.deepEqual(docMerge(ab, ba).sent, ab.sent);
  }), { seed: SEED, numRuns: 300 });
});
