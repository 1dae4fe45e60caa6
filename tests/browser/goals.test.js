'use strict';
// Goals in Chromium: the streak and estimate cards drawn from a seeded
// record, the goal boxes committing only what was meant (never a value on its
// way to another, never onto the next document), and the daily time goal.

const test = require('node:test');
const assert = require('node:assert/strict');
const {
  rigForFile, openPanel, closePanel, settled, countShown, pagesDoc, pagesFiles, recordKeyOf, dayKey,
} = require('./rig.js');

const rig = rigForFile(test);

const ONE = pagesDoc('/books/one.pages', 'Chapter One');
const TWO = pagesDoc('/books/two.pages', 'Chapter Two');

const text = (page, id) => page.textContent('#' + id);
const record = (page, doc) => page.evaluate((key) => window.__fakeShell.local()[key], recordKeyOf(doc));
const stored = (page, key) => page.evaluate((k) => window.__fakeShell.local()[k], key);

function documents(records, words = { [ONE.path]: 5300, [TWO.path]: 800 }) {
  return {
    documents: [ONE, TWO], active: ONE.path,
    files: {
      [ONE.path]: pagesFiles(ONE.path, ONE.name, words[ONE.path]),
      [TWO.path]: pagesFiles(TWO.path, TWO.name, words[TWO.path]),
    },
    local: Object.fromEntries(Object.entries(records).map(([path, r]) => [recordKeyOf(path === ONE.path ? ONE : TWO), r])),
  };
}

// Every value of a record field in the order the page saved them, repeats folded.
async function savedValues(page, doc, field) {
  const values = await page.evaluate(([key, f]) => window.__fakeShell.state.saves
    .filter((s) => s.area === 'local')
    .map((s) => JSON.parse(s.json)[key])
    .filter((r) => r !== undefined && r[f] !== undefined)
    .map((r) => r[f]), [recordKeyOf(doc), field]);
  return values.filter((v, i) => i === 0 || v !== values[i - 1]);
}

function formatted(offset) {
  const d = new Date();
  const day = new Date(d.getFullYear(), d.getMonth(), d.getDate() + offset, 12);
  return new Intl.DateTimeFormat('en-GB', { year: 'numeric', month: 'short', day: 'numeric' }).format(day);
}

test('writing on four of the last five days shows the streak with its freeze, and the estimate a date', async () => {
  const page = await openPanel(rig, documents({
    [ONE.path]: {
      history: { [dayKey(-7)]: 1800, [dayKey(-1)]: 5000 },
      writeActivityHistory: { [dayKey(-4)]: true, [dayKey(-3)]: true, [dayKey(-1)]: true },
    },
  }));
  await countShown(page, '5,300');
  assert.equal(await text(page, 'streakLine'), '\u{1F525} 4 days in a row \u2013 keep it going! (One streak freeze used)');
  assert.equal(await page.$eval('#streakLine strong', (el) => el.textContent), '4 days');
  // 1,800 a week ago and 5,300 today: 500 words a day, 74,700 to go.
  assert.equal(await text(page, 'estimateText'), `At your recent pace (~500 words/day), you\u2019re on track for around ${formatted(150)} (~150 days, based on the last 3 days tracked).`);
  assert.match(await page.textContent('#infoTip5 .info-tooltip-text'), /^Counts the days in a row Quillbrook saw you add words\. Writing it doesn/);
  assert.deepEqual(page.problems, []);
  await closePanel(page);
});

test('typing 3000 a key at a time stores the goal 3000 once, never 3, 30 or 300', async () => {
  const page = await openPanel(rig, documents({ [ONE.path]: { history: { [dayKey(-1)]: 5000 } } }));
  await countShown(page, '5,300');
  await page.fill('#dailyGoalInput', '');
  await page.type('#dailyGoalInput', '3000', { delay: 100 });
  await page.waitForFunction((key) => window.__fakeShell.local()[key].dailyGoal === 3000, recordKeyOf(ONE));
  await settled(page, 700);
  assert.deepEqual(await savedValues(page, ONE, 'dailyGoal'), [1000, 3000]);
  assert.equal(await text(page, 'txtDailyPct'), '10.00%');
  assert.equal(await text(page, 'insightLine'), '2,700 words left to reach your daily session goal!');
  // Left with a value that is no goal, the box shows the goal kept.
  await page.fill('#dailyGoalInput', 'lots');
  await page.press('#dailyGoalInput', 'Enter');
  assert.equal(await page.inputValue('#dailyGoalInput'), '3000');
  await page.fill('#totalGoalInput', '90000.4');
  await page.click('#txtWordsToday');
  assert.equal(await page.inputValue('#totalGoalInput'), '90000');
  await settled(page);
  assert.equal((await record(page, ONE)).totalWordGoal, 90000);
  assert.ok((await record(page, ONE)).goalsUpdatedAt > 0);
  assert.deepEqual(page.problems, []);
  await closePanel(page);
});

test('a goal typed just before the shown document changes stays on the first document', async () => {
  const page = await openPanel(rig, documents({
    [ONE.path]: { history: { [dayKey(-1)]: 5000 } },
    [TWO.path]: { history: { [dayKey(-1)]: 700 } },
  }));
  await countShown(page, '5,300');
  await page.fill('#dailyGoalInput', '2500');
  await page.evaluate((p) => {
    window.__fakeShell.state.active = p;
    window.__fakeShell.emit('documents-changed');
  }, TWO.path);
  await countShown(page, '800');
  await page.waitForTimeout(600);
  await settled(page);
  assert.equal((await record(page, ONE)).dailyGoal, 2500);
  assert.equal((await record(page, TWO)).dailyGoal, 1000);
  assert.deepEqual(await savedValues(page, TWO, 'dailyGoal'), [1000]);
  assert.equal(await text(page, 'currentDocTitle'), 'Chapter Two');
  await page.click('#txtWordsToday');
  assert.equal(await page.inputValue('#dailyGoalInput'), '1000');
  await closePanel(page);
});

