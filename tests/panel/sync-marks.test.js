'use strict';
// A document's markers, book parts, ticks, full passes, paragraph summary
// and scene days in the sync file: what is sent, the checks on the way in,
// the merges (both ways round), the markers' times kept as the writer edits,
// and what a pull writes of the companions.

const test = require('node:test');
const assert = require('node:assert/strict');
const { plain } = require('./harness.js');
const { fakeStorage } = require('./fake-storage.js');
const { syncPage } = require('./sync-page.js');

const NOW = new Date(2026, 5, 15, 12).getTime();
const TODAY = '2026-06-15';
const clock = { now: NOW };
const page = syncPage(clock);
const fn = (name) => page.get(name);

const DAYS = { history: { '2026-06-14': 100 } };
const built = (record, mu) => plain(fn('syncBuildDocItem')('doc', record, mu === undefined ? {} : { mu }));
const clean = (item) => plain(fn('syncCleanDocItem')(item));
const itemOf = (record, mu) => clean(built(record, mu));
const merge = (record, item, lmu) => plain(fn('syncMergeDoc')(record, item, lmu));

// Merges A's item into B and B's into A: both must send the same; answers
// what A holds then.
function bothWays(a, b) {
  const intoA = merge(a, itemOf(b));
  const intoB = merge(b, itemOf(a));
  assert.deepEqual(built(intoA), built(intoB), 'both devices send the same');
  return intoA;
}

// ---- book parts ----

const long = (n) => 'x'.repeat(n);
const PART_CASES = [
  // [part, record field, an empty value (not sent), what comes in, what is kept]
  ['tp', 'trackedPlaces', [], ['Rome', '', long(61), 5, ...Array.from({ length: 210 }, (_, i) => `P${i}`)],
    ['Rome', ...Array.from({ length: 199 }, (_, i) => `P${i}`)]],
  ['pd', 'placeDetails', { inside: {}, also: {}, set: {} }, { inside: { Kitchen: 'House' }, also: 'x' },
    { inside: { Kitchen: 'House' }, also: {}, set: {} }],
  ['tc', 'trackedCharacters', [], ['Ann', long(81), 'Bob'], ['Ann', 'Bob']],
  ['cd', 'characterDeaths', {}, { Ann: 'Chapter 3', Bob: { chapter: 'Ch 4', scene: 'Two', x: 1 }, Cy: { chapter: 'Ch 5', scene: 5 }, Di: 7, [long(81)]: 'Ch 1' },
    { Ann: 'Chapter 3', Bob: { chapter: 'Ch 4', scene: 'Two' }, Cy: 'Ch 5' }],
  // The panel keeps only m, f and x.
  ['cg', 'characterGenders', {}, { Ann: 'f', Bob: 'q', Cy: long(21) }, { Ann: 'f' }],
  ['cl', 'characterLinks', { aliases: {}, notDeath: {}, family: [], notFamily: [] }, { aliases: { Ann: ['Annie'] } },
    { aliases: { Ann: ['Annie'] }, notDeath: {}, family: [], notFamily: [] }],
  ['sp', 'structurePlan', { id: '', marks: {} }, { id: 'threeActs', marks: { a: 'Ch 1', b: long(200), [long(40)]: 'x' } },
    { id: 'threeActs', marks: { a: 'Ch 1' } }],
  ['th', 'storyThreads', { ok: [], plans: [] }, { ok: ['gun', ''], plans: [{ word: 'ring', setup: 'Ch 1', payoff: 7 }, { word: long(61) }] },
    { ok: ['gun'], plans: [{ word: 'ring', setup: 'Ch 1', payoff: '' }] }],
  ['gl', 'glossary', [], [{ word: 'Oath', def: long(1200), accepted: 1, also: ['oaths', ''] }, { word: '' }, 'x'],
    [{ word: 'Oath', def: long(1000), accepted: false, also: ['oaths'] }]],
  ['pl', 'storyPlan', { scenes: [], match: {} },
    { scenes: [{ id: 's1', title: 'Arrival', chapter: long(201), day: 3, words: -5, done: true }, { title: 'No id' }], match: { s1: 'k', s2: long(200) } },
    { scenes: [{ id: 's1', title: 'Arrival', chapter: '', pov: '', place: '', beat: '', day: 3, chars: [], words: null, notes: '', done: true }], match: { s1: 'k' } }],
  ['bs', 'bookSettings', { setIn: null, readers: null }, { setIn: 1815, readers: 'two' }, { setIn: 1815, readers: null }],
];

