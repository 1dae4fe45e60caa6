'use strict';
// The Word reader's rules, each shown on a small hand-written XML snippet.

const test = require('node:test');
const assert = require('node:assert/strict');
const { plain } = require('./harness.js');
const { loadReaders } = require('./fixtures/readers.js');

const page = loadReaders(['outline.js', 'ext/docx.js']);
const call = (name, ...args) => plain(page.get(name)(...args));

const W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"';
const doc = (body) => `<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document ${W}><w:body>${body}</w:body></w:document>`;
const run = (text, props = '') => `<w:r>${props ? `<w:rPr>${props}</w:rPr>` : ''}<w:t xml:space="preserve">${text}</w:t></w:r>`;
const para = (content, props = '') => `<w:p>${props ? `<w:pPr>${props}</w:pPr>` : ''}${content}</w:p>`;
const styles = (body, size = 24) => `<w:styles ${W}><w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val="${size}"/><w:szCs w:val="${size}"/></w:rPr></w:rPrDefault></w:docDefaults>${body}</w:styles>`;
const style = (id, inner, type = 'paragraph') => `<w:style w:type="${type}" w:styleId="${id}">${inner}</w:style>`;

const paragraphs = (body, stylesXml, options) => call('docxParagraphs', doc(body), stylesXml, options);
const texts = (body, options) => paragraphs(body, undefined, options).map((p) => p.text);
const pick = (record, fields) => Object.fromEntries(fields.map((f) => [f, record[f]]));

test('small helpers decode entities and read attributes as Word writes them', () => {
  for (const [input, expected] of [
    ['&amp;&lt;&gt;&quot;&apos;', '&<>"\''],
    ['&AMP; &Lt; &QUOT;', '& < "'],
    ['&#x41;&#X42;&#67;&#x1F600;', 'ABC\u{1F600}'],
    ['a&#x110000;b &#99999999999;c', 'ab c'],
    ['&nbsp; &copy; & alone; &#;', '&nbsp; &copy; & alone; &#;'],
  ]) assert.equal(call('decodeDocxEntities', input), expected, input);

  for (const [attrs, expected] of [
    ['', true], [' w:val="true"', true], [' w:val="1"', true], [' w:val="on"', true],
    [' w:val="0"', false], [' w:val="false"', false], [' w:val="OFF"', false], [" w:val='False'", false],
  ]) assert.equal(call('docxOn', attrs), expected, attrs);

  for (const [value, expected] of [['0', 1], ['8', 9], ['9', null], ['10', null], ['x', null], [null, null]]) {
    assert.equal(call('docxOutline', value), expected, String(value));
  }

  assert.equal(call('docxVal', ' w:val="Tom &amp; Jerry"'), 'Tom & Jerry');
  assert.equal(call('docxVal', ' w:valx="a"'), null);
  assert.equal(call('docxAttr', ' xw:id="1" w:id = \'2\'', 'w:id'), '2');
});

test('docxEach gives each element in order and stops at one that never closes', () => {
  const seen = [];
  const xml = '<w:b>no</w:b><w:style a="1">one</w:style><w:styles/><w:style>two</w:style><w:style a="3">never';
  page.get('docxEach')(xml, 'w:style', (code) => code === 32 || code === 62, (attrs, body) => seen.push([attrs, body]));
  assert.deepEqual(seen, [[' a="1"', 'one'], ['', 'two']]);
});

