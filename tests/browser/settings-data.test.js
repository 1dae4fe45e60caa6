'use strict';
// Settings and the Data group in Chromium: a restore that survives the page
// reloading while the native save is still being written, the Tracking
// boxes, cleaning up scanned pages, and the Writing reminders card.

const test = require('node:test');
const assert = require('node:assert/strict');
const {
  rigForFile, openPanel, closePanel, countShown, pagesDoc, pagesFiles, docKeyOf, recordKeyOf, dayKey,
  answerDialogs, dialogsAsked,
} = require('./rig.js');

const rig = rigForFile(test);

const DOC = pagesDoc('/books/novel.pages', 'Novel');
const OTHER = pagesDoc('/books/notes.pages', 'Notes');

function config(local = {}, more = {}) {
  return {
    documents: [DOC], active: DOC.path,
    files: { [DOC.path]: pagesFiles(DOC.path, 'Novel', 1200) },
    local: { [recordKeyOf(DOC)]: { history: { [dayKey(-1)]: 1000 } }, ...local },
    ...more,
  };
}

async function openSettings(page) {
  await page.click('#btnMoreMenu');
  await page.click('#btnSettings');
}

async function storedLocal(page) {
  await page.waitForTimeout(100);
  return page.evaluate(() => window.__fakeShell.local());
}

