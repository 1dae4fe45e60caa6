'use strict';
// The bridge's storage areas: reading, change detection, the change event,
// saving one save at a time with retries, and stored files that are empty or
// unreadable.

const test = require('node:test');
const assert = require('node:assert/strict');
const { plain } = require('./harness.js');
const { openBridge, deferred } = require('./bridge-page.js');

const STORED = '{"a":1,"b":{"x":[1,2]},"c":"text"}';
const SUPPORT = 'please email support@quillbrook.invalid';

function withStored(text, more = {}) {
  return { ext_storage_load: ({ area }) => (area === 'local' ? text : '{}'), ...more };
}

const savesOf = (bridge, area = 'local') =>
  bridge.shell.writes.filter((s) => s.area === area).map((s) => JSON.parse(s.json));

test('get answers every key, the keys present, or defaults', async () => {
  const all = { a: 1, b: { x: [1, 2] }, c: 'text' };
  const cases = [
    [undefined, all],
    [null, all],
    ['a', { a: 1 }],
    [['a', 'missing', 'c'], { a: 1, c: 'text' }],
    [[], {}],
    [{ a: 5, d: 7 }, { a: 1, d: 7 }],
    [{ missing: { deep: true } }, { missing: { deep: true } }],
  ];
  const bridge = openBridge({ answers: withStored(STORED) });
  const local = bridge.chrome.storage.local;
  for (const [keys, expected] of cases) {
    assert.deepEqual(plain(await local.get(keys)), expected, JSON.stringify(keys));
  }
  let answered;
  const promise = local.get((items) => { answered = items; });
  assert.deepEqual(plain(await promise), all, 'a callback in place of the keys');
  assert.equal(answered, undefined, 'the callback waits for a later turn');
  await bridge.clock.settle();
  assert.deepEqual(plain(answered), all);
});

test('values cross the storage interface as copies', async () => {
  const bridge = openBridge({ answers: withStored(STORED) });
  const local = bridge.chrome.storage.local;
  const read = await local.get('b');
  read.b.x.push(3);
  const written = { list: [1] };
  await local.set({ w: written });
  written.list.push(2);
  assert.deepEqual(plain(await local.get(['b', 'w'])), { b: { x: [1, 2] }, w: { list: [1] } });
});

test('only real changes are saved and announced', async () => {
  const cases = [
    ['set of an equal value', (l) => l.set({ a: 1 }), null],
    ['set of an equal object', (l) => l.set({ b: { x: [1, 2] } }), null],
    ['set of undefined', (l) => l.set({ a: undefined }), null],
    ['remove of a missing key', (l) => l.remove('zzz'), null],
    ['remove of missing keys', (l) => l.remove(['zzz', 'yyy']), null],
    ['set of a new value', (l) => l.set({ a: 2 }), { a: { oldValue: 1, newValue: 2 } }],
    ['set of a new key', (l) => l.set({ n: [0] }), { n: { newValue: [0] } }],
    ['set of several', (l) => l.set({ a: 1, c: 'new', n: 0 }),
      { c: { oldValue: 'text', newValue: 'new' }, n: { newValue: 0 } }],
    ['remove', (l) => l.remove(['a', 'zzz']), { a: { oldValue: 1 } }],
    ['clear', (l) => l.clear(),
      { a: { oldValue: 1 }, b: { oldValue: { x: [1, 2] } }, c: { oldValue: 'text' } }],
  ];
  for (const [name, change, expected] of cases) {
    const bridge = openBridge({ answers: withStored(STORED) });
    const events = [];
    bridge.chrome.storage.onChanged.addListener((changes, area) => events.push([plain(changes), area]));
    await change(bridge.chrome.storage.local);
    assert.deepEqual(events, [], `${name}: no event in the writer's own turn`);
    await bridge.clock.settle();
    assert.deepEqual(events, expected ? [[expected, 'local']] : [], name);
    assert.equal(savesOf(bridge).length, expected ? 1 : 0, `${name}: saves`);
  }
});

test('a save carries only the keys changed since the last one, and the area written means the same as the whole', async () => {
  const cases = [
    ['a changed value', (l) => l.set({ a: 2 }), [{ set: { a: '2' }, remove: [] }]],
    ['an equal value and a new one', (l) => l.set({ a: 1, n: { m: [0] } }), [{ set: { n: '{"m":[0]}' }, remove: [] }]],
    ['a removed key', (l) => l.remove(['b', 'none']), [{ set: {}, remove: ['b'] }]],
    ['a key set and removed before its save', (l) => { l.set({ n: 1 }); return l.remove('n'); }, [{ set: {}, remove: ['n'] }]],
    ['two saves', async (l) => { await l.set({ a: 5 }); await l.set({ c: 'new' }); },
      [{ set: { a: '5' }, remove: [] }, { set: { c: '"new"' }, remove: [] }]],
    ['clear', (l) => l.clear(), [{ set: {}, remove: ['a', 'b', 'c'] }]],
  ];
  for (const [name, change, expected] of cases) {
    const bridge = openBridge({ answers: withStored(STORED) });
    const local = bridge.chrome.storage.local;
    await change(local);
    await bridge.clock.settle();
    const sent = bridge.shell.argsOf('ext_storage_update').map(({ set, remove }) => ({ set: plain(set), remove }));
    assert.deepEqual(sent, expected, name);
    assert.deepEqual(savesOf(bridge).at(-1), plain(await local.get()), `${name}: the area as written`);
  }
});

