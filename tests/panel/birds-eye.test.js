'use strict';
// Bird's Eye's chapters and scenes: chapter lines, finding chapters and
// breaks in a document's blocks, the chapters and scenes made from markers,
// what a scan's finds become within the marker limit, the card's words, and
// the character matrix's columns.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

let clock = 1_700_000_000_000;
const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/birds-eye.js'], { now: () => clock });
const fn = (name) => page.get(name);
const call = (name, ...args) => plain(fn(name)(...args));

test('chapter lines: the numbered forms, the languages, prologues and the one-word title', () => {
  const cases = [
    ['Chapter 1', true],
    ['chapter 12: The Storm', true],
    ['CHAPTER XIV', true],
    ['Chapter Twenty One', true],
    ['Chapter twenty-one', true],
    ['Chap. 3', true],
    ['Part Two \u2013 Home', true],
    ['Book 3 . The Sea', true],
    ['Hoofdstuk drie', true],
    ['Kapitel f\u00FCnf', true],
    ['Chapitre deux: La mer', true],
    ['Cap\u00EDtulo cuatro', true],
    ['Libro 2 \u2014 El mar', true],
    ['Chapter 2024', true],
    ['Chapter 12345', false],
    ['Chapter 1 2', true],
    ['Prologue', true],
    ['Epilogue: Ten years on', true],
    ['Pr\u00F3logo', true],
    ['Interlude', true],
    ['Prologues are hard to write.', false],
    // Roman numerals: well formed up to mmm, never followed by a letter.
    ['Part MMM', true],
    ['Part MMMM', false],
    ['Part IIII', false],
    ['Part IC', false],
    ['Book Mark', false],
    ['Chapter XLIX', true],
    // Prose is not a chapter line.
    ['Part of me wanted to stay.', false],
    ['Part I agree.', false],
    ['Part two began.', false],
    ['Chapter', false],
    ['The chapter 3 was long', false],
    // One more word: with a capital and no closing mark.
    ['Chapter 3 Rain', true],
    ['Chapter 3 rain', false],
    ['Chapter 3 Rain.', false],
    ['Chapter 3 Rain!', false],
    ['Chapter 3 Rain\u2026', false],
    ['Chapter 3 Rain falls', false],
    ['Chapter Nineteen Ghosts', true],
    ['', false],
    [`Chapter 1: ${'x'.repeat(130)}`, false],
  ];
  for (const [line, want] of cases) assert.equal(fn('isChapterLine')(line), want, line);
});

const block = (text, pos, more = {}) => ({
  text, level: null, size: 12, bold: false, center: false, pos, bodyBefore: pos, words: text.split(/\s+/).length, ...more,
});

