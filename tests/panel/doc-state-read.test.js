'use strict';
// Reading a stored per-document record into the panel's values and writing
// them back: the document key, goals, today's starts, the word-rule flag,
// wrong types and fields this version does not know.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');
const { goodRecord, TODAY, YESTERDAY } = require('./fixtures/stored-records.js');

const page = loadPage(['ext/stats.js', 'ext/doc-state.js', 'ext/util.js'], { globals: { PROSE_CHECKS_VERSION: 21 } });
const fn = (name) => page.get(name);

const START_FIELDS = ['writeStartDate', 'writeStartValue', 'writeStartFrom', 'editStartDate', 'editStartValue', 'editStartFrom'];

test('a good record reads field for field, with today\'s starts joined', () => {
  const stored = goodRecord();
  const values = plain(fn('readDocState')(stored, TODAY));
  const expected = goodRecord();
  for (const name of START_FIELDS) delete expected[name];
  expected.writeStart = { date: TODAY, value: 1200, from: YESTERDAY };
  expected.editStart = { date: TODAY, value: 40, from: '' };
  assert.deepEqual(values, expected);
});

test('a good record read and written back is the same record, field order and all', () => {
  const values = fn('readDocState')(goodRecord(), TODAY);
  assert.equal(JSON.stringify(fn('docStateRecord')(values)), JSON.stringify(goodRecord()));
});

test('goals are cleaned, and a value that is no goal falls back to the default', () => {
  const cases = [
    // [stored, cleanGoal, read as dailyGoal]
    [2500.4, 2500, 2500],
    ['2500.4', 2500, 2500],
    [' 750 ', 750, 750],
    [0.4, 1, 1],
    [0, null, 1000],
    [-5, null, 1000],
    ['abc', null, 1000],
    ['', null, 1000],
    [2e7, 10000000, 10000000],
    ['2e7', 10000000, 10000000],
    [10000000, 10000000, 10000000],
    [null, null, 1000],
    [true, null, 1000],
    [[5], null, 1000],
  ];
  for (const [stored, clean, read] of cases) {
    assert.equal(fn('cleanGoal')(stored), clean, `cleanGoal(${JSON.stringify(stored)})`);
    assert.equal(fn('readDocState')({ dailyGoal: stored }, TODAY).dailyGoal, read, `dailyGoal ${JSON.stringify(stored)}`);
  }
  const other = fn('readDocState')({ totalWordGoal: 'abc', finalGoal: 2e7 }, TODAY);
  assert.equal(other.totalWordGoal, 80000);
  assert.equal(other.finalGoal, 10000000);
});

test('a start reads as today\'s only when dated today with a number', () => {
  const cases = [
    ['dated yesterday', { writeStartDate: YESTERDAY, writeStartValue: 100, writeStartFrom: '2024-05-01' }, null],
    ['dated today without a from-day', { writeStartDate: TODAY, writeStartValue: 100 }, { date: TODAY, value: 100 }],
    ['dated today, the day\'s first count', { writeStartDate: TODAY, writeStartValue: 100, writeStartFrom: '' },
      { date: TODAY, value: 100, from: '' }],
    ['a from-day that is no text', { writeStartDate: TODAY, writeStartValue: 100, writeStartFrom: 5 },
      { date: TODAY, value: 100 }],
    ['a value that is no number', { writeStartDate: TODAY, writeStartValue: 'abc' }, null],
    ['no value', { writeStartDate: TODAY }, null],
    ['no start', {}, null],
  ];
  for (const [name, record, start] of cases) {
    assert.deepEqual(plain(fn('readDocState')(record, TODAY).writeStart), start, name);
    assert.deepEqual(plain(fn('todayStartOf')(record, 'write', TODAY)), start, `todayStartOf: ${name}`);
    // The Edit start reads the same way from its own three fields.
    const edit = Object.fromEntries(Object.entries(record).map(([k, v]) => [k.replace('write', 'edit'), v]));
    assert.deepEqual(plain(fn('readDocState')(edit, TODAY).editStart), start, `edit: ${name}`);
    assert.equal(fn('readDocState')(edit, TODAY).writeStart, null, `edit only: ${name}`);
  }
});

