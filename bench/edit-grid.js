'use strict';
// Bird's Eye's grid of passes on a long book: 200,000 words of Jane Austen
// with the novels' own chapters and a "***" line put in every 700 words
// (about 350 scenes; the novels have no break lines of their own), on the
// Edit tab in Chromium through the page tests' rig. Times one grid draw, and
// the sweep of every scene with the longest the page's main thread was held
// meanwhile (long tasks as the browser reports them, and how late a 10 ms
// timer fired), with the checks' workers and without them. Target: a draw
// and the longest task each under 50 ms. Prints the whole sweep's time.
// Run: node bench/edit-grid.js

const { realProse, asManuscript } = require('./prose-source.js');
const { loadPage } = require('../tests/panel/harness.js');
const { startServer, openBrowser, openPanel, closePanel, pagesDoc, recordKeyOf, dayKey } = require('../tests/browser/rig.js');

const WORDS = 200_000;
const SCENE_WORDS = 700;
const DRAWS = 9;
const TARGET_MS = 50;
const CHAPTER_LINE = /^(CHAPTER|Chapter) [IVXLC\d]+\.?$/;

// The book with a break line after the paragraph that passes every 700
// words, and the markers a scan would leave for it (a chapter's marker where
// it ends, a break's where its scene starts), in the page's own word rule.
function bookOf(text) {
  const words = loadPage(['ext/stats.js']).get('countManuscriptWords');
  const lines = [];
  const markers = [];
  let at = 0;
  let sinceBreak = 0;
  let chapter = null;
  for (const line of text.split('\n')) {
    if (CHAPTER_LINE.test(line.trim())) {
      if (chapter) markers.push({ id: `c${markers.length}`, type: 'chapter', label: chapter, wordCount: at, source: 'heading' });
      chapter = line.trim();
      sinceBreak = 0;
    }
    lines.push(line);
    const n = words(line);
    at += n;
    sinceBreak += n;
    if (chapter && sinceBreak >= SCENE_WORDS) {
      lines.push('***');
      markers.push({ id: `s${markers.length}`, type: 'scene', label: '***', symbol: true, wordCount: at, source: 'heading' });
      sinceBreak = 0;
    }
  }
  markers.push({ id: `c${markers.length}`, type: 'chapter', label: chapter, wordCount: at, toEnd: true, source: 'heading' });
  return { text: lines.join('\n'), markers, total: at };
}

async function measure(rig, book, workers) {
  const doc = pagesDoc('/books/austen.pages', 'Austen');
  const record = { mode: 'edit', docTitle: doc.name, history: { [dayKey(-1)]: book.total }, chapterMarkers: book.markers };
  const page = await openPanel(rig, {
    documents: [doc], active: doc.path,
    files: { [doc.path]: { kind: 'pages', path: doc.path, name: doc.name, text: book.text } },
    local: { walkthroughSeen: true, benchMainThread: true, [recordKeyOf(doc)]: record, proseView: { pass: 3, scope: 'scene', c: 1, s: 0, back: 3 } },
  }, {
    before: workers ? null : (p) => p.addInitScript(() => {
      delete window.Worker;
    }),
  });
  try {
    // The first check and the sweep after it, then a quiet page.
    await page.waitForFunction(() => proseStoredReport() && !proseBusy && egPassWorst !== null, null, { timeout: 1200000, polling: 1000 });
    const got = await page.evaluate(async (draws) => {
      const times = [];
      for (let i = 0; i < draws; i++) {
        const t0 = performance.now();
        renderEditGrid();
        times.push(performance.now() - t0);
      }
      times.sort((a, b) => a - b);
      const scenes = egModel().chapters.reduce((n, ch) => n + ch.scenes.length, 0);
      egPassWorst = null;
      mainThreadProbe.worstTask = 0;
      mainThreadProbe.worstLate = 0;
      const t0 = performance.now();
      await sweepScenes();
      const sweep = performance.now() - t0;
      return {
        scenes, draw: times[Math.floor(times.length / 2)], drawMax: times[times.length - 1], sweep,
        swept: egPassWorst !== null, task: mainThreadProbe.worstTask, late: mainThreadProbe.worstLate,
      };
    }, DRAWS);
    return got;
  } finally {
    await closePanel(page);
  }
}

function report(label, t) {
  console.log(`chromium (page rig), ${label}: ${WORDS.toLocaleString('en-US')} words, ${t.scenes} scenes`);
  console.log(`  one grid draw (median of ${DRAWS})                ${t.draw.toFixed(1).padStart(7)} ms   target ${TARGET_MS} ms (slowest ${t.drawMax.toFixed(1)} ms)`);
  console.log(`  the whole sweep                            ${(t.sweep / 1000).toFixed(1).padStart(7)} s${t.swept ? '' : '   (stopped before its end)'}`);
  console.log(`  longest task during the sweep              ${t.task.toFixed(0).padStart(7)} ms   target ${TARGET_MS} ms`);
  console.log(`  latest 10 ms timer during the sweep        ${t.late.toFixed(0).padStart(7)} ms   target ${TARGET_MS} ms`);
}

async function main() {
  const book = bookOf(asManuscript(realProse(WORDS)));
  const server = await startServer();
  const browser = await openBrowser();
  try {
    const rig = { server, browser };
    report('with the checks\u2019 workers', await measure(rig, book, true));
    report('without workers', await measure(rig, book, false));
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exitCode = 1;
});
