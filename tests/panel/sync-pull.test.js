'use strict';
// Merging one copy of the sync file into the local area: settings, ignored
// findings, manuscripts and tombstones, the second look at what the writer
// changed meanwhile, and each merge run the other way round too.

const test = require('node:test');
const assert = require('node:assert/strict');
const { plain } = require('./harness.js');
const { fakeStorage, settle } = require('./fake-storage.js');
const { syncPage, syncDevice, syncIdle } = require('./sync-page.js');

const DAY = 86400000;
const NOW = Date.UTC(2026, 5, 15, 12);
const clock = { now: NOW };
const page = syncPage(clock);
const fn = (name) => page.get(name);

async function pull(local, file) {
  const storage = fakeStorage(local);
  const wrote = await fn('syncPull')(storage.chrome.storage.local, file);
  return { wrote, data: storage.data, writes: storage.writes };
}

// This device's items for the file, with its whole times set.
async function fileOf(local) {
  return plain((await fn('syncBuildPush')(local, {})).out);
}

const SYNCED = ['trackWriting', 'trackEditing', 'timeGoal', 'writingReminders', 'foldedCards', 'manuscripts'];

// What both devices must agree on: the synced values, the ignores by their parts.
function shared(data) {
  const out = {};
  for (const key of SYNCED) if (data[key] !== undefined) out[key] = fn('syncCanon')(data[key]);
  if (data.proseIgnores !== undefined) out.ignores = plain(fn('syncSortedParts')(data.proseIgnores));
  return out;
}

// Merges A's copy into B and B's into A: both must end with the same values.
async function bothWays(a, b) {
  const intoA = await pull(a, await fileOf(b));
  const intoB = await pull(b, await fileOf(a));
  assert.deepEqual(shared(intoA.data), shared(intoB.data));
  return intoA.data;
}

test('a setting with a time of its own is taken only when the file\'s time is later', async () => {
  const cases = [
    // [local time, file time, taken]
    [0, NOW - 5, true],
    [NOW - 5, 0, false],
    [NOW - 5, NOW - 4, true],
    [NOW - 4, NOW - 5, false],
  ];
  for (const [lt, rt, taken] of cases) {
    const local = { trackWriting: true, syncMeta: { settingsU: NOW, setU: lt ? { trackWriting: lt } : {} } };
    const file = { settings: { u: NOW - 100, v: { trackWriting: false }, t: rt ? { trackWriting: rt } : {} } };
    const { data } = await pull(local, file);
    assert.equal(data.trackWriting, !taken, `${lt} ${rt}`);
    assert.equal(data.syncMeta.setU.trackWriting || 0, Math.max(lt, rt));
    assert.equal(data.syncMeta.settingsU, NOW, 'the whole time never goes back');
  }
});

test('a setting with a time on neither side goes by the whole settings time', async () => {
  for (const [lu, ru, taken] of [[NOW - 5, NOW, true], [NOW, NOW - 5, false]]) {
    const local = { trackEditing: true, syncMeta: { settingsU: lu } };
    const { data } = await pull(local, { settings: { u: ru, v: { trackEditing: false }, t: {} } });
    assert.equal(data.trackEditing, !taken);
    assert.equal(data.syncMeta.settingsU, Math.max(lu, ru));
  }
});

test('a value of the wrong shape is not written, but its time is adopted', async () => {
  const local = { trackWriting: true, syncMeta: { settingsU: NOW, setU: { trackWriting: NOW - 10 } } };
  const file = { settings: { u: NOW, v: { trackWriting: 'off' }, t: { trackWriting: NOW - 2 } } };
  const { wrote, data } = await pull(local, file);
  assert.equal(wrote, true);
  assert.equal(data.trackWriting, true);
  assert.equal(data.syncMeta.setU.trackWriting, NOW - 2);
  // So the same bad value is not considered again.
  const again = await pull(data, file);
  assert.equal(again.wrote, false);
});

