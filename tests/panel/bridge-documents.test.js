'use strict';
// The shown document as the panel's one tab: its address, the scans answered
// from its paragraphs, new documents starting at 0, other documents counted
// in the background, moves, and the document events.

const test = require('node:test');
const assert = require('node:assert/strict');
const { plain } = require('./harness.js');
const { openBridge, getDocKeyForTab, words, START, TODAY, YESTERDAY } = require('./bridge-page.js');

const ORIGIN = 'https://documents.quillbrook.invalid';
const HOUR = 60 * 60 * 1000;
const DAY = 24 * HOUR;
const NOTES_ON_SIG = '[[\u0001]]';

// Named like the panel's page scans, which the bridge tells apart by name.
const scans = {
  scrapeWordCountInPage() {},
  scrapeFullTextInPage() {},
  scrapeBlocksInPage() {},
  scrapeHeadingsInPage() {},
  canReadThisTab() {},
};

// Unless a test says otherwise, a document made long ago and changed yesterday.
function info(path, kind, { created = START - 30 * DAY, modified = START - DAY } = {}) {
  const name = path.split('/').pop().replace(/\.[^.]*$/, '');
  return { path, name, kind, missing: kind === null, created, modified };
}

const addressOf = (d) => `${ORIGIN}/${d.kind || 'missing'}/${encodeURIComponent(d.path)}`;
const recordKey = (d) => 'tabState_' + getDocKeyForTab(addressOf(d));

// A bridge over a list of documents. files: path -> the document as read, or
// a function giving it (which may throw the read's error text).
function openDocuments({ list, active = null, files = {}, stored = {}, answers = {}, globals, readyState } = {}) {
  const state = { list, active, files };
  const bridge = openBridge({
    readyState,
    globals,
    answers: {
      ext_storage_load: ({ area }) => (area === 'local' ? JSON.stringify(stored) : '{}'),
      documents: () => ({ documents: state.list, active: state.active }),
      read_document: ({ path }) => {
        const at = path === null ? state.active : path;
        const file = state.files[at];
        if (file === undefined) throw `${at} isn't tracked.`;
        return typeof file === 'function' ? file() : file;
      },
      set_active_document: null,
      open_document: null,
      open_external: null,
      ...answers,
    },
  });
  bridge.state = state;
  bridge.stored = async (key) => plain((await bridge.chrome.storage.local.get(key))[key]);
  return bridge;
}

// A document as read, in the simplified form the paragraph stand-ins take.
function fileOf(d, text, more = {}) {
  return { kind: d.kind, path: d.path, name: d.name, text, ...more };
}

test('a document’s tab address holds its kind and its whole path', () => {
  const bridge = openBridge();
  const tabUrl = bridge.page.get('tabUrl');
  const pathFromTabUrl = bridge.page.get('pathFromTabUrl');
  const cases = [
    [{ path: '/Users/ann/My Book.docx', kind: 'docx' }, '/docx/%2FUsers%2Fann%2FMy%20Book.docx'],
    [{ path: '/Users/ann/100% done.odt', kind: 'odt' }, '/odt/%2FUsers%2Fann%2F100%25%20done.odt'],
    [{ path: '/Users/ann/#1 draft?.pages', kind: 'pages' }, '/pages/%2FUsers%2Fann%2F%231%20draft%3F.pages'],
    [{ path: '/Users/ann/Ünï 書.scriv', kind: 'scrivener' }, '/scrivener/%2FUsers%2Fann%2F%C3%9Cn%C3%AF%20%E6%9B%B8.scriv'],
    [{ path: '/tmp/a+b&c=d;e.docx', kind: 'docx' }, '/docx/%2Ftmp%2Fa%2Bb%26c%3Dd%3Be.docx'],
    [{ path: '/Users/ann/Gone.vellum', kind: null }, '/missing/%2FUsers%2Fann%2FGone.vellum'],
  ];
  for (const [d, tail] of cases) {
    assert.equal(tabUrl(d), ORIGIN + tail, d.path);
    assert.equal(pathFromTabUrl(tabUrl(d)), d.path, `${d.path} comes back`);
  }
});

