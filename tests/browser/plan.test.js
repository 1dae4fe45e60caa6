'use strict';
// Your plan in Chromium with the fake shell, over a book of three chapters
// (one scene each): the view opens and closes with Escape and gives the focus
// back, an edit keeps the focus, "Use the book’s" writes the fix, a written
// scene is added in book order, an outline's unknown lines are listed up to
// 20, and a tick in "Your scenes" marks the planned scene done.

const test = require('node:test');
const assert = require('node:assert/strict');
const { rigForFile, openPanel, closePanel, pagesDoc, recordKeyOf, dayKey, wordsText, shotPath } = require('./rig.js');

const rig = rigForFile(test);
const BOOK = pagesDoc('/books/plan.pages', 'The Harbour');
const MARKERS = [
  { id: 'm1', type: 'chapter', label: 'The Quay', wordCount: 200, source: 'heading', date: '2024-05-01' },
  { id: 'm2', type: 'chapter', label: 'The Storm', wordCount: 400, source: 'heading', date: '2024-05-01' },
  { id: 'm3', type: 'chapter', label: 'The Return', wordCount: 600, toEnd: true, source: 'heading', date: '2024-05-01' },
];

function shell(storyPlan) {
  return {
    documents: [BOOK], active: BOOK.path,
    files: { [BOOK.path]: { kind: 'pages', path: BOOK.path, name: BOOK.name, text: wordsText(600) } },
    local: {
      walkthroughSeen: true,
      [recordKeyOf(BOOK)]: { mode: 'write', history: { [dayKey(-1)]: 600 }, chapterMarkers: MARKERS, storyPlan },
    },
  };
}

const storedPlan = (page) => page.evaluate(() => {
  const all = window.__fakeShell.local();
  const key = Object.keys(all).find((k) => k.startsWith('tabState_'));
  return all[key].storyPlan;
});

async function planTab(page) {
  await page.waitForFunction(() => document.getElementById('txtTotal').textContent === '600');
  await page.click('#btnPlan');
  await page.waitForSelector('#planCardBody .plan-card-line, #planCardBody .empty-note');
}

async function openView(page) {
  await page.click('#planCardBody button:has-text("Open the plan")');
  await page.waitForSelector('#planView:not([hidden]) .plan-view-title');
}

