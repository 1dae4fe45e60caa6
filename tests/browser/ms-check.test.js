'use strict';
// The whole manuscript's checks in Chromium with the fake shell: a book of
// three tracked documents (one empty) and one no longer tracked, read one
// after another with the status following each step; what could not be read
// is "Not included" with its why; the kept check is drawn, and again from
// storage after a reload; a title that looks like markup is only text; with
// every document unticked there is nothing to check; a document taken out of
// the manuscript after a check is a plain name.

const test = require('node:test');
const assert = require('node:assert/strict');
const { rigForFile, openPanel, closePanel, pagesDoc, pagesFiles, docKeyOf, recordKeyOf, dayKey, shotPath } = require('./rig.js');
const { bookText } = require('./checks-book.js');

const rig = rigForFile(test);

const MARKUP = '<img src=x onerror=alert(1)>';
const ONE = pagesDoc('/books/one.pages', 'Chapter 1');
const TWO = pagesDoc('/books/two.pages', MARKUP);
const THREE = pagesDoc('/books/three.pages', 'Chapter 3');
const LOST = pagesDoc('/books/lost.pages', 'lost');

// Every read_document's start and end, in the page's own time order.
function logReads() {
  window.__reads = [];
  window.__readsPending = 0;
  const shell = window.__QB_SHELL__;
  const invoke = shell.invoke.bind(shell);
  shell.invoke = (name, args) => {
    if (name !== 'read_document') return invoke(name, args);
    const path = args && args.path;
    window.__reads.push(['start', path]);
    window.__readsPending++;
    const done = () => {
      window.__readsPending--;
      window.__reads.push(['end', path]);
    };
    return invoke(name, args).then((v) => {
      done();
      return v;
    }, (e) => {
      done();
      throw e;
    });
  };
  window.__statuses = [];
  new MutationObserver(() => {
    const el = document.getElementById('msCheckStatus');
    if (el && el.textContent && window.__statuses[window.__statuses.length - 1] !== el.textContent) window.__statuses.push(el.textContent);
  }).observe(document, { subtree: true, childList: true, characterData: true });
}

function config() {
  const yesterday = dayKey(-1);
  return {
    documents: [ONE, TWO, THREE], active: ONE.path, nativeAreas: true,
    files: {
      [ONE.path]: pagesFiles(ONE.path, ONE.name, 0),
      [TWO.path]: { kind: 'pages', path: TWO.path, name: TWO.name, text: 'She walked slowly home.\nThe end of it all came quietly.' },
      [THREE.path]: { kind: 'pages', path: THREE.path, name: THREE.name, text: '' },
    },
    reads: { [TWO.path]: { delay: 400 }, [THREE.path]: { delay: 400 } },
    local: {
      walkthroughSeen: true,
      manuscripts: [{ id: 'ms1', name: 'The Harbour', reminders: [], docKeys: [docKeyOf(ONE), docKeyOf(TWO), docKeyOf(THREE), docKeyOf(LOST)] }],
      [recordKeyOf(ONE)]: { mode: 'edit', docTitle: ONE.name, history: { [yesterday]: 600 } },
      [recordKeyOf(TWO)]: { docTitle: MARKUP, history: { [yesterday]: 11 } },
      [recordKeyOf(THREE)]: { docTitle: THREE.name, history: { [yesterday]: 0 } },
    },
  };
}

const boxOpen = async (page) => {
  await page.waitForSelector('#msCheckBox:not([hidden])', { timeout: 20000 });
  await page.evaluate(() => {
    document.getElementById('msCheckBox').open = true;
  });
};

