'use strict';
// The Vellum reader: binary property lists and the walk of a book's keyed archive.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const { plain } = require('./harness.js');
const { loadReaders, loadOutline, fixturePath, timed, LINEAR_BOUND_MS } = require('./fixtures/readers.js');

const page = loadReaders(['vellum.js']);
const parseBplist = page.get('parseBplist');
const vellumParagraphs = page.get('vellumParagraphs');
const countManuscriptWords = page.get('countManuscriptWords');
const UNREADABLE = { message: 'This Vellum book is in a format Quillbrook can\u2019t read yet.' };

const book = (name) => fs.readFileSync(fixturePath('vellum', name)).toString('base64');
const SAMPLE = book('folder/Sample.vellum/content.vellumcontent');

// Big-endian bytes of a number.
const be = (n, width) => Array.from({ length: width }, (_, i) => Math.floor(n / 2 ** (8 * (width - 1 - i))) % 256);
const ascii = (s) => [...(s.length < 15 ? [0x50 | s.length] : [0x5f, 0x10, s.length]), ...Buffer.from(s, 'latin1')];
const array = (...refs) => [0xa0 | refs.length, ...refs];
const dict = (keys, values) => [0xd0 | keys.length, ...keys, ...values];

// A property list of the given encoded objects (one-byte references); `trailer`
// overrides fields of the trailer to make it malformed.
function bplist(objects, { top = 0, trailer = {} } = {}) {
  const bytes = [...Buffer.from('bplist00')];
  const offsets = [];
  for (const object of objects) {
    offsets.push(bytes.length);
    bytes.push(...object);
  }
  const tableStart = bytes.length;
  const offsetSize = trailer.offsetSize ?? 2;
  for (const offset of offsets) bytes.push(...be(trailer.offset ?? offset, offsetSize));
  bytes.push(0, 0, 0, 0, 0, 0, offsetSize, trailer.refSize ?? 1);
  bytes.push(...be(trailer.count ?? objects.length, 8), ...be(top, 8), ...be(trailer.tableStart ?? tableStart, 8));
  return Uint8Array.from(bytes);
}

test('parseBplist reads every kind of value', () => {
  const objects = [
    dict([1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14], [15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28]),
    ...['t', 'f', 'n', 'i1', 'i2', 'i8', 'i16', 'r4', 'r8', 'date', 'data', 'utf16', 'utf8', 'long'].map(ascii),
    [0x09], [0x08], [0x00],
    [0x10, 200], [0x11, 0x01, 0x00], [0x13, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xfb], [0x14, ...be(0, 8), ...be(2 ** 40, 8)],
    [0x22, ...new Uint8Array(new Float32Array([1.5]).buffer).reverse()],
    [0x23, ...new Uint8Array(new Float64Array([-2.25]).buffer).reverse()],
    [0x33, ...new Uint8Array(new Float64Array([86400]).buffer).reverse()],
    [0x42, 0xde, 0xad],
    [0x62, 0x00, 0xe9, 0x20, 0x14],
    [0x73, 0xe2, 0x80, 0x94],
    ascii('a string of twenty!!'),
  ];
  const value = plain(parseBplist(bplist(objects)));
  assert.deepEqual(value, {
    t: true, f: false, n: null, i1: 200, i2: 256, i8: -5, i16: 2 ** 40, r4: 1.5, r8: -2.25, date: 86400,
    data: { 0: 0xde, 1: 0xad }, utf16: '\u00e9\u2014', utf8: '\u2014', long: 'a string of twenty!!',
  });
  assert.ok(parseBplist(bplist(objects)).data instanceof page.get('Uint8Array'));
});

test('parseBplist keeps shared objects shared, survives a list that holds itself, and reads UIDs and sets', () => {
  const shared = parseBplist(bplist([array(1, 1, 2, 3), dict([4], [4]), [0x80, 7], [0xc1, 4], ascii('k')]));
  assert.equal(shared[0], shared[1]);
  assert.deepEqual(plain(shared[2]), { UID: 7 });
  assert.deepEqual(plain(shared[3]), ['k']);
  const self = parseBplist(bplist([array(0, 1), ascii('x')]));
  assert.equal(self[0], self);
  assert.equal(self[1], 'x');
});

