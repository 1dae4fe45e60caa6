'use strict';
// The Edit tab checks the shown document, in Chromium with the fake shell:
// the first check when the tab opens, a switch of document while a read is
// held, an empty document, re-checks after a save (Edit only) and while the
// writer writes, and a failed manual check.

const test = require('node:test');
const assert = require('node:assert/strict');
const {
  rigForFile, openPanel, closePanel, settled, countShown, pagesDoc, pagesFiles, recordKeyOf, dayKey,
} = require('./rig.js');

const rig = rigForFile(test);
const ONE = pagesDoc('/books/one.pages', 'Chapter One');
const TWO = pagesDoc('/books/two.pages', 'Chapter Two');
const DONE = /^\u2713 Checked the whole book at \d{1,2}[:.]\d{2}( [AaPp][Mm])?, in (under 0\.1 s|\d+\.\d s)( \(\d+\.\d s of it reading the document\))?\.$/;

function onEdit(words, extra = {}) {
  return {
    documents: [ONE], active: ONE.path,
    files: { [ONE.path]: pagesFiles(ONE.path, ONE.name, words) },
    local: { [recordKeyOf(ONE)]: { mode: 'edit', history: { [dayKey(-1)]: words } } },
    ...extra,
  };
}

const results = (page) => page.textContent('#analysisResults');
const runs = (page) => page.evaluate(() => proseRunSeq);

