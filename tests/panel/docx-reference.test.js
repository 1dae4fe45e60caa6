'use strict';
// The Word reader's one-pass paragraph reading gives the same records as its
// plain form (fixtures/docx-reference.js) on documents made of every
// construct the reader treats apart, in random order and nesting, broken as
// well as whole; and it reads attributes exactly as the pattern it replaced.

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { loadReaders } = require('./fixtures/readers.js');

const page = loadReaders(['outline.js', 'ext/docx.js']);
page.run(fs.readFileSync(path.join(__dirname, 'fixtures', 'docx-reference.js'), 'utf8'));
const fn = (name) => page.get(name);

// A small deterministic generator, so a failure names a seed that repeats it.
function random(seed) {
  let state = seed >>> 0;
  const next = () => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
  return {
    below: (n) => Math.floor(next() * n),
    pick: (list) => list[Math.floor(next() * list.length)],
    chance: (p) => next() < p,
  };
}

const STYLES = '<w:styles><w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val="24"/></w:rPr></w:rPrDefault></w:docDefaults>'
  + '<w:style w:type="paragraph" w:styleId="Normal"><w:name w:val="Normal"/></w:style>'
  + '<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/><w:basedOn w:val="Normal"/><w:rPr><w:b/><w:sz w:val="36"/></w:rPr></w:style>'
  + '<w:style w:type="paragraph" w:styleId="Odd"><w:name w:val="Odd"/><w:pPr><w:jc w:val="center"/></w:pPr><w:rPr><w:sz w:val="25"/></w:rPr></w:style>'
  + '<w:style w:type="paragraph" w:styleId="Signed"><w:name w:val="Signed"/><w:rPr><w:sz w:val="-0"/><w:i/></w:rPr></w:style>'
  + '<w:style w:type="character" w:styleId="Strong"><w:name w:val="Strong"/><w:rPr><w:b/><w:i/></w:rPr></w:style>'
  + '</w:styles>';

// Attribute text as Word writes it and as it is written by hand or broken:
// spaces of every kind around "=", either quote, prefixed or longer names,
// a name twice, values with entities, ">" and "<" inside quotes.
function attribute(r, name, value) {
  return r.pick([
    ` ${name}="${value}"`, ` ${name}='${value}'`, `\t${name} = "${value}"`, `\n${name}=\n'${value}'`,
    `\u00a0${name}="${value}"`, `\u0085${name}="${value}"`, `\u2003${name}="${value}"`, ` x${name}="no" ${name}="${value}"`,
    ` ${name}x="no"`, ` ${name}="${value}`, ` ${name}="unclosed ${name}='${value}'`, ` ${name}="${value}" ${name}="second"`,
    ` ${name}`, ` ${name}="a>b"`, ` ${name}="a<b"`, '',
  ]);
}

const VALUES = ['Normal', 'Heading1', 'Odd', 'Signed', 'Strong', 'Missing', 'Tom &amp; Jerry', '', '0', '1', 'false', 'off', 'On',
  '24', '25', '-0', '0', '36', ' 28 ', 'x', 'center', 'both', '3', '9', 'page', 'textWrapping', '2013', 'F0B7', 'zz', 'rId1', 'rId2', 'auto', 'exact', '240'];

const TEXTS = ['word', 'two words', ' ', '\u00a0', '\u2003', '\t', 'caf\u00e9', 'x &amp; y', '&lt;tag&gt;', '&#x41;&#66;', '&#x110000;', '&bogus;', '&#;',
  'A\u00a0B', '\u{1F600}', ''];

