'use strict';
// The dropped-threads section under the Characters matrix in Chromium with
// the fake shell: a tracked thing that drops away and one that turns up late,
// "That’s fine" and taking it back, a handled thing's payoff asked moment by
// moment, the findings of a saved scan after a reload, and a worker answer
// for a text no longer read.

const test = require('node:test');
const assert = require('node:assert/strict');
const { rigForFile, openPanel, closePanel, pagesDoc, recordKeyOf, dayKey } = require('./rig.js');

const rig = rigForFile(test);
const BOOK = pagesDoc('/books/compass.pages', 'The Compass');

// Four chapters: the locket only in the first, the lantern only in the last,
// and the compass handled all through (taken, opened, hidden, given, broken).
const CHAPTERS = [
  'Nell took the compass from the drawer. The compass was old. She wore the locket that morning and the locket was cold. '
    + 'Rain fell over the orchard and the roofs of the town, and the wind came hard from the sea all day.',
  'Nell opened the compass at dawn. Tom held the compass, and smiled at her across the kitchen. They walked down to the harbour '
    + 'where the boats were drawn up on the stones and the men were mending their nets in the grey light.',
  'Nell hid the compass under the stones by the wall. Nobody saw her do it. The days went by slowly after that, and the town '
    + 'grew quiet as the autumn came on and the leaves turned brown along the lane behind the mill.',
  'At last she gave the compass to Tom. He broke the compass on the steps. The lantern swung. Tom lit the lantern and the '
    + 'lantern burned all night by the door while the rain went on and on over the sleeping town.',
];
const TEXT = CHAPTERS.join('\n');
const words = (s) => s.split(/\s+/).filter(Boolean).length;
const MARKERS = CHAPTERS.map((_, i) => ({
  id: `mk${i + 1}`, type: 'chapter', label: `Chapter ${i + 1}`, wordCount: words(CHAPTERS.slice(0, i + 1).join('\n')),
  ...(i === CHAPTERS.length - 1 ? { toEnd: true } : {}),
}));

function story(extra = {}) {
  return {
    documents: [BOOK], active: BOOK.path,
    files: { [BOOK.path]: { kind: 'pages', path: BOOK.path, name: BOOK.name, text: TEXT } },
    local: {
      [recordKeyOf(BOOK)]: {
        mode: 'edit', history: { [dayKey(-1)]: words(TEXT) }, chapterMarkers: MARKERS,
        trackedCharacters: ['Nell', 'locket', 'lantern'], ...extra,
      },
      walkthroughSeen: true,
    },
  };
}

const record = (page) => page.evaluate((key) => window.__fakeShell.local()[key] || {}, recordKeyOf(BOOK));
const threadsText = (page) => page.textContent('#characterThreads');

async function openFold(page, title) {
  const head = page.locator('#characterThreads .nb-fold-head', { hasText: title });
  if (await head.getAttribute('aria-expanded') !== 'true') await head.click();
}

async function scanned(page) {
  await page.waitForSelector('#btnScanCharacters');
  await page.click('#btnScanCharacters');
  await page.waitForFunction(() => /^Found|^No recurring/.test(document.getElementById('lblCharacterStatus').textContent));
  await page.waitForSelector('#characterThreads');
}

