'use strict';
// The questions after an ignore, in Chromium with the fake shell and a fake
// maker's site on 127.0.0.1: "Not a slip?" offers the finding's sentence with
// "No thanks" focused (Enter sends nothing), sends exactly one report with
// its keys after "Send it", never asks about a line of dialogue, and says so
// when the site can't be reached (the finding stays ignored); "Your own
// word?" adds the word and its meaning to the book's Glossary. Grammar and
// the Spell check have their own issues; stand-ins give their findings here.

const test = require('node:test');
const assert = require('node:assert/strict');
const { rigForFile, openPanel, closePanel, recordKeyOf, shotPath } = require('./rig.js');
const { startFakeSite, downSiteUrl } = require('../support/fake-site.js');
const { BOOK, bookText, onEdit, reportShown, barReads } = require('./checks-book.js');

const rig = rigForFile(test);
let site;
test.before(async () => {
  site = await startFakeSite();
});
test.after(async () => {
  if (site) await site.close();
});

const SLIPS = [
  'Me and him was late to the quay.',
  'Then the boats was gone from the harbour.',
  '\u201cMe and him was late,\u201d she said.',
];
const TEXT = `${bookText()}\n${SLIPS.join(' ')}\nThe Quennick rose over the breakwater.`;

// Stand-ins for the two checks' findings: "X was" in each slip, and "Quennick".
async function standIns(page) {
  await page.evaluate(() => {
    const each = (text, re, make) => [...text.matchAll(re)].map((m) => ({ start: m.index, end: m.index + m[0].length, ...make(m[0]) }));
    window.grammarFindings = (text) => each(text, /\b(?:him|boats) was\b/g, () => ({ keys: ['WAS_AGREE'], rule: 'WAS_AGREE' }));
    window.spellCheckFindings = (text) => each(text, /Quennick/g, (w) => ({ keys: [w.toLowerCase()] }));
  });
}

async function open(siteUrl) {
  const page = await openPanel(rig, onEdit({ siteUrl, files: { [BOOK.path]: { kind: 'pages', path: BOOK.path, name: BOOK.name, text: TEXT } } }));
  await reportShown(page);
  await standIns(page);
  return page;
}

const step = (page, check) => page.evaluate((id) => jumpToFinding(id, ALL_FINDINGS, null, false), check);
const dialogTitle = (page) => page.textContent('.pa-dialog .pa-dialog-title');
const dialogButton = (page, label) => page.click(`.pa-dialog button:text-is("${label}")`);
const slipReports = () => site.requestsTo('api/slips/').filter((r) => r.method === 'POST');

