'use strict';
// The document readers on hostile documents (Word, OpenDocument, Scrivener,
// Vellum): a record of any shape the native side could send is read without
// an exception (a Vellum book it cannot read says so in its own words), into
// paragraphs and comments of the right shape, the same way every time, and
// one long paragraph (a megabyte when fuzzing) in time linear in its length.

const test = require('node:test');
const assert = require('node:assert/strict');
const { plain } = require('./harness.js');
const { loadOutline, timed, LINEAR_BOUND_MS } = require('./fixtures/readers.js');
const { fc, holds, LONG_PARAGRAPH, prose, markup, longParagraph } = require('./fuzz-inputs.js');

const page = loadOutline();
const outlineParagraphs = page.get('outlineParagraphs');
const outlineComments = page.get('outlineComments');
const outlineText = page.get('outlineText');
const VELLUM_UNREADABLE = page.get('VELLUM_UNREADABLE');

const DOCX_TAGS = [
  '<w:document><w:body>', '</w:body></w:document>', '<w:p>', '</w:p>', '<w:p/>', '<w:r>', '</w:r>', '<w:t>', '</w:t>',
  '<w:t xml:space="preserve">', '<w:tab/>', '<w:br/>', '<w:cr/>', '<w:noBreakHyphen/>', '<w:sym w:char="F04A"/>',
  '<w:pPr><w:pStyle w:val="Heading1"/></w:pPr>', '<w:pPr><w:jc w:val="center"/><w:outlineLvl w:val="0"/></w:pPr>',
  '<w:rPr><w:b/><w:sz w:val="48"/><w:vanish/></w:rPr>', '<w:del w:id="1">', '</w:del>', '<w:delText>', '</w:delText>',
  '<w:ins>', '</w:ins>', '<w:hyperlink r:id="rId1">', '</w:hyperlink>', '<w:commentRangeStart w:id="0"/>',
  '<w:commentRangeEnd w:id="0"/>', '<w:commentReference w:id="0"/>', '<w:footnoteReference w:id="1"/>',
  '<w:fldSimple w:instr="PAGE">', '</w:fldSimple>', '<w:instrText>', '</w:instrText>', '<w:numPr><w:numId w:val="1"/></w:numPr>',
  '<w14:paraId w14:paraId="1A2B"/>', '<w:p w14:paraId="00AA">', '<mc:AlternateContent>', '</mc:AlternateContent>',
];
const DOCX_STYLE_TAGS = [
  '<w:styles>', '</w:styles>', '<w:style w:type="paragraph" w:styleId="Heading1">', '<w:style w:styleId="Title">',
  '</w:style>', '<w:basedOn w:val="Heading1"/>', '<w:basedOn w:val="Normal"/>', '<w:name w:val="heading 1"/>',
  '<w:pPr><w:outlineLvl w:val="1"/></w:pPr>', '<w:rPr><w:sz w:val="40"/></w:rPr>', '<w:docDefaults>', '</w:docDefaults>',
];
const DOCX_COMMENT_TAGS = [
  '<w:comments>', '</w:comments>', '<w:comment w:id="0" w:author="Ann">', '<w:comment w:id="1">', '</w:comment>',
  '<w:p w14:paraId="00AA">', '<w:p>', '</w:p>', '<w:t>', '</w:t>', '<w15:commentEx w15:paraId="00AA" w15:done="1"/>',
];
const ODT_TAGS = [
  '<office:document-content>', '<office:body><office:text>', '</office:text></office:body>', '<text:p>', '</text:p>',
  '<text:p text:style-name="P1">', '<text:h text:outline-level="1">', '<text:h text:outline-level="99">', '</text:h>',
  '<text:span>', '</text:span>', '<text:s text:c="3"/>', '<text:s/>', '<text:tab/>', '<text:line-break/>',
  '<text:note><text:note-body>', '</text:note-body></text:note>', '<office:annotation><dc:creator>Ann</dc:creator>',
  '</office:annotation>', '<office:annotation office:name="a1">', '<office:annotation-end office:name="a1"/>',
  '<text:tracked-changes><text:changed-region text:id="c1"><text:deletion>', '</text:deletion></text:changed-region></text:tracked-changes>',
  '<text:change-start text:change-id="c1"/>', '<text:change-end text:change-id="c1"/>', '<text:list><text:list-item>',
  '</text:list-item></text:list>', '<office:automatic-styles>', '</office:automatic-styles>',
  '<style:style style:name="P1" style:family="paragraph" style:parent-style-name="P1">', '</style:style>',
  '<style:text-properties fo:font-size="24pt" fo:font-weight="bold"/>', '<style:paragraph-properties fo:text-align="center"/>',
];
const SCRIVX_TAGS = [
  '<ScrivenerProject>', '</ScrivenerProject>', '<Binder>', '</Binder>', '<BinderItem UUID="A" Type="DraftFolder">',
  '<BinderItem UUID="B" Type="Text">', '<BinderItem ID="3" Type="Text">', '<BinderItem Type="Folder">', '</BinderItem>',
  '<Title>', '</Title>', '<Children>', '</Children>', '<MetaData><IncludeInCompile>No</IncludeInCompile></MetaData>',
  '<Comment ID="c1">', '</Comment>', '<?xml version="1.0"?>', '<!DOCTYPE x>', '<a b=\'c\'/>',
];
// A project's binder down to the draft's children.
const DRAFT_OPEN = '<ScrivenerProject><Binder><BinderItem UUID="D" Type="DraftFolder"><Children>';
const RTF_PIECES = [
  '{\\rtf1\\ansi ', '}', '{', '\\par ', '\\line ', '\\tab ', "\\'e9", "\\'", '\\u8220?', '\\u-3913 ', '\\uc0 ',
  '{\\*\\scrivcmt ', '{\\field{\\*\\fldinst HYPERLINK "scrivcmt://c1"}{\\fldrslt ', '}}', '{\\fonttbl{\\f0 Times;}}',
  '{\\pict abcd}', '\\b ', '\\b0 ', '\\\\', '\\{', '\\}', '[[', ']]', '((', '))', '\\bin5 ', '\\x',
];

