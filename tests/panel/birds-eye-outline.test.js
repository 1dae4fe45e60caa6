'use strict';
// Bird's Eye's outline rules: the deviation note at and just under 40%, the
// averages over closed segments only, the target texts, the reading-time
// line, a manuscript's chapters, the words a chapter is about kept for a
// minute on a fake clock, and the CSV export's rows, separators and name.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-analysis.js', 'ext/birds-eye.js']);
const fn = (name) => page.get(name);
const call = (name, ...args) => plain(fn(name)(...args));

test('the deviation note: 40% either way stands out, just under does not, and no average says nothing', () => {
  const cases = [
    [1400, 1000, 'chapter', '40% longer than your average chapter'],
    [1399, 1000, 'chapter', ''],
    [600, 1000, 'chapter', '40% shorter than your average chapter'],
    [601, 1000, 'chapter', ''],
    [3000, 1000, 'scene', '200% longer than your average scene'],
    [14, 10, 'adverb rate', '40% longer than your average adverb rate'],
    [500, 0, 'chapter', ''],
  ];
  for (const [length, average, kind, want] of cases) {
    assert.equal(fn('outlineDeviationNote')(length, average, kind), want, `${length} against ${average}`);
  }
});

// Chapters {label, start, end, open} laid end to end from word counts.
function chaptersOf(lengths, openLast = false) {
  let at = 0;
  return lengths.map((n, i) => {
    const seg = { label: `Chapter ${i + 1}`, start: at, end: at + n, open: openLast && i === lengths.length - 1 };
    at += n;
    return seg;
  });
}

test('insights: averages only over at least two closed segments; the open chapter never counts', () => {
  const one = call('outlineInsights', chaptersOf([1000, 3000], true), [[], []], {});
  assert.equal(one.averages, '');
  assert.deepEqual(one.sections[0].lines, []);
  assert.equal(one.sections[0].empty, 'Nothing stands out from your average yet.');
  assert.equal(one.askScan, true);

  // 1,600 against the closed chapters' 1,150 is 39% off; the long open chapter is left out.
  const four = call('outlineInsights', chaptersOf([1000, 1000, 1000, 1600, 9000], true), [[], [], [], [], []], {});
  assert.equal(four.averages, 'Average chapter: 1,150 words');
  assert.deepEqual(four.sections[0].lines, []);
});

test('insights: length outliers of chapters and scenes, dialogue by chapter and style outliers', () => {
  const chapters = chaptersOf([1000, 1000, 1000, 1400]);
  const scenes = [
    [{ label: 'A', start: 0, end: 500, open: false }, { label: 'B', start: 500, end: 1000, open: false }],
    [], [],
    [{ label: 'C', start: 3000, end: 3100, open: false }, { label: 'D', start: 3100, end: 4400, open: false }],
  ];
  const dialogue = {
    'Chapter 1': { dialoguePct: 30.4, narrativePct: 69.6 },
    'Chapter 2': { dialoguePct: 50, narrativePct: 50 },
  };
  const style = {
    'Chapter 1': { adverbPer1000: 10, passivePer1000: 2 },
    'Chapter 2': { adverbPer1000: 10, passivePer1000: 2 },
    'Chapter 3': { adverbPer1000: 22, passivePer1000: 2 },
  };
  const got = call('outlineInsights', chapters, scenes, { dialogue, style });
  assert.equal(got.averages, 'Average chapter: 1,100 words \u00b7 Average scene: 600 words');
  assert.deepEqual(got.sections.map((s) => s.title), ['Length outliers', 'Dialogue vs. narrative, by chapter', 'Style outliers']);
  assert.deepEqual(got.sections[0].lines, [
    'C: 83% shorter than your average scene',
    'D: 117% longer than your average scene',
  ]);
  assert.equal(got.sections[1].id, 'outlineDialogueDetails');
  assert.deepEqual(got.sections[1].lines, ['Chapter 1: 30% dialogue / 70% narrative', 'Chapter 2: 50% dialogue / 50% narrative']);
  assert.deepEqual(got.sections[2].lines, ['Chapter 3: 57% longer than your average adverb rate']);
  assert.equal(got.askScan, false);
});

test('target texts: over, under, and to reach for the open chapter; none without a target', () => {
  const cases = [
    [3500, 3000, false, '500 words over the 3,000-word target', '500 over', 1, true],
    [2000, 3000, false, '1,000 words under the 3,000-word target', '1000 under', 2 / 3, false],
    [2500, 3000, true, '500 words to reach the 3,000-word target', '500 to go', 2500 / 3000, false],
    [3600, 3000, true, '600 words over the 3,000-word target', '600 over', 1, true],
  ];
  for (const [words, target, open, text, csv, fill, over] of cases) {
    assert.deepEqual(call('outlineTargetStatus', words, target, open), { text, csv, fill, over });
  }
  assert.equal(fn('outlineTargetStatus')(2500, 0, true), null);
});

