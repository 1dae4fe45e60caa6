'use strict';
// The cleaners of the record's fields: ticks, passes, characters, places,
// threads, the glossary, markers and part times, each over hand-written
// stored values, and stored keys that would reach an object's prototype.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/doc-state.js', 'ext/util.js', 'ext/popup.js'], {
  globals: { PROSE_CHECKS_VERSION: 21 },
});
const fn = (name) => page.get(name);
const clean = (name, value) => plain(fn(name)(value));

const DAY = '2024-05-03';
const x = (n, c = 'x') => c.repeat(n);
const range = (n, f) => Array.from({ length: n }, (_, i) => f(i));

test('scene ticks keep good ticks of passes 1 to 5 and drop the rest', () => {
  const cases = [
    ['a tick with its fingerprint', { s: { 1: { d: DAY, w: 800, at: 5, h: 'k3', n: 4, p: ['a1', 'b2'] } } },
      { s: { 1: { d: DAY, w: 800, at: 5, h: 'k3', n: 4, p: ['a1', 'b2'] } } }],
    ['a green-checks tick', { s: { 2: { d: DAY, w: 10, a: true } } }, { s: { 2: { d: DAY, w: 10, a: 1 } } }],
    ['negative words are held at 0, a bad time and flag left out',
      { s: { 3: { d: DAY, w: -3, at: 'x', a: 0 } } }, { s: { 3: { d: DAY, w: 0 } } }],
    ['a fingerprint of the wrong shape is left out, the tick kept',
      { s: { 4: { d: DAY, w: 1, h: 'K3', n: 4, p: [] } } }, { s: { 4: { d: DAY, w: 1 } } }],
    ['a tick without a day or with words as text goes',
      { s: { 1: { d: 'May 3', w: 1 }, 2: { d: DAY, w: '5' }, 5: { d: DAY, w: 2 } } }, { s: { 5: { d: DAY, w: 2 } } }],
    ['passes other than 1 to 5 go, and a scene left with none',
      { s: { 0: { d: DAY, w: 1 }, 6: { d: DAY, w: 1 } }, t: 'x', u: null }, {}],
    ['anything but an object', ['s'], {}],
  ];
  for (const [name, stored, cleaned] of cases) assert.deepEqual(clean('cleanSceneTicks', stored), cleaned, name);
});

test('a tick\'s fingerprint needs a code, a number and a list', () => {
  const cases = [
    [{ h: 'k3', n: 4.6, p: ['a1', 'TOO', 'b2', 5, ...range(10, (i) => `c${i}`)] },
      { h: 'k3', n: 5, p: ['a1', 'b2', 'c0', 'c1', 'c2', 'c3', 'c4', 'c5'] }],
    [{ h: 'k3', n: -2, p: [] }, { h: 'k3', n: 0, p: [] }],
    [{ h: x(8, 'z'), n: 1, p: [] }, { h: x(8, 'z'), n: 1, p: [] }],
    [{ h: x(9, 'z'), n: 1, p: [] }, null],
    [{ h: 'k3', n: '4', p: [] }, null],
    [{ h: 'k3', n: 4, p: 'a1' }, null],
    [{ n: 4, p: [] }, null],
    ['k3', null],
  ];
  for (const [tick, snap] of cases) assert.deepEqual(clean('cleanTickSnap', tick), snap, JSON.stringify(tick));
});

test('ticks gone keep finite times, the 2,000 newest', () => {
  assert.deepEqual(clean('cleanTicksGone', { 'a|1': 1, 'b|1': 'x', 'c|2': 3, 'd|3': null }), { 'a|1': 1, 'c|2': 3 });
  const many = Object.fromEntries(range(2001, (i) => [`s${i}|1`, 10000 + i]));
  const kept = clean('cleanTicksGone', many);
  assert.equal(Object.keys(kept).length, 2000);
  assert.equal(kept['s0|1'], undefined, 'the oldest goes');
  assert.equal(kept['s2000|1'], 12000);
});

test('the check baseline keeps whole numbers of passes 2 to 5', () => {
  assert.deepEqual(clean('cleanCheckBaseline', {
    s: { 1: 2, 2: 3, 3: 1.5, 4: -1, 5: 0 },
    t: { 1: 4 },
    u: 'x',
  }), { s: { 2: 3, 5: 0 } });
  assert.deepEqual(clean('readDocState', { checkBaseline: { s: { 2: '3' } } }).checkBaseline, {});
});

