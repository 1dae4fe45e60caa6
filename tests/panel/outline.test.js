'use strict';
// The paragraph model: one paragraph list for every kind of document, and the
// panel's questions answered from it. The other kinds' readers are stood in
// for by small stubs, so these tests show only what the model does with them.

const test = require('node:test');
const assert = require('node:assert/strict');
const { plain } = require('./harness.js');
const { loadReaders } = require('./fixtures/readers.js');

const heading = (text, level, more = {}) => ({ text, level, bold: false, center: false, size: 0, counted: true, ...more });
const body = (text, more = {}) => heading(text, null, more);
const plainParagraph = (text) => body(text);

// A Scrivener project as the stubs read it: the project file is the binder as
// JSON, an RTF text is "{\rtf1 <text>}".
const binder = [
  { uuid: 'D', title: 'Manuscript', depth: 0 },
  { uuid: 'F1', title: 'One', depth: 1 },
  { uuid: 'A', title: 'a', depth: 2 },
  { uuid: 'B', title: 'b', depth: 2 },
  { uuid: 'F2', title: 'Two', depth: 1 },
  { uuid: 'A2', title: 'a', depth: 2 },
  { id: '7', title: 'a', depth: 2 },
];
const scrivener = {
  kind: 'scrivener', path: '/books/novel.scriv', name: 'novel.scriv', scrivx: JSON.stringify(binder),
  rtf: {
    D: '{\\rtf1 Draft note}',
    F1: '{\\rtf1 Folder intro}',
    A: '{\\rtf1 Alpha one.\r\nAlpha two {\\Scrv_annot \\text=a note\\end_Scrv_annot}end}',
    B: '{\\rtf1 Beta}',
    A2: '{\\rtf1 Again}',
    'Docs/7': '{\\rtf1 Third}',
  },
  comments: {},
};
const scrivenerStubs = {
  parseScrivx: (text) => ({ projectId: null, docs: JSON.parse(text) }),
  textKey: (item) => (item.uuid ? item.uuid : `Docs/${item.id}`),
  rtfToText: (rtf) => rtf.slice('{\\rtf1 '.length, -1),
  withoutScrivenerAnnotations: (text) => text.replace(/\{\\Scrv_annot[\s\S]*?\\end_Scrv_annot\}/g, ''),
  scrivenerComments: (files) => [{ text: `comments of ${files.name}`, quote: '', by: '' }],
};

// A Vellum book as the stub reads it: words before any title, a prologue,
// and two chapters that share a title.
const vellumBook = [
  body('Front words.'),
  heading('Prologue', 1, { counted: false }),
  body('It began.'),
  heading('Chapter 1', 1, { counted: false }),
  body('One.'),
  body('***', { center: true }),
  body('Two.'),
  heading('Part 2', 1, { counted: false }),
  heading('Chapter 1', 2, { counted: false }),
  body('Again.'),
];
const vellum = { kind: 'vellum', path: '/books/book.vellum', name: 'book.vellum', content: 'Ym9vaw==' };

const odtCalls = [];
const page = loadReaders(['outline.js', 'ext/docx.js'], {
  globals: {
    ...scrivenerStubs,
    vellumParagraphs: (content) => {
      if (content !== vellum.content) throw new Error('This Vellum book is in a format Quillbrook can’t read yet.');
      return vellumBook.map((p) => ({ ...p }));
    },
    odtParagraphs: (content, styles) => {
      odtCalls.push([content, styles]);
      return [{ text: 'From the content', level: 1, bold: true, center: false, size: 16 }];
    },
    odtComments: (content) => [{ text: 'odt note', quote: content, by: 'Ann' }],
  },
});
const call = (name, ...args) => plain(page.get(name)(...args));

test('a Pages text splits at every kind of paragraph break, and an empty one is one empty paragraph', () => {
  for (const [text, expected] of [
    ['One\r\nTwo\u2029Three\rFour', ['One', 'Two', 'Three', 'Four']],
    ['a\nb\u2028c\n', ['a', 'b', 'c', '']],
    ['\r\n\r\n', ['', '', '']],
    ['', ['']],
    [undefined, ['']],
  ]) {
    const paragraphs = call('outlineParagraphs', { kind: 'pages', path: '/p.pages', name: 'p.pages', text });
    assert.deepEqual(paragraphs, expected.map(plainParagraph), JSON.stringify(text));
    assert.equal(call('outlineText', paragraphs), expected.join('\n'));
  }
});

