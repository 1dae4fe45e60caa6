'use strict';
// The Places and Glossary cards in Chromium with the fake shell: the Places
// scan's statuses and the chapter grid, where each chapter is set by hand,
// by Quillbrook and as no place; a glossary answer from the worker for a text
// that changed meanwhile is dropped; three glossary changes half a second
// apart check the book once, 1.5 s after the last; rare words once the
// dictionary answers; a meaning made of markup shows as text.

const test = require('node:test');
const assert = require('node:assert/strict');
const { rigForFile, openPanel, closePanel, countShown, pagesDoc, recordKeyOf, dayKey, shotPath } = require('./rig.js');

const rig = rigForFile(test);
const BOOK = pagesDoc('/books/harbour.pages', 'Harbour');
// 34 words, then 24: Harrowgate and the Crown in the first chapter, Kestrel in the second.
const ONE = 'Chapter One\nTeodora walked down to Harrowgate before the rain. She waited in Harrowgate all morning. '
  + 'Later she sat at the Crown with Brannock. In Harrowgate the bells rang. They ate at the Crown.';
const TWO = 'Chapter Two\nThey rode out to Kestrel. In Kestrel the wind blew hard. They camped in Kestrel that night. '
  + 'Teodora thought of the Crown.';
const GLOSS = '\nThe vrelnik lamp shone. The zoquath swam by. A vrelnik is old. The zoquath slept.';

function shell(text, total) {
  return {
    documents: [BOOK], active: BOOK.path,
    files: { [BOOK.path]: { kind: 'pages', path: BOOK.path, name: BOOK.name, text } },
    local: {
      walkthroughSeen: true,
      [recordKeyOf(BOOK)]: {
        mode: 'edit', history: { [dayKey(-1)]: total },
        chapterMarkers: [
          { id: 'mk1', type: 'chapter', label: 'Chapter One', wordCount: 34, source: 'heading', date: '2024-05-01' },
          { id: 'mk2', type: 'chapter', label: 'Chapter Two', wordCount: total, toEnd: true, source: 'heading', date: '2024-05-01' },
        ],
      },
    },
  };
}

const stored = (page) => page.evaluate((key) => window.__fakeShell.local()[key], recordKeyOf(BOOK));
const textRead = (page) => page.waitForFunction(() => textForKeys() !== null && !proseBusy, null, { timeout: 20000 });

