'use strict';
// Grammar and the Spell check in Chromium, their data read from the page's
// own origin by the checks workers and by the page: a data file the program
// does not have (the rig answers 404) makes the check "Not checked: …", with
// no "none found" line, the reason in its body and Scan again; with the file
// there again, Scan again shows the check's findings. The notices open in the
// panel's dialog as text.

const test = require('node:test');
const assert = require('node:assert/strict');
const { rigForFile, openPanel, closePanel, shotPath } = require('./rig.js');
const { BOOK, bookText, onEdit, reportShown } = require('./checks-book.js');

const rig = rigForFile(test);
const SLIPS = 'They was late. He recieved the letter.';
const TEXT = `${bookText()}\n${SLIPS}`;

async function open() {
  const page = await openPanel(rig, onEdit({ files: { [BOOK.path]: { kind: 'pages', path: BOOK.path, name: BOOK.name, text: TEXT } } }));
  await reportShown(page);
  return page;
}

// The verdict of a check's row in the proofing pass, once its late part is in.
async function verdictOf(page, check) {
  await page.evaluate(() => {
    if (proseView.pass !== 5) {
      proseView.pass = 5;
      setProseScope();
    }
  });
  const verdict = `#analysisResults .pa-row[data-row="${check}"] .pa-verdict`;
  await page.waitForFunction((sel) => {
    const el = document.querySelector(sel);
    return el && !/^Checking for /.test(el.textContent);
  }, verdict, { timeout: 60000 });
  return page.textContent(verdict);
}

async function openRow(page, check) {
  const body = `#pa-detail-${check}`;
  if (!await page.$(body)) await page.click(`#analysisResults .pa-row[data-row="${check}"] .pa-row-head`);
  await page.waitForSelector(body);
  return page.textContent(body);
}

const CASES = [
  { check: 'grammar', file: '/ext/grammar/rules-en.json', none: 'No grammar slips found.', found: /^\d+ possible slips?$/, key: 'was \u2192 were' },
  { check: 'spellCheck', file: '/ext/spell/words-en.txt', none: 'No typos found.', found: /^1 possible typo$/, key: 'recieved \u2192 received' },
];

for (const c of CASES) {
  test(`${c.check}: with ${c.file} missing it is not checked and says why; there again, Scan again finds its slips`, async () => {
    rig.server.hide(c.file);
    let page;
    try {
      page = await open();
      const verdict = await verdictOf(page, c.check);
      assert.match(verdict, /^Not checked: /);
      const body = await openRow(page, c.check);
      assert.ok(body.includes(verdict.replace(/^Not checked: /, '')), body);
      assert.ok(!body.includes(c.none), body);
      assert.equal(await page.$(`#analysisResults .pa-row[data-row="${c.check}"] .pa-eye`), null);
      if (c.check === 'grammar') await page.screenshot({ path: shotPath('grammar-not-checked') });

      rig.server.serveAgain(c.file);
      await page.click(`#pa-detail-${c.check} button[data-action="scan-again"]`);
      await page.waitForFunction((check) => {
        const report = proseStoredReport();
        return report && report[check] && typeof report[check].total === 'number';
      }, c.check, { timeout: 60000 });
      assert.match(await verdictOf(page, c.check), c.found);
      assert.ok((await openRow(page, c.check)).includes(c.key));
      // The only errors: the missing file's, as the browser (and the page, when it read its own copy) logged it.
      assert.ok(page.problems.every((p) => /could not be read|status of 404/.test(p)), page.problems.join('\n'));
    } finally {
      rig.server.serveAgain(c.file);
      if (page) await closePanel(page);
    }
  });
}

test('Grammar\'s rules line opens their notice and licence as text; the Spell check\'s its list\'s notice', async () => {
  const page = await open();
  try {
    await verdictOf(page, 'grammar');
    await openRow(page, 'grammar');
    await page.click('#pa-detail-grammar button[data-action="notice"]');
    await page.waitForSelector('.pa-dialog .pa-dialog-text');
    const names = await page.$$eval('.pa-dialog .pa-dialog-name', (els) => els.map((e) => e.textContent));
    assert.deepEqual(names, ['NOTICE.txt', 'LICENSE-LGPL-2.1.txt']);
    const texts = await page.$$eval('.pa-dialog .pa-dialog-text', (els) => els.map((e) => e.textContent));
    assert.match(texts[0], /LanguageTool/);
    assert.match(texts[1], /GNU LESSER GENERAL PUBLIC LICENSE/);
    await page.screenshot({ path: shotPath('grammar-notice') });
    await page.keyboard.press('Escape');
    await page.waitForSelector('.pa-dialog', { state: 'detached' });

    await verdictOf(page, 'spellCheck');
    await openRow(page, 'spellCheck');
    await page.click('#pa-detail-spellCheck button[data-action="notice"]');
    await page.waitForSelector('.pa-dialog .pa-dialog-text');
    assert.deepEqual(await page.$$eval('.pa-dialog .pa-dialog-name', (els) => els.map((e) => e.textContent)), ['NOTICE.txt']);
    assert.match(await page.textContent('.pa-dialog .pa-dialog-text'), /SCOWL/);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});