test('Word and OpenDocument paragraphs come from their readers, all counted', () => {
  const docx = call('outlineParagraphs', {
    kind: 'docx', path: '/d.docx', name: 'd.docx', document: '<w:body><w:p><w:r><w:t>Hello there</w:t></w:r></w:p></w:body>', styles: null, comments: null, commentsExtended: null,
  });
  assert.deepEqual(docx, [{ text: 'Hello there', style: null, level: null, bold: false, center: false, size: 0, counted: true }]);
  const odt = call('outlineParagraphs', { kind: 'odt', path: '/o.odt', name: 'o.odt', content: '<content/>', styles: '<styles/>' });
  assert.deepEqual(odt, [{ text: 'From the content', level: 1, bold: true, center: false, size: 16, counted: true }]);
  assert.deepEqual(odtCalls.at(-1), ['<content/>', '<styles/>']);
});

test('a Vellum book\'s paragraphs come as its reader gives them, titles uncounted', () => {
  const paragraphs = call('outlineParagraphs', vellum);
  assert.deepEqual(paragraphs, vellumBook);
  assert.equal(call('outlineText', paragraphs), 'Front words.\nIt began.\nOne.\n***\nTwo.\nAgain.');
});

test('a Scrivener project: binder titles as uncounted headings, each item\'s text after its title', () => {
  const title = (text, level) => heading(text, level, { counted: false });
  const expected = [
    body('Draft note'),
    title('One', 1), body('Folder intro'),
    title('a', 2), body('Alpha one.'), body('Alpha two end'),
    title('b', 2), body('Beta'),
    title('Two', 1),
    title('a', 2), body('Again'),
    title('a', 2), body('Third'),
  ];
  const paragraphs = call('outlineParagraphs', scrivener);
  assert.deepEqual(paragraphs, expected);
  assert.equal(call('outlineText', paragraphs), 'Draft note\nFolder intro\nAlpha one.\nAlpha two end\nBeta\nAgain\nThird');
  const kept = call('outlineParagraphs', scrivener, { keepAnnotations: true });
  assert.equal(kept[5].text, 'Alpha two {\\Scrv_annot \\text=a note\\end_Scrv_annot}end');
  const withoutText = call('outlineParagraphs', { ...scrivener, rtf: {} });
  assert.deepEqual(withoutText.map((p) => [p.text, p.counted]), [['One', false], ['a', false], ['b', false], ['Two', false], ['a', false], ['a', false]]);
});

test('scrivenerItemAt: the binder item whose text holds a place, with its titles and which of the same it is', () => {
  // Counted text: "Draft note" 0-10, "Folder intro" 11-23, a's text 24-48,
  // "Beta" 49-53, "Again" 54-59, "Third" 60-65.
  const draft = ['Manuscript'];
  for (const [offset, expected] of [
    [0, { titles: draft, nth: 0 }],
    [10, { titles: draft, nth: 0 }],
    [11, { titles: [...draft, 'One'], nth: 0 }],
    [24, { titles: [...draft, 'One', 'a'], nth: 0 }],
    [48, { titles: [...draft, 'One', 'a'], nth: 0 }],
    [49, { titles: [...draft, 'One', 'b'], nth: 0 }],
    [54, { titles: [...draft, 'Two', 'a'], nth: 0 }],
    [59, { titles: [...draft, 'Two', 'a'], nth: 0 }],
    [60, { titles: [...draft, 'Two', 'a'], nth: 1 }],
    [65, { titles: [...draft, 'Two', 'a'], nth: 1 }],
    [66, null],
  ]) assert.deepEqual(call('scrivenerItemAt', scrivener, offset), expected, String(offset));
  // Items without text are passed over but still counted among those of the same titles.
  const onlyLast = { ...scrivener, rtf: { 'Docs/7': '{\\rtf1 Third}' } };
  assert.deepEqual(call('scrivenerItemAt', onlyLast, 0), { titles: [...draft, 'Two', 'a'], nth: 1 });
  assert.equal(call('scrivenerItemAt', { ...scrivener, rtf: {} }, 0), null);
});

test('vellumItemAt: the chapter whose text holds a place, none before the first title', () => {
  // Counted text: "Front words." 0-12, "It began." 13-22, "One." 23-27,
  // "***" 28-31, "Two." 32-36, "Again." 37-43.
  for (const [offset, expected] of [
    [0, null],
    [12, null],
    [13, { titles: ['Prologue'], nth: 0 }],
    [22, { titles: ['Prologue'], nth: 0 }],
    [23, { titles: ['Chapter 1'], nth: 0 }],
    [36, { titles: ['Chapter 1'], nth: 0 }],
    [37, { titles: ['Chapter 1'], nth: 1 }],
    [43, { titles: ['Chapter 1'], nth: 1 }],
    [44, null],
  ]) assert.deepEqual(call('vellumItemAt', vellum, offset), expected, String(offset));
});

