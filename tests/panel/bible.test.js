'use strict';
// The Field Guide as plain rules: its parts in order with each line form,
// Markdown with every special character escaped, the Word document's XML
// escaped and well formed, the zip's bytes as laid out by hand, the CRC-32
// check value, and the file names from hostile titles.

const test = require('node:test');
const assert = require('node:assert/strict');
const { DOMParser } = require('linkedom');
const { loadPage, plain } = require('./harness.js');
const { fullModel } = require('./fixtures/field-guide.js');

const page = loadPage(['ext/bible.js', 'ext/plan.js', 'ext/bible-parts.js', 'ext/bible-docx.js']);
const call = (name, ...args) => plain(page.get(name)(...args));
const bytes = (name, ...args) => Buffer.from(page.get(name)(...args));

const PART_TITLES = ['Characters and what you track', 'Places', 'Scenes', 'Timeline slips', 'Structure: Three acts',
  'Glossary', 'Threads', 'Your plan', 'Open notes'];
const EMPTY = { characters: [], places: [], scenes: [], timeline: [], structure: null, glossary: [], threads: [], plans: [], plan: [], notes: [] };
// The model field(s) each part is made from.
const PART_FIELDS = [['characters'], ['places'], ['scenes'], ['timeline'], ['structure'], ['glossary'], ['threads', 'plans'], ['plan'], ['notes']];

test('bibleParts: every part in order, and each left out when empty with the order kept', () => {
  assert.deepEqual(call('bibleParts', fullModel()).map((p) => p.title), PART_TITLES);
  assert.deepEqual(call('bibleParts', {}), []);
  PART_FIELDS.forEach((fields, i) => {
    const model = fullModel();
    for (const f of fields) model[f] = EMPTY[f];
    assert.deepEqual(call('bibleParts', model).map((p) => p.title), PART_TITLES.filter((_, k) => k !== i), fields.join());
  });
});

test('bibleParts: each line form', () => {
  const parts = Object.fromEntries(call('bibleParts', fullModel()).map((p) => [p.title, p.blocks]));
  assert.deepEqual(parts['Characters and what you track'], [
    { heading: 'Ada Quill' },
    { list: ['Pronoun: she', 'Also called: Addie, the Captain', 'Family: sister of Bram, Cora (mother)', 'First appears: Chapter 1',
      'In: Chapters 1–3, 5', 'Dies: Chapter 7, scene 2', 'Eyes: grey (3×), green (1×)'] },
    { heading: 'Bram' },
    { para: 'Nothing more found yet.' },
  ]);
  assert.deepEqual(parts.Places, [{ list: ['The Mill: Chapter 1, Chapter 3', 'Harbour: not mentioned yet'] }]);
  assert.deepEqual(parts.Scenes, [{ table: {
    head: ['Chapter', 'Scene', 'Words', 'Point of view', 'Place', 'Day', 'Beat'],
    rows: [['Chapter 1', 'Arrival', '1,200', 'Ada', 'The Mill', 'Day 1', 'Opening Image'], ['Chapter 1', 'Night', '800', '', '', 'Day 1, night', ''],
      ['Chapter 2', '', '2,000', 'Bram', '', '', '']],
  } }]);
  assert.deepEqual(parts['Timeline slips'], [{ list: ['Chapter 2: Tuesday comes before Monday', 'Before the first chapter: a week passes'] }]);
  assert.deepEqual(parts['Structure: Three acts'], [
    { para: 'From the three-act paradigm.' },
    { list: ['Midpoint (~50%): Chapter 2', 'End of Act 2 (~75%): not in this book', 'End of Act 1 (~25%): not marked'] },
  ]);
  assert.deepEqual(parts.Glossary, [{ list: ['aether: the air above', 'skiff: a small boat (suggested from the book)', 'wend: no meaning yet'] }]);
  assert.deepEqual(parts.Threads, [
    { para: 'Dropped, or out of nowhere:' }, { list: ['the locket: last seen in Chapter 2 of 9'] },
    { para: 'Setups and payoffs planned:' }, { list: ['gun: Chapter 1 → –'] },
  ]);
  assert.deepEqual(parts['Your plan'], [{ list: [
    'The fire (Chapter 1): written as Chapter 1: Arrival. Planned 100 words, written 1,200. Cy is planned in it but never named.',
    'Later: not written yet',
  ] }]);
  assert.deepEqual(parts['Open notes'], [{ list: ['Chapter 2: check the tide', 'fix the ending'] }]);
});

