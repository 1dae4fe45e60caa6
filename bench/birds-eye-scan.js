'use strict';
// Bird's Eye on a long book, in Chromium through the page tests' rig with the
// fake shell: 200,000 words of Jane Austen with their 68 chapter headings.
// Times how long the page's main thread is held (the longest task the browser
// reports, and how late a 10 ms timer fires) while Scan now runs, and while
// the markers follow the text after a one-word edit and after a 300-word paste
// at the start of the book (placesAfterRead: its own call, then the quiet
// re-scan it starts, made due here); each longest task also by its own
// running time from Chromium's trace, which a busy machine does not inflate,
// with the page functions it ran. Target: 50 ms or less for each.
// Run: node bench/birds-eye-scan.js

const { realProse, asManuscript } = require('./prose-source.js');
const { startServer, openBrowser, openPanel, closePanel, pagesDoc, recordKeyOf, dayKey } = require('../tests/browser/rig.js');
const { startMainThreadTrace, taskLines } = require('./main-thread-trace.js');

const WORDS = 200_000;
const PASTED = 300;
const TARGET_MS = 50;
const BOOK = pagesDoc('/books/austen.pages', 'Austen');

function line(label, ms) {
  return `  ${label.padEnd(52)} ${ms.toFixed(0).padStart(5)} ms   target ${TARGET_MS} ms`;
}

// The longest task by its own running time, and the tasks over the target.
function runLines(tasks) {
  console.log(line('  longest task by its own running time', tasks.length ? tasks[0].cpuMs : 0));
  for (const l of taskLines(tasks)) console.log(l);
}

// The probe's worst since it was last emptied, emptied again.
const worstSince = (page) => page.evaluate(() => {
  const worst = { task: mainThreadProbe.worstTask, late: mainThreadProbe.worstLate };
  mainThreadProbe.worstTask = 0;
  mainThreadProbe.worstLate = 0;
  return worst;
});

const idle = (page) => page.waitForFunction(() => {
  const button = document.getElementById('btnScanHeadings');
  return button && !button.disabled && !mainThreadProbeChecking();
}, null, { timeout: 600000, polling: 200 });

// Scan now pressed: until its status says it is done and the checks it ran are drawn.
async function scanNow(page) {
  await idle(page);
  await worstSince(page);
  await page.evaluate(() => {
    document.getElementById('lblScanStatus').textContent = '';
  });
  const trace = await startMainThreadTrace(page);
  const started = Date.now();
  await page.click('#btnScanHeadings');
  await page.waitForFunction(() => document.getElementById('lblScanStatus').textContent.includes('Done in'), null,
    { timeout: 600000, polling: 100 });
  const ms = Date.now() - started;
  await idle(page);
  return { ms, ...(await worstSince(page)), tasks: await trace.stop() };
}

// The book's text changed by `change` in the page, counted, then followed:
// placesAfterRead's own call timed, and the quiet re-scan it starts waited for.
async function followAfter(page, change) {
  await idle(page);
  await page.evaluate(([path, how]) => {
    const file = window.__fakeShell.state.files[path];
    if (how.paste) file.text = `${how.paste}\n${file.text}`;
    else file.text = file.text.replace(how.from, how.to);
    popupCount();
  }, [BOOK.path, change]);
  await page.waitForFunction((total) => totalAsNumber(shownTotal) === total, change.total, { timeout: 60000 });
  await page.waitForTimeout(500);
  await worstSince(page);
  const trace = await startMainThreadTrace(page);
  const got = await page.evaluate(async (path) => {
    const text = window.__fakeShell.state.files[path].text;
    // The quiet re-scan is due, as at its longest wait.
    birdsEyeLastScan.at -= QUIET_SCAN_FOLLOWED_MS;
    const before = docValues.chapterMarkers.map((m) => m.wordCount);
    const t0 = performance.now();
    const moved = placesAfterRead(text);
    const call = performance.now() - t0;
    const rescanned = await birdsEyeQuietDone;
    const after = docValues.chapterMarkers.map((m) => m.wordCount);
    return { call, moved, rescanned, shifted: after.filter((w, i) => w !== before[i]).length };
  }, BOOK.path);
  await page.waitForTimeout(500);
  return { ...got, ...(await worstSince(page)), tasks: await trace.stop() };
}

async function main() {
  const text = asManuscript(realProse(WORDS));
  const headings = text.split('\n').filter((l) => /^CHAPTER [IVXLC]+$/.test(l.trim())).length;
  const server = await startServer();
  const browser = await openBrowser();
  try {
    const page = await openPanel({ server, browser }, {
      documents: [BOOK], active: BOOK.path,
      files: { [BOOK.path]: { kind: 'pages', path: BOOK.path, name: BOOK.name, text } },
      local: { [recordKeyOf(BOOK)]: { mode: 'edit', history: { [dayKey(-1)]: WORDS } }, walkthroughSeen: true, benchMainThread: true },
    });
    try {
      // The first check's done line (Bird's Eye no longer scans by itself here: Scan now is pressed below).
      await page.waitForFunction(() => {
        const done = document.getElementById('paDone');
        return done !== null && done.textContent.startsWith('\u2713');
      }, null, { timeout: 600000, polling: 500 });
      const total = await page.evaluate(() => totalAsNumber(shownTotal));
      const scan = await scanNow(page);
      const markers = await page.evaluate(() => docValues.chapterMarkers.length);
      const middle = text.indexOf(' the ', Math.floor(text.length / 2));
      const edit = await followAfter(page, { from: text.slice(middle, middle + 5), to: ' a ', total });
      const paste = await followAfter(page, {
        paste: Array.from({ length: PASTED }, (_, i) => `pasted${i}`).join(' '), total: total + PASTED,
      });
      console.log(`chromium (page rig), ${total.toLocaleString('en-US')} words of Austen, ${headings} chapter headings, ${markers} markers:`);
      console.log(`  Scan now: done in ${(scan.ms / 1000).toFixed(1)} s (the checks of the whole book included)`);
      console.log(line('  longest task', scan.task));
      console.log(line('  latest 10 ms timer', scan.late));
      runLines(scan.tasks);
      for (const [what, step] of [['a one-word edit', edit], [`a ${PASTED}-word paste at the start`, paste]]) {
        console.log(`  after ${what}: ${step.shifted} markers moved, quiet re-scan ${step.rescanned ? 'changed them' : 'changed nothing'}`);
        console.log(line('  placesAfterRead itself', step.call));
        console.log(line('  longest task, its quiet re-scan included', step.task));
        console.log(line('  latest 10 ms timer', step.late));
        runLines(step.tasks);
      }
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