test('an older copy with one whole time brings every setting when it is newer', async () => {
  const file = { settings: { u: NOW - 1, v: { trackWriting: false, trackTrend: 'x', timeGoal: { minutes: 20 } } } };
  const newer = await pull({ trackWriting: true, syncMeta: { settingsU: NOW - 2 } }, file);
  assert.equal(newer.data.trackWriting, false);
  assert.equal(newer.data.trackTrend, undefined);
  assert.deepEqual(newer.data.timeGoal, { minutes: 20 });
  assert.equal(newer.data.syncMeta.settingsU, NOW - 1);
  const older = await pull({ trackWriting: true, syncMeta: { settingsU: NOW } }, file);
  assert.equal(older.wrote, false);
});

test('settings merge the same either way, equal times going to the greater value', async () => {
  const t = NOW - 50;
  const a = {
    trackWriting: true, trackEditing: false, timeGoal: { minutes: 10 }, writingReminders: [{ id: 'r1', time: '09:00' }],
    syncMeta: { settingsU: t + 5, setU: { trackWriting: t, trackEditing: t + 1, timeGoal: t } },
  };
  const b = {
    trackWriting: false, trackEditing: true, timeGoal: { minutes: 25 }, foldedCards: { write: ['sprint'] },
    syncMeta: { settingsU: t + 3, setU: { trackWriting: t, trackEditing: t + 2, timeGoal: t } },
  };
  const merged = await bothWays(a, b);
  assert.equal(merged.trackWriting, true, 'equal times: "true" > "false"');
  assert.equal(merged.trackEditing, true, 'the later time');
  assert.deepEqual(merged.timeGoal, { minutes: 25 }, 'equal times: the greater canonical text');
  assert.deepEqual(merged.writingReminders, [{ id: 'r1', time: '09:00' }]);
  assert.deepEqual(merged.foldedCards, { write: ['sprint'] });
});

function ignores(checks, items = {}, here, on = []) {
  const v = { checks, items, on };
  if (here) v.here = here;
  return v;
}

test('ignores merge part by part on each part\'s time', async () => {
  // A ignored a finding at t1; B un-ignored it later at t2: un-ignored on both.
  const t1 = NOW - 100;
  const t2 = NOW - 50;
  const a = {
    proseIgnores: ignores(['adverbs'], { cliches: ['k1', 'k2'] }),
    syncMeta: { proseU: t1, proseT: { 'i|cliches|k1': t1, 'i|cliches|k2': t1, 'c|adverbs': t1 } },
  };
  const b = {
    proseIgnores: ignores(['adverbs'], { cliches: ['k2'] }, { spell: ['ab12'] }),
    syncMeta: { proseU: t2, proseT: { 'i|cliches|k1': t2, 'i|cliches|k2': t1, 'c|adverbs': t1, 'h|spell|ab12': t2 } },
  };
  const merged = await bothWays(a, b);
  assert.deepEqual(plain(fn('syncSortedParts')(merged.proseIgnores)), ['c|adverbs', 'h|spell|ab12', 'i|cliches|k2']);
  assert.equal(merged.syncMeta.proseT['i|cliches|k1'], t2, 'a removed part keeps its time');
  assert.equal(merged.syncMeta.proseU, t2);
});

test('parts with no times go by the whole time, and by either side on equal whole times', async () => {
  const a = { proseIgnores: ignores(['x']), syncMeta: { proseU: NOW - 10 } };
  const b = { proseIgnores: ignores(['y']), syncMeta: { proseU: NOW - 5 } };
  const byTime = await bothWays(a, b);
  assert.deepEqual(byTime.proseIgnores.checks, ['y']);
  const tie = await bothWays(a, { ...b, syncMeta: { proseU: NOW - 10 } });
  assert.deepEqual(tie.proseIgnores.checks, ['x', 'y']);
});