test('each book part: sent only with content, cut on the way in and read as the panel reads it', () => {
  for (const [code, field, empty, given, kept] of PART_CASES) {
    assert.equal(built({ ...DAYS, [field]: empty })[code], undefined, `${code}: empty is not sent`);
    assert.deepEqual(clean({ k: 'doc', h: {}, [code]: given })[code], kept, `${code}: checked`);
    assert.deepEqual(built({ ...DAYS, [field]: kept })[code], kept, `${code}: sent as kept`);
    const wrongKind = Array.isArray(empty) ? {} : [];
    assert.equal(clean({ k: 'doc', h: {}, [code]: wrongKind })[code], null, `${code}: unreadable`);
  }
  const bigDetails = { set: Object.fromEntries(Array.from({ length: 400 }, (_, i) => [`${long(150)}${i}`, 'Rome'])) };
  const bigLinks = { notFamily: Array.from({ length: 400 }, (_, i) => `${long(130)}${i}`) };
  assert.equal(clean({ k: 'doc', h: {}, pd: bigDetails, cl: bigLinks }).pd, null, 'place details over 60,000 characters');
  assert.equal(clean({ k: 'doc', h: {}, cl: bigLinks }).cl, null, 'character links over 50,000 characters');
  const paid = { gun: 'Ch 9 '.repeat(30000) };
  assert.deepEqual(clean({ k: 'doc', h: {}, th: { ok: ['gun'], paid } }).th, { ok: ['gun'], plans: [] }, 'threads over 120,000 lose paid');
});

test('a book part goes by its own time, then by its canonical text; a document new here takes it', () => {
  const gl = (...words) => words.map((word) => ({ word, def: '', accepted: false, also: [] }));
  const cases = [
    // [A's record, B's record, A's glossary after the merge]
    [{ glossary: gl('Oath'), partsUpdatedAt: { gl: 20 } }, { glossary: gl('Vow'), partsUpdatedAt: { gl: 10 } }, gl('Oath')],
    [{ glossary: gl('Oath'), partsUpdatedAt: { gl: 10 } }, { glossary: gl('Vow'), partsUpdatedAt: { gl: 10 } }, gl('Vow')],
    // No time of its own counts as 1, and an empty glossary as time 0: names
    // are never lost to an empty list read later.
    [{ glossary: gl('Oath') }, { glossary: [], updatedAt: 99 }, gl('Oath')],
    // Emptied on B with a time of its own: it empties here too.
    [{ glossary: gl('Oath'), partsUpdatedAt: { gl: 10 } }, { glossary: [], partsUpdatedAt: { gl: 20 } }, undefined],
  ];
  for (const [a, b, kept] of cases) {
    const r = bothWays({ ...DAYS, ...a }, { ...DAYS, ...b });
    assert.deepEqual(r.glossary, kept, JSON.stringify([a, b]));
  }
  const r = merge(undefined, itemOf({ ...DAYS, trackedPlaces: ['Rome'], partsUpdatedAt: { tp: 5 } }));
  assert.deepEqual([r.trackedPlaces, r.partsUpdatedAt], [['Rome'], { tp: 5 }]);
});

test('an unreadable or oversize part leaves this device\'s value and time, whatever its time', () => {
  const mine = { ...DAYS, trackedPlaces: ['Rome'], placeDetails: { inside: { Kitchen: 'House' }, also: {}, set: {} }, partsUpdatedAt: { tp: 5, pd: 5, cl: 5 } };
  mine.characterLinks = { aliases: { Ann: ['Annie'] }, notDeath: {}, family: [], notFamily: [] };
  const bigDetails = { set: Object.fromEntries(Array.from({ length: 400 }, (_, i) => [`${long(150)}${i}`, 'Rome'])) };
  const bigLinks = { notFamily: Array.from({ length: 400 }, (_, i) => `${long(130)}${i}`) };
  const item = clean({ ...built({ ...DAYS }), tp: 'Paris', pd: bigDetails, cl: bigLinks, pu: { tp: 50, pd: 50, cl: 50 } });
  const r = merge(mine, item);
  for (const field of ['trackedPlaces', 'placeDetails', 'characterLinks', 'partsUpdatedAt']) assert.deepEqual(r[field], mine[field], field);
});

