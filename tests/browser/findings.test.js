'use strict';
// Findings in the text, in Chromium with the fake shell over a real check of
// a short book: once counted, a check with nothing to show has its eye struck
// out and the chips carry their places; an eye steps the finding bar through
// everything its check found, Next and Previous wrap, a chip steps through
// its own places, Ignore drops the place shown and the count with it, and
// Close takes the bar down. This system has no way to mark the editor, and
// the note above the report says so.

const test = require('node:test');
const assert = require('node:assert/strict');
const { rigForFile, openPanel, closePanel } = require('./rig.js');
const { onEdit, reportShown, barReads } = require('./checks-book.js');

const rig = rigForFile(test);

const barAt = (page) => page.textContent('#findingBar .fb-at');
const nav = (page, what) => page.click(`#findingBar [data-nav="${what}"]`);
// The counts come in a worker job after the report is drawn.
const counted = (page, check) => page.waitForFunction((id) => findingsMemo && Object.hasOwn(findingsMemo.counts, id), check, { timeout: 20000 });

test('the eyes and chips show the counts; the bar steps, wraps, ignores and closes', async () => {
  const page = await openPanel(rig, onEdit({}, { proseView: { pass: 4 } }));
  try {
    await reportShown(page);
    await counted(page, 'filterWords');
    // Nothing to show: the eye is struck out; adverbs keeps a pressable eye.
    await page.waitForSelector('#analysisResults .pa-eye-none[data-check="filterWords"]');
    assert.equal(await page.getAttribute('.pa-eye[data-check="adverbs"]', 'aria-pressed'), 'false');

    await page.click('.pa-eye[data-check="adverbs"]');
    await barReads(page, '1 of 4');
    assert.equal(await page.getAttribute('.pa-eye[data-check="adverbs"]', 'aria-pressed'), 'true');
    assert.equal(await page.getAttribute('.pa-eye[data-check="adverbs"]', 'title'), 'Hide in the text');
    assert.equal(await page.textContent('#findingBar .fb-title'), 'Adverbs');
    assert.ok(await page.evaluate(() => document.body.classList.contains('has-finding-bar')));
    await page.waitForSelector('#paFixNote');
    assert.equal(await page.textContent('#paFixNote'), 'Quillbrook can\u2019t mark findings in your editor on this computer.');

    for (const [what, at] of [['next', '2 of 4'], ['prev', '1 of 4'], ['prev', '4 of 4'], ['next', '1 of 4']]) {
      await nav(page, what);
      await barReads(page, at);
    }
    // Ignore here: the place goes, the next one stands where it stood.
    await nav(page, 'ignore');
    await barReads(page, '1 of 3');
    assert.equal(Object.keys((await page.evaluate(() => window.__fakeShell.local().proseIgnores)).here).join(), 'adverbs');
    await nav(page, 'close');
    await page.waitForFunction(() => document.getElementById('findingBar').hidden);
    assert.ok(await page.evaluate(() => !document.body.classList.contains('has-finding-bar')));

    // A chip steps through its own places and starts again after the last;
    // the ignored place ("walked slowly") left the stronger verb's chip with none.
    await page.click('.pa-row-head[data-row="adverbs"]');
    const chip = '#pa-detail-adverbs .pa-chip[data-key="#other slowly"]';
    await counted(page, 'adverbs');
    await page.waitForFunction((s) => document.querySelector(s).querySelector('.pa-n').textContent === '2', chip);
    for (const at of ['1 of 2', '2 of 2', '1 of 2']) {
      await page.click(chip);
      await barReads(page, at);
    }
    assert.equal(await page.textContent('#findingBar .fb-label'), 'slowly');
    assert.equal(await barAt(page), '1 of 2');
    assert.equal(await page.textContent('#pa-detail-adverbs .pa-chip[data-key="#try slowly"] .pa-n'), '');
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});
