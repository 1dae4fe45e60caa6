'use strict';
// The OpenDocument reader: paragraphs, styles and comments of flat and zipped documents.
const test = require('node:test');
const assert = require('node:assert/strict');
const { plain } = require('./harness.js');
const { loadReaders, loadOutline, readFixture, timed, LINEAR_BOUND_MS } = require('./fixtures/readers.js');

const page = loadReaders(['odt.js']);
const odtParagraphs = page.get('odtParagraphs');
const odtStyles = page.get('odtStyles');
const odtComments = page.get('odtComments');
const odtText = page.get('odtText');
const countManuscriptWords = page.get('countManuscriptWords');

const flat = readFixture('odt', 'sample.fodt');
const content = readFixture('odt', 'sample.content.xml');
const styles = readFixture('odt', 'sample.styles.xml');

const body = (inner) => `<office:document-content><office:body><office:text>${inner}</office:text></office:body></office:document-content>`;
const texts = (xml, stylesXml) => plain(odtParagraphs(xml, stylesXml).map((p) => p.text));

const P = (text, fields = {}) => ({ text, level: null, bold: false, center: false, size: 12, ...fields });

// The flat file's paragraphs, worked out from its styles: Heading is bold at 14pt and
// Heading 1 (130%, no size of its own in points) inherits that; Title is centred, 28pt,
// bold through Heading and a level 0 by its name.
const FLAT_PARAGRAPHS = [
  P('The Lighthouse', { level: 0, bold: true, center: true, size: 28 }),
  P('Chapter One', { level: 1, bold: true, size: 14 }),
  P('The keeper climbed the stairs slowly.'),
  P('Heavy brass door', { bold: true }),
  P('Medium weight rail'),
  P('Bold start plain end'),
  P('Five     spaces'),
  P('She saw the light turn red over the bay tonight again.'),
  P('Gulls circled the lamp.'),
  P('Waves broke on the rocks below us all night.'),
  P('Old rope held.'),
  P('The boat came back.'),
  P('Before the box'),
  P('Inside the box'),
  P('after the box.'),
  P('Scene Two', { level: 2, bold: true, size: 16 }),
  P('Chapter Two', { level: 1, bold: true, size: 14 }),
  P('Cell text here'),
  P('First point'),
  P('Read kanji aloud.'),
  P('Centred line', { center: true }),
  P(''),
  P('Tab\tand\nbreak Tom\'s lamp.'),
];

// LibreOffice saved the heading styles without their parent, so in the archive they
// are neither bold nor 14pt; everything else reads the same.
const ARCHIVE_PARAGRAPHS = FLAT_PARAGRAPHS.map((p) => {
  if (p.text === 'The Lighthouse') return { ...p, bold: false };
  if (p.text === 'Scene Two') return { ...p, bold: false };
  if (p.text === 'Chapter One' || p.text === 'Chapter Two') return { ...p, bold: false, size: 12 };
  return p;
});

const SAMPLE_COMMENTS = [
  { text: 'Check this light', quote: 'the light turn', by: 'Ann Reed', near: 'the light turn red over the bay tonight again.' },
  { text: 'Point note', quote: 'broke on the rocks below us', by: 'Bo Lind' },
];

test('the flat file and the archive LibreOffice made from it read as their styles say', () => {
  assert.deepEqual(plain(odtParagraphs(flat, null)), FLAT_PARAGRAPHS);
  assert.deepEqual(plain(odtParagraphs(content, styles)), ARCHIVE_PARAGRAPHS);
});

test('both forms of the sample count 81 words and give its two open comments', () => {
  assert.equal(countManuscriptWords(odtText(flat, null)), 81);
  assert.equal(countManuscriptWords(odtText(content, styles)), 81);
  assert.deepEqual(plain(odtComments(flat)), SAMPLE_COMMENTS);
  assert.deepEqual(plain(odtComments(content)), SAMPLE_COMMENTS);
});

test('odtText ends every paragraph with a line break', () => {
  assert.equal(odtText(body('<text:p>One</text:p><text:p/><text:p>Two</text:p>')), 'One\n\nTwo\n');
});

test('the sample counts the same through the paragraph model', () => {
  const outline = loadOutline();
  const count = outline.get('countManuscriptWords');
  const outlineText = outline.get('outlineText');
  const outlineParagraphs = outline.get('outlineParagraphs');
  const flatFiles = { kind: 'odt', path: '/b/sample.fodt', name: 'sample.fodt', content: flat, styles: null };
  const zipFiles = { kind: 'odt', path: '/b/sample.odt', name: 'sample.odt', content, styles };
  assert.equal(count(outlineText(outlineParagraphs(flatFiles))), 81);
  assert.equal(count(outlineText(outlineParagraphs(zipFiles))), 81);
});