test('a manuscript is read one document after another, checked as one book, kept, and drawn again after a reload', async () => {
  const setup = config();
  setup.files[ONE.path] = { kind: 'pages', path: ONE.path, name: ONE.name, text: bookText() };
  const page = await openPanel(rig, setup, { before: (p) => p.addInitScript(logReads) });
  try {
    await boxOpen(page);
    assert.equal(await page.textContent('#msCheckBox summary'), 'The whole manuscript: The Harbour');
    // Guessed from the numbers in the titles (the markup's "1" among them), then the others as they were.
    const titles = await page.$$eval('#msCheckOrder li label', (els) => els.map((e) => e.textContent.trim()));
    assert.deepEqual(titles, ['Chapter 1', MARKUP, 'Chapter 3', 'lost.pages']);
    await page.waitForFunction(() => !proseBusy && textForKeys() !== null && window.__readsPending === 0, null, { timeout: 20000 });
    await page.evaluate(() => {
      window.__reads.length = 0;
    });
    await page.click('#btnMsCheck');
    await page.waitForSelector('#msCheckResults .ms-summary', { timeout: 30000 });

    // One read at a time: each starts only once the one before has answered.
    // The open document's text comes from the panel (other cards may read it
    // again meanwhile, which is theirs).
    const reads = (await page.evaluate(() => window.__reads)).filter(([, path]) => path !== ONE.path);
    assert.deepEqual(reads.map(([what, path]) => `${what} ${path}`), [
      `start ${TWO.path}`, `end ${TWO.path}`, `start ${THREE.path}`, `end ${THREE.path}`, `start ${LOST.path}`, `end ${LOST.path}`,
    ]);
    const statuses = await page.evaluate(() => window.__statuses);
    assert.deepEqual(statuses.filter((s) => s.startsWith('Reading')), [
      'Reading 1 of 4: Chapter 1\u2026', `Reading 2 of 4: ${MARKUP}\u2026`, 'Reading 3 of 4: Chapter 3\u2026', 'Reading 4 of 4: lost.pages\u2026',
    ]);
    assert.match(statuses[statuses.length - 1], /^Checking [\d,]+ words\u2026$/);

    const summary = await page.textContent('#msCheckResults .ms-summary');
    assert.match(summary, /^2 documents, [\d,]+ words, checked .+ \(\d+\.\d s\)\.$/);
    // The empty one is still in the manuscript (a link); the untracked one is not there (plain).
    assert.equal(await page.textContent('#msCheckResults .ms-left'), 'Not included: Chapter 3 (it\u2019s empty); lost.pages (not-tracked).');
    assert.ok(await page.$('#msCheckResults .ms-left button[data-ms-open]'));
    assert.equal((await page.$$('#msCheckResults .ms-left button[data-ms-open]')).length, 1);
    // The title that looks like markup is text, nowhere an element.
    assert.equal(await page.$$eval('#msCheckBox img', (els) => els.length), 0);
    assert.ok((await page.$$eval('#msCheckResults .ms-table button', (els) => els.map((e) => e.textContent))).includes(MARKUP));
    const kept = await page.evaluate(() => window.__fakeShell.local().msCheck_ms1);
    assert.deepEqual(kept.order, [docKeyOf(ONE), docKeyOf(TWO), docKeyOf(THREE), docKeyOf(LOST)]);
    assert.deepEqual(kept.docs.map((d) => d.docKey), [docKeyOf(ONE), docKeyOf(TWO)]);
    assert.equal(kept.docs[1].words, 11);
    assert.equal(kept.docs[1].dialoguePct, null);
    assert.equal(await page.evaluate(() => window.__fakeShell.local().manuscripts[0].checkOrderSet), true);
    await page.screenshot({ path: shotPath('ms-check'), fullPage: true });

    // Drawn again from storage after a reload.
    await page.reload();
    await boxOpen(page);
    await page.waitForFunction((s) => {
      const el = document.querySelector('#msCheckResults .ms-summary');
      return el && el.textContent === s;
    }, summary, { timeout: 20000 });
    assert.equal(await page.textContent('#btnMsCheck'), 'Check the whole manuscript again');

    // Every document unticked: nothing to check.
    for (let i = 0; i < 4; i++) {
      await page.click('#msCheckOrder input[type="checkbox"]:checked');
      await page.waitForFunction((n) => document.querySelectorAll('#msCheckOrder input:checked').length === n, 3 - i);
    }
    assert.equal(await page.isDisabled('#btnMsCheck'), true);
    assert.deepEqual((await page.evaluate(() => window.__fakeShell.local().manuscripts[0].checkSkip)).length, 4);

    // The markup-titled document taken out of the manuscript: a plain name in the kept check.
    const local = JSON.parse(page.nativeAreas.local);
    local.manuscripts[0].docKeys = local.manuscripts[0].docKeys.filter((k) => k !== docKeyOf(TWO));
    page.nativeAreas.local = JSON.stringify(local);
    await page.reload();
    await boxOpen(page);
    await page.waitForSelector('#msCheckResults .ms-table', { timeout: 20000 });
    const plain = await page.$$eval('#msCheckResults .ms-table span.ms-doc', (els) => els.map((e) => e.textContent));
    assert.deepEqual(plain, [MARKUP]);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});