test('parseBplist refuses every malformed list with the one message', () => {
  const good = [array(1), ascii('x')];
  const nested = (depth) => Array.from({ length: depth }, (_, i) => (i + 1 < depth ? array(i + 1) : array()));
  const cases = [
    ['fewer than 40 bytes', new Uint8Array(39)],
    ['another format', (() => { const bytes = bplist(good); bytes[7] = 0x31; return bytes; })()],
    ['offset size 0', bplist(good, { trailer: { offsetSize: 0 } })],
    ['reference size 0', bplist(good, { trailer: { refSize: 0 } })],
    ['top beyond the count', bplist(good, { top: 2 })],
    ['offset table into the trailer', bplist(good, { trailer: { count: 40 } })],
    ['object offset beyond the data', bplist(good, { trailer: { offset: 5000 } })],
    ['reference beyond the count', bplist([array(9)])],
    ['unknown type', bplist([[0x90]])],
    ['a string past the end', bplist([[0x5f, 0x11, 0xff, 0xff, 0x41]])],
    ['a size that is no integer', bplist([[0x5f, 0x50, 0x41]])],
    ['a real of two bytes', bplist([[0x21, 0, 0]])],
    ['a dictionary key that is a list', bplist([dict([1], [1]), array()])],
    ['nesting 65 deep', bplist(nested(65))],
  ];
  for (const [name, bytes] of cases) assert.throws(() => parseBplist(bytes), UNREADABLE, name);
  assert.equal(plain(parseBplist(bplist(nested(64)))).length, 1);
});

const H = (text, level) => ({ text, level, bold: false, center: false, size: 0, counted: false });
const T = (text) => ({ text, level: null, bold: false, center: false, size: 0, counted: true });
const BREAK = { text: '***', level: null, bold: false, center: true, size: 0, counted: true };

test('the sample book reads its story with numbered headings and scene breaks', () => {
  assert.deepEqual(plain(vellumParagraphs(SAMPLE)), [
    H('Prologue', 1), T('It began at sea.'),
    H('Part 1', 1),
    H('Chapter 5', 2), T('First line here.'), BREAK, T('Second scene starts.'), BREAK, T('Image  after.'),
    H('The Storm', 2), T('Storm text here.'),
    H('Interlude', 2), T('Quiet words.'), BREAK,
    H('Chapter', 2), T('No number here.'),
    H('Chapter 7', 2), T('Ebook only words.'),
    H('Part 2', 1),
    H('Chapter 5', 2), T('Second part words.'), BREAK, T('More words after.'),
    H('Chapter 6', 2), T(''),
    H('Book Two', 1), H('Act Three', 2), H('Chapter 5', 3), T('Volume words here.'),
    H('Epilogue', 1), T(''), T('The end came.'),
  ]);
});

test('the sample book counts 35 words, and the same as raw bytes', () => {
  const counted = (paragraphs) => countManuscriptWords(paragraphs.filter((p) => p.counted).map((p) => p.text).join('\n'));
  assert.equal(counted(vellumParagraphs(SAMPLE)), 35);
  const bytes = fs.readFileSync(fixturePath('vellum', 'folder/Sample.vellum/content.vellumcontent'));
  assert.equal(counted(vellumParagraphs(new Uint8Array(bytes))), 35);
});

test('the sample book counts the same through the paragraph model', () => {
  const outline = loadOutline();
  const files = { kind: 'vellum', path: '/b/Sample.vellum', name: 'Sample.vellum', content: SAMPLE };
  assert.equal(outline.get('countManuscriptWords')(outline.get('outlineText')(outline.get('outlineParagraphs')(files))), 35);
});

test('numbering starts at 1 for a start of 0 and runs on across parts without a reset', () => {
  assert.deepEqual(plain(vellumParagraphs(book('plain-numbering.vellumcontent'))), [
    H('Part 1', 1), H('Chapter 1', 2), T('One.'),
    H('Part 2', 1), H('Chapter 2', 2), T('Two.'),
  ]);
});

test('a children list holding an ancestor, or one child shared many times, is refused at once', () => {
  for (const name of ['cycle.vellumcontent', 'shared.vellumcontent']) {
    const ms = timed(() => assert.throws(() => vellumParagraphs(book(name)), UNREADABLE, name));
    assert.ok(ms < LINEAR_BOUND_MS, `${name}: ${Math.round(ms)} ms`);
  }
});

test('anything but a book archive is refused with the one message', () => {
  const k = (s) => ascii(s);
  const cases = [
    ['not base64', '***'],
    ['not a property list', Buffer.from('just some text that is long enough to pass forty').toString('base64')],
    ['no $objects', bplist([dict([1], [2]), k('$top'), dict([3], [4]), k('book'), [0x80, 0]])],
    ['no book', bplist([dict([1, 2], [3, 4]), k('$objects'), k('$top'), array(), dict([], [])])],
    ['a reference past the objects', bplist([dict([1, 2], [3, 4]), k('$objects'), k('$top'), array(5), dict([6], [7]), k('$null'), k('book'), [0x80, 9]])],
    ['a book without its root', bplist([dict([1, 2], [3, 4]), k('$objects'), k('$top'), array(5, 6), dict([7], [8]), k('$null'), dict([], []), k('book'), [0x80, 1]])],
  ];
  for (const [name, content] of cases) assert.throws(() => vellumParagraphs(content), UNREADABLE, name);
});
