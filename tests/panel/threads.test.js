'use strict';
// The dropped-threads rules: which handled things are settled and which
// moment is asked about next, where a term or moment falls among the
// columns, the lines findings and plans read as, a plan typed into the form,
// and what the record keeps of the writer's answers.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-analysis.js', 'ext/doc-state.js', 'ext/threads-rules.js']);
const fn = (name) => page.get(name);
const call = (name, ...args) => plain(fn(name)(...args));

const LOCKET = { word: 'locket', count: 6, moments: [{ said: 'She opened the locket.', w: 120 }, { said: 'He broke the locket.', w: 900 }, { said: 'The locket was buried.', w: 1500 }] };
const KEY = { word: 'key', count: 3, moments: [{ said: 'He turned the key.', w: 400 }] };

test('payoffs: a saved sentence still a moment is settled; an edited one is asked again; turned-down moments are skipped', () => {
  const rows = [
    [{}, { yes: [], open: [['locket', 'She opened the locket.'], ['key', 'He turned the key.']] }],
    [{ paid: { locket: 'He broke the locket.' } }, { yes: [['locket', 900]], open: [['key', 'He turned the key.']] }],
    // The payoff sentence was edited away: asked about again, from its first moment.
    [{ paid: { locket: 'He smashed the locket.' } }, { yes: [], open: [['locket', 'She opened the locket.'], ['key', 'He turned the key.']] }],
    // "Not this one" twice: the third moment is asked.
    [{ notPaid: { locket: ['She opened the locket.', 'He broke the locket.'] } }, { yes: [], open: [['locket', 'The locket was buried.'], ['key', 'He turned the key.']] }],
    // Every moment turned down: no payoff found.
    [{ notPaid: { key: ['He turned the key.'] }, ok: ['locket'] }, { yes: [], open: [['key', null]] }],
  ];
  for (const [threads, want] of rows) {
    const got = call('threadPayoffs', [LOCKET, KEY], threads);
    assert.deepEqual({ yes: got.yes.map((y) => [y.word, y.w]), open: got.open.map((o) => [o.word, o.moment && o.moment.said]) }, want,
      JSON.stringify(threads));
  }
});

test('terms and moments fall in the first column holding them; a moment\u2019s range stays inside its column', () => {
  const columns = [{ start: 0, end: 100 }, { start: 100, end: 250 }, { start: 250, end: 400 }];
  const rows = [[0, 0], [99, 0], [100, 1], [399, 2], [400, -1], [-1, -1]];
  for (const [w, col] of rows) assert.equal(fn('threadColumnAt')(columns, w), col, String(w));
  const ranges = [
    [columns[1], 150, { start: 140, end: 190 }],
    [columns[1], 104, { start: 100, end: 144 }],
    [columns[1], 230, { start: 220, end: 250 }],
  ];
  for (const [column, w, range] of ranges) assert.deepEqual(call('threadMomentRange', column, w), range, String(w));
});

test('a dropped or late finding\u2019s line, and the line when nothing drops', () => {
  const labels = ['Ch. 1', 'Ch. 2', 'Ch. 3', 'Ch. 4'];
  assert.equal(fn('threadFindingLine')({ kind: 'dropped', col: 1, share: 0.5 }, labels), 'Last seen in Ch. 2 of 4 (50% in).');
  assert.equal(fn('threadFindingLine')({ kind: 'late', col: 3, share: 0.75 }, labels), 'Only from Ch. 4 on: out of nowhere?');
  const rows = [
    [false, false, '\u2713 No dropped threads: none of your world\u2019s words drops away, and nothing turns up only at the end.'],
    [true, true, '\u2713 No dropped threads: none of your world\u2019s words, things you track or glossary words (apart from what you said is fine) drops away, and nothing turns up only at the end.'],
  ];
  for (const [own, fine, line] of rows) assert.equal(fn('threadNoneLine')(own, fine), line);
});