test('the reading-time line: with and without scenes, an open chapter, the status line, and no words', () => {
  const cases = [
    [{ chapters: 3, scenes: 0, words: 26000, open: false, statusEmpty: true },
      '3 chapters, as Bird\u2019s Eye last found them. About 1 h 40 min to read, at 260 words a minute.'],
    [{ chapters: 1, scenes: 4, words: 2600, open: true, statusEmpty: true },
      '1 chapter and 4 scenes, as Bird\u2019s Eye last found them. About 10 min to read so far, at 260 words a minute.'],
    [{ chapters: 2, scenes: 1, words: 520, open: false, statusEmpty: false },
      'About 2 min to read, at 260 words a minute.'],
    [{ chapters: 2, scenes: 1, words: 0, open: false, statusEmpty: true }, ''],
  ];
  for (const [input, want] of cases) assert.equal(fn('outlineReadingLine')(input), want);
  assert.equal(fn('outlineChapterLine')(1200, true, 1), '1,200 words so far \u00b7 5 min read \u00b7 1 scene');
  assert.equal(fn('outlineChapterLine')(0, false, 0), '0 words');
  assert.equal(fn('outlineSceneLine')({ label: 'Ada \u2013 Scene 2', start: 10, end: 11, open: true }), 'Ada \u2013 Scene 2 \u2013 1 word so far');
});

test('a manuscript: a document without markers is one chapter, one with markers its chapters and its unmarked text, repeated titles told apart', () => {
  const docs = [
    { title: 'Draft', total: 900, markers: [{ id: 's', type: 'scene', label: '***', symbol: true, wordCount: 400 }] },
    {
      title: 'Middle', total: 3000, markers: [
        { id: 'a', type: 'chapter', label: 'Chapter 1', wordCount: 1000 },
        { id: 'b', type: 'chapter', label: 'Chapter 2', wordCount: 2200 },
      ],
    },
    { title: 'Draft', total: 500, markers: [] },
    { title: 'End', total: 800, markers: [{ id: 'c', type: 'chapter', label: 'Last', wordCount: 10, toEnd: true }] },
  ];
  const got = call('manuscriptChapterSegments', docs, { custom: '' });
  assert.deepEqual(got.map((s) => [s.label, s.start, s.end, s.open, s.doc]), [
    ['Draft', 0, 900, false, 0],
    ['Chapter 1', 0, 1000, false, 1],
    ['Chapter 2', 1000, 2200, false, 1],
    ['Middle \u2013 unmarked text', 2200, 3000, false, 1],
    ['Draft (2)', 0, 500, false, 2],
    ['Last', 0, 800, false, 3],
  ]);
  assert.deepEqual(got[0].scenes.map((s) => [s.label, s.start, s.end]), [['Draft \u2013 Scene 1', 0, 400], ['Draft \u2013 Scene 2', 400, 900]]);
  assert.deepEqual(got[1].scenes, []);
});

test('what a chapter is about: the same chapters within the minute ask nothing; after it a new text asks once', () => {
  const memo = fn('makeAboutMemo')();
  const asked = [];
  const get = (key, text, now) => fn('aboutWordsFrom')(memo, { key, text, now, ask: () => asked.push(text) });
  assert.equal(get('k', 'text1', 0), null);
  assert.deepEqual(asked, ['text1']);
  fn('aboutWordsMade')(memo, 'k', 'text1', [['sea'], ['ship']]);
  assert.deepEqual(plain(get('k', 'text1', 1000)), [['sea'], ['ship']]);
  // Typing changes the text every read: within the minute the words stand and nothing is asked.
  assert.deepEqual(plain(get('k', 'text2', 30000)), [['sea'], ['ship']]);
  assert.deepEqual(plain(get('k', 'text3', 60999)), [['sea'], ['ship']]);
  assert.deepEqual(asked, ['text1']);
  // After the minute the new text is sent once; the last words stand meanwhile.
  assert.deepEqual(plain(get('k', 'text4', 61000)), [['sea'], ['ship']]);
  assert.deepEqual(plain(get('k', 'text4', 62000)), [['sea'], ['ship']]);
  assert.deepEqual(asked, ['text1', 'text4']);
  fn('aboutWordsMade')(memo, 'k', 'text4', [['storm'], ['ship']]);
  assert.deepEqual(plain(get('k', 'text4', 63000)), [['storm'], ['ship']]);
  // Other chapters (a new key) never take the last chapters' words.
  assert.equal(get('k2', 'text5', 63500), null);
  assert.deepEqual(asked, ['text1', 'text4', 'text5']);
});

