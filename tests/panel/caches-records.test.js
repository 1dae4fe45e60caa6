'use strict';
// The writing-days log, the cached whole-manuscript check and a backup's
// document record, each cleaned before the panel uses or stores it.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');
const { goodRecord, goodProseReport, goodScan } = require('./fixtures/stored-records.js');

const page = loadPage(['ext/stats.js', 'ext/doc-state.js', 'ext/util.js'], { globals: { PROSE_CHECKS_VERSION: 21 } });
const fn = (name) => page.get(name);

test('the writing-days log keeps only whole good days, as they are', () => {
  const good = [['h:1', 'Ch. 1', 300], ['h:2', 'Ch. 1: Dawn', 120.5]];
  const log = {
    '2024-05-03': good,
    '2024-05-02': [['h:1', 'Ch. 1', '300']],
    '2024-05-01': [['h:1', 'Ch. 1']],
    '2024-04-30': [['h:1', 'Ch. 1', 300, 'more']],
    '2024-04-29': 'x',
    '2024-04-28': [],
    'May 1': good,
    '2024-04-27': [['h:1', 'Ch. 1', 3], null],
  };
  const cleaned = fn('cleanSceneLog')(log);
  assert.deepEqual(Object.keys(cleaned), ['2024-05-03', '2024-04-28']);
  assert.equal(cleaned['2024-05-03'], good);
  for (const notALog of [null, 'x', [good]]) assert.deepEqual(plain(fn('cleanSceneLog')(notALog)), {});
});

test('a whole-manuscript check is read for its own manuscript only', () => {
  const check = { msId: 'm1', at: 5, words: 10, docs: [] };
  assert.equal(fn('cleanMsCheck')(check, 'm2', []), null);
  assert.equal(fn('cleanMsCheck')({ ...check, msId: undefined }, 'm1', []), null);
  for (const notACheck of [null, 'm1', [check]]) assert.equal(fn('cleanMsCheck')(notACheck, 'm1', []), null);
});

test('a whole-manuscript check keeps what is of its type and marks documents gone', () => {
  const stored = {
    msId: 'm1',
    at: 5,
    order: ['a', 'b', 3],
    ms: 1200,
    words: 5000,
    lights: {
      adverbs: { light: 'green', verdict: 'None found' },
      passive: 'red',
      bogus: 'blue',
      grammar: { light: 'pink', verdict: 'x' },
      spelling: { light: 'orange', verdict: 5 },
    },
    left: [{ docKey: 'c', label: 'C', why: 'it\u2019s empty' }, { docKey: 5 }, { docKey: 'd', gone: true, why: 7 }],
    docs: [
      { docKey: 'a', label: 'A', words: 3000, lights: { adverbs: 'green', ['x'.repeat(41)]: 'red', passive: 'blue' },
        dialoguePct: 20, adverbs: 9.5, passive: '3' },
      { docKey: 'b' },
      'x',
    ],
  };
  assert.deepEqual(plain(fn('cleanMsCheck')(stored, 'm1', ['a', 'c'])), {
    msId: 'm1',
    at: 5,
    words: 5000,
    order: ['a', 'b'],
    ms: 1200,
    lights: {
      adverbs: { light: 'green', verdict: 'None found' },
      passive: 'red',
      spelling: { light: 'orange', verdict: '' },
    },
    left: [
      { docKey: 'c', label: 'C', why: 'it\u2019s empty', gone: false },
      { docKey: 'd', label: '', why: '', gone: true },
    ],
    docs: [
      { docKey: 'a', label: 'A', words: 3000, lights: { adverbs: 'green' }, dialoguePct: 20, adverbs: 9.5, passive: null },
      { docKey: 'b', label: '', words: 0, lights: {}, dialoguePct: null, adverbs: null, passive: null, gone: true },
    ],
  });
  assert.deepEqual(plain(fn('cleanMsCheck')({ msId: 'm1', at: '5', words: null, ms: 'x' }, 'm1', [])),
    { msId: 'm1', at: 0, words: 0, order: [], left: [], docs: [], lights: {} });
});

test('a good record from a backup is stored exactly as the backup has it', () => {
  const backup = { ...goodRecord(), syncedAt: 1714700000002 };
  const imported = fn('cleanImportedDoc')(backup);
  assert.deepEqual(Object.keys(imported), Object.keys(backup));
  for (const [name, value] of Object.entries(backup)) assert.equal(imported[name], value, name);
});