test('a place list longer than sync carries comes back whole to its own device', () => {
  const places = Array.from({ length: 250 }, (_, i) => `Place ${i}`);
  const a = { ...DAYS, trackedPlaces: places, partsUpdatedAt: { tp: 7 }, updatedAt: 7 };
  const b = merge(undefined, itemOf(a));
  assert.equal(b.trackedPlaces.length, 200);
  const back = merge(a, itemOf(b));
  assert.deepEqual(back.trackedPlaces, places);
  assert.equal(merge(b, itemOf(back)).trackedPlaces.length, 200, 'and the other device keeps what it can carry');
});

// ---- markers and an item from an older version ----

test('markers go by the markers\' time, and an older item brings its ticks and parts on it', () => {
  const marker = (label) => [{ id: label, type: 'chapter', label }];
  const cases = [
    // [A's record and markers' time, B's, the markers A keeps]
    [[{ chapterMarkers: marker('One'), updatedAt: 50 }, 20], [{ chapterMarkers: marker('Two'), updatedAt: 10 }, 30], marker('Two')],
    [[{ chapterMarkers: marker('One'), updatedAt: 50 }, undefined], [{ chapterMarkers: marker('Two'), updatedAt: 10 }, 30], marker('One')],
    [[{ chapterMarkers: marker('One'), updatedAt: 50 }, 30], [{ chapterMarkers: marker('Two'), updatedAt: 10 }, 30], marker('Two')],
  ];
  for (const [[a, amu], [b, bmu], kept] of cases) {
    const intoA = merge({ ...DAYS, ...a }, itemOf({ ...DAYS, ...b }, bmu), amu);
    const intoB = merge({ ...DAYS, ...b }, itemOf({ ...DAYS, ...a }, amu), bmu);
    assert.deepEqual([intoA.chapterMarkers, intoB.chapterMarkers], [kept, kept], JSON.stringify([a, amu, b, bmu]));
  }
  // An item from a version without part times or ticks taken off.
  const tick = { d: '2026-06-10', w: 300, at: 9 };
  const old = { k: 'doc', h: DAYS.history, u: 40, m: marker('Old'), x: { s1: { 2: tick } }, f: [{ d: '2026-06-11' }], tp: ['Rome'] };
  const mine = { ...DAYS, updatedAt: 30, chapterMarkers: marker('Mine'), sceneTicks: {}, trackedPlaces: ['Paris'], partsUpdatedAt: { tp: 35 } };
  const took = merge(mine, clean(old));
  assert.deepEqual([took.chapterMarkers, took.sceneTicks, took.fullPasses, took.trackedPlaces], [marker('Old'), { s1: { 2: tick } }, [{ d: '2026-06-11', w: 0 }], ['Rome']]);
  const kept = merge({ ...mine, updatedAt: 45, partsUpdatedAt: { tp: 45 } }, clean(old));
  assert.deepEqual([kept.chapterMarkers, kept.sceneTicks, kept.trackedPlaces], [marker('Mine'), {}, ['Paris']]);
});

