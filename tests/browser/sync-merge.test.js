'use strict';
// Sync in Chromium: a merge writes the shown document's record with a newer
// goal and a new syncedAt; the panel shows the merged numbers, and its next
// save (after the document is read again) never writes the older copy back.
// A tick and a chapter's new name made on another device show in Bird's Eye.

const test = require('node:test');
const assert = require('node:assert/strict');
const {
  rigForFile, openPanel, closePanel, countShown, settled, pagesDoc, pagesFiles, recordKeyOf, docKeyOf, dayKey, shotPath,
} = require('./rig.js');

const { GRID_BOOK, gridBook, gridShell } = require('./edit-grid-book.js');

const rig = rigForFile(test);
const ONE = pagesDoc('/books/one.pages', 'Chapter One');

test('a merged record with a newer goal is shown and kept by the panel\'s next save', async () => {
  const page = await openPanel(rig, {
    documents: [ONE], active: ONE.path,
    files: { [ONE.path]: pagesFiles(ONE.path, ONE.name, 5300) },
    local: { [recordKeyOf(ONE)]: { history: { [dayKey(-1)]: 5000 }, dailyGoal: 1000, goalsUpdatedAt: 1, updatedAt: 1 } },
  });
  await countShown(page, '5,300');
  assert.equal(await page.inputValue('#dailyGoalInput'), '1000');

  // Another device set the goal to 2,500 later and counted yesterday higher.
  const docKey = docKeyOf(ONE);
  const wrote = await page.evaluate(async ([k, yesterday]) => {
    const item = { k, u: Date.now() - 1000, s: Date.now() - 1000, h: { [yesterday]: 5100 }, g: [2500, 80000, 1000], gu: Date.now() - 1000 };
    return syncPull(chrome.storage.local, { [syncDocKey(k)]: item });
  }, [docKey, dayKey(-1)]);
  assert.equal(wrote, true);
  await page.waitForFunction(() => document.getElementById('dailyGoalInput').value === '2500');
  await settled(page);
  const merged = await page.evaluate((key) => window.__fakeShell.local()[key], recordKeyOf(ONE));
  assert.equal(merged.dailyGoal, 2500);
  assert.equal(merged.history[dayKey(-1)], 5100);
  assert.equal(typeof merged.syncedAt, 'number');
  await page.screenshot({ path: shotPath('sync-merged-goal') });

  // The document is saved in its editor and counted again: the panel's save
  // keeps the merged goal and day.
  await page.evaluate((p) => window.__fakeShell.emit('document-changed', { path: p }), ONE.path);
  await settled(page);
  await page.waitForTimeout(300);
  await settled(page);
  const goals = await page.evaluate((key) => window.__fakeShell.state.saves
    .filter((s) => s.area === 'local')
    .map((s) => JSON.parse(s.json)[key])
    .filter((r) => r && r.dailyGoal !== undefined)
    .map((r) => r.dailyGoal), recordKeyOf(ONE));
  assert.equal(goals[goals.length - 1], 2500);
  assert.ok(goals.indexOf(2500) >= 0 && goals.slice(goals.indexOf(2500)).every((g) => g === 2500), JSON.stringify(goals));
  const after = await page.evaluate((key) => window.__fakeShell.local()[key], recordKeyOf(ONE));
  assert.equal(after.dailyGoal, 2500);
  assert.equal(after.history[dayKey(-1)], 5100);
  assert.equal(await page.textContent('#txtTotal'), '5,300');
  await page.screenshot({ path: shotPath('sync-merged-goal-recounted') });
  await closePanel(page);
});