test('full passes keep a day, words and known lights, the last 50', () => {
  const stored = [
    { d: DAY, w: 'x', l: { adverbs: 'green', passive: 'blue', [x(40)]: 'red', [x(39, 'y')]: 'red' } },
    { d: 'bad', w: 5 },
    'x',
    { d: DAY, w: 7, l: 'green' },
  ];
  assert.deepEqual(clean('cleanFullPasses', stored), [
    { d: DAY, w: 0, l: { adverbs: 'green', [x(39, 'y')]: 'red' } },
    { d: DAY, w: 7 },
  ]);
  const sixty = range(60, (i) => ({ d: DAY, w: i }));
  assert.deepEqual(clean('cleanFullPasses', sixty).map((p) => p.w), range(50, (i) => i + 10));
});

test('character links', () => {
  const links = clean('cleanCharacterLinks', {
    family: [
      { who: 'Ada', role: 'sister', of: 'Bram', note: 'dropped' },
      { who: 'Ada', role: 'step-mother', of: 'Cy' },
      { who: 'Ada', role: 'sister', of: 'Ada' },
      { who: ' ', role: 'sister', of: 'Bram' },
      { who: x(61), role: 'sister', of: 'Bram' },
      { who: 'Ada', role: 'Mother', of: 'Bram' },
      { who: 'Ada', role: 'm', of: 'Bram' },
      { who: 'Ada', role: x(21, 'a'), of: 'Bram' },
      'Ada|sister|Bram',
    ],
    notFamily: ['Ada|mother|Bram', 5, x(141)],
    said: { q1: 'Ada', BAD: 'Ada', q2: '', q3: 5, [x(14, 'a')]: 'Ada', [x(13, 'b')]: 'Bram' },
    notSaid: { q1: range(12, (i) => `N${i}`), q2: 'Ada' },
    narrator: 'Ada',
    aliases: {
      Ada: [' Addie ', '', 5, x(41), x(40, 'b')],
      [x(61)]: ['a'],
      Bram: 'Bee',
    },
    notDeath: { Bram: [x(300, 's'), x(301, 't')] },
  });
  assert.deepEqual(links, {
    aliases: { Ada: ['Addie', x(40, 'b')] },
    notDeath: { Bram: [x(300, 's'), x(300, 't')] },
    family: [{ who: 'Ada', role: 'sister', of: 'Bram' }, { who: 'Ada', role: 'step-mother', of: 'Cy' }],
    notFamily: ['Ada|mother|Bram'],
    said: { q1: 'Ada', [x(13, 'b')]: 'Bram' },
    notSaid: { q1: range(10, (i) => `N${i + 2}`) },
    narrator: 'Ada',
  });
});

test('turned-down death sentences: the last 20 kept, a long one cut to 300 characters, never dropped', () => {
  const links = clean('cleanCharacterLinks', { notDeath: { Bram: [...range(21, (i) => `Bram died ${i}.`), ` ${x(320, 'u')} `, ''] } });
  assert.deepEqual(links.notDeath, { Bram: [...range(19, (i) => `Bram died ${i + 2}.`), x(300, 'u')] });
});

test('character links are held to their sizes', () => {
  const links = clean('cleanCharacterLinks', {
    family: range(205, (i) => ({ who: `A${i}`, role: 'son', of: 'B' })),
    notFamily: range(205, (i) => `k${i}`),
    said: Object.fromEntries(range(1005, (i) => [`q${i}`, 'Ada'])),
    notSaid: Object.fromEntries(range(1005, (i) => [`q${i}`, ['Ada']])),
    aliases: { Ada: range(25, (i) => `a${i}`), ...Object.fromEntries(range(205, (i) => [`N${i}`, []])) },
    narrator: '  ',
  });
  assert.equal(links.family.length, 200);
  assert.equal(links.family[0].who, 'A0', 'the first links');
  assert.deepEqual([links.notFamily.length, links.notFamily[0]], [200, 'k5'], 'the last turned-down links');
  assert.deepEqual([Object.keys(links.said).length, Object.keys(links.said)[0]], [1000, 'q5']);
  assert.deepEqual([Object.keys(links.notSaid).length, Object.keys(links.notSaid)[0]], [1000, 'q5']);
  assert.equal(Object.keys(links.aliases).length, 200);
  assert.deepEqual(links.aliases.Ada, range(20, (i) => `a${i}`));
  assert.equal(links.narrator, undefined);
});