test('changes asked for together go out in one save, ahead of what comes next', async () => {
  const bridge = openBridge({ answers: withStored('{}') });
  const local = bridge.chrome.storage.local;
  // As a count does: its record, then a redraw that stores its session and,
  // one promise step on, a record beaten.
  local.set({ a: 1 });
  local.set({ b: 2 });
  local.remove('none');
  queueMicrotask(() => local.set({ c: 3 }));
  await bridge.clock.settle();
  assert.deepEqual(savesOf(bridge), [{ a: 1, b: 2, c: 3 }]);

  await local.set({ d: 4 });
  assert.deepEqual(savesOf(bridge).at(-1), { a: 1, b: 2, c: 3, d: 4 }, 'a change awaited is on its way before the caller goes on');
});

test('a change during a save gives exactly one more save', async () => {
  const pending = [];
  const bridge = openBridge({
    answers: withStored('{}', { ext_storage_save: () => { const d = deferred(); pending.push(d); return d.promise; } }),
  });
  const local = bridge.chrome.storage.local;
  await local.set({ a: 1 });
  await bridge.clock.settle();
  await local.set({ b: 2 });
  await local.set({ c: 3 });
  await bridge.clock.settle();
  assert.equal(pending.length, 1, 'the running save is not interleaved');
  pending[0].resolve(null);
  await bridge.clock.settle();
  assert.deepEqual(savesOf(bridge), [{ a: 1 }, { a: 1, b: 2, c: 3 }]);
  pending[1].resolve(null);
  await bridge.clock.run(60000);
  assert.equal(savesOf(bridge).length, 2);
});

test('a failed save is said once in the bar, whoever words the reason', async () => {
  for (const [error, line] of [
    ['disk full', 'Couldn’t save: disk full'],
    ["Couldn't save /data/ext-local.json: No space left on device",
      'Couldn’t save /data/ext-local.json: No space left on device'],
  ]) {
    const bridge = openBridge({ answers: withStored('{}', { ext_storage_save: () => { throw error; } }) });
    await bridge.chrome.storage.local.set({ a: 1 });
    await bridge.clock.settle();
    assert.equal(bridge.barError(), line);
  }
});

test('a failed save is tried again every 5 s twelve times, then every minute until it is saved', async () => {
  const minute = 60000;
  // [failed saves before the disk has room again, ms from the change to the save that holds]
  const cases = [
    [1, 5000],
    [12, 11 * 5000 + 5000],
    [13, 12 * 5000 + minute],
    [20, 12 * 5000 + 8 * minute],
  ];
  for (const [failures, savedAfter] of cases) {
    let left = failures;
    const bridge = openBridge({
      answers: withStored('{}', {
        ext_storage_save: () => {
          if (left === 0) return null;
          left -= 1;
          throw 'disk full';
        },
      }),
    });
    await bridge.chrome.storage.local.set({ a: 1 });
    await bridge.clock.settle();
    assert.equal(bridge.barError(), 'Couldn’t save: disk full', `${failures}`);
    await bridge.clock.run(savedAfter - 1);
    assert.equal(savesOf(bridge).length, failures, `${failures}: not tried again yet`);
    await bridge.clock.run(1);
    assert.deepEqual(savesOf(bridge), Array(failures + 1).fill({ a: 1 }), `${failures}: saved without another change`);
    assert.equal(bridge.barError(), '', `${failures}`);
    await bridge.clock.run(24 * 60 * minute);
    assert.equal(savesOf(bridge).length, failures + 1, `${failures}: nothing more once saved`);
  }
});

test('a retry carries what the area holds by then', async () => {
  let failing = true;
  const bridge = openBridge({
    answers: withStored('{}', { ext_storage_save: () => { if (failing) throw 'busy'; return null; } }),
  });
  await bridge.chrome.storage.local.set({ a: 1 });
  await bridge.clock.settle();
  failing = false;
  await bridge.chrome.storage.local.set({ b: 2 });
  await bridge.clock.run(60000);
  assert.deepEqual(savesOf(bridge), [{ a: 1 }, { a: 1, b: 2 }], 'the change saves at once and the retry is dropped');
  assert.equal(bridge.barError(), '');
});