test('Places: the scan\u2019s statuses, ticks, the grid and where each chapter is set', async () => {
  const page = await openPanel(rig, shell(`${ONE}\n${TWO}`, 58));
  try {
    await countShown(page, '58');
    await textRead(page);
    await page.waitForSelector('#placesBody .places-found');
    assert.equal(await page.textContent('#placesBody .empty-note'), 'Scan places to find them, or add one below.');
    await page.click('#btnScanPlaces');
    await page.waitForFunction(() => document.getElementById('lblPlacesStatus').textContent === 'Found 3 place names.');
    assert.equal(await page.isDisabled('#btnScanPlaces'), false);
    const found = () => page.$$eval('#placesBody .places-ticks label', (els) => els.map((l) => [l.querySelector('.places-name').textContent,
      l.querySelector('.places-count').textContent, l.querySelector('input').checked]));
    assert.deepEqual(await found(), [['Harrowgate', '3\u00d7', false], ['Kestrel', '3\u00d7', false], ['Crown', '2\u00d7', false]]);
    assert.equal(await page.textContent('#placesBody .empty-note'), 'Tick your places under Places found below, or add one.');
    const scan = (await stored(page)).lastCharacterScanResult;
    assert.deepEqual(scan.places, [{ name: 'Harrowgate', count: 3 }, { name: 'Kestrel', count: 3 }, { name: 'Crown', count: 2 }]);
    assert.ok(scan.placesAt > 0);

    await page.check('#placesBody .places-ticks li:nth-child(1) input');
    await page.check('#placesBody .places-ticks li:nth-child(2) input');
    await page.waitForSelector('#placesBody .places-grid');
    const grid = await page.$eval('#placesBody .places-grid', (g) => ({
      columns: g.style.gridTemplateColumns,
      cells: [...g.querySelectorAll('.places-cell')].map((c) => [c.textContent, c.title]),
      heads: [...g.querySelectorAll('.places-col')].map((c) => [c.textContent, c.title]),
    }));
    assert.equal(grid.columns, 'minmax(70px, 1.6fr) repeat(2, minmax(14px, 1fr)) auto');
    assert.deepEqual(grid.heads, [['1', 'Chapter One'], ['2', 'Chapter Two']]);
    assert.deepEqual(grid.cells, [['\u25cf', 'Chapter One: 3'], ['\u00b7', ''], ['\u00b7', ''], ['\u25cf', 'Chapter Two: 3']]);
    assert.deepEqual((await stored(page)).trackedPlaces, ['Harrowgate', 'Kestrel']);

    // Where each chapter is set: each names its own place.
    await page.click('#placesBody [data-fold="chapters"] .nb-fold-head');
    const selects = '#placesBody [data-fold="chapters"] select';
    const firsts = () => page.$$eval(selects, (els) => els.map((s) => [s.options[0].textContent, s.title]));
    const firstIs = (i, text) => page.waitForFunction(([n, t]) => {
      const s = document.querySelectorAll('#placesBody [data-fold="chapters"] select')[n];
      return s && s.options[0].textContent === t;
    }, [i, text]);
    assert.deepEqual(await firsts(), [
      ['Harrowgate', 'Named in this chapter. Pick another place to change it.'],
      ['Kestrel', 'Named in this chapter. Pick another place to change it.'],
    ]);
    await page.selectOption(`${selects} >> nth=0`, 'Kestrel');
    await firstIs(0, 'Kestrel');
    assert.deepEqual((await stored(page)).placeDetails.set, { 'Chapter One': 'Kestrel' });
    assert.deepEqual(await page.$$eval(selects, (els) => [...els[0].options].map((o) => o.textContent)),
      ['Kestrel', 'Quillbrook\u2019s answer', 'Harrowgate', 'Kestrel', 'No place']);
    assert.equal((await firsts())[0][1], 'You set this by hand. Pick another place to change it.');
    assert.equal(await page.isVisible(selects), true, 'the section stays open');
    await page.selectOption(`${selects} >> nth=0`, 'auto');
    await firstIs(0, 'Harrowgate');
    await page.selectOption(`${selects} >> nth=1`, 'none');
    await firstIs(1, 'No place');
    assert.deepEqual((await stored(page)).placeDetails.set, { 'Chapter Two': 'none' });
    await page.screenshot({ path: shotPath('places-card'), fullPage: true });
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('Glossary: an old worker answer is dropped, rare words come with the dictionary, one check run after quick changes, markup as text', async () => {
  const page = await openPanel(rig, shell(`${ONE}\n${TWO}${GLOSS}`, 73), { before: (p) => p.clock.install(), isolated: true });
  try {
    await countShown(page, '73');
    await textRead(page);
    // The dictionary answers only when the test says so; the worker's found words are held, the
    // card's reading of its glossary (uses, meanings, uncommon words) is made at once.
    await page.evaluate(async () => {
      // A reading of the real dictionary already asked is let finish first, so it cannot land after the reset.
      if (glossaryDictLoading) await glossaryDictLoading;
      window.__dictionary = [];
      window.loadThesaurus = () => new Promise((resolve) => window.__dictionary.push(resolve));
      window.__held = [];
      window.proseAway = (name, msg, makeHere) => new Promise((resolve) => {
        if (name === 'glossary-card') resolve(makeHere());
        else window.__held.push({ name, msg, resolve });
      });
      // What the card asked before (of the real workers and the real dictionary) is not waited for.
      glossaryUsesJob = null;
      glossaryDict = null;
      glossaryRare = null;
    });
    await page.click('#btnPlan');
    await page.waitForSelector('#glossaryBody [data-fold="rare"]');
    assert.equal(await page.textContent('#glossaryBody [data-fold="rare"] .nb-fold-head'), 'Rare words (\u2026)');
    assert.equal(await page.textContent('#glossaryBody [data-fold="rare"] .setting-note'), 'Checking them against the dictionary\u2026');
    await page.evaluate(() => window.__dictionary[0]({ has: () => false }));
    await page.waitForFunction(() => !/\u2026/.test(document.querySelector('#glossaryBody [data-fold="rare"] .nb-fold-head').textContent));
    const rare = await page.$$eval('#glossaryBody [data-fold="rare"] .glossary-word', (els) => els.map((e) => e.textContent));
    assert.ok(rare.includes('vrelnik') && rare.includes('zoquath'), rare.join(', '));

    // A worker answer for a text that changed meanwhile is dropped; for the same text it is taken.
    const answer = (changeText) => page.evaluate(async (change) => {
      glossaryLists = null;
      glossaryJob = null;
      window.__held = [];
      const text = lastProseText;
      glossaryAway();
      if (change) lastProseText = text + ' Later.';
      window.__held[0].resolve({ checksVersion: PROSE_CHECKS_VERSION, found: [{ word: 'Zephyrine', count: 9, start: 0 }] });
      await new Promise((r) => setTimeout(r, 0));
      renderGlossary();
      const shown = document.getElementById('glossaryBody').textContent.includes('Zephyrine');
      lastProseText = text;
      return shown;
    }, changeText);
    assert.equal(await answer(true), false);
    assert.equal(await answer(false), true);

    // Three changes half a second apart: one check run, 1.5 s after the last.
    await page.clock.pauseAt(Date.now() + 1000);
    const runs = await page.evaluate(() => proseRunSeq);
    for (const word of ['Brannock', 'Teodora', 'Kestrel']) {
      await page.fill('#glossaryBody .glossary-add input', word);
      await page.click('#glossaryBody .glossary-add button');
      await page.clock.runFor(500);
    }
    await page.clock.runFor(900);
    assert.equal(await page.evaluate(() => proseRunSeq), runs);
    await page.clock.runFor(200);
    assert.equal(await page.evaluate(() => proseRunSeq), runs + 1);
    assert.deepEqual((await stored(page)).glossary.map((e) => e.word), ['Brannock', 'Teodora', 'Kestrel']);

    await page.clock.resume();
    await page.click('#glossaryBody [data-fold="paste"] .nb-fold-head');
    await page.fill('#glossaryBody .glossary-paste', 'Glimmer: <b>x</b>\nskiff \u2013 a small boat');
    await page.click('#glossaryBody [data-fold="paste"] .nb-fold-body button');
    await page.waitForFunction(() => document.querySelector('#glossaryBody .glossary-paste').value === '');
    await page.waitForFunction(() => !/\u2026/.test(document.querySelector('#glossaryBody .glossary-entries').textContent));
    const entries = await page.$$eval('#glossaryBody .glossary-entry .nb-fold-head', (els) => els.map((e) => e.textContent));
    assert.ok(entries.includes('Glimmernot in the book yet\u2713 Yours'), entries.join(' | '));
    assert.ok(entries.includes('skiffnot in the book yet\u2713 Yours'), entries.join(' | '));
    await page.click('#glossaryBody .glossary-entry[data-word="Glimmer"] .nb-fold-head');
    assert.equal(await page.inputValue('#glossaryBody .glossary-entry[data-word="Glimmer"] textarea'), '<b>x</b>');
    assert.equal(await page.$('#glossaryBody b'), null);
    const kept = (await stored(page)).glossary.find((e) => e.word === 'Glimmer');
    assert.deepEqual([kept.def, kept.accepted], ['<b>x</b>', true]);
    await page.screenshot({ path: shotPath('glossary-card'), fullPage: true });
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});
