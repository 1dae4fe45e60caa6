'use strict';
// The Writing days card in Chromium with the fake shell: a seeded scene log
// draws the calendar with a button per day scenes grew, a day opens and
// closes, the menu changes the comparison, and the control pressed keeps
// the focus.

const test = require('node:test');
const assert = require('node:assert/strict');
const {
  rigForFile, openPanel, closePanel, settled, pagesDoc, docKeyOf, recordKeyOf, dayKey, shotPath,
} = require('./rig.js');

const rig = rigForFile(test);
const ONE = pagesDoc('/books/one.pages', 'Chapter One');

function seeded() {
  const a = ['h:a', 'Chapter 1', 0];
  const b = ['h:b', 'Chapter 2', 0];
  const row = (r, words) => [r[0], r[1], words];
  return {
    documents: [ONE], active: ONE.path,
    files: { [ONE.path]: { kind: 'pages', path: ONE.path, name: ONE.name, text: 'One two three four five.' } },
    local: {
      [recordKeyOf(ONE)]: { mode: 'edit', history: { [dayKey(-1)]: 5 } },
      ['sceneLog_' + docKeyOf(ONE)]: { d: {
        [dayKey(-9)]: [row(a, 100)],
        [dayKey(-8)]: [row(a, 300)],
        [dayKey(-5)]: [row(a, 300), row(b, 900)],
        [dayKey(-2)]: [row(b, 2000), row(a, 300)],
      } },
    },
  };
}

test('a seeded log draws its growing days; a day opens and closes; the menu compares; focus stays', async () => {
  const page = await openPanel(rig, seeded());
  try {
    await settled(page);
    await page.waitForSelector('#writingDaysResults .wd-grew');
    const buttons = page.locator('#writingDaysResults button.wd-grew');
    assert.equal(await buttons.count(), 3);
    const shades = await buttons.evaluateAll((list) => list.map((b) => b.className.split(' ').pop()));
    assert.deepEqual(shades, ['wd-light', 'wd-middle', 'wd-dark']);
    const first = buttons.nth(0);
    assert.match(await first.getAttribute('aria-label'), /: 1 scene grew, 200 words$/);
    assert.match(await page.textContent('#writingDaysResults'), /A green day is a day scenes grew; click one to see which\./);
    await buttons.nth(1).click();
    assert.match(await page.textContent('.wd-written'), /^Written on /);
    assert.deepEqual(await page.locator('.wd-opened li').allTextContents(), ['Chapter 2: +900']);
    assert.equal(await page.locator('#writingDaysResults button.wd-grew').nth(1).getAttribute('aria-pressed'), 'true');
    assert.equal(await page.evaluate(() => document.activeElement.dataset.day), await buttons.nth(1).getAttribute('data-day'));
    await page.locator('#writingDaysResults').screenshot({ path: shotPath('writing-days') });
    await buttons.nth(1).click();
    assert.equal(await page.locator('.wd-written').count(), 0);
    assert.equal(await buttons.nth(1).getAttribute('aria-pressed'), 'false');
    // A week back: against the last day kept before that, Chapter 2 was added.
    assert.deepEqual(await page.locator('.wd-change').allTextContents(), ['Added (1)']);
    assert.deepEqual(await page.locator('.wd-since li').allTextContents(), ['Chapter 2: 2,000 words']);
    await page.selectOption('#writingDaysSince', '1');
    assert.deepEqual(await page.locator('.wd-change').allTextContents(), ['Nothing kept from before that yet.']);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'writingDaysSince');
    await page.selectOption('#writingDaysSince', '30');
    assert.deepEqual(await page.locator('.wd-change').allTextContents(),
      [`Kept only since ${await page.evaluate((d) => writingDayShort(d, UI_LOCALE), dayKey(-9))}: against that day.`,
        'Added (1)', 'Grew (1)']);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('a log loaded while the Write tab shows is drawn when the Edit tab opens', async () => {
  const shell = seeded();
  shell.local[recordKeyOf(ONE)].mode = 'write';
  const page = await openPanel(rig, shell);
  try {
    await settled(page);
    await page.waitForFunction(() => sceneLogHere !== null);
    await page.click('#btnEdit');
    await page.waitForSelector('#writingDaysResults .wd-grew');
    assert.equal(await page.locator('#writingDaysResults button.wd-grew').count(), 3);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});