test('styles resolve weight, alignment, size, outline level and title by their rules', () => {
  const xml = `<office:styles>
    <style:default-style style:family="paragraph"><style:text-properties fo:font-size="11pt"/></style:default-style>
    <style:style style:name="W600" style:family="paragraph"><style:text-properties fo:font-weight="600"/></style:style>
    <style:style style:name="W500" style:family="paragraph"><style:text-properties fo:font-weight="500"/></style:style>
    <style:style style:name="WNormal" style:family="paragraph"><style:text-properties fo:font-weight="normal"/></style:style>
    <style:style style:name="WBold" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
    <style:style style:name="Half" style:family="paragraph"><style:text-properties fo:font-size="10.5pt"/></style:style>
    <style:style style:name="Percent" style:family="paragraph" style:parent-style-name="Half"><style:text-properties fo:font-size="120%"/></style:style>
    <style:style style:name="Centre" style:family="paragraph"><style:paragraph-properties fo:text-align="center"/></style:style>
    <style:style style:name="Justified" style:family="paragraph" style:parent-style-name="Centre"><style:paragraph-properties fo:text-align="justify"/></style:style>
    <style:style style:name="Outline2" style:family="paragraph" style:default-outline-level="2"/>
    <style:style style:name="NoOutline" style:family="paragraph" style:parent-style-name="Outline2" style:default-outline-level=""/>
    <style:style style:name="X1" style:display-name="TITLE" style:family="paragraph"/>
    <style:style style:name="title" style:family="paragraph"/>
    <style:style style:name="Cell" style:family="table-cell"><style:text-properties fo:font-weight="bold"/></style:style>
    <style:style style:name="Loop1" style:family="paragraph" style:parent-style-name="Loop2"><style:text-properties fo:font-size="9pt"/></style:style>
    <style:style style:name="Loop2" style:family="paragraph" style:parent-style-name="Loop1"/>
    <style:style style:name="Orphan" style:family="paragraph" style:parent-style-name="Nowhere"/>
  </office:styles>`;
  const resolved = odtStyles(xml);
  const S = (level, bold, center, size) => ({ level, bold, center, size });
  const cases = [
    ['default', S(null, false, false, 11)],
    ['W600', S(null, true, false, 11)],
    ['W500', S(null, false, false, 11)],
    ['WNormal', S(null, false, false, 11)],
    ['WBold', S(null, true, false, 11)],
    ['Half', S(null, false, false, 10.5)],
    ['Percent', S(null, false, false, 10.5)],
    ['Centre', S(null, false, true, 11)],
    ['Justified', S(null, false, false, 11)],
    ['Outline2', S(2, false, false, 11)],
    ['NoOutline', S(2, false, false, 11)],
    ['X1', S(0, false, false, 11)],
    ['title', S(0, false, false, 11)],
    ['Loop1', S(null, false, false, 9)],
    ['Loop2', S(null, false, false, 9)],
    ['Orphan', S(null, false, false, 11)],
  ];
  for (const [name, expected] of cases) assert.deepEqual(plain(resolved[name]), expected, name);
  assert.equal(resolved.Cell, undefined);
});

test('a later part replaces a same-named style, and empty parts are ignored', () => {
  const early = '<style:style style:name="P1" style:family="paragraph"><style:text-properties fo:font-weight="bold"/></style:style>';
  const late = '<style:style style:name="P1" style:family="paragraph"><style:paragraph-properties fo:text-align="center"/></style:style>';
  assert.deepEqual(plain(odtStyles(early, '', null, late).P1), { level: null, bold: false, center: true, size: 0 });
  assert.deepEqual(plain(odtStyles().default), { level: null, bold: false, center: false, size: 0 });
});

test('headings take their level from the element or the style', () => {
  const stylesXml = '<style:style style:name="H2" style:family="paragraph" style:default-outline-level="2"/>';
  const cases = [
    ['<text:h>A</text:h>', 1],
    ['<text:h text:outline-level="3">A</text:h>', 3],
    ['<text:h text:style-name="H2">A</text:h>', 1],
    ['<text:p text:style-name="H2">A</text:p>', 2],
    ['<text:p>A</text:p>', null],
  ];
  for (const [xml, level] of cases) assert.equal(odtParagraphs(body(xml), stylesXml)[0].level, level, xml);
});