test('only a pseudo address gives a document path', () => {
  const pathFromTabUrl = openBridge().page.get('pathFromTabUrl');
  const cases = [
    'https://example.com/docx/%2Fa.docx',
    'http://documents.quillbrook.invalid/docx/%2Fa.docx',
    `${ORIGIN}/DOCX/%2Fa.docx`,
    `${ORIGIN}/do-cx/%2Fa.docx`,
    `${ORIGIN}/%2Fa.docx`,
    `${ORIGIN}/docx/`,
    `${ORIGIN}/docx/a/b.docx`,
    `${ORIGIN}/docx/%2Fa.docx?x=1`,
    `${ORIGIN}/docx/%2Fa.docx#top`,
    `${ORIGIN}/docx/%E0%A4%A`,
    `${ORIGIN}/docx/%2Fa%ZZ.docx`,
    42,
    null,
  ];
  for (const address of cases) assert.equal(pathFromTabUrl(address), null, String(address));
});

test('tab calls wait for the list, which loads once the page content is there', async () => {
  const book = info('/a/Book.docx', 'docx');
  const tab = { id: 1, windowId: 1, active: true, status: 'complete', url: addressOf(book), title: 'Book' };
  for (const readyState of ['loading', 'interactive', 'complete']) {
    const bridge = openDocuments({ list: [book], active: book.path, readyState, files: { [book.path]: fileOf(book, 'x') } });
    let answered;
    bridge.chrome.tabs.query({ active: true, currentWindow: true }).then((tabs) => { answered = plain(tabs); });
    await bridge.clock.settle();
    if (readyState === 'loading') {
      assert.deepEqual(bridge.shell.argsOf('documents'), [], 'nothing before the content is loaded');
      assert.equal(answered, undefined, 'the tab call waits');
      bridge.dom.document.dispatchEvent(new bridge.dom.Event('DOMContentLoaded'));
      await bridge.clock.settle();
    }
    assert.equal(bridge.shell.argsOf('documents').length, 1, readyState);
    assert.deepEqual(answered, [tab], readyState);
    assert.deepEqual(plain(await bridge.chrome.tabs.get(7)), tab);
  }
});

test('with nothing shown there is no tab', async () => {
  const cases = [
    ['nothing tracked', {}],
    ['nothing active', { documents: { documents: [info('/a/Book.docx', 'docx')], active: null } }],
    ['the list failed', { documents: () => { throw 'The list is not loaded'; } }],
  ];
  for (const [name, answers] of cases) {
    const bridge = openBridge({ answers: { read_document: () => { throw 'no'; }, ...answers } });
    await bridge.clock.settle();
    assert.deepEqual(plain(await bridge.chrome.tabs.query({})), [], name);
    assert.equal(await bridge.chrome.tabs.get(1), undefined, name);
  }
  const failed = openBridge({ answers: { documents: () => { throw 'The list is not loaded'; } } });
  await failed.clock.settle();
  assert.equal(failed.barError(), 'The list is not loaded');
});

test('the panel’s scans are answered from the shown document', async () => {
  const book = info('/a/Book.docx', 'docx');
  const text = 'one two\nthree [[a note]] four';
  const count = (total) => ({
    total, title: 'Book', totalOldRule: null, selectedWords: null, selectionUnreadable: true,
    noteCounts: { raw: 6, noted: 4 }, url: addressOf(book),
  });
  const cases = [
    [scans.scrapeWordCountInPage, [{ on: true, open: '[[', close: ']]' }], count(4)],
    [scans.scrapeWordCountInPage, [], count(6)],
    [scans.scrapeFullTextInPage, [], text],
    [scans.scrapeBlocksInPage, [], { blocksOf: ['one two', 'three [[a note]] four'] }],
    [scans.scrapeHeadingsInPage, [{ chapter: 'level1', scene: 'none' }],
      { headingsOf: 2, mapping: { chapter: 'level1', scene: 'none' } }],
    [scans.scrapeHeadingsInPage, [], { headingsOf: 2, mapping: {} }],
  ];
  const bridge = openDocuments({ list: [book], active: book.path, files: { [book.path]: fileOf(book, text) } });
  await bridge.clock.settle();
  for (const [func, args, expected] of cases) {
    const answer = await bridge.chrome.scripting.executeScript({ target: { tabId: 1 }, func, args });
    assert.deepEqual(plain(answer), [{ frameId: 0, result: expected }], func.name);
  }
  assert.deepEqual(bridge.shell.argsOf('read_document'), cases.map(() => ({ path: book.path })),
    'each scan reads the shown document by its path');

  let probed;
  const probe = await bridge.chrome.scripting.executeScript({ func: scans.canReadThisTab }, (r) => { probed = r; });
  await bridge.clock.settle();
  assert.deepEqual(plain(probe), [{ frameId: 0, result: true }]);
  assert.deepEqual(plain(probed), [{ frameId: 0, result: true }]);
  assert.equal(bridge.shell.argsOf('read_document').length, cases.length, 'a probe reads nothing');
});

