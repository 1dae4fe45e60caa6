'use strict';
// The Characters card on a 150,000-word book of Jane Austen with chapter
// markers every 5,000 words (and a scene break in every other chapter), in
// Chromium through the page tests' rig with real workers: Scan characters
// on the text just read (as after Bird's Eye's first scan) to its result, a
// character's sheet opened cold until it is filled, then drawing the presence matrix for the 25
// names the scan found (scenes on); then Scan places on that text and the
// Glossary card's first draw. For each, the longest main-thread task
// the browser reports (PerformanceObserver "longtask"). Target: no task
// over 50 ms.
// Run: node bench/story-page.js [words]

const { realProse, asManuscript } = require('./prose-source.js');
const { startServer, openBrowser, openPanel, closePanel, pagesDoc, recordKeyOf, dayKey } = require('../tests/browser/rig.js');

const WORDS = Number(process.argv[2]) > 0 ? Number(process.argv[2]) : 150_000;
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

function line(label, ms, target) {
  return `  ${label.padEnd(46)} ${ms.toFixed(0).padStart(6)} ms${target ? `   target ${target} ms` : ''}`;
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
      const longest = () => page.evaluate(() => {
        const ms = window.__longest;
        window.__longest = 0;
        return ms;
      });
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
        await page.waitForFunction(() => characterMentionsKept.asked === null, null, { polling: 20 });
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
