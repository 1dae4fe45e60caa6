'use strict';
// Kept answers must not keep old copies of the book alive: after 50 edits of
// a 200,000-word book read through every memoised path of the text model,
// the heap holds a few copies of the book, not fifty. Runs in a child Node
// with the collector exposed.

const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { execFileSync } = require('node:child_process');

const CHILD = `
const { loadPage } = require(${JSON.stringify(path.join(__dirname, 'harness.js'))});
const { makeNovel, editNovel } = require(${JSON.stringify(path.join(__dirname, 'novel.js'))});
const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-analysis.js']);
const read = (text) => {
  page.get('countWords')(text);
  page.get('bookWordStarts')(text);
  page.get('sentenceSpans')(text);
  page.get('countSentences')(text);
  page.get('dialogueQuotes')(text);
  page.get('withoutDialogue')(text);
  page.get('computeDialogueRatio')(text, 1);
};
let book = makeNovel(200000);
read(book);
gc();
const before = process.memoryUsage().heapUsed;
for (let n = 1; n <= 50; n++) {
  book = editNovel(book, n);
  read(book);
}
gc();
const after = process.memoryUsage().heapUsed;
process.stdout.write(JSON.stringify({ grew: after - before, book: book.length }));
`;

test('fifty edits of a long book keep a few copies of it, not fifty', () => {
  const out = JSON.parse(execFileSync(process.execPath, ['--expose-gc', '-e', CHILD], { encoding: 'utf8' }));
  // One-byte strings: a copy of the book is about book bytes; fifty kept views would be fifty copies.
  const copies = out.grew / out.book;
  assert.ok(copies < 10, `the heap grew by ${copies.toFixed(1)} copies of the book`);
});
