'use strict';
// The counting flow in Chromium: a count of the shown document and Today's
// cards, an unchanged count that writes nothing, a switch of document while
// a read is held back, words that came in at once, the day turning over,
// unreadable and missing documents, the Edit tab's texts and the trend graph.

const test = require('node:test');
const assert = require('node:assert/strict');
const {
  rigForFile, openPanel, closePanel, settled, countShown, pagesDoc, pagesFiles, wordsText, recordKeyOf, dayKey,
} = require('./rig.js');

const rig = rigForFile(test);

const ONE = pagesDoc('/books/one.pages', 'Chapter One');
const TWO = pagesDoc('/books/two.pages', 'Chapter Two');

function oneDocument(words, record, extra = {}) {
  return {
    documents: [ONE], active: ONE.path,
    files: { [ONE.path]: pagesFiles(ONE.path, ONE.name, words) },
    local: { [recordKeyOf(ONE)]: record },
    ...extra,
  };
}

const text = (page, id) => page.textContent('#' + id);
const record = (page, doc) => page.evaluate((key) => window.__fakeShell.local()[key], recordKeyOf(doc));
const reads = (page) => page.evaluate(() => window.__fakeShell.count('read_document'));

async function setWords(page, doc, words) {
  await page.evaluate(([p, t]) => {
    window.__fakeShell.state.files[p].text = t;
  }, [doc.path, wordsText(words)]);
}

function todayAt(hours, minutes, seconds) {
  const time = new Date();
  time.setHours(hours, minutes, seconds, 0);
  return time;
}

// The 5,300-word document, 5,000 words yesterday, counted on a page whose
// clock starts at `time`; the test jumps it on.
async function openFromYesterdayAt(time) {
  const page = await openPanel(rig, oneDocument(5300, { history: { [dayKey(-1, time)]: 5000 } }), {
    before: (p) => p.clock.install({ time }),
    isolated: true,
  });
  await countShown(page, '5,300');
  return page;
}

// The shown document was saved: the native side says so and the panel counts again.
async function saved(page, doc) {
  const before = await reads(page);
  await page.evaluate((p) => window.__fakeShell.emit('document-changed', { path: p }), doc.path);
  await page.waitForFunction((n) => window.__fakeShell.count('read_document') > n, before);
  await settled(page);
}