test('finding chapters and breaks in a document\'s blocks', () => {
  const cases = [
    ['a title and subtitle in a larger font at the top only: no chapter style', {
      bodySize: 12,
      blocks: [block('The Long Road', 0, { size: 24, bodyBefore: 0 }), block('A Novel', 3, { size: 24, bodyBefore: 0 })],
    }, []],
    ['a first chapter title at the top that recurs is the chapter style', {
      bodySize: 12,
      blocks: [
        block('The Storm', 0, { level: 1, bodyBefore: 0 }), block('The Calm', 900, { level: 1 }), block('Aftermath', 1800, { level: 1 }),
      ],
    }, [['chapter', 'The Storm', 0], ['chapter', 'The Calm', 900], ['chapter', 'Aftermath', 1800]]],
    ['a size 1.25 times the body is a style; a smaller one is not', {
      bodySize: 12,
      blocks: [block('North', 100, { size: 15 }), block('South', 800, { size: 15 }), block('East', 900, { size: 14 }), block('West', 950, { size: 14 })],
    }, [['chapter', 'North', 100], ['chapter', 'South', 800]]],
    ['bold and centred lines recur as the chapter style', {
      bodySize: 12,
      blocks: [block('Morning', 10, { bold: true, center: true }), block('Evening', 500, { bold: true, center: true })],
    }, [['chapter', 'Morning', 10], ['chapter', 'Evening', 500]]],
    ['headings of two levels: chapters and scenes', {
      bodySize: 12,
      blocks: [
        block('One', 0, { level: 1, bodyBefore: 0 }), block('The farm', 40, { level: 2 }), block('The road', 300, { level: 2 }),
        block('Two', 600, { level: 1 }), block('The sea', 640, { level: 2 }),
      ],
    }, [['chapter', 'One', 0], ['scene', 'The farm', 40, false], ['scene', 'The road', 300, false],
      ['chapter', 'Two', 600], ['scene', 'The sea', 640, false]]],
    ['each kind of break; a heading style of more than 20 words is none', {
      bodySize: 12,
      blocks: [
        block('***', 50), block('\u2766', 90), block('# # #', 120), block('\u2014\u2014', 150), { divider: true, pos: 200 },
        block('A long line of text that is far too long to be a break ***', 220),
        block(`Heading ${'word '.repeat(20)}`, 260, { level: 1, words: 21 }),
      ],
    }, [['scene', '***', 50, true], ['scene', '\u2766', 90, true], ['scene', '# # #', 120, true], ['scene', '\u2014\u2014', 150, true],
      ['scene', '***', 200, true]]],
    ['a break at a chapter only separates chapters; two finds of one type at one position keep the first', {
      bodySize: 12,
      blocks: [block('***', 500), block('Chapter 2', 500), block('Chapter Two', 500), block('* * *', 700)],
    }, [['chapter', 'Chapter 2', 500], ['scene', '* * *', 700, true]]],
    ['chapter lines of more than 10 words are not chapters', {
      bodySize: 12,
      blocks: [block('Chapter 1: the night the river came up over the old mill road', 0, { bodyBefore: 0 })],
    }, []],
  ];
  for (const [name, answer, want] of cases) {
    const got = call('classifyBlocks', answer).map((h) => (h.type === 'scene' ? [h.type, h.label, h.wordCount, h.symbol] : [h.type, h.label, h.wordCount]));
    assert.deepEqual(got, want, name);
  }
});

test('the writer\'s own break line is a break, and a divider takes its label', () => {
  const answer = { bodySize: 12, blocks: [block('~ ~ ~ x', 40), { divider: true, pos: 90 }, block('x', 120)] };
  assert.deepEqual(call('classifyBlocks', answer, '~ ~ ~ x').map((h) => [h.label, h.wordCount]), [['~ ~ ~ x', 40], ['~ ~ ~ x', 90]]);
});

test('the text before the first chapter', () => {
  const at = (n) => [{ type: 'chapter', label: 'Chapter One', wordCount: n }, { type: 'scene', label: '***', wordCount: n + 10, symbol: true }];
  const cases = [
    ['first chapter at 0', at(0), '', ['Chapter One']],
    ['49 words before it', at(49), '', ['Chapter One']],
    ['50 words before it', at(50), '', ['Opening', 'Chapter One']],
    ['a title names the text before it', at(10), 'The Long Road', ['The Long Road', 'Chapter One']],
    ['a title with the first chapter at 0', at(0), 'The Long Road', ['Chapter One']],
    ['nothing found stays nothing', [], 'The Long Road', []],
  ];
  for (const [name, headings, title, want] of cases) {
    const got = call('withTitleChapter', headings, title);
    assert.deepEqual(got.filter((h) => h.type === 'chapter').map((h) => h.label), want, name);
    if (got.length > headings.length) assert.equal(got[0].wordCount, 0, name);
  }
});

const chapter = (label, wordCount, more = {}) => ({ id: `c${wordCount}`, type: 'chapter', label, wordCount, source: 'heading', ...more });
const scene = (label, wordCount, more = {}) => ({ id: `s${wordCount}`, type: 'scene', label, wordCount, source: 'heading', ...more });

