'use strict';
// The Word reader stays linear on crafted or broken XML.

const test = require('node:test');
const assert = require('node:assert/strict');
const { plain } = require('./harness.js');
const { loadReaders, timed, LINEAR_BOUND_MS } = require('./fixtures/readers.js');

const page = loadReaders(['outline.js', 'ext/docx.js']);
const fn = (name) => page.get(name);
const MB = 1 << 20;

function within(name, work) {
  let result;
  const took = timed(() => { result = work(); });
  assert.ok(took < LINEAR_BOUND_MS, `${name} took ${Math.round(took)} ms`);
  return result;
}

test('a megabyte of "<" is read in linear time by every scanner', () => {
  const xml = '<'.repeat(MB);
  assert.equal(within('paragraphs', () => fn('docxParagraphs')(xml, xml, { word: true })).length, 0);
  assert.equal(within('comments', () => fn('docxComments')(xml, xml, xml)).length, 0);
  assert.equal(within('plain text', () => fn('docxPlain')(xml)), '');
});

test('tags that never end, attributes that run on and elements that never close stay linear', () => {
  within('unended tags', () => fn('docxParagraphs')(`<w:p><w:r><w:t>${'<w:t a="'.repeat(MB / 8)}`));
  within('a megabyte of attributes', () => fn('docxParagraphs')(`<w:p><w:pPr><w:pStyle${' w:val'.repeat(MB / 6)}/></w:pPr></w:p>`));
  within('unclosed left-out elements', () => fn('docxPlain')(`${'<w:del><w:t>x</w:t>'.repeat(MB / 20)}`));
  within('unclosed styles', () => fn('docxStyles')('<w:style w:styleId="s"><w:name w:val="heading 1"/>'.repeat(MB / 48)));
  within('unended comment anchors', () => fn('docxComments')('<w:commentRangeStart w:id="1"'.repeat(MB / 32), '<w:comment w:id="1">'.repeat(MB / 20), null));
});

test('200,000 unclosed paragraphs are each read once', () => {
  const got = within('unclosed paragraphs', () => fn('docxParagraphs')('<w:p>'.repeat(200000), null, { word: true }));
  assert.equal(got.length, 200000);
  assert.equal(new Set(got.map((p) => p.n)).size, 200000);
});

test('an unclosed XML comment ends the reading at once', () => {
  const rest = '<w:p><w:r><w:t>lost</w:t></w:r></w:p>'.repeat(MB / 38);
  const xml = `<w:p><w:r><w:t>kept</w:t></w:r></w:p><!--${rest}`;
  assert.deepEqual(plain(within('paragraphs', () => fn('docxParagraphs')(xml)).map((p) => p.text)), ['kept']);
  assert.equal(within('plain text', () => fn('docxPlain')(xml)), 'kept');
});

test('10,000 comments are found in one pass', () => {
  const count = 10000;
  let document = '<w:body>';
  let comments = '<w:comments>';
  let extended = '<w15:commentsEx>';
  for (let i = 0; i < count; i++) {
    document += `<w:p><w:r><w:t xml:space="preserve">Before </w:t></w:r><w:commentRangeStart w:id="${i}"/><w:r><w:t>quote ${i}</w:t></w:r>`
      + `<w:commentRangeEnd w:id="${i}"/><w:r><w:commentReference w:id="${i}"/></w:r><w:r><w:t xml:space="preserve"> and after it</w:t></w:r></w:p>`;
    comments += `<w:comment w:id="${i}" w:author="Ann"><w:p w14:paraId="P${i}"><w:r><w:t>note ${i}</w:t></w:r></w:p></w:comment>`;
    extended += `<w15:commentEx w15:paraId="P${i}" w15:done="${i % 2}"/>`;
  }
  document += '</w:body>';
  comments += '</w:comments>';
  extended += '</w15:commentsEx>';
  const got = within('comments', () => fn('docxComments')(document, comments, extended));
  assert.equal(got.length, count / 2);
  assert.equal(got[1].text, 'note 2');
  assert.equal(got[1].near, 'quote 2 and after it Before quote 3');
});

test('a long chain of based-on styles resolves without deep recursion', () => {
  const count = 50000;
  let xml = '<w:styles>';
  for (let i = 0; i < count; i++) xml += `<w:style w:type="paragraph" w:styleId="s${i}"><w:basedOn w:val="s${i + 1}"/></w:style>`;
  xml += `<w:style w:type="paragraph" w:styleId="s${count}"><w:name w:val="heading 4"/></w:style></w:styles>`;
  const styles = within('styles', () => fn('docxStyles')(xml));
  assert.equal(styles.s0.level, 4);
});