test('the Scenes table shows only the columns some scene fills', () => {
  const model = { scenes: [{ chapter: 'One', scene: '', words: '10' }, { chapter: 'Two', scene: '', words: '20' }] };
  assert.deepEqual(call('bibleParts', model)[0].blocks[0].table.head, ['Chapter', 'Words']);
  model.scenes[1].scene = 'Dawn';
  assert.deepEqual(call('bibleParts', model)[0].blocks[0].table.head, ['Chapter', 'Scene', 'Words']);
});

test('Markdown: every special character escaped, white space collapsed, the table\'s repeated first cell empty, one final line break', () => {
  const cases = [
    ['a\\b', 'a\\\\b'], ['`x`', '\\`x\\`'], ['*b*', '\\*b\\*'], ['_i_', '\\_i\\_'], ['[l]', '\\[l\\]'],
    ['<img>', '\\<img\\>'], ['a|b', 'a\\|b'], ['#1', '\\#1'], ['  a \n\t b  ', 'a b'], ['Zoë', 'Zoë'],
  ];
  for (const [text, want] of cases) {
    const md = call('storyBibleMarkdown', { title: text, timeline: [text] });
    assert.ok(md.startsWith(`# ${want}\n\n_Field Guide, made by Quillbrook from what the book says._\n\n`), text);
    assert.ok(md.endsWith(`## Timeline slips\n\n- ${want}\n`), text);
  }
  const md = call('storyBibleMarkdown', fullModel());
  assert.ok(md.startsWith('# The \\*Harbour\\* Book\n\n_Field Guide, made by Quillbrook on 18 December 2026 from what the book says._\n\n## Characters and what you track\n\n### Ada Quill\n\n- Pronoun: she\n'));
  assert.ok(md.includes([
    '| Chapter | Scene | Words | Point of view | Place | Day | Beat |',
    '| --- | --- | --- | --- | --- | --- | --- |',
    '| Chapter 1 | Arrival | 1,200 | Ada | The Mill | Day 1 | Opening Image |',
    '|  | Night | 800 |  |  | Day 1, night |  |',
    '| Chapter 2 |  | 2,000 | Bram |  |  |  |',
  ].join('\n')), md);
  assert.ok(md.includes('### Bram\n\nNothing more found yet.\n\n## Places'));
  assert.doesNotMatch(md, /\n\n\n/);
  assert.match(md, /[^\n]\n$/);
  assert.equal(call('storyBibleMarkdown', {}), '# Field Guide\n\n_Field Guide, made by Quillbrook from what the book says._\n');
});

test('bibleCrc32 gives the standard check value', () => {
  const crc = (text) => page.get('bibleCrc32')(new TextEncoder().encode(text));
  assert.equal(crc('123456789'), 0xcbf43926);
  assert.equal(crc(''), 0);
  assert.equal(crc('a'), 0xe8b7be43);
  // Every length around the eight-byte steps, against the one-bit-at-a-time rule.
  const bitwise = (bytes) => {
    let c = 0xffffffff;
    for (const b of bytes) {
      c ^= b;
      for (let k = 0; k < 8; k++) c = c & 1 ? (c >>> 1) ^ 0xedb88320 : c >>> 1;
    }
    return (c ^ 0xffffffff) >>> 0;
  };
  for (let n = 0; n <= 40; n++) {
    const bytes = Uint8Array.from({ length: n }, (_, i) => (i * 97 + n * 31) & 0xff);
    assert.equal(page.get('bibleCrc32')(bytes), bitwise(bytes), `${n} bytes`);
  }
});

