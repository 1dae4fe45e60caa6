'use strict';
// The Scrivener reader: the project file, RTF as text, inline annotations and comments.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { plain } = require('./harness.js');
const { loadReaders, loadOutline, fixturePath, timed, LINEAR_BOUND_MS } = require('./fixtures/readers.js');

const page = loadReaders(['scrivener.js']);
const parseXml = page.get('parseXml');
const parseScrivx = page.get('parseScrivx');
const textKey = page.get('textKey');
const textPath = page.get('textPath');
const rtfToText = page.get('rtfToText');
const withoutScrivenerAnnotations = page.get('withoutScrivenerAnnotations');
const scrivenerComments = page.get('scrivenerComments');
const countDraft = page.get('countDraft');
const countManuscriptWords = page.get('countManuscriptWords');

const CURRENT = fixturePath('scrivener', 'Current.scriv');
const OLDER = fixturePath('scrivener', 'Older.scriv');
const uuid = (tail) => `5C1E0A1D-0000-4000-8000-${tail.padStart(12, '0')}`;

function readIn(packagePath) {
  return (relative) => {
    const file = path.join(packagePath, relative);
    return fs.existsSync(file) ? fs.readFileSync(file, 'utf8') : null;
  };
}

// The record the native side sends for a package: the project file, each item's RTF
// and comments under its key.
function filesOf(packagePath, scrivxName) {
  const read = readIn(packagePath);
  const files = { kind: 'scrivener', path: packagePath, name: path.basename(packagePath), scrivx: read(scrivxName), rtf: {}, comments: {} };
  const data = path.join(packagePath, 'Files', 'Data');
  for (const entry of fs.existsSync(data) ? fs.readdirSync(data) : []) {
    const rtf = read(`Files/Data/${entry}/content.rtf`);
    if (rtf !== null) files.rtf[entry] = rtf;
    const comments = read(`Files/Data/${entry}/content.comments`);
    if (comments !== null) files.comments[entry] = comments;
  }
  const docs = path.join(packagePath, 'Files', 'Docs');
  for (const entry of fs.existsSync(docs) ? fs.readdirSync(docs) : []) {
    const m = /^(\d+)\.rtf$/i.exec(entry);
    if (m) files.rtf[`Docs/${m[1]}`] = read(`Files/Docs/${entry}`);
  }
  return files;
}

const rtf = (body) => `{\\rtf1\\ansi ${body}}`;
// An inline annotation as Scrivener writes it into RTF, its markup escaped as text.
const annotation = (note) => `\\{\\\\Scrv_annot \\\\text=${note}\\\\end_Scrv_annot\\}`;

test('parseXml keeps text, CDATA and decoded attributes, and skips comments and declarations', () => {
  const tree = plain(parseXml(`<?xml version="1.0"?><!DOCTYPE x><!-- <A>no</A> --><A k = 'v&amp;w' n="&#x2014;&#233;&#x110000;&nbsp;"> one <![CDATA[<two> & ]]><B/>three</wrong>after</A>`));
  // "</wrong>" closes A whatever its name, so "after" is the root's; the root never closes.
  assert.deepEqual(tree, {
    name: '#root', attrs: {}, text: 'after',
    children: [{
      name: 'A', attrs: { k: 'v&w', n: '\u2014\u00e9&nbsp;' }, text: ' one <two> & three',
      children: [{ name: 'B', attrs: {}, children: [], text: '' }],
    }],
  });
});

test('parseXml stops at a comment or CDATA section that never ends, and reads a stray "<" as text', () => {
  assert.equal(parseXml('<A>kept<!-- never ends <B/>').children[0].children.length, 0);
  assert.equal(parseXml('<A>kept<![CDATA[lost').children[0].text, 'kept');
  assert.equal(parseXml('<A>1 < 2 <B/></A>').children[0].text, '1 < 2 ');
});

