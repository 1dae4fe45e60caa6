'use strict';
// Bird's Eye's grid of passes on a long book: 200,000 words of Jane Austen
// with the novels' own chapters and a "***" line put in every 700 words
// (about 350 scenes; the novels have no break lines of their own), on the
// Edit tab in Chromium through the page tests' rig. Times one grid draw, and
// the sweep of every scene with the longest the page's main thread was held
// meanwhile (long tasks as the browser reports them, and how late a 10 ms
// timer fired), with the checks' workers and without them. Target: a draw
// and the longest task each under 50 ms. Prints the whole sweep's time.
// Then, in Node and in the web view's own engine (Debian's jsc), the rules
// under a draw (the rows and keys, the fit, the progress, the marks of
// changed ticks) on a text read for the first time and again, and what one
// slice of the sweep does without workers (a scene's report made on the
// page and rated), the longest of every scene.
// Run: node bench/edit-grid.js [--engines] (only the Node and jsc part)

const { realProse, asManuscript } = require('./prose-source.js');
const { loadPage } = require('../tests/panel/harness.js');
const { startServer, openBrowser, openPanel, closePanel, pagesDoc, recordKeyOf, dayKey } = require('../tests/browser/rig.js');
const { JSC, jscInstalled, runInNode, runInJsc } = require('./page-engines.js');

