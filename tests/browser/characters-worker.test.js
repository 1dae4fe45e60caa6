'use strict';
// The checks worker in Chromium answers a characters job (where family links
// name someone, where the book says someone dies) with the page's own answer.

const test = require('node:test');
const assert = require('node:assert/strict');
const { rigForFile, openPanel, closePanel, pagesDoc, pagesFiles } = require('./rig.js');

const rig = rigForFile(test);
const ONE = pagesDoc('/books/one.pages', 'Chapter One');
const TEXT = 'Tom walked in. He sat down. His mother smiled.\n\u201cMother, sit,\u201d said Tom.\n'
  + 'They killed the Captain that night. By morning Tom\u2019s mother was dead.';
const PEOPLE = {
  links: [{ who: 'Bess Hale', role: 'mother', of: 'Tom Hale' }],
  family: [{ who: 'Bess Hale', role: 'mother', of: 'Tom Hale' }],
  names: { 'Tom Hale': [], 'Bess Hale': [], 'Anna Vire': ['Captain'] },
  genders: { Tom: 'm', Bess: 'f' },
};

test('a real worker answers a characters job as the page does', async () => {
  const page = await openPanel(rig, { documents: [ONE], active: ONE.path, files: { [ONE.path]: pagesFiles(ONE.path, ONE.name, 10) } });
  try {
    const [fromWorker, fromPage] = await page.evaluate(({ text, people }) => new Promise((resolve, reject) => {
      const worker = new Worker('prose-worker.js');
      worker.onerror = (e) => reject(new Error(e.message || 'worker error'));
      worker.onmessage = (e) => {
        worker.terminate();
        resolve([e.data, PROSE_JOBS.characters({ text, people })]);
      };
      worker.postMessage({ id: 4, type: 'characters', text, people });
    }), { text: TEXT, people: PEOPLE });
    assert.equal(fromWorker.id, 4);
    assert.equal(fromWorker.error, undefined, fromWorker.error);
    assert.deepEqual(fromWorker.result, fromPage);
    const at = (p) => TEXT.slice(p.start, p.end);
    assert.deepEqual(fromPage.family['Bess Hale'].map(at), ['His mother', 'Mother', 'Tom\u2019s mother']);
    assert.deepEqual(Object.keys(fromPage.deaths).sort(), ['Anna Vire', 'Bess Hale']);
    assert.equal(at(fromPage.deaths['Bess Hale'][0]), 'Tom\u2019s mother was dead');
    // Neither is asked: both null.
    const none = await page.evaluate(() => PROSE_JOBS.characters({ text: 'x', people: {} }));
    assert.deepEqual([none.family, none.deaths], [null, null]);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});