test('a tick and a renamed chapter from another device show in Bird\'s Eye and stay after the panel saves', async () => {
  const book = gridBook([{ title: 'Chapter One', scenes: [60, 60] }, { title: 'Chapter Two', scenes: [80] }]);
  const page = await openPanel(rig, gridShell(book, {}, { autoTickGreen: false }));
  const box = '#editGrid [data-eg="box"][data-c="0"][data-s="-1"][data-pass="2"]';
  await page.waitForSelector(box, { timeout: 60000 });
  assert.equal(await page.getAttribute(box, 'aria-label'), 'Pass 2, Chapter One: 0 of 2 scenes');

  // The other device ticked pass 2 of both scenes of chapter one and renamed chapter two.
  const docKey = docKeyOf(GRID_BOOK);
  const wrote = await page.evaluate(([k, key]) => {
    const record = window.__fakeShell.local()[key];
    const later = Date.now() + 1000;
    const keys = egModel().chapters[0].scenes.map((s) => s.key);
    const sceneTicks = Object.fromEntries(keys.map((sceneKey) => [sceneKey, { 2: { d: localDateStr(), w: 60, at: later } }]));
    const chapterMarkers = record.chapterMarkers.map((m) => (m.id === 'ch1' ? { ...m, label: 'The Storm' } : m));
    const item = syncBuildDocItem(k, { ...record, sceneTicks, chapterMarkers, updatedAt: later }, { mu: later });
    return syncPull(chrome.storage.local, { [syncDocKey(k)]: item });
  }, [docKey, recordKeyOf(GRID_BOOK)]);
  assert.equal(wrote, true);
  await page.waitForFunction((sel) => document.querySelector(sel).getAttribute('aria-label') === 'Pass 2, Chapter One: done', box, { timeout: 30000 });
  await page.waitForFunction(() => document.getElementById('editGrid').textContent.includes('The Storm'), null, { timeout: 30000 });
  await page.$eval('#editGrid', (el) => el.scrollIntoView({ block: 'center' }));
  await page.screenshot({ path: shotPath('sync-merged-ticks') });

  // The panel's next save (a tick of its own) keeps what came in.
  await page.click('#editGrid [data-eg="box"][data-c="1"][data-s="-1"][data-pass="3"]');
  await settled(page);
  const stored = await page.evaluate((key) => window.__fakeShell.local()[key], recordKeyOf(GRID_BOOK));
  assert.equal(stored.syncedAt, undefined, 'saved by the panel');
  assert.equal(Object.values(stored.sceneTicks).filter((t) => t['2']).length, 2);
  assert.equal(stored.chapterMarkers.find((m) => m.id === 'ch1').label, 'The Storm');
  assert.equal(stored.editHistory[dayKey(0)] > 120, true, 'today\'s editing counts both devices\' ticks');
  await closePanel(page);
});

test('badges and sprints merged from another device show in Achievements and stay after the panel saves', async () => {
  const seen = (date) => ({ date, seen: true });
  const earned = Object.fromEntries(['firstWords', 'words1k', 'day500', 'goalGetter'].map((id) => [id, seen(dayKey(-9))]));
  const stats = { streakFix: 1, bestDayWords: 600, lifetimeBase: 5000, sprintsCompleted: 2, countBase: { sprintsCompleted: 0 } };
  const page = await openPanel(rig, {
    documents: [ONE], active: ONE.path,
    files: { [ONE.path]: pagesFiles(ONE.path, ONE.name, 5300) },
    local: {
      [recordKeyOf(ONE)]: { history: { [dayKey(-1)]: 5000 } }, deviceId: 'aaaa0001',
      achievements: { stats: { ...stats, byDevice: { aaaa0001: { sprintsCompleted: 2 } } }, earned },
    },
  });
  await countShown(page, '5,300');
  // The other device ran 7 sprints and earned its first sprint badge.
  const wrote = await page.evaluate(([others, badge]) => syncPull(chrome.storage.local, {
    ach: { a: { stats: { ...others, sprintsCompleted: 7, byDevice: { bbbb0002: { sprintsCompleted: 7 } } }, earned: badge }, sp: { words: 640 } },
  }), [stats, { ...earned, sprint1: { date: dayKey(-2), seen: false } }]);
  assert.equal(wrote, true);
  await page.click('#btnMoreMenu');
  await page.click('#btnAchievements');
  await page.waitForSelector('#achievementsPanel [data-badge="sprint1"]');
  assert.match(await page.textContent('#achievementsPanel [data-badge="sprint1"] .badge-foot'), /^Earned /);
  assert.equal(await page.textContent('#achievementsPanel [data-badge="sprintReg"] .badge-foot'), '9 / 10', 'both devices\u2019 sprints add up');
  await page.screenshot({ path: shotPath('sync-merged-badges') });
  // Opening Achievements marks the new badge seen: the panel saves its record.
  await page.waitForFunction(() => window.__fakeShell.local().achievements.syncedAt === undefined, null, { timeout: 30000 });
  await settled(page, 500);
  const stored = await page.evaluate(() => window.__fakeShell.local());
  assert.equal(stored.achievements.stats.sprintsCompleted, 9);
  assert.deepEqual(stored.achievements.earned.sprint1, seen(dayKey(-2)));
  assert.equal(stored.sprintRecord.words, 640);
  await closePanel(page);
});