// One piece of body content; depth bounds the nesting.
function piece(r, depth) {
  const val = (name = 'w:val') => attribute(r, name, r.pick(VALUES));
  const inner = () => (depth > 0 ? pieces(r, depth - 1, 1 + r.below(3)) : '');
  switch (r.below(31)) {
    case 0: return `<w:p${r.chance(0.2) ? ' w14:paraId="1A"' : ''}>${inner()}</w:p>`;
    case 1: return r.pick(['<w:p/>', '<w:p>', '</w:p>', '<w:p >']);
    case 2: return `<w:pPr>${r.pick(['<w:pStyle', '<w:jc', '<w:outlineLvl', '<w:numId', '<w:ilvl'])}${val()}/>${r.chance(0.3) ? `<w:spacing${val('w:line')}${val('w:lineRule')}/>` : ''}${r.chance(0.3) ? `<w:rPr><w:sz${val()}/><w:rFonts${attribute(r, 'w:ascii', 'Mark')}/></w:rPr>` : ''}</w:pPr>`;
    case 3: return r.pick(['<w:pPr/>', '<w:rPr/>', '</w:pPr>', '</w:rPr>', '<w:pPr>', '<w:rPr>']);
    case 4: return `<w:r>${inner()}</w:r>`;
    case 5: return r.pick(['<w:r/>', '<w:r>', '</w:r>']);
    case 6: return `<w:rPr>${r.pick(['<w:b', '<w:i', '<w:sz', '<w:vanish', '<w:rStyle'])}${val()}/>${r.chance(0.4) ? `<w:rFonts${attribute(r, r.pick(['w:ascii', 'w:hAnsi']), r.pick(['Serif', 'Sans', '']))}/>` : ''}</w:rPr>`;
    case 7:
    case 8:
    case 9: return `<w:t${r.chance(0.5) ? ' xml:space="preserve"' : ''}>${r.pick(TEXTS)}</w:t>`;
    case 10: return r.pick(['<w:t/>', '<w:t>', '</w:t>', '<w:t>open text']);
    case 11: return r.pick(['<w:tab/>', '<w:ptab/>', '<w:noBreakHyphen/>', '<w:softHyphen/>', '<w:cr/>', '<w:tab>']);
    case 12: return `<w:br${val('w:type')}/>`;
    case 13: return `<w:sym${val('w:char')}/>`;
    case 14: return `<w:hyperlink${val('r:id')}>${inner()}</w:hyperlink>`;
    case 15: return `<${r.pick(['w:del', 'w:ins', 'w:moveFrom', 'w:moveTo'])} w:id="1">${inner()}</${r.pick(['w:del', 'w:ins', 'w:moveFrom', 'w:moveTo'])}>`;
    case 16: return `<w:instrText> PAGE </w:instrText><w:fldChar w:fldCharType="${r.pick(['begin', 'end'])}"/><w:delInstrText>x</w:delInstrText>`;
    case 17: return `<w:tbl><w:tr><w:tc>${inner()}</w:tc></w:tr>${r.chance(0.8) ? '</w:tbl>' : ''}`;
    case 18: return `<w:r><w:drawing><wps:txbx><w:txbxContent>${inner()}</w:txbxContent></wps:txbx></w:drawing></w:r>`;
    case 19: return `<w:sdt><w:sdtContent>${inner()}</w:sdtContent>${r.chance(0.8) ? '</w:sdt>' : ''}`;
    case 20: return `<mc:AlternateContent><mc:Choice>${inner()}</mc:Choice><mc:Fallback>${inner()}</mc:Fallback></mc:AlternateContent>`;
    case 21: return `<w:rPr><w:b/><w:rPrChange w:id="2"><w:rPr><w:b w:val="0"/><w:sz w:val="40"/></w:rPr></w:rPrChange></w:rPr>`;
    case 22: return '<w:pPr><w:pPrChange w:id="3"><w:pPr><w:pStyle w:val="Heading1"/></w:pPr></w:pPrChange></w:pPr>';
    case 23: return `<w:ruby><w:rt><w:r><w:t>reading</w:t></w:r></w:rt><w:rubyBase>${inner()}</w:rubyBase></w:ruby>`;
    case 24: return r.pick(['<w:smartTag>', '</w:smartTag>', '<w:customXml/>', '<w:pict/>', '<w:object>', '<w:footnoteReference w:id="1"/>',
      '<w:endnoteReference w:id="2"/>', '<w:commentRangeStart w:id="0"/>', '<w:commentReference w:id="0"/>', '<w:fldSimple w:instr="X"/>']);
    case 25: return r.pick(['<!-- <w:t>not text</w:t> -->', '<?pi <w:p> ?>', '<!--', '<?', '< w:p>', '<', '<>', '</>', '<w:t a="<', 'loose text > here',
      '<!DOCTYPE w:document>', '<![CDATA[<w:t>x</w:t>]]>', '<!-->', '<!--->']);
    case 29: return r.pick(['<w:bCs/>', '<w:iCs/>', '<w:szCs w:val="40"/>', '<w:tblPr/>', '<w:rPrDefault>', '<w:tabs>', '<w:pStyleX w:val="Heading1"/>',
      '<w:sym2 w:char="41"/>', '<w:brx/>', '<W:P>', '<w:r2>', '<p>', '<w:tx>']);
    case 26: return r.pick(['<w:tbl>', '</w:tbl>', '<w:txbxContent>', '</w:txbxContent>', '<w:sdt>', '</w:sdt>', '<w:del>', '</w:del>', '</mc:Fallback>']);
    case 27: return `<w:p><w:pPr><w:pStyle w:val="${r.pick(VALUES)}"/></w:pPr><w:r><w:rPr><w:sz w:val="${r.pick(VALUES)}"/></w:rPr><w:t>${r.pick(TEXTS)}</w:t></w:r><w:r><w:t>${r.pick(TEXTS)}</w:t></w:r></w:p>`;
    case 28: return `<w:r><w:rPr><w:rStyle w:val="Strong"/>${r.chance(0.5) ? '<w:b w:val="0"/>' : ''}</w:rPr><w:t>${r.pick(TEXTS)}</w:t></w:r>`;
    default: return `<w:r><w:rPr><w:sz w:val="${r.pick(['24', '25', '-0', '28', 'x'])}"/>${r.chance(0.3) ? '<w:rFonts w:ascii="A"/>' : ''}</w:rPr><w:t>${r.pick(TEXTS)}</w:t></w:r>`;
  }
}