// A change in another document switches the native side's active document a
// moment before the bridge hears of it: a scan in that moment must still
// read, and answer for, the document the panel shows.
test('a scan reads the shown document even when the native side has switched already', async () => {
  const book = info('/a/Book.docx', 'docx');
  const other = info('/a/Other.docx', 'docx');
  const bridge = openDocuments({
    list: [book, other], active: book.path,
    files: { [book.path]: fileOf(book, words(3)), [other.path]: fileOf(other, words(70)) },
  });
  await bridge.clock.settle();
  bridge.state.active = other.path; // switched natively; "documents-changed" not here yet
  const [{ result }] = await bridge.chrome.scripting.executeScript({ func: scans.scrapeWordCountInPage, args: [] });
  assert.equal(result.total, 3);
  assert.equal(result.url, addressOf(book));
});

test('the bar says why the saved list could not be read, and why a document’s saves go unseen', async () => {
  const book = info('/a/Book.docx', 'docx');
  const listWhy = 'Couldn\'t read the list of tracked documents in /d/project.json (not JSON), so Quillbrook starts '
    + 'with none and leaves that file as it is.';
  const unread = openDocuments({ list: [], answers: { documents: { documents: [], active: null, problem: listWhy } } });
  await unread.clock.settle();
  assert.equal(unread.barError(), listWhy);

  const watchWhy = 'Couldn\'t watch /a/Book.docx: the system\'s limit on file watchers is reached';
  const unwatched = openDocuments({ list: [{ ...book, problem: watchWhy }], active: book.path });
  await unwatched.clock.settle();
  assert.equal(unwatched.barError(), watchWhy);
});

test('a Scrivener project’s count carries its count with annotations', async () => {
  const novel = info('/p/Novel.scriv', 'scrivener');
  const bridge = openDocuments({
    list: [novel], active: novel.path,
    files: { [novel.path]: fileOf(novel, 'alpha beta', { annotated: 'alpha beta gamma delta' }) },
  });
  await bridge.clock.settle();
  const [{ result }] = await bridge.chrome.scripting.executeScript({ func: scans.scrapeWordCountInPage, args: [] });
  assert.equal(result.total, 2);
  assert.deepEqual(plain(result.countShift), { key: 'scrivAnnotationsOut', before: 4 });
});

test('a shown document that cannot be read fails the scan and says why in the bar', async () => {
  const book = info('/a/Book.docx', 'docx');
  const why = 'Couldn’t find /a/Book.docx. If you moved it, remove it and add it again.';
  let readable = false;
  const bridge = openDocuments({
    list: [book], active: book.path,
    files: { [book.path]: () => { if (!readable) throw why; return fileOf(book, 'back again'); } },
  });
  await bridge.clock.settle();
  let called = false;
  let answered = 'not yet';
  const scan = bridge.chrome.scripting.executeScript({ func: scans.scrapeFullTextInPage }, (r) => { called = true; answered = r; });
  await assert.rejects(scan, (e) => e === why);
  await bridge.clock.settle();
  assert.ok(called);
  assert.equal(answered, undefined, 'the callback gets nothing');
  assert.equal(bridge.barError(), why);
  assert.ok(bridge.shell.argsOf('log_line').some((a) => a.line === 'error: ' + why));

  readable = true;
  const [{ result }] = await bridge.chrome.scripting.executeScript({ func: scans.scrapeFullTextInPage });
  assert.equal(result, 'back again');
  assert.equal(bridge.barError(), '', 'a good read clears the error');
});

