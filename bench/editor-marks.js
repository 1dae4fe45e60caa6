'use strict';
// Times placing a whole book's findings in the editor's text (editorMarks):
// every finding of every check over 100,000 words of Jane Austen, the
// editor's text being the checks' text with one paragraph typed near the
// start, beside a naive form that looks for each finding's paragraph with
// indexOf over the whole editor text, in the same run, in Node and, when
// installed, in jsc (the web view's own engine). Targets in jsc: at most
// 100 ms per 100,000 words, and at least 10 times faster than the naive form.
// Run: node bench/editor-marks.js

const { realProse, asManuscript } = require('./prose-source.js');
const { loadPage } = require('../tests/panel/harness.js');
const { jscInstalled, runInNode, runInJsc, JSC } = require('./page-engines.js');

const WORDS = 100_000;
const RUNS = 9;
// Runs first, untimed, so each engine has compiled the code in its top tier.
const WARM = 6;
const TARGET_MS = 100;
const TARGET_TIMES = 10;
const COLORS = ['#e6a700', '#ABC', 'red', '#2b8a3e'];
const CHECK_SCRIPTS = ['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js', 'ext/prose-scopes.js'];
const SCRIPTS = ['word-writer.js'];

// Every finding of every check the page can locate, as the marks' items.
function bookFindings(text) {
  const page = loadPage(CHECK_SCRIPTS);
  return JSON.parse(page.run(`(() => {
    const ignores = normalizeProseIgnores(undefined);
    const items = [];
    PROSE_CHECKS.forEach((check, i) => {
      let found = [];
      try {
        found = locateProseFindings(${JSON.stringify(text)}, check.id, ignores, proseOpts(check.id, null, {}, { headings: [], italic: [] }, ignores));
      } catch (e) {
        found = [];
      }
      const color = ${JSON.stringify(COLORS)}[i % ${COLORS.length}];
      for (const f of found) items.push({ start: f.start, end: f.end, color });
    });
    return JSON.stringify(items);
  })()`));
}

// Runs in either engine with the page's functions as globals.
function timeMarks(text, editorText, items, runs, warm, now) {
  const median = (work) => {
    const times = [];
    for (let i = 0; i < runs + warm; i++) {
      const t0 = now();
      work();
      if (i >= warm) times.push(now() - t0);
    }
    times.sort((a, b) => a - b);
    return times[Math.floor(times.length / 2)];
  };
  // Each finding's paragraph looked for from the start of the editor's text.
  const naive = (paragraphs) => {
    const marks = [];
    let missed = 0;
    for (const item of items) {
      const span = wordLocate(paragraphs, item.start, item.end);
      if (span.why || span.len <= 0) {
        missed++;
        continue;
      }
      let at = editorText.indexOf(span.expected);
      while (at >= 0) {
        const after = at + span.expected.length;
        if ((at === 0 || editorText[at - 1] === '\n') && (after === editorText.length || editorText[after] === '\n')) break;
        at = editorText.indexOf(span.expected, at + 1);
      }
      if (at < 0) missed++;
      else marks.push({ start: at + span.at, len: span.len, color: wordCss(item.color) });
    }
    marks.sort((a, b) => a.start - b.start);
    return { marks, missed };
  };
  const paragraphs = editorParagraphs(text);
  const ours = editorMarks(paragraphs, items, editorText, {});
  const theirs = naive(paragraphs);
  return {
    paragraphs: paragraphs.length,
    marks: ours.marks.length,
    missed: ours.missed,
    naiveMarks: theirs.marks.length,
    paragraphsMs: median(() => editorParagraphs(text)),
    marksMs: median(() => editorMarks(paragraphs, items, editorText, {})),
    naiveMs: median(() => naive(paragraphs)),
  };
}

function report(engine, r, words, items, aims) {
  const ratio = r.naiveMs / r.marksMs;
  const per = (r.marksMs * 100_000) / words;
  console.log(`${engine}: ${words.toLocaleString('en-US')} words, ${r.paragraphs} paragraphs, ${items} findings, median of ${RUNS} warm runs`);
  console.log(`  editorParagraphs                 ${r.paragraphsMs.toFixed(1).padStart(8)} ms`);
  console.log(`  editorMarks (${r.marks} marks, ${r.missed} missed) ${r.marksMs.toFixed(1).padStart(8)} ms  (${per.toFixed(1)} ms per 100,000 words`
    + `${aims ? `, target ${TARGET_MS}${per > TARGET_MS ? ': OVER' : ''}` : ''})`);
  console.log(`  naive indexOf form (${r.naiveMarks} marks) ${r.naiveMs.toFixed(1).padStart(8)} ms  (ours ${ratio.toFixed(1)} times faster`
    + `${aims ? `, target ${TARGET_TIMES}${ratio < TARGET_TIMES ? ': UNDER' : ''}` : ''})`);
}

const text = asManuscript(realProse(WORDS));
const lines = text.split('\n');
const editorText = [...lines.slice(0, 3), 'A paragraph typed near the start since the checks read the book.', ...lines.slice(3)].join('\n');
const items = bookFindings(text);
const words = text.split(/\s+/).filter(Boolean).length;
report('node', runInNode(SCRIPTS, timeMarks, [text, editorText, items, RUNS, WARM]), words, items.length, false);
if (jscInstalled()) report('jsc', runInJsc(SCRIPTS, timeMarks, [text, editorText, items, RUNS, WARM]), words, items.length, true);
else console.log(`jsc: not installed (${JSC}), skipped`);
