'use strict';
// The consistency rows in Chromium with the fake shell, over a real check of
// a small book: the Proofing pass shows "Punctuation consistency" and
// "Punctuation rules" with their lights and bodies, "Spelling consistency"
// says the book's way with its Fix rows, a dash's chip opens the finding bar
// on its place, a name slip's chip steps to each sighting, and dialogue
// quoting markup shows as text. Leaves a picture in the screenshots folder.

const test = require('node:test');
const assert = require('node:assert/strict');
const { rigForFile, openPanel, closePanel, pagesDoc, recordKeyOf, dayKey, shotPath } = require('./rig.js');
const { reportShown, barReads } = require('./checks-book.js');

const rig = rigForFile(test);
const BOOK = pagesDoc('/books/quay.pages', 'The Quay');
const MARKUP = '<img src=x onerror="window.__pwned = true">';

function bookText() {
  const lines = [];
  for (let i = 0; i < 6; i++) {
    lines.push(`Teodora walked down to the harbour\u2014slowly, then faster\u2014and counted the boats a ${i + 2}nd time.`);
    lines.push(`\u201cThe tide is wrong,\u201d Teodora said to Brannock, and the colour of the water turned to slate.`);
  }
  lines.push('By evening the lights were lit. Teodra sat by the stove - neither spoke for a long while.');
  lines.push('The color of the sky changed, and Teodra watched it from the quay while the colour faded.');
  lines.push(`\u201c${MARKUP}\u201d he wrote on the slate in chalk.`);
  lines.push('She said \u201cno\u201d.');
  return lines.join('\n');
}

function onEdit() {
  return {
    documents: [BOOK], active: BOOK.path,
    files: { [BOOK.path]: { kind: 'pages', path: BOOK.path, name: BOOK.name, text: bookText() } },
    local: { [recordKeyOf(BOOK)]: { mode: 'edit', history: { [dayKey(-1)]: 300 } }, walkthroughSeen: true, proseView: { pass: 5 } },
  };
}

const rowText = (page, row) => page.textContent(`#analysisResults .pa-row[data-row="${row}"]`);

// Opens a row that joins several checks: its parts' bodies, as text.
async function openRow(page, row) {
  const head = `#analysisResults .pa-row-head[data-row="${row}"]`;
  if ((await page.getAttribute(head, 'aria-expanded')) !== 'true') await page.click(head);
  const detail = `#analysisResults .pa-row[data-row="${row}"] .pa-row-detail`;
  await page.waitForSelector(detail);
  return page.textContent(detail);
}

test('the Proofing pass shows the consistency rows, their bodies and chips', async () => {
  const page = await openPanel(rig, onEdit());
  try {
    await reportShown(page);
    assert.equal(await page.textContent('#analysisResults .pa-heading'), 'Pass 5 of 5 \u00b7 Proofing');
    assert.match(await rowText(page, 'punctStyle'), /Punctuation consistency/);
    assert.match(await rowText(page, 'punctRules'), /Punctuation rules/);
    assert.match(await rowText(page, 'spellings'), /Spelling consistency/);
    const lights = await page.$$eval('#analysisResults .pa-row[data-row="punctStyle"] .pa-dot', (els) => els.map((e) => e.getAttribute('aria-label')));
    assert.ok(lights.includes('could be better'), lights.join(', '));

    const punct = await openRow(page, 'punctStyle');
    assert.ok(punct.includes('Your book mostly uses closed em dashes (word\u2014word).'), punct);
    const rules = await openRow(page, 'punctRules');
    assert.ok(rules.includes('Full stop outside the closing quote'), rules);

    const spellings = await openRow(page, 'spellings');
    assert.ok(spellings.includes('Your book mostly uses UK spelling. These go the other way:'), spellings);
    assert.ok(spellings.includes('color \u2192 colour'), spellings);
    assert.ok(spellings.includes('Teodra \u2192 Teodora'), spellings);
    await page.screenshot({ path: shotPath('consistency-rows'), fullPage: true });

    // A name slip's chip steps to each sighting.
    await page.click('#analysisResults .pa-row[data-row="spellings"] .pa-chip:has-text("Teodra \u2192 Teodora")');
    await barReads(page, '1 of 2');
    await page.click('#findingBar [aria-label="Next"]');
    await barReads(page, '2 of 2');

    // The dash's chip opens the bar on the hyphen.
    await page.click('#analysisResults .pa-row[data-row="punctStyle"] .pa-chip:has-text("Spaced hyphen \u2192 closed em dash")');
    await barReads(page, '1 of 1');
    assert.equal(await page.$('#analysisResults img'), null);
    assert.equal(await page.evaluate(() => window.__pwned === undefined), true);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});