test('character genders keep the first 200 names with m, f or x', () => {
  assert.deepEqual(clean('cleanCharacterGenders', { Ada: 'f', Bram: 'M', Cy: 'x', '  ': 'f', [x(61)]: 'm', Dee: 5 }),
    { Ada: 'f', Cy: 'x' });
  const many = clean('cleanCharacterGenders', Object.fromEntries(range(205, (i) => [`N${i}`, 'm'])));
  assert.equal(Object.keys(many).length, 200);
  assert.equal(many.N204, undefined);
});

test('a structure plan keeps its marks with a known structure or none picked, never with an unknown one', () => {
  const cases = [
    [{ id: 'heroJourney', marks: { 'h:1': 'hjCall' } }, { id: 'heroJourney', marks: { 'h:1': 'hjCall' } }],
    // "None" picked: the marks wait for a structure to be picked again.
    [{ id: '', marks: { mid: 'h:2', lost: 'none' } }, { id: '', marks: { mid: 'h:2', lost: 'none' } }],
    [{ id: 'threeActs', marks: 'x' }, { id: 'threeActs', marks: {} }],
    [{ id: 'fiveActs', marks: { 'h:1': 'a' } }, { id: '', marks: {} }],
    [{ marks: { 'h:1': 'a' } }, { id: '', marks: {} }],
  ];
  for (const [stored, cleaned] of cases) assert.deepEqual(clean('cleanStructurePlan', stored), cleaned, JSON.stringify(stored));
});

test('places and their details', () => {
  assert.deepEqual(clean('cleanPlaces', [' Mill ', 'Mill', '', 5, x(61), 'Harbour']), ['Mill', 'Harbour']);
  assert.deepEqual(clean('cleanPlaceDetails', {
    inside: { Mill: 'Harbour', Dock: 'Dock', Bay: '', Cove: 5, [x(61)]: 'Harbour' },
    also: { Harbour: [' docks ', 'docks', 'pier', 7], Bay: 'x' },
    set: { 'Chapter One': 'Mill', [x(201, 'c')]: 'Mill', 'Chapter Two': '', 'Chapter Three': x(61) },
  }), {
    inside: { Mill: 'Harbour' },
    also: { Harbour: ['docks', 'pier'] },
    set: { 'Chapter One': 'Mill' },
  });
  const many = clean('cleanPlaceDetails', {
    inside: Object.fromEntries(range(205, (i) => [`P${i}`, 'Q'])),
    also: { P: range(25, (i) => `a${i}`) },
    set: Object.fromEntries(range(505, (i) => [`C${i}`, 'P'])),
  });
  assert.deepEqual([Object.keys(many.inside).length, Object.keys(many.set).length, many.also.P.length], [200, 500, 20]);
});

test('story threads', () => {
  assert.deepEqual(clean('cleanStoryThreads', {
    ok: [' locket ', 'locket', x(70), '  ', 4],
    plans: [{ word: 'key', setup: 5, payoff: x(250, 'p') }, { word: ' ' }, 'x'],
    paid: { locket: x(300, 'y'), map: 5 },
    notPaid: { map: range(21, (i) => `s${i}`), ring: 'x' },
  }), {
    ok: ['locket', x(60)],
    plans: [{ word: 'key', setup: '', payoff: x(200, 'p') }],
    paid: { locket: x(240, 'y') },
    notPaid: { map: range(20, (i) => `s${i + 1}`) },
  });
  assert.deepEqual(clean('cleanStoryThreads', { paid: {}, notPaid: { map: 'x' } }), { ok: [], plans: [] });
});

test('the glossary keeps one entry per word, ignoring case', () => {
  assert.deepEqual(clean('cleanGlossary', [
    { word: '  Fen   light ', def: 5, accepted: 'yes', also: ['fen-lights', 5, x(61)] },
    { word: 'FEN LIGHT', def: 'a second one' },
    { word: '' },
    { def: 'no word' },
    { word: x(70, 'w'), def: x(1010, 'd'), accepted: true, also: range(12, (i) => `f${i}`) },
    'x',
  ]), [
    { word: 'Fen light', def: '', accepted: false, also: ['fen-lights'] },
    { word: x(60, 'w'), def: x(1000, 'd'), accepted: true, also: range(10, (i) => `f${i}`) },
  ]);
  assert.equal(clean('cleanGlossary', range(505, (i) => ({ word: `w${i}` }))).length, 500);
});