test('a document followed to where it was moved: a note that outlasts the next read, logged as information', async () => {
  const book = info('/a/Book.docx', 'docx');
  const note = '\u201cBook\u201d moved to /a/Archive. Counting it there.';
  let moved = true;
  const bridge = openDocuments({
    list: [book], active: book.path,
    files: { [book.path]: () => { if (moved) throw note; return fileOf(book, 'counted there'); } },
  });
  await bridge.clock.settle();
  const noteLine = () => bridge.dom.document.querySelector('#qb-bar .qb-bar-passing');
  const shownNote = () => (noteLine() && !noteLine().hidden ? noteLine().textContent : '');
  await assert.rejects(bridge.chrome.scripting.executeScript({ func: scans.scrapeFullTextInPage }), (e) => e === note);
  await bridge.clock.settle();
  moved = false;
  const [{ result }] = await bridge.chrome.scripting.executeScript({ func: scans.scrapeFullTextInPage });
  assert.equal(result, 'counted there');
  await bridge.clock.run(5000);
  assert.equal(shownNote(), note, 'still there a few seconds after the read that followed it');
  assert.equal(noteLine().getAttribute('role'), 'status');
  assert.equal(bridge.barError(), '', 'no error');
  const lines = bridge.shell.argsOf('log_line').map((a) => a.line);
  assert.deepEqual(lines.filter((l) => l.includes('moved to')), ['info: ' + note]);
  await bridge.clock.run(5000);
  assert.equal(shownNote(), '', 'gone after ten seconds');
});

test('a document new today with few words starts its day at 0', async () => {
  const withNote = words(1500) + ' [[' + words(600) + ']]';
  const cases = [
    ['1,500 words', undefined, words(1500), {}],
    ['2,000 words', undefined, words(2000), {}],
    ['2,001 words', undefined, words(2001), null],
    ['2,500 words', undefined, words(2500), null],
    ['1,500 words and a note of 600, notes counted', undefined, withNote, null],
    ['1,500 words and a note of 600, notes left out', { on: true }, withNote, { notesSig: NOTES_ON_SIG }],
  ];
  for (const [name, noteMarks, text, extra] of cases) {
    const fresh = info('/n/Fresh.docx', 'docx', { created: START - 2 * HOUR, modified: START - HOUR });
    const bridge = openDocuments({
      list: [fresh], files: { [fresh.path]: fileOf(fresh, text) }, stored: noteMarks ? { noteMarks } : {},
    });
    await bridge.clock.settle();
    const first = JSON.parse(bridge.shell.writes[0].json)[recordKey(fresh)];
    const record = await bridge.stored(recordKey(fresh));
    if (extra) {
      assert.deepEqual(first, {
        mode: 'write', writeStartDate: TODAY, writeStartValue: 0, history: {}, countRuleV2: true, ...extra,
      }, name);
      assert.equal(record.writeStartValue, 0, `${name}: every word is today's`);
    } else {
      assert.equal(record.writeStartValue, record.history[TODAY], `${name}: starts at its count`);
    }
  }
});

test('only documents created and changed today, without a record, start at 0', async () => {
  const today = { created: START - 2 * HOUR, modified: START - HOUR };
  const docs = {
    fresh: info('/n/Fresh.docx', 'docx', today),
    oldChange: info('/n/Old.docx', 'docx', { created: START - 2 * HOUR, modified: START - DAY }),
    recorded: info('/n/Recorded.docx', 'docx', today),
    missing: info('/n/Missing.docx', null, today),
    unreadable: info('/n/Locked.docx', 'docx', today),
  };
  const bridge = openDocuments({
    list: Object.values(docs),
    files: {
      [docs.fresh.path]: fileOf(docs.fresh, words(1500)),
      [docs.oldChange.path]: fileOf(docs.oldChange, words(1500)),
      [docs.recorded.path]: fileOf(docs.recorded, words(100)),
      [docs.unreadable.path]: () => { throw 'Permission denied'; },
    },
    stored: {
      [recordKey(docs.recorded)]: { history: { [YESTERDAY]: 3000 }, lastKnownTotal: '3000', docTitle: 'Recorded' },
    },
  });
  await bridge.clock.settle();
  const starts = {};
  for (const [name, d] of Object.entries(docs)) {
    const record = await bridge.stored(recordKey(d));
    starts[name] = record ? record.writeStartValue : 'no record';
  }
  assert.deepEqual(starts, { fresh: 0, oldChange: 1500, recorded: 3000, missing: 'no record', unreadable: 'no record' });
  assert.deepEqual(bridge.shell.argsOf('set_active_document'), [], 'the counts at start switch nothing');
  assert.equal(bridge.barError(), '', 'a document that cannot be read says nothing');
});

