'use strict';
// The quick bar's Synonyms panel in Chromium, over the shipped thesaurus:
// typing waits for a pause, only the latest lookup shows its answer, an
// empty field says what to do, a synonym pressed is looked up in turn, at
// most twenty are shown, the word typed stays text, and a thesaurus that
// cannot be read says so and is read again by the next lookup.

const test = require('node:test');
const assert = require('node:assert/strict');
const { rigForFile, openPanel, closePanel, countShown, pagesDoc, pagesFiles, shotPath } = require('./rig.js');

const rig = rigForFile(test);
const DOC = pagesDoc('/books/novel.pages', 'Novel');
const CONFIG = { documents: [DOC], active: DOC.path, files: { [DOC.path]: pagesFiles(DOC.path, 'Novel', 300) } };
const EMPTY = 'Type a word above to see synonyms.';

async function openSynonyms(options) {
  const page = await openPanel(rig, CONFIG, options);
  await countShown(page, '300');
  await page.click('#btnQuickSynonyms');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'txtSynonymInput', 'opening the panel focuses its field');
  // Every lookup the panel asks for, in order.
  await page.evaluate(() => {
    const real = window.lookupSynonyms;
    window.__looked = [];
    window.lookupSynonyms = (word) => {
      window.__looked.push(word);
      return real(word);
    };
  });
  return page;
}

const looked = (page) => page.evaluate(() => window.__looked);
const pills = (page) => page.$$eval('#synonymResults .synonym-pill', (els) => els.map((el) => el.textContent));
const line = (page) => page.$eval('#synonymResults', (el) => el.textContent);
const pillsShown = (page) => page.waitForFunction(() => document.querySelector('#synonymResults .synonym-pill'));

// Lookups answered by the test: each word's answer waits until it is given.
async function holdLookups(page) {
  await page.evaluate(() => {
    window.__answer = {};
    window.lookupSynonyms = (word) => new Promise((resolve) => {
      window.__answer[word] = (words) => resolve(words.map((w) => ({ word: w })));
    });
  });
}
const answer = (page, word, words) => page.evaluate(([w, list]) => window.__answer[w](list), [word, words]);
const asked = (page, word) => page.waitForFunction((w) => typeof (window.__answer || {})[w] === 'function', word);

test('typing "s", "sa", "sad" within the pause looks up "sad" once', async () => {
  const page = await openSynonyms({ before: (p) => p.clock.install(), isolated: true });
  // The page's time stands still between the test's steps.
  await page.clock.pauseAt(await page.evaluate(() => Date.now() + 1000));
  assert.equal(await line(page), EMPTY);
  for (const key of ['s', 'a', 'd']) {
    await page.keyboard.type(key);
    await page.clock.runFor(200);
  }
  await page.clock.runFor(149);
  assert.deepEqual(await looked(page), []);
  await page.clock.runFor(1);
  await pillsShown(page);
  assert.deepEqual(await looked(page), ['sad']);
  assert.ok((await pills(page)).includes('sorrowful'));
  assert.deepEqual(page.problems, []);
  await closePanel(page);
});

test('a slow lookup of an earlier word never replaces a later one, and an empty field drops one in flight', async () => {
  const page = await openSynonyms();
  await holdLookups(page);
  await page.fill('#txtSynonymInput', 'glad');
  await page.press('#txtSynonymInput', 'Enter');
  await asked(page, 'glad');
  assert.equal(await line(page), 'Looking up synonyms…');
  await page.fill('#txtSynonymInput', 'happy');
  await page.press('#txtSynonymInput', 'Enter');
  await asked(page, 'happy');
  await answer(page, 'happy', ['cheerful', 'merry']);
  await page.waitForFunction(() => document.querySelectorAll('#synonymResults .synonym-pill').length === 2);
  await answer(page, 'glad', ['pleased']);
  await page.waitForTimeout(100);
  assert.deepEqual(await pills(page), ['cheerful', 'merry']);

  await page.fill('#txtSynonymInput', 'sad');
  await page.press('#txtSynonymInput', 'Enter');
  await asked(page, 'sad');
  await page.fill('#txtSynonymInput', '  ');
  assert.equal(await line(page), EMPTY, 'an empty field says so at once');
  await answer(page, 'sad', ['blue']);
  await page.waitForTimeout(100);
  assert.equal(await line(page), EMPTY);
  assert.deepEqual(page.problems, []);
  await closePanel(page);
});

test('a synonym pressed is looked up in turn; a word of many synonyms shows twenty; the word typed stays text', async () => {
  const page = await openSynonyms();
  await page.fill('#txtSynonymInput', 'happy');
  await page.press('#txtSynonymInput', 'Enter');
  await pillsShown(page);
  assert.ok((await pills(page)).includes('glad'));
  await page.locator('#quickBox').screenshot({ path: shotPath('synonyms-panel') });
  await page.click('#synonymResults .synonym-pill:text-is("glad")');
  await page.waitForFunction(() => [...document.querySelectorAll('.synonym-pill')].some((el) => el.textContent === 'happy'));
  assert.equal(await page.inputValue('#txtSynonymInput'), 'glad');
  assert.deepEqual(await looked(page), ['happy', 'glad']);

  await page.fill('#txtSynonymInput', 'Good');
  await page.press('#txtSynonymInput', 'Enter');
  await page.waitForFunction(() => document.querySelectorAll('.synonym-pill').length === 20);
  assert.equal((await pills(page))[0], 'great');

  await page.fill('#txtSynonymInput', '<b>zzq</b>');
  await page.press('#txtSynonymInput', 'Enter');
  await page.waitForFunction(() => document.getElementById('synonymResults').textContent.startsWith('No synonyms'));
  assert.equal(await line(page), 'No synonyms found for “<b>zzq</b>”.');
  assert.equal(await page.$$eval('#synonymResults b', (els) => els.length), 0);

  await page.fill('#txtSynonymInput', ' BLACK ');
  await page.press('#txtSynonymInput', 'Enter');
  await page.waitForFunction(() => document.querySelectorAll('.synonym-pill').length === 8);
  assert.deepEqual(await pills(page), ['ebony', 'jet', 'onyx', 'obsidian', 'sable', 'raven', 'charcoal', 'coal-black']);
  assert.deepEqual(page.problems, []);
  await closePanel(page);
});

test('a thesaurus that cannot be read says so, and the next lookup reads it again', async () => {
  rig.server.hide('/ext/thesaurus.json');
  const page = await openSynonyms();
  try {
    await page.fill('#txtSynonymInput', 'happy');
    await page.press('#txtSynonymInput', 'Enter');
    await page.waitForFunction(() => document.getElementById('synonymResults').textContent.startsWith('Could not'));
    assert.equal(await line(page), 'Could not open the thesaurus. Close and reopen Quillbrook, then try again.');
  } finally {
    rig.server.serveAgain('/ext/thesaurus.json');
  }
  await page.press('#txtSynonymInput', 'Enter');
  await pillsShown(page);
  assert.ok((await pills(page)).includes('glad'));
  await closePanel(page);
});
