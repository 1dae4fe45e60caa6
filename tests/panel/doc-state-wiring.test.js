'use strict';
// The panel's load and save of the shown document's record over a stand-in
// storage area: what a load takes, which sync times a save moves, switching
// documents while a read is held back, records changed by another computer,
// and the one-time shifts of today's start.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');
const { fakeStorage } = require('./fake-storage.js');

const TODAY = '2024-05-03';
const YESTERDAY = '2024-05-02';
const TOMORROW = '2024-05-04';
const KEY_A = 'url:https://docs.quillbrook.invalid/docx/%2Fbooks%2Fa.docx';
const KEY_B = 'url:https://docs.quillbrook.invalid/odt/%2Fbooks%2Fb.odt';
const STORED_A = `tabState_${KEY_A}`;
const STORED_B = `tabState_${KEY_B}`;

// A panel page over a storage area holding `stored`, with today fixed and the
// clock at `now` (move it with panel.clock = ...).
function openPanel(stored = {}, now = 1_714_700_000_000) {
  const storage = fakeStorage(stored);
  const panel = {
    storage,
    clock: now,
  };
  panel.page = loadPage(['ext/stats.js', 'ext/doc-state.js', 'ext/util.js', 'ext/popup.js'], {
    globals: { chrome: storage.chrome, PROSE_CHECKS_VERSION: 21 },
    now: () => panel.clock,
  });
  panel.get = (name) => plain(panel.page.get(name));
  panel.run = (code) => panel.page.run(code);
  panel.load = (key) => panel.page.get('loadTrackingStateForDoc')(key);
  panel.save = () => panel.page.get('saveState')();
  panel.recordWrites = () => storage.writes.filter((w) => w.key.startsWith('tabState_'));
  panel.run(`todayStr = '${TODAY}'`);
  return panel;
}

function recordA() {
  return {
    mode: 'write',
    dailyGoal: 1111,
    writeStartDate: TODAY,
    writeStartValue: 900,
    writeStartFrom: YESTERDAY,
    history: { [YESTERDAY]: 900, [TODAY]: 1040 },
    glossary: [{ word: 'Fenlight', def: '', accepted: false, also: [] }],
    docTitle: 'Alpha',
    updatedAt: 1000,
    goalsUpdatedAt: 900,
    partsUpdatedAt: { gl: 800 },
    lastScanAt: 5000,
    lastKnownTotal: '1,040',
  };
}

function recordB() {
  return { dailyGoal: 2222, history: { [YESTERDAY]: 300 }, docTitle: 'Beta', lastKnownTotal: '300' };
}

test('a load takes the record into the panel', async () => {
  const panel = openPanel({ [STORED_A]: { ...recordA(), mode: 'edit', editStartDate: TODAY, editStartValue: 7 } });
  assert.equal(await panel.load(KEY_A), true);
  assert.equal(panel.get('currentDocKey'), KEY_A);
  assert.equal(panel.get('loadedStateKey'), KEY_A);
  assert.equal(panel.get('currentMode'), 'edit');
  assert.deepEqual(panel.get('writeStart'), { date: TODAY, value: 900, from: YESTERDAY });
  assert.deepEqual(panel.get('editStart'), { date: TODAY, value: 7 });
  assert.equal(panel.get('shownTotal'), '1,040');
  assert.equal(panel.get('countFresh'), false);
  const values = panel.get('docValues');
  assert.equal(values.dailyGoal, 1111);
  assert.equal(values.docTitle, 'Alpha');
  assert.equal(values.lastScanAt, 5000);
  assert.deepEqual(values.history, { [YESTERDAY]: 900, [TODAY]: 1040 });
  assert.equal(panel.storage.data.lastTrackedDocKey, KEY_A);
});

test('a document without a record loads the defaults and shows it is being read', async () => {
  const panel = openPanel();
  assert.equal(await panel.load(KEY_B), true);
  assert.equal(panel.get('loadedStateKey'), KEY_B);
  assert.equal(panel.get('shownTotal'), 'Scanning\u2026');
  assert.equal(panel.get('docValues').dailyGoal, 1000);
  assert.equal(panel.get('writeStart'), null);
  assert.deepEqual(panel.recordWrites(), [], 'loading writes no record');
});

