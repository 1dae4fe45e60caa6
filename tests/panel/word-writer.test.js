'use strict';
// Places in the editor: a finding's place in the checks' text turned into a
// paragraph found again in the editor by its text, the marks and Word's
// lights made from findings, their colours, and the sentence under the marks.
// Every expected value is worked out by hand from the rules.

const test = require('node:test');
const assert = require('node:assert/strict');
const { plain } = require('./harness.js');
const { loadReaders } = require('./fixtures/readers.js');
const { laid } = require('./fixtures/laid-paragraphs.js');

const page = loadReaders(['outline.js', 'word-writer.js', 'ext/docx.js']);
const call = (name, ...args) => plain(page.get(name)(...args));

const W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"';
const run = (text) => `<w:r><w:t xml:space="preserve">${text}</w:t></w:r>`;
const para = (content) => `<w:p>${content}</w:p>`;

test('a Word document becomes its paragraphs with Word\'s numbers, reasons and places', () => {
  const body = para(run('One'))
    + para(run('Two ') + '<w:fldSimple w:instr="PAGE">' + run('9') + '</w:fldSimple>')
    + `<w:tbl><w:tr><w:tc>${para(run('Cell'))}</w:tc></w:tr></w:tbl>`
    + para(run('Four'));
  const files = { kind: 'docx', document: `<w:document ${W}><w:body>${body}</w:body></w:document>`, styles: '' };
  const paragraphs = call('wordParagraphs', files);
  assert.deepEqual(paragraphs, [
    { n: 1, text: 'One', why: null, start: 0, end: 3 },
    { n: 2, text: 'Two 9', why: 'a field', start: 4, end: 9 },
    { n: null, text: 'Cell', why: 'a table', start: 10, end: 14 },
    { n: 3, text: 'Four', why: null, start: 15, end: 19 },
  ]);
  assert.equal(call('wordText', paragraphs), 'One\nTwo 9\nCell\nFour');
  assert.equal(call('wordParagraphs', { kind: 'odt', content: '' }), null);
  assert.equal(call('wordParagraphs', null), null);
});

test('the checks\' text is one numbered paragraph per line, empty lines included', () => {
  assert.deepEqual(call('editorParagraphs', 'Ab\n\ncd'), [
    { n: 1, text: 'Ab', why: null, start: 0, end: 2 },
    { n: 2, text: '', why: null, start: 3, end: 3 },
    { n: 3, text: 'cd', why: null, start: 4, end: 6 },
  ]);
});

test('a place lies in the paragraph before it, the "\\n" after a paragraph being its own', () => {
  const paragraphs = call('editorParagraphs', 'Ab\ncd\n\nef');
  for (const [place, text] of [
    [0, 'Ab'], [1, 'Ab'], [2, 'Ab'], [3, 'cd'], [5, 'cd'], [6, ''], [7, 'ef'], [9, 'ef'], [10, null], [-1, null],
  ]) {
    const found = call('wordParaAt', paragraphs, place);
    assert.equal(found ? found.text : null, text, `place ${place}`);
  }
  assert.equal(call('wordParaAt', [], 0), null);
});

test('a span is located in its paragraph, or the first reason it cannot be', () => {
  const paragraphs = laid([[1, 'Plain text'], [null, 'In a table', 'a table'], [2, 'A picture', 'a picture'], [null, 'Uncounted']]);
  // Places: Plain text 0-10, In a table 11-21, A picture 22-31, Uncounted 32-41.
  for (const [start, end, expected] of [
    [2, 5, { n: 1, expected: 'Plain text', at: 2, len: 3 }],
    [10, 10, { n: 1, expected: 'Plain text', at: 10, len: 0 }],
    [10, 12, { why: 'more than one paragraph' }],
    [50, 51, { why: 'outside the text' }],
    [12, 14, { why: 'a table' }],
    [23, 25, { why: 'a picture' }],
    [33, 35, { why: 'not one of Word’s paragraphs' }],
    [40, 50, { why: 'more than one paragraph' }],
  ]) assert.deepEqual(call('wordLocate', paragraphs, start, end), expected, `${start}-${end}`);
});