test('chapter segments: a trailing open stretch, the last chapter following the total, same names told apart', () => {
  const cases = [
    ['no markers', [], 500, []],
    ['an open stretch after the last chapter', [chapter('Two', 900), chapter('One', 400)], 1200, [
      { label: 'One', title: 'One', start: 0, end: 400, open: false },
      { label: 'Two', title: 'Two', start: 400, end: 900, open: false },
      { label: null, title: null, start: 900, end: 1200, open: true },
    ]],
    ['the last chapter of a scan ends at the total', [chapter('One', 400), chapter('Two', 900, { toEnd: true })], 1200, [
      { label: 'One', title: 'One', start: 0, end: 400, open: false },
      { label: 'Two', title: 'Two', start: 400, end: 1200, open: false },
    ]],
    ['a total below the last chapter\'s place', [chapter('One', 400, { toEnd: true })], 300, [
      { label: 'One', title: 'One', start: 0, end: 400, open: false },
    ]],
    ['two chapters named Ada', [chapter('Ada', 100), chapter('Ada', 200), chapter('Bo', 300), chapter('Ada', 400)], 400, [
      { label: 'Ada', title: 'Ada', start: 0, end: 100, open: false },
      { label: 'Ada (2)', title: 'Ada', start: 100, end: 200, open: false },
      { label: 'Bo', title: 'Bo', start: 200, end: 300, open: false },
      { label: 'Ada (3)', title: 'Ada', start: 300, end: 400, open: false },
    ]],
  ];
  for (const [name, markers, total, want] of cases) assert.deepEqual(call('chapterSegmentsOf', markers, total), want, name);
});

test('scene segments: the opening stretch, numbered breaks, headings and an open chapter', () => {
  const ada = { label: 'Ada', start: 100, end: 1000, open: false };
  const open = { label: null, start: 1000, end: 1500, open: true };
  const row = (s) => [s.label, s.start, s.end, s.kind, s.heading, s.open];
  const cases = [
    ['no scene markers: no scenes', ada, [scene('***', 1200, { symbol: true })], {}, []],
    ['24 opening words fold into the first break', ada, [scene('***', 124, { symbol: true }), scene('***', 500, { symbol: true })], {}, [
      ['Ada \u2013 Scene 1', 100, 500, 'break', null, false], ['Ada \u2013 Scene 2', 500, 1000, 'break', null, false],
    ]],
    ['25 opening words are a scene of their own', ada, [scene('***', 125, { symbol: true }), scene('***', 500, { symbol: true })], {}, [
      ['Ada \u2013 Scene 1', 100, 125, 'opening', null, false], ['Ada \u2013 Scene 2', 125, 500, 'break', null, false],
      ['Ada \u2013 Scene 3', 500, 1000, 'break', null, false],
    ]],
    ['a heading 10 words after the chapter\'s start takes the chapter\'s start', ada, [scene('The farm', 110, { symbol: false })], {}, [
      ['The farm', 100, 1000, 'heading', 'The farm', false],
    ]],
    ['headings after an opening stretch', ada, [scene('The farm', 400), scene('The road', 700)], {}, [
      ['Ada \u2013 Opening', 100, 400, 'opening', null, false], ['The farm', 400, 700, 'heading', 'The farm', false],
      ['The road', 700, 1000, 'heading', 'The road', false],
    ]],
    ['the custom break line numbers the scenes', ada, [scene('@@', 300), scene('The road', 700)], { custom: '@@' }, [
      ['Ada \u2013 Scene 1', 100, 300, 'opening', null, false], ['Ada \u2013 Scene 2', 300, 700, 'break', null, false],
      ['The road', 700, 1000, 'heading', 'The road', false],
    ]],
    ['an open chapter\'s last scene is open; it is named by the open label', open, [scene('***', 1200, { symbol: true })], { openLabel: 'Coda' }, [
      ['Coda \u2013 Scene 1', 1000, 1200, 'opening', null, false], ['Coda \u2013 Scene 2', 1200, 1500, 'break', null, true],
    ]],
    ['an open chapter without a label is untitled', open, [scene('***', 1010, { symbol: true })], {}, [
      ['Untitled chapter \u2013 Scene 1', 1000, 1500, 'break', null, true],
    ]],
  ];
  for (const [name, seg, markers, how, want] of cases) assert.deepEqual(call('sceneSegmentsOf', seg, markers, how).map(row), want, name);
});

