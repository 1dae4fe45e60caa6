'use strict';
// Pictures of the panel for a person to look at: the Write tab's Today card,
// the Write, Edit and Plan tabs and the ☰ menu, over a week of writing.
// Written to $QB_SCREENSHOT_DIR, else build/screenshots/ (never committed).

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const { rigForFile, openPanel, countShown, pagesDoc, pagesFiles, recordKeyOf, dayKey, shotPath } = require('./rig.js');

const rig = rigForFile(test);

const DOC = pagesDoc('/books/harrowgate.pages', 'The Harrowgate Letters');
const WEEK = {
  [dayKey(-7)]: 38200, [dayKey(-6)]: 39050, [dayKey(-5)]: 39800, [dayKey(-3)]: 40900, [dayKey(-2)]: 41550,
  [dayKey(-1)]: 42180,
};

function isPng(file) {
  const head = fs.readFileSync(file).subarray(0, 8);
  return head.equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]));
}

test('the tabs, the Today card and the menu are pictured', async () => {
  const page = await openPanel(rig, {
    documents: [DOC], active: DOC.path,
    files: { [DOC.path]: pagesFiles(DOC.path, DOC.name, 42815) },
    local: { [recordKeyOf(DOC)]: { history: WEEK, dailyGoal: 1000, totalWordGoal: 90000 } },
  });
  await countShown(page, '42,815');
  const shots = [];
  const shoot = async (name, target) => {
    const file = shotPath(name);
    await (target || page).screenshot({ path: file, fullPage: !target });
    shots.push(file);
  };
  await shoot('write-today-card', page.locator('#primaryStatCard'));
  await shoot('write-tab');
  await page.click('#btnEdit');
  await shoot('edit-tab');
  await page.click('#btnPlan');
  await shoot('plan-tab');
  await page.click('#btnWrite');
  await page.click('#btnMoreMenu');
  await page.screenshot({ path: shotPath('menu') });
  shots.push(shotPath('menu'));
  for (const file of shots) assert.ok(isPng(file), file);
  assert.deepEqual(page.problems, []);
  await page.close();
});