function pieces(r, depth, count) {
  let xml = '';
  for (let i = 0; i < count; i++) xml += piece(r, depth);
  return xml;
}

const OPTIONS = [
  undefined,
  { word: true },
  { runs: true, links: { rId1: 'https://example.org/' }, lists: { 1: 'bullet', 2: 'number', 3: 'number' } },
  { word: true, runs: true, lists: { 0: 'bullet', 9: 'number' } },
];

test('paragraph records match the plain form on varied and broken documents', () => {
  const read = fn('docxParagraphs');
  const reference = fn('referenceDocxParagraphs');
  for (let seed = 1; seed <= 1500; seed++) {
    const r = random(seed);
    const body = pieces(r, 3, 1 + r.below(12));
    const xml = r.chance(0.9) ? `<w:document><w:body>${body}</w:body></w:document>` : body;
    const styles = r.chance(0.8) ? STYLES : undefined;
    const options = OPTIONS[seed % OPTIONS.length];
    // Strict equality tells -0 from 0 and an absent field from an undefined one.
    assert.deepStrictEqual(read(xml, styles, options), reference(xml, styles, options), `seed ${seed}: ${xml}`);
  }
});

test('attributes are read as the pattern reads them, whatever stands around them', () => {
  const read = fn('docxAttr');
  const reference = fn('referenceDocxAttr');
  // Every character of the first plane as the space before and around a name.
  for (let code = 0; code <= 0xffff; code++) {
    const c = String.fromCharCode(code);
    for (const attrs of [`${c}w:val="x"`, ` w:val${c}=${c}'y'`, `a${c}w:val="z"`]) {
      assert.equal(read(attrs, 'w:val'), reference(attrs, 'w:val'), `U+${code.toString(16)}: ${JSON.stringify(attrs)}`);
    }
  }
  const tokens = [' ', '\t', '\u00a0', '\u0085', 'w:val', 'xw:val', 'w:valx', 'w:', '=', '"', "'", 'a', '&amp;', '>', '&#x41;'];
  for (let seed = 1; seed <= 20000; seed++) {
    const r = random(seed);
    let attrs = '';
    for (let n = r.below(14); n > 0; n--) attrs += r.pick(tokens);
    assert.equal(read(attrs, 'w:val'), reference(attrs, 'w:val'), JSON.stringify(attrs));
  }
  assert.equal(read(null, 'w:val'), null);
});
