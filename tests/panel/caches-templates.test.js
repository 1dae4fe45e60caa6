'use strict';
// Stored caches checked against their type templates: the template rules
// themselves, the saved check report and the saved character scan, good
// and broken.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');
const { goodProseReport, goodScan } = require('./fixtures/stored-records.js');

const SCRIPTS = ['ext/stats.js', 'ext/doc-state.js', 'ext/util.js'];
const page = loadPage(SCRIPTS, { globals: { PROSE_CHECKS_VERSION: 21 } });
const fn = (name) => page.get(name);

test('values against templates', () => {
  const stored = (text) => JSON.parse(text);
  const cases = [
    // [value, template, as a list item, fits]
    [5, 0, false, true],
    [null, 0, false, true],
    [null, 0, true, false],
    ['5', 0, false, false],
    [Infinity, 0, false, false],
    ['a', '', false, true],
    [null, '', true, false],
    [true, false, false, true],
    [1, false, false, false],
    // a part no template names
    [1, undefined, false, true],
    ['a', undefined, true, true],
    [null, undefined, false, true],
    [null, undefined, true, false],
    [{}, undefined, false, false],
    [[], undefined, false, false],
    // lists
    [null, [0], false, true],
    [null, [0], true, false],
    [[1, 'a', {}], [], false, true],
    [[1, 2], [0], false, true],
    [[1, null], [0], false, false],
    [[['a', 1], ['b', 2]], [['', 0]], false, true],
    [['a', 1, 2], ['', 0], false, true],
    [['a', 1, 'b'], ['', 0], false, false],
    ['x', [0], false, false],
    [{}, [0], false, false],
    // nullable items
    [[null, [1, 2]], [{ '?': [0] }], false, true],
    [[['a']], [{ '?': [0] }], false, false],
    // objects
    [{ a: 1, b: 'x' }, {}, false, true],
    [{ a: {} }, {}, false, false],
    [null, {}, false, true],
    [null, {}, true, false],
    [null, { '!': [] }, false, false],
    [[], {}, false, false],
    [{}, { '!': ['a'], a: 0 }, false, false],
    [{ a: null }, { '!': ['a'], a: 0 }, false, false],
    [{ a: 1 }, { '!': ['a'], a: 0 }, false, true],
    [{ a: undefined, b: 2 }, { b: 0 }, false, true],
    [{ x: 1, y: 'a' }, { '*': 0 }, false, false],
    [{ x: 1, y: null }, { '*': 0 }, false, true],
    [{ '!': 1, '*': 2 }, { '*': 0 }, false, true],
    [stored('{"__proto__": 1}'), { '*': 0 }, false, false],
    [{ constructor: 1, prototype: 2 }, { '*': 0 }, false, true],
  ];
  for (const [value, template, isItem, fits] of cases) {
    assert.equal(fn('cacheFits')(value, template, isItem), fits,
      `${JSON.stringify(value)} against ${JSON.stringify(template)}${isItem ? ' as an item' : ''}`);
  }
});

test('a saved check report of this version that fits is read as it is', () => {
  const report = goodProseReport();
  assert.equal(fn('currentProseResult')(report), report);
  assert.equal(fn('proseResultFits')(report), true);
});

test('a broken or outdated report reads as none', () => {
  const cases = [
    ['another version', (r) => { r.checksVersion = 22; }, false],
    ['a rules file\'s version', (r) => { r.checksVersion = '21+r7'; }, false],
    ['no version', (r) => { delete r.checksVersion; }, false],
    ['a count as text', (r) => { r.adverbs.total = '12'; }, false],
    ['a check missing', (r) => { delete r.grammar; }, true],
    ['a check null', (r) => { r.grammar = null; }, true],
    ['a check that is a number', (r) => { r.grammar = 3; }, false],
    ['a check that could not run, with why', (r) => { r.grammar = { unavailable: 'the grammar data couldn\u2019t be read' }; }, true],
    ['another check that could not run, with why', (r) => { r.spellCheck = { unavailable: 'spell/words-en.txt: status 404' }; }, true],
    ['a check that could not run, its reason a number', (r) => { r.spellCheck = { unavailable: 404 }; }, false],
    ['a check that could not run, its reason null', (r) => { r.grammar = { unavailable: null }; }, false],
    ['a check that could not run, holding an object', (r) => { r.grammar = { unavailable: 'x', total: { n: 1 } }; }, false],
    ['the word count missing', (r) => { delete r.wordCount; }, false],
    ['a required part of a check missing', (r) => { delete r.adverbs.tries; }, false],
    ['a list item null', (r) => { r.adverbs.top = [null]; }, false],
    ['a pair of the wrong types', (r) => { r.adverbs.top = [['quickly', '3']]; }, false],
    ['a pair holding more numbers', (r) => { r.adverbs.top = [['quickly', 3, 4]]; }, true],
    ['an extra part holding a number', (r) => { r.fromNewerVersion = 5; }, true],
    ['an extra part holding null', (r) => { r.fromNewerVersion = null; }, true],
    ['an extra part holding an object', (r) => { r.fromNewerVersion = { total: 1 }; }, false],
    ['an extra part holding a list', (r) => { r.fromNewerVersion = [1]; }, false],
    ['an optional check left out', (r) => { delete r.outOfTime; delete r.scannedAt; }, true],
    ['an optional check as an object', (r) => { r.olderWords = { total: 1, items: {}, readers: 2, age: 9, words: 40 }; }, true],
    ['a map holding a text', (r) => { r.telling.items.felt = 'two'; }, false],
    ['a map of lists holding a number', (r) => { r.crutch.forms.just = 1; }, false],
    ['a style text null', (r) => { r.dashes.style = null; }, true],
    ['a flag as text', (r) => { r.headHops.omniscient = 'no'; }, false],
    ['a map keyed "__proto__"', (r) => { r.telling.items = JSON.parse('{"__proto__": 1}'); }, false],
    ['a chapter row without a label', (r) => { r.pacing.chapters = [{ words: 10 }]; }, true],
    ['a chapter row that is a text', (r) => { r.pacing.chapters = ['Chapter One']; }, false],
  ];
  for (const [name, change, fits] of cases) {
    const report = goodProseReport();
    change(report);
    const isVersionCase = name.includes('version');
    assert.equal(fn('currentProseResult')(report), fits ? report : null, name);
    if (!isVersionCase) assert.equal(fn('proseResultFits')(report), fits, `${name}: fits`);
  }
  for (const notAReport of [null, 'report', [goodProseReport()], 21]) {
    assert.equal(fn('currentProseResult')(notAReport), null, JSON.stringify(notAReport));
    assert.equal(fn('proseResultFits')(notAReport), false);
  }
});