test('every chapter\'s scenes in one sweep match each chapter\'s own', () => {
  const markers = [chapter('One', 400), chapter('Two', 900), scene('***', 50, { symbol: true }), scene('***', 400, { symbol: true }),
    scene('***', 650, { symbol: true }), scene('***', 1000, { symbol: true }), scene('Hall', 899)];
  const segments = fn('chapterSegmentsOf')(markers, 1100);
  const all = plain(fn('sceneSegmentsOfAll')(segments, markers, {}));
  assert.deepEqual(all, plain(segments.map((seg) => fn('sceneSegmentsOf')(seg, markers, {}))));
  assert.deepEqual(all.map((list) => list.length), [2, 3, 2]);
  for (const [i, list] of all.entries()) {
    assert.equal(list[0].start, segments[i].start);
    assert.equal(list[list.length - 1].end, segments[i].end);
  }
});

test('the shown document\'s chapters and scenes come from its record', () => {
  page.context.docValues = {
    chapterMarkers: [chapter('One', 400), chapter('Two', 900, { toEnd: true }), scene('***', 600, { symbol: true })],
    openChapterLabel: null,
  };
  const segments = fn('buildChapterSegments')(1000);
  assert.deepEqual(plain(segments).map((s) => [s.label, s.start, s.end]), [['One', 0, 400], ['Two', 400, 1000]]);
  assert.deepEqual(plain(fn('buildSceneSubSegments')(segments[1])).map((s) => s.label), ['Two \u2013 Scene 1', 'Two \u2013 Scene 2']);
  assert.deepEqual(plain(fn('buildSceneSubSegments')(segments[1], [])), []);
  page.context.docValues = null;
  assert.deepEqual(plain(fn('buildChapterSegments')(1000)), []);
});

test('a scan\'s finds become markers; ids made in one millisecond are all different', () => {
  const headings = [
    { type: 'chapter', label: 'Opening', wordCount: 0 }, { type: 'chapter', label: 'One', wordCount: 200 },
    { type: 'scene', label: '***', wordCount: 500, symbol: true }, { type: 'chapter', label: 'Two', wordCount: 900 },
    { type: 'scene', label: 'The sea', wordCount: 950, symbol: false },
  ];
  const taken = page.run("new Set(['mk1700000000000500'])");
  const made = call('markersFromHeadings', headings, 1200, '2024-05-01', taken);
  assert.deepEqual(made.map((m) => [m.type, m.label, m.wordCount, m.toEnd === true, m.symbol, m.source, m.date]), [
    ['chapter', 'Opening', 200, false, undefined, 'heading', '2024-05-01'],
    ['chapter', 'One', 900, false, undefined, 'heading', '2024-05-01'],
    ['scene', '***', 500, false, true, 'heading', '2024-05-01'],
    ['chapter', 'Two', 1200, true, undefined, 'heading', '2024-05-01'],
    ['scene', 'The sea', 950, false, false, 'heading', '2024-05-01'],
  ]);
  assert.equal(new Set(made.map((m) => m.id)).size, made.length);
  assert.ok(made.every((m) => taken.has(m.id) && m.id !== 'mk1700000000000500'));
  const many = Array.from({ length: 2000 }, (_, i) => ({ type: 'scene', label: '***', wordCount: i, symbol: true }));
  assert.equal(new Set(call('markersFromHeadings', many, 2000, '2024-05-01').map((m) => m.id)).size, 2000);

  const ids = page.run('new Set()');
  const makeMarkerId = fn('makeMarkerId');
  for (let i = 0; i < 3000; i++) assert.match(makeMarkerId(ids), /^mk1700000000000\d+$/);
  assert.equal(ids.size, 3000);
});

test('a quiet scan finding the same places changes nothing', () => {
  const old = [chapter('One', 400), chapter('Two', 900, { toEnd: true }), scene('***', 600, { symbol: true }),
    { ...chapter('Mine', 100), source: 'manual' }];
  const again = [{ ...scene('***', 600, { symbol: true }), id: 'other' }, { ...chapter('Two', 1500, { toEnd: true }), id: 'x' }, chapter('One', 400)];
  assert.equal(fn('sameScanPlaces')(again, old), true);
  assert.equal(fn('sameScanPlaces')([chapter('One', 401), again[0], again[1]], old), false);
  assert.equal(fn('sameScanPlaces')([{ ...again[0], symbol: false }, again[1], again[2]], old), false);
});