test('styles give heading levels by outline level, English name or title, and inherit from their base', () => {
  const xml = styles([
    style('Kop2', '<w:name w:val="heading 2"/><w:rPr><w:b/><w:sz w:val="28"/></w:rPr>'),
    style('Body', '<w:name w:val="Body"/><w:pPr><w:outlineLvl w:val="9"/></w:pPr>'),
    style('Outlined', '<w:name w:val="Heading 1"/><w:pPr><w:outlineLvl w:val="3"/></w:pPr>'),
    style('Titel', '<w:name w:val="TITLE"/><w:pPr><w:jc w:val="center"/></w:pPr>'),
    style('Derived', '<w:name w:val="My heading"/><w:basedOn w:val="Kop2"/><w:rPr><w:b w:val="0"/><w:i/></w:rPr>'),
    style('Deeper', '<w:name w:val="Deeper"/><w:basedOn w:val="Derived"/>'),
    style('LoopA', '<w:name w:val="Loop A"/><w:basedOn w:val="LoopB"/><w:rPr><w:i/></w:rPr>'),
    style('LoopB', '<w:name w:val="Loop B"/><w:basedOn w:val="LoopA"/><w:pPr><w:jc w:val="center"/></w:pPr>'),
    style('Orphan', '<w:name w:val="Orphan"/><w:basedOn w:val="Missing"/>'),
    style('CsBold', '<w:name w:val="Cs"/><w:rPr><w:bCs/><w:szCs w:val="40"/></w:rPr>'),
    style('Grid', '<w:name w:val="heading 3"/>', 'table'),
    '<w:style w:type="paragraph"><w:name w:val="heading 4"/></w:style>',
  ].join(''), 22);
  const got = call('docxStyles', xml);
  assert.deepEqual(got.default, { level: null, bold: false, italic: false, center: false, size: 11 });
  assert.deepEqual(got.Kop2, { level: 2, bold: true, italic: false, center: false, size: 14 });
  assert.deepEqual(got.Body, { level: null, bold: false, italic: false, center: false, size: 11 });
  assert.equal(got.Outlined.level, 4);
  assert.deepEqual(got.Titel, { level: 0, bold: false, italic: false, center: true, size: 11 });
  assert.deepEqual(got.Derived, { level: 2, bold: false, italic: true, center: false, size: 14 });
  assert.deepEqual(got.Deeper, got.Derived);
  assert.deepEqual(got.Orphan, got.default);
  assert.deepEqual(got.CsBold, got.default);
  // A cycle ends at the defaults: each style keeps only what it sets itself
  // and what the other one in the loop adds before the loop closes.
  assert.equal(got.LoopA.italic, true);
  assert.equal(got.LoopB.center, true);
  assert.equal(got.LoopA.level, null);
  assert.equal(got.Grid, undefined);
  assert.deepEqual(Object.keys(got).sort(), ['Body', 'CsBold', 'Deeper', 'Derived', 'Kop2', 'LoopA', 'LoopB', 'Orphan', 'Outlined', 'Titel', 'default']);
});

test('styles without a styles part, or with no default size, give size 0', () => {
  assert.deepEqual(call('docxStyles', null), { default: { level: null, bold: false, italic: false, center: false, size: 0 } });
  assert.equal(call('docxStyles', `<w:styles ${W}><w:docDefaults a="1"><w:rPrDefault><w:rPr><w:sz w:val="30"/></w:rPr></w:rPrDefault></w:docDefaults></w:styles>`).default.size, 0);
});