test('a time goal of 700 minutes keeps 600, saves count minutes, and the goal is met by minutes', async () => {
  const page = await openPanel(rig, documents({ [ONE.path]: { history: { [dayKey(-1)]: 5000 } } }));
  await countShown(page, '5,300');
  assert.equal(await page.isVisible('#timeRow'), false);
  await page.click('#btnAddTimeGoal');
  assert.equal(await page.isVisible('#timeRow'), true);
  await page.type('#timeGoalInput', '700');
  await page.press('#timeGoalInput', 'Enter');
  await page.waitForFunction(() => window.__fakeShell.local().timeGoal !== undefined);
  assert.deepEqual(await stored(page, 'timeGoal'), { minutes: 600, count: 'typing', strict: false });
  assert.equal(await page.inputValue('#timeGoalInput'), '600');
  assert.equal(await text(page, 'txtTimeToday'), '0 minutes');
  assert.equal(await text(page, 'insightLine'), '700 words or 600 minutes left to reach your daily goal!');
  assert.match(await page.getAttribute('#btnTimeCount', 'title'),
    /^A minute counts when your document is saved in its editor: the desktop app can’t see your typing\. Click to count time with the document open instead\.$/);

  // Two saves within a minute are one typing minute.
  for (let i = 0; i < 2; i++) await page.evaluate((p) => window.__fakeShell.emit('document-changed', { path: p }), ONE.path);
  await page.waitForFunction(() => /1 minute$/.test(document.getElementById('txtTimeToday').textContent));
  await settled(page);
  const log = await stored(page, 'writingTime');
  const entry = Object.values(log[dayKey(0)])[0];
  assert.deepEqual([entry.t, entry.o], [1, 1]);

  // A goal of one minute is met by that minute, with no goal words.
  await page.fill('#timeGoalInput', '1');
  await page.waitForFunction(() => window.__fakeShell.local().timeGoal.minutes === 1);
  await page.click('#txtWordsToday');
  assert.match(await text(page, 'insightLine'), /Daily goal reached!/);
  await page.waitForFunction((key) => {
    const days = window.__fakeShell.local().goalMetDays;
    return days && days[key];
  }, recordKeyOf(ONE).slice('tabState_'.length));

  // "typing" switches to "open", which says what it can count here.
  await page.click('#btnTimeCount');
  await page.waitForFunction(() => window.__fakeShell.local().timeGoal.count === 'open');
  assert.equal(await text(page, 'btnTimeCount'), 'open');
  assert.match(await page.getAttribute('#btnTimeCount', 'title'), /can’t tell yet which document is in front.*Click to count only typing instead\.$/);
  // Emptying the box when leaving it clears the time goal.
  await page.fill('#timeGoalInput', '');
  await page.click('#txtWordsToday');
  await page.waitForFunction(() => window.__fakeShell.local().timeGoal.minutes === 0);
  assert.equal(await page.isVisible('#timeRow'), false);
  assert.deepEqual(page.problems, []);
  await closePanel(page);
});

test('the strict streak counts only the days the goal was met', async () => {
  const docKey = recordKeyOf(ONE).slice('tabState_'.length);
  const page = await openPanel(rig, documents({
    [ONE.path]: {
      history: { [dayKey(-1)]: 5000 },
      writeActivityHistory: { [dayKey(-3)]: true, [dayKey(-2)]: true, [dayKey(-1)]: true },
    },
  }));
  await countShown(page, '5,300');
  assert.equal(await text(page, 'streakLine'), '\u{1F525} 4 days in a row \u2013 keep it going!');
  await page.evaluate(([k, days]) => chrome.storage.local.set({
    timeGoal: { minutes: 0, count: 'typing', strict: true }, goalMetDays: { [k]: days },
  }), [docKey, { [dayKey(-2)]: true, [dayKey(-1)]: true }]);
  await page.waitForFunction(() => document.getElementById('streakLine').textContent.includes('2 days'));
  assert.equal(await text(page, 'streakLine'), '\u{1F525} 2 days in a row \u2013 keep it going!');
  assert.match(await page.textContent('#infoTip5 .info-tooltip-text'),
    /^Counts the days in a row you met your daily goal \(words, or minutes with a time goal\): Settings → Daily time goal\. Writing it doesn/);
  assert.equal(await page.isChecked('#chkStrictStreak'), true);
  // Today's goal met: today joins the strict streak and its day is marked.
  await page.fill('#dailyGoalInput', '300');
  await page.press('#dailyGoalInput', 'Enter');
  await page.waitForFunction(() => document.getElementById('streakLine').textContent.includes('3 days'));
  await page.waitForFunction(([k, d]) => (window.__fakeShell.local().goalMetDays[k] || {})[d] === true, [docKey, dayKey(0)]);
  // Unticking the box in Settings goes back to writing days.
  await page.click('#btnMoreMenu');
  await page.click('#btnSettings');
  await page.click('#chkStrictStreak');
  await page.waitForFunction(() => window.__fakeShell.local().timeGoal.strict === false);
  // The line is drawn again once the panel reads the stored change back.
  await page.waitForFunction(() => document.getElementById('streakLine').textContent.includes('4 days'));
  assert.equal(await text(page, 'streakLine'), '\u{1F525} 4 days in a row \u2013 keep it going!');
  assert.deepEqual(page.problems, []);
  await closePanel(page);
});