test('a paragraph is found in the editor by its text, up to the editor\'s own paragraph ends', () => {
  for (const [label, paragraphs, editorText, options, n, expected, place] of [
    ['Word: a line break found where the editor has U+000B',
      laid([[1, 'One'], [2, 'Two\nlines'], [3, 'Three']]), 'One\nTwo\u000blines\nThree', { word: true }, 2, 'Two\nlines', 4],
    ['Word: U+000B does not end a paragraph',
      laid([[1, 'One'], [2, 'Two']]), 'One\nTwo\u000bmore', { word: true }, 2, 'Two', -1],
    ['Scrivener: a line separator ends a stretch',
      call('editorParagraphs', 'Alpha\nBeta'), 'Alpha\u2028Beta', {}, 2, 'Beta', 6],
    ['Scrivener: the paragraph found up to the line separator',
      call('editorParagraphs', 'Alpha\nBeta'), 'Alpha\u2028Beta', {}, 1, 'Alpha', 0],
    ['a paragraph separator and U+000B end stretches too',
      call('editorParagraphs', 'a\nb\nc'), 'a\u2029b\u000bc', {}, 3, 'c', 4],
    ['text that goes on past the paragraph is not it',
      call('editorParagraphs', 'Alpha\nBeta'), 'Alpha more\nBeta', {}, 1, 'Alpha', -1],
    ['a paragraph the editor does not hold',
      call('editorParagraphs', 'Alpha\nBeta'), 'Alpha\nGamma', {}, 2, 'Beta', -1],
    ['found after a paragraph typed near the start',
      call('editorParagraphs', 'a\nb\nc\nd'), 'a\nnew\nb\nc\nd', {}, 4, 'd', 10],
  ]) assert.equal(page.get('editorFinder')(paragraphs, editorText, options)(n, expected), place, label);
});

test('a paragraph standing twice: the one nearer where it should be, the earlier of two as near, or none when unique', () => {
  const seven = call('editorParagraphs', 'Same\na\nb\nc\nd\ne\nf');
  const twice = 'Same\na\nb\nc\nd\nSame\nf'; // lines 0 and 5; line 5 starts at 13
  for (const [n, place] of [[1, 0], [6, 13], [5, 13], [3, 0]]) {
    assert.equal(page.get('editorFinder')(seven, twice, {})(n, 'Same'), place, `n ${n}`);
    assert.equal(page.get('editorFinder')(seven, twice, { unique: true })(n, 'Same'), -1, `n ${n} unique`);
  }
  // Lines 0 and 4, looked for from line 2: both two away, the earlier first.
  const five = call('editorParagraphs', 'Same\na\nb\nc\nd');
  assert.equal(page.get('editorFinder')(five, 'Same\na\nb\nc\nSame', {})(3, 'Same'), 0);
  // Standing once, unique finds it.
  assert.equal(page.get('editorFinder')(five, 'Same\na\nb\nc\nd', { unique: true })(1, 'Same'), 0);
});

test('the search starts at the same share of the way through the editor\'s text, halves going up', () => {
  // Every line of the editor reads the same, so the first place looked at answers.
  const x = (count) => Array(count).fill('x').join('\n');
  for (const [paragraphs, lines, options, n, place] of [
    [3, 4, {}, 1, 0], // the first paragraph at the first start
    [3, 4, {}, 3, 6], // the last at the last
    [3, 4, {}, 2, 4], // 1 x 3 / 2 = 1.5: start 2
    [5, 3, {}, 2, 2], // 1 x 2 / 4 = 0.5: start 1
    [5, 3, {}, 4, 4], // 3 x 2 / 4 = 1.5: start 2
    [5, 3, {}, 3, 2], // 2 x 2 / 4 = 1
    [1, 3, {}, 1, 0], // one paragraph
    [3, 4, { word: true }, 2, 2], // Word: start n - 1
    [3, 4, { word: true }, 9, 6], // held to the last start
  ]) {
    const finder = page.get('editorFinder')(call('editorParagraphs', x(paragraphs)), x(lines), options);
    assert.equal(finder(n, 'x'), place, `${paragraphs} paragraphs, ${lines} lines, n ${n}`);
  }
});