test('part times keep two-letter codes with numbers', () => {
  assert.deepEqual(clean('cleanPartsAt', { gl: 5, GL: 6, abc: 7, pl: '8', tp: 0, b: 1 }), { gl: 5, tp: 0 });
});

test('markers lose fields of the wrong type and keep the rest', () => {
  assert.deepEqual(clean('cleanMarkers', [
    { id: 5, type: 'chapter', label: null, date: 'May 1', toEnd: 'yes', wordCount: '600', symbol: true, extra: 'kept' },
    { id: 'mk2', type: 'scene', source: 'manual', fa: 'a', fb: null, date: DAY, toEnd: true, wordCount: 0 },
    'x', null, [1],
  ]), [
    { type: 'chapter', label: null, symbol: true, extra: 'kept' },
    { id: 'mk2', type: 'scene', source: 'manual', fa: 'a', fb: null, date: DAY, toEnd: true, wordCount: 0 },
  ]);
});

test('texts are cut by characters, never inside one', () => {
  const glyph = '\u{1f600}'; // two UTF-16 code units
  assert.deepEqual(clean('cleanPlaces', [x(60, glyph), x(61, glyph)]), [x(60, glyph)]);
  assert.equal(clean('cleanGlossary', [{ word: x(70, glyph) }])[0].word, x(60, glyph));
});

// ---- keys that would reach a prototype ----

// A record from a file or another computer that carries "__proto__",
// "constructor" and "prototype" at every level the cleaners copy from.
const HOSTILE = `{
  "__proto__": {"polluted": 1},
  "constructor": {"prototype": {"polluted": 1}},
  "prototype": {"polluted": 1},
  "history": {"__proto__": {"polluted": 1}, "constructor": {"prototype": {"polluted": 1}}, "2024-05-03": 5},
  "historyAt": {"__proto__": 1, "2024-05-03": 5},
  "writeActivityHistory": {"__proto__": true, "2024-05-03": true},
  "records": {"__proto__": {"polluted": 1}, "bestWriteDayWords": 5},
  "sceneTicks": {
    "__proto__": {"1": {"d": "2024-05-03", "w": 1}, "polluted": 1},
    "constructor": {"prototype": {"d": "2024-05-03", "w": 1}, "1": {"d": "2024-05-03", "w": 2, "__proto__": {"polluted": 1}}}
  },
  "ticksGone": {"__proto__": 5, "constructor": 6},
  "checkBaseline": {"__proto__": {"2": 1}, "constructor": {"2": 1, "__proto__": {"polluted": 1}}},
  "fullPasses": [{"d": "2024-05-03", "l": {"__proto__": "green", "constructor": "red"}}],
  "chapterMarkers": [{"__proto__": {"polluted": 1}, "type": "chapter"}],
  "characterDeaths": {"__proto__": {"chapter": "x"}, "constructor": "Chapter 1"},
  "characterGenders": {"__proto__": "m", "constructor": "f"},
  "characterLinks": {
    "__proto__": {"polluted": 1},
    "aliases": {"__proto__": ["a"], "constructor": ["b"]},
    "notDeath": {"prototype": ["c"]},
    "said": {"__proto__": "Ada"},
    "notSaid": {"constructor": ["Ada"]}
  },
  "countShifts": {"__proto__": true},
  "jumps": {"__proto__": [{"w": 1}], "2024-05-03": [{"w": 1, "__proto__": {"polluted": 1}}]},
  "structurePlan": {"id": "threeActs", "marks": {"__proto__": {"polluted": 1}, "constructor": "pp1"}},
  "placeDetails": {
    "inside": {"__proto__": "Harbour", "constructor": "Harbour"},
    "also": {"__proto__": ["a"], "prototype": ["b"]},
    "set": {"__proto__": "Mill"}
  },
  "storyThreads": {"paid": {"__proto__": "x", "constructor": "Built a prototype."}, "notPaid": {"prototype": ["It worked."]}},
  "glossary": [{"word": "__proto__"}, {"word": "constructor", "__proto__": {"polluted": 1}}],
  "partsUpdatedAt": {"__proto__": 5},
  "lastCharacterScanResult": {
    "__proto__": {"polluted": 1},
    "countsByName": {"__proto__": [1], "constructor": [2]},
    "chapterDialogueStats": {"__proto__": {}},
    "chapterStyleStats": {"__proto__": {"adverbPer1000": 1, "passivePer1000": 2}}
  },
  "lastProseAnalysisResult": {"__proto__": {"polluted": 1}}
}`;