const WORDS = 200_000;
const SCENE_WORDS = 700;
const DRAWS = 9;
const TARGET_MS = 50;
const CHAPTER_LINE = /^(CHAPTER|Chapter) [IVXLC\d]+\.?$/;
const ENGINE_RUNS = 7;
const ENGINE_SCRIPTS = ['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js', 'ext/birds-eye.js',
  'ext/prose-scopes.js', 'ext/ticks.js'];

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
    // The first check (of the scene on screen) and the sweep after it, then a quiet page.
    await page.waitForFunction(() => !proseBusy && egPassWorst !== null, null, { timeout: 1200000, polling: 1000 });
    const got = await page.evaluate(async (draws) => {
      const median = () => {
        const times = [];
        for (let i = 0; i < draws; i++) {
          const t0 = performance.now();
          renderEditGrid();
          times.push(performance.now() - t0);
        }
        times.sort((a, b) => a - b);
        return { median: times[Math.floor(times.length / 2)], max: times[times.length - 1] };
      };
      const closed = median();
      // Every chapter opened: a row per scene and each chapter's details.
      for (const ch of egModel().chapters) egOpen.add(ch.key);
      const open = median();
      egOpen.clear();
      const scenes = egModel().chapters.reduce((n, ch) => n + ch.scenes.length, 0);
      // The sweep again from the start, as after a read of other text.
      egSweepOf = null;
      egPassWorst = null;
      mainThreadProbe.worstTask = 0;
      mainThreadProbe.worstLate = 0;
      const t0 = performance.now();
      await sweepScenes();
      const sweep = performance.now() - t0;
      return {
        scenes, draw: closed.median, drawMax: closed.max, drawOpen: open.median, drawOpenMax: open.max, sweep,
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
  console.log(`  one draw, every chapter open                ${t.drawOpen.toFixed(1).padStart(7)} ms   target ${TARGET_MS} ms (slowest ${t.drawOpenMax.toFixed(1)} ms)`);
  console.log(`  the whole sweep                            ${(t.sweep / 1000).toFixed(1).padStart(7)} s${t.swept ? '' : '   (stopped before its end)'}`);
  console.log(`  longest task during the sweep              ${t.task.toFixed(0).padStart(7)} ms   target ${TARGET_MS} ms`);
  console.log(`  latest 10 ms timer during the sweep        ${t.late.toFixed(0).padStart(7)} ms   target ${TARGET_MS} ms`);
}

// Runs in either engine with the page's functions as globals.
function timeEngine(text, markers, total, runs, now) {
  const today = '2026-12-17';
  const segments = chapterSegmentsOf(markers, total);
  const scenesBy = sceneSegmentsOfAll(segments, markers, {});
  const parts = proseParts(segments, (seg) => scenesBy[segments.indexOf(seg)], null);
  const options = proseAnalysisOptions({ chapterMarkers: markers }, {}, {});
  const headingsOf = (chapters) => chapters.flatMap((ch) => [ch.statsLabel || ch.label,
    ...ch.scenes.filter((sc) => sc.kind === 'heading' && sc.heading).map((sc) => sc.heading)]);
  // Every other scene ticked for pass 2 with its fingerprint, so a draw
  // looks at half the scenes for a change since their tick.
  const first = gridChapters(parts, total, text);
  const headings = headingsOf(first);
  const ticks = {};
  first.forEach((ch) => ch.scenes.forEach((sc, k) => {
    if (k % 2 === 0 && sc.key) {
      const snap = sceneSnapshot(sceneParagraphCodes(text, sc.start, sc.end, headings));
      ticks[sc.key] = { 2: { d: today, w: sc.words, at: 1, ...snap } };
    }
  }));
  // The grid keeps per text each scene's codes, each tick's change and the
  // fit of the places, as the page does.
  let kept = { text: null, codes: new Map(), changes: new Map(), fit: null };
  const draw = (t) => {
    if (kept.text !== t) kept = { text: t, codes: new Map(), changes: new Map(), fit: null };
    const chapters = gridChapters(parts, total, t);
    const got = gridFitsText({ doc: 'bench', text: t, sig: 'markers', total, chapters }, null, kept.fit);
    kept.fit = got.kept;
    let paras = null;
    let keys = null;
    let changed = 0;
    for (const ch of chapters) {
      for (const sc of ch.scenes) {
        const tick = sc.key && ticks[sc.key] ? ticks[sc.key][2] : null;
        if (!tick) continue;
        const at = `${sc.start}|${sc.end}`;
        if (!kept.changes.has(at)) {
          if (paras === null) {
            paras = paragraphCodes(t);
            keys = headingKeys(headings);
          }
          if (!kept.codes.has(at)) kept.codes.set(at, sceneParagraphCodes(t, sc.start, sc.end, keys, paras));
          kept.changes.set(at, tickChange(tick, kept.codes.get(at), got.fits));
        }
        if (kept.changes.get(at)) changed += 1;
      }
    }
    tickProgress(chapters, ticks, today);
    editBadgeCounts(chapters, ticks);
    findNextUp(chapters, ticks);
    return { scenes: chapters.reduce((n, ch) => n + ch.scenes.length, 0), fits: got.fits, changed };
  };
  // The median and the fastest run (on a busy machine the fastest is the
  // one least held up by others).
  const median = (work) => {
    const times = [];
    for (let i = 0; i < runs; i++) {
      const t0 = now();
      work(i);
      times.push(now() - t0);
    }
    times.sort((a, b) => a - b);
    return { median: times[Math.floor(times.length / 2)], fastest: times[0] };
  };
  const shape = draw(text);
  // A text read for the first time: another text each run, the memos gone.
  const cold = median((i) => {
    proseResetMemos();
    draw(i % 2 === 0 ? `${text}\n` : text);
  });
  const warm = median(() => draw(text));
  // One slice of the sweep without workers: a scene's report made on the
  // page from the book's base (made once per text, by the check on screen),
  // its ignores applied and rated.
  const base = analyzeProseBookParts(text, options);
  // The check on screen (a scene's) has run before the sweep starts.
  const onScreen = first[1].scenes[0];
  analyzeProseScope(text, { start: onScreen.start, end: onScreen.end }, options, base);
  let longest = 0;
  const each = [];
  for (const ch of first) {
    for (const sc of ch.scenes) {
      if (!sc.key) continue;
      const t0 = now();
      const range = snapSceneRange(text, { start: sc.start, end: typeof sc.end === 'number' ? sc.end : null }, headings);
      rateProse(applyProseIgnores(analyzeProseScope(text, range, options, base), {}, []));
      const ms = now() - t0;
      each.push(ms);
      longest = Math.max(longest, ms);
    }
  }
  each.sort((a, b) => a - b);
  return { ...shape, cold, warm, sceneMedian: each[Math.floor(each.length / 2)], sceneLongest: longest, swept: each.length };
}

function reportEngine(engine, t) {
  const mem = t.peakKiB ? `, peak ${(t.peakKiB / 1024).toFixed(0)} MiB` : '';
  console.log(`${engine}: ${WORDS.toLocaleString('en-US')} words, ${t.scenes} scenes${t.fits ? '' : ' (places DON\u2019T FIT)'}, median of ${ENGINE_RUNS}${mem}`);
  console.log(`  a draw's rules, text read for the first time ${t.cold.median.toFixed(1).padStart(7)} ms   target ${TARGET_MS} ms (fastest ${t.cold.fastest.toFixed(1)} ms)`);
  console.log(`  a draw's rules, the same text again          ${t.warm.median.toFixed(1).padStart(7)} ms   target ${TARGET_MS} ms (fastest ${t.warm.fastest.toFixed(1)} ms)`);
  console.log(`  a scene's report made on the page and rated  ${t.sceneMedian.toFixed(1).padStart(7)} ms   median of ${t.swept} scenes`);
  console.log(`  the longest of them (one sweep slice)        ${t.sceneLongest.toFixed(1).padStart(7)} ms   target ${TARGET_MS} ms`);
}

async function main() {
  const book = bookOf(asManuscript(realProse(WORDS)));
  const args = [book.text, book.markers, book.total, ENGINE_RUNS];
  reportEngine('node', runInNode(ENGINE_SCRIPTS, timeEngine, args));
  if (jscInstalled()) reportEngine('jsc', runInJsc(ENGINE_SCRIPTS, timeEngine, args));
  else console.log(`jsc: not installed (${JSC}), skipped`);
  if (process.argv.includes('--engines')) return;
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