test('the word-rule flag is read from history days from the cut-off on', () => {
  const cases = [
    ['history only before the cut-off', { history: { '2026-09-30': 10, '2025-01-01': 5 } }, false],
    ['a day on the cut-off', { history: { '2026-09-30': 10, '2026-10-01': 12 } }, true],
    ['a day after it', { history: { '2027-01-01': 2 } }, true],
    ['a key that is no day sorts after it but does not count', { history: { zzzz: 1 } }, false],
    ['the flag stored', { countRuleV2: true }, true],
    ['the flag stored as text', { countRuleV2: 'true' }, false],
    ['history of the wrong type', { history: '2026-10-01' }, false],
  ];
  for (const [name, record, flag] of cases) assert.equal(fn('readDocState')(record, TODAY).countRuleV2, flag, name);
});

test('fields of the wrong type read as their defaults', () => {
  const cases = [
    // [field, stored, read]
    ['mode', 'EDIT', 'write'],
    ['mode', 5, 'write'],
    ['history', 'abc', {}],
    ['history', [1, 2], {}],
    ['historyAt', null, {}],
    ['sceneTicks', 'x', {}],
    ['fullPasses', { d: TODAY }, []],
    ['untickedByHand', ['a|1', 5, null, 'b|2'], ['a|1', 'b|2']],
    ['ticksGone', [1], {}],
    ['checkBaseline', 7, {}],
    ['records', [], {}],
    ['chapterMarkers', 'x', []],
    ['openChapterLabel', 5, null],
    ['chapterTargetWords', '300', 0],
    ['trackedCharacters', ['Ada', 3, {}, null], ['Ada']],
    ['characterDeaths', 'Bram', {}],
    ['characterGenders', ['f'], {}],
    ['characterLinks', 'x', { aliases: {}, notDeath: {}, family: [], notFamily: [] }],
    ['wholePostCounted', 'true', false],
    ['docsTabsCounted', 1, false],
    ['countShifts', [], {}],
    ['notesSig', 5, ''],
    ['jumps', 'x', {}],
    ['structurePlan', 'saveTheCat', { id: '', marks: {} }],
    ['trackedPlaces', 'Mill', []],
    ['placeDetails', [], { inside: {}, also: {}, set: {} }],
    ['storyThreads', 5, { ok: [], plans: [] }],
    ['glossary', {}, []],
    ['storyPlan', 'x', null],
    ['bookSettings', { setIn: '1888', readers: '2' }, { setIn: null, readers: null }],
    ['bookSettings', { setIn: 999, readers: 4 }, { setIn: null, readers: null }],
    ['bookSettings', { setIn: 2101, readers: 0 }, { setIn: null, readers: null }],
    ['bookSettings', { setIn: 1000, readers: 3 }, { setIn: 1000, readers: 3 }],
    ['lastCharacterScanResult', 'x', null],
    ['lastProseAnalysisResult', {}, null],
    ['docTitle', 5, ''],
    ['updatedAt', '5', 0],
    ['goalsUpdatedAt', null, 0],
    ['partsUpdatedAt', 'gl', {}],
    ['lastScanAt', {}, 0],
    ['lastKnownTotal', {}, ''],
    ['lastKnownTotal', 1350, 1350],
    ['manualSelectedWords', '12', 0],
  ];
  for (const [field, stored, read] of cases) {
    assert.deepEqual(plain(fn('readDocState')({ [field]: stored }, TODAY)[field]), read, `${field} ${JSON.stringify(stored)}`);
  }
});

test('a record of any shape reads without failing, as the defaults', () => {
  const defaults = plain(fn('readDocState')({}, TODAY));
  assert.equal(defaults.dailyGoal, 1000);
  assert.equal(defaults.totalWordGoal, 80000);
  assert.equal(defaults.finalGoal, 1000);
  assert.equal(defaults.mode, 'write');
  assert.equal(defaults.writeStart, null);
  for (const stored of [undefined, null, 'text', 42, true, [], [{ dailyGoal: 5 }]]) {
    assert.deepEqual(plain(fn('readDocState')(stored, TODAY)), defaults, JSON.stringify(stored));
  }
});

