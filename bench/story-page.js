'use strict';
// The Characters card on a 150,000-word book of Jane Austen with chapter
// markers every 5,000 words (and a scene break in every other chapter), in
// Chromium through the page tests' rig with real workers: Scan characters
// on the text just read (as after Bird's Eye's first scan) to its result, a
// character's sheet opened cold until it is filled, then drawing the presence matrix for the 25
// names the scan found (scenes on); then Scan places on that text and the
// Glossary card's first draw; then the dropped threads under the matrix with
// 20 tracked words and 200 glossary words, and Scan characters again with the
// Glossary card drawn (each of its draws timed). For each, the longest main-thread task
// the browser reports (PerformanceObserver "longtask"), and the longest by its
// own running time from Chromium's trace (which other programs on a busy
// machine do not inflate), with the page functions it ran. Then Bird's Eye on
// the same text in 80 chapters: its chapters' statistics made by Scan now's
// step, the outline drawn with its insights and the book's shape, and the
// report's Structure pass with Bird's Eye's four rows. Target: no task
// over 50 ms.
// Run: node bench/story-page.js [words] [birds-eye] (birds-eye: that part alone)

const { realProse, asManuscript } = require('./prose-source.js');
const { startServer, openBrowser, openPanel, closePanel, pagesDoc, recordKeyOf, dayKey } = require('../tests/browser/rig.js');
const { startMainThreadTrace } = require('./main-thread-trace.js');

const WORDS = Number(process.argv[2]) > 0 ? Number(process.argv[2]) : 150_000;
const BIRDS_EYE_ONLY = process.argv.includes('birds-eye');
const OUTLINE_CHAPTERS = 80;
const CHAPTER_WORDS = 5000;
const TARGET_MS = 50;
const BOOK = pagesDoc('/books/austen.pages', 'Austen');

function markersFor(total) {
  const markers = [];
  for (let at = CHAPTER_WORDS, n = 1; at - CHAPTER_WORDS < total; at += CHAPTER_WORDS, n++) {
    markers.push({ id: `c${n}`, type: 'chapter', label: `Chapter ${n}`, wordCount: Math.min(at, total), toEnd: at >= total });
    if (n % 2 === 0) markers.push({ id: `s${n}`, type: 'scene', label: `Chapter ${n} \u2013 Later`, wordCount: at - CHAPTER_WORDS / 2 });
  }
  return markers;
}

// Bird's Eye's chapters: n of them over the book, a break line in every other one.
function outlineMarkersFor(total, n) {
  const markers = [];
  const each = Math.floor(total / n);
  for (let i = 1; i <= n; i++) {
    markers.push({ id: `o${i}`, type: 'chapter', label: `Chapter ${i}`, wordCount: i === n ? total : i * each, toEnd: i === n, source: 'heading' });
    if (i % 2 === 0) markers.push({ id: `b${i}`, type: 'scene', label: '***', symbol: true, wordCount: (i - 1) * each + Math.floor(each / 2), source: 'heading' });
  }
  return markers;
}