test('rebuilt ignores keep each check\'s newest 200 findings and 500 places, and only valid place codes', () => {
  const fromParts = fn('syncProseFromParts');
  const parts = [];
  const times = {};
  for (let i = 0; i < 250; i++) {
    parts.push(`i|grammar|k${i}`);
    times[`i|grammar|k${i}`] = 1000 + i;
  }
  for (let i = 0; i < 520; i++) parts.push(`h|spell|${i.toString(36)}`);
  const v = plain(fromParts(parts, times));
  assert.equal(v.items.grammar.length, 200);
  assert.equal(v.items.grammar[0], 'k50');
  assert.equal(v.items.grammar[199], 'k249');
  assert.equal(v.here.spell.length, 500);
  assert.deepEqual(plain(fromParts(['c|a'], {})), { checks: ['a'], items: {}, on: [] }, 'here only with a place');
  const partsOf = fn('syncProseParts');
  assert.deepEqual(plain(partsOf({ here: { spell: ['ok1', 'Bad', 'toolong12', 5] }, items: { g: ['a|b', 7] }, checks: [1, 'c'] })),
    ['c|c', 'i|g|a|b', 'h|spell|ok1']);
  assert.deepEqual(plain(fromParts(['i|g|a|b'], {})).items, { g: ['a|b'] }, 'a key may hold a bar');
});

test('an older copy without part times brings the ignores whole by the whole time, also from inside its settings', async () => {
  const mine = { proseIgnores: ignores(['x']), syncMeta: { proseU: NOW - 10, proseT: { 'c|x': NOW - 10 } } };
  const own = await pull(mine, { prose: { u: NOW - 5, v: ignores(['y']) } });
  assert.deepEqual(own.data.proseIgnores, ignores(['y']));
  assert.equal(own.data.syncMeta.proseU, NOW - 5);
  const inside = await pull(mine, { settings: { u: NOW - 5, v: { proseIgnores: ignores(['z']) } } });
  assert.deepEqual(inside.data.proseIgnores, ignores(['z']));
  const older = await pull(mine, { prose: { u: NOW - 20, v: ignores(['y']) } });
  assert.equal(older.wrote, false);
});

function ms(id, docKeys, more = {}) {
  return { id, name: id.toUpperCase(), docKeys, ...more };
}

test('a manuscript deleted on one device stays deleted for 90 days after its deletion', async () => {
  for (const [age, comesBack] of [[90 * DAY - 1000, false], [90 * DAY + 1000, true]]) {
    const deletedAt = NOW - age;
    const a = { manuscripts: [ms('m2', ['d2'])], syncMeta: { manuscriptsU: deletedAt, msU: { m2: 5 }, msDeleted: { m1: deletedAt } } };
    const b = { manuscripts: [ms('m1', ['d1']), ms('m2', ['d2'])], syncMeta: { manuscriptsU: 10, msU: { m1: 5, m2: 5 } } };
    const merged = await bothWays(a, b);
    assert.deepEqual(merged.manuscripts.map((m) => m.id), comesBack ? ['m2', 'm1'] : ['m2'], `${age}`);
  }
});

test('a docKey claimed by two manuscripts goes to the first in the newer list', async () => {
  const a = { manuscripts: [ms('m1', ['d1', 'd2'])], syncMeta: { manuscriptsU: NOW - 5, msU: { m1: NOW - 5 } } };
  const b = { manuscripts: [ms('m2', ['d2']), ms('m3', ['d1', 'd3'])], syncMeta: { manuscriptsU: NOW - 20, msU: { m2: NOW - 20, m3: NOW - 20 } } };
  const merged = await bothWays(a, b);
  assert.deepEqual(merged.manuscripts.map((m) => [m.id, m.docKeys]), [['m1', ['d1', 'd2']], ['m3', ['d3']]],
    'm2 lost its only docKey and is left out');
});

