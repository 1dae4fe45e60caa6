'use strict';
// CSV cells and tables: quoting, the formula guard, and the separators of a
// region that writes one and a half with a decimal comma.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/util.js']);
const csvCell = page.get('csvCell');
const csvEscape = page.get('csvEscape');
const csvSeparators = page.get('csvSeparators');
const csvTable = page.get('csvTable');

const COMMA = { cell: ',', decimal: '.' };
const SEMICOLON = { cell: ';', decimal: ',' };
const DEFAULT = new Intl.NumberFormat().format(1.5).includes(',') ? SEMICOLON : COMMA;

test('CSV cells', () => {
  const cases = [
    // [value, separator, cell]
    [null, ',', ''],
    [undefined, ',', ''],
    ['plain', ',', 'plain'],
    [42, ',', '42'],
    [-5, ',', '-5'],
    [true, ',', 'true'],
    ['=SUM(A1:A2)', ',', "'=SUM(A1:A2)"],
    ['+cmd', ',', "'+cmd"],
    ['-x', ',', "'-x"],
    ['@x', ',', "'@x"],
    ['\tx', ',', "'\tx"],
    ['\rx', ',', '"\'\rx"'],
    ['x=1', ',', 'x=1'],
    ['-5', ',', '-5'],
    ['-1.5', ',', '-1.5'],
    ['-1,5', ';', '-1,5'],
    ['-1,5', ',', '"-1,5"'],
    ['+5', ',', "'+5"],
    ['-5.', ',', "'-5."],
    ['--5', ',', "'--5"],
    ['a,b', ',', '"a,b"'],
    ['a,b', ';', 'a,b'],
    ['a;b', ';', '"a;b"'],
    ['say "hi"', ';', '"say ""hi"""'],
    ['line\nbreak', ',', '"line\nbreak"'],
    ['=a,b', ',', '"\'=a,b"'],
  ];
  for (const [value, separator, cell] of cases) {
    assert.equal(csvCell(value, separator), cell, JSON.stringify([value, separator]));
  }
});

test('csvEscape always uses a comma and can be mapped over a list', () => {
  assert.equal(csvEscape('a,b', ';'), '"a,b"');
  assert.deepEqual(plain(['x', 'a,b', '=1'].map(csvEscape)), ['x', '"a,b"', "'=1"]);
});

test('CSV separators follow how a region writes one and a half', () => {
  assert.deepEqual(plain(csvSeparators('de-DE')), SEMICOLON);
  assert.deepEqual(plain(csvSeparators('en-NL')), SEMICOLON);
  assert.deepEqual(plain(csvSeparators('en-US')), COMMA);
  assert.deepEqual(plain(csvSeparators('de_DE')), DEFAULT, 'a rejected name falls back to the default');
});

test('without a locale the computer\'s region decides', () => {
  const dutch = loadPage(['ext/stats.js'], { globals: { __quilmoLocale: 'nl-NL' } });
  assert.deepEqual(plain(dutch.get('csvSeparators')()), SEMICOLON);
  assert.deepEqual(plain(dutch.get('csvSeparators')('en-US')), COMMA, 'a locale given wins');
  assert.equal(dutch.get('csvTable')([['Day', 'Words'], ['2024-05-01', 2.5]]), 'Day;Words\r\n2024-05-01;2,5');
  const rejected = loadPage(['ext/stats.js'], { globals: { __quilmoLocale: 'not a region!' } });
  assert.deepEqual(plain(rejected.get('csvSeparators')()), DEFAULT);
});

test('CSV tables write fractions with the decimal separator', () => {
  const rows = [
    ['Date', 'Total'],
    ['2024-05-01', 1.5],
    ['x', '2.25'],
    ['y', -0.5],
    ['z', 3],
    ['not numbers', '1.2.3'],
    ['=1+1', '1.5 kg'],
    [null, undefined, ''],
  ];
  assert.equal(csvTable(rows, SEMICOLON), [
    'Date;Total', '2024-05-01;1,5', 'x;2,25', 'y;-0,5', 'z;3', 'not numbers;1.2.3', "'=1+1;1.5 kg", ';;',
  ].join('\r\n'));
  assert.equal(csvTable([['Say, "hi"', 2.25, '-2.5']], COMMA), '"Say, ""hi""",2.25,-2.5');
});