test('"Not a slip?": Enter sends nothing, "Send it" sends one report, dialogue is never offered', async () => {
  site.reset();
  const page = await open(site.url);
  try {
    await step(page, 'grammar');
    await barReads(page, '1 of 3');
    await page.click('#findingBar [data-nav="ignore"]');
    await page.waitForSelector('.pa-dialog');
    assert.equal(await dialogTitle(page), 'Not a slip? Tell us it\u2019s wrong');
    assert.equal(await page.textContent('.pa-dialog-quote'), `\u201c${SLIPS[0]}\u201d`);
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'No thanks');
    await page.screenshot({ path: shotPath('not-a-slip') });
    await page.keyboard.press('Enter');
    await page.waitForSelector('.pa-dialog', { state: 'detached' });

    await barReads(page, '1 of 2');
    await page.click('#findingBar [data-nav="ignore"]');
    await page.waitForSelector('.pa-dialog');
    await dialogButton(page, 'Send it');
    await page.waitForFunction(() => document.querySelector('.pa-dialog-title').textContent === 'Sent \u2013 thank you');
    assert.equal(slipReports().length, 1);
    assert.deepEqual(JSON.parse(slipReports()[0].body), {
      action: 'send', check: 'grammar', rule: 'WAS_AGREE', sentence: SLIPS[1], word: 'boats was', app: 'desktop', version: '6.6.0',
    });
    await dialogButton(page, 'Close');

    // The last one is a character's line: ignored without a question; the bar goes.
    await barReads(page, '1 of 1');
    await page.click('#findingBar [data-nav="ignore"]');
    await page.waitForFunction(() => document.getElementById('findingBar').hidden);
    await page.waitForTimeout(300);
    assert.equal(await page.$('.pa-dialog'), null);
    assert.equal(slipReports().length, 1);
    assert.equal((await page.evaluate(() => window.__fakeShell.local().proseIgnores)).here.grammar.length, 3);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('"Not a slip?" with the site down leaves the finding ignored and says so; "Don\u2019t ask again" holds', async () => {
  const page = await open(await downSiteUrl());
  try {
    await step(page, 'grammar');
    await barReads(page, '1 of 3');
    await page.click('#findingBar [data-nav="ignore"]');
    await dialogButton(page, 'Send it');
    await page.waitForFunction(() => document.querySelector('.pa-dialog-title').textContent === 'Couldn\u2019t send it');
    assert.equal(await page.textContent('.pa-dialog p'), 'Quillbrook couldn\u2019t be reached just now. It\u2019s still ignored here.');
    await page.keyboard.press('Escape');
    await page.waitForSelector('.pa-dialog', { state: 'detached' });
    assert.equal((await page.evaluate(() => window.__fakeShell.local().proseIgnores)).here.grammar.length, 1);
    // "Don't ask again" is kept, and then nothing is asked.
    await barReads(page, '1 of 2');
    await page.click('#findingBar [data-nav="ignore"]');
    await dialogButton(page, 'Don\u2019t ask again');
    await page.waitForSelector('.pa-dialog', { state: 'detached' });
    assert.equal(await page.evaluate(() => window.__fakeShell.local().grammarSendNever), true);
    await page.evaluate((slip) => {
      const start = findingText().indexOf(slip);
      return grammarSendAsk({ start, end: start + slip.length });
    }, 'him was');
    await page.waitForTimeout(200);
    assert.equal(await page.$('.pa-dialog'), null);
  } finally {
    await closePanel(page);
  }
});

test('"Your own word?" adds the word and its meaning to the Glossary', async () => {
  const page = await open(site.url);
  try {
    await step(page, 'spellCheck');
    await barReads(page, '1 of 1');
    await page.click('#findingBar [data-nav="ignore"]');
    await page.waitForSelector('.pa-dialog');
    assert.equal(await dialogTitle(page), 'Your own word?');
    assert.equal(await page.textContent('.pa-dialog p'), 'Add \u201cQuennick\u201d to the Glossary, and the Spell check leaves it alone in this book.');
    await dialogButton(page, 'Add it');
    await page.waitForFunction(() => document.querySelector('.pa-dialog-title').textContent === 'Added');
    await page.fill('.pa-dialog-input', '  a river spirit  ');
    await dialogButton(page, 'Save');
    await page.waitForFunction(() => document.querySelector('.pa-dialog-title').textContent === 'Saved');
    assert.equal(await page.textContent('.pa-dialog p'), '\u201cQuennick\u201d and its meaning are in the Glossary.');
    await page.waitForFunction((key) => {
      const record = window.__fakeShell.local()[key];
      return record && Array.isArray(record.glossary) && record.glossary.length === 1;
    }, recordKeyOf(BOOK));
    const record = await page.evaluate((key) => window.__fakeShell.local()[key], recordKeyOf(BOOK));
    assert.deepEqual(record.glossary, [{ word: 'Quennick', def: 'a river spirit', accepted: true, also: [] }]);
    // Asked again for a word now in the Glossary: not asked.
    await page.evaluate(() => spellOwnAsk({ word: 'quennick' }));
    await dialogButton(page, 'Close');
    await page.waitForTimeout(200);
    assert.equal(await page.$('.pa-dialog'), null);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});
