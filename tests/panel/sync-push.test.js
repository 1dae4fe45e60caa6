'use strict';
// What this device puts into the sync file, and the time stamps the change
// listener keeps as the writer changes things.

const test = require('node:test');
const assert = require('node:assert/strict');
const { plain, withTimeZone } = require('./harness.js');
const { syncPage, syncDevice, syncIdle } = require('./sync-page.js');

const DAY = 86400000;
const NOW = Date.UTC(2026, 5, 15, 12);
const clock = { now: NOW };
const page = syncPage(clock);
const fn = (name) => page.get(name);
const build = async (local, remote = {}) => plain(await fn('syncBuildPush')(local, remote));

test('an empty area sends nothing and stamps nothing', async () => {
  assert.deepEqual(await build({}), { out: {}, remove: [], meta: null });
});

test('each item goes into the file only when this device has its data', async () => {
  const meta = { settingsU: 7, proseU: 8, manuscriptsU: 9 };
  const cases = [
    ['a setting with a value', { trackWriting: false }, ['settings']],
    ['settings left unset', { trackWriting: undefined, theme: 'dusk', interfaceMode: 'popup' }, []],
    ['ignores as an object', { proseIgnores: { checks: [] } }, ['prose']],
    ['ignores not an object', { proseIgnores: ['x'] }, []],
    ['a manuscript list', { manuscripts: [] }, ['manuscripts']],
    ['no list', { manuscripts: 'x' }, []],
    ['achievements', { achievements: { stats: {}, earned: {}, syncedAt: 5 } }, ['ach']],
    ['a best sprint', { sprintRecord: { words: 3 } }, ['ach']],
    ['a live document tombstone', { syncMeta: { ...meta, docDeleted: { d1: NOW - DAY } } }, ['docDel']],
    ['an expired one', { syncMeta: { ...meta, docDeleted: { d1: NOW - 91 * DAY } } }, []],
    ['tokens and per-device keys', { cloudTokens: { dropbox: {} }, theme: 'x', driveSyncEnabled: true }, []],
  ];
  for (const [name, local, items] of cases) {
    const { out, meta: stamped } = await build({ syncMeta: meta, ...local });
    assert.deepEqual(Object.keys(out).sort(), items, name);
    assert.equal(stamped, null, name);
  }
  const { out } = await build({ syncMeta: { ...meta, setU: { trackWriting: 3 } }, trackWriting: true, proseIgnores: { checks: ['a'] }, achievements: { stats: {}, syncedAt: 5 } });
  assert.deepEqual(out.settings, { u: 7, v: { trackWriting: true }, t: { trackWriting: 3 } });
  assert.deepEqual(out.prose, { u: 8, v: { checks: ['a'], items: {}, on: [] }, t: {} }, 'the ignores as rebuilt from their parts');
  assert.deepEqual(out.ach, { a: { stats: {} }, sp: null }, 'the file never carries syncedAt');
});

test('the list\'s own times are sent whenever this device keeps them, and only live tombstones', async () => {
  const list = [{ id: 'm1', docKeys: ['a'] }, { id: 'm2', docKeys: ['b'] }];
  const cases = [
    [{ manuscriptsU: 4 }, { u: 4, list }],
    [{ manuscriptsU: 4, msU: {} }, { u: 4, list, mu: {} }],
    [{ manuscriptsU: 4, msU: { m2: 6, gone: 2 } }, { u: 4, list, mu: { m2: 6 } }],
    [{ manuscriptsU: 4, msDeleted: { m0: NOW - 91 * DAY, m3: NOW - DAY } }, { u: 4, list, del: { m3: NOW - DAY } }],
  ];
  for (const [meta, item] of cases) assert.deepEqual((await build({ manuscripts: list, syncMeta: meta })).out.manuscripts, item);
});