test('a manuscript changed on both devices: the later own time, else the later list', async () => {
  const a = { manuscripts: [ms('m1', ['d1'], { dailyGoal: 500 }), ms('m2', ['d2'])], syncMeta: { manuscriptsU: NOW - 1, msU: { m1: NOW - 30, m2: NOW - 1 } } };
  const b = { manuscripts: [ms('m1', ['d1'], { dailyGoal: 900 }), ms('m2', ['d2'], { name: 'Two' })], syncMeta: { manuscriptsU: NOW - 20, msU: { m1: NOW - 20, m2: NOW - 40 } } };
  const withTimes = await bothWays(a, b);
  assert.deepEqual(withTimes.manuscripts.map((m) => [m.id, m.dailyGoal, m.name]), [['m1', 900, 'M1'], ['m2', undefined, 'M2']]);
  assert.deepEqual(withTimes.syncMeta.msU, { m1: NOW - 20, m2: NOW - 1 });
  // With no per-manuscript times on either side, the list with the later whole time.
  const noTimes = await bothWays({ ...a, syncMeta: { manuscriptsU: NOW - 1 } }, { ...b, syncMeta: { manuscriptsU: NOW - 20 } });
  assert.deepEqual(noTimes.manuscripts.map((m) => m.dailyGoal), [500, undefined]);
  assert.equal(noTimes.syncMeta.msU, undefined);
});

test('a manuscript this device never stamped counts as unchanged when the file has per-manuscript times', async () => {
  const local = { manuscripts: [ms('m1', ['d1'], { dailyGoal: 1 })], syncMeta: { manuscriptsU: NOW } };
  const file = { manuscripts: { u: NOW - 50, list: [ms('m1', ['d1'], { dailyGoal: 2 })], mu: { m1: NOW - 50 } } };
  const { data } = await pull(local, file);
  assert.equal(data.manuscripts[0].dailyGoal, 2);
  assert.deepEqual(data.syncMeta.msU, { m1: NOW - 50 });
});

test('a list split into msl_ parts is read only when every part is there and of the same time', async () => {
  const list = [ms('m9', ['d9'])];
  const text = JSON.stringify(list);
  const parts = (u) => ({ msl_0: { u, t: text.slice(0, 10) }, msl_1: { u, t: text.slice(10) } });
  const cases = [
    ['whole', { manuscripts: { u: NOW, parts: 2 }, ...parts(NOW) }, ['m9']],
    ['missing', { manuscripts: { u: NOW, parts: 3 }, ...parts(NOW) }, undefined],
    ['unequal', { manuscripts: { u: NOW, parts: 2 }, ...parts(NOW), msl_1: { u: NOW - 1, t: text.slice(10) } }, undefined],
    ['not a list', { manuscripts: { u: NOW, parts: 1 }, msl_0: { u: NOW, t: '{"a":1}' } }, undefined],
    ['too many', { manuscripts: { u: NOW, parts: 1000 }, ...parts(NOW) }, undefined],
  ];
  for (const [name, file, ids] of cases) {
    const { data } = await pull({ syncMeta: { manuscriptsU: 1 } }, file);
    assert.deepEqual(data.manuscripts && data.manuscripts.map((m) => m.id), ids, name);
  }
});

test('manuscripts from the file are cleaned of members without an id or docKeys', () => {
  const clean = fn('syncCleanManuscripts');
  assert.deepEqual(plain(clean([ms('a', ['x', 3, null]), { id: '', docKeys: [] }, { id: 'b' }, null, { id: 5, docKeys: [] }])),
    [ms('a', ['x'])]);
  assert.deepEqual(plain(clean('list')), []);
});

test('document tombstones are joined and the expired ones fall away', async () => {
  const local = { syncMeta: { docDeleted: { old: NOW - 91 * DAY, mine: NOW - DAY } } };
  const { data } = await pull(local, { docDel: { theirs: NOW - 2 * DAY, mine: NOW - 3 * DAY, bad: 'x' } });
  assert.deepEqual(data.syncMeta.docDeleted, { mine: NOW - DAY, theirs: NOW - 2 * DAY });
});