test('text:s adds as many spaces as text:c asks, at most a thousand', () => {
  const cases = [
    ['text:c="5"', 5],
    ['text:c="2000000000"', 1000],
    ['text:c="0"', 1],
    ['', 1],
    ['text:c="many"', 1],
  ];
  for (const [attrs, spaces] of cases) {
    assert.equal(texts(body(`<text:p>a<text:s ${attrs}/>b</text:p>`))[0], 'a' + ' '.repeat(spaces) + 'b', attrs);
  }
});

test('what never counts stays out of the paragraphs', () => {
  const cases = [
    ['footnote', '<text:p>Sea<text:note><text:note-body><text:p>note</text:p></text:note-body></text:note> air</text:p>', ['Sea air']],
    ['index', '<text:alphabetical-index><text:index-body><text:p>entry</text:p></text:index-body></text:alphabetical-index><text:p>Body</text:p>', ['Body']],
    ['comment', '<text:p>A <office:annotation><text:p>said</text:p></office:annotation>B</text:p>', ['A B']],
    ['list label', '<text:list><text:list-item><text:number>1.</text:number><text:p>Item</text:p></text:list-item></text:list>', ['Item']],
    ['picture title', '<text:p>Pic<draw:frame><svg:title>caption</svg:title><draw:image/></draw:frame></text:p>', ['Pic']],
    ['insertion kept', '<text:tracked-changes><text:changed-region text:id="i1"><text:insertion/></text:changed-region></text:tracked-changes><text:p>We <text:change-start text:change-id="i1"/>all<text:change-end text:change-id="i1"/> went</text:p>', ['We all went']],
    ['deletion over paragraphs', '<text:tracked-changes><text:changed-region xml:id="d1">\n <text:deletion/></text:changed-region></text:tracked-changes><text:p>Keep <text:change-start text:change-id="d1"/>gone</text:p><text:p>also gone<text:change-end text:change-id="d1"/> here</text:p>', ['Keep ', ' here']],
    ['text outside a paragraph', 'loose<text:p>In</text:p>', ['In']],
  ];
  for (const [name, xml, expected] of cases) assert.deepEqual(texts(body(xml)), expected, name);
});

test('a text box splits its paragraph into before, box and after, in reading order', () => {
  const xml = body('<text:p>Before<draw:frame><draw:text-box><text:p>Box one</text:p><text:p>Box two</text:p></draw:text-box></draw:frame>After</text:p>');
  assert.deepEqual(texts(xml), ['Before', 'Box one', 'Box two', 'After']);
});

test('entities decode, and line ends and tabs in the XML read as spaces', () => {
  const xml = body('<text:p>&#x41;&#66;&AMP;&lt;&#x110000;&nbsp;x\ny\tz</text:p>');
  assert.equal(texts(xml)[0], 'AB&<&nbsp;x y z');
});

test('only the body is read when it can be found, else the whole text', () => {
  const outside = '<office:master-styles><text:p>Header words</text:p></office:master-styles>';
  assert.deepEqual(texts(`<x><text:p>Before body</text:p>${outside}<office:body><text:p>In</text:p></office:body></x>`), ['In']);
  assert.deepEqual(texts('<text:p>One</text:p><text:p>Two</text:p>'), ['One', 'Two']);
  assert.deepEqual(texts('<office:bodyx/><text:p>Whole</text:p>'), ['Whole']);
});