test('a restore survives the reload that follows it, with the native save taking 2 s', async () => {
  const page = await openPanel(rig, config({}, { nativeAreas: true, storageSaveDelay: 2000 }));
  await countShown(page, '1,200');
  await answerDialogs(page, 'Ok');
  const backup = {
    app: 'Quillbrook', backupVersion: 1, exportedAt: '2024-05-06T09:30:00.000Z',
    settings: {
      theme: 'plum', writingReminders: [{ id: 'r1', time: '07:15' }, 'junk', { id: 5 }],
      // A file from anywhere: every reader takes a value of the wrong shape in its stride.
      interfaceMode: 7, trackTrend: 'yes', sprintRecord: 5, achievements: 'many', manuscripts: [null, { id: 'm1' }],
      proseIgnores: [], proseFinalDraft: {}, headingLevelMapping: 'level1', sprintAutoFocus: 'on',
    },
    documents: {
      [docKeyOf(DOC)]: { history: { [dayKey(-3)]: 700, [dayKey(-1)]: 5 } },
      [docKeyOf(OTHER)]: { history: { [dayKey(-2)]: 300 }, dailyGoal: 250 },
    },
  };
  await openSettings(page);
  await page.click('#dataSettingsFold');
  const reloaded = page.waitForEvent('load', { timeout: 15000 });
  await page.setInputFiles('#backupFileInput', {
    name: 'quillbrook-backup.json', mimeType: 'application/json', buffer: Buffer.from(JSON.stringify(backup)),
  });
  await page.waitForFunction(() => document.getElementById('lblDataStatus').textContent === 'Backup restored – reloading…');
  assert.match((await dialogsAsked(page))[0], /^This adds what’s in this backup to what’s here: 2 tracked documents \(/);
  await reloaded;
  await countShown(page, '1,200');

  // The new page read what was restored and saved nothing older over it.
  assert.deepEqual(await page.evaluate(() => Array.from(document.body.classList)), ['theme-plum']);
  assert.equal(await page.inputValue('#reminderList .reminder-time'), '07:15');
  await page.waitForTimeout(2500);
  const stored = JSON.parse(page.nativeAreas.local);
  assert.equal(stored.theme, 'plum');
  assert.deepEqual(stored[recordKeyOf(OTHER)], { history: { [dayKey(-2)]: 300 }, dailyGoal: 250 });
  assert.equal(stored[recordKeyOf(DOC)].history[dayKey(-3)], 700, 'a day only the backup had is added');
  assert.equal(stored[recordKeyOf(DOC)].history[dayKey(-1)], 1000, 'a day both have keeps this device’s count');
  assert.deepEqual(page.problems, []);
  await closePanel(page);
});

test('the Tracking boxes store themselves and show or hide the tabs and the trend graph', async () => {
  const page = await openPanel(rig, config());
  await countShown(page, '1,200');
  await openSettings(page);
  for (const id of ['#chkTrackWriting', '#chkTrackEditing', '#chkTrackTrend', '#chkAutoTickGreen']) {
    assert.equal(await page.isChecked(id), true, id);
  }
  await page.uncheck('#chkTrackEditing');
  await page.uncheck('#chkTrackTrend');
  await page.uncheck('#chkAutoTickGreen');
  await page.waitForFunction(() => document.getElementById('btnEdit').hidden);
  assert.equal(await page.isVisible('#trendBox'), false);
  const stored = await storedLocal(page);
  assert.deepEqual([stored.trackEditing, stored.trackTrend, stored.autoTickGreen, stored.trackWriting],
    [false, false, false, undefined]);
  await page.click('#btnSaveSettings');
  await page.waitForFunction(() => !document.getElementById('settingsPanel').classList.contains('open'));
  await closePanel(page);
});

test('cleaning up removes pages with nothing recorded, never a tracked document\'s record', async () => {
  const stale = 'url:https://documents.quillbrook.invalid/pages/%2Fweb%2Fclip.pages';
  const page = await openPanel(rig, config({
    [recordKeyOf(OTHER)]: { history: { [dayKey(-5)]: 10 } },
    ['tabState_' + stale]: { history: { [dayKey(-5)]: 10 } },
    ['parasToday_' + stale]: { b: {} },
  }, { documents: [DOC, OTHER] }));
  await countShown(page, '1,200');
  await answerDialogs(page, 'Ok');
  await openSettings(page);
  await page.click('#dataSettingsFold');
  await page.click('#btnCleanUp');
  await page.waitForFunction(() => document.getElementById('lblDataStatus').textContent === 'Removed 1 scanned page.');
  assert.deepEqual(await dialogsAsked(page), ['Remove 1 scanned page with no writing, editing or markers recorded? '
    + 'Google Docs and manuscripts are never touched.']);
  const stored = await storedLocal(page);
  assert.equal(Object.hasOwn(stored, 'tabState_' + stale), false);
  assert.equal(Object.hasOwn(stored, 'parasToday_' + stale), false);
  assert.ok(stored[recordKeyOf(OTHER)], 'a tracked document keeps its record');
  await page.click('#btnCleanUp');
  await page.waitForFunction(() => document.getElementById('lblDataStatus').textContent === 'Nothing to clean up.');
  await closePanel(page);
});

test('reminders: three at most, removed and added again, and the test reminder\'s answer', async () => {
  const page = await openPanel(rig, config());
  await countShown(page, '1,200');
  await page.click('#btnPlan');
  assert.equal(await page.textContent('#reminderList'), 'No reminders set yet.');
  for (let i = 0; i < 3; i++) await page.click('#btnAddReminder');
  assert.equal(await page.isVisible('#btnAddReminder'), false, 'hidden at three');
  let stored = (await storedLocal(page)).writingReminders;
  assert.equal(stored.length, 3);
  for (const r of stored) {
    assert.match(r.id, /^r\d{14,16}$/);
    assert.equal(r.time, '09:00');
  }
  await page.fill('#reminderList .reminder-row:nth-child(2) .reminder-time', '18:45');
  await page.dispatchEvent('#reminderList .reminder-row:nth-child(2) .reminder-time', 'change');
  await page.click('#reminderList .reminder-row:nth-child(1) .reminder-remove');
  assert.equal(await page.isVisible('#btnAddReminder'), true);
  stored = (await storedLocal(page)).writingReminders;
  assert.deepEqual(stored.map((r) => r.time), ['18:45', '09:00']);
  const alarms = await page.evaluate(() => window.__fakeShell.state.calls.filter((c) => c.name === 'set_alarms').at(-1).args);
  assert.deepEqual(alarms.alarms.map((a) => a.name), stored.map((r) => 'reminder|' + r.id));

  await page.click('#btnTestReminder');
  await page.waitForFunction(() => document.getElementById('reminderStatus').textContent.startsWith('Notification sent.'));
  const notified = await page.evaluate(() => window.__fakeShell.state.calls.filter((c) => c.name === 'notify').map((c) => c.args.body));
  assert.deepEqual(notified, ['800 words left to hit today’s writing goal (200/1000 so far).']);
  await closePanel(page);
});