test('a stored area that cannot be read is never saved over', async () => {
  const readError = (text) => text.startsWith('Couldn’t read Quillbrook’s saved data (')
    && text.endsWith(`), so nothing is saved over it: ${SUPPORT}`);
  const cases = [
    ['unparsable text', withStored('{"a":1,'), readError],
    ['not an object', withStored('[1,2]'),
      (t) => t === `Couldn’t read Quillbrook’s saved data (not a JSON object), so nothing is saved over it: ${SUPPORT}`],
    ['a read failure', { ext_storage_load: ({ area }) => { if (area === 'local') throw 'Permission denied'; return '{}'; } },
      (t) => t === `Couldn’t read Quillbrook’s saved data (Permission denied), so nothing is saved over it: ${SUPPORT}`],
  ];
  for (const [name, answers, isMessage] of cases) {
    const bridge = openBridge({ answers });
    const local = bridge.chrome.storage.local;
    await local.set({ a: 2 });
    await bridge.clock.run(60 * 60 * 1000);
    assert.deepEqual(savesOf(bridge), [], name);
    assert.ok(isMessage(bridge.barError()), `${name}: ${bridge.barError()}`);
    assert.deepEqual(plain(await local.get('a')), { a: 2 }, `${name}: the area works in memory`);
    await bridge.chrome.storage.sync.set({ s: 1 });
    await bridge.clock.settle();
    assert.deepEqual(savesOf(bridge, 'sync'), [{ s: 1 }], `${name}: the other area still saves`);
  }
});

test('an empty stored area starts afresh and saves normally', async () => {
  const bridge = openBridge({ answers: withStored('') });
  await bridge.clock.settle();
  assert.equal(bridge.barError(),
    'Quillbrook’s saved data was empty (a save cut short?), so it starts afresh from here.');
  assert.deepEqual(plain(await bridge.chrome.storage.local.get()), {});
  await bridge.chrome.storage.local.set({ a: 1 });
  await bridge.clock.settle();
  assert.deepEqual(savesOf(bridge), [{ a: 1 }]);
  assert.equal(bridge.barError(), '');
});

test('nothing stored yet marks the first start in the local area only', async () => {
  const bridge = openBridge({ answers: { ext_storage_load: null } });
  assert.deepEqual(plain(await bridge.chrome.storage.local.get()), { rulesFirstAsk: true });
  assert.deepEqual(plain(await bridge.chrome.storage.sync.get()), {});
  await bridge.clock.settle();
  assert.deepEqual(savesOf(bridge), [], 'the mark alone is not saved');
  assert.equal(bridge.barError(), '');
});

test('the bytes in use are the whole area as JSON text, whatever keys are asked', async () => {
  const bridge = openBridge({ answers: withStored('{"a":1}') });
  const local = bridge.chrome.storage.local;
  await local.get();
  assert.equal(await local.getBytesInUse('zzz'), '{"a":1}'.length);
  assert.equal(await local.getBytesInUse(null), 7);
  await local.set({ bb: 'x' });
  assert.equal(await local.getBytesInUse(['a']), '{"a":1,"bb":"x"}'.length);
});

test('the saved signal waits for every save in flight, and says when one failed', async () => {
  const pending = [];
  const bridge = openBridge({
    answers: withStored('{}', { ext_storage_save: () => { const d = deferred(); pending.push(d); return d.promise; } }),
  });
  const saved = bridge.page.get('window.__quilmoStorageSaved');
  assert.equal(await saved(), true, 'nothing changed: saved at once');
  await bridge.chrome.storage.local.set({ a: 1 });
  await bridge.chrome.storage.sync.set({ s: 1 });
  let answer = 'waiting';
  saved().then((v) => { answer = v; });
  await bridge.clock.settle();
  await bridge.chrome.storage.local.set({ b: 2 });
  pending[0].resolve(null);
  pending[1].resolve(null);
  await bridge.clock.settle();
  assert.equal(answer, 'waiting', 'the change made during the first save is not in a file yet');
  pending[2].resolve(null);
  await bridge.clock.settle();
  assert.equal(answer, true);

  await bridge.chrome.storage.local.set({ c: 3 });
  saved().then((v) => { answer = v; });
  await bridge.clock.settle();
  pending[3].reject('disk full');
  await bridge.clock.settle();
  assert.equal(answer, false, 'a failed save: not saved, the retry still to come');
});

test('a change kept only in memory, in an area that could not be read, is not saved', async () => {
  const bridge = openBridge({ answers: withStored('[1]') });
  const saved = bridge.page.get('window.__quilmoStorageSaved');
  assert.equal(await saved(), true);
  await bridge.chrome.storage.local.set({ a: 1 });
  assert.equal(await saved(), false);
});