// The panel's count of a save of the shown document can be overtaken by a
// switch to another document (a background change switched it), and is then
// dropped: the bridge records the document it left in the background.
test('a saved document the panel switches away from is still recorded', async () => {
  const shown = info('/a/Shown.docx', 'docx');
  const other = info('/a/Other.docx', 'docx');
  const lost = info('/a/Lost.docx', null);
  const bridge = openDocuments({
    list: [shown, other, lost], active: shown.path,
    files: { [shown.path]: fileOf(shown, words(100)), [other.path]: fileOf(other, words(50)) },
    stored: { [recordKey(shown)]: { mode: 'write', history: { [YESTERDAY]: 100 }, lastKnownTotal: '100' } },
  });
  await bridge.clock.settle();
  bridge.state.files[shown.path] = fileOf(shown, words(130));
  bridge.shell.emit('document-changed', { path: shown.path });
  await bridge.clock.settle();
  // No panel here counts it; the list switches to the other document.
  bridge.state.active = other.path;
  bridge.shell.emit('documents-changed', null);
  await bridge.clock.settle();
  assert.equal((await bridge.stored(recordKey(shown))).history[TODAY], 130);
});

test('a save in another document records its count and shows it', async () => {
  const shown = info('/a/Shown.docx', 'docx');
  const other = info('/a/Other.docx', 'docx');
  const otherKey = getDocKeyForTab(addressOf(other));
  const bridge = openDocuments({
    list: [shown, other], active: shown.path,
    files: { [shown.path]: fileOf(shown, 'x'), [other.path]: fileOf(other, words(10000)) },
    stored: {
      [recordKey(other)]: {
        mode: 'write', history: { [YESTERDAY]: 9000, [TODAY]: 10000 }, writeStartDate: TODAY, writeStartValue: 9000,
        writeStartFrom: YESTERDAY, lastKnownTotal: '10000', docTitle: 'Other', countRuleV2: true,
      },
    },
  });
  await bridge.clock.settle();
  assert.deepEqual(bridge.shell.writes, [], 'an unchanged document writes nothing');

  const saveWith = async (count) => {
    bridge.state.files[other.path] = fileOf(other, words(count));
    await bridge.clock.run(60 * 1000);
    bridge.shell.emit('document-changed', { path: other.path });
    await bridge.clock.settle();
  };
  const countBefore = bridge.page.get('__quilmoCountBefore');

  await saveWith(10050);
  const record = await bridge.stored(recordKey(other));
  assert.equal(record.history[TODAY], 10050);
  assert.equal(record.lastKnownTotal, '10,050', 'kept as the panel shows it');
  assert.equal(record.writeStartValue, 9000);
  assert.deepEqual(bridge.shell.argsOf('set_active_document'), [{ path: other.path }]);
  assert.equal(countBefore(otherKey, START), 10000);
  assert.equal(countBefore(otherKey, START), null, 'read once');

  await saveWith(10050);
  assert.equal(bridge.shell.argsOf('set_active_document').length, 1, 'no change, no switch');

  const reads = [
    ['another document', () => ['url:https://documents.quillbrook.invalid/docx/%2Fa%2FShown.docx', 0]],
    ['a count taken before the time asked', () => [otherKey, bridge.clock.now() + 1]],
  ];
  let count = 10050;
  for (const [name, args] of reads) {
    count += 10;
    await saveWith(count);
    assert.equal(countBefore(...args()), null, name);
    assert.equal(countBefore(otherKey, 0), null, `${name}: cleared by the call`);
  }
});

