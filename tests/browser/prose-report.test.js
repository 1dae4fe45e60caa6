'use strict';
// The checks report card in Chromium with the fake shell, over a real check
// of a short book: passes and scopes switch and are kept, a row opens and
// closes from the keyboard and keeps the focus, a folded Full pass group stays
// folded when the panel opens again, a stored report shows with its note
// before the text is read, and a heading made of markup shows as text. Leaves
// a picture of the report in the screenshots folder.

const test = require('node:test');
const assert = require('node:assert/strict');
const { rigForFile, openPanel, closePanel, recordKeyOf, dayKey, shotPath } = require('./rig.js');
const { BOOK, onEdit, reportShown } = require('./checks-book.js');
const { checksReport } = require('../panel/fixtures/checks-report.js');

const rig = rigForFile(test);
const MARKUP = '<img src=x onerror="window.__pwned = true">';

const heading = (page) => page.textContent('#analysisResults .pa-heading');
const pressed = (page, selector) => page.$$eval(`#analysisResults ${selector}[aria-pressed="true"]`, (els) => els.map((e) => e.textContent));
const storedView = (page) => page.evaluate(() => window.__fakeShell.local().proseView);

test('the passes and the scope switch, and the view is kept', async () => {
  const page = await openPanel(rig, onEdit());
  try {
    await reportShown(page);
    assert.equal(await heading(page), 'Pass 1 of 5 \u00b7 Structure');
    assert.deepEqual(await pressed(page, '.pa-seg'), ['Book']);
    await page.click('#analysisResults .pa-pass[data-pass="4"]');
    await page.waitForFunction(() => document.querySelector('.pa-heading').textContent === 'Pass 4 of 5 \u00b7 Words');
    assert.deepEqual(await pressed(page, '.pa-pass'), ['4']);
    assert.match(await page.textContent('.pa-numbers'), /^\d+ words \u00b7 \d+ sentences \u00b7 avg \d+\.\d words\/sentence \u00b7 about 2 min to read$/);
    // Rows by light, worst first; Dated or hurtful words (off until turned on) last.
    const rows = await page.$$eval('#analysisResults .pa-rows > .pa-row', (els) => els.map((e) => e.dataset.row));
    const lights = await page.$$eval('#analysisResults .pa-rows > .pa-row .pa-dot', (els) => els.map((e) => e.getAttribute('aria-label') || 'off'));
    const rank = { 'needs work': 0, 'could be better': 1, good: 2, 'nothing to judge': 3, off: 5 };
    const ranks = lights.map((l) => rank[l]);
    assert.deepEqual(ranks, [...ranks].sort((a, b) => a - b), lights.join(', '));
    assert.ok(ranks[0] < 2, 'something to look at in this book');
    assert.equal(rows[rows.length - 1], 'inclusive');

    await page.click('#analysisResults .pa-seg[data-kind="today"]');
    await page.waitForFunction(() => document.querySelector('.pa-seg[data-kind="today"]').getAttribute('aria-pressed') === 'true');
    assert.ok((await page.textContent('#analysisResults .pa-scope')).includes('Nothing written or changed today yet'));
    assert.deepEqual(await storedView(page), { pass: 4, scope: 'today', c: 0, s: 0, back: 4 });

    await page.click('#analysisResults .pa-pass[data-pass="full"]');
    await page.waitForFunction(() => document.querySelector('.pa-heading').textContent.startsWith('Full pass'));
    assert.deepEqual(await pressed(page, '.pa-seg'), ['Book']);
    // Today on Full pass goes back to the last pass used.
    await page.click('#analysisResults .pa-seg[data-kind="today"]');
    await page.waitForFunction(() => document.querySelector('.pa-heading').textContent === 'Pass 4 of 5 \u00b7 Words');
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('a row opens and closes with the keyboard and keeps the focus', async () => {
  const page = await openPanel(rig, onEdit({}, { proseView: { pass: 4 } }));
  try {
    await reportShown(page);
    const head = '#analysisResults .pa-row-head[data-row="adverbs"]';
    await page.focus(head);
    await page.keyboard.press('Enter');
    await page.waitForFunction((s) => document.querySelector(s).getAttribute('aria-expanded') === 'true', head);
    assert.ok(await page.isVisible('#pa-detail-adverbs'));
    assert.ok((await page.textContent('#pa-detail-adverbs')).includes('What it is, and how to fix it \u2192'));
    assert.equal(await page.evaluate(() => document.activeElement.dataset.row), 'adverbs');
    await page.keyboard.press(' ');
    await page.waitForFunction((s) => document.querySelector(s).getAttribute('aria-expanded') === 'false', head);
    assert.equal(await page.$('#pa-detail-adverbs'), null);
    assert.equal(await page.evaluate(() => document.activeElement.dataset.row), 'adverbs');
    // The check's page opens outside the panel, on the maker's site.
    await page.keyboard.press('Enter');
    assert.equal(await page.getAttribute('#pa-detail-adverbs a.pa-page', 'href'), 'https://quillbrook.invalid/checks/adverbs/?from=app-check&app=desktop');
    assert.equal(await page.getAttribute('#pa-detail-adverbs a.pa-page', 'target'), '_blank');
    // Ignoring the check moves it last; showing it again brings it back.
    await page.click('#pa-detail-adverbs [data-action="ignore-check"]');
    await page.waitForSelector('.pa-row-ignored[data-row="adverbs"]');
    assert.deepEqual((await page.evaluate(() => window.__fakeShell.local().proseIgnores)).checks, ['adverbs']);
    await page.click('.pa-row-ignored[data-row="adverbs"] [data-action="restore-check"]');
    await page.waitForSelector('.pa-row-head[data-row="adverbs"]');
    assert.deepEqual(page.problems, []);
    await page.screenshot({ path: shotPath('checks-report'), fullPage: true });
  } finally {
    await closePanel(page);
  }
});

test('a Full pass group folded stays folded when the panel opens again', async () => {
  const config = onEdit({}, { proseView: { pass: 'full' } });
  const page = await openPanel(rig, config);
  let local;
  try {
    await reportShown(page);
    await page.click('#analysisResults .pa-group-head[data-group="words"]');
    await page.waitForFunction(() => document.querySelector('.pa-group[data-group="words"]').classList.contains('pa-folded'));
    assert.match(await page.textContent('.pa-group[data-group="words"] .pa-group-sum'), /need|could be better|good/);
    local = await page.evaluate(() => window.__fakeShell.local());
    assert.deepEqual(local.proseGroupsClosed, ['words']);
  } finally {
    await closePanel(page);
  }
  const again = await openPanel(rig, { ...config, local });
  try {
    await reportShown(again);
    assert.equal(await again.getAttribute('.pa-group-head[data-group="words"]', 'aria-expanded'), 'false');
    assert.equal(await again.getAttribute('.pa-group-head[data-group="sentences"]', 'aria-expanded'), 'true');
  } finally {
    await closePanel(again);
  }
});

test('a stored report shows as the whole book\'s with its note until the text is read; a check without its entry is not rated', async () => {
  const cases = [
    ['as stored', () => {}, '12 adverbs, aim for 10 or fewer'],
    ['the adverbs missing', (r) => { delete r.adverbs; }, 'Scan again to see this'],
    ['the adverbs null', (r) => { r.adverbs = null; }, 'Scan again to see this'],
  ];
  for (const [name, change, adverbs] of cases) {
    const stored = { ...checksReport(), scannedAt: Date.UTC(2024, 4, 3, 9, 30) };
    change(stored);
    const page = await openPanel(rig, onEdit({ reads: { [BOOK.path]: { fail: 'not-open' } } }, {
      [recordKeyOf(BOOK)]: { mode: 'edit', history: { [dayKey(-1)]: 1200 }, lastProseAnalysisResult: stored }, proseView: { pass: 4 },
    }));
    try {
      await page.waitForSelector('#analysisResults .pa-stored-note');
      assert.match(await page.textContent('.pa-stored-note'), /^Showing results from your last check \(3 May 2024, \d{2}:\d{2}\)\. Click Scan again to refresh\.$/, name);
      assert.equal(await page.textContent('.pa-row[data-row="filterWords"] .pa-verdict'), '20 filter words, aim for 14 or fewer', name);
      assert.match(await page.textContent('.pa-row[data-row="adverbs"] .pa-verdict'), new RegExp('^' + adverbs), name);
      assert.ok((await page.textContent('.pa-numbers')).startsWith('1,200 words \u00b7 80 sentences'), name);
      // The book can't be read here: that error is expected, and no other.
      assert.deepEqual(page.problems.filter((p) => !p.endsWith(': not-open')), [], name);
    } finally {
      await closePanel(page);
    }
  }
});

test('a chapter heading made of markup shows as text', async () => {
  // Bird's Eye's chapters, as its scan leaves them in the document's record.
  const shell = onEdit({}, { proseView: { pass: 3, scope: 'chapter' } });
  shell.local[recordKeyOf(BOOK)].chapterMarkers = [
    { id: 'mk1', type: 'chapter', label: MARKUP, wordCount: 200, source: 'heading', date: '2024-05-01' },
    { id: 'mk2', type: 'chapter', label: 'The Quay', wordCount: 200, toEnd: true, source: 'heading', date: '2024-05-01' },
  ];
  const page = await openPanel(rig, shell);
  page.on('dialog', (d) => d.dismiss());
  try {
    await page.waitForFunction(() => document.querySelector('#analysisResults .pa-card')
      && !/^Checking/.test(document.getElementById('paDone').textContent) && document.querySelector('.pa-menu'), null, { timeout: 20000 });
    const options = await page.$$eval('#analysisResults .pa-menu option', (els) => els.map((e) => e.textContent));
    assert.deepEqual(options, [MARKUP, 'The Quay']);
    assert.ok((await page.textContent('.pa-numbers')).startsWith(`${MARKUP}: `));
    assert.equal(await page.$('#analysisResults img'), null);
    assert.equal(await page.evaluate(() => window.__pwned === undefined), true);
    // The next chapter: the step moves the menu and the numbers.
    await page.click('#analysisResults [data-action="scope-step"][data-dir="1"]');
    await page.waitForFunction(() => document.querySelector('.pa-numbers') && document.querySelector('.pa-numbers').textContent.startsWith('The Quay: '));
    // The focus stays on the step once the report has drawn the new chapter (a slow machine may draw twice).
    await page.waitForFunction(() => document.activeElement && document.activeElement.dataset.dir === '1', null, { timeout: 5000 });
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});