test('text: what counts and what never counts', () => {
  const cases = [
    ['runs join into one paragraph', para(run('Tom ') + run('&amp; Jerry')), ['Tom & Jerry']],
    ['deleted, moved-away, field-code and furigana text is left out', para(
      run('keep ')
      + '<w:del w:id="1"><w:r><w:delText>gone </w:delText><w:t>gone too </w:t></w:r></w:del>'
      + '<w:moveFrom w:id="2">' + run('moved ') + '</w:moveFrom>'
      + '<w:ins w:id="3">' + run('added ') + '</w:ins>'
      + '<w:moveTo w:id="4">' + run('arrived ') + '</w:moveTo>'
      + '<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText> PAGE </w:instrText></w:r>'
      + '<w:r><w:delInstrText> DATE </w:delInstrText></w:r>'
      + '<w:r><w:fldChar w:fldCharType="separate"/></w:r>' + run('7') + '<w:r><w:fldChar w:fldCharType="end"/></w:r>'
      + ' <w:fldSimple w:instr=" NUMPAGES ">' + run(' of 9') + '</w:fldSimple>'
      + '<w:r><w:ruby><w:rubyPr/><w:rt><w:r><w:t>kan</w:t></w:r></w:rt><w:rubyBase><w:r><w:t> base</w:t></w:r></w:rubyBase></w:ruby></w:r>',
    ), ['keep added arrived 7 of 9 base']],
    ['hidden text is left out; vanish off is shown', para(run('seen ') + run('unseen ', '<w:vanish/>') + run('back', '<w:vanish w:val="0"/>')), ['seen back']],
    ['change records of formatting hold no text', para(
      '<w:pPr><w:pPrChange w:id="5"><w:pPr><w:jc w:val="center"/></w:pPr></w:pPrChange></w:pPr>'
      + '<w:r><w:rPr><w:b/><w:rPrChange w:id="6"><w:rPr><w:t>old</w:t></w:rPr></w:rPrChange></w:rPr><w:t>now</w:t></w:r>',
    ), ['now']],
    ['tabs, breaks and special hyphens', para(
      '<w:pPr><w:tabs><w:tab w:val="left" w:pos="720"/></w:tabs></w:pPr>'
      + '<w:r><w:t>a</w:t><w:tab/><w:t>b</w:t><w:ptab w:alignment="right"/><w:t>c</w:t><w:br/><w:t>d</w:t>'
      + '<w:cr/><w:t>e</w:t><w:br w:type="page"/><w:t>f</w:t><w:br w:type="column"/><w:t>g</w:t>'
      + '<w:noBreakHyphen/><w:t>h</w:t><w:softHyphen/><w:t>i</w:t></w:r>',
    ), ['a\tb\tc\nd\nef\ng\u2011hi']],
    ['text outside w:t and outside any paragraph is dropped', '<w:r><w:t>loose</w:t></w:r>' + para('<w:r>stray<w:t>kept</w:t></w:r>'), ['kept']],
    ['a closed XML comment and a processing instruction are passed over', para(run('A<!-- <w:t>x</w:t> -->B<?pi <w:t>y</w:t> ?>C')), ['ABC']],
    ['an unclosed XML comment ends the text there', para(run('Kept')) + para(run('Also kept<!-- ') + run('lost')) + para(run('Lost')), ['Kept', 'Also kept']],
    ['an unfinished processing instruction ends the text there', para(run('Kept')) + '<?pi ' + para(run('Lost')), ['Kept']],
    ['a "<" that starts no tag is skipped', para(run('a < b <<c')), ['a  b c']],
    ['a self-closing paragraph is an empty paragraph', para(run('One')) + '<w:p/>' + para(run('Two')), ['One', '', 'Two']],
    ['table cells are paragraphs in reading order', para(run('Before')) + '<w:tbl><w:tr><w:tc>' + para(run('A1')) + '</w:tc><w:tc>' + para(run('B1')) + '</w:tc></w:tr></w:tbl>' + para(run('After')), ['Before', 'A1', 'B1', 'After']],
    ['paragraphs left open at the end still give their text', '<w:p><w:r><w:t>cut short', ['cut short']],
  ];
  for (const [name, body, expected] of cases) assert.deepEqual(texts(body), expected, name);
});

test('symbols: printable characters, else a space so the words stay apart', () => {
  for (const [char, expected] of [
    ['2013', '\u2013'], ['00e9', '\u00e9'], ['1F600', '\u{1F600}'], ['20', ' '],
    ['F0E0', ' '], ['E000', ' '], ['F8FF', ' '], ['D800', ' '], ['1F', ' '], ['110000', ' '],
    ['1234567', ' '], ['zz', ' '], [null, ' '],
  ]) {
    const sym = char === null ? '<w:sym w:font="Symbol"/>' : `<w:sym w:font="Symbol" w:char="${char}"/>`;
    assert.deepEqual(texts(para(`<w:r><w:t>a</w:t>${sym}<w:t>b</w:t></w:r>`)), [`a${expected}b`], String(char));
  }
});

test('a text box reads in place: text before it, its paragraphs, then the text after it', () => {
  const box = (inner) => `<w:r><w:drawing><wp:inline><a:graphic><wps:txbx><w:txbxContent>${inner}</w:txbxContent></wps:txbx></a:graphic></wp:inline></w:drawing></w:r>`;
  const twoCopies = (inner) => `<w:r><mc:AlternateContent><mc:Choice Requires="wps">${box(inner).slice(5, -6)}</mc:Choice>`
    + `<mc:Fallback><w:pict><v:textbox><w:txbxContent>${inner}</w:txbxContent></v:textbox></w:pict></mc:Fallback></mc:AlternateContent></w:r>`;
  const inner = para(run('Inside one', '<w:b/>')) + para(run('Inside two'));
  for (const [name, body, expected] of [
    ['a box between two stretches of text', para(run('Before') + box(inner) + run('After', '<w:i/>')), ['Before', 'Inside one', 'Inside two', 'After']],
    ['the older copy for other readers is not read twice', para(run('Before') + twoCopies(inner) + run('After')), ['Before', 'Inside one', 'Inside two', 'After']],
    ['a box first in its paragraph', para(box(inner) + run('After')), ['Inside one', 'Inside two', 'After']],
    ['a box alone in its paragraph', para(box(inner)), ['Inside one', 'Inside two', '']],
  ]) assert.deepEqual(texts(body), expected, name);
  // The box's own runs do not take the surrounding run's formatting, nor it theirs.
  const got = paragraphs(para(run('Before', '<w:i/>') + box(inner) + run('After', '<w:b/>')));
  assert.deepEqual(got.map((p) => [p.text, p.bold]), [['Before', false], ['Inside one', true], ['Inside two', false], ['After', true]]);
});