test('the markers\' time: a goal changed here pins it at the old time, a markers edit moves it, a merge leaves it', () => {
  const change = (oldValue, newValue) => ({ tabState_doc: { oldValue, newValue } });
  const was = { updatedAt: 10, chapterMarkers: [], dailyGoal: 1000 };
  const mk = (changes, map) => plain(fn('syncMarkerChanges')(changes, map));
  assert.deepEqual(mk(change(was, { ...was, dailyGoal: 500, updatedAt: 20 }), {}), { doc: 10 });
  assert.equal(mk(change(was, { ...was, dailyGoal: 500, updatedAt: 20 }), { doc: 10 }), undefined, 'already pinned');
  assert.deepEqual(mk(change(was, { ...was, chapterMarkers: [{ id: 'a' }], updatedAt: 20 }), { doc: 10 }), { doc: 20 });
  assert.deepEqual(mk(change(was, { ...was, sceneTicks: { s: { 1: { d: TODAY, w: 1 } } }, updatedAt: 20 }), {}), { doc: 20 });
  for (const [oldValue, newValue] of [[was, { ...was, updatedAt: 20, syncedAt: 5 }], [undefined, was], [was, { ...was }]]) {
    assert.equal(mk(change(oldValue, newValue), {}), undefined);
  }
});

// ---- ticks ----

const tick = (at, more = {}) => ({ d: '2026-06-14', w: 100, at, ...more });
const ticks = (sceneTicks, more = {}) => ({ ...DAYS, sceneTicks, ...more });

test('ticks: the later of two, taken off since on the other side, and the green checks\' on a box unticked by hand', () => {
  const cases = [
    // [A's ticks, B's ticks, what both keep]
    ['ticked on A, unticked later on B',
      ticks({ s1: { 2: tick(10) } }), ticks({}, { ticksGone: { 's1|2': 20 }, untickedByHand: ['s1|2'] }), {}],
    ['ticked on A, and on B after B took its own tick off',
      ticks({ s1: { 2: tick(30) } }), ticks({}, { ticksGone: { 's1|2': 20 } }), { s1: { 2: tick(30) } }],
    ['boxes ticked on either side between rounds',
      ticks({ s1: { 2: tick(10) } }), ticks({ s2: { 3: tick(11) } }), { s1: { 2: tick(10) }, s2: { 3: tick(11) } }],
    ['a box ticked on both keeps the later tick',
      ticks({ s1: { 2: tick(10, { w: 5 }) } }), ticks({ s1: { 2: tick(12, { w: 7 }) } }), { s1: { 2: tick(12, { w: 7 }) } }],
    ['equal times: the greater canonical text',
      ticks({ s1: { 2: tick(10, { w: 5 }) } }), ticks({ s1: { 2: tick(10, { w: 7 }) } }), { s1: { 2: tick(10, { w: 7 }) } }],
    ['the green checks\' tick on a box unticked by hand on the other side',
      ticks({ s1: { 2: tick(30, { a: 1 }) } }), ticks({}, { untickedByHand: ['s1|2'] }), {}],
    ['a tick without a time counts from its day\'s start',
      ticks({ s1: { 2: { d: '2026-06-14', w: 1 } } }), ticks({}, { ticksGone: { 's1|2': new Date(2026, 5, 13).getTime() } }), { s1: { 2: { d: '2026-06-14', w: 1 } } }],
  ];
  for (const [name, a, b, kept] of cases) assert.deepEqual(bothWays(a, b).sceneTicks, kept, name);
});

test('ticks already clean are kept as they are, and any other is cleaned in full', () => {
  const full = (v) => plain(page.run('(v) => dstateScenePasses(v, DSTATE_TICK_PASSES, syncCleanTick)')(v));
  const snap = { h: 'ab1', n: 3, p: ['x1', 'y2'] };
  const cases = [
    { s1: { 1: tick(10), 2: { d: TODAY, w: 0, a: 1, ...snap } } },
    { s1: { 1: tick(0) } },
    { s1: { 1: tick(10, { a: 'yes' }) } },
    { s1: { 1: tick(10, { ...snap, n: 1.5 }) } },
    { s1: { 1: tick(10, { ...snap, p: Array.from({ length: 9 }, (_, i) => `c${i}`) }) } },
    { s1: { 1: tick(10, { h: 'ab1' }) } },
    { s1: { 1: tick(10, { note: 'x' }) } },
    { s1: { 6: tick(10) }, s2: {} },
    { s1: { 1: tick(10, { w: -5 }) } },
  ];
  for (const v of cases) assert.deepEqual(plain(fn('syncCleanTicks')(v)), full(v), JSON.stringify(v));
});

