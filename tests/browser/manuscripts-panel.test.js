'use strict';
// The All Manuscripts panel in Chromium: making a manuscript from two tracked
// documents, putting them in order, renaming it (its other fields kept) and
// deleting it; an empty choice refused; names shown as text; every tracked
// document offered, and the form's glyph buttons named in words.

const test = require('node:test');
const assert = require('node:assert/strict');
const {
  rigForFile, openPanel, closePanel, countShown, pagesDoc, pagesFiles, docKeyOf, recordKeyOf, dayKey, shotPath, answerDialogs, dialogsAsked,
} = require('./rig.js');

const rig = rigForFile(test);

const ONE = pagesDoc('/books/one.pages', 'Chapter One');
const TWO = pagesDoc('/books/two.pages', '<img src=x onerror=alert(1)>');

const stored = (page) => page.evaluate(() => window.__fakeShell.local().manuscripts);
const panel = (page) => page.locator('#docsPanel .panel-body');

async function openManuscripts(page) {
  await page.click('#btnMoreMenu');
  await page.click('#btnDocs');
  await page.waitForSelector('#docsPanel.open .msp-list');
}

test('make, order, rename and delete a manuscript of two documents', async () => {
  const yesterday = dayKey(-1);
  const page = await openPanel(rig, {
    documents: [ONE, TWO],
    active: ONE.path,
    files: { [ONE.path]: pagesFiles(ONE.path, ONE.name, 1200), [TWO.path]: pagesFiles(TWO.path, TWO.name, 800) },
    local: {
      [recordKeyOf(ONE)]: { history: { [yesterday]: 1200 } },
      [recordKeyOf(TWO)]: { history: { [yesterday]: 800 }, writeActivityHistory: { [yesterday]: true } },
    },
  });
  await countShown(page, '1,200');
  await openManuscripts(page);
  assert.match(await panel(page).textContent(), /No manuscripts yet\. Create one and pick which documents belong to it/);

  await page.click('button:text("+ New manuscript")');
  await page.waitForSelector('.msp-form');
  assert.equal(await page.textContent('.msp-form-title'), 'New manuscript');
  assert.equal(await page.inputValue('input[data-field="name"]'), 'Chapter One', 'named after the shown document');
  assert.equal(await page.textContent('.msp-sub >> nth=0'), 'In this manuscript:');
  assert.equal(await page.textContent('.msp-documents .msp-hint'),
    'Tick every document that belongs to this manuscript \u2013 e.g. one document per chapter. Their words are added together.');
  // The other document's name is text, never markup.
  assert.equal(await page.textContent('.msp-candidates .msp-doc-title'), '<img src=x onerror=alert(1)>');
  assert.equal(await page.locator('#docsPanel img').count(), 0);

  // Nothing chosen: refused.
  await page.click('button[title="Remove from this manuscript"]');
  assert.equal(await page.textContent('.msp-sub'), 'Choose documents:');
  await page.click('.msp-form button:text("Save")');
  assert.equal(await page.textContent('.msp-error'), 'Pick at least one document.');
  assert.equal(await stored(page), undefined);

  // Both, then the second moved first.
  await page.click(`input[data-doc-key="${docKeyOf(ONE)}"]`);
  await page.click(`input[data-doc-key="${docKeyOf(TWO)}"]`);
  assert.match(await page.textContent('.msp-sub'), /^In this manuscript, in chapter order/);
  await page.click('.msp-chosen-doc >> nth=0 >> button[title="Move later"]');
  assert.deepEqual(await page.locator('.msp-chosen .msp-doc-title').allTextContents(),
    ['1. <img src=x onerror=alert(1)>', '2. Chapter One']);
  await page.fill('input[data-field="name"]', 'The Harbour');
  await page.fill('input[data-field="dailyGoal"]', '600');
  await page.click('.msp-form button:text("Save")');
  await page.waitForSelector('.msp-card');
  const made = await stored(page);
  assert.equal(made.length, 1);
  assert.deepEqual({ ...made[0], id: 'id' }, {
    id: 'id', name: 'The Harbour', goal: 80000, dailyGoal: 600, reminders: [], docKeys: [docKeyOf(TWO), docKeyOf(ONE)],
  });
  assert.match(made[0].id, /^ms\d+$/);
  assert.equal(await page.textContent('.msp-card .msp-name'), 'The Harbour');
  assert.equal(await page.textContent('.msp-card .msp-now'), 'Tracking now');
  assert.equal(await page.textContent('.msp-card .msp-words'), '2,000 / 80,000 words (2.5%)');
  await page.waitForFunction(() => document.getElementById('currentDocTitle').textContent === 'The Harbour');
  await page.screenshot({ path: shotPath('manuscripts-panel') });

  // A field the form does not show survives a rename.
  await page.evaluate(async () => {
    const { manuscripts } = await chrome.storage.local.get('manuscripts');
    await chrome.storage.local.set({ manuscripts: [{ ...manuscripts[0], dueDate: '2027-01-31' }] });
  });
  await page.click('.msp-card button:text("Edit")');
  await page.fill('input[data-field="name"]', 'Harbour Lights');
  await page.click('.msp-form button:text("+ Add reminder")');
  await page.click('.msp-form button:text("Save")');
  await page.waitForFunction(() => document.querySelector('.msp-card .msp-name')?.textContent === 'Harbour Lights');
  const renamed = (await stored(page))[0];
  assert.equal(renamed.dueDate, '2027-01-31');
  assert.equal(renamed.reminders.length, 1);
  assert.equal(renamed.reminders[0].time, '09:00');

  // Cancel keeps it; OK deletes it.
  for (const [answer, left] of [['Cancel', 1], ['Ok', 0]]) {
    await answerDialogs(page, answer);
    await page.click('.msp-card button:text("Edit")');
    await page.click('.msp-form button:text("Delete manuscript")');
    await page.waitForSelector('.msp-list');
    assert.equal((await stored(page)).length, left, answer);
  }
  const asked = await dialogsAsked(page);
  assert.equal(asked.length, 2);
  assert.match(asked[1], /^Delete the manuscript \u201cHarbour Lights\u201d\?\n\nIts documents keep all their tracked data/);
  await page.waitForFunction(() => document.getElementById('currentDocTitle').textContent === 'Chapter One');
  assert.deepEqual(page.problems, []);
  await closePanel(page);
});

