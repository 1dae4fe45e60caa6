'use strict';
// The Write tab's slips card in Chromium with the fake shell: nothing
// changed yet, a save adding a paragraph with a doubled word, the rows in
// their order without a check turned off, one naming job over the chips'
// paragraphs only, the Today line, the day menu and pill, an empty read,
// and the card left alone on the Edit tab.

const test = require('node:test');
const assert = require('node:assert/strict');
const {
  rigForFile, openPanel, closePanel, settled, pagesDoc, recordKeyOf, dayKey, shotPath,
} = require('./rig.js');

const rig = rigForFile(test);
const ONE = pagesDoc('/books/one.pages', 'Chapter One');
const OLD = 'The first paragraph has six words.\nThe second one stays as it is.';
const ADDED = 'Then she saw the the lighthouse from the hill.';

function panel(text, mode = 'write', extra = {}) {
  return {
    documents: [ONE], active: ONE.path,
    files: { [ONE.path]: { kind: 'pages', path: ONE.path, name: ONE.name, text } },
    local: { [recordKeyOf(ONE)]: { mode, history: { [dayKey(-1)]: 13 } }, ...extra },
  };
}

async function saveAs(page, text) {
  await page.evaluate(([p, t]) => {
    window.__fakeShell.state.files[p].text = t;
    window.__fakeShell.emit('document-changed', { path: p });
  }, [ONE.path, text]);
  await page.waitForTimeout(300);
  await settled(page);
}

// Reads and draws the card now, as the day menu does.
async function refreshNow(page) {
  await page.evaluate(async () => {
    proseReadAt = 0;
    await refreshSlips();
  });
}

// The paragraph record as if yesterday's first and last reads were `from` and `to`.
async function seedYesterday(page, from, to) {
  await page.evaluate(async ([day, a, b]) => {
    const codes = (t) => t.split('\n').map(lineTodayHash).filter(Boolean);
    await chrome.storage.local.set({ ['parasToday_' + currentDocKey]: {
      base: { d: day, t: 1, h: codes(a) }, last: { d: day, t: 2, h: codes(b) },
    } });
    workedParts = null;
  }, [dayKey(-1), from, to]);
}

const slipsText = (page) => page.textContent('#slipsResults');
const rowIds = (page) => page.evaluate(() => [...document.querySelectorAll('#slipsResults .slips-row')].map((r) => r.dataset.check));

test('a save adding a doubled word: its row and chip, the Today line, one naming job of that paragraph only', async () => {
  const page = await openPanel(rig, panel(OLD));
  try {
    await settled(page);
    await refreshNow(page);
    assert.match(await slipsText(page), /Nothing written or changed today yet: slips show here as you write\./);
    assert.equal(await page.isVisible('#lblSlipsToday'), false);
    await page.evaluate(() => {
      window.slipJobs = [];
      const real = window.analyzeSlipLinesAway;
      window.analyzeSlipLinesAway = (text, options) => {
        window.slipJobs.push(text);
        return real(text, options);
      };
    });
    await saveAs(page, `${OLD}\n${ADDED}`);
    await refreshNow(page);
    await page.waitForSelector('#slipsResults .slips-row');
    const ids = await rowIds(page);
    assert.deepEqual(ids, ['doubled', 'duplicates', 'unfinished', 'spacing', 'nameSlips', 'soundAlike', 'grammar',
      'spellCheck', 'oneOrTwo', 'continuity'].filter((id) => ids.includes(id)));
    assert.ok(ids.includes('doubled'));
    const doubled = page.locator('#slipsResults .slips-row[data-check="doubled"]');
    assert.equal(await doubled.locator('.slips-title').textContent(), 'Doubled words and marks');
    assert.equal(await doubled.locator('.slips-chip').first().textContent(), 'the the \u2192 the');
    assert.equal(await doubled.locator('.slips-chip').first().getAttribute('title'), 'Show in the text');
    assert.deepEqual(await page.evaluate(() => window.slipJobs), [ADDED]);
    assert.equal(await page.textContent('#txtSlipsToday'), '1 slip in your words today');
    assert.equal(await page.isVisible('#lblSlipsToday'), true);
    assert.equal(await page.textContent('#slipsPill'), 'today\u2019s words only');
    assert.match(await slipsText(page), /Today you wrote or changed 1 paragraph \(9 words\)/);
    assert.deepEqual(await page.evaluate(() => momentHooks.todaySlips()), [{ text: '1 doubled word' }]);
    await page.locator('#slipsBox').screenshot({ path: shotPath('slips-card') });
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('a check turned off has no row, and the card does not run on the Edit tab', async () => {
  const page = await openPanel(rig, panel(`${OLD}\n${ADDED}`));
  try {
    await settled(page);
    await page.evaluate(() => {
      proseIgnores = setProseCheckIgnoredIn(proseIgnores, 'spacing', true);
    });
    await seedYesterday(page, OLD, OLD);
    await refreshNow(page);
    await page.waitForSelector('#slipsResults .slips-row');
    const ids = await rowIds(page);
    assert.ok(!ids.includes('spacing'));
    assert.ok(ids.includes('doubled'));
    await page.click('#btnEdit');
    await page.waitForFunction(() => currentMode === 'edit');
    const before = await page.evaluate(() => slipsDrawSeq);
    await page.evaluate(() => scheduleSlips(true));
    await page.waitForTimeout(300);
    assert.equal(await page.evaluate(() => slipsTimer), null);
    assert.equal(await page.evaluate(() => slipsDrawSeq), before);
  } finally {
    await closePanel(page);
  }
});

test('an empty read shows its sentence and counts nothing as removed', async () => {
  const page = await openPanel(rig, panel(''));
  try {
    await settled(page);
    await refreshNow(page);
    assert.equal(await slipsText(page), 'No text found yet: slips show here as you write.');
    assert.equal(await page.evaluate(() => todayRevisions()), null);
  } finally {
    await closePanel(page);
  }
});

test('the day menu keeps "since" and the pill says so', async () => {
  const page = await openPanel(rig, panel(`${OLD}\n${ADDED}`));
  try {
    await settled(page);
    // Yesterday the document gained its last paragraph.
    await seedYesterday(page, OLD, `${OLD}\n${ADDED}`);
    await refreshNow(page);
    await page.waitForSelector('#slipsDaySelect');
    assert.match(await slipsText(page), /Nothing written or changed today yet/);
    await page.selectOption('#slipsDaySelect', 'since');
    await page.waitForSelector('#slipsResults .slips-row');
    assert.equal(await page.textContent('#slipsPill'), 'since last time');
    assert.equal(await page.evaluate(() => window.__fakeShell.local().slipsDay), 'since');
    assert.equal(await page.textContent('#txtSlipsToday'), '1 slip in your words since last time');
    assert.equal(await page.evaluate(() => document.activeElement && document.activeElement.id), 'slipsDaySelect');
  } finally {
    await closePanel(page);
  }
});