test('boxes taken off keep their newest 2000 and boxes unticked by hand their last 500, the same on both sides', () => {
  const gone = (from) => Object.fromEntries(Array.from({ length: 1500 }, (_, i) => [`s${from + i}|2`, 100 + (i % 7)]));
  const hand = (from) => Array.from({ length: 400 }, (_, i) => `s${from + i}|3`);
  const a = ticks({ h1: { 3: tick(1) } }, { ticksGone: gone(0), untickedByHand: [...hand(0), 'h1|3'] });
  const b = ticks({}, { ticksGone: gone(1000), untickedByHand: hand(200) });
  const r = bothWays(a, b);
  assert.equal(Object.keys(r.ticksGone).length, 2000);
  assert.equal(r.untickedByHand.length, 500);
  assert.ok(!r.untickedByHand.includes('h1|3'), 'a box ticked by hand again leaves the list');
});

test('today\'s editing words are counted again from the merged ticks', () => {
  const a = ticks({ s1: { 2: tick(10, { d: TODAY, w: 300 }) }, s2: { 2: tick(10, { d: TODAY, w: 50, a: 1 }) } }, { editHistory: { [TODAY]: 300 } });
  const b = ticks({ s3: { 4: tick(11, { d: TODAY, w: 200 }) } }, { editHistory: { [TODAY]: 200, '2026-06-14': 80 } });
  assert.deepEqual(bothWays(a, b).editHistory, { [TODAY]: 500, '2026-06-14': 80 });
  const untickedAll = ticks({}, { ticksGone: { 's1|2': 20 }, editHistory: { [TODAY]: 999 } });
  assert.deepEqual(bothWays(untickedAll, ticks({ s1: { 2: tick(10, { d: TODAY }) } }, { editHistory: { [TODAY]: 100 } })).editHistory, {});
});

test('full passes are joined as many times as either side holds them', () => {
  const pass = (d, w) => ({ d, w });
  const a = ticks({}, { fullPasses: [pass('2026-06-01', 5), pass('2026-06-01', 5), pass('2026-06-03', 1)] });
  const b = ticks({}, { fullPasses: [pass('2026-06-01', 5), pass('2026-06-02', 9)] });
  assert.deepEqual(bothWays(a, b).fullPasses, [pass('2026-06-01', 5), pass('2026-06-01', 5), pass('2026-06-02', 9), pass('2026-06-03', 1)]);
  const many = Array.from({ length: 60 }, (_, i) => pass(`2026-04-${String((i % 28) + 1).padStart(2, '0')}`, i));
  assert.equal(bothWays(ticks({}, { fullPasses: many }), ticks({})).fullPasses.length, 50);
});

// ---- the paragraph summary and the scene days ----

const read = (d, t, h) => (t === undefined ? { d, h } : { d, t, h });

test('paragraph summaries: the later read, the same day\'s codes joined, and the 30-minute rule', () => {
  const mergeParas = (a, b) => plain(fn('syncMergeParas')(a, b));
  const a = { b: read(TODAY, 10, ['a']), l: read(TODAY, 50, ['a', 'b']), p: read('2026-06-14', undefined, ['x', 'y']) };
  const b = { b: read(TODAY, 20, ['c']), l: read(TODAY, 40, ['c']), p: read('2026-06-14', undefined, ['z', 'x']) };
  const merged = { b: read(TODAY, 20, ['c']), l: read(TODAY, 50, ['a', 'b']), p: read('2026-06-14', undefined, ['x', 'y', 'z']) };
  assert.deepEqual(mergeParas(a, b), merged);
  assert.deepEqual(mergeParas(b, a), merged);
  assert.deepEqual(mergeParas({ p: read('2026-06-13', undefined, ['q']) }, b).p, b.p, 'the later last day');
  assert.deepEqual(mergeParas(undefined, b), b);

  const cleanParas = (v) => plain(fn('syncCleanParas')(v));
  assert.deepEqual(cleanParas({ b: read(TODAY, 0, ['a']), l: read(TODAY, 5, ['a', 'B!', 3]), p: read('x', 1, []) }), { l: read(TODAY, 5, ['a']) });
  assert.equal(cleanParas({ b: 'x' }), undefined);

  const local = (lastAt) => plain(fn('syncLocalParas')({ base: read(TODAY, 1, ['a']), last: read(TODAY, lastAt, ['b']), prev: read('2026-06-14', 3, ['c']) }, { l: read(TODAY, 1000, ['f']) }));
  const MIN = 60000;
  assert.deepEqual(local(1000 + 29 * MIN).l, read(TODAY, 1000, ['f']), 'under 30 minutes newer: the file\'s read stays');
  assert.deepEqual(local(1000 + 30 * MIN).l, read(TODAY, 1000 + 30 * MIN, ['b']));
  assert.deepEqual(local(999).l, read(TODAY, 999, ['b']), 'an older read is its own');
  assert.deepEqual(local(2000).p, read('2026-06-14', undefined, ['c']), 'the last day worked on goes without its time');
});

