'use strict';
// The glossary and threads jobs in Chromium: a real worker from the page's
// origin finds the book's world terms and its dropped terms and handled things,
// and reads the Glossary card's glossary and the threads' words per column,
// with the same results as the page finding them itself.

const test = require('node:test');
const assert = require('node:assert/strict');
const { rigForFile, openPanel, closePanel, pagesDoc, pagesFiles } = require('./rig.js');

const rig = rigForFile(test);
const ONE = pagesDoc('/books/one.pages', 'Chapter One');
const FILLER = Array.from({ length: 60 }, (_, i) => `The day went by slowly as number ${i} passed.`).join(' ');
const TEXT = 'They feared the Glimmer. The Glimmer sang. Then the Glimmer slept. Ysolde took the amulet from the box. '
  + `${FILLER} Ysolde hid the amulet under the bed. ${FILLER} The amulet was cold. ${FILLER} `
  + 'The amulet glowed, and then she broke the amulet at last.';

test('a real worker answers the glossary and threads jobs as the page does', async () => {
  const page = await openPanel(rig, { documents: [ONE], active: ONE.path, files: { [ONE.path]: pagesFiles(ONE.path, ONE.name, 10) } });
  try {
    const input = { candidates: ['Ysolde'], others: [] };
    const base = { tracked: ['Ysolde'], places: [], names: [] };
    const card = { glossary: [{ word: 'Glimmer', def: '', accepted: false, also: [] }, { word: 'amulet', def: '', accepted: false, also: [] }],
      meanings: ['Glimmer'], rare: true };
    const ranges = [{ start: 0, end: 150 }, { start: 150, end: 400 }, { start: 400, end: 2000 }];
    const entries = [{ forms: ['Glimmer'], anyCase: false }, { forms: ['amulet'], anyCase: true }, { track: 'box' }];
    const { answers, onPage } = await page.evaluate(({ text, input, base, card, ranges, entries }) => new Promise((resolve, reject) => {
      const worker = new Worker('prose-worker.js');
      const got = {};
      worker.onerror = (e) => reject(new Error(e.message || 'worker error'));
      worker.onmessage = (e) => {
        got[e.data.id] = e.data;
        if (got[1] && got[2] && got[3] && got[4]) {
          worker.terminate();
          resolve({
            answers: got,
            onPage: {
              glossary: glossaryCandidates(text, glossaryExcludeIn(text, base)),
              threads: threadsFound(text, input),
              card: glossaryCardReading(text, card),
              counts: threadColumnCounts(text, ranges, entries),
            },
          });
        }
      };
      worker.postMessage({ id: 1, type: 'glossary', text, input: { base } });
      worker.postMessage({ id: 2, type: 'threads', text, input });
      worker.postMessage({ id: 3, type: 'glossaryCard', text, input: card });
      worker.postMessage({ id: 4, type: 'threadCounts', text, ranges, entries });
    }), { text: TEXT, input, base, card, ranges, entries });
    assert.equal(answers[1].error, undefined, answers[1].error);
    assert.equal(answers[2].error, undefined, answers[2].error);
    assert.deepEqual(answers[1].result.found, onPage.glossary);
    assert.deepEqual(answers[2].result.value, onPage.threads);
    for (const id of [3, 4]) assert.equal(answers[id].error, undefined, answers[id].error);
    const { checksVersion, ...reading } = answers[3].result;
    assert.equal(checksVersion, await page.evaluate(() => PROSE_CHECKS_VERSION));
    assert.deepEqual(reading, onPage.card);
    assert.deepEqual(answers[4].result.counts, onPage.counts);
    // What both found: the term the book drops and the thing it keeps handling.
    assert.deepEqual(onPage.glossary.map((c) => c.word), ['Glimmer']);
    assert.deepEqual(onPage.threads.terms.map((t) => t.name), ['Glimmer']);
    assert.deepEqual(onPage.threads.things.map((t) => t.word), ['amulet']);
    assert.equal(onPage.threads.things[0].moments.length, 3);
    assert.deepEqual(onPage.card.counts, { Glimmer: 3, amulet: 5 });
    assert.deepEqual(onPage.counts, [[3, 0, 0], [1, 0, 4], [1, 0, 0]]);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});
