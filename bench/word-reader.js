'use strict';
// Benchmark of reading a Word document end to end: a generated 200,000-word
// .docx read natively into its Files record (the program's own reader, built
// as build/bench/qb_read_document), turned into paragraphs by the panel's
// reader and counted by the word rule; the panel half is also timed alone.
// When pandoc is installed (apt-get install pandoc), `pandoc -t plain` on the
// same .docx is timed for comparison.
// Run: node bench/word-reader.js [build folder, default build]

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { loadReaders } = require('../tests/panel/fixtures/readers.js');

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
  const page = loadReaders(['outline.js', 'ext/docx.js']);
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

function timePandoc(docx) {
  if (!onPath('pandoc')) return null;
  const started = process.hrtime.bigint();
  const text = execFileSync('pandoc', ['-f', 'docx', '-t', 'plain', '--wrap=none', docx], { maxBuffer: 1 << 30 }).toString('utf8');
  const ms = Number(process.hrtime.bigint() - started) / 1e6;
  return { ms, words: text.split(/\s+/).filter((piece) => piece !== '').length };
}

// The native read into the Files record, then the panel's paragraphs and count.
function timeEndToEnd(docx, reader) {
  const started = process.hrtime.bigint();
  const files = JSON.parse(execFileSync(reader, [docx], { maxBuffer: 1 << 30 }).toString('utf8'));
  const read = Number(process.hrtime.bigint() - started) / 1e6;
  const page = loadReaders(['outline.js', 'ext/docx.js']);
  const words = page.get('countManuscriptWords')(page.get('outlineText')(page.get('outlineParagraphs')(files)));
  return { readMs: read, ms: Number(process.hrtime.bigint() - started) / 1e6, words };
}

const perSecond = (words, ms) => Math.round(words / (ms / 1000)).toLocaleString('en');

function main() {
  const build = path.resolve(process.argv[2] || path.join(__dirname, '..', 'build'));
  const reader = path.join(build, 'bench', 'qb_read_document');
  const document = generateDocument(TARGET_WORDS);
  console.log(`document.xml: ${(document.length / 1e6).toFixed(1)} MB, ${TARGET_WORDS} words written`);
  const panel = timeReader(document);
  console.log(`panel reader alone: ${panel.ms.toFixed(0)} ms (median of ${RUNS}) for ${panel.paragraphs} paragraphs, `
    + `${panel.words} words counted, ${perSecond(panel.words, panel.ms)} words/s`);
  if (!onPath('zip')) {
    console.log('end to end: not run (needs zip)');
    return;
  }
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'word-reader-bench-'));
  try {
    const docx = writeDocx(folder, document);
    console.log(`book.docx: ${(fs.statSync(docx).size / 1e6).toFixed(1)} MB`);
    if (fs.existsSync(reader)) {
      const whole = timeEndToEnd(docx, reader);
      console.log(`end to end: ${whole.ms.toFixed(0)} ms (native read ${whole.readMs.toFixed(0)} ms), `
        + `${whole.words} words counted, ${perSecond(whole.words, whole.ms)} words/s`);
    } else {
      console.log(`end to end: not run (build ${reader} first: make bench)`);
    }
    const pandoc = timePandoc(docx);
    console.log(pandoc === null ? 'pandoc -t plain: not run (apt-get install pandoc)'
      : `pandoc -t plain: ${pandoc.ms.toFixed(0)} ms, ${pandoc.words} words out, ${perSecond(pandoc.words, pandoc.ms)} words/s`);
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

if (require.main === module) main();

module.exports = { writeDocx, median, onPath };