test('the form offers every tracked document, written in or not, and a chapter taken out can be added back', async () => {
  const THREE = pagesDoc('/books/three.pages', 'Chapter Three');
  const yesterday = dayKey(-1);
  const page = await openPanel(rig, {
    documents: [ONE, TWO, THREE],
    active: ONE.path,
    files: {
      [ONE.path]: pagesFiles(ONE.path, 'Chapter One', 1200),
      [TWO.path]: pagesFiles(TWO.path, TWO.name, 800),
      [THREE.path]: pagesFiles(THREE.path, 'Chapter Three', 500),
    },
    // Counted since they were tracked, never written in; the third has no record yet.
    local: {
      [recordKeyOf(ONE)]: { history: { [yesterday]: 1200 } },
      [recordKeyOf(TWO)]: { history: { [yesterday]: 800 } },
    },
  });
  await countShown(page, '1,200');
  await openManuscripts(page);
  await page.click('button:text("+ New manuscript")');
  await page.waitForSelector('.msp-form');
  assert.equal(await page.textContent('.msp-sub >> nth=1'), 'Add another document:');
  assert.deepEqual((await page.locator('.msp-candidates .msp-doc-title').allTextContents()).sort(), ['<img src=x onerror=alert(1)>', 'Chapter Three']);
  await page.click(`input[data-doc-key="${docKeyOf(TWO)}"]`);
  await page.click(`input[data-doc-key="${docKeyOf(THREE)}"]`);

  // The buttons beside each chosen document are named in words, not by their glyphs.
  const form = page.getByRole('form', { name: 'New manuscript' });
  assert.equal(await form.getByRole('button', { name: 'Move earlier' }).count(), 3);
  assert.equal(await form.getByRole('button', { name: 'Move later' }).count(), 3);
  assert.equal(await form.getByRole('button', { name: 'Remove from this manuscript' }).count(), 3);
  await page.fill('input[data-field="name"]', 'Three Chapters');
  await page.click('.msp-form button:text("Save")');
  await page.waitForSelector('.msp-card');
  assert.equal((await stored(page))[0].docKeys.length, 3);

  // Taken out, the third chapter is offered again and goes back in.
  await page.click('.msp-card button:text("Edit")');
  await page.getByRole('button', { name: 'Remove from this manuscript' }).nth(2).click();
  await page.click(`input[data-doc-key="${docKeyOf(THREE)}"]`);
  await page.click('.msp-form button:text("Save")');
  await page.waitForSelector('.msp-card');
  assert.deepEqual((await stored(page))[0].docKeys, [docKeyOf(ONE), docKeyOf(TWO), docKeyOf(THREE)]);
  assert.deepEqual(page.problems, []);
  await closePanel(page);
});