test('a record with a count for tomorrow moves the panel\'s today on, keeping that day\'s start', async () => {
  const panel = openPanel({
    [STORED_A]: { history: { [TODAY]: 100, [TOMORROW]: 120 }, writeStartDate: TOMORROW, writeStartValue: 100, writeStartFrom: TODAY },
  });
  await panel.load(KEY_A);
  assert.equal(panel.get('todayStr'), TOMORROW);
  assert.deepEqual(panel.get('writeStart'), { date: TOMORROW, value: 100, from: TODAY });
});

test('a character scan comes in with only the candidates that have a name', async () => {
  const scan = { candidates: [{ name: 'Ada', count: 3 }, { name: ' ', count: 2 }, { name: 'Bram' }], scannedAt: 4 };
  const panel = openPanel({ [STORED_A]: { lastCharacterScanResult: scan } });
  await panel.load(KEY_A);
  assert.deepEqual(panel.get('docValues').lastCharacterScanResult,
    { candidates: [{ name: 'Ada', count: 3 }, { name: 'Bram' }], scannedAt: 4 });
});

test('the cards forget the last document only when another one comes in, and draw after each load', async () => {
  const panel = openPanel({ [STORED_A]: recordA(), [STORED_B]: recordB() });
  panel.run(`var hookCalls = [];
    docLoadHooks.forget = () => hookCalls.push('forget ' + loadedStateKey);
    docLoadHooks.noteEditingDays = () => hookCalls.push('days ' + docValues.dailyGoal);
    docLoadHooks.draw = () => hookCalls.push('draw ' + shownTotal);`);
  await panel.load(KEY_A);
  await panel.load(KEY_A);
  await panel.load(KEY_B);
  assert.deepEqual(panel.get('hookCalls'), [
    `forget null`, 'days 1111', 'draw 1,040',
    'days 1111', 'draw 1,040',
    `forget ${KEY_A}`, 'days 2222', 'draw 300',
  ]);
});

test('saving a record loaded and not changed writes it back as it was, times and all', async () => {
  const panel = openPanel({ [STORED_A]: recordA() });
  await panel.load(KEY_A);
  panel.clock += 60_000;
  assert.equal(await panel.save(), true);
  const [write] = panel.recordWrites();
  assert.equal(write.key, STORED_A);
  const expected = plain(panel.page.get('docStateRecord')(panel.page.get('readDocState')(recordA(), TODAY)));
  assert.deepEqual(write.value, expected);
  assert.equal(write.value.updatedAt, 1000);
  assert.equal(write.value.goalsUpdatedAt, 900);
  assert.deepEqual(write.value.partsUpdatedAt, { gl: 800 });
  assert.equal(write.value.lastKnownTotal, '1,040');
});

test('a save moves the sync times of what changed since the load or the last save', async () => {
  const now = 1_714_800_000_000;
  const cases = [
    // [name, change, updatedAt, goalsUpdatedAt, partsUpdatedAt]
    ['only the glossary', 'docValues.glossary = [...docValues.glossary, { word: "Mire", def: "", accepted: false, also: [] }]',
      now, 900, { gl: now }],
    ['a goal', 'docValues.dailyGoal = 1500', now, now, { gl: 800 }],
    ['places and characters', 'docValues.trackedPlaces = ["Mill"]; docValues.trackedCharacters = ["Ada"]',
      now, 900, { gl: 800, tp: now, tc: now }],
    ['today\'s count only', 'docValues.history = { ...docValues.history, [todayStr]: 1100 }', 1000, 900, { gl: 800 }],
    ['the tab only', 'currentMode = "edit"', 1000, 900, { gl: 800 }],
  ];
  for (const [name, change, updatedAt, goalsUpdatedAt, partsUpdatedAt] of cases) {
    const panel = openPanel({ [STORED_A]: recordA() });
    await panel.load(KEY_A);
    panel.clock = now;
    panel.run(change);
    await panel.save();
    const saved = panel.recordWrites().at(-1).value;
    assert.equal(saved.updatedAt, updatedAt, `${name}: updatedAt`);
    assert.equal(saved.goalsUpdatedAt, goalsUpdatedAt, `${name}: goalsUpdatedAt`);
    assert.deepEqual(saved.partsUpdatedAt, partsUpdatedAt, `${name}: partsUpdatedAt`);
    // The next save without a change moves nothing.
    panel.clock = now + 5000;
    await panel.save();
    const again = panel.recordWrites().at(-1).value;
    assert.deepEqual([again.updatedAt, again.goalsUpdatedAt, again.partsUpdatedAt],
      [updatedAt, goalsUpdatedAt, partsUpdatedAt], `${name}: saved again`);
  }
});