test('the first count of a document never switches the panel to it', async () => {
  const shown = info('/a/Shown.docx', 'docx');
  const added = info('/a/Added.docx', 'docx');
  const bridge = openDocuments({
    list: [shown], active: shown.path,
    files: { [shown.path]: fileOf(shown, 'x'), [added.path]: fileOf(added, words(300)) },
  });
  await bridge.clock.settle();
  bridge.state.list = [shown, added];
  bridge.shell.emit('documents-changed');
  await bridge.clock.settle();
  bridge.shell.emit('document-changed', { path: added.path });
  await bridge.clock.settle();
  const record = await bridge.stored(recordKey(added));
  assert.equal(record.lastKnownTotal, '300');
  assert.equal(record.history[TODAY], 300);
  assert.deepEqual(bridge.shell.argsOf('set_active_document'), []);
});

test('a Scrivener project counted in the background shifts its start once for its annotations', async () => {
  const shown = info('/a/Shown.docx', 'docx');
  const novel = info('/p/Novel.scriv', 'scrivener');
  const bridge = openDocuments({
    list: [shown, novel], active: shown.path,
    files: {
      [shown.path]: fileOf(shown, 'x'),
      [novel.path]: fileOf(novel, words(600), { annotated: words(650) }),
    },
    stored: { [recordKey(novel)]: { history: { [YESTERDAY]: 500 }, lastKnownTotal: '500', docTitle: 'Novel' } },
  });
  await bridge.clock.settle();
  const expected = {
    countShifts: { scrivAnnotationsOut: true }, writeStartDate: TODAY, writeStartValue: 450,
    writeStartFrom: YESTERDAY, total: 600,
  };
  const pick = (r) => ({
    countShifts: r.countShifts, writeStartDate: r.writeStartDate, writeStartValue: r.writeStartValue,
    writeStartFrom: r.writeStartFrom, total: r.history[TODAY],
  });
  assert.deepEqual(pick(await bridge.stored(recordKey(novel))), expected);
  bridge.shell.emit('document-changed', { path: novel.path });
  await bridge.clock.settle();
  assert.deepEqual(pick(await bridge.stored(recordKey(novel))), expected, 'the shift is made once');
});

test('a save is a minute of writing, and a save of the shown document makes the panel recount', async () => {
  const shown = info('/a/Shown.docx', 'docx');
  const other = info('/a/Other.docx', 'docx');
  const notes = [];
  const bridge = openDocuments({
    list: [shown, other], active: shown.path,
    files: { [shown.path]: fileOf(shown, 'x'), [other.path]: fileOf(other, 'y') },
    globals: {
      challengeNoteActivity: (kind) => { notes.push(['challenge', kind]); return Promise.resolve(); },
      noteWritingTime: (kind, docKey) => { notes.push(['time', kind, docKey]); return Promise.reject(new Error('busy')); },
    },
  });
  const activations = [];
  bridge.chrome.tabs.onActivated.addListener((info) => activations.push(plain(info)));
  await bridge.clock.settle();
  const readsBefore = bridge.shell.argsOf('read_document').length;
  const saves = bridge.page.get('__quilmoDocSaves');
  assert.equal(saves(), 0);

  const cases = [
    [shown, [['challenge', 'typing'], ['time', 'typing', getDocKeyForTab(addressOf(shown))]], 1, 1],
    [{ path: '/elsewhere/Untracked.docx' }, [['challenge', 'typing']], 1, 1],
    [other, [['challenge', 'typing'], ['time', 'typing', getDocKeyForTab(addressOf(other))]], 1, 1],
    [shown, [['challenge', 'typing'], ['time', 'typing', getDocKeyForTab(addressOf(shown))]], 2, 2],
  ];
  for (const [d, expectedNotes, expectedSaves, expectedActivations] of cases) {
    notes.length = 0;
    bridge.shell.emit('document-changed', { path: d.path });
    await bridge.clock.settle();
    assert.deepEqual(notes, expectedNotes, d.path);
    assert.equal(saves(), expectedSaves, d.path);
    assert.equal(activations.length, expectedActivations, d.path);
  }
  assert.deepEqual(activations[0], { tabId: 1, windowId: 1 });
  assert.deepEqual(bridge.shell.argsOf('read_document').slice(readsBefore), [{ path: other.path }],
    'only the other document is read');
});

