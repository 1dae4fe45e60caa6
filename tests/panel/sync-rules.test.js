'use strict';
// The sync script's shared rules: the canonical text, time stamps, the name
// of a document's item, the settings' shape checks and live tombstones.

const test = require('node:test');
const assert = require('node:assert/strict');
const { syncPage } = require('./sync-page.js');

const clock = { now: Date.UTC(2026, 5, 15, 12) };
const page = syncPage(clock);
const fn = (name) => page.get(name);

test('the canonical text ignores key order and missing members, and keeps array order', () => {
  const canon = fn('syncCanon');
  const cases = [
    [{ b: 1, a: 2 }, '{"a":2,"b":1}'],
    [{ a: undefined, b: null }, '{"b":null}'],
    [[1, undefined, 3], '[1,null,3]'],
    [[3, 1], '[3,1]'],
    [{ z: { y: [{ b: 'x', a: [] }] }, a: {} }, '{"a":{},"z":{"y":[{"a":[],"b":"x"}]}}'],
    [{ é: 1, e: 2, 'Z': 3 }, '{"Z":3,"e":2,"é":1}'],
    [undefined, 'null'],
    ['a"b', '"a\\"b"'],
    [NaN, 'null'],
  ];
  for (const [value, text] of cases) assert.equal(canon(value), text, JSON.stringify(value));
  // eslint-disable-next-line no-sparse-arrays
  assert.equal(canon([1, , 3]), '[1,null,3]');
});

test('a new stamp comes after the stamps it replaces, whatever the clock says', () => {
  const stampAfter = fn('syncStampAfter');
  const cases = [
    // [the clock, the earlier stamps, the new stamp]
    [clock.now, [], clock.now],
    [clock.now, [clock.now - 5], clock.now],
    // A device whose clock is an hour behind the one that stamped.
    [clock.now - 3600000, [clock.now], clock.now + 1],
    [clock.now, [clock.now, clock.now + 10], clock.now + 11],
    [clock.now, ['9999999999999', null, undefined, NaN, Infinity, -5, 1.5], clock.now],
    [clock.now, [Number.MAX_SAFE_INTEGER], clock.now],
  ];
  const at = clock.now;
  for (const [now, times, stamp] of cases) {
    clock.now = now;
    assert.equal(stampAfter(...times), stamp, JSON.stringify(times));
  }
  clock.now = at;
});

// The two hashes worked out with exact integer arithmetic.
function docKeyByHand(key) {
  let a = 5381n;
  let b = 2166136261n;
  for (let i = 0; i < key.length; i++) {
    const c = BigInt(key.charCodeAt(i));
    a = ((a * 33n) % 4294967296n) ^ c;
    b = ((b ^ c) * 16777619n) % 4294967296n;
  }
  return 'd_' + a.toString(36) + b.toString(36);
}

test('a document\'s item is named by two hashes of its docKey', () => {
  const docKey = fn('syncDocKey');
  assert.equal(docKey('abc'), 'd_375fut7aigaz');
  // A desktop document's key: "url:" and its tab address, as getDocKeyForTab makes it.
  const desktop = 'url:https://documents.quillbrook.invalid/docx/%2Fhome%2Fwriter%2FNovel%20draft.docx';
  for (const key of ['abc', '', desktop, 'url:x/\u{1F4D6} Ünïcødé 𝔅ook', 'x'.repeat(5000)]) {
    assert.equal(docKey(key), docKeyByHand(key), key.slice(0, 40));
  }
});

test('a setting from the file is taken only in its own shape', () => {
  const ok = fn('SYNC_SETTING_OK');
  const keys = fn('SYNC_SETTINGS_KEYS');
  const cases = {
    trackWriting: [false, 'false'],
    trackEditing: [true, 1],
    trackTrend: [true, null],
    writingReminders: [[{ id: 'a', time: '09:00' }], [{ id: 'a' }, '10:00']],
    challenge: [{ year: 2026 }, []],
    sprintAutoFocus: [false, {}],
    autoTickGreen: [true, 'yes'],
    timeGoal: [{ minutes: 30 }, 30],
    padPrefs: [{ t: 'x'.repeat(19990) }, { t: 'x'.repeat(19992) }],
    noteMarks: [{}, null],
    foldedCards: [{ write: ['a'], plan: [], other: 1 }, { edit: [1] }],
  };
  assert.deepEqual([...keys].sort(), Object.keys(cases).sort());
  for (const [key, [good, bad]] of Object.entries(cases)) {
    assert.equal(ok[key](good), true, `${key} takes ${JSON.stringify(good).slice(0, 40)}`);
    assert.equal(ok[key](bad), false, `${key} refuses ${JSON.stringify(bad).slice(0, 40)}`);
  }
  // The JSON text must stay under the limit: 3,999 characters pass, 4,000 do not.
  const folded = (n) => ({ write: ['x'.repeat(n - '{"write":[""]}'.length)] });
  assert.equal(JSON.stringify(folded(3999)).length, 3999);
  assert.equal(ok.foldedCards(folded(3999)), true);
  assert.equal(ok.foldedCards(folded(4000)), false);
  assert.equal(ok.padPrefs({ t: 'x'.repeat(19999 - '{"t":""}'.length) }), true);
  assert.equal(ok.padPrefs({ t: 'x'.repeat(20000 - '{"t":""}'.length) }), false);
});

test('tombstones live 90 days, each at its latest time', () => {
  const live = fn('syncLiveTombstones');
  const day = 86400000;
  const now = clock.now;
  const a = { old: now - 90 * day, young: now - 90 * day + 1, both: now - 10 * day, bad: 'x', neg: -1 };
  const b = { both: now - 5 * day, other: now };
  assert.deepEqual({ ...live(now, a, b) }, { young: now - 90 * day + 1, both: now - 5 * day, other: now });
  assert.deepEqual({ ...live(now, b, a) }, { ...live(now, a, b) });
  assert.deepEqual({ ...live(now, null, undefined, []) }, {});
});

test('the file\'s text loses every __proto__ key', () => {
  const parse = fn('syncParseFile');
  const file = parse('{"settings":{"t":{"__proto__":{"x":1},"trackWriting":5}},"__proto__":{"polluted":true}}');
  assert.equal(Object.hasOwn(file, '__proto__'), false);
  assert.equal(Object.hasOwn(file.settings.t, '__proto__'), false);
  assert.equal(file.settings.t.trackWriting, 5);
  assert.equal({}.polluted, undefined);
});