test('the current project lists the Draft folder and every item under it, depth first', () => {
  const project = plain(parseScrivx(fs.readFileSync(path.join(CURRENT, 'Current.scrivx'), 'utf8')));
  const item = (tail, type, title, depth, includeInCompile) => ({ uuid: uuid(tail), type, title, depth, includeInCompile });
  assert.deepEqual(project, {
    projectId: '7D3F1C22-1111-4222-8333-444455556666',
    docs: [
      item('D000', 'DraftFolder', 'Manuscript', 0, true),
      item('C1', 'Folder', 'Chapter One', 1, true),
      item('A1', 'Text', 'Arrival', 2, true),
      item('A2', 'Text', 'Arrival', 2, false),
      item('C2', 'Folder', 'Chapter & Verse \u2014 Two', 1, false),
      item('B3', 'Text', 'Storm', 2, false),
    ],
  });
});

test('the older project numbers its items and has no identifier', () => {
  const project = plain(parseScrivx(fs.readFileSync(path.join(OLDER, 'Older.scrivx'), 'utf8')));
  assert.deepEqual(project, {
    projectId: null,
    docs: [
      { id: '0', type: 'DraftFolder', title: 'Draft', depth: 0, includeInCompile: false },
      { id: '3', type: 'Text', title: 'Opening', depth: 1, includeInCompile: true },
      { id: '4', type: 'Text', title: 'Closing', depth: 1, includeInCompile: false },
    ],
  });
});

test('a file that is no project throws; a project without a Draft folder lists nothing', () => {
  assert.throws(() => parseScrivx('<Other/>'), { message: 'Not a Scrivener project file' });
  assert.throws(() => parseScrivx(''), { message: 'Not a Scrivener project file' });
  const noDraft = '<ScrivenerProject Identifier="X"><Binder><BinderItem UUID="R" Type="ResearchFolder"/></Binder></ScrivenerProject>';
  assert.deepEqual(plain(parseScrivx(noDraft)), { projectId: 'X', docs: [] });
});

test('an item is keyed and found by its UUID, else by its number', () => {
  const cases = [
    [{ uuid: 'AB-12' }, 'AB-12', 'Files/Data/AB-12/content.rtf'],
    [{ uuid: 'AB-12', id: '7' }, 'AB-12', 'Files/Data/AB-12/content.rtf'],
    [{ id: '7' }, 'Docs/7', 'Files/Docs/7.rtf'],
    [{}, null, null],
  ];
  for (const [item, key, where] of cases) {
    assert.equal(textKey(item), key);
    assert.equal(textPath(item), where);
  }
});

test('rtfToText decodes escapes and characters and leaves out what is never text', () => {
  const cases = [
    ['code-page byte', "caf\\'e9", 'caf\u00e9'],
    ['curly quotes from bytes', "\\'93hi\\'94", '\u201chi\u201d'],
    ['upper-case hex and 0x81 as Latin-1', "\\'C0\\'81", '\u00c0\u0081'],
    ['invalid byte escape', "a\\'zzb", 'azzb'],
    ['\\u drops one fallback character', '\\u8212-then', '\u2014then'],
    ['\\u drops a byte escape as its fallback', "\\u8212\\'97then", '\u2014then'],
    ['\\uc2 drops two', '{\\uc2\\u8230..x}', '\u2026x'],
    ['\\uc0 drops nothing', '\\uc0\\u8230 x', '\u2026x'],
    ['negative \\u', '\\u-3913?', '\uf0b7'],
    ['a group end ends the fallback', '{\\u233}x', '\u00e9x'],
    ['generator destination', '{\\*\\generator Tool 1;}Body', 'Body'],
    ['unknown optional destination', '{\\*\\shpinst inner}Body', 'Body'],
    ['font table', '{\\fonttbl\\f0 Times;}Body', 'Body'],
    ['footnote', 'Sea{\\footnote\\pard note text} air', 'Sea air'],
    ['a skip word not at the group start', '{\\b\\fonttbl kept}', 'kept'],
    ['hidden until \\v0', 'a{\\v hidden \\v0 shown}', 'ashown'],
    ['hidden until \\plain', 'a\\v hidden\\plain  b', 'a b'],
    ['hidden ends with its group', 'a{\\v hidden}b', 'ab'],
    ['\\v with a number hides', 'a\\v1 x\\v0 b', 'ab'],
    ['\\u is hidden too', '\\v \\u233 x\\v0 y', 'y'],
    ['backslash at a line end', 'one\\\ntwo\\\r\nthree', 'one\ntwo\nthree'],
    ['raw line ends are ignored', 'one\ntwo', 'onetwo'],
    ['symbols', '\\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote\\bullet\\tab\\cell|\\line\\row\\page\\sect\\par', '\u2014\u2013\u2018\u2019\u201c\u201d\u2022\t\t|\n\n\n\n\n'],
    ['spaces', '\\emspace\\enspace\\qmspace|', '   |'],
    ['pard is no paragraph', '\\pard\\plain x', 'x'],
    ['escaped characters', '\\\\ \\{ \\} \\~ \\_ \\- \\|', '\\ { } \u00a0 \u2011  '],
    ['escaped tab', 'a\\\tb', 'a\tb'],
    ['one space after a control word is its end', '\\b  two', ' two'],
    ['style codes', '<$Scr_Ps::0>Chapter<!$Scr_Ps::0><$Scr_Cs::1>!<!$Scr_Cs::1><$Scr_KeepWithNext>', 'Chapter!'],
    ['an unbalanced close keeps the state', 'a}b', 'ab'],
    ['a word longer than 39 letters', '\\' + 'a'.repeat(45) + ' x', 'aaaaaa x'],
    ['unicode symbols stay', 'Scrivener\u2019s', 'Scrivener\u2019s'],
  ];
  for (const [name, body, expected] of cases) assert.equal(rtfToText(rtf(body)), expected, name);
});