test('bold: every run with visible text is bold, by its own setting or its style', () => {
  const stylesXml = styles(
    style('Strong', '<w:name w:val="Strong"/><w:rPr><w:b/></w:rPr>')
    + style('Emphasis', '<w:name w:val="Emphasis char"/><w:rPr><w:b/><w:i/></w:rPr>', 'character'),
  );
  const strong = '<w:pStyle w:val="Strong"/>';
  for (const [name, body, expected] of [
    ['a bare bold tag', para(run('Loud', '<w:b/>')), true],
    ['the value true', para(run('Loud', '<w:b w:val="true"/>')), true],
    ['the value 0', para(run('Soft', '<w:b w:val="0"/>')), false],
    ['the value false', para(run('Soft', '<w:b w:val="false"/>')), false],
    ['the value off', para(run('Soft', '<w:b w:val="off"/>')), false],
    ['one bold run and one plain run', para(run('Loud', '<w:b/>') + run(' soft')), false],
    ['a plain run of white space does not count', para(run('Loud', '<w:b/>') + run(' \t ')), true],
    ['the complex-script bold tag is not bold', para(run('Soft', '<w:bCs/>')), false],
    ['a paragraph without text is not bold', para(run('  ', '<w:b/>')), false],
    ['the paragraph style makes it bold', para(run('Loud'), strong), true],
    ['a run turns its style\'s bold off', para(run('Loud') + run(' soft', '<w:b w:val="0"/>'), strong), false],
    ['a character style makes a run bold', para(run('Loud', '<w:rStyle w:val="Emphasis"/>')), true],
    ['a run\'s own setting wins over its character style', para(run('Soft', '<w:rStyle w:val="Emphasis"/><w:b w:val="0"/>')), false],
    ['hidden text does not count', para(run('Loud', '<w:b/>') + run(' hidden', '<w:vanish/>')), true],
  ]) assert.equal(paragraphs(body, stylesXml)[0].bold, expected, name);
});

test('level, centring, alignment and line spacing: the paragraph\'s own, else its style\'s', () => {
  const stylesXml = styles(
    style('Kop1', '<w:name w:val="heading 1"/><w:pPr><w:jc w:val="center"/></w:pPr><w:rPr><w:sz w:val="36"/></w:rPr>')
    + style('Sub', '<w:name w:val="Sub"/><w:basedOn w:val="Kop1"/>')
    + style('Title', '<w:name w:val="Title"/>'),
  );
  const fields = ['text', 'style', 'level', 'center', 'align', 'line', 'size'];
  const row = (text, style, level, center, align, line, size) => ({ text, style, level, center, align, line, size });
  for (const [name, body, expected] of [
    ['a heading style by its English name', para(run('One'), '<w:pStyle w:val="Kop1"/>'), row('One', 'Kop1', 1, true, undefined, undefined, 18)],
    ['a style based on a heading', para(run('Two'), '<w:pStyle w:val="Sub"/>'), row('Two', 'Sub', 1, true, undefined, undefined, 18)],
    ['a title', para(run('Three'), '<w:pStyle w:val="Title"/>'), row('Three', 'Title', 0, false, undefined, undefined, 12)],
    ['an unknown style is the default', para(run('Four'), '<w:pStyle w:val="Nope"/>'), row('Four', 'Nope', null, false, undefined, undefined, 12)],
    ['its own outline level and alignment win', para(run('Five'), '<w:pStyle w:val="Kop1"/><w:outlineLvl w:val="2"/><w:jc w:val="both"/>'), row('Five', 'Kop1', 3, false, 'both', undefined, 18)],
    ['its own outline level 9 is body text', para(run('Six'), '<w:pStyle w:val="Kop1"/><w:outlineLvl w:val="9"/>'), row('Six', 'Kop1', null, true, undefined, undefined, 18)],
    ['its own centring', para(run('Seven'), '<w:jc w:val="center"/>'), row('Seven', null, null, true, 'center', undefined, 12)],
    ['automatic line spacing', para(run('Eight'), '<w:spacing w:before="0" w:line="360" w:lineRule="auto"/>'), row('Eight', null, null, false, undefined, 360, 12)],
    ['line spacing without a rule is automatic', para(run('Nine'), '<w:spacing w:line="480"/>'), row('Nine', null, null, false, undefined, 480, 12)],
    ['exact line spacing is not kept', para(run('Ten'), '<w:spacing w:line="300" w:lineRule="exact"/>'), row('Ten', null, null, false, undefined, undefined, 12)],
    ['a table\'s alignment is not the paragraph\'s', '<w:tbl><w:tblPr><w:jc w:val="center"/></w:tblPr><w:tr><w:tc>' + para(run('Eleven')) + '</w:tc></w:tr></w:tbl>', row('Eleven', null, null, false, undefined, undefined, 12)],
  ]) assert.deepEqual(pick(paragraphs(body, stylesXml)[0], fields), expected, name);
});