test('a page without the checks\' version reads no report', () => {
  const bare = loadPage(SCRIPTS);
  assert.equal(bare.get('currentProseResult')(goodProseReport()), null);
});

test('a good character scan is read as it is', () => {
  const scan = goodScan();
  assert.equal(fn('cleanScan')(scan), scan);
  assert.deepEqual(plain(scan), goodScan(), 'the stored scan is not changed');
});

test('a broken character scan loses only the parts that do not fit', () => {
  const STATS = ['chapterDialogueStats', 'chapterStyleStats'];
  const cases = [
    // [name, change, parts gone, change expected in what is kept]
    ['places as a text', (s) => { s.places = 'Mill'; }, ['places']],
    ['a candidate without a name', (s) => { s.candidates.push({ count: 2 }); }, ['candidates']],
    ['a candidate named null', (s) => { s.candidates.push({ name: null }); }, ['candidates']],
    ['segment words as texts', (s) => { s.segmentWords = ['600']; }, ['segmentWords']],
    ['mention spots with a text', (s) => { s.spotsByName.Ada = ['x']; }, ['spotsByName']],
    ['threads without things', (s) => { s.threads = { terms: [] }; }, ['threads']],
    ['a moment without its list', (s) => { s.threads.things[0].moments = null; }, ['threads']],
    ['an extra part holding an object', (s) => { s.fromNewerVersion = { a: 1 }; }, ['fromNewerVersion']],
    ['style statistics lacking a chapter of the dialogue statistics',
      (s) => { delete s.chapterStyleStats['Chapter Two']; }, STATS],
    ['dialogue statistics alone', (s) => { delete s.chapterStyleStats; }, STATS],
    ['style statistics alone', (s) => { delete s.chapterDialogueStats; }, STATS],
    ['style statistics null', (s) => { s.chapterStyleStats = null; }, STATS],
    ['a chapter\'s style without its adverbs', (s) => { delete s.chapterStyleStats['Chapter Two'].adverbPer1000; }, STATS],
    ['dialogue statistics holding a text', (s) => { s.chapterDialogueStats['Chapter One'].dialoguePct = '16'; }, STATS],
  ];
  for (const [name, change, gone] of cases) {
    const stored = goodScan();
    change(stored);
    const before = JSON.stringify(stored);
    const cleaned = plain(fn('cleanScan')(stored));
    const expected = goodScan();
    for (const part of gone) delete expected[part];
    assert.deepEqual(cleaned, expected, name);
    assert.equal(JSON.stringify(stored), before, `${name}: the stored scan is not changed`);
  }
});

test('a chapter whose shape does not fit loses only its shape', () => {
  const cases = [
    ['shape without modes', (shape) => { delete shape.modes; }],
    ['modes null', (shape) => { shape.modes = null; }],
    ['a mode as text', (shape) => { shape.modes.action = '30'; }],
  ];
  for (const [name, change] of cases) {
    const stored = goodScan();
    change(stored.chapterStyleStats['Chapter One'].shape);
    const cleaned = plain(fn('cleanScan')(stored));
    const expected = goodScan();
    delete expected.chapterStyleStats['Chapter One'].shape;
    assert.deepEqual(cleaned, expected, name);
  }
});

test('a scan that is no object reads as none; one already read comes back at once', () => {
  for (const notAScan of [null, undefined, 'scan', 5, [goodScan()]]) assert.equal(fn('cleanScan')(notAScan), null);
  const stored = goodScan();
  stored.places = 'Mill';
  const cleaned = fn('cleanScan')(stored);
  assert.notEqual(cleaned, stored);
  assert.equal(fn('cleanScan')(cleaned), cleaned);
});
