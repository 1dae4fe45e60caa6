'use strict';
// Today's words in Chromium with the fake shell: a save that adds a
// paragraph moves the revised line on both tabs, hiding the panel saves the
// word copy at once, and the report's Today scope checks today's paragraphs.

const test = require('node:test');
const assert = require('node:assert/strict');
const {
  rigForFile, openPanel, closePanel, settled, pagesDoc, docKeyOf, recordKeyOf, dayKey,
} = require('./rig.js');

const rig = rigForFile(test);
const ONE = pagesDoc('/books/one.pages', 'Chapter One');
const OLD = 'The first paragraph has six words.\nThe second one stays as it is.';
const NEW = `${OLD}\nA third paragraph came today, with ten words in it.`;

function onEdit(text) {
  return {
    documents: [ONE], active: ONE.path,
    files: { [ONE.path]: { kind: 'pages', path: ONE.path, name: ONE.name, text } },
    local: { [recordKeyOf(ONE)]: { mode: 'edit', history: { [dayKey(-1)]: 13 } } },
  };
}

const numbers = (page) => page.evaluate(() => ['lblRevisedN', 'lblRemovedN', 'lblAddedN']
  .map((id) => document.getElementById(id).textContent));

async function saveAs(page, text) {
  await page.evaluate(([p, t]) => {
    window.__fakeShell.state.files[p].text = t;
    window.__fakeShell.emit('document-changed', { path: p });
  }, [ONE.path, text]);
  await page.waitForTimeout(300);
  await settled(page);
  await page.waitForFunction(() => !proseBusy);
}

test('a save adding a paragraph moves the revised line on both tabs, and hiding the panel saves the copy at once', async () => {
  const page = await openPanel(rig, onEdit(OLD));
  try {
    await page.waitForFunction(() => todayRevisions() !== null);
    assert.deepEqual(await numbers(page), ['0', '0', '0']);
    assert.equal(await page.isVisible('#editStatsRow'), true);
    assert.equal(await page.textContent('#lblRevisedToday'), 'Nothing ticked yet today.');
    await saveAs(page, NEW);
    await page.waitForFunction(() => document.getElementById('lblAddedN').textContent === '10');
    assert.deepEqual(await numbers(page), ['0', '0', '10']);
    assert.deepEqual(await page.evaluate(() => todayParts()), [{ start: 13, end: 23 }]);
    await page.click('#btnWrite');
    await page.waitForFunction(() => currentMode === 'write');
    assert.equal(await page.isVisible('#editStatsRow'), true);
    assert.equal(await page.getAttribute('#editStatsRow', 'class'), 'edit-stats-row edit-stats-small');
    assert.equal(await page.isVisible('#lblRevisedToday'), false);
    // The copy of this read waits for its 30 s; hiding the panel saves it now.
    const key = 'wordsToday_' + docKeyOf(ONE);
    const savedCodes = () => page.evaluate((k) => {
      const copy = window.__fakeShell.local()[k];
      return copy ? copy.last.c : null;
    }, key);
    const now = await page.evaluate(() => todayWordsCopy.copy.last.c);
    assert.notEqual(await savedCodes(), now);
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await page.waitForFunction(([k, c]) => {
      const copy = window.__fakeShell.local()[k];
      return copy && copy.last.c === c;
    }, [key, now]);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('the report\u2019s Today scope checks exactly today\u2019s paragraphs', async () => {
  const page = await openPanel(rig, onEdit(OLD));
  try {
    await page.waitForFunction(() => todayRevisions() !== null);
    await saveAs(page, NEW);
    await page.waitForFunction(() => (todayParts() || []).length === 1);
    await page.evaluate(() => {
      proseView = cleanProseView({ pass: 5, scope: 'today' });
    });
    const info = await page.evaluate(() => proseInfoNow());
    assert.equal(info.kind, 'today');
    assert.deepEqual(info.range, { parts: [{ start: 13, end: 23 }] });
    assert.equal(await page.evaluate(() => proseReportHooks.daySummary(proseInfoNow())),
      'Today you wrote or changed 1 paragraph (10 words): 10 new.');
  } finally {
    await closePanel(page);
  }
});