test('outlineBlocks: short lines and headings with their word positions, and the body\'s font size', () => {
  const words = (n) => Array.from({ length: n }, (_, i) => `w${i}`).join(' ');
  const longHeading = 'x'.repeat(200);
  const straddling = `${'y'.repeat(119)}\u{1F600}tail`;
  const paragraphs = [
    heading('  Chapter One  ', 1, { bold: true, center: true, size: 18 }),
    body(words(13), { size: 12 }),
    body(words(12), { size: 12 }),
    heading(longHeading, 2, { size: 14 }),
    heading('Binder Title', 1, { counted: false }),
    body(words(12), { size: 9, counted: false }),
    body('', { size: 12 }),
    body('   ', { size: 12 }),
    heading(straddling, 3),
    body(words(25), { size: 10.5 }),
    heading('Title page', 0, { size: 28 }),
  ];
  const got = call('outlineBlocks', paragraphs);
  const block = (text, level, size, pos, bodyBefore, w, more = {}) => ({ text, level, size, bold: false, center: false, pos, bodyBefore, words: w, ...more });
  assert.deepEqual(got, {
    blocks: [
      block('Chapter One', 1, 18, 0, 0, 2, { bold: true, center: true }),
      block(words(12), null, 12, 15, 13, 12),
      block('x'.repeat(120), 2, 14, 27, 25, 1),
      block('Binder Title', 1, 0, 28, 25, 2),
      block(words(12), null, 9, 28, 25, 12),
      block('y'.repeat(119), 3, 0, 28, 25, 1),
      block('Title page', 0, 28, 54, 50, 2),
    ],
    // 25 body words at 12 and 25 at 10.5: the whole size wins the tie.
    bodySize: 12,
    totalWords: 56,
  });
});

test('the body size is the size with the most body words; ties go to the smaller whole size, then the first seen', () => {
  const three = 'one two three';
  for (const [name, paragraphs, expected] of [
    ['most words win', [body('one two', { size: 12 }), body(three, { size: 10 })], 10],
    ['a tie between whole sizes goes to the smaller', [body(three, { size: 14 }), body(three, { size: 11 })], 11],
    ['a whole size wins a tie with a fractional one', [body(three, { size: 10.5 }), body(three, { size: 12 })], 12],
    ['between fractional sizes the first seen wins', [body(three, { size: 11.5 }), body(three, { size: 10.5 })], 11.5],
    ['headings and uncounted paragraphs do not weigh', [body('one', { size: 12 }), heading('a long heading line', 1, { size: 20 }), body(three, { size: 9, counted: false })], 12],
    ['no body words at all', [heading('Only a heading', 1, { size: 20 }), body('', { size: 12 })], 0],
    ['no paragraphs', [], 0],
  ]) assert.equal(call('outlineBlocks', paragraphs).bodySize, expected, name);
});

test('outlineHeadings: chapters and scenes by heading level or a custom marker line', () => {
  const paragraphs = [
    heading('Chapter One', 1),
    body('three words here'),
    body('***'),
    body('two words'),
    body(' *** '),
    heading('Chapter Two', 1),
    heading('Level two', 2),
    heading('Level three', 3),
    heading('Title', 0),
    heading('Binder', 1, { counted: false }),
    body('***'),
    body('end'),
  ];
  const h = (type, label, wordCount) => ({ type, label, wordCount });
  for (const [name, mapping, expected] of [
    ['a custom marker; the one right before a chapter is dropped', { chapter: 'level1', scene: 'custom', sceneCustomMarker: ' *** ' },
      [h('chapter', 'Chapter One', 0), h('scene', '***', 5), h('chapter', 'Chapter Two', 7), h('chapter', 'Binder', 14)]],
    ['heading levels', { chapter: 'level1', scene: 'level2' },
      [h('chapter', 'Chapter One', 0), h('chapter', 'Chapter Two', 7), h('scene', 'Level two', 9), h('chapter', 'Binder', 14)]],
    ['deeper levels', { chapter: 'level2', scene: 'level3' }, [h('chapter', 'Level two', 9), h('scene', 'Level three', 11)]],
    ['no scenes', { chapter: 'level3', scene: 'none' }, [h('chapter', 'Level three', 11)]],
    ['an empty custom marker finds nothing', { chapter: 'level9', scene: 'custom', sceneCustomMarker: '  ' }, []],
    ['unknown names find nothing', { chapter: 'title', scene: 'level0' }, []],
  ]) assert.deepEqual(call('outlineHeadings', paragraphs, mapping), { headings: expected }, name);
});

test('comments come from the reader of the document\'s kind; other kinds have none', () => {
  assert.deepEqual(call('outlineComments', scrivener), [{ text: 'comments of novel.scriv', quote: '', by: '' }]);
  assert.deepEqual(call('outlineComments', { kind: 'odt', content: '<c/>', styles: null }), [{ text: 'odt note', quote: '<c/>', by: 'Ann' }]);
  assert.deepEqual(call('outlineComments', { kind: 'docx', document: '<w:body/>', styles: null, comments: null, commentsExtended: null }), []);
  assert.deepEqual(call('outlineComments', { kind: 'pages', text: 'Some text' }), []);
  assert.deepEqual(call('outlineComments', vellum), []);
});