// The outline with its insights and shape, and the Structure pass with
// Bird's Eye's rows, for 80 chapters: each step's time and the longest task.
async function birdsEyeOutline(page, longest) {
  await page.evaluate(async (markers) => {
    docValues.chapterMarkers = markers;
    docValues.chapterTargetWords = 2000;
    if (!window.__read) window.__read = await getTrackedDocumentFullText();
  }, outlineMarkersFor(WORDS, OUTLINE_CHAPTERS));
  await page.waitForTimeout(500);
  await longest();
  const stats = await page.evaluate(async () => {
    const t0 = performance.now();
    await scanChapters();
    return { ms: performance.now() - t0, shaped: Object.values(lastChapterStyleStats).filter((s) => s.shape).length };
  });
  await page.waitForTimeout(1500);
  const statsTask = await longest();
  const outline = await page.evaluate(() => {
    if (document.getElementById('birdsEyeDrawer').hidden) document.getElementById('btnBirdsEyeSettings').click();
    document.getElementById('outlineList').hidden = false;
    const t0 = performance.now();
    renderOutline();
    const ms = performance.now() - t0;
    void document.body.offsetHeight;
    return { ms, laid: performance.now() - t0, items: document.querySelectorAll('#outlineList > li').length };
  });
  await page.waitForTimeout(1500);
  const outlineTask = await longest();
  const shape = await page.evaluate(() => {
    const chapters = outlineChapters().chapters;
    const t0 = performance.now();
    for (const view of ['mood', 'pacing', 'movement', 'modes', 'events']) {
      bookShapeView = view;
      renderBookShape(chapters);
    }
    bookShapeView = 'mood';
    renderBookShape(chapters);
    return { ms: performance.now() - t0 };
  });
  await page.waitForTimeout(500);
  const shapeTask = await longest();
  const rows = await page.evaluate(() => {
    const t0 = performance.now();
    const made = structureRows();
    const ms = performance.now() - t0;
    proseView.pass = 1;
    const t1 = performance.now();
    rerenderProseAnalysis();
    return { ms, drawn: performance.now() - t1, rows: made.map((r) => `${r.title}: ${r.verdict}`) };
  });
  await page.waitForTimeout(500);
  const rowsTask = await longest();
  console.log(`Bird\u2019s Eye, ${WORDS.toLocaleString('en-US')} words in ${OUTLINE_CHAPTERS} chapters (Chromium, real workers)`);
  console.log(line(`the chapters' statistics (${stats.shaped} with a shape): to result`, stats.ms));
  console.log(line('  longest main-thread task', statsTask, TARGET_MS));
  console.log(line(`the outline with insights and shape (${outline.items} items)`, outline.ms));
  console.log(line('  with the page laid out', outline.laid));
  console.log(line('  longest main-thread task (with the words it is about)', outlineTask, TARGET_MS));
  console.log(line('the book\u2019s shape, each of its five views', shape.ms));
  console.log(line('  longest main-thread task (with the book\u2019s facts)', shapeTask, TARGET_MS));
  console.log(`  ${rows.rows.join(' \u00b7 ')}`);
  console.log(line('Bird\u2019s Eye\u2019s four rows', rows.ms));
  console.log(line('  the Structure pass drawn with them', rows.drawn));
  console.log(line('  longest main-thread task', rowsTask, TARGET_MS));
}

// A step's time, or its longest task: {ms, run, what} (`run` by the task's own running time).
function line(label, time, target) {
  const ms = typeof time === 'number' ? time : time.ms;
  const run = typeof time === 'number' ? '' : `   (${time.run.toFixed(0)} ms run: ${time.what || '-'})`;
  return `  ${label.padEnd(46)} ${ms.toFixed(0).padStart(6)} ms${target ? `   target ${target} ms` : ''}${run}`;
}

