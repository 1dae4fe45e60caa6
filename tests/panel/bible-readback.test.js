'use strict';
// The Field Guide's files read back by other tools: Python's zipfile tests
// the .docx and lists its five stored parts in order and its XML parser
// reads each part, jszip reads every entry back unchanged, and pandoc reads
// the document into the model's headings, list items and table.

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const JSZip = require('jszip');
const { loadPage } = require('./harness.js');
const { fullModel } = require('./fixtures/field-guide.js');

const page = loadPage(['ext/bible.js', 'ext/plan.js', 'ext/bible-parts.js', 'ext/bible-docx.js']);
const PARTS = ['[Content_Types].xml', '_rels/.rels', 'word/_rels/document.xml.rels', 'word/document.xml', 'word/styles.xml'];

function written() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qb-field-guide-'));
  const model = fullModel();
  model.title = 'Zoë’s <Harbour> & “Book”';
  const docx = path.join(dir, 'guide.docx');
  const md = path.join(dir, 'guide.md');
  fs.writeFileSync(docx, Buffer.from(page.get('storyBibleDocx')(model)));
  fs.writeFileSync(md, page.get('storyBibleMarkdown')(model));
  return { dir, docx, md, model };
}

test('Python\'s zipfile passes the .docx and lists its five stored parts in order, each well-formed XML', (t) => {
  const { dir, docx } = written();
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  execFileSync('python3', ['-m', 'zipfile', '-t', docx]);
  const script = [
    'import sys, zipfile, json, xml.etree.ElementTree as ET',
    'z = zipfile.ZipFile(sys.argv[1])',
    'out = []',
    'for i in z.infolist():',
    '    ET.fromstring(z.read(i.filename))',
    '    out.append([i.filename, i.compress_type, i.flag_bits, i.file_size == i.compress_size])',
    'print(json.dumps(out))',
  ].join('\n');
  const listed = JSON.parse(execFileSync('python3', ['-c', script, docx], { encoding: 'utf8' }));
  assert.deepEqual(listed, PARTS.map((name) => [name, 0, 0x0800, true]));
});

test('jszip reads every entry back unchanged', async (t) => {
  const { dir, docx, model } = written();
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  const zip = await JSZip.loadAsync(fs.readFileSync(docx));
  assert.deepEqual(Object.keys(zip.files), PARTS);
  const documentXml = await zip.file('word/document.xml').async('string');
  assert.equal(documentXml, page.get('storyBibleDocumentXml')(model));
  for (const name of PARTS) {
    const text = await zip.file(name).async('string');
    assert.ok(text.startsWith('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'), name);
  }
});

// Pandoc's blocks as [kind, text] pairs, tables as their cells' texts.
function pandocBlocks(file) {
  const doc = JSON.parse(execFileSync('pandoc', ['-f', 'docx', '-t', 'json', file], { encoding: 'utf8' }));
  const inline = (list) => list.map((i) => {
    if (i.t === 'Str') return i.c;
    if (i.t === 'Space' || i.t === 'SoftBreak') return ' ';
    if (i.t === 'Quoted') return i.c[0].t === 'DoubleQuote' ? `\u201c${inline(i.c[1])}\u201d` : `\u2018${inline(i.c[1])}\u2019`;
    if (!Array.isArray(i.c)) return '';
    return Array.isArray(i.c.at(-1)) ? inline(i.c.at(-1)) : inline(i.c);
  }).join('');
  const cellsOf = (rows) => rows.map((row) => row[1].map((cell) => cell[4].map((b) => inline(b.c)).join('')));
  const meta = doc.meta.title ? inline(doc.meta.title.c) : '';
  const blocks = doc.blocks.map((b) => {
    if (b.t === 'Header') return ['h' + b.c[0], inline(b.c[2])];
    if (b.t === 'Para' || b.t === 'Plain') return ['p', inline(b.c)];
    if (b.t === 'Table') {
      const head = cellsOf(b.c[3][1]);
      const body = b.c[4].flatMap((part) => cellsOf(part[3]));
      return ['table', [...head, ...body]];
    }
    return [b.t, ''];
  });
  return { meta, blocks };
}

test('pandoc reads the .docx into the model\'s headings, list items and table', (t) => {
  const { dir, docx, model } = written();
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  const { meta, blocks } = pandocBlocks(docx);
  const titled = meta !== '' ? meta : blocks.shift()[1];
  assert.equal(titled, model.title);
  const headings = blocks.filter(([kind]) => kind === 'h1').map(([, text]) => text);
  assert.deepEqual(headings, ['Characters and what you track', 'Places', 'Scenes', 'Timeline slips', 'Structure: Three acts', 'Glossary', 'Threads', 'Your plan', 'Open notes']);
  assert.deepEqual(blocks.filter(([kind]) => kind === 'h2').map(([, text]) => text), ['Ada Quill', 'Bram']);
  const items = blocks.filter(([kind, text]) => kind === 'p' && text.startsWith('\u2022 ')).map(([, text]) => text.slice(2));
  assert.deepEqual(items.slice(0, 3), ['Pronoun: she', 'Also called: Addie, the Captain', 'Family: sister of Bram, Cora (mother)']);
  assert.ok(items.includes('gun: Chapter 1 → –'));
  assert.ok(items.includes('Chapter 2: check the tide'));
  const [table] = blocks.filter(([kind]) => kind === 'table').map(([, rows]) => rows);
  assert.deepEqual(table, [
    ['Chapter', 'Scene', 'Words', 'Point of view', 'Place', 'Day', 'Beat'],
    ['Chapter 1', 'Arrival', '1,200', 'Ada', 'The Mill', 'Day 1', 'Opening Image'],
    ['', 'Night', '800', '', '', 'Day 1, night', ''],
    ['Chapter 2', '', '2,000', 'Bram', '', '', ''],
  ]);
});

test('pandoc reads the Markdown back to the same text, its escapes undone', (t) => {
  const { dir, md, model } = written();
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  const text = execFileSync('pandoc', ['-f', 'markdown', '-t', 'plain', '--wrap=none', md], { encoding: 'utf8' });
  assert.ok(text.startsWith(`${model.title}\n`), text.slice(0, 80));
  assert.ok(text.includes('Pronoun: she'));
});