test('a planned setup and payoff reads as its finding says, and a plan with one chapter is checked for it alone', () => {
  const chapters = ['One', 'Two', 'Three'];
  const counts = { locket: [0, 2, 0], key: [1, 0, 3], ring: [0, 0, 0] };
  const rows = [
    [{ word: 'key', setup: 'One', payoff: 'Three' }, 'key: One \u2192 Three. \u2713 In One and Three.'],
    [{ word: 'locket', setup: '', payoff: 'Two' }, 'locket: \u2013 \u2192 Two. \u2713 In Two.'],
    [{ word: 'locket', setup: 'One', payoff: 'Two' }, 'locket: One \u2192 Two. Planned to be set up in One, but first named after it.'],
    [{ word: 'ring', setup: 'One', payoff: '' }, 'ring: One \u2192 \u2013. Planned to be set up in One, not mentioned there.'],
    [{ word: 'key', setup: 'One', payoff: 'Two' }, 'key: One \u2192 Two. Planned to pay off in Two, not mentioned there.'],
    [{ word: 'key', setup: 'Prologue', payoff: 'Two' }, 'key: Prologue \u2192 Two. A chapter planned isn\u2019t in the book now: plan it again.'],
    [{ word: 'sword', setup: 'One', payoff: '' }, 'sword: One \u2192 \u2013. Scan the book in Bird\u2019s Eye to check it.'],
  ];
  for (const [plan, line] of rows) {
    const [f] = fn('threadPlanFindings')([plan], chapters, (w) => counts[w]);
    assert.equal(fn('threadPlanLine')(f), line, JSON.stringify(plan));
  }
  assert.equal(fn('threadPlanLine')({ word: 'key', setup: '', payoff: '', says: 'ok' }), 'key: \u2013 \u2192 \u2013. \u2713 In the book.');
});

test('the plan form takes a word with a letter or digit and at least one chapter', () => {
  const rows = [
    [['  the   locket ', 'One', ''], { word: 'the locket', setup: 'One', payoff: '' }],
    [['locket', '', 'Two'], { word: 'locket', setup: '', payoff: 'Two' }],
    [['locket', '', ''], null],
    [['\u2013 ?', 'One', 'Two'], null],
    [['x'.repeat(70), 'One', ''], { word: 'x'.repeat(60), setup: 'One', payoff: '' }],
  ];
  for (const [args, plan] of rows) assert.deepEqual(call('threadPlanTyped', ...args), plan, JSON.stringify(args));
});

test('the record keeps fine words cut to 60 and the last 20 sentences turned down per thing', () => {
  const long = 'w'.repeat(70);
  const sentences = Array.from({ length: 25 }, (_, i) => `Sentence ${i + 1}.`);
  const kept = call('cleanStoryThreads', { ok: [`  ${long} `, 'locket', 'locket'], notPaid: { locket: sentences } });
  assert.deepEqual(kept.ok, ['w'.repeat(60), 'locket']);
  assert.deepEqual(kept.notPaid.locket, sentences.slice(5));
});

test('uses per column: one-word forms looked up, several words searched, in their case or any, by whole-word edges', () => {
  const text = 'The Wyrd came. wyrd again.\nThe Wyrds left. Wyrd laughed.\nWyrd_x and Wyrd-kin, the Old Road and the old road.';
  const ranges = [{ start: 0, end: 5 }, { start: 5, end: 10 }, { start: 10, end: 100 }];
  const rows = [
    [{ forms: ['Wyrd', 'Wyrds'], anyCase: false }, [1, 2, 1]],
    [{ forms: ['wyrd'], anyCase: true }, [2, 1, 1]],
    [{ forms: ['Old Road'], anyCase: false }, [0, 0, 1]],
    [{ forms: ['old road'], anyCase: true }, [0, 0, 2]],
    [{ track: 'road' }, [0, 0, 2]],
    [null, [0, 0, 0]],
  ];
  const got = call('threadColumnCounts', text, ranges, rows.map((r) => r[0]));
  rows.forEach(([entry, want], i) => assert.deepEqual(got[i], want, JSON.stringify(entry)));
});

