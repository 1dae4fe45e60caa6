'use strict';
// Bird's Eye's grid of passes in Chromium with the fake shell: the single
// Document row and its ticks with the Edit tab's numbers, a chapter box over
// scenes some of which are ticked already, the green checks' ticks (never
// today's editing, never a box the writer unticked), forgetting the writer's
// ticks of scenes that went, a new read stopping a sweep, the boxes'
// read-outs and the focus after a click, the marks of scenes worked on today
// and last time with the days and the log kept, and an open chapter's
// details. Leaves pictures of the grid.

const test = require('node:test');
const assert = require('node:assert/strict');
const { rigForFile, openPanel, closePanel, recordKeyOf, docKeyOf, dayKey, shotPath, answerDialogs, dialogsAsked, wordsText } = require('./rig.js');
const { GRID_BOOK, gridBook, gridShell } = require('./edit-grid-book.js');
const { reportShown } = require('./checks-book.js');

const rig = rigForFile(test);
const TODAY = dayKey(0);

const THREE = () => gridBook([
  { title: 'Chapter One', scenes: [60, 60] },
  { title: 'Chapter Two', scenes: [80] },
  { title: 'Chapter Three', scenes: [50, 50, 50, 50] },
]);

const record = (page) => page.evaluate((key) => window.__fakeShell.local()[key] || {}, recordKeyOf(GRID_BOOK));

// Every box of the grid: [read-out, pressed, hover].
const boxes = (page) => page.$$eval('#editGrid [data-eg="box"]', (els) => els.map((b) => [b.getAttribute('aria-label'), b.getAttribute('aria-pressed'), b.title]));
const notes = (page) => page.$$eval('#editGrid .eg-note', (els) => els.map((e) => e.textContent));
const box = (c, s, pass) => `#editGrid [data-eg="box"][data-c="${c}"][data-s="${s}"][data-pass="${pass}"]`;

async function pressBox(page, c, s, pass) {
  const before = await page.getAttribute(box(c, s, pass), 'aria-pressed');
  await page.click(box(c, s, pass));
  await page.waitForFunction(([sel, was]) => {
    const el = document.querySelector(sel);
    return el && el.getAttribute('aria-pressed') !== was;
  }, [box(c, s, pass), before]);
}

// The first check done and the sweep that follows it finished.
async function sweepDone(page) {
  await reportShown(page);
  await page.waitForFunction(() => egPassWorst !== null || egModel().single, null, { timeout: 120000 });
}