test('at most 3,000 markers: the writer\'s kept, then the scan\'s chapters, then its breaks', () => {
  const own = (n) => Array.from({ length: n }, (_, i) => ({ ...chapter(`Mine ${i}`, i), source: 'manual' }));
  const found = (chapters, breaks) => [
    ...Array.from({ length: chapters }, (_, i) => chapter(`C${i}`, i * 10 + 5)),
    ...Array.from({ length: breaks }, (_, i) => scene('***', i * 10 + 7, { symbol: true })),
  ];
  const cases = [
    ['everything fits at 3,000', own(10), found(990, 2000), 3000, 0, 0, ''],
    ['one break over', own(10), found(990, 2001), 3000, 0, 1,
      ' Bird\u2019s Eye keeps 3,000 markers, so the last 1 scene break was left out.'],
    ['chapters and breaks over', own(2990), found(12, 5), 3000, 2, 5,
      ' Bird\u2019s Eye keeps 3,000 markers, so the last 2 chapters and the last 5 scene breaks were left out.'],
    ['the writer\'s own past the limit are all kept', own(3005), found(1, 0), 3005, 1, 0,
      ' Bird\u2019s Eye keeps 3,000 markers, so the last 1 chapter was left out.'],
  ];
  for (const [name, mine, detected, size, chapters, breaks, text] of cases) {
    const kept = fn('keepMarkers')(mine, detected);
    assert.equal(kept.markers.length, size, name);
    assert.deepEqual([kept.leftChapters, kept.leftBreaks], [chapters, breaks], name);
    assert.ok(mine.every((m) => kept.markers.includes(m)), name);
    assert.equal(fn('leftOutText')(kept.leftChapters, kept.leftBreaks), text, name);
  }
  // The room left goes to the book's first chapters, then the first breaks.
  const kept = plain(fn('keepMarkers')(own(2995), found(3, 4)).markers.slice(2995).map((m) => m.label + m.wordCount));
  assert.deepEqual(kept, ['C05', 'C115', 'C225', '***7', '***17']);
});

test('the Scan now status line', () => {
  const cases = [
    [{ mode: 'auto', chapters: 1, breaks: 0 }, 'Detected 1 chapter.'],
    [{ mode: 'auto', chapters: 12, breaks: 3 }, 'Detected 12 chapters and 3 scene breaks.'],
    [{ mode: 'auto', chapters: 3000, breaks: 1, leftBreaks: 1 },
      'Detected 3,000 chapters and 1 scene break. Bird\u2019s Eye keeps 3,000 markers, so the last 1 scene break was left out.'],
    [{ mode: 'fallback', headings: 4 }, 'No chapters detected automatically \u2013 used your heading settings instead: found 4 headings.'],
    [{ mode: 'fallback', headings: 0, keptOld: true },
      'No chapters or scene breaks found \u2013 try \u201CSet by heading level\u201D to pick which headings to use. Your chapters and scenes from the last scan are kept.'],
    [{ mode: 'manual', headings: 1 }, 'Found 1 heading \u2013 markers updated.'],
    [{ mode: 'manual', headings: 0 }, 'No Heading 1/Heading 2 styles found in this document.'],
    [{ mode: 'manual', headings: 0, keptOld: true },
      'No Heading 1/Heading 2 styles found in this document. Your chapters and scenes from the last scan are kept.'],
  ];
  for (const [scan, text] of cases) assert.equal(fn('scanStatusText')(scan), text, JSON.stringify(scan));
});

test('the coverage line and a marker row\'s day and words', () => {
  const markers = [chapter('One', 400), chapter('Two', 900)];
  const coverage = [
    [markers, 0, null, ''],
    [markers, 900, null, 'All 900 words are covered by a Chapter marker'],
    [markers, 12400, null, '11,500 of 12,400 words not yet marked (since your last Chapter marker)'],
    [markers, 1000, ' Coda ', '100 of 1,000 words are in \u201CCoda\u201D \u2013 no marker yet since there\u2019s no heading after it to close it out'],
    [[chapter('One', 400, { toEnd: true })], 1000, null, 'All 1,000 words are covered by a Chapter marker'],
    [[], 50, null, '50 of 50 words not yet marked (since your last Chapter marker)'],
  ];
  for (const [list, total, open, text] of coverage) assert.equal(fn('markerCoverageText')(list, total, open), text, `${total} ${open}`);

  const rows = [
    [chapter('Two', 900, { date: '2024-05-01' }), 400, 1000, '1 May \u00B7 500 words'],
    [chapter('Two', 900, { date: '2024-05-01', toEnd: true }), 400, 1000, '1 May \u00B7 600 words (to the end of the manuscript)'],
    [chapter('Two', 300, { date: '2024-5-1' }), 400, 1000, '0 words'],
    [chapter('Two', 401, { date: 'soon' }), 400, 1000, '1 word'],
    [scene('***', 1234, { date: '2024-12-25' }), 0, 2000, '25 Dec \u00B7 starts at word 1,234'],
  ];
  for (const [marker, start, total, text] of rows) assert.equal(fn('markerRowLine')(marker, start, total, 'en-GB'), text, text);
  assert.equal(fn('markerDayText')('2024-05-01', 'en-US'), 'May 1');
});