// A paragraph as every reader makes it.
function assertParagraphs(paragraphs) {
  assert.ok(Array.isArray(paragraphs));
  for (const p of paragraphs) {
    assert.equal(typeof p.text, 'string');
    assert.ok(p.level === null || (Number.isInteger(p.level) && p.level >= 1), `level ${p.level}`);
  }
}

// The failures a reader reports in its own words, for a file that is not what it reads.
const OWN_FAILURES = new Set([VELLUM_UNREADABLE, 'Not a Scrivener project file']);

function readRecord(files) {
  try {
    return plain({ paragraphs: outlineParagraphs(files), comments: outlineComments(files) });
  } catch (error) {
    assert.ok(OWN_FAILURES.has(error.message), error.stack);
    return { failure: error.message };
  }
}

// Reading the same record twice gives the same paragraphs and comments, or
// the same failure in the reader's own words.
function readsTheSame(files) {
  const first = readRecord(files);
  assert.deepEqual(readRecord(files), first);
  if (first.failure) return;
  assertParagraphs(first.paragraphs);
  assert.ok(Array.isArray(first.comments));
}

const optional = (arbitrary) => fc.oneof(fc.constant(null), arbitrary);

test('a Word document of any markup reads the same every time', () => {
  holds(fc.property(markup(DOCX_TAGS), optional(markup(DOCX_STYLE_TAGS)), optional(markup(DOCX_COMMENT_TAGS)),
    optional(markup(DOCX_COMMENT_TAGS)), (document, styles, comments, commentsExtended) => {
      readsTheSame({ kind: 'docx', document, styles, comments, commentsExtended });
    }));
});

test('an OpenDocument text of any markup reads the same every time', () => {
  holds(fc.property(markup(ODT_TAGS), optional(markup(ODT_TAGS)), (content, styles) => {
    readsTheSame({ kind: 'odt', content, styles });
  }));
});

test('a Scrivener project of any binder and RTF reads the same every time', () => {
  const rtf = fc.array(fc.oneof(fc.constantFrom(...RTF_PIECES), prose), { maxLength: 40 }).map((p) => p.join(''));
  const texts = fc.dictionary(fc.constantFrom('A', 'B', 'Docs/3', 'C', '__proto__', 'constructor'), rtf, { maxKeys: 4 });
  holds(fc.property(fc.constantFrom('', DRAFT_OPEN), markup(SCRIVX_TAGS), texts, texts, (open, scrivx, rtfs, comments) => {
    readsTheSame({ kind: 'scrivener', scrivx: open + scrivx, rtf: rtfs, comments });
  }));
});

test('a Vellum book of any bytes reads the same every time or says it cannot be read', () => {
  const header = fc.constantFrom('', 'bplist00', 'bplist00\xd1\x01\x02');
  const bytes = fc.tuple(header, fc.uint8Array({ maxLength: 400 })).map(([head, body]) => {
    const all = new Uint8Array(head.length + body.length);
    for (let i = 0; i < head.length; i++) all[i] = head.charCodeAt(i);
    all.set(body, head.length);
    return Buffer.from(all).toString('base64');
  });
  holds(fc.property(fc.oneof(bytes, prose), (content) => readsTheSame({ kind: 'vellum', content })));
});

test('one long paragraph reads in time linear in its length, in every reader', () => {
  const text = longParagraph(LONG_PARAGRAPH);
  const records = [
    { kind: 'docx', document: `<w:body><w:p><w:r><w:t>${text}</w:t></w:r></w:p></w:body>`, styles: null, comments: null },
    { kind: 'odt', content: `<office:text><text:p>${text}</text:p></office:text>`, styles: null },
    { kind: 'scrivener', scrivx: `${DRAFT_OPEN}<BinderItem UUID="A" Type="Text"><Title>One</Title></BinderItem>`,
      rtf: { A: `{\\rtf1 ${text.replace(/[\\{}]/g, '')}}` }, comments: {} },
  ];
  for (const files of records) {
    let words = '';
    const used = timed(() => { words = outlineText(outlineParagraphs(files)); });
    assert.ok(words.length > text.length / 2, `${files.kind} read ${words.length} characters`);
    assert.ok(used < LINEAR_BOUND_MS, `${files.kind} took ${used} ms of processor time`);
  }
});