test('a thing named only in the first chapter is dropped, one named only in the last is late; fine and back', async () => {
  const page = await openPanel(rig, story());
  try {
    await scanned(page);
    await page.waitForFunction(() => /Dropped threads \(2\)/.test(document.getElementById('characterThreads').textContent));
    await openFold(page, 'Dropped threads');
    const items = await page.$$eval('#characterThreads [data-fold="dropped"] .thread-item', (rows) => rows.map((r) => r.textContent));
    assert.deepEqual(items, [
      'locket named 2\u00d7. Last seen in Chapter 1 of 4 (25% in). That\u2019s fine',
      'lantern named 3\u00d7. Only from Chapter 4 on: out of nowhere? That\u2019s fine',
    ]);
    await page.click('button[aria-label="Show where locket is in Chapter 1"]');
    await page.waitForFunction(() => document.getElementById('findingBarAt') && document.getElementById('findingBarAt').textContent === '1 of 2');
    await page.click('button[aria-label="locket is fine"]');
    await page.waitForFunction(() => /Said to be fine: locket \u00d7/.test(document.getElementById('characterThreads').textContent));
    assert.match(await threadsText(page), /Dropped threads \(1\)/);
    assert.deepEqual((await record(page)).storyThreads.ok, ['locket']);
    await page.click('button[aria-label="Check locket again"]');
    await page.waitForFunction(() => /Dropped threads \(2\)/.test(document.getElementById('characterThreads').textContent));
    assert.deepEqual((await record(page)).storyThreads.ok, []);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('a payoff is asked moment by moment, latest first; every moment turned down asks for a plan', async () => {
  const page = await openPanel(rig, story());
  try {
    await scanned(page);
    await page.waitForFunction(() => /Did it pay off\? \(1\)/.test(document.getElementById('characterThreads').textContent));
    await openFold(page, 'Did it pay off?');
    const said = () => page.textContent('#characterThreads .thread-said');
    assert.equal(await said(), 'He broke the compass on the steps.');
    assert.match(await threadsText(page), /compass named 7\u00d7\. Pays off in Chapter 4\?/);
    await page.click('button[aria-label="Not this one for compass"]');
    await page.waitForFunction(() => document.querySelector('#characterThreads .thread-said').textContent.startsWith('At last she gave'));
    await page.click('button[aria-label="Not this one for compass"]');
    await page.waitForFunction(() => document.querySelector('#characterThreads .thread-said').textContent === 'Nell hid the compass under the stones by the wall.');
    assert.match(await threadsText(page), /Pays off in Chapter 3\?/);
    assert.equal((await record(page)).storyThreads.notPaid.compass.length, 2);
    await page.click('button[aria-label="Yes, compass pays off there"]');
    await page.waitForFunction(() => /Pays off, you said: compass \(Chapter 3\)/.test(document.getElementById('characterThreads').textContent));
    await page.click('button[aria-label="Ask about compass again"]');
    for (let left = 3; left > 0; left--) {
      await page.waitForSelector('button[aria-label="Not this one for compass"]');
      await page.click('button[aria-label="Not this one for compass"]');
      await page.waitForFunction((n) => (docValues.storyThreads.notPaid.compass || []).length === 6 - n, left);
    }
    await page.waitForFunction(() => /No payoff found\./.test(document.getElementById('characterThreads').textContent));
    await page.click('button[aria-label="Plan a payoff for compass"]');
    await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'txtThreadPlanWord');
    assert.equal(await page.inputValue('#txtThreadPlanWord'), 'compass');
    await page.selectOption('#selThreadPayoff', 'Chapter 4');
    await page.click('#characterThreads button:has-text("Plan it")');
    await page.waitForFunction(() => /compass: \u2013 \u2192 Chapter 4\. \u2713 In Chapter 4\./.test(document.getElementById('characterThreads').textContent));
    assert.deepEqual((await record(page)).storyThreads.plans, [{ word: 'compass', setup: '', payoff: 'Chapter 4' }]);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

const SAVED = {
  segmentLabels: ['Chapter 1', 'Chapter 2', 'Chapter 3', 'Chapter 4'],
  segmentChapters: ['Chapter 1', 'Chapter 2', 'Chapter 3', 'Chapter 4'],
  segmentWords: [100, 100, 100, 100],
  segmentRanges: [{ start: 0, end: 100 }, { start: 100, end: 200 }, { start: 200, end: 300 }, { start: 300, end: 400 }],
  countsByName: { Nell: [2, 2, 2, 2] }, spotsByName: { Nell: [[1, 50], [1, 50], [1, 50], [1, 50]] },
  candidates: [{ name: 'Nell', count: 8, dialogueScore: 0 }], scannedAt: Date.UTC(2026, 11, 1, 9, 30),
  threads: { terms: [{ name: 'Guild', count: 4, share: 0.3, w: 120 }], things: [] },
};

test('after a reload with no text read, the found terms come from the saved scan', async () => {
  const page = await openPanel(rig, story({ trackedCharacters: ['Nell'], lastCharacterScanResult: SAVED }));
  try {
    await page.waitForSelector('#characterThreads');
    await openFold(page, 'Dropped threads');
    const items = await page.$$eval('#characterThreads .thread-item', (rows) => rows.map((r) => r.textContent));
    assert.deepEqual(items, ['Guild named 4\u00d7. Last seen in Chapter 2 of 4 (30% in). That\u2019s fine']);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('a worker answer for a text no longer read is dropped', async () => {
  const page = await openPanel(rig, story());
  try {
    await scanned(page);
    const kept = await page.evaluate(async () => {
      threadAutoKept = { text: null, key: null, value: null };
      const asked = threadsAway(`${threadText()}\nAn older line.`);
      await asked;
      return threadAutoKept.text;
    });
    assert.equal(kept, null);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});