// Reasons the Word reader gives a paragraph to leave it alone.
const REASONS = ['a picture', 'an object', 'a footnote', 'an endnote', 'a field', 'a comment', 'a tracked change', 'a link',
  'an optional hyphen', 'a symbol', 'a tab stop', 'a smart tag', 'custom XML', 'a text box', 'a table', 'a content control',
  'hidden text'];

test('a finding in a paragraph Word\'s is left alone in is missed and never lit', () => {
  for (const why of REASONS) {
    const paragraphs = laid([[1, 'Fine here'], [2, 'Left alone', why]]);
    const items = [{ start: 0, end: 4, color: '#ff0000' }, { start: 10, end: 14, color: '#ff0000' }];
    const marks = call('editorMarks', paragraphs, items, 'Fine here\nLeft alone', { word: true });
    assert.deepEqual(marks, { marks: [{ start: 0, len: 4, color: '#ff0000' }], missed: 1 }, why);
    assert.deepEqual(call('wordLights', paragraphs, items).map((l) => l.n), [1], why);
  }
});

test('marks are placed in the editor\'s text, sorted, once each, with zero-length and unfound findings missed', () => {
  const paragraphs = call('editorParagraphs', 'One two\nThree four\nFive');
  // The editor holds a paragraph typed at the start and lacks "Five".
  const editorText = 'New\nOne two\nThree four\nSix';
  const items = [
    { start: 14, end: 18, color: '#ABC' }, // "four": at 4 + 6 + 4 in the editor
    { start: 0, end: 3, color: 'red' }, // "One": 4
    { start: 14, end: 18, color: '#00ff00' }, // the same place again: dropped
    { start: 8, end: 8, color: '#000000' }, // zero length: missed
    { start: 19, end: 23, color: '#000000' }, // "Five": not in the editor
    { start: 5, end: 11, color: '#000000' }, // over two paragraphs
  ];
  assert.deepEqual(call('editorMarks', paragraphs, items, editorText, {}), {
    marks: [{ start: 4, len: 3, color: '#ffff00' }, { start: 18, len: 4, color: '#aabbcc' }],
    missed: 3,
  });
});

test('past the most marks sent at once, the last by place are cut and counted missed', () => {
  const max = page.get('EDITOR_MARKS_MAX');
  assert.equal(max, 20000);
  const text = Array(max + 1).fill('ab').join('\n');
  const paragraphs = call('editorParagraphs', text);
  const items = paragraphs.map((p) => ({ start: p.start, end: p.start + 1, color: '#000000' })).reverse();
  const { marks, missed } = page.get('editorMarks')(paragraphs, items, text, {});
  assert.equal(missed, 1);
  assert.equal(marks.length, max);
  assert.equal(marks[0].start, 0);
  assert.equal(marks[max - 1].start, (max - 1) * 3);
});

test('paragraph marks are grouped by the paragraph\'s text in the order first met, a span once per paragraph', () => {
  const paragraphs = call('editorParagraphs', 'Alpha beta\nGamma\nAlpha beta');
  const items = [
    { start: 11, end: 16, color: '#111111' }, // Gamma
    { start: 0, end: 5, color: '#222222' }, // Alpha
    { start: 17, end: 22, color: '#333333' }, // the second Alpha: the same text, the same span
    { start: 23, end: 27, color: '#444444' }, // beta of the second
    { start: 5, end: 5, color: '#555555' }, // zero length: missed
    { start: 40, end: 41, color: '#666666' }, // outside: missed
  ];
  assert.deepEqual(call('paraMarks', paragraphs, items), {
    paras: [
      { text: 'Gamma', marks: [{ at: 0, len: 5, color: '#111111' }] },
      { text: 'Alpha beta', marks: [{ at: 0, len: 5, color: '#222222' }, { at: 6, len: 4, color: '#444444' }] },
    ],
    order: ['Alpha beta', 'Gamma', 'Alpha beta'],
    missed: 2,
  });
});

