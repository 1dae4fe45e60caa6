'use strict';
// Manuscripts in Chromium: two tracked documents of one book show the book on
// Today's card: its name, its total over both, and words moved from one
// chapter to the other as no new writing; a goal typed for it is the book's;
// its due date gives the words to write on each of its writing days.

const test = require('node:test');
const assert = require('node:assert/strict');
const {
  rigForFile, openPanel, closePanel, settled, countShown, pagesDoc, pagesFiles, wordsText, docKeyOf, recordKeyOf, dayKey,
} = require('./rig.js');

const rig = rigForFile(test);

const ONE = pagesDoc('/books/one.pages', 'Chapter One');
const TWO = pagesDoc('/books/two.pages', 'Chapter Two');

const text = (page, id) => page.textContent('#' + id);

test('a book of two documents: its name, its total, and 500 words moved are no words today', async () => {
  const yesterday = dayKey(-1);
  const page = await openPanel(rig, {
    documents: [ONE, TWO],
    active: ONE.path,
    // 500 words went from chapter one to chapter two while the program was closed.
    files: { [ONE.path]: pagesFiles(ONE.path, ONE.name, 2500), [TWO.path]: pagesFiles(TWO.path, TWO.name, 2500) },
    local: {
      manuscripts: [{
        id: 'ms1', name: 'The Harbour', goal: 10000, dailyGoal: 1000, reminders: [], docKeys: [docKeyOf(ONE), docKeyOf(TWO)],
      }],
      [recordKeyOf(ONE)]: { history: { [yesterday]: 3000 }, writeActivityHistory: { [yesterday]: true } },
      [recordKeyOf(TWO)]: { history: { [yesterday]: 2000 } },
    },
  });
  await countShown(page, '5,000');
  await page.waitForFunction(() => document.getElementById('overallCaption').textContent === '5,000 of 10,000 words');
  assert.equal(await text(page, 'currentDocTitle'), 'The Harbour');
  assert.equal(await text(page, 'txtWordsToday'), '0');
  assert.match(await text(page, 'startLine'), /^The Harbour started today at 5,000 words$/);

  // New words in the other chapter are the book's words today.
  await page.evaluate(([p, t]) => {
    window.__fakeShell.state.files[p].text = t;
    window.__fakeShell.emit('document-changed', { path: p });
  }, [TWO.path, wordsText(2600)]);
  await page.waitForFunction(() => document.getElementById('txtWordsToday').textContent === '100');
  await settled(page);
  assert.equal(await text(page, 'overallCaption'), '5,100 of 10,000 words');
  await page.waitForFunction(() => document.getElementById('txtTotal').textContent === '5,100');
  assert.equal(await text(page, 'currentDocTitle'), 'The Harbour');

  // A daily goal typed in Today's box is the book's, and the writer's own from then on.
  await page.fill('#dailyGoalInput', '1500');
  await page.waitForFunction(() => window.__fakeShell.local().manuscripts[0].dailyGoal === 1500);
  assert.equal((await page.evaluate(() => window.__fakeShell.local().manuscripts[0])).goalsManual, true);
  assert.equal(await page.inputValue('#dailyGoalInput'), '1500');
  assert.deepEqual(page.problems, []);
  await closePanel(page);
});

// On Tue 30 Mar 2027 a book of 7,870 words (6,070 + 1,800) due on Fri 30 Apr,
// written on Mondays, Wednesdays and Fridays: 14 writing days are left
// (31 Mar; Apr 2, 5, 7, 9, 12, 14, 16, 19, 21, 23, 26, 28, 30) for 72,130
// words, 5,152.1 a day, so about 5,153.
test('a chapter of a book due in a month shows the book\u2019s total and the words per writing day; a due date gone says so', async () => {
  for (const [dueDate, dueLine] of [
    ['2027-04-30', 'To finish by your due date (30 Apr 2027): about 5,153 words per writing day.'],
    ['2027-03-29', 'Your due date (29 Mar 2027) has passed.'],
  ]) {
    const page = await openPanel(rig, {
      documents: [ONE, TWO],
      active: ONE.path,
      files: { [ONE.path]: pagesFiles(ONE.path, ONE.name, 6070), [TWO.path]: pagesFiles(TWO.path, TWO.name, 1800) },
      local: {
        manuscripts: [{
          id: 'ms1', name: 'Emma', goal: 80000, dailyGoal: 1000, reminders: [], docKeys: [docKeyOf(ONE), docKeyOf(TWO)],
          dueDate, writeDays: ['Mon', 'Wed', 'Fri'],
        }],
        [recordKeyOf(ONE)]: { history: { '2027-03-29': 6070 } },
        [recordKeyOf(TWO)]: { history: { '2027-03-29': 1800 } },
      },
    }, { before: (p) => p.clock.install({ time: new Date(2027, 2, 30, 10, 0) }), isolated: true });
    await countShown(page, '7,870');
    assert.equal(await text(page, 'currentDocTitle'), 'Emma');
    assert.equal(await text(page, 'startLine'), 'Emma started today at 7,870 words');
    assert.equal(await text(page, 'overallCaption'), '7,870 of 80,000 words');
    await page.waitForFunction((line) => document.getElementById('estimateText').textContent.endsWith(line), dueLine);
    assert.deepEqual(page.problems, []);
    await closePanel(page);
  }
});