test('bold and size come from the spans holding visible text', () => {
  const stylesXml = `
    <style:style style:name="Big" style:family="paragraph"><style:text-properties fo:font-size="20pt" fo:font-weight="bold"/></style:style>
    <style:style style:name="Italic" style:family="text"><style:text-properties fo:font-style="italic"/></style:style>
    <style:style style:name="S10" style:family="text"><style:text-properties fo:font-size="10pt"/></style:style>
    <style:style style:name="S14" style:family="text"><style:text-properties fo:font-size="14pt"/></style:style>
    <style:style style:name="S10h" style:family="text"><style:text-properties fo:font-size="10.5pt"/></style:style>
    <style:style style:name="S11" style:family="text"><style:text-properties fo:font-size="11pt"/></style:style>
    <style:style style:name="B" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>`;
  const cases = [
    // A span whose style sets neither weight nor size keeps the paragraph's.
    ['italic word in a bold 20pt paragraph', '<text:p text:style-name="Big">Big <text:span text:style-name="Italic">word</text:span></text:p>', { bold: true, size: 20 }],
    ['unknown span style', '<text:p text:style-name="Big"><text:span text:style-name="Nope">x</text:span></text:p>', { bold: true, size: 20 }],
    ['most characters win', '<text:p><text:span text:style-name="S10">abc</text:span><text:span text:style-name="S14">de</text:span></text:p>', { bold: false, size: 10 }],
    ['a tie goes to the smaller whole size', '<text:p><text:span text:style-name="S14">ab</text:span><text:span text:style-name="S10">cd</text:span></text:p>', { bold: false, size: 10 }],
    ['whole sizes before others on a tie', '<text:p><text:span text:style-name="S10h">ab</text:span><text:span text:style-name="S11">cd</text:span></text:p>', { bold: false, size: 11 }],
    ['white space does not count', '<text:p><text:span text:style-name="B">bold</text:span><text:span text:style-name="S14">   </text:span></text:p>', { bold: true, size: 0 }],
    ['bold and plain text', '<text:p><text:span text:style-name="B">bold</text:span> plain</text:p>', { bold: false, size: 0 }],
    ['no text keeps the style size', '<text:p text:style-name="Big"></text:p>', { bold: false, size: 20 }],
  ];
  for (const [name, xml, expected] of cases) {
    const p = odtParagraphs(body(xml), stylesXml)[0];
    assert.deepEqual({ bold: p.bold, size: p.size }, expected, name);
  }
});

test('comments: resolved ones left out, point comments quote the words after', () => {
  const xml = body(`
    <text:p>Start <office:annotation office:name="a"><dc:creator>Ann &amp; Co</dc:creator><dc:date>2024</dc:date><meta:creator-initials>AC</meta:creator-initials><text:p>First para</text:p><text:list><text:list-item><text:p>listed</text:p></text:list-item></text:list></office:annotation>quoted words<office:annotation-end office:name="a"/></text:p>
    <text:p><office:annotation office:name="b" loext:resolved="true"><text:p>done</text:p></office:annotation>x<office:annotation-end office:name="b"/></text:p>
    <text:p>Mid <office:annotation office:name="c"><text:p>no end</text:p></office:annotation>one two three four five six seven</text:p>
    <text:p><office:annotation office:name="d"><text:p>at the end</text:p></office:annotation>last<office:annotation-end office:name="d"/></text:p>`);
  assert.deepEqual(plain(odtComments(xml)), [
    { text: 'First para listed', quote: 'quoted words', by: 'Ann & Co', near: 'quoted words x Mid one two three four' },
    { text: 'no end', quote: 'one two three four five six', by: '' },
    { text: 'at the end', quote: 'last', by: '' },
  ]);
});

test('a comment whose name has no end tag quotes the six words after it', () => {
  const xml = body('<text:p><office:annotation office:name="z"><text:p>n</text:p></office:annotation>a<text:note><text:note-body><text:p>foot</text:p></text:note-body></text:note> b<text:s/>c<text:tab/>d e f g</text:p>');
  assert.deepEqual(plain(odtComments(xml)), [{ text: 'n', quote: 'a b c d e f', by: '' }]);
});

test('crafted inputs are read in linear time', () => {
  const size = 400000;
  const cases = [
    ['a run of "<"', body('<text:p>' + '<'.repeat(size) + '</text:p>')],
    ['tags that never close', body('<text:p ' + 'a'.repeat(size))],
    ['a long attribute without values', body('<text:p ' + 'x '.repeat(size) + '>t</text:p>')],
    ['an unclosed comment', body('<text:p>a</text:p><!--' + 'b'.repeat(size))],
    ['many huge text:c', body('<text:p>' + '<text:s text:c="2000000000"/>'.repeat(2000) + '</text:p>')],
    ['many unclosed annotations', body('<text:p>' + '<office:annotation office:name="n">'.repeat(size / 20) + '</text:p>')],
    ['many annotations without ends', body(('<text:p><office:annotation office:name="q"><text:p>c</text:p></office:annotation>w</text:p>').repeat(size / 50))],
    ['many unclosed notes after a comment', body('<text:p><office:annotation><text:p>c</text:p></office:annotation>' + '<text:note>'.repeat(size / 10) + '</text:p>')],
  ];
  for (const [name, xml] of cases) {
    const ms = timed(() => { odtParagraphs(xml, xml); odtComments(xml); });
    assert.ok(ms < LINEAR_BOUND_MS, `${name}: ${Math.round(ms)} ms`);
  }
});