test('the export is named by its title in small letters and hyphens, "manuscript" when nothing is left', () => {
  const cases = [
    ['My Book: Part 1', 'birds-eye-my-book-part-1-2024-05-03.csv'],
    ['  --Émile & Zoë--  ', 'birds-eye-émile-zoë-2024-05-03.csv'],
    ['*** !!! ***', 'birds-eye-manuscript-2024-05-03.csv'],
    ['', 'birds-eye-manuscript-2024-05-03.csv'],
  ];
  for (const [title, want] of cases) assert.equal(fn('birdsEyeCsvName')(title, '2024-05-03'), want);
});

function exportRows(matrix) {
  const chapters = [
    { label: '=SUM(A1)', start: 0, end: 1000, open: false, scenes: [] },
    {
      label: 'Chapter 2', start: 1000, end: 3000, open: false, scenes: [
        { label: 'Chapter 2 \u2013 Scene 1', start: 1000, end: 1500, open: false },
        { label: 'Chapter 2 \u2013 Scene 2', start: 1500, end: 3000, open: false },
      ],
    },
    { label: null, start: 3000, end: 3400, open: true, scenes: [] },
  ];
  return fn('birdsEyeCsvRows')({
    title: 'Salt, and "Sea"', when: '2024-05-03 10:15', chapters, openLabel: '', target: 1500,
    dialogue: { 'Chapter 2': { dialoguePct: 33.4, narrativePct: 66.6 } },
    style: { 'Chapter 2': { adverbPer1000: 4.25, passivePer1000: 3 } },
    matrix,
  });
}

test('the export\u2019s rows: header, chapters and scenes with their cells, and the matrix or its empty lines', () => {
  const rows = plain(exportRows({ labels: ['Ch 1', 'Ch 2'], rows: [['Ada', 'Chapter 2', 3, 0]] }));
  assert.deepEqual(rows.slice(0, 3), [
    ['Bird\u2019s Eye export', 'Salt, and "Sea"', '2024-05-03 10:15'], [],
    ['Type', 'Label', 'Words', 'Scenes', 'Target status', 'Vs. your average', 'Dialogue %', 'Narrative %', 'Adverbs/1000 words', 'Passive/1000 words'],
  ]);
  assert.deepEqual(rows.slice(3, 8), [
    ['Chapter', '=SUM(A1)', 1000, 0, '500 under', 'within range of your average', '', '', '', ''],
    ['Chapter', 'Chapter 2', 2000, 2, '500 over', 'within range of your average', 33, 67, '4.3', '3.0'],
    ['Scene', 'Chapter 2 \u2013 Scene 1', 500, '', '', '50% shorter than your average scene', '', '', '', ''],
    ['Scene', 'Chapter 2 \u2013 Scene 2', 1500, '', '', '50% longer than your average scene', '', '', '', ''],
    ['Chapter', 'Not yet marked', 400, 0, '1100 to go', '', '', '', '', ''],
  ]);
  assert.deepEqual(rows.slice(8), [[], ['Character presence matrix (count of mentions per segment)'],
    ['Character', 'Dies in', 'Ch 1', 'Ch 2'], ['Ada', 'Chapter 2', 3, 0]]);
  assert.deepEqual(plain(exportRows(null)).slice(-1), [['No characters tracked yet.']]);
  assert.deepEqual(plain(exportRows({ none: true })).slice(-1), [['Scan for characters to include the matrix.']]);
});

test('the export as a table under two locales: separators, the decimal comma, a formula kept as text, CR LF', () => {
  const rows = exportRows(null);
  const us = fn('csvTable')(rows, { cell: ',', decimal: '.' }).split('\r\n');
  const de = fn('csvTable')(rows, { cell: ';', decimal: ',' }).split('\r\n');
  assert.equal(us[0], 'Bird\u2019s Eye export,"Salt, and ""Sea""",2024-05-03 10:15');
  assert.equal(de[0], 'Bird\u2019s Eye export;"Salt, and ""Sea""";2024-05-03 10:15');
  assert.equal(us[3], "Chapter,'=SUM(A1),1000,0,500 under,within range of your average,,,,");
  assert.equal(us[4], 'Chapter,Chapter 2,2000,2,500 over,within range of your average,33,67,4.3,3.0');
  assert.equal(de[4], 'Chapter;Chapter 2;2000;2;500 over;within range of your average;33;67;4,3;3,0');
  assert.equal(us.length, rows.length);
});