test('the single Document row: its pass 1 box ticks the document, a pass 2 box its one scene, and the numbers follow', async () => {
  const words = 300;
  const shell = gridShell({ text: wordsText(words).replace(/word/g, 'harbour'), markers: [], words }, {}, { autoTickGreen: false });
  const page = await openPanel(rig, shell);
  try {
    await reportShown(page);
    assert.deepEqual(await boxes(page), [
      ['Pass 1, Document: not yet', 'false', ''],
      ['Pass 2, Document: 0 of 1 scenes', 'false', ''],
      ['Pass 3, Document: 0 of 1 scenes', 'false', ''],
      ['Pass 4, Document: 0 of 1 scenes', 'false', ''],
      ['Pass 5, Document: 0 of 1 scenes', 'false', ''],
    ]);
    assert.equal(await page.$('#editGrid [data-eg="open"]'), null, 'the single row has no chapter button');
    assert.deepEqual(await page.$$eval('#editGrid [data-eg="open-all"], #editGrid [data-eg="close-all"]', (e) => e.length), 0);
    assert.deepEqual(await notes(page), ['No chapters or scenes yet: the whole document is one row. Bird\u2019s Eye (above) finds chapters and scenes: Scan now']);
    assert.equal(await page.textContent('#lblNextUp'), 'Next up: the document \u00b7 Structure');
    assert.equal(await page.textContent('#startLine'), 'Tick a scene in Bird\u2019s Eye below when a pass is done on it.');
    assert.equal(await page.textContent('#lblFullPass'), 'No full pass yet.');

    await pressBox(page, 0, -1, 1);
    assert.equal(await page.getAttribute(box(0, -1, 1), 'aria-label'), 'Pass 1, Document: done');
    assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), 'Pass 1, Document: done');
    await pressBox(page, 0, -1, 2);
    assert.equal(await page.getAttribute(box(0, -1, 2), 'aria-label'), 'Pass 2, Document: done');
    const ticks = (await record(page)).sceneTicks;
    assert.deepEqual(Object.keys(ticks), ['doc']);
    for (const pass of ['1', '2']) {
      const t = ticks.doc[pass];
      assert.equal(t.d, TODAY);
      assert.equal(t.w, words);
      assert.equal(t.a, undefined, 'a tick by hand');
      assert.equal(typeof t.h, 'string', 'the document\u2019s fingerprint is kept');
    }
    assert.equal(await page.textContent('#txtWordsToday'), '600');
    assert.equal(await page.textContent('#insightLine'), 'Whole book: 40% edited, all five passes');
    assert.equal(await page.textContent('#startLine'),
      'Pass 1: 100% \u00b7 Pass 2: 100% \u00b7 Pass 3: 0% \u00b7 Pass 4: 0% \u00b7 Pass 5: 0% of the book. Edited counts all five passes, so each pass is a fifth of it.');
    assert.equal(await page.textContent('#lblNextUp'), 'Next up: the document \u00b7 Sentences');
    assert.equal((await record(page)).editHistory[TODAY], 600);
    // The estimate's pace is the days with ticks made by hand: one so far.
    assert.match(await page.textContent('#estimateText'), /\(day 1 of 7 so far\)/);

    // Unticked by hand: gone, noted gone and kept from the green checks.
    await pressBox(page, 0, -1, 2);
    const after = await record(page);
    assert.deepEqual(Object.keys(after.sceneTicks.doc), ['1']);
    assert.deepEqual(after.untickedByHand, ['doc|2']);
    assert.equal(typeof after.ticksGone['doc|2'], 'number');
    assert.equal(after.editHistory[TODAY], 300);
    assert.equal(await page.textContent('#insightLine'), 'Whole book: 20% edited, all five passes');
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('a chapter box ticks the scenes not ticked yet and keeps the others\u2019 day; all ticked, it unticks them all', async () => {
  const fullPasses = [
    { d: dayKey(-9), w: 300, l: { adverbs: 'red', passive: 'orange', cliches: 'green' } },
    { d: dayKey(-2), w: 400, l: { adverbs: 'green', passive: 'red', cliches: 'green' } },
  ];
  const page = await openPanel(rig, gridShell(THREE(), { fullPasses }, { autoTickGreen: false }));
  try {
    await sweepDone(page);
    assert.match(await page.textContent('#lblFullPass'), /^Last full pass: \d{1,2} \w{3} \d{4} \(since the one before: 1 check better, 1 worse\)$/);
    // A tick from three days ago on the third chapter's second scene.
    const earlier = dayKey(-3);
    const key = await page.evaluate((d) => {
      const sc = egModel().chapters[2].scenes[1];
      docValues.sceneTicks = { [sc.key]: { 3: { d, w: sc.words, at: 1 } } };
      renderEditGrid();
      return sc.key;
    }, earlier);
    assert.equal(await page.getAttribute(box(2, -1, 3), 'aria-label'), 'Pass 3, Chapter Three: 1 of 4 scenes');
    assert.equal(await page.textContent(box(2, -1, 3)), '1/4');
    assert.equal(await page.getAttribute(box(2, -1, 3), 'title'), '1 of 4 scenes ticked');

    await pressBox(page, 2, -1, 3);
    assert.equal(await page.getAttribute(box(2, -1, 3), 'aria-label'), 'Pass 3, Chapter Three: done');
    const ticks = (await record(page)).sceneTicks;
    const keys = await page.evaluate(() => egModel().chapters[2].scenes.map((sc) => sc.key));
    assert.deepEqual(keys.map((k) => ticks[k]['3'].d), [TODAY, earlier, TODAY, TODAY]);
    assert.equal(ticks[key]['3'].at, 1, 'the scene ticked before keeps its tick');
    assert.deepEqual((await record(page)).untickedByHand || [], []);

    // Opened, the chapter shows its scenes' own boxes.
    await page.click('#editGrid [data-eg="open"][data-c="2"]');
    await page.waitForSelector(box(2, 3, 3));
    assert.equal(await page.getAttribute(box(2, 1, 3), 'aria-label'), 'Pass 3, Scene 2: done');
    assert.equal(await page.evaluate(() => document.activeElement.dataset.eg), 'open');

    await pressBox(page, 2, -1, 3);
    assert.equal(await page.getAttribute(box(2, -1, 3), 'aria-label'), 'Pass 3, Chapter Three: 0 of 4 scenes');
    const gone = await record(page);
    assert.deepEqual(gone.sceneTicks, {});
    assert.deepEqual([...gone.untickedByHand].sort(), keys.map((k) => `${k}|3`).sort());
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('the green checks tick the scenes where a pass is all green, never as today\u2019s editing nor where the writer unticked', async () => {
  const page = await openPanel(rig, gridShell(THREE(), {}, { proseView: { pass: 2, scope: 'scene', c: 0, s: 0, back: 2 } }));
  try {
    await sweepDone(page);
    const stored = await record(page);
    const all = Object.values(stored.sceneTicks).flatMap((byPass) => Object.values(byPass));
    assert.ok(all.length > 0, 'some pass is all green in some scene');
    assert.ok(all.every((t) => t.a === 1 && typeof t.h === 'string'), JSON.stringify(all));
    assert.equal(await page.textContent('#txtWordsToday'), '0');
    assert.equal((stored.editHistory || {})[TODAY], undefined);
    assert.match(await page.textContent('#insightLine'), /^Whole book: [\d.]+% edited, all five passes$/);
    assert.notEqual(await page.textContent('#insightLine'), 'Whole book: 0% edited, all five passes');
    const swept = (await notes(page)).find((n) => n.startsWith('\u2713 '));
    assert.match(swept, /^\u2713 \d+ boxes ticked because every check in that pass is green for the scene \(not counted as today\u2019s editing\)\.$/);
    // The report on the first scene's pass 2 ticked it, and says so under its done line.
    assert.ok(stored.sceneTicks[await page.evaluate(() => egModel().chapters[0].scenes[0].key)]['2']);
    assert.equal(await page.textContent('#analysisResults .pa-autotick'), '\u2713 Every check is green: ticked Chapter One, scene 1 for Scenes.');

    // The writer unticks Chapter Two's pass 2: the green checks leave it alone from now on.
    assert.equal(await page.getAttribute(box(1, -1, 2), 'aria-pressed'), 'true');
    await pressBox(page, 1, -1, 2);
    const key = await page.evaluate(() => egModel().chapters[1].scenes[0].key);
    assert.deepEqual((await record(page)).untickedByHand, [`${key}|2`]);
    // A sweep of the same text again (as after the writer's change elsewhere).
    await page.evaluate(() => {
      egSweepOf = null;
      return sweepScenes();
    });
    assert.equal(await page.getAttribute(box(1, -1, 2), 'aria-pressed'), 'false');
    assert.match(await page.getAttribute(box(1, -1, 2), 'title'), /\(you unticked it, so it isn\u2019t ticked again\)$/);
    assert.equal(((await record(page)).sceneTicks[key] || {})['2'], undefined);
    assert.deepEqual(page.problems, []);
    await page.locator('#birdsEyeBox').screenshot({ path: shotPath('edit-grid') });
  } finally {
    await closePanel(page);
  }
});

// The book read again after the writer's change (the words' number kept, so the places still fit).
async function readAgain(page, change) {
  await page.evaluate(async ([path, from, to]) => {
    const file = window.__fakeShell.state.files[path];
    if (!file.text.includes(from)) throw new Error(`no "${from}" in the book`);
    file.text = file.text.split(from).join(to);
    await runProseAnalysis({ quiet: true });
  }, [GRID_BOOK.path, ...change]);
}

test('a ticked scene changed a lot is marked; the writer keeps the tick, or unticks it', async () => {
  const page = await openPanel(rig, gridShell(THREE(), {}, { autoTickGreen: false }));
  try {
    await sweepDone(page);
    await pressBox(page, 1, -1, 2);
    assert.equal(await page.textContent(box(1, -1, 2)), '\u2713');
    await readAgain(page, ['The 1x0p0 boat', 'The 1x0p0 ship']);
    await page.waitForFunction((sel) => document.querySelector(sel).textContent === '\u270E', box(1, -1, 2));
    const line = 'You changed this scene after ticking pass 2 today: 1 of 2 paragraphs changed.';
    assert.equal(await page.getAttribute(box(1, -1, 2), 'title'), `${line} Click to untick it or keep it.`);
    assert.equal(await page.getAttribute(box(1, -1, 2), 'aria-label'), 'Pass 2, Chapter Two: done');
    // The paragraph changed is today's: the legend names the mark.
    const legend = ' worked on today (1 paragraph)';
    assert.deepEqual(await notes(page), [legend, '\u270E 1 ticked box changed a lot since you ticked it. Click one to untick it or keep it.']);

    await page.click(box(1, -1, 2));
    await page.waitForSelector('#editGrid [data-eg="ask-keep"]');
    assert.deepEqual(await notes(page), [legend, `\u270E Chapter Two, pass 2: ${line} Untick: look at it again Keep the tick`]);
    const before = (await record(page)).sceneTicks;
    await page.click('#editGrid [data-eg="ask-keep"]');
    await page.waitForFunction((sel) => document.querySelector(sel).textContent === '\u2713', box(1, -1, 2));
    assert.deepEqual(await notes(page), [legend]);
    const kept = (await record(page)).sceneTicks;
    const key = Object.keys(kept)[0];
    assert.notEqual(kept[key]['2'].h, before[key]['2'].h, 'the tick takes the scene as it is now');
    assert.equal(kept[key]['2'].d, before[key]['2'].d);

    await readAgain(page, ['The 1x0p0 ship', 'The 1x0p0 skiff']);
    await page.waitForFunction((sel) => document.querySelector(sel).textContent === '\u270E', box(1, -1, 2));
    await page.click(box(1, -1, 2));
    await page.click('#editGrid [data-eg="ask-untick"]');
    await page.waitForFunction((sel) => document.querySelector(sel).getAttribute('aria-pressed') === 'false', box(1, -1, 2));
    const after = await record(page);
    assert.deepEqual(after.sceneTicks, {});
    assert.deepEqual(after.untickedByHand, [`${key}|2`]);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('a click on a box while the places don\u2019t fit scans first, then ticks that box', async () => {
  const book = gridBook([
    { title: 'Chapter One', scenes: [60, 60] },
    { title: 'Chapter Two', scenes: [80] },
    { title: 'Chapter Three', scenes: [60, 100] },
  ], 12);
  const page = await openPanel(rig, gridShell(book, {}, { autoTickGreen: false }));
  try {
    await sweepDone(page);
    // The markers as a scan left them before the writer wrote 60 words early in the book.
    await page.evaluate(() => {
      docValues.chapterMarkers = docValues.chapterMarkers.map((m) => {
        const { fa, fb, ...rest } = m;
        return { ...rest, wordCount: m.wordCount + 60 };
      });
      noteScanFit(null, []);
      renderEditGrid();
    });
    const wait = 'Your chapters and scenes have moved since the last scan (you wrote earlier in the book), so the boxes wait for the next one (a click on one scans first). Scan again';
    assert.ok((await notes(page)).includes(wait), JSON.stringify(await notes(page)));
    await page.click(box(1, -1, 2));
    await page.waitForFunction((sel) => document.querySelector(sel).getAttribute('aria-pressed') === 'true', box(1, -1, 2), { timeout: 30000 });
    assert.match(await page.textContent('#lblScanStatus'), /^Detected 3 chapters and 2 scene breaks\./);
    assert.equal((await notes(page)).includes(wait), false);
    const ticks = (await record(page)).sceneTicks;
    const key = await page.evaluate(() => egModel().chapters[1].scenes[0].key);
    assert.deepEqual(Object.keys(ticks), [key]);
    assert.equal(ticks[key]['2'].a, undefined);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('"Forget them" forgets the writer\u2019s ticks of scenes no longer in the grid and keeps the green checks\u2019', async () => {
  const hand = { d: dayKey(-1), w: 100, at: 5 };
  const green = { d: dayKey(-1), w: 100, at: 5, a: 1 };
  const ticks = { 'h:gone1': { 2: hand, 3: green }, 'w:gone2': { 4: hand }, 'h:gone3': { 5: green } };
  const page = await openPanel(rig, gridShell(THREE(), { sceneTicks: ticks }, { autoTickGreen: false }));
  try {
    await sweepDone(page);
    const lost = (await notes(page)).find((n) => n.includes('for a scene that isn'));
    assert.equal(lost, '2 of your ticks are for a scene that isn\u2019t in the grid now: its heading or first words changed, or it was cut. They come back if the scene does. Scan again \u00b7 Forget them');
    await answerDialogs(page, 'Cancel');
    await page.click('#editGrid [data-eg="forget"]');
    await page.waitForFunction(() => window.__fakeShell.state.dialogs.length === 1);
    assert.deepEqual((await record(page)).sceneTicks, ticks, 'nothing forgotten without a yes');
    await answerDialogs(page, 'Ok');
    await page.click('#editGrid [data-eg="forget"]');
    await page.waitForFunction(() => Object.keys(docValues.sceneTicks).length === 2);
    assert.deepEqual(await dialogsAsked(page), ['Forget 2 ticks for scenes that aren\u2019t in the grid now?', 'Forget 2 ticks for scenes that aren\u2019t in the grid now?']);
    const after = await record(page);
    assert.deepEqual(after.sceneTicks, { 'h:gone1': { 3: green }, 'h:gone3': { 5: green } });
    assert.deepEqual(Object.keys(after.ticksGone).sort(), ['h:gone1|2', 'w:gone2|4']);
    assert.equal((await notes(page)).some((n) => n.includes('for a scene that isn')), false);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('a new read during a sweep stops it, and a read of the same text leaves a sweep be', async () => {
  const page = await openPanel(rig, gridShell(THREE()));
  try {
    await sweepDone(page);
    // The checks read the book again every half minute: the same text starts no sweep.
    const again = await page.evaluate(async () => {
      const gen = egSweepGen;
      await runProseAnalysis({ quiet: true });
      return egSweepGen - gen;
    });
    assert.equal(again, 0);
    // A sweep of the text as read, then the writer's new words read before it ends.
    const seen = await page.evaluate(async () => {
      egPassWorst = null;
      egSweepOf = null;
      docValues.sceneTicks = {};
      const sweep = sweepScenes();
      lastProseText += '\nA new line the writer added.';
      await sweep;
      return { worst: egPassWorst, ticks: Object.keys(docValues.sceneTicks).length };
    });
    assert.deepEqual(seen, { worst: null, ticks: 0 });
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('every box reads out its pass, its chapter or scene and its state, and a pass column shows that pass\u2019s checks', async () => {
  const page = await openPanel(rig, gridShell(THREE(), {}, { autoTickGreen: false }));
  try {
    await sweepDone(page);
    await page.click('#editGrid [data-eg="open-all"]');
    await page.waitForSelector(box(0, 1, 2));
    const labels = (await boxes(page)).map((b) => b[0]);
    const scenes = (n) => Array.from({ length: n }, (_, s) => [2, 3, 4, 5].map((p) => `Pass ${p}, Scene ${s + 1}: not yet`)).flat();
    assert.deepEqual(labels, [
      'Pass 1, Chapter One: not yet', ...[2, 3, 4, 5].map((p) => `Pass ${p}, Chapter One: 0 of 2 scenes`), ...scenes(2),
      'Pass 1, Chapter Two: not yet', ...[2, 3, 4, 5].map((p) => `Pass ${p}, Chapter Two: 0 of 1 scenes`),
      'Pass 1, Chapter Three: not yet', ...[2, 3, 4, 5].map((p) => `Pass ${p}, Chapter Three: 0 of 4 scenes`), ...scenes(4),
    ]);
    assert.equal(await page.$$eval('#editGrid .eg-per-chapter', (e) => e.length), 6);
    const details = await page.$$eval('#editGrid .eg-detail', (els) => els.map((e) => e.firstChild.textContent));
    assert.equal(details.length, 3);
    assert.match(details[0], /^\d+ words \u00b7 1 min read \u00b7 2 scenes$/);
    assert.match(details[1], /^\d+ words \u00b7 1 min read \u00b7 1 scene$/);
    const heads = await page.$$eval('#editGrid [data-eg="pass"]', (els) => els.map((e) => e.getAttribute('aria-label')));
    assert.equal(heads.length, 5);
    heads.forEach((h, i) => assert.match(h, new RegExp(`^Pass ${i + 1}, (Structure|Scenes|Sentences|Words|Proofing) \\((good|could be better|needs work|nothing to judge)\\): show its checks$`)));

    await pressBox(page, 0, 1, 4);
    assert.equal(await page.getAttribute(box(0, 1, 4), 'aria-label'), 'Pass 4, Scene 2: done');
    assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), 'Pass 4, Scene 2: done');
    assert.equal(await page.getAttribute(box(0, -1, 4), 'aria-label'), 'Pass 4, Chapter One: 1 of 2 scenes');

    await page.click('#editGrid [data-eg="pass"][data-pass="3"]');
    await page.waitForFunction(() => document.querySelector('#analysisResults .pa-heading').textContent === 'Pass 3 of 5 \u00b7 Sentences', null, { timeout: 20000 });
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

// The paragraph record as if yesterday's first read lacked `newYesterday` and
// its last read lacked `newToday` (both paragraphs of the text now), then the
// book read again.
async function seedWorked(page, newYesterday, newToday) {
  await page.evaluate(async ([day, yesterday, today]) => {
    const lines = lastProseText.split('\n');
    const codes = (skip) => lines.filter((l) => !skip.some((s) => l.startsWith(s))).map(lineTodayHash).filter(Boolean);
    await chrome.storage.local.set({ ['parasToday_' + currentDocKey]: {
      base: { d: day, t: 1, h: codes([yesterday, today]) }, last: { d: day, t: 2, h: codes([today]) },
    } });
    workedParts = null;
    await noteWorked(lastProseText);
  }, [dayKey(-1), newYesterday, newToday]);
}

test('scenes worked on today and last time: their marks, the legend, the untouched note and the days and log kept', async () => {
  const since = dayKey(-30);
  const shell = gridShell(THREE(), {}, { autoTickGreen: false });
  const key = docKeyOf(GRID_BOOK);
  shell.local[`sceneDays_${key}`] = { since, s: {} };
  const page = await openPanel(rig, shell);
  try {
    await sweepDone(page);
    // Chapter One's first scene changed today; Chapter Three's second scene last time (yesterday).
    await seedWorked(page, 'The 2x1p0 boat', 'The 0x0p0 boat');
    await page.waitForSelector('#editGrid .eg-legend');
    const marks = await page.$$eval('#editGrid .eg-chapter', (rows) => rows.map((r) => {
      const mark = r.querySelector('.eg-worked');
      return [r.querySelector('.eg-label').textContent, mark ? mark.getAttribute('aria-label') : null, r.querySelector('[data-eg="open"]').title];
    }));
    const untouched = `Untouched since ${await page.evaluate((d) => writingDayShort(d, UI_LOCALE), since)} (when Quillbrook began keeping track)`;
    assert.deepEqual(marks, [
      ['Ch. 1', 'Worked on today', 'Chapter One \u00b7 Last worked on today'],
      ['Ch. 2', null, `Chapter Two \u00b7 ${untouched}`],
      ['Ch. 3', 'Worked on last time (yesterday)', 'Chapter Three \u00b7 Last worked on yesterday'],
    ]);
    assert.equal(await page.textContent('#editGrid .eg-legend'), ' worked on today (1 paragraph) \u00b7  worked on last time (yesterday)');
    const said = await notes(page);
    assert.match(said[0], /^Untouched longest: Ch\. 1 · Scene 2 \(since [^)]+\), Ch\. 2 \(since [^)]+\), Ch\. 3 · Scene 1 \(since [^)]+\) and 2 more\. Hover over a scene for the day it was last worked on\.$/);

    // An opened chapter's scenes carry their own marks and days.
    await page.click('#editGrid [data-eg="open"][data-c="2"]');
    await page.waitForSelector('#editGrid .eg-scene');
    const scenes = await page.$$eval('#editGrid .eg-scene .eg-name', (els) => els.map((e) => [e.title, Boolean(e.querySelector('.eg-worked-last'))]));
    assert.deepEqual(scenes, [
      [`Scene 1 \u00b7 ${untouched}`, false], ['Scene 2 \u00b7 Last worked on yesterday', true],
      [`Scene 3 \u00b7 ${untouched}`, false], [`Scene 4 \u00b7 ${untouched}`, false],
    ]);

    const local = await page.evaluate(() => window.__fakeShell.local());
    const grid = await page.evaluate(() => egModel().chapters);
    const days = local[`sceneDays_${key}`];
    assert.equal(days.since, since);
    assert.deepEqual(days.s, {
      [grid[0].key]: TODAY, [grid[0].scenes[0].key]: TODAY, [grid[2].key]: dayKey(-1), [grid[2].scenes[1].key]: dayKey(-1),
    });
    const log = local[`sceneLog_${key}`].d[TODAY];
    assert.deepEqual(log.map((row) => row[1]), ['Chapter One: Scene 1', 'Chapter One: Scene 2', 'Chapter Two',
      'Chapter Three: Scene 1', 'Chapter Three: Scene 2', 'Chapter Three: Scene 3', 'Chapter Three: Scene 4']);
    assert.deepEqual(log.map((row) => row[0]), grid.flatMap((ch) => ch.scenes.map((sc) => sc.key)));
    await page.locator('#editGrid').screenshot({ path: shotPath('edit-grid-worked') });
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('an open chapter\u2019s details say what it is about, its dialogue and its style; a tick refreshes an open share card', async () => {
  const page = await openPanel(rig, gridShell(THREE(), {}, { autoTickGreen: false }));
  try {
    await sweepDone(page);
    await page.evaluate(() => {
      window.chapterKeywordsOf = (c) => (c === 0 ? ['boat', 'lamps', 'harbour'] : null);
      window.outlineChapterStats = () => ({
        dialogue: { 'Chapter One': { dialoguePct: 12.4, narrativePct: 87.6 } },
        style: { 'Chapter One': { adverbPer1000: 3.14, passivePer1000: 0.45 } },
      });
      window.sharesRefreshed = 0;
      window.refreshShareIfOpen = () => {
        window.sharesRefreshed += 1;
      };
    });
    await page.click('#editGrid [data-eg="open"][data-c="0"]');
    await page.click('#editGrid [data-eg="open"][data-c="1"]');
    await page.waitForFunction(() => document.querySelectorAll('#editGrid .eg-detail').length === 2);
    const details = await page.$$eval('#editGrid .eg-detail', (els) => els.map((e) => [...e.querySelectorAll('.eg-detail-line')].map((l) => l.textContent)));
    assert.ok(details[0].includes('About: boat, lamps, harbour'));
    assert.ok(details[0].includes('Dialogue 12% \u00b7 narrative 88%'));
    assert.ok(details[0].includes('Adverbs 3.1 and passive voice 0.5 per 1,000 words'));
    // Without keywords or statistics for a chapter, their lines are left out.
    assert.equal(details[1].some((l) => /^About:|^Dialogue|^Adverbs/.test(l)), false);

    await pressBox(page, 1, -1, 3);
    assert.ok(await page.evaluate(() => window.sharesRefreshed) >= 1);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});