test('a backup\'s record keeps its good fields as they are and cleans the rest field by field', () => {
  const report = goodProseReport();
  const history = { '2024-05-02': 900, '2024-05-03': 1040 };
  const backup = {
    dailyGoal: 2500.4,
    totalWordGoal: 'abc',
    finalGoal: 2e7,
    mode: 'EDIT',
    writeStartDate: '2024-05-03',
    writeStartValue: 900,
    writeStartFrom: '2024-05-02',
    editStartDate: 'May 3',
    editStartValue: '5',
    editStartFrom: 5,
    history,
    historyAt: { '2024-05-03': 1714700000000, yesterday: 5 },
    editHistory: { '2024-05-03': true },
    writeActivityHistory: { '2024-05-03': true, '2024-05-02': 1, '2024-05-01': 'yes' },
    records: {
      bestDayWords: 900, bestDayWordsDate: '2024-05-01', streakReset: { at: 5, from: 3 },
      badDate: 'May 1', otherReset: { at: 'x' }, noFromReset: { at: 6 }, count: '9',
    },
    characterDeaths: { Bram: 'Chapter 7', Cy: { chapter: 'Ch 2', scene: 'h:1' }, Dee: { chapter: 5 }, Eve: { chapter: 'x', scene: 3 } },
    countShifts: { scrivAnnotationsOut: true, other: 'true' },
    jumps: {
      '2024-05-03': [{ w: 600, at: 5, to: 1000, ok: true, t: 6 }],
      '2024-05-02': [{ w: '6' }],
      '2024-05-01': [{ w: 1, ok: 'yes' }],
      bad: [{ w: 1 }],
    },
    chapterTargetWords: -5,
    chapterMarkers: [{ type: 'chapter', wordCount: '5' }, 'x'],
    trackedCharacters: ['Ada', 3],
    updatedAt: 'x',
    goalsUpdatedAt: 7,
    lastScanAt: 5,
    lastKnownTotal: {},
    partsUpdatedAt: { gl: 5, GL: 6 },
    glossary: null,
    lastProseAnalysisResult: report,
    lastCharacterScanResult: { ...goodScan(), places: 'Mill' },
    countRuleV2: 'yes',
    fromNewerVersion: { nested: [1, { a: 2 }] },
  };
  const imported = fn('cleanImportedDoc')(backup);
  const expectedScan = goodScan();
  delete expectedScan.places;
  assert.deepEqual(plain(imported), {
    dailyGoal: 2500,
    totalWordGoal: 80000,
    finalGoal: 10000000,
    mode: 'write',
    writeStartDate: '2024-05-03',
    writeStartValue: 900,
    writeStartFrom: '2024-05-02',
    history,
    historyAt: { '2024-05-03': 1714700000000 },
    editHistory: {},
    writeActivityHistory: { '2024-05-03': true, '2024-05-02': 1 },
    records: { bestDayWords: 900, bestDayWordsDate: '2024-05-01', streakReset: { at: 5, from: 3 }, noFromReset: { at: 6 } },
    characterDeaths: { Bram: 'Chapter 7', Cy: { chapter: 'Ch 2', scene: 'h:1' } },
    countShifts: { scrivAnnotationsOut: true },
    jumps: { '2024-05-03': [{ w: 600, at: 5, to: 1000, ok: true, t: 6 }] },
    chapterTargetWords: 0,
    chapterMarkers: [{ type: 'chapter' }],
    trackedCharacters: ['Ada'],
    goalsUpdatedAt: 7,
    lastScanAt: 5,
    partsUpdatedAt: { gl: 5 },
    glossary: null,
    lastProseAnalysisResult: plain(report),
    lastCharacterScanResult: expectedScan,
    countRuleV2: false,
    fromNewerVersion: { nested: [1, { a: 2 }] },
  });
  // What comes through unchanged is the backup's own value.
  assert.equal(imported.history, history);
  assert.equal(imported.lastProseAnalysisResult, report);
  assert.equal(imported.fromNewerVersion, backup.fromNewerVersion);
  // The keys keep the backup's order.
  assert.deepEqual(Object.keys(imported).slice(0, 4), ['dailyGoal', 'totalWordGoal', 'finalGoal', 'mode']);
});

test('a backup\'s history keeps its good days only, and its caches only when they are current', () => {
  const cases = [
    ['one good day and a key that is no day key', { history: { '2024-05-03': 1040, 'May 2': 900 } },
      { history: { '2024-05-03': 1040 } }],
    ['a day\'s total as text', { history: { '2024-05-03': '1040' } }, { history: {} }],
    ['history of the wrong type', { history: [1040] }, { history: {} }],
    ['a day on the cut-off makes the word-rule flag', { countRuleV2: 'x', history: { '2026-10-01': 5 } },
      { countRuleV2: true, history: { '2026-10-01': 5 } }],
    ['a report of another version', { lastProseAnalysisResult: { ...goodProseReport(), checksVersion: 20 } }, {}],
    ['a scan that is no object', { lastCharacterScanResult: 'x' }, {}],
    ['a target of words', { chapterTargetWords: 3000 }, { chapterTargetWords: 3000 }],
    ['a target as text', { chapterTargetWords: '3000' }, { chapterTargetWords: 0 }],
    ['a total shown as a number', { lastKnownTotal: 1350 }, { lastKnownTotal: 1350 }],
    ['a time that is null stays null', { updatedAt: null }, { updatedAt: null }],
    ['no record at all', 'x', {}],
  ];
  for (const [name, backup, imported] of cases) assert.deepEqual(plain(fn('cleanImportedDoc')(backup)), imported, name);
});

test('a backup\'s "__proto__" field is dropped and its other odd keys reach no prototype', () => {
  const backup = JSON.parse(`{
    "__proto__": {"polluted": 1},
    "constructor": {"prototype": {"polluted": 1}},
    "records": {"__proto__": {"polluted": 1}, "bestDayWords": 5},
    "fromNewerVersion": {"__proto__": {"polluted": 1}, "kept": 1},
    "dailyGoal": 1200
  }`);
  const imported = fn('cleanImportedDoc')(backup);
  assert.equal(Object.hasOwn(imported, '__proto__'), false);
  assert.equal(imported.polluted, undefined);
  assert.deepEqual(plain(imported.records), { bestDayWords: 5 });
  assert.deepEqual(plain(imported.fromNewerVersion), { kept: 1 });
  assert.equal(imported.fromNewerVersion.polluted, undefined);
  assert.deepEqual(plain(imported.constructor), { prototype: { polluted: 1 } }, 'a field of its own name, as stored');
  assert.equal(imported.dailyGoal, 1200);
  assert.equal(page.run('({}).polluted'), undefined);
});