// Fails when any object in `value` carries "__proto__" as a key of its own or
// has taken a prototype from the stored data.
function assertNoPrototypeReached(value, where) {
  const seen = new Set();
  const walk = (v, path) => {
    if (v === null || typeof v !== 'object' || seen.has(v)) return;
    seen.add(v);
    assert.ok(!Object.hasOwn(v, '__proto__'), `${where}: ${path} keeps a "__proto__" key`);
    assert.ok(!('polluted' in v) || Object.hasOwn(v, 'polluted'), `${where}: ${path} took a prototype`);
    for (const k of Object.keys(v)) walk(v[k], `${path}.${k}`);
  };
  walk(value, '');
}

function assertNothingPolluted(where) {
  for (const code of ['({}).polluted', '[].polluted', 'Object.polluted', 'Function.prototype.polluted']) {
    assert.equal(page.run(code), undefined, `${where}: page ${code}`);
    assert.equal(eval(code), undefined, `${where}: ${code}`);
  }
}

test('stored prototype keys never reach a prototype, whichever cleaner reads them', () => {
  // Parsed here and in the page alike, as records arrive through either.
  const records = [JSON.parse(HOSTILE), page.run(`JSON.parse(${JSON.stringify(HOSTILE)})`)];
  for (const [i, record] of records.entries()) {
    const results = {
      readDocState: fn('readDocState')(record, DAY),
      cleanImportedDoc: fn('cleanImportedDoc')(record),
      cleanSceneLog: fn('cleanSceneLog')({ __proto__: [], ...record.history }),
      cleanMsCheck: fn('cleanMsCheck')({ msId: 'm', ...record, docs: [{ docKey: 'd', lights: record.sceneTicks }] }, 'm', []),
    };
    for (const [name, value] of Object.entries(record)) {
      for (const cleaner of ['cleanSceneTicks', 'cleanCheckBaseline', 'cleanTicksGone', 'cleanCharacterGenders',
        'cleanCharacterLinks', 'cleanPlaceDetails', 'cleanStoryThreads', 'cleanPartsAt', 'cleanScan', 'cleanStructurePlan']) {
        results[`${cleaner}(${name})`] = fn(cleaner)(value);
      }
      fn('cacheFits')(value, fn('SCAN_RESULT_SHAPE'), false);
    }
    for (const [where, value] of Object.entries(results)) assertNoPrototypeReached(value, `record ${i} ${where}`);
    assertNothingPolluted(`record ${i}`);

    // "constructor" and "prototype" are honest keys where a name or a word may be one.
    const read = plain(results.readDocState);
    assert.equal(read.characterGenders.constructor, 'f');
    assert.equal(read.ticksGone.constructor, 6);
    assert.equal(read.storyThreads.paid.constructor, 'Built a prototype.');
    assert.deepEqual(read.storyThreads.notPaid.prototype, ['It worked.']);
    assert.deepEqual(read.sceneTicks, { constructor: { 1: { d: DAY, w: 2 } } });
    assert.deepEqual(read.structurePlan, { id: 'threeActs', marks: { constructor: 'pp1' } });
  }
});

test('a load and save of a hostile record stores no prototype key', async () => {
  const { fakeStorage } = require('./fake-storage.js');
  const storage = fakeStorage({ 'tabState_url:k': JSON.parse(HOSTILE) });
  const panel = loadPage(['ext/stats.js', 'ext/doc-state.js', 'ext/util.js', 'ext/popup.js'], {
    globals: { chrome: storage.chrome },
  });
  panel.run(`todayStr = '${DAY}'`);
  assert.equal(await panel.get('loadTrackingStateForDoc')('url:k'), true);
  assert.equal(await panel.get('saveState')(), true);
  const saved = storage.writes.at(-1);
  assert.equal(saved.key, 'tabState_url:k');
  assertNoPrototypeReached(saved.value, 'saved record');
  assert.equal(panel.run('({}).polluted'), undefined);
});