test('inline annotations are removed across lines, and one that never ends is kept', () => {
  const cases = [
    ['in a sentence', 'A {\\Scrv_annot \\color={\\Scrv_rgb 0,0,0}\\text=note\\end_Scrv_annot}b', 'A b'],
    ['across lines', 'A {\\Scrv_annot \\text=one\ntwo\\end_Scrv_annot}b', 'A b'],
    ['two', 'x{\\Scrv_annot \\text=1\\end_Scrv_annot}y{\\Scrv_annot\\text=2\\end_Scrv_annot}z', 'xyz'],
    ['never ends', 'x{\\Scrv_annot \\text=1 y', 'x{\\Scrv_annot \\text=1 y'],
    ['no word boundary', 'x{\\Scrv_annotation\\end_Scrv_annot}y', 'x{\\Scrv_annotation\\end_Scrv_annot}y'],
    ['none', 'plain', 'plain'],
  ];
  for (const [name, text, expected] of cases) assert.equal(withoutScrivenerAnnotations(text), expected, name);
});

test('the current project gives linked comments first, then inline annotations, in Draft order', () => {
  assert.deepEqual(plain(scrivenerComments(filesOf(CURRENT, 'Current.scrivx'))), [
    { text: 'Too generous for her?', quote: 'the bill', by: 'Ann Reed', near: 'the bill with old coins from her purse' },
    { text: 'Orphan comment text', quote: '', by: 'Bo Lind' },
    { text: 'Check the date', quote: 'sits inside this sentence about the', by: '' },
    { text: 'First note', quote: 'and', by: '' },
    { text: 'Second note', quote: 'here.', by: '' },
  ]);
});

test('a linked comment quotes the link text and the words after it on its line', () => {
  const scrivx = '<ScrivenerProject><Binder><BinderItem UUID="D" Type="DraftFolder"/></Binder></ScrivenerProject>';
  const link = (id, shown) => `{\\field{\\*\\fldinst{HYPERLINK "scrivcmt://${id}"}}{\\fldrslt ${shown}}}`;
  const cases = [
    ['words run to the line end', `See ${link('c', 'this  bit')} now<$Scr_Cs::0> then\\\nnext line`, { quote: 'this bit', near: 'this bit now then' }],
    ['an annotation cuts the words', `${link('c', 'q')} a b ${annotation('n')} c`, { quote: 'q', near: 'q a b' }],
    ['nothing after the link', `x ${link('c', 'end')}`, { quote: 'end' }],
    ['hidden text after the link', `{\\v ${link('c', 'gone')} more}`, { quote: 'gone' }],
    ['no result group', '{\\field{\\*\\fldinst{HYPERLINK "scrivcmt://c"}}}', { quote: '' }],
    ['another comment\'s link', link('other', 'x'), { quote: '' }],
  ];
  for (const [name, body, expected] of cases) {
    const files = { scrivx, rtf: { D: rtf(body) }, comments: { D: '<Comments><Comment ID="c" Author="A">hi</Comment></Comments>' } };
    assert.deepEqual(plain(scrivenerComments(files)[0]), { text: 'hi', by: 'A', ...expected }, name);
  }
});