test('size: the size that holds the most visible characters, ties to the smaller whole size', () => {
  const stylesXml = styles(style('Big', '<w:name w:val="Big"/><w:rPr><w:sz w:val="40"/></w:rPr>'));
  const sz = (half) => `<w:sz w:val="${half}"/>`;
  for (const [name, body, expected] of [
    ['the most characters win', para(run('many letters', sz(20)) + run('few', sz(30))), 10],
    ['white space does not weigh', para(run('few', sz(20)) + run('          ', sz(30))), 10],
    ['runs without a size take the style\'s', para(run('plain text here') + run('tiny', sz(16)), '<w:pStyle w:val="Big"/>'), 20],
    ['a tie goes to the smaller whole size', para(run('abcd', sz(26)) + run('efgh', sz(22))), 11],
    ['a whole size wins a tie with a fractional one', para(run('abcd', sz(21)) + run('efgh', sz(24))), 12],
    ['between fractional sizes the first one wins', para(run('abcd', sz(23)) + run('efgh', sz(21))), 11.5],
    ['without visible text, the style\'s size', para(run('   ', sz(50)), '<w:pStyle w:val="Big"/>'), 20],
  ]) assert.equal(paragraphs(body, stylesXml)[0].size, expected, name);
  assert.equal(paragraphs(para(run('x')), undefined)[0].size, 0, 'no size anywhere');
  assert.equal(paragraphs('<w:p/>', stylesXml)[0].size, 12, 'an empty paragraph has the default size');
});

test('own font and own size: only when every visible run sets the same, else the paragraph mark\'s', () => {
  const fonts = (ascii, hAnsi) => `<w:rFonts${ascii ? ` w:ascii="${ascii}"` : ''}${hAnsi ? ` w:hAnsi="${hAnsi}"` : ''}/>`;
  const mark = `<w:rPr>${fonts('Mark Sans')}<w:sz w:val="18"/></w:rPr>`;
  for (const [name, body, expected] of [
    ['every run the same', para(run('a', fonts('Garamond') + '<w:sz w:val="26"/>') + run('b', fonts('Garamond') + '<w:sz w:val="26"/>')), { font: 'Garamond', ownSize: 13 }],
    ['the hAnsi font when there is no ascii one', para(run('a', fonts(null, 'Palatino'))), { font: 'Palatino', ownSize: undefined }],
    ['runs that differ', para(run('a', fonts('Garamond')) + run('b', fonts('Futura'))), { font: undefined, ownSize: undefined }],
    ['a run that sets none', para(run('a', fonts('Garamond') + '<w:sz w:val="26"/>') + run('b')), { font: undefined, ownSize: undefined }],
    ['white-space runs do not count', para(run('a', fonts('Garamond')) + run(' ', fonts('Futura'))), { font: 'Garamond', ownSize: undefined }],
    ['the paragraph mark does not decide for text', para(run('a'), mark), { font: undefined, ownSize: undefined }],
    ['an empty paragraph takes the paragraph mark\'s', para('', mark), { font: 'Mark Sans', ownSize: 9 }],
  ]) assert.deepEqual(pick(paragraphs(body)[0], ['font', 'ownSize']), expected, name);
});