test('Word lights: one per span, in Word\'s colours, the first 500 in the findings\' order', () => {
  const paragraphs = laid([[1, 'One two'], [3, 'Three']]);
  assert.deepEqual(call('wordLights', paragraphs, [
    { start: 8, end: 13, color: '#0000ff' },
    { start: 4, end: 7, color: 'red' },
    { start: 8, end: 13, color: '#ff0000' },
    { start: 2, end: 2, color: '#ff0000' },
  ]), [
    { n: 3, expected: 'Three', at: 0, len: 5, color: 16711680 },
    { n: 1, expected: 'One two', at: 4, len: 3, color: 65535 },
  ]);
  const many = call('editorParagraphs', Array(600).fill('word').join('\n'));
  const items = many.map((p) => ({ start: p.start, end: p.end, color: '#000000' })).reverse();
  const lights = call('wordLights', many, items);
  assert.equal(lights.length, page.get('WORD_LIGHT_MAX'));
  assert.deepEqual([lights[0].n, lights[499].n], [600, 101]);
});

test('a CSS colour as Word\'s number and as #rrggbb', () => {
  for (const [css, number, hex] of [
    ['#ABC', 13417386, '#aabbcc'],
    [' #aabbcc ', 13417386, '#aabbcc'],
    ['#FF0000', 255, '#ff0000'],
    ['#0000ff', 16711680, '#0000ff'],
    ['red', 65535, '#ffff00'],
    ['#12345', 65535, '#ffff00'],
    ['#abcg', 65535, '#ffff00'],
    [undefined, 65535, '#ffff00'],
  ]) {
    assert.equal(call('wordColor', css), number, String(css));
    assert.equal(call('wordCss', css), hex, String(css));
  }
});

test('the sentence under the marks for each word, on the Mac and on Linux', () => {
  const mac = [
    ['accessibility', 'LibreOffice', 'Allow Quillbrook under System Settings → Privacy & Security → Accessibility to see them marked in LibreOffice.'],
    ['not-running', 'Pages', 'Open your document in Pages to see them marked there.'],
    ['not-open', undefined, 'Open your document in your editor to see them marked there.'],
    ['view', 'Word', 'Switch Word to Print Layout (View → Print Layout) to see them marked.'],
    ['view', 'Scrivener', 'Show the text in Scrivener’s editor, not the corkboard or outline, to see them marked.'],
    ['view', 'Vellum', 'Show your document in Vellum to see them marked.'],
    ['asleep', 'Pages', 'Pages isn’t answering yet: click in its window, then try again.'],
    ['none', 'Scrivener', 'Not found in Scrivener as Quillbrook read it: save in Scrivener, then Scan again.'],
    ['file', 'Word', 'Your document changed: Scan again.'],
    ['screen-recording', 'OpenOffice', 'Allow Quillbrook under System Settings → Privacy & Security → Screen & System Audio Recording to see them marked in OpenOffice.'],
    ['x11', 'LibreOffice', 'Couldn’t mark them in LibreOffice (x11).'],
    ['timeout', '', 'Couldn’t mark them in your editor (timeout).'],
  ];
  for (const [why, name, sentence] of mac) assert.equal(call('editorMarksWhy', why, name), sentence, `${why} on the Mac`);
  const linux = new Map([
    ['accessibility', 'Turn on your desktop’s accessibility support, then close and reopen LibreOffice to see them marked.'],
    ['screen-recording', 'Quillbrook can’t read OpenOffice’s window on this desktop: marks over it need an X11 session.'],
    ['x11', 'Marks over LibreOffice need an X11 desktop session; the finding bar still steps through them.'],
  ]);
  for (const [why, name, sentence] of mac) {
    assert.equal(call('editorMarksWhy', why, name, 'linux'), linux.get(why) || sentence, `${why} on Linux`);
  }
});