test('a pull that changes nothing writes nothing', async () => {
  const local = {
    trackWriting: true, proseIgnores: ignores(['x']), manuscripts: [ms('m1', ['d1'])],
    syncMeta: { settingsU: NOW, setU: { trackWriting: NOW }, proseU: NOW, proseT: { 'c|x': NOW }, manuscriptsU: NOW, msU: { m1: NOW } },
  };
  const { wrote, writes } = await pull(local, await fileOf(local));
  assert.equal(wrote, false);
  assert.deepEqual(writes, []);
  for (const file of [null, [], 'x', {}, { settings: 5, prose: [], manuscripts: { list: 'x' } }]) {
    assert.equal((await pull(local, file)).wrote, false, JSON.stringify(file));
  }
});

test('every merge write carries a changed syncMeta', async () => {
  // Equal times: the value moves but no time does.
  const local = { trackWriting: false, syncMeta: { settingsU: NOW, setU: { trackWriting: NOW }, pulledAt: NOW + 5 } };
  const { data, writes } = await pull(local, { settings: { u: NOW, v: { trackWriting: true }, t: { trackWriting: NOW } } });
  assert.equal(data.trackWriting, true);
  assert.deepEqual(writes.map((w) => w.key).sort(), ['syncMeta', 'trackWriting']);
  assert.equal(data.syncMeta.pulledAt, NOW + 6);
});

test('a change the writer makes while a pull waits wins this round, and its time is put back', async () => {
  const storage = fakeStorage({
    trackWriting: true, trackEditing: true, proseIgnores: ignores(['x']), manuscripts: [ms('m1', ['d1'])],
    syncMeta: { settingsU: NOW - 10, setU: { trackWriting: NOW - 10 }, proseU: NOW - 10, manuscriptsU: NOW - 10 },
  });
  const area = storage.chrome.storage.local;
  const file = {
    settings: { u: NOW - 1, v: { trackWriting: false, trackEditing: false }, t: { trackWriting: NOW - 1, trackEditing: NOW - 1 } },
    prose: { u: NOW - 1, v: ignores(['y']) },
    manuscripts: { u: NOW - 1, list: [ms('m2', ['d2'])], mu: { m2: NOW - 1 } },
  };
  storage.holdReads();
  const pulling = fn('syncPull')(area, file);
  await settle();
  // The writer changes one setting, the ignores and the list after the pull's first read.
  await area.set({ trackWriting: 'mine', proseIgnores: ignores(['w']), manuscripts: [ms('m3', ['d3'])] });
  storage.release(null);
  await settle();
  storage.release('syncMeta');
  assert.equal(await pulling, true);
  const data = storage.data;
  assert.equal(data.trackWriting, 'mine');
  assert.equal(data.trackEditing, false, 'the setting the writer left alone is merged');
  assert.deepEqual(data.proseIgnores, ignores(['w']));
  assert.deepEqual(data.manuscripts, [ms('m3', ['d3'])]);
  assert.equal(data.syncMeta.setU.trackWriting, NOW - 10, 'its time is set back');
  assert.equal(data.syncMeta.setU.trackEditing, NOW - 1);
  assert.equal(data.syncMeta.proseU, NOW - 10);
  assert.equal(data.syncMeta.manuscriptsU, NOW - 10);
  assert.equal(data.syncMeta.msU, undefined);
});