test('Word mode: each body paragraph\'s number and the first reason Fix must leave it alone', () => {
  const word = { word: true };
  const reasons = [
    ['<w:drawing/>', 'a picture'], ['<w:pict/>', 'a picture'], ['<w:object/>', 'an object'],
    ['<w:footnoteReference w:id="1"/>', 'a footnote'], ['<w:endnoteReference w:id="1"/>', 'an endnote'],
    ['<w:fldChar w:fldCharType="begin"/>', 'a field'], ['<w:fldSimple w:instr="PAGE"/>', 'a field'],
    ['<w:commentRangeStart w:id="0"/>', 'a comment'], ['<w:commentRangeEnd w:id="0"/>', 'a comment'], ['<w:commentReference w:id="0"/>', 'a comment'],
    ['<w:ins w:id="1"/>', 'a tracked change'], ['<w:del w:id="1"/>', 'a tracked change'], ['<w:moveFrom w:id="1"/>', 'a tracked change'],
    ['<w:moveTo w:id="1"/>', 'a tracked change'], ['<w:rPrChange w:id="1"/>', 'a tracked change'], ['<w:pPrChange w:id="1"/>', 'a tracked change'],
    ['<w:hyperlink r:id="rId1"/>', 'a link'], ['<w:softHyphen/>', 'an optional hyphen'], ['<w:sym w:char="2013"/>', 'a symbol'],
    ['<w:ptab/>', 'a tab stop'], ['<w:smartTag/>', 'a smart tag'], ['<w:customXml/>', 'custom XML'], ['<w:txbxContent/>', 'a text box'],
    ['<w:vanish/>', null],
  ];
  for (const [tag, why] of reasons) {
    const got = paragraphs(para(`<w:r><w:t>word</w:t>${tag}</w:r>`), undefined, word);
    assert.deepEqual(pick(got[0], ['n', 'why']), { n: 1, why }, tag);
  }
  for (const [name, body, expected] of [
    ['a footnote keeps the paragraph\'s number', para(run('one')) + para(run('two') + '<w:r><w:footnoteReference w:id="2"/></w:r>'), [[1, null], [2, 'a footnote']]],
    ['the first reason wins', para('<w:commentRangeStart w:id="0"/>' + run('x') + '<w:r><w:footnoteReference w:id="2"/></w:r>'), [[1, 'a comment']]],
    ['hidden text is a reason', para(run('seen') + run('unseen', '<w:vanish/>')), [[1, 'hidden text']]],
    ['a reason inside left-out content still counts', para(run('x') + '<mc:AlternateContent><mc:Choice Requires="x"/><mc:Fallback><w:pict/></mc:Fallback></mc:AlternateContent>'), [[1, 'a picture']]],
    ['table paragraphs have no number; the next body paragraph takes the next one',
      para(run('a')) + '<w:tbl><w:tr><w:tc>' + para(run('b')) + '<w:tbl><w:tr><w:tc>' + para(run('c')) + '</w:tc></w:tr></w:tbl></w:tc><w:tc>' + para(run('d')) + '</w:tc></w:tr></w:tbl>' + para(run('e')),
      [[1, null], [null, 'a table'], [null, 'a table'], [null, 'a table'], [2, null]]],
    ['text box paragraphs have no number',
      para(run('a') + '<w:r><w:drawing><w:txbxContent>' + para(run('b')) + '</w:txbxContent></w:drawing></w:r>' + run('c')) + para(run('d')),
      [[1, 'a picture'], [null, 'a text box'], [1, 'a picture'], [2, null]]],
    ['a content control\'s paragraphs are numbered but left alone',
      '<w:sdt><w:sdtPr/><w:sdtContent>' + para(run('a')) + '</w:sdtContent></w:sdt>' + para(run('b')),
      [[1, 'a content control'], [2, null]]],
    ['an empty paragraph is numbered too', para(run('a')) + '<w:p/>' + para(run('b')), [[1, null], [2, null], [3, null]]],
    ['a stray closing table tag does not go below zero', '</w:tbl>' + para(run('a')) + '<w:tbl><w:tr><w:tc>' + para(run('b')) + '</w:tc></w:tr></w:tbl>' + para(run('c')), [[1, null], [null, 'a table'], [2, null]]],
  ]) assert.deepEqual(paragraphs(body, undefined, word).map((p) => [p.n, p.why]), expected, name);
  const normal = paragraphs(para(run('a')))[0];
  assert.ok(!('n' in normal) && !('why' in normal), 'outside Word mode there is no number or reason');
});