test('a document of 5,300 words with yesterday at 5,000 shows 300 words today', async () => {
  const page = await openPanel(rig, oneDocument(5300, { history: { [dayKey(-1)]: 5000 } }));
  await countShown(page, '5,300');
  assert.equal(await text(page, 'txtWordsToday'), '300');
  assert.equal(await text(page, 'txtToday'), '300');
  assert.equal(await text(page, 'txtDailyPct'), '30.00%');
  assert.equal(await text(page, 'startLine'), 'Chapter One started today at 5,000 words');
  assert.equal(await text(page, 'currentDocTitle'), 'Chapter One');
  assert.equal(await text(page, 'insightLine'), '700 words left to reach your daily session goal!');
  assert.equal(await page.$eval('#dailyBarFill', (r) => r.getAttribute('width')), '87');
  const stored = await record(page, ONE);
  assert.equal(stored.history[dayKey(0)], 5300);
  assert.equal(stored.history[dayKey(-1)], 5000);
  assert.deepEqual([stored.writeStartDate, stored.writeStartValue, stored.writeStartFrom], [dayKey(0), 5000, dayKey(-1)]);
  assert.equal(stored.lastKnownTotal, '5,300', 'the total as the card shows it');
  assert.equal(stored.docTitle, 'Chapter One');
  assert.equal(stored.writeActivityHistory[dayKey(0)], true);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('the same count again writes nothing; a new count writes and moves the session', async () => {
  const page = await openPanel(rig, oneDocument(5300, { history: { [dayKey(-1)]: 5000 } }));
  await countShown(page, '5,300');
  const before = await page.evaluate(() => window.__fakeShell.local());
  await saved(page, ONE);
  await saved(page, ONE);
  // A save is a minute of writing for the time goal, and the badges keep
  // their own counters on their own timer; nothing else is written.
  const after = await page.evaluate(() => window.__fakeShell.local());
  for (const area of [before, after]) {
    delete area.writingTime;
    delete area.achievements;
  }
  assert.deepEqual(after, before, 'an unchanged count saves nothing');
  assert.equal(await text(page, 'txtWordsToday'), '300');

  const savesBefore = await page.evaluate(() => window.__fakeShell.state.saves.length);
  await setWords(page, ONE, 5350);
  await saved(page, ONE);
  assert.equal(await text(page, 'txtTotal'), '5,350');
  assert.equal((await record(page, ONE)).history[dayKey(0)], 5350);
  assert.equal(await page.isVisible('#sessionRow'), true);
  assert.equal(await text(page, 'txtSession'), '50');
  const sessions = await page.evaluate(() => window.__fakeShell.local().writingSessions);
  assert.deepEqual(Object.values(sessions).map((s) => [s.start, s.last]), [[300, 350]]);
  // The new count and its session go out in one save.
  const recount = await page.evaluate((n) => window.__fakeShell.state.saves.slice(n).map((s) => JSON.parse(s.json)), savesBefore);
  const countParts = (area) => JSON.stringify([area[recordKeyOf(ONE)], area.writingSessions]);
  const countSaves = recount.filter((area, i) => countParts(area) !== countParts(i === 0 ? before : recount[i - 1]));
  assert.equal(countSaves.length, 1, 'one save for the count');

  await page.click('#btnSessionRestart');
  await page.waitForFunction(() => document.getElementById('txtSession').textContent === '0');
  await page.close();
});

test('a reload with the document unchanged writes its record not again', async () => {
  const page = await openPanel(rig, oneDocument(5300, { history: { [dayKey(-1)]: 5000 } }, { nativeAreas: true }));
  await countShown(page, '5,300');
  const storedRecord = () => JSON.parse(page.nativeAreas.local)[recordKeyOf(ONE)];
  const counted = storedRecord();
  assert.equal(counted.history[dayKey(0)], 5300);
  await page.reload();
  await countShown(page, '5,300');
  assert.deepEqual(storedRecord(), counted, 'the same count after a reload stores nothing new');
  assert.equal(await text(page, 'txtWordsToday'), '300');
  await page.close();
});

test('a switch of document while the first read is held writes nothing under the wrong key', async () => {
  const config = {
    documents: [ONE, TWO], active: ONE.path,
    files: { [ONE.path]: pagesFiles(ONE.path, ONE.name, 5300), [TWO.path]: pagesFiles(TWO.path, TWO.name, 800) },
    reads: { [ONE.path]: { delay: 2000 } },
    local: {
      [recordKeyOf(ONE)]: { history: { [dayKey(-1)]: 5000 }, docTitle: 'Chapter One' },
      [recordKeyOf(TWO)]: { history: { [dayKey(-1)]: 700 }, docTitle: 'Chapter Two' },
    },
  };
  const page = await openPanel(rig, config);
  // The panel's read of the first document is under way.
  await page.waitForFunction((path) => window.__fakeShell.state.calls.some((c) => c.name === 'read_document' && c.args.path === path), ONE.path);
  await page.evaluate((p) => {
    window.__fakeShell.state.active = p;
    window.__fakeShell.emit('documents-changed');
  }, TWO.path);
  await countShown(page, '800');
  await page.waitForTimeout(2300); // the held read comes back meanwhile
  await settled(page);
  assert.equal(await text(page, 'txtTotal'), '800');
  assert.equal(await text(page, 'currentDocTitle'), 'Chapter Two');
  assert.equal(await text(page, 'txtWordsToday'), '100');
  const allSaves = await page.evaluate(() => window.__fakeShell.state.saves.map((s) => JSON.parse(s.json)));
  for (const area of allSaves) {
    const one = area[recordKeyOf(ONE)];
    const two = area[recordKeyOf(TWO)];
    assert.notEqual(two && two.history[dayKey(0)], 5300, 'the first document’s count under the second’s key');
    assert.equal(one && one.history[dayKey(0)], undefined, 'a count stored for the first document');
  }
  assert.equal((await record(page, TWO)).history[dayKey(0)], 800);
  await page.close();
});

test('800 more words a minute later are asked about and words today stay put until Yes', async () => {
  const start = todayAt(12, 0, 0);
  const page = await openFromYesterdayAt(start);
  await setWords(page, ONE, 6100);
  await page.clock.fastForward(60000);
  await saved(page, ONE);
  assert.equal(await text(page, 'txtTotal'), '6,100');
  assert.equal(await text(page, 'jumpAskText'), '800 words came in at once. Count them as written today?');
  assert.equal(await page.isVisible('#btnJumpYes'), true);
  assert.equal(await text(page, 'txtWordsToday'), '300');
  assert.equal(await text(page, 'startLine'), 'Chapter One started today at 5,000 words');
  const held = (await record(page, ONE)).jumps[dayKey(0, start)];
  assert.deepEqual(held.map((j) => [j.w, j.to]), [[800, 6100]]);

  await page.click('#btnJumpNo');
  assert.equal(await text(page, 'jumpAskText'), '800 words that came in at once aren’t counted today.');
  assert.equal(await page.isVisible('#btnJumpCount'), true);
  assert.equal(await text(page, 'txtWordsToday'), '300');
  await page.click('#btnJumpCount');
  assert.equal(await page.isVisible('#jumpAsk'), false);
  assert.equal(await text(page, 'txtWordsToday'), '1,100');
  await settled(page);
  assert.equal((await record(page, ONE)).jumps[dayKey(0, start)][0].ok, true);
  await closePanel(page);
});

test('the day turning over while the panel is open starts the new day from the last total', async () => {
  const late = todayAt(23, 59, 20);
  const page = await openFromYesterdayAt(late);
  const before = await reads(page);
  await page.clock.fastForward(60000);
  await page.waitForFunction((n) => window.__fakeShell.count('read_document') > n, before);
  await settled(page);
  assert.equal(await text(page, 'txtWordsToday'), '0');
  assert.equal(await text(page, 'startLine'), 'Chapter One started today at 5,300 words');
  const stored = await record(page, ONE);
  assert.equal(stored.history[dayKey(1, late)], 5300);
  assert.equal(stored.writeStartValue, 5300);
  await closePanel(page);
});

test('a document already counting on a later day keeps that day through the minute tick', async () => {
  const page = await openPanel(rig, oneDocument(5000, {
    history: { [dayKey(1)]: 4900 }, writeStartDate: dayKey(1), writeStartValue: 4800, writeStartFrom: '',
  }), { before: (p) => p.clock.install({ time: todayAt(10, 0, 0) }), isolated: true });
  await countShown(page, '5,000');
  assert.equal(await text(page, 'txtWordsToday'), '200');
  await page.clock.fastForward(61000);
  await page.evaluate(() => calculateMetrics());
  assert.equal(await text(page, 'txtWordsToday'), '200');
  assert.equal(await text(page, 'startLine'), 'Chapter One started today at 4,800 words');
  await closePanel(page);
});

test('a status text is never stored as the document’s total', async () => {
  const page = await openPanel(rig, oneDocument(1200, { history: { [dayKey(-1)]: 1000 }, lastKnownTotal: '1,000' }, {
    reads: { [ONE.path]: { fail: 'Couldn’t read /books/one.pages: gone' } },
  }));
  await countShown(page, 'Can’t read this page');
  await page.click('#btnEdit');
  await page.waitForFunction((key) => (window.__fakeShell.local()[key] || {}).mode === 'edit', recordKeyOf(ONE));
  assert.equal((await record(page, ONE)).lastKnownTotal, '1,000');
  await page.close();
});

test('a document that cannot be read shows so with Retry, and Retry counts it', async () => {
  const page = await openPanel(rig, oneDocument(1200, { history: { [dayKey(-1)]: 1000 } }, {
    reads: { [ONE.path]: { fail: 'Couldn’t read /books/one.pages: gone' } },
  }));
  await countShown(page, 'Can’t read this page');
  assert.equal(await page.isVisible('#btnRefresh'), true);
  assert.equal(await text(page, 'txtWordsToday'), '–');
  assert.equal(await text(page, 'startLine'), '');
  assert.equal((await record(page, ONE)).history[dayKey(0)], undefined);
  await page.evaluate((p) => {
    delete window.__fakeShell.state.reads[p];
  }, ONE.path);
  await page.click('#btnRefresh');
  await countShown(page, '1,200');
  assert.equal(await page.isVisible('#btnRefresh'), false);
  assert.equal(await text(page, 'txtWordsToday'), '200');
  await page.close();
});

test('with nothing tracked the total says so', async () => {
  const page = await openPanel(rig, { documents: [], active: null });
  await countShown(page, 'No document yet');
  assert.equal(await text(page, 'txtWordsToday'), '–');
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('the Edit tab names its numbers and goal, and the record remembers the tab', async () => {
  const page = await openPanel(rig, oneDocument(5300, { history: { [dayKey(-1)]: 5000 }, finalGoal: 90000 }));
  await countShown(page, '5,300');
  await page.click('#btnEdit');
  assert.equal(await text(page, 'primaryTitleText'), 'Today’s Editing');
  assert.equal(await text(page, 'lblWordsToday'), 'Number of Edited Words:');
  assert.equal(await text(page, 'lblDailyGoal'), 'Final Project Goal Target:');
  assert.equal(await page.inputValue('#dailyGoalInput'), '90000');
  assert.equal(await page.isVisible('#totalGoalLine'), false);
  assert.equal(await page.isVisible('#infoTip24'), false);
  assert.equal(await text(page, 'insightLine'), 'Whole book: 0% edited, all five passes');
  assert.equal(await text(page, 'startLine'), 'Tick a scene in Bird’s Eye below when a pass is done on it.');
  assert.equal(await text(page, 'overallCaption'), '5.89% of Final Goal');
  assert.equal(await page.$eval('#primaryStatCard .fold-btn', (b) => b.getAttribute('aria-label')), 'Fold Today’s Editing');
  await settled(page);
  assert.equal((await record(page, ONE)).mode, 'edit');

  // A count on the Edit tab sets today's Edit start as well.
  await setWords(page, ONE, 5400);
  await saved(page, ONE);
  const stored = await record(page, ONE);
  assert.deepEqual([stored.editStartDate, stored.editStartValue], [dayKey(0), 5400]);
  await page.click('#btnWrite');
  assert.equal(await text(page, 'txtWordsToday'), '400');
  await page.close();
});

test('the trend graph draws the last seven days', async () => {
  const history = { [dayKey(-6)]: 4000, [dayKey(-5)]: 4200, [dayKey(-3)]: 4700, [dayKey(-2)]: 4700, [dayKey(-1)]: 5000 };
  const page = await openPanel(rig, oneDocument(5300, { history }));
  await countShown(page, '5,300');
  const graph = await page.$eval('#trendChart', (svg) => {
    const of = (kind) => Array.from(svg.querySelectorAll('.trend-' + kind)).map((r) => r.dataset.day);
    return {
      hover: of('hover'), base: of('base'), cap: of('cap'), slot: of('slot'),
      labels: Array.from(svg.querySelectorAll('.trend-label')).map((t) => t.textContent),
      centres: Array.from(svg.querySelectorAll('.trend-hover')).map((r) => Number(r.getAttribute('x')) + Number(r.getAttribute('width')) / 2),
    };
  });
  const days = [-6, -5, -4, -3, -2, -1, 0].map((d) => dayKey(d));
  assert.deepEqual(graph.hover, days);
  assert.deepEqual(graph.slot, [dayKey(-4)]);
  assert.deepEqual(graph.base, days.filter((d) => d !== dayKey(-4)));
  assert.deepEqual(graph.cap, [dayKey(-5), dayKey(-3), dayKey(-1), dayKey(0)]);
  const short = (day) => new Date(day + 'T12:00').toLocaleDateString('en-GB', { month: 'short', day: 'numeric' });
  // Starts from 4,000 to 5,300: a span of 1,300 in thousands, the axis from 3,000 to 6,000.
  assert.deepEqual(graph.labels, ['6.0k', '3.0k', short(days[0]), short(days[6])]);
  graph.centres.forEach((c, i) => assert.ok(Math.abs(c - (28 + (258 / 7) * (i + 0.5))) < 1e-6));
  assert.equal(await page.isVisible('#trendNote'), false);

  await page.hover(`#trendChart .trend-hover[data-day="${dayKey(-4)}"]`);
  assert.deepEqual(await page.$$eval('#trendChart .trend-card text', (l) => l.slice(1).map((t) => t.textContent)),
    ['Quillbrook didn’t see it this day', 'Words from then are in the next bar']);
  await page.hover(`#trendChart .trend-hover[data-day="${dayKey(-3)}"]`);
  assert.deepEqual(await page.$$eval('#trendChart .trend-card text', (l) => l.slice(1).map((t) => t.textContent)),
    ['4,700 total words', `+500 added since ${short(dayKey(-5))}`]);
  await page.close();
});

test('a document seen only today gets the note instead of a graph', async () => {
  const page = await openPanel(rig, oneDocument(300, {}));
  await countShown(page, '300');
  assert.equal(await page.isVisible('#trendChart'), false);
  assert.equal(await text(page, 'trendNote'), 'Check back after a few tracked sessions to see your trend line.');
  await page.close();
});