test('saves that land between the pull\'s last read and its write are merged again or put back, never lost', async () => {
  const record = { history: { '2026-06-14': 100 }, updatedAt: NOW - 10 };
  const device = syncDevice(clock, {
    trackWriting: true, tabState_d1: record, achievements: { stats: { sprintsCompleted: 1 }, earned: {} },
    syncMeta: { settingsU: NOW - 10, setU: { trackWriting: NOW - 10 }, mk: { d1: NOW - 10 } },
  });
  const file = {
    settings: { u: NOW - 1, v: { trackWriting: false }, t: { trackWriting: NOW - 1 } },
    ach: { a: { stats: { sprintsCompleted: 1, days: { '2026-06-13': 50 } }, earned: {} }, sp: null },
    [fn('syncDocKey')('d1')]: { k: 'd1', u: NOW - 5, s: NOW - 5, h: { '2026-06-13': 40 } },
  };
  device.storage.holdReads();
  const pulling = fn('syncPull')(device.area, file, device.runner.hear);
  await settle();
  device.storage.release(null);
  await settle();
  // The pull's last read is taken (and held): the panel saves after it.
  await device.area.set({
    trackWriting: 'mine',
    tabState_d1: { ...record, history: { ...record.history, '2026-06-15': 180 }, updatedAt: NOW },
    achievements: { stats: { sprintsCompleted: 2 }, earned: {} },
  });
  device.storage.release('syncMeta');
  device.storage.stopHolding();
  assert.equal(await pulling, true);
  await syncIdle(device);
  const data = device.storage.data;
  assert.equal(data.trackWriting, 'mine');
  assert.ok(data.syncMeta.setU.trackWriting > NOW - 1, 'stamped as the writer\'s edit, after the file\'s time');
  assert.deepEqual(data.tabState_d1.history, { '2026-06-13': 40, '2026-06-14': 100, '2026-06-15': 180 });
  assert.deepEqual([data.achievements.stats.sprintsCompleted, data.achievements.stats.days], [2, { '2026-06-13': 50 }]);
});

test('syncMeta stamped while a pull waits is joined with the pull\'s', async () => {
  const storage = fakeStorage({ trackWriting: true, syncMeta: { settingsU: NOW - 10, setU: { trackWriting: NOW - 10 } } });
  const area = storage.chrome.storage.local;
  storage.holdReads();
  const pulling = fn('syncPull')(area, { settings: { u: NOW - 1, v: { trackTrend: false }, t: { trackTrend: NOW - 1 } }, docDel: { d9: NOW - 3 } });
  await settle();
  await area.set({ syncMeta: { settingsU: NOW + 5, setU: { trackWriting: NOW + 5 }, msU: { m1: NOW }, docDeleted: { d9: NOW - 2 } } });
  storage.release(null);
  await settle();
  storage.release('syncMeta');
  await pulling;
  const meta = storage.data.syncMeta;
  assert.equal(meta.settingsU, NOW + 5);
  assert.deepEqual(meta.setU, { trackWriting: NOW + 5, trackTrend: NOW - 1 });
  assert.deepEqual(meta.msU, { m1: NOW });
  assert.deepEqual(meta.docDeleted, { d9: NOW - 2 });
});

test('laterMeta keeps the later number and both maps\' entries', () => {
  const later = fn('syncLaterMeta');
  const cases = [
    // [mine (now), ours (this round), joined]
    [{ a: 5 }, { a: 3 }, { a: 5 }],
    [{ a: 3 }, { a: 5 }, { a: 5 }],
    [{ a: 3 }, {}, { a: 3 }],
    [{}, { b: 1 }, { b: 1 }],
    [{ a: 3 }, { a: undefined }, { a: 3 }],
    [{ m: { x: 1, y: 5 } }, { m: { y: 2, z: 3 } }, { m: { x: 1, y: 5, z: 3 } }],
    [{ m: { x: 1 } }, { m: { x: undefined } }, { m: { x: 1 } }],
    [{ m: { x: 'a' } }, { m: { x: 'b' } }, { m: { x: 'b' } }],
    [{ a: 'text' }, { a: 7 }, { a: 7 }],
    [null, { a: 1 }, { a: 1 }],
  ];
  for (const [mine, ours, joined] of cases) assert.deepEqual(plain(later(mine, ours)), joined, JSON.stringify([mine, ours]));
});

test('__proto__ keys in the file\'s maps change no object\'s prototype', async () => {
  const file = JSON.parse('{"settings":{"u":5,"v":{},"t":{"__proto__":{"polluted":1}}},"docDel":{"__proto__":5},"prose":{"u":5,"v":{"items":{"__proto__":["k"]}},"t":{"__proto__":9}}}');
  const { data } = await pull({}, file);
  assert.equal(Object.getPrototypeOf(data.syncMeta.setU || {}), Object.prototype);
  assert.equal({}.polluted, undefined);
  assert.equal(Object.hasOwn(data.syncMeta.docDeleted || {}, '__proto__'), false);
});