test('the options no caller sets: runs with safe links, and lists', () => {
  const rels = '<Relationships><Relationship Id="rId1" Type="http://x/relationships/hyperlink" Target="https://example.org/a?b=1&amp;c=2" TargetMode="External"/>'
    + '<Relationship Id="rId2" Type="http://x/relationships/hyperlink" Target="javascript:alert(1)"/>'
    + '<Relationship Id="rId3" Type="http://x/relationships/image" Target="https://example.org/i.png"/>'
    + '<Relationship Id="rId4" Type="http://x/relationships/hyperlink" Target="mailto:ann@example.org"/></Relationships>';
  const links = call('docxLinks', rels);
  assert.deepEqual(links, { rId1: 'https://example.org/a?b=1&c=2', rId4: 'mailto:ann@example.org' });
  for (const [address, expected] of [
    ['https://example.org', 'https://example.org'], ['HTTP://EXAMPLE.ORG/x', 'HTTP://EXAMPLE.ORG/x'], ['mailto:a@b.c', 'mailto:a@b.c'],
    ['javascript:alert(1)', null], ['file:///etc/passwd', null], ['https://a b', null], ['https://a"b', null], ['https://a<b', null], ['https://', null], [null, null],
  ]) assert.equal(call('docxSafeHref', address), expected, String(address));

  const numbering = '<w:numbering><w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:numFmt w:val="bullet"/></w:lvl></w:abstractNum>'
    + '<w:abstractNum w:abstractNumId="1"><w:lvl w:ilvl="0"><w:numFmt w:val="decimal"/></w:lvl></w:abstractNum>'
    + '<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num><w:num w:numId="2"><w:abstractNumId w:val="1"/></w:num></w:numbering>';
  const lists = call('docxNumbering', numbering);
  assert.deepEqual(lists, { 1: 'bullet', 2: 'number' });

  const body = para(run('See ') + '<w:hyperlink r:id="rId1">' + run('here', '<w:b/>') + '</w:hyperlink><w:hyperlink r:id="rId2">' + run(' not') + '</w:hyperlink>', '<w:numPr><w:ilvl w:val="1"/><w:numId w:val="2"/></w:numPr>')
    + para(run('item'), '<w:numPr><w:ilvl w:val="0"/><w:numId w:val="1"/></w:numPr>')
    + para(run('no list'), '<w:numPr><w:ilvl w:val="0"/><w:numId w:val="0"/></w:numPr>');
  const got = paragraphs(body, undefined, { runs: true, links, lists });
  assert.deepEqual(got[0].runs, [
    { text: 'See ', bold: false, italic: false },
    { text: 'here', bold: true, italic: false, href: 'https://example.org/a?b=1&c=2' },
    { text: ' not', bold: false, italic: false },
  ]);
  assert.deepEqual(got.map((p) => [p.listKind, p.listLevel]), [['number', 1], ['bullet', 0], [undefined, undefined]]);
  assert.ok(!('runs' in paragraphs(body)[0]));
});

test('docxText is each paragraph\'s text followed by a line feed', () => {
  assert.equal(call('docxText', doc(para(run('One')) + '<w:p/>' + para(run('Two')))), 'One\n\nTwo\n');
  assert.equal(call('docxText', doc('')), '');
});

test('plain text of a stretch of document XML', () => {
  for (const [name, xml, expected] of [
    ['runs, tabs, breaks and paragraph ends become single spaces', para(run('One') + '<w:r><w:tab/><w:t>two</w:t><w:br/><w:t>three</w:t></w:r>') + para(run('  four  ')), 'One two three four'],
    ['left-out elements are removed through their end', run('a') + '<w:del><w:r><w:delText>x</w:delText><w:t>y</w:t></w:r></w:del>' + '<w:r><w:instrText>PAGE</w:instrText><w:t>b</w:t></w:r><w:rt><w:t>ruby</w:t></w:rt>', 'ab'],
    ['a self-closing left-out tag is removed alone', run('a') + '<w:del w:id="1"/>' + run('b'), 'ab'],
    ['an element that never closes is left in place', run('a') + '<w:del>' + run('b'), 'ab'],
    ['entities are decoded', run('&lt;Tom&gt; &amp; co'), '<Tom> & co'],
  ]) assert.equal(call('docxPlain', xml), expected, name);
});