test('the character matrix: the chapter at a word, a chapter\'s scene columns, columns by chapter', () => {
  const parts = [{ start: 0, end: 100 }, { start: 100, end: 100 }, { start: 100, end: 250 }, { start: 250, end: null }];
  const at = [[0, 0], [99, 0], [100, 2], [249, 2], [250, 3], [1e9, 3], [-1, -1]];
  for (const [w, want] of at) assert.equal(fn('chapterAtWord')(parts, w), want, String(w));
  const closed = parts.slice(0, 3);
  assert.equal(fn('chapterAtWord')(closed, 250), -1);
  assert.equal(fn('chapterAtWord')([], 5), -1);

  const data = {
    segmentLabels: ['Opening', 'One \u2013 Scene 1', 'One \u2013 Scene 2', 'Two'],
    segmentChapters: ['Opening', 'One', 'One', 'Two'],
    countsByName: { Ada: [1, 2, 3, 4], Bo: [0, 5, 0, 1] },
    narrCountsByName: { Ada: [1, 1, 1, 1] },
    segmentRanges: [{ start: 0, end: 50 }, { start: 50, end: 300 }, { start: 300, end: 700 }, { start: 700, end: 900 }],
  };
  assert.deepEqual(call('scenesInChapter', data, 'One'), ['One \u2013 Scene 1', 'One \u2013 Scene 2']);
  assert.deepEqual(call('scenesInChapter', data, 'Two'), []);
  assert.deepEqual(call('scenesInChapter', { segmentLabels: ['A', 'B'] }, 'A'), []);

  const merged = call('aggregateMatrixColumns', data, false);
  assert.deepEqual(merged.segmentLabels, ['Opening', 'One', 'Two']);
  assert.deepEqual(merged.countsByName, { Ada: [1, 5, 4], Bo: [0, 5, 1] });
  assert.deepEqual(merged.narrCountsByName, { Ada: [1, 2, 1] });
  assert.deepEqual(merged.segmentRanges, [{ start: 0, end: 50 }, { start: 50, end: 700 }, { start: 700, end: 900 }]);
  assert.deepEqual(merged.colOf, [0, 1, 1, 2]);
  assert.deepEqual(merged.segmentIsScene, [false, false, false]);

  const each = call('aggregateMatrixColumns', data, true);
  assert.deepEqual(each.segmentLabels, data.segmentLabels);
  assert.deepEqual(each.segmentIsScene, [false, true, true, false]);
  assert.deepEqual(each.countsByName, data.countsByName);
  assert.deepEqual(each.colOf, [0, 1, 2, 3]);
  // Older saves have no chapter per column: every column is its own chapter.
  assert.deepEqual(call('aggregateMatrixColumns', { segmentLabels: ['A', 'A'], countsByName: { X: [1, 2] } }, false).countsByName, { X: [3] });
});

test('the text\'s shape counts break lines and chapter lines', () => {
  const cases = [
    ['', '0:0'],
    ['Chapter 1\nShe ran.\n\n***\nHe stayed.\n* * *\nChapter Two: Home\n', '2:2'],
    [`Chapter 1: ${'a '.repeat(40)}\n   \nPart of me wanted to stay.`, '0:0'],
    ['Prologue\n\u2014\nEpilogue', '1:2'],
  ];
  for (const [text, shape] of cases) assert.equal(fn('textShape')(text), shape, text);
});