test('with the clock behind the stored times, a change still moves each time past them', async () => {
  const panel = openPanel({ [STORED_A]: { ...recordA(), updatedAt: 9000, goalsUpdatedAt: 9500, partsUpdatedAt: { gl: 9900 } } }, 2000);
  await panel.load(KEY_A);
  panel.run('docValues.dailyGoal = 1200; docValues.glossary = []');
  await panel.save();
  const saved = panel.recordWrites().at(-1).value;
  assert.equal(saved.updatedAt, 9001);
  assert.equal(saved.goalsUpdatedAt, 9501);
  assert.deepEqual(saved.partsUpdatedAt, { gl: 9901 });
});

test('a record never changed by the writer is saved without goal or part times', async () => {
  const panel = openPanel({ [STORED_B]: recordB() });
  await panel.load(KEY_B);
  await panel.save();
  const saved = panel.recordWrites().at(-1).value;
  assert.equal('goalsUpdatedAt' in saved, false);
  assert.equal('partsUpdatedAt' in saved, false);
  assert.equal(saved.updatedAt, 0);
});

test('nothing is saved before a document is shown', async () => {
  const panel = openPanel();
  assert.equal(await panel.save(), false);
  assert.deepEqual(panel.storage.writes, []);
});

test('switching documents with the first read held back writes nothing under the wrong key', async () => {
  const panel = openPanel({ [STORED_A]: recordA(), [STORED_B]: recordB() });
  await panel.load(KEY_A);
  panel.run('docValues.dailyGoal = 1500');
  await panel.save();
  assert.deepEqual(panel.recordWrites().map((w) => [w.key, w.value.dailyGoal]), [[STORED_A, 1500]]);

  // B is shown; its record is on its way. Until it is in, A's values in
  // memory belong to no key, and a save stores nothing.
  panel.storage.holdReads();
  const toB = panel.load(KEY_B);
  panel.run('docValues.dailyGoal = 1700');
  assert.equal(panel.get('loadedStateKey'), null);
  assert.equal(await panel.save(), false);
  panel.storage.release(STORED_B);
  assert.equal(await toB, true);
  await panel.save();
  assert.deepEqual(panel.recordWrites().map((w) => [w.key, w.value.dailyGoal]), [[STORED_A, 1500], [STORED_B, 2222]]);
  assert.equal(panel.storage.data[STORED_A].dailyGoal, 1500);
});

test('of two reads answered out of order, only the newer document\'s is taken', async () => {
  const orders = [[STORED_A, STORED_B], [STORED_B, STORED_A]];
  for (const order of orders) {
    const panel = openPanel({ [STORED_A]: recordA(), [STORED_B]: recordB() });
    panel.storage.holdReads();
    const toA = panel.load(KEY_A);
    const toB = panel.load(KEY_B);
    for (const key of order) {
      panel.storage.release(key);
      await (key === STORED_A ? toA : toB);
      if (panel.get('loadedStateKey') === null) assert.equal(await panel.save(), false, `${order}: ${key} answered`);
    }
    assert.equal(await toA, false, `${order}: A's late answer is dropped`);
    assert.equal(await toB, true);
    assert.equal(panel.get('loadedStateKey'), KEY_B);
    assert.equal(panel.get('docValues').dailyGoal, 2222, `${order}: B's values`);
    assert.equal(panel.get('shownTotal'), '300');
    await panel.save();
    assert.deepEqual(panel.recordWrites().map((w) => [w.key, w.value.dailyGoal, w.value.docTitle]),
      [[STORED_B, 2222, 'Beta']], order.join(' then '));
  }
});