test('an unset whole time is stamped now, and syncMeta is returned only then', async () => {
  const first = await build({ trackWriting: true, manuscripts: [] });
  assert.deepEqual(first.meta, { settingsU: NOW, manuscriptsU: NOW });
  assert.equal(first.out.settings.u, NOW);
  const zero = await build({ proseIgnores: {}, syncMeta: { proseU: 0, settingsU: 3 } });
  assert.deepEqual(zero.meta, { proseU: NOW, settingsU: 3 });
});

test('the file keeps items of other names, drops msl_ parts, stale items and tombstoned documents', async () => {
  await withTimeZone('America/New_York', async () => {
    // A document's newest day counts from that day's local midnight: 60 days
    // after the 16th of April's midnight in New York is the 15th of June, 04:00 UTC.
    const dayStart = Date.UTC(2026, 3, 16, 4);
    const atLimit = dayStart + 60 * DAY;
    const item = (k, days, more = {}) => ({ k, u: 1, s: 1, h: Object.fromEntries(days.map((d) => [d, 10])), ...more });
    const remote = {
      future: { kept: true }, msl_0: { u: 1, t: '[]' }, msl_1: { u: 1, t: '' },
      d_fresh: item('fresh', ['2026-01-01', '2026-04-16']),
      d_old: item('old', ['2026-04-15']),
      d_none: item('none', []),
      d_bad: 'x',
      d_gone: item('gone', ['2026-06-14'], { u: NOW - 2 * DAY, s: NOW - 3 * DAY }),
      d_back: item('back', ['2026-06-14'], { u: NOW - DAY, s: NOW - 3 * DAY }),
    };
    const local = { syncMeta: { docDeleted: { gone: NOW - 2 * DAY, back: NOW - 2 * DAY } } };
    for (const [now, freshStays] of [[atLimit, true], [atLimit + 1, false]]) {
      clock.now = now;
      const push = plain(await fn('syncBuildPush')(local, remote));
      const file = plain(fn('syncFileToWrite')(remote, push));
      assert.deepEqual(Object.keys(file).sort(), ['d_back', ...(freshStays ? ['d_fresh'] : []), 'docDel', 'future'], String(now - atLimit));
    }
    clock.now = NOW;
  });
});

test('the file to write differs from the place\'s only by what its items hold, not by their keys\' order', () => {
  const changed = fn('syncFileChanged');
  const held = { settings: { u: 1, v: { trackWriting: true } }, d_a: { k: 'a', h: { '2026-06-14': 5 } } };
  const cases = [
    [{ d_a: { h: { '2026-06-14': 5 }, k: 'a' }, settings: { v: { trackWriting: true }, u: 1 } }, false],
    [{ ...held, d_a: { k: 'a', h: { '2026-06-14': 6 } } }, true],
    [{ settings: held.settings }, true],
    [{ ...held, d_b: { k: 'b', h: {} } }, true],
  ];
  for (const [file, differs] of cases) assert.equal(changed(held, file), differs, JSON.stringify(file));
});

test('the writer\'s settings edit is stamped after the old stamps, even on a clock an hour behind', async () => {
  const device = syncDevice(clock, { trackWriting: true, syncMeta: { settingsU: NOW, setU: { trackWriting: NOW, trackTrend: NOW - 5 } } });
  clock.now = NOW - 3600000;
  await device.area.set({ trackWriting: false });
  await syncIdle(device);
  assert.deepEqual(device.data.syncMeta, { settingsU: NOW + 1, setU: { trackWriting: NOW + 1, trackTrend: NOW - 5 } });
  clock.now = NOW;
  await device.area.set({ trackTrend: true, timeGoal: { minutes: 5 } });
  await syncIdle(device);
  assert.deepEqual(device.data.syncMeta, { settingsU: NOW + 2, setU: { trackWriting: NOW + 1, trackTrend: NOW, timeGoal: NOW } });
});

test('a merge\'s write stamps nothing', async () => {
  const device = syncDevice(clock, { trackWriting: true, manuscripts: [], proseIgnores: {} });
  await device.area.set({ trackWriting: false, manuscripts: [{ id: 'm', docKeys: ['a'] }], proseIgnores: { checks: ['x'] }, syncMeta: { pulledAt: 1 } });
  await syncIdle(device);
  assert.deepEqual(device.data.syncMeta, { pulledAt: 1 });
});

