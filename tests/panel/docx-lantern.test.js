'use strict';
// The Word reader on a document LibreOffice wrote (tests/fixtures/word): the
// paragraphs, Word's numbering with the reasons Fix leaves some alone, and the
// open comments, all worked out by hand from the document's source.

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { plain } = require('./harness.js');
const { loadReaders } = require('./fixtures/readers.js');

const FOLDER = path.join(__dirname, '..', 'fixtures', 'word', 'lantern');
const part = (name) => fs.readFileSync(path.join(FOLDER, `${name}.xml`), 'utf8');
const files = {
  kind: 'docx', path: '/books/lantern.docx', name: 'lantern.docx',
  document: part('document'), styles: part('styles'), comments: part('comments'), commentsExtended: part('commentsExtended'),
};

const page = loadReaders(['outline.js', 'ext/docx.js']);

const body = (text, more = {}) => ({ text, style: 'Normal', level: null, bold: false, center: false, size: 12, align: 'start', ...more });
const EXPECTED = [
  { paragraph: body('The Lantern Keeper', { style: 'Title', level: 0, bold: true, center: true, size: 28, align: 'center' }), n: 1, why: null },
  { paragraph: body('Chapter One', { style: 'Heading1', level: 1, bold: true, size: 18 }), n: 2, why: null },
  { paragraph: body('The keeper climbed the long stair every night before the storm came in.'), n: 3, why: 'a comment' },
  { paragraph: body('Salt hung in the bright air like smoke.'), n: 4, why: 'a tracked change' },
  { paragraph: body('The lamp was old and heavy.'), n: 5, why: 'a footnote' },
  { paragraph: body('Nobody answered.', { bold: true, center: true, align: 'center' }), n: 6, why: null },
  { paragraph: body('Before the box '), n: 7, why: 'a picture' },
  { paragraph: { text: 'Inside the box.', style: null, level: null, bold: false, center: false, size: 12 }, n: null, why: 'a text box' },
  { paragraph: body(' after the box.'), n: 7, why: 'a picture' },
  { paragraph: body('The Stair', { style: 'Heading2', level: 2, bold: true, size: 14 }), n: 8, why: null },
  { paragraph: body('North tower'), n: null, why: 'a table' },
  { paragraph: body('South tower'), n: null, why: 'a table' },
  { paragraph: body('She said nothing at all.'), n: 9, why: 'a comment' },
  { paragraph: body('One line\ntwo line\tend done'), n: 10, why: 'hidden text' },
  { paragraph: body('Page 2 begins here with a map.'), n: 11, why: 'a field' },
  { paragraph: body(''), n: 12, why: null },
  { paragraph: body('The end.'), n: 13, why: null },
];

test('paragraphs of a LibreOffice-made document, in reading order with their formatting', () => {
  assert.deepEqual(plain(page.get('docxParagraphs')(files.document, files.styles)), EXPECTED.map((e) => e.paragraph));
});

test('Word mode numbers the body paragraphs and says why Fix leaves some alone', () => {
  const got = plain(page.get('docxParagraphs')(files.document, files.styles, { word: true }));
  assert.deepEqual(got.map((p) => [p.text, p.n, p.why]), EXPECTED.map((e) => [e.paragraph.text, e.n, e.why]));
});

test('the open comment is listed with its quote; the resolved one is left out', () => {
  assert.deepEqual(plain(page.get('outlineComments')(files)), [
    { text: 'Too slow here.', quote: 'the long stair', by: 'Ann Reader', near: 'the long stair every night before the storm came' },
  ]);
});

test('the paragraph model counts every paragraph of a Word document and finds its headings', () => {
  const paragraphs = page.get('outlineParagraphs')(files);
  assert.ok(paragraphs.every((p) => p.counted === true));
  assert.equal(page.get('outlineText')(paragraphs), EXPECTED.map((e) => e.paragraph.text).join('\n'));
  assert.deepEqual(plain(page.get('outlineHeadings')(paragraphs, { chapter: 'level1', scene: 'level2' })), {
    headings: [
      { type: 'chapter', label: 'Chapter One', wordCount: 3 },
      { type: 'scene', label: 'The Stair', wordCount: 43 },
    ],
  });
});