test('bibleZip lays out one and two stored files byte by byte', () => {
  const one = bytes('bibleZip', [{ name: 'a.txt', data: 'hi' }]);
  const crcHi = 0xd8932aac;
  const local = Buffer.concat([
    Buffer.from([0x50, 0x4b, 0x03, 0x04, 20, 0, 0x00, 0x08, 0, 0, 0, 0, 0, 0]),
    le32(crcHi), le32(2), le32(2), Buffer.from([5, 0, 0, 0]), Buffer.from('a.txthi'),
  ]);
  const central = Buffer.concat([
    Buffer.from([0x50, 0x4b, 0x01, 0x02, 20, 0, 20, 0, 0x00, 0x08, 0, 0, 0, 0, 0, 0]),
    le32(crcHi), le32(2), le32(2), Buffer.from([5, 0, 0, 0, 0, 0, 0, 0, 0, 0]), le32(0), le32(0), Buffer.from('a.txt'),
  ]);
  const end = Buffer.concat([Buffer.from([0x50, 0x4b, 0x05, 0x06, 0, 0, 0, 0, 1, 0, 1, 0]), le32(51), le32(37), Buffer.from([0, 0])]);
  assert.equal(local.length, 37);
  assert.equal(central.length, 51);
  assert.deepEqual(one, Buffer.concat([local, central, end]));

  const name = 'ö/é.xml'; // 9 bytes in UTF-8
  const two = bytes('bibleZip', [{ name: 'a.txt', data: 'hi' }, { name, data: new Uint8Array([1, 2, 3]) }]);
  const secondAt = 37;
  assert.equal(two.readUInt32LE(secondAt), 0x04034b50);
  assert.equal(two.readUInt16LE(secondAt + 6), 0x0800);
  assert.equal(two.readUInt16LE(secondAt + 26), 9);
  assert.equal(two.subarray(secondAt + 30, secondAt + 39).toString('utf8'), name);
  assert.deepEqual([...two.subarray(secondAt + 39, secondAt + 42)], [1, 2, 3]);
  const dirAt = secondAt + 42;
  const endAt = two.length - 22;
  assert.equal(two.readUInt32LE(endAt), 0x06054b50);
  assert.equal(two.readUInt16LE(endAt + 8), 2);
  assert.equal(two.readUInt16LE(endAt + 10), 2);
  assert.equal(two.readUInt32LE(endAt + 12), 46 * 2 + 5 + 9);
  assert.equal(two.readUInt32LE(endAt + 16), dirAt);
  assert.equal(two.readUInt32LE(dirAt + 46 + 5 + 42), secondAt, 'the second entry\'s local header offset');
});

function le32(n) {
  const b = Buffer.alloc(4);
  b.writeUInt32LE(n >>> 0);
  return b;
}

test('document.xml: control characters removed, markup escaped, and still well formed', () => {
  const hostile = 'A <b>&"bold"</b>\u0000\u0007\u000b\u000c\u001f\ttab\nline';
  const xml = call('storyBibleDocumentXml', { title: hostile, timeline: [hostile], scenes: [{ chapter: hostile, words: '1' }] });
  assert.ok(xml.startsWith('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<w:document '));
  assert.doesNotMatch(xml, /[\u0000-\u0008\u000b\u000c\u000e-\u001f]/); // eslint-disable-line no-control-regex
  assert.ok(xml.includes('<w:t xml:space="preserve">A &lt;b&gt;&amp;&quot;bold&quot;&lt;/b&gt;\ttab\nline</w:t>'));
  const doc = new DOMParser().parseFromString(xml, 'text/xml');
  const texts = [...doc.getElementsByTagName('w:t')].map((t) => t.textContent);
  assert.equal(texts[0], 'A <b>&"bold"</b>\ttab\nline');
  assert.ok(texts.includes('\u2022 A <b>&"bold"</b>\ttab\nline'));
  const styles = [...doc.getElementsByTagName('w:pStyle')].map((s) => s.getAttribute('w:val'));
  assert.deepEqual(styles, ['Title', 'Heading1', 'Heading1', 'ListParagraph']);
});