test('comments: open ones in Word\'s order, with quote, author and the words after', () => {
  const comment = (id, text, { author = 'Ann', paraId } = {}) => `<w:comment w:id="${id}"${author === null ? '' : ` w:author="${author}"`} w:date="2024-01-01T00:00:00Z">`
    + `<w:p${paraId ? ` w14:paraId="${paraId}"` : ''}><w:r><w:annotationRef/></w:r>${run(text)}</w:p></w:comment>`;
  const start = (id) => `<w:commentRangeStart w:id="${id}"/>`;
  const end = (id) => `<w:commentRangeEnd w:id="${id}"/>`;
  const ref = (id) => `<w:r><w:commentReference w:id="${id}"/></w:r>`;
  const document = doc(
    para(run('The ') + start(0) + run('old lighthouse') + end(0) + ref(0) + run(' stood on the cliff above the bay for years.'))
    + para(run('A ') + start(1) + run('second') + '<w:del><w:r><w:delText> deleted</w:delText></w:r></w:del>' + run(' line') + end(1) + ref(1))
    + para(run('Then nothing happened at all that night, or the next.') + ref(2) + run(' Rain fell on the roof all through the dark.'))
    + para(start(3) + run('Unfinished range is here'))
    + para(run('Point ') + start(4) + end(4) + ref(4) + run('mark one two three four five six seven'))
    + para(start(5) + start(7) + run('Done one') + end(5) + end(7) + ref(5) + ref(7))
    + para(start(6) + run('Stray') + end(6) + ref(6) + run(' tail')),
  );
  const comments = `<w:comments ${W}>`
    + comment(0, 'Too slow.')
    + comment(1, 'Across a deletion', { author: null })
    + comment(2, 'Point comment.', { author: 'Ben' })
    + comment(3, 'Open range.')
    + comment(4, 'Empty range.')
    + comment(5, 'Settled.', { paraId: '0A0B0C0D' })
    + comment(7, 'A reply that is still open.', { author: 'Cy', paraId: '1A1B1C1D' })
    + comment(6, 'Marked not done.', { paraId: '2A2B2C2D' })
    + comment(9, 'Anchored nowhere.')
    + '</w:comments>';
  const extended = '<w15:commentsEx><w15:commentEx w15:paraId="0A0B0C0D" w15:done="1"/><w15:commentEx w15:paraId="1A1B1C1D" w15:paraIdParent="0A0B0C0D" w15:done="0"/>'
    + '<w15:commentEx w15:paraId="2A2B2C2D" w15:done="false"/></w15:commentsEx>';
  assert.deepEqual(call('docxComments', document, comments, extended), [
    { text: 'Too slow.', quote: 'old lighthouse', by: 'Ann', near: 'old lighthouse stood on the cliff above the' },
    { text: 'Across a deletion', quote: 'second line', by: '', near: 'second line Then nothing happened at all that' },
    { text: 'Point comment.', quote: 'Rain fell on the roof all', by: 'Ben' },
    { text: 'Open range.', quote: 'Unfinished range is here Point mark', by: 'Ann' },
    { text: 'Empty range.', quote: 'mark one two three four five', by: 'Ann' },
    { text: 'A reply that is still open.', quote: 'Done one', by: 'Cy', near: 'Done one Stray tail' },
    { text: 'Marked not done.', quote: 'Stray', by: 'Ann', near: 'Stray tail' },
    { text: 'Anchored nowhere.', quote: '', by: 'Ann' },
  ]);
  const doneTrue = extended.replace('w15:done="1"', 'w15:done="true"');
  assert.equal(call('docxComments', document, comments, doneTrue).length, 8);
  assert.equal(call('docxComments', document, comments, null).length, 9, 'without the extended part nothing is done');
  assert.deepEqual(call('docxComments', document, null, null), []);
});
