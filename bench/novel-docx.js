'use strict';
// A novel's body as Word writes it, for the benchmarks that read or count a
// .docx of real prose: one paragraph per paragraph of the text, in one run,
// the chapter lines as headings.

const escapeXml = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

function novelDocument(paragraphs) {
  const body = paragraphs.map((p) => (/^chapter\b/i.test(p)
    ? `<w:p><w:pPr><w:pStyle w:val="Heading1"/></w:pPr><w:r><w:t>${escapeXml(p)}</w:t></w:r></w:p>`
    : `<w:p><w:pPr><w:pStyle w:val="Normal"/></w:pPr><w:r><w:t xml:space="preserve">${escapeXml(p)}</w:t></w:r></w:p>`));
  return '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
    + '<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>'
    + body.join('') + '<w:sectPr/></w:body></w:document>';
}

module.exports = { novelDocument };