test('a moved document’s history, minutes and goal days move with it', async () => {
  const from = info('/a/Old.docx', 'docx');
  const to = info('/b/New.docx', 'docx');
  const oldKey = getDocKeyForTab(addressOf(from));
  const newKey = getDocKeyForTab(addressOf(to));
  const history = { history: { [YESTERDAY]: 100 }, lastKnownTotal: '100', docTitle: 'Old' };
  const manuscripts = [
    { id: 'm1', name: 'Book', docKeys: ['url:k0', oldKey] },
    { id: 'm2', name: 'Other', docKeys: ['url:k9'] },
  ];
  const writingTime = { [YESTERDAY]: { [oldKey]: { t: 3, o: 4, lt: 1, lo: 2 }, 'url:k0': { t: 1, o: 1, lt: 1, lo: 1 } } };
  const goalMetDays = { [oldKey]: { [YESTERDAY]: true } };
  const cases = [
    ['nothing at the new place', {}, { [recordKey(to)]: history }],
    ['a record at the new place already', { [recordKey(to)]: { lastKnownTotal: '5' } },
      { [recordKey(from)]: history, [recordKey(to)]: { lastKnownTotal: '5' } }],
  ];
  for (const [name, more, records] of cases) {
    const bridge = openDocuments({
      list: [from], active: from.path,
      files: { [from.path]: fileOf(from, 'x'), [to.path]: fileOf(to, 'x') },
      stored: { [recordKey(from)]: history, manuscripts, lastTrackedDocKey: oldKey, writingTime, goalMetDays, ...more },
    });
    await bridge.clock.settle();
    bridge.state.list = [to];
    bridge.state.active = to.path;
    bridge.shell.emit('document-moved', { from: from.path, to: to.path, kind: 'docx' });
    bridge.shell.emit('documents-changed');
    await bridge.clock.settle();
    const all = plain(await bridge.chrome.storage.local.get());
    assert.deepEqual(all, {
      ...records,
      manuscripts: [{ id: 'm1', name: 'Book', docKeys: ['url:k0', newKey] }, manuscripts[1]],
      lastTrackedDocKey: newKey,
      writingTime: { [YESTERDAY]: { 'url:k0': { t: 1, o: 1, lt: 1, lo: 1 }, [newKey]: { t: 3, o: 4, lt: 1, lo: 2 } } },
      goalMetDays: { [newKey]: { [YESTERDAY]: true } },
    }, name);
    const calls = bridge.shell.calls.map((c) => c.name);
    assert.ok(calls.indexOf('ext_storage_update') < calls.lastIndexOf('documents'),
      `${name}: the move is done before the list is loaded again`);
  }
});

test('a new list tells the panel when the shown document changed', async () => {
  const a = info('/a/A.docx', 'docx');
  const b = info('/a/B.docx', 'docx');
  const tabOf = (d) => ({ id: 1, windowId: 1, active: true, status: 'complete', url: addressOf(d), title: d.name });
  const activated = ['activated', { tabId: 1, windowId: 1 }];
  const cases = [
    [a, b, [['updated', 1, { status: 'complete', url: addressOf(b) }, tabOf(b)], activated]],
    [a, a, [activated]],
    [a, null, []],
    [null, a, [['updated', 1, { status: 'complete', url: addressOf(a) }, tabOf(a)], activated]],
  ];
  for (const [before, after, expected] of cases) {
    const bridge = openDocuments({
      list: [a, b], active: before && before.path,
      files: { [a.path]: fileOf(a, 'x'), [b.path]: fileOf(b, 'y') },
    });
    const events = [];
    bridge.chrome.tabs.onUpdated.addListener((...args) => events.push(['updated', ...plain(args)]));
    bridge.chrome.tabs.onActivated.addListener((info) => events.push(['activated', plain(info)]));
    await bridge.clock.settle();
    bridge.state.active = after && after.path;
    bridge.shell.emit('documents-changed');
    await bridge.clock.settle();
    assert.deepEqual(events, expected, `${before && before.name} -> ${after && after.name}`);
  }
});