test('going back to the first document before either read is in takes only the newest read', async () => {
  const panel = openPanel({ [STORED_A]: recordA(), [STORED_B]: recordB() });
  panel.storage.holdReads();
  const first = panel.load(KEY_A);
  const toB = panel.load(KEY_B);
  const back = panel.load(KEY_A);
  panel.storage.release(STORED_A); // the first load's read
  panel.storage.release(STORED_B);
  assert.deepEqual([await first, await toB], [false, false]);
  assert.equal(panel.get('loadedStateKey'), null);
  panel.storage.release(STORED_A);
  assert.equal(await back, true);
  assert.equal(panel.get('docValues').dailyGoal, 1111);
  await panel.save();
  assert.deepEqual(panel.recordWrites().map((w) => w.key), [STORED_A]);
});

test('a record merged from another computer is taken in whole', async () => {
  const panel = openPanel({ [STORED_A]: { ...recordA(), syncedAt: 100 } });
  await panel.load(KEY_A);
  const take = (stored, key = KEY_A) => panel.page.get('popupTakeChangedRecord')(key, stored);

  assert.equal(take({ ...recordA(), syncedAt: 100, dailyGoal: 3000 }), null, 'the same merge again');
  assert.equal(take({ ...recordA(), syncedAt: 200 }, KEY_B), null, 'another document\'s record');

  const merged = {
    ...recordA(),
    syncedAt: 200,
    dailyGoal: 1800,
    history: { [YESTERDAY]: 950, [TODAY]: 1040 },
    writeStartValue: 950,
    docTitle: '',
    lastScanAt: 4000,
    updatedAt: 7000,
    lastKnownTotal: '9,999',
  };
  panel.run('docValues.lastProseAnalysisResult = { kept: true }');
  assert.equal(take(merged), 'record');
  const values = panel.get('docValues');
  assert.equal(values.dailyGoal, 1800);
  assert.deepEqual(values.history, { [YESTERDAY]: 950, [TODAY]: 1040 });
  assert.deepEqual(panel.get('writeStart'), { date: TODAY, value: 950, from: YESTERDAY });
  assert.equal(values.docTitle, 'Alpha', 'an empty title leaves the one shown');
  assert.deepEqual(values.lastProseAnalysisResult, { kept: true }, 'a record without a report leaves the one shown');
  assert.equal(values.lastScanAt, 5000, 'the later scan time stays');
  assert.equal(panel.get('shownTotal'), '1,040');

  // Taking it in is no edit: the next save keeps the merged times.
  panel.clock += 1000;
  await panel.save();
  const saved = panel.recordWrites().at(-1).value;
  assert.deepEqual([saved.updatedAt, saved.dailyGoal, saved.writeStartValue], [7000, 1800, 950]);
});

test('a merge without starts for today keeps the starts in memory', async () => {
  const panel = openPanel({ [STORED_A]: recordA() });
  await panel.load(KEY_A);
  const merged = { ...recordA(), syncedAt: 300, writeStartDate: YESTERDAY };
  assert.equal(panel.page.get('popupTakeChangedRecord')(KEY_A, merged), 'record');
  assert.deepEqual(panel.get('writeStart'), { date: TODAY, value: 900, from: YESTERDAY });
});

test('newer goals from elsewhere are taken alone, each only when it is a goal', async () => {
  const panel = openPanel({ [STORED_A]: recordA() });
  await panel.load(KEY_A);
  const take = (stored) => panel.page.get('popupTakeChangedRecord')(KEY_A, stored);
  assert.equal(take({ ...recordA(), dailyGoal: 5000, goalsUpdatedAt: 900 }), null, 'not newer');
  assert.equal(take({ dailyGoal: '2500.4', totalWordGoal: 'abc', finalGoal: 0, goalsUpdatedAt: 950, glossary: [] }), 'goals');
  const values = panel.get('docValues');
  assert.deepEqual([values.dailyGoal, values.totalWordGoal, values.finalGoal], [2500, 80000, 1000]);
  assert.equal(values.goalsUpdatedAt, 950);
  assert.equal(values.glossary.length, 1, 'nothing but the goals is taken');
  panel.clock += 1000;
  await panel.save();
  const saved = panel.recordWrites().at(-1).value;
  assert.deepEqual([saved.goalsUpdatedAt, saved.updatedAt], [950, 1000], 'taking goals is no edit here');
});