test('the view opens over the panel and Escape closes it, giving the focus back', async () => {
  const page = await openPanel(rig, shell({ scenes: [{ id: 'a', title: 'The Quay' }, { id: 'b', title: 'Later on' }], match: {} }));
  try {
    await planTab(page);
    assert.equal(await page.textContent('#planCardBody .plan-card-line'), '1 of 2 planned scenes done \u00b7 2 not in the plan');
    await page.focus('#planCardBody button:has-text("Open the plan")');
    await page.keyboard.press('Enter');
    await page.waitForSelector('#planView:not([hidden]) .plan-view-title');
    assert.match(await page.textContent('.plan-view-lead'), /^1 of 2 planned scenes done\. Whose head/);
    assert.equal(await page.textContent('.plan-unplanned h3'), 'Written, not in the plan (2)');
    assert.deepEqual(await page.$$eval('.plan-scene-facts', (els) => els.map((e) => e.textContent)), ['200 words \u00b7 \u2713 Written', 'Not written yet']);
    await page.screenshot({ path: shotPath('plan-view-page') });
    await page.keyboard.press('Escape');
    await page.waitForSelector('#planView', { state: 'hidden' });
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Open the plan');
    await openView(page);
    await page.click('#planView button:has-text("Close")');
    await page.waitForSelector('#planView', { state: 'hidden' });
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Open the plan');
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('an edit keeps the focus on its field, and "Use the book’s" writes the fix', async () => {
  const page = await openPanel(rig, shell({ scenes: [{ id: 'a', title: 'The Quay', words: 100 }], match: {} }));
  try {
    await planTab(page);
    assert.match(await page.textContent('#planCardBody .plan-card-line'), /^1 of 1 planned scene done \u00b7 1 off the plan/);
    await openView(page);
    await page.click('.plan-scene-toggle');
    await page.waitForSelector('.plan-off');
    assert.equal(await page.textContent('.plan-off'), 'Planned 100 words, written 200. Use the book\u2019s');
    const chapter = '[data-plan-field="chapter"][data-plan-id="a"]';
    await page.click(chapter);
    await page.keyboard.type('Harbour');
    await page.keyboard.press('Tab');
    await page.waitForFunction(() => document.activeElement && document.activeElement.dataset.planField === 'pov');
    await page.keyboard.type('Ada');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.querySelector('.plan-scene-facts').textContent.startsWith('Harbour'));
    assert.equal(await page.evaluate(() => document.activeElement.dataset.planField), 'pov');
    await page.click('.plan-off button');
    await page.waitForFunction(() => document.querySelector('[data-plan-field="words"]').value === '200');
    assert.equal(await page.$('.plan-off'), null);
    assert.deepEqual((await storedPlan(page)).scenes.map((s) => [s.chapter, s.pov, s.words]), [['Harbour', 'Ada', 200]]);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('a written scene is added to the plan in book order and matched by hand', async () => {
  const page = await openPanel(rig, shell({ scenes: [{ id: 'r', title: 'The Return' }, { id: 'x', title: 'Not yet' }, { id: 'q', title: 'The Quay' }], match: {} }));
  try {
    await planTab(page);
    await openView(page);
    assert.equal(await page.textContent('.plan-unplanned li'), 'The Storm \u2013 200 words Add to the plan');
    await page.click('.plan-unplanned button');
    await page.waitForSelector('.plan-unplanned', { state: 'detached' });
    const plan = await storedPlan(page);
    // After "The Quay" (the last planned scene written before it), not after "The Return".
    assert.deepEqual(plan.scenes.map((s) => s.title), ['The Return', 'Not yet', 'The Quay', 'The Storm']);
    const added = plan.scenes[3];
    assert.equal(added.chapter, 'The Storm');
    assert.equal(added.words, 200);
    assert.match(plan.match[added.id], /^h:/);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('an outline loads, its unknown lines listed up to 20, and a scene of the same title replaced', async () => {
  const page = await openPanel(rig, shell({ scenes: [{ id: 'keep', title: 'The Quay', notes: 'old' }], match: {} }));
  try {
    await planTab(page);
    await openView(page);
    await page.click('#planOutlinePart summary');
    const unknown = Array.from({ length: 25 }, (_, i) => `Mood: grim ${i}`);
    await page.fill('#txtPlanOutline', ['## One', 'Scene: the quay!', 'New notes', 'Scene: <b>Bold</b>', ...unknown].join('\n'));
    await page.click('#planView button:has-text("Load this outline")');
    await page.waitForFunction(() => document.getElementById('planOutlineStatus').textContent !== '');
    const lines = (await page.textContent('#planOutlineStatus')).split('\n');
    assert.equal(lines[0], '2 scenes read; 25 lines not recognised:');
    assert.deepEqual(lines.slice(1), unknown.slice(0, 20).map((line, i) => `Line ${i + 5}: ${line}`));
    assert.equal(await page.inputValue('#txtPlanOutline'), '');
    const plan = await storedPlan(page);
    assert.deepEqual(plan.scenes.map((s) => [s.id, s.title, s.notes]), [['keep', 'the quay!', 'New notes'], [plan.scenes[1].id, '<b>Bold</b>', '']]);
    assert.equal(await page.$('.plan-scene b'), null);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('a text file fills the outline box; a file that is not text changes nothing and says so', async () => {
  const page = await openPanel(rig, shell({ scenes: [{ id: 'a', title: 'The Quay' }], match: {} }));
  try {
    await planTab(page);
    await openView(page);
    await page.click('#planOutlinePart summary');
    const cases = [
      ['plan.md', Buffer.from('## One\nScene: Zoë’s harbour\n'), '## One\nScene: Zoë’s harbour\n', ''],
      ['cover.png', Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00]), '', 'cover.png isn’t a text file, so nothing was loaded.'],
      ['latin1.txt', Buffer.from([0x5a, 0x6f, 0xeb, 0x0a]), '', 'latin1.txt isn’t a text file, so nothing was loaded.'],
    ];
    for (const [name, buffer, box, said] of cases) {
      await page.fill('#txtPlanOutline', '');
      await page.setInputFiles('#filePlanOutline', { name, mimeType: 'text/plain', buffer });
      await page.waitForFunction(([b, s]) => document.getElementById('txtPlanOutline').value === b
        && document.getElementById('planOutlineStatus').textContent === s, [box, said]);
    }
    assert.deepEqual((await storedPlan(page)).scenes.map((s) => s.title), ['The Quay']);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('a tick in "Your scenes" marks the planned scene done', async () => {
  const page = await openPanel(rig, shell({ scenes: [{ id: 'a', title: 'The Quay' }, { id: 'b', title: 'Later on', words: 900 }], match: {} }));
  try {
    await page.waitForFunction(() => document.getElementById('txtTotal').textContent === '600');
    await page.waitForSelector('#sceneListBody .scene-list-line');
    assert.equal(await page.textContent('#sceneListBody .scene-list-line'), '1 of 2 done');
    const written = page.locator('#sceneListBody input[aria-label="The Quay"]');
    assert.equal(await written.isChecked(), true);
    assert.equal(await written.isDisabled(), true);
    assert.equal(await page.getAttribute('#sceneListBody .scene-tick:first-child', 'title'), 'Written: found in your book');
    assert.deepEqual(await page.$$eval('#sceneListBody .scene-tick-words', (els) => els.map((e) => e.textContent)), ['200 words', 'about 900 words']);
    await page.check('#sceneListBody input[aria-label="Later on"]');
    await page.waitForFunction(() => document.querySelector('#sceneListBody .scene-list-line').textContent === '2 of 2 done');
    assert.equal((await storedPlan(page)).scenes[1].done, true);
    await page.uncheck('#sceneListBody input[aria-label="Later on"]');
    await page.waitForFunction(() => document.querySelector('#sceneListBody .scene-list-line').textContent === '1 of 2 done');
    assert.equal((await storedPlan(page)).scenes[1].done, undefined);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});