test('comments files are searched for Comment elements at any depth', () => {
  const scrivx = '<ScrivenerProject><Binder><BinderItem UUID="D" Type="DraftFolder"/></Binder></ScrivenerProject>';
  const xml = '<Comments><Group><Comment ID="1"><Comment ID="inner">x</Comment><Text>{\\rtf1 Child  text}</Text></Comment></Group><Comment ID="2">  </Comment></Comments>';
  assert.deepEqual(plain(scrivenerComments({ scrivx, rtf: {}, comments: { D: xml } })), [
    { text: 'xChild text', quote: '', by: '' },
    { text: '', quote: '', by: '' },
  ]);
});

test('each fixture project counts to its hand-made total over the whole Draft', () => {
  const current = countDraft(fs.readFileSync(path.join(CURRENT, 'Current.scrivx'), 'utf8'), readIn(CURRENT), countManuscriptWords);
  assert.deepEqual(plain(current.docs.map((d) => d.words)), [0, 4, 33, 7, 0, 8]);
  assert.equal(current.total, 52);
  const older = countDraft(fs.readFileSync(path.join(OLDER, 'Older.scrivx'), 'utf8'), readIn(OLDER), countManuscriptWords);
  assert.deepEqual(plain(older.docs.map((d) => d.words)), [0, 9, 3]);
  assert.equal(older.total, 12);
  assert.equal(older.projectId, null);
});

test('each fixture project counts the same through the paragraph model', () => {
  const outline = loadOutline();
  const count = (files) => outline.get('countManuscriptWords')(outline.get('outlineText')(outline.get('outlineParagraphs')(files)));
  assert.equal(count(filesOf(CURRENT, 'Current.scrivx')), 52);
  assert.equal(count(filesOf(OLDER, 'Older.scrivx')), 12);
});

test('crafted inputs are read in linear time', () => {
  const size = 200000;
  const open = '{\\Scrv_annot \\text=';
  const manyOpen = 'w '.repeat(10) + open.repeat(size / 10);
  const scrivx = '<ScrivenerProject><Binder><BinderItem UUID="D" Type="DraftFolder"/></Binder></ScrivenerProject>';
  const manyLinks = Array.from({ length: 5000 }, (_, i) => `{\\field{\\*\\fldinst{HYPERLINK "scrivcmt://c${i}"}}{\\fldrslt q${i}}} words after it`).join('\\\n');
  const manyComments = '<Comments>' + Array.from({ length: 5000 }, (_, i) => `<Comment ID="c${i}">n</Comment>`).join('') + '</Comments>';
  const sameComments = '<Comments>' + '<Comment ID="c">n</Comment>'.repeat(5000) + '</Comments>';
  const cases = [
    ['unclosed annotations', () => withoutScrivenerAnnotations(manyOpen)],
    ['unclosed annotations as comments', () => scrivenerComments({ scrivx, rtf: { D: rtf(manyOpen.replace(/[{}\\]/g, '\\$&')) }, comments: {} })],
    ['deep groups', () => rtfToText('{'.repeat(size) + 'x')],
    ['one unclosed link quoted by many comments', () => scrivenerComments({ scrivx, rtf: { D: '{\\field{\\*\\fldinst{HYPERLINK "scrivcmt://c"}}' + '{\\fldrslt x '.repeat(size / 10) }, comments: { D: sameComments } })],
    ['many linked comments', () => scrivenerComments({ scrivx, rtf: { D: rtf(manyLinks) }, comments: { D: manyComments } })],
    ['a run of "<"', () => parseXml('<'.repeat(size))],
    ['a tag that never closes', () => parseXml('<A ' + 'k="v" '.repeat(size / 6))],
    ['an attribute without quotes', () => parseXml('<A ' + 'k=v'.repeat(size / 3) + '>')],
    ['deep nesting', () => parseScrivx('<ScrivenerProject><Binder><BinderItem Type="DraftFolder">' + '<Children><BinderItem>'.repeat(size / 30))],
  ];
  for (const [name, run] of cases) {
    const ms = timed(run);
    assert.ok(ms < LINEAR_BOUND_MS, `${name}: ${Math.round(ms)} ms`);
  }
});