test('a count shift moves today\'s start once per document', async () => {
  const panel = openPanel({
    [STORED_A]: { history: { [YESTERDAY]: 5000, [TODAY]: 5100 }, writeStartDate: TODAY, writeStartValue: 5000, writeStartFrom: YESTERDAY },
  });
  await panel.load(KEY_A);
  const shift = (s, total) => panel.page.get('applyCountShift')(s, total);
  // The project counted 5,100 with its annotations and 4,900 without them.
  assert.equal(shift({ key: 'scrivAnnotationsOut', before: 5100 }, 4900), true);
  assert.deepEqual(panel.get('writeStart'), { date: TODAY, value: 4800 });
  assert.deepEqual(panel.get('docValues').countShifts, { scrivAnnotationsOut: true });
  assert.equal(shift({ key: 'scrivAnnotationsOut', before: 5100 }, 4900), false, 'the second scan');
  assert.deepEqual(panel.get('writeStart'), { date: TODAY, value: 4800 });
  for (const malformed of [null, 'scrivAnnotationsOut', { key: 'x' }, { key: '', before: 1 }, { key: 'x', before: '1' },
    { key: '__proto__', before: 1 }]) {
    assert.equal(shift(malformed, 4900), false, JSON.stringify(malformed));
  }
  assert.deepEqual(panel.get('docValues').countShifts, { scrivAnnotationsOut: true });
});

test('today\'s start shifts by the difference, from history when there is no start yet', async () => {
  const cases = [
    ['a start of today', { history: { [YESTERDAY]: 100, [TODAY]: 130 }, writeStartDate: TODAY, writeStartValue: 100,
      writeStartFrom: YESTERDAY }, -150, 0, { date: TODAY, value: -50 }],
    ['no start yet: the last earlier day', { history: { '2024-05-01': 80, [YESTERDAY]: 100 } }, 20, 140,
      { date: TODAY, value: 120 }],
    ['a start of another day', { history: { [YESTERDAY]: 100 }, writeStartDate: YESTERDAY, writeStartValue: 90 }, 5, 140,
      { date: TODAY, value: 105 }],
    ['no earlier day', { history: { [TODAY]: 100 } }, 20, 140, null],
    ['no history', {}, 20, 140, null],
    ['no difference', { history: { [YESTERDAY]: 100 } }, 0, 140, null],
  ];
  for (const [name, record, delta, total, start] of cases) {
    const panel = openPanel({ [STORED_A]: record });
    await panel.load(KEY_A);
    panel.page.get('shiftTodayStart')(delta, total);
    assert.deepEqual(panel.get('writeStart'), start, name);
  }
});

test('switching notes on moves today\'s start and total down alike, once', async () => {
  const panel = openPanel({
    [STORED_A]: { history: { [YESTERDAY]: 900, [TODAY]: 1040 }, writeStartDate: TODAY, writeStartValue: 900, writeStartFrom: YESTERDAY },
  });
  await panel.load(KEY_A);
  const notesShift = (counts, total) => panel.page.get('applyNotesShift')(counts, total);
  // The text counts 1,040 words, 40 of them in one note.
  const counts = { raw: 1040, noted: 1000 };
  assert.equal(notesShift(counts, 1000), false, 'before the notes setting is read');
  panel.run('noteMarks = cleanNoteMarks({ on: true })');
  assert.equal(notesShift({ raw: 1040 }, 1000), false, 'without both counts');
  assert.equal(notesShift(counts, 1000), true);
  const values = panel.get('docValues');
  assert.deepEqual(panel.get('writeStart'), { date: TODAY, value: 860, from: YESTERDAY });
  assert.equal(values.history[TODAY], 1000);
  assert.equal(values.notesSig, '[[\u0001]]');
  assert.equal(notesShift(counts, 1000), false, 'counted under this setting already');
});

test('shifts wait for the shown document\'s record', async () => {
  const panel = openPanel({ [STORED_A]: { history: { [YESTERDAY]: 100 } } });
  panel.run('noteMarks = cleanNoteMarks({ on: true })');
  panel.storage.holdReads();
  const loading = panel.load(KEY_A);
  assert.equal(panel.page.get('applyCountShift')({ key: 'k', before: 10 }, 20), false);
  assert.equal(panel.page.get('shiftTodayStart')(10, 20), false);
  assert.equal(panel.page.get('applyNotesShift')({ raw: 2, noted: 1 }, 1), false);
  panel.storage.release(STORED_A);
  await loading;
  assert.equal(panel.get('writeStart'), null);
});