test('a list edit stamps the manuscripts that changed and tombstones the one removed after its own time', async () => {
  const m = (id, goal) => ({ id, docKeys: [id + '.doc'], dailyGoal: goal });
  const device = syncDevice(clock, {
    manuscripts: [m('a', 1), m('b', 1), m('c', 1)],
    syncMeta: { manuscriptsU: NOW - 9, msU: { a: NOW - 9, b: NOW - 9, c: NOW + 50 } },
  });
  await device.area.set({ manuscripts: [m('a', 1), m('b', 2), m('d', 1)] });
  await syncIdle(device);
  assert.deepEqual(device.data.syncMeta, {
    manuscriptsU: NOW, msU: { a: NOW - 9, b: NOW, c: NOW + 50, d: NOW }, msDeleted: { c: NOW + 51 },
  });
});

test('a removed record is tombstoned after its times, and a record written again is live again', async () => {
  const device = syncDevice(clock, { tabState_x: { updatedAt: NOW + 10, lastScanAt: NOW + 20 }, tabState_y: { history: {} } });
  await device.area.remove(['tabState_x', 'tabState_y']);
  await syncIdle(device);
  assert.deepEqual(device.data.syncMeta, { docDeleted: { x: NOW + 21, y: NOW } });
  await device.area.set({ tabState_x: { history: { '2026-06-15': 3 } } });
  await syncIdle(device);
  assert.deepEqual(device.data.syncMeta, { docDeleted: { y: NOW } });
});

test('the ignores\' parts are stamped when added or removed, and times of parts gone 90 days are forgotten', async () => {
  const old = NOW - 91 * DAY;
  const device = syncDevice(clock, {
    proseIgnores: { checks: ['a'], items: { g: ['k1'] }, on: [] },
    syncMeta: { proseU: NOW + 5, proseT: { 'c|a': NOW + 5, 'i|g|k1': NOW - DAY, 'c|gone': old, 'c|recent': NOW - DAY } },
  });
  await device.area.set({ proseIgnores: { checks: ['a', 'b'], items: {}, on: [] } });
  await syncIdle(device);
  assert.deepEqual(device.data.syncMeta, {
    proseU: NOW + 6, proseT: { 'c|a': NOW + 5, 'c|b': NOW, 'i|g|k1': NOW, 'c|recent': NOW - DAY },
  });
});

test('a change of the shared data asks each place that is on to write, once', async () => {
  const device = syncDevice(clock, { driveSyncEnabled: true, dropboxSyncEnabled: 'yes', onedriveSyncEnabled: true });
  await device.area.set({ trackWriting: true, sprintRecord: { words: 5 } });
  await syncIdle(device);
  assert.deepEqual(device.asked, ['drive', 'onedrive']);
  device.asked.length = 0;
  await device.area.set({ theme: 'dusk', cloudTokens: {} });
  await syncIdle(device);
  assert.deepEqual(device.asked, [], 'a per-device key asks for nothing');
  await device.area.set({ tabState_z: { history: {} } });
  await syncIdle(device);
  assert.deepEqual(device.asked, ['drive', 'onedrive']);
});

test('a failing task is noted and the next one runs', async () => {
  const device = syncDevice(clock, { syncStatus: { lastSyncAt: 0 } });
  const warn = console.warn;
  const warned = [];
  console.warn = (...args) => warned.push(args.join(' '));
  try {
    const failed = device.runner.enqueue(async () => { throw new Error('no network'); });
    const next = device.runner.enqueue(async () => 'ran');
    assert.equal(await failed, undefined);
    assert.equal(await next, 'ran');
  } finally {
    console.warn = warn;
  }
  assert.deepEqual(device.data.syncStatus, { lastSyncAt: 0, lastError: 'no network' });
  assert.deepEqual(warned, ['sync: no network']);
});