test('fields this version does not know are neither read nor written back', () => {
  const values = fn('readDocState')({ dailyGoal: 1200, fromNewerVersion: { a: 1 }, syncedAt: 5 }, TODAY);
  assert.equal(values.fromNewerVersion, undefined);
  const record = plain(fn('docStateRecord')(values));
  assert.equal(record.fromNewerVersion, undefined);
  assert.equal(record.syncedAt, undefined);
  assert.equal(record.dailyGoal, 1200);
});

test('a record is written in the record\'s field order, leaving out what is undefined', () => {
  const record = plain(fn('docStateRecord')({
    lastScanAt: 9, dailyGoal: 1200, writeStart: { date: TODAY, value: 5 }, mode: 'write', history: undefined,
  }));
  assert.deepEqual(Object.keys(record), ['mode', 'dailyGoal', 'writeStartDate', 'writeStartValue', 'lastScanAt']);
  assert.deepEqual(record, { mode: 'write', dailyGoal: 1200, writeStartDate: TODAY, writeStartValue: 5, lastScanAt: 9 });
  assert.deepEqual(plain(fn('docStateRecord')({ writeStart: null, editStart: { date: TODAY, value: 0, from: '' } })),
    { editStartDate: TODAY, editStartValue: 0, editStartFrom: '' });
  for (const values of [undefined, null, 'x']) assert.deepEqual(plain(fn('docStateRecord')(values)), {});
});

test('every field has one of the four kinds', () => {
  const fields = plain(fn('DOC_FIELDS').map((f) => [f.name, f.kind]));
  assert.equal(new Set(fields.map(([name]) => name)).size, fields.length);
  for (const [name, kind] of fields) assert.ok(['writer', 'device', 'cache', 'time'].includes(kind), name);
  const kinds = Object.fromEntries(fields);
  assert.equal(kinds.dailyGoal, 'writer');
  assert.equal(kinds.mode, 'device');
  assert.equal(kinds.lastCharacterScanResult, 'cache');
  assert.equal(kinds.partsUpdatedAt, 'time');
  // The record as written carries exactly these fields.
  assert.deepEqual(Object.keys(goodRecord()), fields.map(([name]) => name));
});

test('the document key is the pseudo address\'s origin and path, kind included', () => {
  const base = 'https://docs.quillbrook.invalid';
  const cases = [
    [`${base}/docx/%2Fhome%2Fada%2FSalt.docx`, `url:${base}/docx/%2Fhome%2Fada%2FSalt.docx`],
    [`${base}/docx/%2Fhome%2Fada%2FSalt.docx?x=1#top`, `url:${base}/docx/%2Fhome%2Fada%2FSalt.docx`],
    [`${base}/missing/%2Fhome%2Fada%2FSalt.docx`, `url:${base}/missing/%2Fhome%2Fada%2FSalt.docx`],
    ['https://Docs.Quillbrook.invalid:443/odt/x', `url:${base}/odt/x`],
    ['not an address', 'url:not an address'],
    ['', 'url:'],
  ];
  for (const [address, key] of cases) assert.equal(fn('getDocKeyForTab')(address), key, address);
  // A document missing and found again is another document to the panel.
  assert.notEqual(fn('getDocKeyForTab')(cases[0][0]), fn('getDocKeyForTab')(cases[2][0]));
});

test('the plan outline goes through the plan\'s own cleaner when the page has it', () => {
  const seen = [];
  const withPlan = loadPage(['ext/stats.js', 'ext/doc-state.js', 'ext/util.js'], {
    globals: { cleanPlan: (v) => { seen.push(v); return { scenes: [], match: {} }; } },
  });
  const values = withPlan.get('readDocState')({ storyPlan: { scenes: 'junk' } }, TODAY);
  assert.deepEqual(plain(values.storyPlan), { scenes: [], match: {} });
  assert.deepEqual(plain(seen), [{ scenes: 'junk' }]);
});