test('a refused drop is shown until the list changes', async () => {
  const bridge = openDocuments({ list: [] });
  await bridge.clock.settle();
  bridge.shell.emit('track-refused', 'notes.txt isn’t a document Quillbrook can count.');
  await bridge.clock.settle();
  assert.equal(bridge.barError(), 'notes.txt isn’t a document Quillbrook can count.');
  assert.ok(bridge.shell.argsOf('log_line').some((a) => a.line === 'error: notes.txt isn’t a document Quillbrook can count.'));
  bridge.shell.emit('documents-changed');
  await bridge.clock.settle();
  assert.equal(bridge.barError(), '');
});

test('a new tab opens a document in its editor, any other address in the browser', async () => {
  const book = info('/a/My Book.docx', 'docx');
  const help = 'https://quillbrook.invalid/help/?from=app-help&app=desktop';
  const cases = [
    [addressOf(book), {}, [['open_document', { path: book.path }]], ''],
    [help, {}, [['open_external', { url: help }]], ''],
    ['https://example.com/docx/%2Fa%2FMy%20Book.docx', {},
      [['open_external', { url: 'https://example.com/docx/%2Fa%2FMy%20Book.docx' }]], ''],
    [addressOf(book), { open_document: () => { throw 'Couldn\'t open /a/My Book.docx.'; } },
      [['open_document', { path: book.path }]], 'Couldn\'t open /a/My Book.docx.'],
  ];
  for (const [url, answers, expected, error] of cases) {
    const bridge = openDocuments({ list: [], answers });
    await bridge.clock.settle();
    await bridge.chrome.tabs.create({ url });
    const opened = bridge.shell.calls.filter((c) => c.name.startsWith('open_')).map((c) => [c.name, c.args]);
    assert.deepEqual(opened, expected, url);
    assert.equal(bridge.barError(), error, url);
  }
});

test('the panel reads other documents’ text and comments by their addresses', async () => {
  const shown = info('/a/Shown.docx', 'docx');
  const other = info('/a/Other.docx', 'docx');
  const lost = info('/a/Lost.docx', null);
  const bridge = openDocuments({
    list: [shown, other, lost], active: shown.path,
    files: {
      [shown.path]: fileOf(shown, 'shown text', { comments: [{ text: 'shown note', quote: 'q', by: 'Ann' }] }),
      [other.path]: fileOf(other, 'other\ntext', { comments: [{ text: 'other note', quote: 'r', by: 'Bo' }] }),
    },
  });
  await bridge.clock.settle();
  const readText = bridge.page.get('__quilmoReadDocText');
  const comments = bridge.page.get('__quilmoDocComments');
  const elsewhere = 'https://example.com/page';
  const cases = [
    [() => readText(addressOf(other)), 'other\ntext', { path: other.path }],
    [() => readText(elsewhere), null, null],
    [() => comments(), [{ text: 'shown note', quote: 'q', by: 'Ann' }], { path: shown.path }],
    [() => comments(addressOf(other)), [{ text: 'other note', quote: 'r', by: 'Bo' }], { path: other.path }],
    [() => comments(elsewhere), [], null],
  ];
  for (const [call, expected, read] of cases) {
    const before = bridge.shell.argsOf('read_document').length;
    assert.deepEqual(plain(await call()), expected);
    assert.deepEqual(bridge.shell.argsOf('read_document').slice(before), read ? [read] : []);
  }
  // A failure says the native side's words and whether the list has the document there.
  await assert.rejects(readText(addressOf(info('/a/Gone.docx', 'docx'))),
    (e) => e.why === '/a/Gone.docx isn\'t tracked.' && e.gone === true);
  bridge.state.files[other.path] = () => {
    throw 'The document couldn\u2019t be read.';
  };
  await assert.rejects(readText(addressOf(other)), (e) => e.why === 'The document couldn\u2019t be read.' && e.gone === false);
  bridge.state.files[lost.path] = () => {
    throw 'Quillbrook couldn\u2019t find /a/Lost.docx.';
  };
  await assert.rejects(readText(addressOf(lost)), (e) => e.why === 'Quillbrook couldn\u2019t find /a/Lost.docx.' && e.gone === true);
});
