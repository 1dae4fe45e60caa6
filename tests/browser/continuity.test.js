'use strict';
// The continuity check in Chromium with the fake shell: the Scenes and
// dialogue pass's "Continuity slips" row lists someone getting up twice and
// eyes of two colours, and the chip steps to the slip, never to the first place.

const test = require('node:test');
const assert = require('node:assert/strict');
const { rigForFile, openPanel, closePanel, pagesDoc, recordKeyOf, dayKey } = require('./rig.js');

const rig = rigForFile(test);
const BOOK = pagesDoc('/books/mara.pages', 'The Glass House');
const ONE = 'Mara walked in from the rain. Mara\u2019s green eyes were tired. She sat by the window.\n'
  + 'Mara stood up. The rain went on against the glass. Mara stood up.';
const TWO = 'Mara came back to the house. Mara\u2019s blue eyes shone. She laughed at the door.';
const TEXT = `${ONE}\n${TWO}`;
const words = (s) => s.split(/\s+/).filter(Boolean).length;

test('the continuity row lists both slips, and the chip opens the bar on the second "stood up"', async () => {
  const config = {
    documents: [BOOK], active: BOOK.path,
    files: { [BOOK.path]: { kind: 'pages', path: BOOK.path, name: BOOK.name, text: TEXT } },
    local: {
      [recordKeyOf(BOOK)]: {
        mode: 'edit', history: { [dayKey(-1)]: words(TEXT) }, trackedCharacters: ['Mara'],
        chapterMarkers: [
          { id: 'mk1', type: 'chapter', label: 'Chapter 1', wordCount: words(ONE) },
          { id: 'mk2', type: 'chapter', label: 'Chapter 2', wordCount: words(TEXT), toEnd: true },
        ],
      },
      walkthroughSeen: true,
      proseView: { pass: 2, scope: 'book' },
    },
  };
  const page = await openPanel(rig, config);
  try {
    const head = '#analysisResults .pa-row-head[data-row="continuity"]';
    await page.waitForSelector(head, { timeout: 60000 });
    assert.match(await page.textContent(head), /2 slips to look at/);
    await page.click(head);
    const chips = await page.$$eval('#analysisResults [data-check="continuity"].pa-chip', (list) => list.map((c) => c.textContent));
    assert.ok(chips.some((c) => /^Mara gets up twice/.test(c)), chips.join(' | '));
    assert.ok(chips.some((c) => /^Mara\u2019s eyes: green, blue/.test(c)), chips.join(' | '));
    await page.click('#analysisResults [data-check="continuity"].pa-chip >> text=/^Mara gets up twice/');
    await page.waitForFunction(() => document.getElementById('findingBarAt') !== null);
    assert.equal(await page.textContent('#findingBarAt'), '1 of 1');
    const second = TEXT.lastIndexOf('stood up');
    const shown = await page.evaluate(() => ({ start: shownFinding.start, word: shownFinding.word }));
    assert.ok(shown.start >= TEXT.lastIndexOf('Mara stood up') && shown.start <= second, JSON.stringify(shown));
    assert.equal(await page.textContent('#findingBarLabel'), 'Mara already stood up earlier in this paragraph.');
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});
