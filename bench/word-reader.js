'use strict';
// Benchmark of the panel's Word reader: a generated 200,000-word document body
// read into paragraphs, joined into the counted text and counted, timed; and,
// when pandoc is installed (apt-get install pandoc), `pandoc -t plain` on a
// .docx zipped from the same XML, for comparison. Run: node bench/word-reader.js

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { readerPage } = require('../tests/panel/reader-page.js');

const TARGET_WORDS = 200000;
const RUNS = 5;
const VOCABULARY = ('the keeper climbed long stair every night before storm came salt hung in bright air like smoke '
  + 'lamp was old and heavy nobody answered she said nothing at all tower north south sea wind rain').split(' ');

// A manuscript the way Word writes one: headings every thirty paragraphs,
// paragraphs of a few runs, some of them bold or italic, the odd entity.
function generateDocument(targetWords) {
  const parts = ['<?xml version="1.0" encoding="UTF-8" standalone="yes"?>',
    '<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>'];
  let words = 0;
  let seed = 1;
  const next = () => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed;
  };
  const word = () => VOCABULARY[next() % VOCABULARY.length];
  for (let paragraph = 0; words < targetWords; paragraph++) {
    if (paragraph % 30 === 0) {
      parts.push(`<w:p><w:pPr><w:pStyle w:val="Heading1"/></w:pPr><w:r><w:t>Chapter ${paragraph / 30 + 1}</w:t></w:r></w:p>`);
      words += 2;
      continue;
    }
    parts.push('<w:p><w:pPr><w:pStyle w:val="Normal"/><w:jc w:val="both"/></w:pPr>');
    const runs = 1 + (next() % 4);
    for (let r = 0; r < runs && words < targetWords; r++) {
      const length = Math.min(5 + (next() % 30), targetWords - words);
      const text = Array.from({ length }, word).join(' ');
      const props = next() % 5 === 0 ? '<w:rPr><w:b/></w:rPr>' : next() % 7 === 0 ? '<w:rPr><w:i/><w:sz w:val="26"/></w:rPr>' : '';
      parts.push(`<w:r>${props}<w:t xml:space="preserve">${r > 0 ? ' ' : ''}${text}${next() % 9 === 0 ? ' &amp;' : ''}</w:t></w:r>`);
      words += length;
    }
    parts.push('</w:p>');
  }
  parts.push('<w:sectPr/></w:body></w:document>');
  return parts.join('');
}

const STYLES = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
  + '<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">'
  + '<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val="24"/></w:rPr></w:rPrDefault></w:docDefaults>'
  + '<w:style w:type="paragraph" w:styleId="Normal"><w:name w:val="Normal"/></w:style>'
  + '<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/><w:basedOn w:val="Normal"/>'
  + '<w:rPr><w:b/><w:sz w:val="36"/></w:rPr></w:style></w:styles>';

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function timeReader(document) {
  const page = readerPage();
  const outlineParagraphs = page.get('outlineParagraphs');
  const outlineText = page.get('outlineText');
  const countManuscriptWords = page.get('countManuscriptWords');
  const files = {
    kind: 'docx', path: '/bench/book.docx', name: 'book.docx', document, styles: STYLES, comments: null, commentsExtended: null,
  };
  let result = null;
  const times = [];
  for (let run = 0; run <= RUNS; run++) {
    const started = process.hrtime.bigint();
    const paragraphs = outlineParagraphs(files);
    const words = countManuscriptWords(outlineText(paragraphs));
    const ms = Number(process.hrtime.bigint() - started) / 1e6;
    if (run > 0) times.push(ms);
    result = { paragraphs: paragraphs.length, words };
  }
  return { ...result, ms: median(times) };
}

function onPath(program) {
  return (process.env.PATH || '').split(path.delimiter).some((dir) => dir && fs.existsSync(path.join(dir, program)));
}

// The smallest package Word readers accept: content types, the package's
// relationship to the body, the body and its styles.
function writeDocx(folder, document) {
  const files = {
    '[Content_Types].xml': '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
      + '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
      + '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
      + '<Default Extension="xml" ContentType="application/xml"/>'
      + '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>'
      + '<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>'
      + '</Types>',
    '_rels/.rels': '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
      + '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
      + '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>'
      + '</Relationships>',
    'word/_rels/document.xml.rels': '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
      + '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
      + '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>'
      + '</Relationships>',
    'word/document.xml': document,
    'word/styles.xml': STYLES,
  };
  const contents = path.join(folder, 'contents');
  for (const [name, text] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(contents, name)), { recursive: true });
    fs.writeFileSync(path.join(contents, name), text);
  }
  const docx = path.join(folder, 'book.docx');
  execFileSync('zip', ['-q', '-X', '-r', docx, '.'], { cwd: contents });
  return docx;
}

function timePandoc(document) {
  if (!onPath('pandoc') || !onPath('zip')) return null;
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'word-reader-bench-'));
  try {
    const docx = writeDocx(folder, document);
    const started = process.hrtime.bigint();
    const text = execFileSync('pandoc', ['-f', 'docx', '-t', 'plain', '--wrap=none', docx], { maxBuffer: 1 << 30 }).toString('utf8');
    const ms = Number(process.hrtime.bigint() - started) / 1e6;
    return { ms, words: text.split(/\s+/).filter((piece) => piece !== '').length, bytes: fs.statSync(docx).size };
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

function main() {
  const document = generateDocument(TARGET_WORDS);
  console.log(`document.xml: ${(document.length / 1e6).toFixed(1)} MB, ${TARGET_WORDS} words written`);
  const reader = timeReader(document);
  console.log(`panel reader: ${reader.ms.toFixed(0)} ms (median of ${RUNS}) for ${reader.paragraphs} paragraphs, `
    + `${reader.words} words counted, ${Math.round(reader.words / (reader.ms / 1000)).toLocaleString('en')} words/s`);
  const pandoc = timePandoc(document);
  if (pandoc === null) {
    console.log('pandoc -t plain: not run (needs pandoc and zip: apt-get install pandoc zip)');
  } else {
    console.log(`pandoc -t plain: ${pandoc.ms.toFixed(0)} ms on the zipped .docx (${(pandoc.bytes / 1e6).toFixed(1)} MB), `
      + `${pandoc.words} words out, ${Math.round(pandoc.words / (pandoc.ms / 1000)).toLocaleString('en')} words/s`);
  }
}

main();
