'use strict';
// Times how the page gets a read document's parts from the native side, in
// Node and in the web view's own engine (Debian's jsc): the reply as one JSON
// envelope with the parts escaped into it and parsed back (how replies were
// first sent, kept here as the anchor) beside the reply with the parts carried
// after a small JSON head and sliced out. Both go through the shell's real
// page script (src/platform/linux/shell_script.h), interleaved, warm, on a
// Word body of about 5 MB made from real English prose (bench/novel-docx.js),
// once with the prose's straight quotes and once with Word's curly ones.
// The panel's Word reader and word rule then run over each record, to show
// that the sliced texts read as fast as parsed ones. The native half is
// bench/page_reply.cpp.
// Run: node bench/page-reply.js

const fs = require('node:fs');
const path = require('node:path');
const { jscInstalled, runInNode, runInJsc } = require('./page-engines.js');
const { realProse } = require('./prose-source.js');
const { novelDocument } = require('./novel-docx.js');

const WORDS = 700_000; // nearly all of the six novels: a Word body of about 5 MB
const RUNS = 21; // warm runs, after 3 to warm up
const APART_UNITS = 16 * 1024; // texts this long are carried apart (reply_envelope.h)
const SCRIPTS = ['outline.js', 'ext/docx.js', 'ext/stats.js'];

// The shell's page script: a function expression the program calls with its settings.
function shellScript() {
  const header = fs.readFileSync(path.join(__dirname, '..', 'src', 'platform', 'linux', 'shell_script.h'), 'utf8');
  const found = /R"js\(([\s\S]*?)\)js"/.exec(header);
  if (!found) throw new Error('no page script in shell_script.h');
  return found[1];
}

// The prose as Word types it by default: curly quotes and apostrophes.
const curlyQuotes = (text) => text.replace(/"(?=\w)/g, '\u201c').replace(/"/g, '\u201d').replace(/'/g, '\u2019');

// Runs in either engine: the shell's script over a stand-in channel that
// answers at once (a thenable, so `invoke` answers synchronously here), fed
// the two forms of the same reply in turn.
function timeReplies(script, files, apartUnits, runs, now) {
  let reply = '';
  const window = { webkit: { messageHandlers: { quillbrook: {
    postMessage: () => ({ then: (answered, failed) => failed({ message: reply }) }),
  } } } };
  (new Function('window', `return (${script});`))(window)({});
  const { invoke } = window.__QB_SHELL__;

  const escaped = JSON.stringify({ ok: files });
  const asciiJson = (value) => JSON.stringify(value)
    .replace(/[\u007f-\uffff]/g, (c) => `\\u${c.charCodeAt(0).toString(16).padStart(4, '0')}`);
  const head = { ...files };
  const places = [];
  const texts = [];
  for (const [key, value] of Object.entries(files)) {
    if (typeof value === 'string' && value.length >= apartUnits) {
      head[key] = null;
      places.push([['ok', key], value.length]);
      texts.push(value);
    }
  }
  const apart = `~${asciiJson([{ ok: head }, places])}\n${texts.join('')}`;

  // Each run reads the document's last character too, so a lazily made string pays for itself.
  apart.indexOf('\n'); // the reply arrives as one flat string
  const read = (text) => {
    reply = text;
    const t0 = now();
    const record = invoke('read_document', {});
    record.document.charCodeAt(record.document.length - 1);
    const t1 = now();
    const words = countManuscriptWords(outlineText(outlineParagraphs(record)));
    return { ms: t1 - t0, readerMs: now() - t1, record, words };
  };
  const times = { escaped: [], apart: [], readerEscaped: [], readerApart: [] };
  let same = true;
  for (let i = 0; i < runs + 3; i++) {
    const a = read(escaped);
    const b = read(apart);
    same = same && a.words === b.words && JSON.stringify(a.record) === JSON.stringify(b.record)
      && b.record.document === files.document;
    if (i >= 3) {
      times.escaped.push(a.ms);
      times.apart.push(b.ms);
      times.readerEscaped.push(a.readerMs);
      times.readerApart.push(b.readerMs);
    }
  }
  return { same, times };
}

function median(times) {
  const sorted = [...times].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function report(engine, body, result) {
  if (!result.same) throw new Error(`${engine}: the two replies gave different records`);
  const escaped = median(result.times.escaped);
  const apart = median(result.times.apart);
  const memory = result.peakKiB ? `, engine peak ${(result.peakKiB / 1024).toFixed(0)} MiB` : '';
  console.log(`  ${engine}, ${body}: escaped JSON ${escaped.toFixed(2)} ms, carried apart ${apart.toFixed(3)} ms `
    + `(${(escaped / apart).toFixed(0)}x), median of ${RUNS}${memory}; then the Word reader and word rule `
    + `${median(result.times.readerEscaped).toFixed(1)} ms on the parsed record, `
    + `${median(result.times.readerApart).toFixed(1)} ms on the sliced one`);
}

function main() {
  const prose = realProse(WORDS);
  const shell = shellScript();
  for (const [body, text] of [['straight quotes', prose], ['curly quotes', curlyQuotes(prose)]]) {
    const document = novelDocument(text.split(/\n\n+/));
    const files = {
      kind: 'docx', path: '/bench/Pride and Prejudice \u2013 draft.docx', name: 'Pride and Prejudice \u2013 draft.docx',
      document, styles: '<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"/>',
      comments: null, commentsExtended: null,
    };
    if (body === 'straight quotes') {
      console.log(`page reply: document.xml of ${(document.length / 1e6).toFixed(1)} M characters (${WORDS} words of prose)`);
    }
    const args = [shell, files, APART_UNITS, RUNS];
    report('node', body, runInNode(SCRIPTS, timeReplies, args));
    if (jscInstalled()) report('jsc', body, runInJsc(SCRIPTS, timeReplies, args));
    else console.log('  jsc: not run (apt-get install libjavascriptcoregtk-4.0-bin)');
  }
}

main();
