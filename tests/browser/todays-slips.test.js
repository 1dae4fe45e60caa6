'use strict';
// The Write tab's slips card in Chromium with the fake shell: nothing
// changed yet, a save adding a paragraph with a doubled word, the rows in
// their order without a check turned off, one naming job over the chips'
// paragraphs only, the Today line, the day menu and pill, an empty read,
// the card left alone on the Edit tab, when it runs on a virtual clock, and
// a newer draw stopping an older one.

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
        window.slipJobs.push([slipsDrawSeq, text]);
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
    // One naming job per draw (the card may draw again by itself meanwhile), of the chip's paragraph only.
    const jobs = await page.evaluate(() => window.slipJobs);
    assert.ok(jobs.length >= 1);
    assert.deepEqual(jobs.map(([, text]) => text), jobs.map(() => ADDED));
    assert.equal(new Set(jobs.map(([seq]) => seq)).size, jobs.length);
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

test('on the Write tab with the card shown the slips run 10 s after the last read (once, not again and again), at once on demand, and not while the card is hidden', async () => {
  const page = await openPanel(rig, panel(`${OLD}\n${ADDED}`), { before: (p) => p.clock.install(), isolated: true });
  try {
    await settled(page);
    await seedYesterday(page, OLD, OLD);
    await refreshNow(page);
    await page.waitForSelector('#slipsResults .slips-row');
    await page.clock.pauseAt(await page.evaluate(() => Date.now() + 1000));
    // Every refresh from now on is noted with the virtual time it started at.
    await page.evaluate(() => {
      const real = refreshSlips;
      window.slipRuns = [];
      window.refreshSlips = () => {
        window.slipRuns.push(Date.now());
        return real();
      };
      clearTimeout(slipsTimer);
      slipsTimer = null;
      proseReadAt = Date.now();
      window.readAt = proseReadAt;
      scheduleSlips(false);
    });
    const runs = () => page.evaluate(() => window.slipRuns.map((t) => t - window.readAt));
    await page.clock.runFor(9000);
    assert.deepEqual(await runs(), []);
    await page.clock.runFor(1500);
    assert.deepEqual(await runs(), [10000]);
    await page.waitForFunction(() => !slipsBusy);
    // Nothing new read or counted: the card is not drawn again and again.
    await page.clock.runFor(5000);
    await page.waitForFunction(() => !slipsBusy);
    assert.deepEqual(await runs(), [10000]);
    // On demand (the day menu, the Write tab shown): at once.
    await page.evaluate(() => scheduleSlips(true));
    await page.clock.runFor(50);
    assert.equal((await runs()).length, 2);
    await page.waitForFunction(() => !slipsBusy);
    // The card folded away or hidden: no timer, nothing runs.
    await page.evaluate(() => {
      document.getElementById('slipsBox').hidden = true;
      scheduleSlips(true);
    });
    assert.equal(await page.evaluate(() => slipsTimer), null);
    await page.clock.runFor(30000);
    assert.equal((await runs()).length, 2);
  } finally {
    await closePanel(page);
  }
});

test('a newer draw stops an older one: the older\u2019s slips never reach the card', async () => {
  const page = await openPanel(rig, panel(`${OLD}\n${ADDED}`));
  try {
    await settled(page);
    await seedYesterday(page, OLD, OLD);
    await refreshNow(page);
    await page.waitForSelector('#slipsResults .slips-row');
    const chips = await page.evaluate(async () => {
      // The first draw's finding is held until the second draw has drawn.
      const real = locateAway;
      let release = null;
      window.locateAway = (text, jobs, ignores) => {
        if (release !== null) return real(text, jobs, ignores);
        return new Promise((resolve) => {
          release = () => resolve(jobs.map(() => [{ start: 0, end: 3, keys: ['older'], replacement: 'slip' }]));
        });
      };
      const older = renderSlips();
      await renderSlips();
      release();
      await older;
      window.locateAway = real;
      return [...document.querySelectorAll('#slipsResults .slips-chip')].map((c) => c.textContent);
    });
    assert.ok(chips.includes('the the \u2192 the'));
    assert.equal(chips.some((c) => c.startsWith('older')), false);
    assert.equal(await page.textContent('#txtSlipsToday'), '1 slip in your words today');
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});