test('scene days: each scene\'s later day and the earlier start; what is not a day or too long a key is dropped', () => {
  const mergeDays = (a, b) => plain(fn('syncMergeDays')(a, b));
  const a = { since: '2026-05-01', s: { s1: '2026-06-01', s2: '2026-06-10' } };
  const b = { since: '2026-04-01', s: { s1: '2026-06-05', s2: '2026-06-02', s3: '2026-06-03' } };
  const merged = { since: '2026-04-01', s: { s1: '2026-06-05', s2: '2026-06-10', s3: '2026-06-03' } };
  assert.deepEqual(mergeDays(a, b), merged);
  assert.deepEqual(mergeDays(b, a), merged);
  assert.equal(mergeDays({ ...a, since: '' }, { ...b, since: '' }).since, '');
  assert.equal(mergeDays({ ...a, since: '' }, b).since, '2026-04-01');
  const cleanDays = (v) => plain(fn('syncCleanDays')(v));
  assert.deepEqual(cleanDays({ since: 'today', s: { s1: '2026-06-01', s2: 'x', [long(201)]: '2026-06-01' } }), { since: '', s: { s1: '2026-06-01' } });
  assert.equal(cleanDays({ since: '2026-06-01', s: [] }), undefined);
});

test('a pull keeps the other devices\' summary and the scene days, and notes the markers\' time', async () => {
  const item = {
    ...built({ ...DAYS, updatedAt: 40 }, 30),
    pt: { b: read(TODAY, 10, ['a']), l: read(TODAY, 20, ['b']) },
    sd: { since: '2026-05-01', s: { s1: '2026-06-12' } },
  };
  const storage = fakeStorage({
    tabState_doc: { ...DAYS, updatedAt: 10 },
    parasDrive_doc: { b: read(TODAY, 5, ['z']), l: read(TODAY, 25, ['y']) },
    sceneDays_doc: { since: '2026-06-01', s: { s1: '2026-06-14', s2: '2026-06-11' } },
  });
  assert.equal(await fn('syncPull')(storage.chrome.storage.local, { [fn('syncDocKey')('doc')]: item }), true);
  const data = storage.data;
  assert.deepEqual(data.parasDrive_doc, { b: read(TODAY, 10, ['a']), l: read(TODAY, 25, ['y']) });
  assert.deepEqual(data.sceneDays_doc, { since: '2026-05-01', s: { s1: '2026-06-14', s2: '2026-06-11' } });
  assert.deepEqual(data.syncMeta.mk, { doc: 30 });

  // This device sends its own summary merged with the others', and its scene days merged with the file's.
  const local = { ...data, parasToday_doc: { base: read(TODAY, 30, ['m']), last: read(TODAY, 2000000, ['n']) } };
  const sent = plain(await fn('syncBuildPush')(local, { [fn('syncDocKey')('doc')]: { ...item, sd: { since: '', s: { s3: '2026-06-13' } } } })).out[fn('syncDocKey')('doc')];
  assert.deepEqual(sent.pt, { b: read(TODAY, 30, ['m']), l: read(TODAY, 2000000, ['n']) });
  assert.deepEqual(sent.sd.s, { s1: '2026-06-14', s2: '2026-06-11', s3: '2026-06-13' });
  assert.equal(sent.mu, 30);
});