// Waits until the page has made `count` checks and none is running. Asked
// from here, as the page's own timers (and so a wait polled in the page)
// stand still while its clock is paused: a check that yields to the page
// between its parts gets the clock moved on a few milliseconds at a time.
async function ranTimes(page, count) {
  const end = Date.now() + 10000;
  for (;;) {
    const [seq, busy] = await page.evaluate(() => [proseRunSeq, proseBusy]);
    if (seq === count && !busy) return;
    assert.ok(Date.now() < end, `waited for check ${count}; the page is at ${seq}${busy ? ', busy' : ''}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
    await page.clock.runFor(5);
  }
}
const record = (page, doc) => page.evaluate((key) => window.__fakeShell.local()[key], recordKeyOf(doc));

async function doneShown(page) {
  await page.waitForFunction(() => {
    const done = document.getElementById('paDone');
    return done && done.textContent.startsWith('\u2713');
  });
  await page.waitForFunction(() => !proseBusy);
}

test('the Edit tab checks the whole book when it opens, once, and keeps the report with the record', async () => {
  const page = await openPanel(rig, onEdit(300));
  try {
    await doneShown(page);
    assert.match(await page.textContent('#paDone'), DONE);
    await page.waitForFunction((key) => {
      const stored = window.__fakeShell.local()[key];
      return stored && stored.lastProseAnalysisResult && stored.lastProseAnalysisResult.scannedAt > 0;
    }, recordKeyOf(ONE));
    const report = (await record(page, ONE)).lastProseAnalysisResult;
    assert.equal(report.checksVersion, 23);
    assert.equal(report.wordCount, 300);
    assert.equal(await runs(page), 1);
    // Recomputing the cards again does not check again.
    await page.evaluate(() => calculateMetrics());
    assert.equal(await runs(page), 1);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('a switch of document while the check\'s read is held draws nothing for the old document', async () => {
  const page = await openPanel(rig, {
    documents: [ONE, TWO], active: ONE.path,
    files: { [ONE.path]: pagesFiles(ONE.path, ONE.name, 500), [TWO.path]: pagesFiles(TWO.path, TWO.name, 80) },
    reads: { [ONE.path]: { delay: 2000 } },
    local: {
      [recordKeyOf(ONE)]: { mode: 'edit', history: { [dayKey(-1)]: 500 } },
      [recordKeyOf(TWO)]: { mode: 'edit', history: { [dayKey(-1)]: 80 } },
    },
  });
  try {
    await page.waitForFunction(() => proseBusy === true);
    await page.evaluate((p) => {
      window.__fakeShell.state.active = p;
      window.__fakeShell.emit('documents-changed');
    }, TWO.path);
    await countShown(page, '80');
    await doneShown(page);
    await page.waitForTimeout(2300); // the held reads come back meanwhile
    await settled(page);
    assert.match(await page.textContent('#paDone'), DONE);
    assert.equal((await record(page, TWO)).lastProseAnalysisResult.wordCount, 80);
    const saves = await page.evaluate(() => window.__fakeShell.state.saves.map((s) => JSON.parse(s.json)));
    for (const area of saves) {
      const one = area[recordKeyOf(ONE)];
      // Its record may be saved by its count (with no check in it: null), never with a check.
      assert.ok(!(one && one.lastProseAnalysisResult), 'a check stored for the first document');
      const two = area[recordKeyOf(TWO)];
      if (two && two.lastProseAnalysisResult) assert.equal(two.lastProseAnalysisResult.wordCount, 80);
    }
    assert.equal(await page.evaluate(() => proseTextDocKey === currentDocKey && lastProseText.split(' ').length), 80);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('an empty document says so and keeps no report', async () => {
  const page = await openPanel(rig, onEdit(0));
  try {
    await page.waitForFunction(() => document.getElementById('analysisResults').textContent === 'No text found to analyse.');
    await page.waitForFunction(() => !proseBusy);
    assert.equal(await page.evaluate(() => lastProseText), null);
    assert.ok(!((await record(page, ONE)) || {}).lastProseAnalysisResult);
  } finally {
    await closePanel(page);
  }
});

test('a save that keeps the count checks again at once on the Edit tab, and not on the Write tab', async () => {
  const page = await openPanel(rig, onEdit(300));
  try {
    await doneShown(page);
    const save = async () => {
      await page.evaluate((p) => window.__fakeShell.emit('document-changed', { path: p }), ONE.path);
      await page.waitForTimeout(300);
      await settled(page);
      await page.waitForFunction(() => !proseBusy);
    };
    await save();
    assert.equal(await runs(page), 2);
    await page.click('#btnWrite');
    await save();
    assert.equal(await runs(page), 2);
  } finally {
    await closePanel(page);
  }
});

test('while the writer writes the checks follow every 15 s, every 30 s while the count stays', async () => {
  // A document never scanned: its first check reads at once, Bird's Eye's scan after it.
  const page = await openPanel(rig, onEdit(300), { before: (p) => p.clock.install(), isolated: true });
  try {
    await doneShown(page);
    await page.clock.pauseAt(await page.evaluate(() => Date.now() + 1000));
    // The first check read before the first count came in: the count moved, so 15 s is enough.
    const first = await runs(page);
    await page.clock.runFor(16000);
    await ranTimes(page, first + 1);
    // The count stays: nothing at 16 s, a check at 30 s after the last read.
    await page.clock.runFor(16000);
    assert.equal(await runs(page), first + 1);
    await page.clock.runFor(15000);
    await ranTimes(page, first + 2);
    // The count moves: 15 s after the last read is enough again.
    await page.evaluate((p) => {
      window.__fakeShell.state.files[p].text += ' more words here';
      popupCount();
    }, ONE.path);
    await page.clock.runFor(100);
    await page.waitForFunction(() => document.getElementById('txtTotal').textContent === '303');
    await page.clock.runFor(15500);
    await ranTimes(page, first + 3);
    assert.equal(await page.evaluate(() => lastProseText.endsWith('more words here')), true);
  } finally {
    await closePanel(page);
  }
});

test('a manual check that cannot read the document says why', async () => {
  const page = await openPanel(rig, onEdit(300));
  try {
    await doneShown(page);
    await page.evaluate((p) => {
      window.__fakeShell.state.reads[p] = { fail: 'Word isn\u2019t open.' };
    }, ONE.path);
    await page.evaluate(() => runProseAnalysis());
    assert.equal(await results(page), 'Could not analyse the document: Word isn\u2019t open.');
    assert.ok(page.problems.some((p) => p.includes('Prose analysis failed: Word isn\u2019t open')), page.problems.join('\n'));
  } finally {
    await closePanel(page);
  }
});
