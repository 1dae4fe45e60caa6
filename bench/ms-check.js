'use strict';
// Checking a whole manuscript from the Edit tab: ten documents of 20,000
// words of Jane Austen each, read one after another and checked as one book
// in a worker, in Chromium through the page tests' rig with the fake shell.
// Prints the time from the press to the kept check drawn, and the longest
// the page's main thread was held meanwhile: long tasks as the browser
// reports them, and from Chromium's trace each task's own running time (not
// inflated by other programs on a busy machine) with the page functions it
// ran. The press waits until the shown document's check (its late Grammar
// and Spell check too) is over, so only the manuscript's check is measured;
// its work is the worker's. Target: no task over 50 ms.
// Run: node bench/ms-check.js

const { realProse } = require('./prose-source.js');
const { startMainThreadTrace, taskLines } = require('./main-thread-trace.js');
const { startServer, openBrowser, openPanel, closePanel, pagesDoc, docKeyOf, recordKeyOf, dayKey } = require('../tests/browser/rig.js');

const DOCS = 10;
const WORDS_EACH = 20_000;
const TARGET_MS = 50;

// The prose cut into documents of WORDS_EACH words, each at a paragraph's end where one is near.
function documentsOf(text) {
  const words = text.split(/(\s+)/);
  const docs = [];
  let at = 0;
  for (let d = 0; d < DOCS; d++) {
    let taken = 0;
    let piece = '';
    while (at < words.length && taken < WORDS_EACH) {
      if (/\S/.test(words[at])) taken++;
      piece += words[at++];
    }
    while (at < words.length && !/\S/.test(words[at])) at++;
    docs.push(piece.replace(/\n{2,}/g, '\n'));
  }
  return docs;
}

async function main() {
  const texts = documentsOf(realProse(DOCS * WORDS_EACH));
  const docs = texts.map((_, i) => pagesDoc(`/books/chapter-${i + 1}.pages`, `Chapter ${i + 1}`));
  const server = await startServer();
  const browser = await openBrowser();
  try {
    const yesterday = dayKey(-1);
    const local = {
      walkthroughSeen: true, benchMainThread: true,
      manuscripts: [{ id: 'ms1', name: 'Austen', reminders: [], docKeys: docs.map(docKeyOf) }],
    };
    docs.forEach((d, i) => {
      local[recordKeyOf(d)] = { mode: 'edit', docTitle: d.name, history: { [yesterday]: WORDS_EACH } };
      if (i > 0) delete local[recordKeyOf(d)].mode;
    });
    const page = await openPanel({ server, browser }, {
      documents: docs, active: docs[0].path, local,
      files: Object.fromEntries(docs.map((d, i) => [d.path, { kind: 'pages', path: d.path, name: d.name, text: texts[i] }])),
    });
    try {
      await page.waitForFunction(() => {
        const report = proseStoredReport();
        return report && report.grammar !== null && report.spellCheck !== null && !proseBusy && !mainThreadProbeChecking();
      }, null, { timeout: 600000, polling: 500 });
      await page.waitForSelector('#msCheckBox:not([hidden])', { timeout: 60000 });
      await page.waitForTimeout(2000);
      await page.evaluate(() => {
        document.getElementById('msCheckBox').open = true;
        mainThreadProbe.worstTask = 0;
        mainThreadProbe.worstLate = 0;
      });
      const trace = await startMainThreadTrace(page);
      const started = Date.now();
      await page.click('#btnMsCheck');
      await page.waitForSelector('#msCheckResults .ms-summary', { timeout: 600000 });
      const total = Date.now() - started;
      await page.waitForTimeout(1000);
      const tasks = await trace.stop();
      const worst = await page.evaluate(() => ({ task: mainThreadProbe.worstTask, late: mainThreadProbe.worstLate }));
      console.log(`chromium (page rig), a manuscript of ${DOCS} documents of ${WORDS_EACH.toLocaleString('en-US')} words:`);
      console.log(`  checked and drawn in                         ${(total / 1000).toFixed(1)} s`);
      console.log(`  longest task meanwhile                       ${worst.task.toFixed(0)} ms   target ${TARGET_MS} ms`);
      console.log(`  latest 10 ms timer meanwhile                 ${worst.late.toFixed(0)} ms   target ${TARGET_MS} ms`);
      console.log(`  longest task by its own running time         ${tasks.length ? tasks[0].cpuMs.toFixed(0) : '-'} ms   target ${TARGET_MS} ms`);
      for (const l of taskLines(tasks)) console.log(l);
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
  process.exitCode = 1;
});
