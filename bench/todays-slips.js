'use strict';
// The Write tab's slips card on a long book: 200,000 words of Jane Austen
// with 20 paragraphs changed today, in Chromium through the page tests' rig.
// Times a refresh (a read of the document, today's paragraphs, the slips
// found in the `slips` worker, the chips named and the card drawn): the
// longest the page's main thread was held meanwhile (long tasks as the
// browser reports them, how late a 10 ms timer fired, and each task's own
// running time from Chromium's trace, which a busy machine does not inflate),
// and the worker's part. Target: every main-thread task under 50 ms.
// Run: node bench/todays-slips.js

const { realProse, asManuscript } = require('./prose-source.js');
const { startServer, openBrowser, openPanel, closePanel, pagesDoc, recordKeyOf, dayKey } = require('../tests/browser/rig.js');
const { startMainThreadTrace, taskLines } = require('./main-thread-trace.js');

const WORDS = 200_000;
const CHANGED = 20;
const RUNS = 3;
const TARGET_MS = 50;

// The book as it was yesterday, and today with 20 paragraphs spread through
// it changed (a doubled word put in each).
function books() {
  const before = asManuscript(realProse(WORDS)).split('\n');
  const after = before.slice();
  const long = after.map((line, i) => [line, i]).filter(([line]) => line.split(' ').length > 20);
  for (let k = 0; k < CHANGED; k++) {
    const i = long[Math.floor(((k + 0.5) * long.length) / CHANGED)][1];
    after[i] = after[i].replace(/ (\w+) /, ' $1 $1 ');
  }
  return { before: before.join('\n'), after: after.join('\n') };
}

async function main() {
  const { before, after } = books();
  const server = await startServer();
  const browser = await openBrowser();
  const doc = pagesDoc('/books/austen.pages', 'Austen');
  const page = await openPanel({ server, browser }, {
    documents: [doc], active: doc.path,
    files: { [doc.path]: { kind: 'pages', path: doc.path, name: doc.name, text: after } },
    local: { walkthroughSeen: true, benchMainThread: true, [recordKeyOf(doc)]: { mode: 'write', history: { [dayKey(-1)]: WORDS } } },
  });
  try {
    await page.waitForFunction(() => typeof switchingDoc === 'number' && switchingDoc === 0, null, { timeout: 600000 });
    // Yesterday's reads held the book as it was: today's paragraphs are the 20 changed.
    await page.evaluate(async ([day, text]) => {
      const codes = text.split('\n').map(lineTodayHash).filter(Boolean);
      await chrome.storage.local.set({ ['parasToday_' + currentDocKey]: { base: { d: day, t: 1, h: codes }, last: { d: day, t: 2, h: codes } } });
      workedParts = null;
    }, [dayKey(-1), before]);
    const got = [];
    for (let run = 0; run < RUNS; run++) {
      await page.waitForFunction(() => !slipsBusy, null, { timeout: 600000, polling: 500 });
      const trace = await startMainThreadTrace(page);
      const refresh = await page.evaluate(async () => {
        let worker = 0;
        const real = locateAway;
        window.locateAway = async (...args) => {
          const t0 = performance.now();
          try {
            return await real(...args);
          } finally {
            worker += performance.now() - t0;
          }
        };
        await new Promise((resolve) => setTimeout(resolve, 200));
        mainThreadProbe.worstTask = 0;
        mainThreadProbe.worstLate = 0;
        proseReadAt = 0;
        const t0 = performance.now();
        await refreshSlips();
        const ms = performance.now() - t0;
        window.locateAway = real;
        return {
          ms, worker, task: mainThreadProbe.worstTask, late: mainThreadProbe.worstLate,
          parts: (todayParts() || []).length, chips: document.querySelectorAll('#slipsResults .slips-chip').length,
        };
      });
      got.push({ ...refresh, tasks: await trace.stop() });
    }
    got.sort((a, b) => a.task - b.task);
    const t = got[Math.floor(got.length / 2)];
    console.log(`chromium (page rig): ${WORDS.toLocaleString('en-US')} words, ${t.parts} paragraphs changed today, ${t.chips} chips, median of ${RUNS} refreshes by their longest task`);
    console.log(`  a refresh, read to card drawn        ${t.ms.toFixed(0).padStart(7)} ms`);
    console.log(`  of which the slips worker's finding  ${t.worker.toFixed(0).padStart(7)} ms`);
    console.log(`  longest task during the refresh      ${t.task.toFixed(0).padStart(7)} ms   target ${TARGET_MS} ms`);
    console.log(`  latest 10 ms timer meanwhile         ${t.late.toFixed(0).padStart(7)} ms   target ${TARGET_MS} ms`);
    const run = t.tasks.length ? t.tasks[0].cpuMs : 0;
    console.log(`  longest by its own running time      ${run.toFixed(0).padStart(7)} ms   target ${TARGET_MS} ms`);
    for (const l of taskLines(t.tasks)) console.log(l);
  } finally {
    await closePanel(page);
    await browser.close();
    await server.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exitCode = 1;
});
