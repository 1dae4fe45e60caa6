'use strict';
// The Field Guide as a Word file: the five XML parts of a minimal package
// (content types, relationships, the document and its styles) stored
// uncompressed in a zip written here, byte by byte.

const BIBLE_W = 'http://schemas.openxmlformats.org/wordprocessingml/2006/main';
const BIBLE_XML_HEAD = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n';
const BIBLE_XML_ENTITIES = Object.freeze({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' });
const BIBLE_BORDER = 'w:val="single" w:sz="4" w:space="0" w:color="BBBBBB"';
// The page's text width (A4 less both margins) in twentieths of a point,
// shared out over a table's grid columns: readers that lay a table out by
// its grid find no columns in a grid without widths.
const BIBLE_TEXT_WIDTH = 11906 - 2 * 1134;
const BIBLE_DOCX_TYPE = 'application/vnd.openxmlformats-officedocument.wordprocessingml.document';

// ---- XML ----

// A text for XML: the control characters XML 1.0 refuses removed, then & < > " as entities.
function bibleXmlText(text) {
  return bibleText(text)
    .replace(/[\u0000-\u0008\u000B\u000C\u000E-\u001F]/g, '') // eslint-disable-line no-control-regex
    .replace(/[&<>"]/g, (c) => BIBLE_XML_ENTITIES[c]);
}

// One paragraph of one run; style: a paragraph style id or ''; run: 'b', 'i' or ''.
function bibleParagraph(text, style, run) {
  const pPr = style ? `<w:pPr><w:pStyle w:val="${style}"/></w:pPr>` : '';
  const rPr = run ? `<w:rPr><w:${run}/></w:rPr>` : '';
  return `<w:p>${pPr}<w:r>${rPr}<w:t xml:space="preserve">${bibleXmlText(text)}</w:t></w:r></w:p>`;
}

function bibleTableXml(table) {
  const borders = ['top', 'left', 'bottom', 'right', 'insideH', 'insideV'].map((side) => `<w:${side} ${BIBLE_BORDER}/>`).join('');
  const cell = (text, run) => `<w:tc><w:tcPr><w:tcW w:w="0" w:type="auto"/></w:tcPr>${bibleParagraph(text, '', run)}</w:tc>`;
  const rows = [
    `<w:tr>${table.head.map((h) => cell(h, 'b')).join('')}</w:tr>`,
    ...bibleTableRows(table.rows).map((row) => `<w:tr>${row.map((c) => cell(c, '')).join('')}</w:tr>`),
  ];
  return `<w:tbl><w:tblPr><w:tblStyle w:val="TableGrid"/><w:tblW w:w="5000" w:type="pct"/><w:tblBorders>${borders}</w:tblBorders></w:tblPr>`
    + `<w:tblGrid>${table.head.map(() => `<w:gridCol w:w="${Math.floor(BIBLE_TEXT_WIDTH / table.head.length)}"/>`).join('')}</w:tblGrid>${rows.join('')}</w:tbl><w:p/>`;
}

function storyBibleDocumentXml(model) {
  const m = model || {};
  const body = [
    bibleParagraph(bibleFilled(m.title) ? m.title : BIBLE_TITLE_DEFAULT, 'Title', ''),
    bibleParagraph(bibleSubtitle(m.made), '', 'i'),
  ];
  for (const part of bibleParts(m)) {
    body.push(bibleParagraph(part.title, 'Heading1', ''));
    for (const block of part.blocks) {
      if (block.heading !== undefined) body.push(bibleParagraph(block.heading, 'Heading2', ''));
      else if (block.para !== undefined) body.push(bibleParagraph(block.para, '', ''));
      else if (block.list) body.push(...block.list.map((item) => bibleParagraph(`\u2022 ${item}`, 'ListParagraph', '')));
      else if (block.table) body.push(bibleTableXml(block.table));
    }
  }
  const section = '<w:sectPr><w:pgSz w:w="11906" w:h="16838"/>'
    + '<w:pgMar w:top="1134" w:right="1134" w:bottom="1134" w:left="1134" w:header="567" w:footer="567" w:gutter="0"/></w:sectPr>';
  return `${BIBLE_XML_HEAD}<w:document xmlns:w="${BIBLE_W}"><w:body>${body.join('')}${section}</w:body></w:document>`;
}

const BIBLE_CONTENT_TYPES = `${BIBLE_XML_HEAD}<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">`
  + '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
  + '<Default Extension="xml" ContentType="application/xml"/>'
  + '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>'
  + '<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>'
  + '</Types>';

const BIBLE_PACKAGE_RELS = `${BIBLE_XML_HEAD}<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">`
  + '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>'
  + '</Relationships>';

const BIBLE_DOCUMENT_RELS = `${BIBLE_XML_HEAD}<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">`
  + '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>'
  + '</Relationships>';

const BIBLE_STYLES = `${BIBLE_XML_HEAD}<w:styles xmlns:w="${BIBLE_W}">`
  + '<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii="Calibri" w:hAnsi="Calibri" w:cs="Calibri"/>'
  + '<w:sz w:val="22"/><w:szCs w:val="22"/></w:rPr></w:rPrDefault>'
  + '<w:pPrDefault><w:pPr><w:spacing w:after="80"/></w:pPr></w:pPrDefault></w:docDefaults>'
  + '<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>'
  + '<w:style w:type="paragraph" w:styleId="Title"><w:name w:val="Title"/><w:basedOn w:val="Normal"/>'
  + '<w:pPr><w:spacing w:after="120"/></w:pPr><w:rPr><w:sz w:val="48"/><w:szCs w:val="48"/></w:rPr></w:style>'
  + '<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/><w:basedOn w:val="Normal"/>'
  + '<w:pPr><w:keepNext/><w:spacing w:before="360" w:after="120"/><w:outlineLvl w:val="0"/></w:pPr>'
  + '<w:rPr><w:b/><w:sz w:val="32"/><w:szCs w:val="32"/></w:rPr></w:style>'
  + '<w:style w:type="paragraph" w:styleId="Heading2"><w:name w:val="heading 2"/><w:basedOn w:val="Normal"/>'
  + '<w:pPr><w:keepNext/><w:spacing w:before="240" w:after="80"/><w:outlineLvl w:val="1"/></w:pPr>'
  + '<w:rPr><w:b/><w:sz w:val="26"/><w:szCs w:val="26"/></w:rPr></w:style>'
  + '<w:style w:type="paragraph" w:styleId="ListParagraph"><w:name w:val="List Paragraph"/><w:basedOn w:val="Normal"/>'
  + '<w:pPr><w:ind w:left="360" w:hanging="216"/></w:pPr></w:style>'
  + '<w:style w:type="table" w:styleId="TableGrid"><w:name w:val="Table Grid"/></w:style>'
  + '</w:styles>';

// ---- the zip ----

// CRC-32 tables for reading eight bytes a step (slicing by eight): table k
// holds each byte's remainder moved on k more bytes.
const BIBLE_CRC_TABLES = (() => {
  const t = new Int32Array(256 * 8);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    t[n] = c;
  }
  for (let n = 0; n < 256; n++) {
    let c = t[n];
    for (let k = 1; k < 8; k++) {
      c = t[c & 0xff] ^ (c >>> 8);
      t[k * 256 + n] = c;
    }
  }
  return t;
})();

// The standard CRC-32 (reflected polynomial 0xEDB88320) of bytes.
function bibleCrc32(bytes) {
  const t = BIBLE_CRC_TABLES;
  const n = bytes.length;
  const whole = n - (n % 8);
  let crc = -1;
  let i = 0;
  for (; i < whole; i += 8) {
    const a = crc ^ (bytes[i] | (bytes[i + 1] << 8) | (bytes[i + 2] << 16) | (bytes[i + 3] << 24));
    crc = t[1792 + (a & 0xff)] ^ t[1536 + ((a >>> 8) & 0xff)] ^ t[1280 + ((a >>> 16) & 0xff)] ^ t[1024 + (a >>> 24)]
      ^ t[768 + bytes[i + 4]] ^ t[512 + bytes[i + 5]] ^ t[256 + bytes[i + 6]] ^ t[bytes[i + 7]];
  }
  for (; i < n; i++) crc = t[(crc ^ bytes[i]) & 0xff] ^ (crc >>> 8);
  return (crc ^ -1) >>> 0;
}

// files: [{name, data}] with data a text or bytes. Every file stored as it
// is (method 0), names in UTF-8, times and dates 0, all numbers little-endian.
function bibleZip(files) {
  const encoder = new TextEncoder();
  const entries = files.map((f) => {
    const data = typeof f.data === 'string' ? encoder.encode(f.data) : f.data;
    return { name: encoder.encode(f.name), data, crc: bibleCrc32(data) };
  });
  const localSize = entries.reduce((n, e) => n + 30 + e.name.length + e.data.length, 0);
  const centralSize = entries.reduce((n, e) => n + 46 + e.name.length, 0);
  const out = new Uint8Array(localSize + centralSize + 22);
  const view = new DataView(out.buffer);
  let at = 0;
  const u16 = (v) => {
    view.setUint16(at, v, true);
    at += 2;
  };
  const u32 = (v) => {
    view.setUint32(at, v, true);
    at += 4;
  };
  const bytes = (b) => {
    out.set(b, at);
    at += b.length;
  };
  const offsets = [];
  for (const e of entries) {
    offsets.push(at);
    u32(0x04034b50); u16(20); u16(0x0800); u16(0); u16(0); u16(0);
    u32(e.crc); u32(e.data.length); u32(e.data.length); u16(e.name.length); u16(0);
    bytes(e.name);
    bytes(e.data);
  }
  const centralAt = at;
  entries.forEach((e, i) => {
    u32(0x02014b50); u16(20); u16(20); u16(0x0800); u16(0); u16(0); u16(0);
    u32(e.crc); u32(e.data.length); u32(e.data.length); u16(e.name.length); u16(0); u16(0);
    u16(0); u16(0); u32(0); u32(offsets[i]);
    bytes(e.name);
  });
  const centralLength = at - centralAt;
  u32(0x06054b50); u16(0); u16(0); u16(entries.length); u16(entries.length);
  u32(centralLength); u32(centralAt); u16(0);
  return out;
}

// The Field Guide as a .docx file's bytes.
function storyBibleDocx(model) {
  return bibleZip([
    { name: '[Content_Types].xml', data: BIBLE_CONTENT_TYPES },
    { name: '_rels/.rels', data: BIBLE_PACKAGE_RELS },
    { name: 'word/_rels/document.xml.rels', data: BIBLE_DOCUMENT_RELS },
    { name: 'word/document.xml', data: storyBibleDocumentXml(model) },
    { name: 'word/styles.xml', data: BIBLE_STYLES },
  ]);
}