// The page around the section, made small: the shown record, the matrix's
// columns and a worker that answers at once.
function threadsPage({ tracked, glossary, textColumns, parts = [], text = 'x', threads = null }) {
  const p = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-analysis.js', 'ext/doc-state.js', 'ext/glossary-places.js',
    'ext/threads-rules.js', 'ext/birds-eye.js', 'ext/threads.js']);
  p.context.__setup = { tracked, glossary, textColumns, parts, text, threads };
  p.run(`
    var currentDocKey = 'k'; var lastScannedDocKey = 'k'; var lastScannedManuscriptText = __setup.text;
    var lastCharacterCandidates = null; var redraws = 0;
    var docValues = { trackedCharacters: __setup.tracked, glossary: __setup.glossary, lastCharacterScanResult: { threads: __setup.threads } };
    function shownCharacters() { return docValues.trackedCharacters; }
    function trackedNames() { return shownCharacters().filter((n) => !isTrackedWord(n)); }
    function glossaryEntries() { return cleanGlossary(docValues.glossary); }
    function characterColumns() { return __setup.textColumns; }
    function textForKeys() { return null; }
    function lastScanText() { return null; }
    function savedCandidates() { return []; }
    function trackedPlacesNow() { return []; }
    function chapterPlacesInOrder() { return null; }
    function proseBookParts() { return __setup.parts; }
    function popupLoaded() { return false; }
    function renderCharacterMatrix() { redraws++; }
    function proseAway(name, msg, makeHere) { return Promise.resolve(makeHere()); }
  `);
  return p;
}

test('the matrix\u2019s own words: tracked words from the matrix, glossary words counted per scene and summed, a tracked name left out', async () => {
  const text = 'Wyrd one two three four. Five wyrds six seven eight. Nine ten Wyrd eleven twelve. Moonstones here and moonstone there.';
  const textColumns = [{ start: 0, end: 5 }, { start: 5, end: 10 }, { start: 10, end: 15 }, { start: 15, end: 100 }];
  const glossary = [{ word: 'NELL' }, { word: 'Wyrd', also: ['Wyrds'] }, { word: 'moonstone', also: ['moonstones'] }, { word: 'locket' }];
  // Two chapters of two scenes each, shown by chapter.
  const data = { segmentLabels: ['1a', '1b', '2a', '2b'], segmentChapters: ['One', 'One', 'Two', 'Two'], countsByName: { locket: [1, 0, 0, 0] } };
  const shown = { segmentLabels: ['One', 'Two'], colOf: [0, 0, 1, 1], countsByName: { Nell: [3, 1], locket: [1, 0] } };
  const rows = [
    [textColumns, { locket: [1, 0], Wyrd: [1, 1], moonstone: [0, 2] }],
    // The text's columns are not the matrix's: the glossary words are left out.
    [textColumns.slice(1), { locket: [1, 0] }],
  ];
  for (const [columns, want] of rows) {
    const p = threadsPage({ tracked: ['Nell', 'locket'], glossary, textColumns: columns, text });
    const items = () => plain(Object.fromEntries(p.get('threadItems')({ shown, data })));
    assert.deepEqual(items(), { locket: [1, 0] }, 'the glossary words wait for the worker');
    await new Promise((resolve) => setTimeout(resolve, 0));
    assert.deepEqual(items(), want, JSON.stringify(columns));
  }
});

test('by Bird\u2019s Eye\u2019s chapters: null without chapters or anything read; else the findings with chapter labels', () => {
  const threads = { terms: [{ name: 'Guild', count: 4, share: 0.2, w: 3 }], things: [] };
  assert.equal(threadsPage({ tracked: [], glossary: [], textColumns: [], parts: [], threads }).get('threadsByChapter')(true), null);
  const unread = threadsPage({ tracked: [], glossary: [], textColumns: [], parts: [{ label: 'One', start: 0, end: 5 }], text: null });
  assert.equal(unread.get('threadsByChapter')(true), null);
  const parts = [{ label: 'One', start: 0, end: 5 }, { label: 'Two', start: 5, end: 9 }, { label: 'Three', start: 9, end: null }];
  const p = threadsPage({ tracked: ['locket'], glossary: [], textColumns: [], parts, text: 'The locket fell. A locket. Nothing else here. Not at all. The end.' });
  const got = plain(p.get('threadsByChapter')(false));
  assert.deepEqual(got.found.labels, ['One', 'Two', 'Three']);
  assert.deepEqual(got.found.findings.map((f) => [f.name, f.kind, f.label]), [['locket', 'dropped', 'One']]);
  assert.deepEqual(got.payoffs, []);
});