async function main() {
  const text = asManuscript(realProse(WORDS));
  const server = await startServer();
  const browser = await openBrowser();
  try {
    const config = {
      documents: [BOOK], active: BOOK.path,
      files: { [BOOK.path]: { kind: 'pages', path: BOOK.path, name: BOOK.name, text } },
      local: {
        [recordKeyOf(BOOK)]: { mode: 'write', history: { [dayKey(-1)]: WORDS }, chapterMarkers: markersFor(WORDS) },
        walkthroughSeen: true,
      },
    };
    const page = await openPanel({ server, browser }, config);
    try {
      await page.waitForFunction(() => typeof scanCharacters === 'function' && loadedStateKey !== null, null, { timeout: 60000 });
      await page.waitForTimeout(3000);
      await page.evaluate(() => {
        window.__longest = 0;
        new PerformanceObserver((list) => {
          for (const e of list.getEntries()) window.__longest = Math.max(window.__longest, e.duration);
        }).observe({ type: 'longtask', buffered: false });
      });
      // The longest task since the last ask: as the browser reports it, and
      // by its own running time from the trace, which starts again.
      let trace = await startMainThreadTrace(page);
      const longest = async () => {
        const ms = await page.evaluate(() => {
          const worst = window.__longest;
          window.__longest = 0;
          return worst;
        });
        const tasks = await trace.stop();
        trace = await startMainThreadTrace(page);
        return { ms, run: tasks.length ? tasks[0].cpuMs : 0, what: tasks.length ? tasks[0].what : '' };
      };
      if (BIRDS_EYE_ONLY) {
        await birdsEyeOutline(page, longest);
        return;
      }
      await page.evaluate(async () => {
        window.__read = await getTrackedDocumentFullText();
      });
      await page.waitForTimeout(500);
      const readTask = await longest();
      // The scan on the text just read, as after Bird's Eye's first scan.
      const scan = await page.evaluate(async () => {
        const t0 = performance.now();
        await scanCharacters(window.__read);
        return { ms: performance.now() - t0, status: document.getElementById('lblCharacterStatus').textContent };
      });
      await page.waitForTimeout(500);
      const scanTask = await longest();
      // Ticking the names one by one, as a writer does, each drawn and saved.
      for (const c of await page.evaluate(() => lastCharacterCandidates.map((x) => x.name))) {
        await page.evaluate((name) => trackCharacter(name), c);
        await page.waitForFunction(() => characterMentionsKept.asked === null, null, { polling: 20, timeout: 300000 });
      }
      await page.waitForTimeout(500);
      const tickTask = await longest();
      const draw = await page.evaluate(() => {
        const t0 = performance.now();
        renderCharacterMatrix();
        const drawn = performance.now() - t0;
        void document.body.offsetHeight;
        return { ms: drawn, laid: performance.now() - t0, names: shownCharacters().length, columns: document.querySelectorAll('#characterMatrix tbody tr:first-child td').length };
      });
      await page.waitForTimeout(500);
      const drawTask = await longest();
      // A sheet opened cold: what it reads the whole book for not known yet.
      const sheet = await page.evaluate(async () => {
        sheetReadingsKept = { text: null, key: null, value: null, asked: false };
        const t0 = performance.now();
        toggleCharacterSheet(trackedNames()[0]);
        const first = document.querySelector('#characterSheet .sheet-looks').textContent;
        while (document.querySelector('#characterSheet .sheet-looks').textContent === 'Reading the book\u2026') {
          await new Promise((r) => setTimeout(r, 20));
        }
        return { ms: performance.now() - t0, first };
      });
      await page.waitForTimeout(500);
      const sheetTask = await longest();
      // Scan places on the same text, then the Glossary card's first draw
      // with the text as the checks read it: its found words come from a
      // worker, its rare words once the dictionary is loaded.
      const places = await page.evaluate(async () => {
        const t0 = performance.now();
        await scanPlaces(window.__read);
        return { ms: performance.now() - t0, status: document.getElementById('lblPlacesStatus').textContent };
      });
      await page.waitForTimeout(500);
      const placesTask = await longest();
      const glossary = await page.evaluate(async () => {
        lastProseText = window.__read;
        proseTextDocKey = currentDocKey;
        const t0 = performance.now();
        glossaryAway();
        renderGlossary();
        await glossaryDictionary();
        while (glossaryJob !== null) await new Promise((r) => setTimeout(r, 20));
        renderGlossary();
        return { ms: performance.now() - t0, found: document.querySelector('#glossaryBody [data-fold="found"] .nb-fold-head').textContent };
      });
      await page.waitForTimeout(500);
      const glossaryTask = await longest();
      // The dropped-threads section under the matrix with 20 tracked words
      // and 200 glossary words, to its drawing with every count in.
      const threads = await page.evaluate(async () => {
        const lower = [...new Set(window.__read.match(/\b[a-z]{6,}\b/g))].slice(0, 400);
        const caps = [...new Set(window.__read.match(/\b[A-Z][a-z]{4,}\b/g))].filter((w) => !shownCharacters().includes(w));
        docValues.trackedCharacters = [...shownCharacters(), ...lower.slice(0, 20)];
        docValues.glossary = cleanGlossary([...caps, ...lower.slice(20)].slice(0, 200).map((word) => ({ word, def: '' })));
        await characterMentionsAway(window.__read, shownCharacters());
        const t0 = performance.now();
        renderCharacterMatrix();
        while (threadCountsJob !== null || threadAutoJob !== null) await new Promise((r) => setTimeout(r, 20));
        const head = [...document.querySelectorAll('#characterThreads .nb-fold-head')].map((h) => h.textContent);
        return { ms: performance.now() - t0, head: head.join(', '), glossary: docValues.glossary.length, tracked: shownCharacters().length };
      });
      await page.waitForTimeout(500);
      const threadsTask = await longest();
      // Scan characters again with the Glossary card drawn: the card is drawn
      // again from its workers' answers, each draw timed on its own.
      const rescan = await page.evaluate(async () => {
        const draw = window.renderGlossary;
        let longestDraw = 0;
        let draws = 0;
        window.renderGlossary = (...args) => {
          const t = performance.now();
          try {
            return draw(...args);
          } finally {
            longestDraw = Math.max(longestDraw, performance.now() - t);
            draws++;
          }
        };
        const t0 = performance.now();
        await scanCharacters(window.__read);
        while (glossaryJob !== null || glossaryUsesJob !== null) await new Promise((r) => setTimeout(r, 20));
        await new Promise((r) => setTimeout(r, 1000));
        window.renderGlossary = draw;
        return { ms: performance.now() - t0, longestDraw, draws };
      });
      const rescanTask = await longest();
      console.log(`Characters card, ${WORDS.toLocaleString('en-US')} words of Jane Austen, ${markersFor(WORDS).length} markers (Chromium, real workers)`);
      console.log(`  ${scan.status}`);
      console.log(line('reading the document (the shell\u2019s answer)', readTask));
      console.log(line('Scan characters on that text: time to result', scan.ms));
      console.log(line('  longest main-thread task', scanTask, TARGET_MS));
      console.log(line('  longest task while ticking 25 names', tickTask, TARGET_MS));
      console.log(line(`drawing the matrix (${draw.names} names, ${draw.columns} columns)`, draw.ms));
      console.log(line('  with the page laid out', draw.laid));
      console.log(line('  longest main-thread task', drawTask, TARGET_MS));
      console.log(line(`a sheet opened cold (first: ${sheet.first}) until filled`, sheet.ms));
      console.log(line('  longest main-thread task', sheetTask, TARGET_MS));
      console.log(`  ${places.status}`);
      console.log(line('Scan places on that text: time to result', places.ms));
      console.log(line('  longest main-thread task', placesTask, TARGET_MS));
      console.log(`  ${glossary.found}`);
      console.log(line('Glossary card\u2019s first draw to its lists', glossary.ms));
      console.log(line('  longest main-thread task', glossaryTask, TARGET_MS));
      console.log(`  ${threads.head}`);
      console.log(line(`dropped threads (${threads.tracked} tracked, ${threads.glossary} glossary words)`, threads.ms));
      console.log(line('  longest main-thread task', threadsTask, TARGET_MS));
      console.log(line('Scan characters again, the Glossary card drawn', rescan.ms));
      console.log(line(`  longest of its ${rescan.draws} Glossary card draws`, rescan.longestDraw, TARGET_MS));
      console.log(line('  longest main-thread task', rescanTask));
      await birdsEyeOutline(page, longest);
    } finally {
      await closePanel(page);
    }
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
