'use strict';
// Benchmark of reading a Word document. First the panel's reader on a novel
// of real prose (200,000 words of Jane Austen, bench/prose-source.js, as Word
// writes it): its paragraph pass, the counted text and the word rule, timed
// warm in Node and in the web view's own engine (Debian's jsc), each run
// beside the reader as it stood before its one-pass form (the anchor, read
// from the git history when there is one). Then end to end: a generated
// 200,000-word .docx read natively into its Files record (the program's own
// reader, built as build/bench/qb_read_document), turned into paragraphs and
// counted; when pandoc is installed (apt-get install pandoc), `pandoc -t
// plain` on the same .docx is timed for comparison.
// Run: node bench/word-reader.js [build folder, default build]

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { loadReaders } = require('../tests/panel/fixtures/readers.js');
const { JSC, jscInstalled, runInNode, runInJsc } = require('./page-engines.js');
const { realProse } = require('./prose-source.js');
const { novelDocument } = require('./novel-docx.js');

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

// The words the panel counts in a Files record: its reader and word rule.
function panelWords(files) {
  const page = loadReaders(['outline.js', 'ext/docx.js']);
  return page.get('countManuscriptWords')(page.get('outlineText')(page.get('outlineParagraphs')(files)));
}

// The native read into the Files record, then the panel's paragraphs and count.
function timeEndToEnd(docx, reader) {
  const started = process.hrtime.bigint();
  const files = JSON.parse(execFileSync(reader, [docx], { maxBuffer: 1 << 30 }).toString('utf8'));
  const read = Number(process.hrtime.bigint() - started) / 1e6;
  const words = panelWords(files);
  return { readMs: read, ms: Number(process.hrtime.bigint() - started) / 1e6, words };
}

const perSecond = (words, ms) => Math.round(words / (ms / 1000)).toLocaleString('en');

// The panel's reader on real prose, in each engine.
const PROSE_WORDS = 200000;
const PROSE_RUNS = 31; // warm runs in each round, after the first ones below
const PROSE_FIRST = 10; // the first runs, as the program meets the reader on its first saves
const PROSE_ROUNDS = 3; // fresh engine processes per engine
const PROSE_SCRIPTS = ['outline.js', 'ext/docx.js', 'ext/stats.js'];
// The last commit with the Word reader before its one-pass form.
const ANCHOR_COMMIT = '3b93fd5c082273b047d8971145c3240949440954';

function anchorReader() {
  try {
    return execFileSync('git', ['show', `${ANCHOR_COMMIT}:web/ext/docx.js`],
      { cwd: path.join(__dirname, '..'), encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  } catch {
    return null;
  }
}

// Runs in either engine with the page's functions as globals. Each run reads
// the novel with the page's reader and then, when given, with the anchor's
// (its script run once, its docxParagraphs swapped in and out), timing the
// paragraphs, the counted text and the count apart.
function timeProse(document, styles, anchorSource, runs, first, now) {
  const current = docxParagraphs;
  let anchor = null;
  if (anchorSource !== null) {
    (0, eval)(anchorSource);
    anchor = docxParagraphs;
    window.docxParagraphs = current;
  }
  const files = { kind: 'docx', document, styles };
  const readers = anchor ? { current, anchor } : { current };
  const times = {};
  const words = {};
  const records = {};
  for (const name of Object.keys(readers)) times[name] = { paragraphs: [], text: [], count: [], whole: [], firstParagraphs: [], firstWhole: [] };
  for (let i = 0; i < first + runs; i++) {
    for (const [name, read] of Object.entries(readers)) {
      window.docxParagraphs = read;
      const t0 = now();
      const paragraphs = outlineParagraphs(files);
      const t1 = now();
      const text = outlineText(paragraphs);
      const t2 = now();
      words[name] = countManuscriptWords(text);
      const t3 = now();
      const into = times[name];
      if (i < first) {
        into.firstParagraphs.push(t1 - t0);
        into.firstWhole.push(t3 - t0);
      } else {
        into.paragraphs.push(t1 - t0);
        into.text.push(t2 - t1);
        into.count.push(t3 - t2);
        into.whole.push(t3 - t0);
      }
      if (i === 0) records[name] = JSON.stringify(paragraphs);
    }
  }
  window.docxParagraphs = current;
  return { times, words, sameRecords: !anchor || records.current === records.anchor, paragraphs: JSON.parse(records.current).length };
}

function timeReaderOnProse() {
  const document = novelDocument(realProse(PROSE_WORDS).split(/\n\n+/));
  const anchorSource = anchorReader();
  const engines = { node: runInNode };
  if (jscInstalled()) engines.jsc = runInJsc;
  const results = {};
  for (let round = 0; round < PROSE_ROUNDS; round++) {
    for (const [engine, run] of Object.entries(engines)) {
      const out = run(PROSE_SCRIPTS, timeProse, [document, STYLES, anchorSource, PROSE_RUNS, PROSE_FIRST]);
      if (!out.sameRecords) throw new Error(`${engine}: the reader and its anchor gave different paragraphs`);
      const into = results[engine] || (results[engine] = { times: {}, words: out.words, paragraphs: out.paragraphs, peakKiB: 0 });
      into.peakKiB = Math.max(into.peakKiB, out.peakKiB || 0);
      for (const [reader, parts] of Object.entries(out.times)) {
        const all = into.times[reader] || (into.times[reader] = {});
        for (const [part, list] of Object.entries(parts)) (all[part] || (all[part] = [])).push(...list);
      }
    }
  }
  console.log(`real prose: document.xml ${(document.length / 1e6).toFixed(2)} MB, ${results.node.paragraphs} paragraphs, `
    + `${results.node.words.current.toLocaleString('en')} words counted`
    + (anchorSource === null ? '; anchor not run (no git history)' : '; the same paragraph records as the anchor'));
  const ms = (list) => `${median(list).toFixed(2)} ms`;
  for (const [engine, result] of Object.entries(results)) {
    const memory = result.peakKiB ? `, engine peak ${(result.peakKiB / 1024).toFixed(0)} MiB` : '';
    for (const [reader, t] of Object.entries(result.times)) {
      console.log(`${engine.padEnd(4)} ${reader.padEnd(7)} paragraphs ${ms(t.paragraphs)}, counted text ${ms(t.text)}, `
        + `word rule ${ms(t.count)}, together ${ms(t.whole)} (median of ${t.whole.length}); `
        + `over the first ${PROSE_FIRST} runs paragraphs ${ms(t.firstParagraphs)}, together ${ms(t.firstWhole)}`
        + `${reader === 'current' ? memory : ''}`);
    }
    const { current, anchor } = result.times;
    if (anchor) {
      const ratio = (part) => (median(anchor[part]) / median(current[part])).toFixed(1);
      console.log(`${engine.padEnd(4)} the paragraph pass is ${ratio('paragraphs')}x the anchor's speed warm, `
        + `${ratio('firstParagraphs')}x over the first runs (together ${ratio('whole')}x warm, ${ratio('firstWhole')}x first)`);
    }
  }
  if (!engines.jsc) console.log(`jsc: not installed (${JSC}), skipped`);
}

function main() {
  const build = path.resolve(process.argv[2] || path.join(__dirname, '..', 'build'));
  const reader = path.join(build, 'bench', 'qb_read_document');
  timeReaderOnProse();
  const document = generateDocument(TARGET_WORDS);
  console.log(`generated document.xml: ${(document.length / 1e6).toFixed(1)} MB, ${TARGET_WORDS} words written`);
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

module.exports = { writeDocx, median, onPath, panelWords };