test('the Word document\'s body: headings, lists, the table with its bold header row and blank repeats', () => {
  const xml = call('storyBibleDocumentXml', fullModel());
  const doc = new DOMParser().parseFromString(xml, 'text/xml');
  const paragraphs = [...doc.getElementsByTagName('w:p')].filter((p) => p.parentNode.tagName === 'w:body');
  const styled = paragraphs.map((p) => [p.getElementsByTagName('w:pStyle')[0]?.getAttribute('w:val') || '', p.textContent]);
  assert.deepEqual(styled.slice(0, 6), [
    ['Title', 'The *Harbour* Book'],
    ['', 'Field Guide, made by Quillbrook on 18 December 2026 from what the book says.'],
    ['Heading1', 'Characters and what you track'],
    ['Heading2', 'Ada Quill'],
    ['ListParagraph', '\u2022 Pronoun: she'],
    ['ListParagraph', '\u2022 Also called: Addie, the Captain'],
  ]);
  assert.ok(paragraphs[1].getElementsByTagName('w:i').length === 1, 'the subtitle is italic');
  const [table] = doc.getElementsByTagName('w:tbl');
  assert.equal(table.getElementsByTagName('w:tblStyle')[0].getAttribute('w:val'), 'TableGrid');
  const width = table.getElementsByTagName('w:tblW')[0];
  assert.deepEqual([width.getAttribute('w:w'), width.getAttribute('w:type')], ['5000', 'pct']);
  const borders = [...table.getElementsByTagName('w:tblBorders')[0].childNodes].map((b) => [b.tagName, b.getAttribute('w:val'), b.getAttribute('w:sz'), b.getAttribute('w:color')]);
  assert.deepEqual(borders, ['top', 'left', 'bottom', 'right', 'insideH', 'insideV'].map((side) => [`w:${side}`, 'single', '4', 'BBBBBB']));
  const rows = [...table.getElementsByTagName('w:tr')];
  assert.equal(rows[0].getElementsByTagName('w:b').length, 7, 'the header row in bold');
  assert.equal(rows[1].getElementsByTagName('w:b').length, 0);
  assert.deepEqual([...rows[2].getElementsByTagName('w:tc')].map((c) => c.textContent), ['', 'Night', '800', '', '', 'Day 1, night', '']);
  assert.equal(table.nextSibling.tagName, 'w:p');
  assert.equal(table.nextSibling.textContent, '');
  const section = doc.getElementsByTagName('w:sectPr')[0];
  const size = section.getElementsByTagName('w:pgSz')[0];
  assert.deepEqual([size.getAttribute('w:w'), size.getAttribute('w:h')], ['11906', '16838']);
  const margins = section.getElementsByTagName('w:pgMar')[0];
  assert.deepEqual(['top', 'right', 'bottom', 'left', 'header', 'footer', 'gutter'].map((m) => margins.getAttribute(`w:${m}`)), ['1134', '1134', '1134', '1134', '567', '567', '0']);
});

test('the Field Guide\'s file name from hostile titles', () => {
  const cases = [
    ['The Harbour', 'The Harbour - Field Guide'],
    ['a/b\\c:d*e?f"g<h>i|j', 'a b c d e f g h i j - Field Guide'],
    ['../..', 'Field Guide - Field Guide'],
    ['tab\there\u0000', 'tab here - Field Guide'],
    ['', 'Field Guide - Field Guide'],
    ['y'.repeat(80), 'y'.repeat(60) + ' - Field Guide'],
  ];
  for (const [title, name] of cases) assert.equal(call('bibleFileName', title), name, JSON.stringify(title));
});
