'use strict';
// Sprints in Chromium on a page clock the test moves on: a one-minute sprint
// counts down, ends with "Sprint complete!" and keeps its record; a sprint
// stored by an earlier run that ended meanwhile is scored late at the start;
// joining a link and cancelling a sprint that waits for its start; the slips
// in what a sprint wrote, found without keeping the book's words.

const test = require('node:test');
const assert = require('node:assert/strict');
const { rigForFile, openPanel, closePanel, countShown, pagesDoc, pagesFiles, wordsText, recordKeyOf, docKeyOf, dayKey } = require('./rig.js');

const rig = rigForFile(test);
const DOC = pagesDoc('/books/novel.pages', 'Novel');

function config(local = {}) {
  return {
    documents: [DOC], active: DOC.path,
    files: { [DOC.path]: pagesFiles(DOC.path, 'Novel', 1200) },
    local: { [recordKeyOf(DOC)]: { history: { [dayKey(-1)]: 1000 } }, ...local },
  };
}

async function openOnClock(local) {
  const page = await openPanel(rig, config(local), { before: (p) => p.clock.install(), isolated: true });
  await countShown(page, '1,200');
  return page;
}

const text = (page, id) => page.evaluate((i) => document.getElementById(i).textContent, id);
const stored = (page) => page.evaluate(() => window.__fakeShell.local());

// The writer writes and the editor saves: the panel counts again.
async function write(page, words) {
  await page.evaluate(([p, t]) => {
    window.__fakeShell.state.files[p].text = t;
    window.__fakeShell.emit('document-changed', { path: p });
  }, [DOC.path, wordsText(words)]);
}

test('a one-minute sprint counts down, ends with "Sprint complete!" and stores its record', async () => {
  const page = await openOnClock();
  await page.click('#btnQuickSprint');
  await page.fill('#txtSprintMinutes', '1');
  await page.click('#btnStartSprint');
  await page.waitForFunction(() => document.getElementById('sprintTimer').textContent === '1:00');
  assert.equal(await text(page, 'btnStopSprint'), 'Stop Sprint');
  const state = (await stored(page)).sprintState;
  assert.equal(state.running, true);
  assert.equal(state.durationMs, 60000);
  // The start is the count after the start's save (none here: the editor saves nothing yet).
  await page.clock.runFor(1000);
  await page.waitForFunction(() => (window.__fakeShell.local().sprintState || {}).startWordCount === 1200);

  await write(page, 1350);
  await countShown(page, '1,350');
  await page.clock.runFor(19000);
  assert.equal(await text(page, 'sprintTimer'), '0:40');
  await page.click('#btnQuickSprint');
  assert.equal(await page.isVisible('#sprintPanel'), false);
  assert.equal(await text(page, 'btnQuickSprint'), '0:40', 'the time reads on the bar with the panel closed too');
  assert.equal(await text(page, 'sprintWordsLine'), 'Words written: 150');
  assert.equal((await stored(page)).sprintState.lastWordCount, 1350);

  await page.clock.runFor(41000);
  await page.waitForFunction(() => document.getElementById('sprintDoneLine').textContent.includes('Sprint complete!'));
  assert.equal(await text(page, 'sprintDoneLine'), '✓Sprint complete! You wrote 150 words in 1 minute.');
  assert.equal(await text(page, 'btnQuickSprint'), 'Sprint');
  assert.equal(await page.isVisible('#sprintPanel'), true, 'the result opens the panel again');
  assert.equal(await page.isVisible('#sprintResultRow'), true);
  // The 150 words written are "word word …": doubled, a paragraph the same as
  // others, and a last one with no full stop.
  await page.waitForFunction(() => document.getElementById('sprintSlipsLine').textContent !== '');
  assert.equal(await text(page, 'sprintSlipsLine'),
    'In what you just wrote: 148 doubled words, 1 repeated paragraph, 1 unfinished sentence (see Slips as you write).');
  await page.waitForFunction(() => window.__fakeShell.local().sprintRecord);
  const after = await stored(page);
  assert.deepEqual(after.sprintRecord, { words: 150, minutes: 1, date: dayKey(0), prevWords: 0 });
  await page.waitForFunction(() => [...document.querySelectorAll('#recordsList .record-text')]
    .some((el) => /^Best sprint: 150 words in 1 minute \(/.test(el.textContent)));
  assert.equal(Object.hasOwn(after, 'sprintState'), false);
  const notified = await page.evaluate(() => window.__fakeShell.state.calls.filter((c) => c.name === 'notify').map((c) => c.args.body));
  assert.deepEqual(notified, ['Sprint complete! You wrote 150 words in 1 minute.']);

  await page.click('#btnNewSprint');
  assert.equal(await page.isVisible('#sprintSetup'), true);
  assert.deepEqual(page.problems, []);
  await closePanel(page);
});

test('a sprint that ended while the panel was closed is scored at the start by what was counted by its end', async () => {
  const start = Date.now() - 30 * 60000;
  const page = await openOnClock({
    sprintRecord: { words: 900, minutes: '25', date: dayKey(-3), prevWords: 0 },
    sprintState: {
      running: true, startTimestamp: start, durationMs: 25 * 60000, doc: docKeyOf(DOC),
      startWordCount: 1000, lastWordCount: 1120, banked: 30,
    },
  });
  await page.waitForFunction(() => document.getElementById('sprintDoneLine').textContent !== '');
  assert.equal(await text(page, 'sprintDoneLine'), '✓Sprint complete! You wrote 150 words in 25 minutes.');
  assert.equal(await page.isVisible('#sprintPanel'), true);
  const after = await stored(page);
  assert.equal(Object.hasOwn(after, 'sprintState'), false);
  assert.equal(after.sprintRecord.words, 900, 'a lower sprint is no record');
  await closePanel(page);
});

test('a joined link waits for its start and can be cancelled; a bad link is refused', async () => {
  const page = await openOnClock();
  await page.click('#btnQuickSprint');
  await page.click('#btnJoinToggle');
  await page.fill('#txtSprintLink', 'https://example.invalid/not-a-sprint');
  await page.click('#btnJoinSprint');
  assert.equal(await text(page, 'sprintJoinMsg'), 'That isn’t a sprint link.');
  const past = Math.round(Date.now() / 1000) - 3600;
  await page.fill('#txtSprintLink', `https://quillbrook.invalid/sprint/#at=${past}&m=15`);
  await page.click('#btnJoinSprint');
  assert.equal(await text(page, 'sprintJoinMsg'), 'That sprint is over.');

  const startSec = Math.ceil(Date.now() / 60000) * 60 + 120;
  await page.fill('#txtSprintLink', `Sprint with us: https://quillbrook.invalid/sprint/#at=${startSec}&m=15`);
  await page.click('#btnJoinSprint');
  await page.waitForFunction(() => !document.getElementById('sprintRunning').hidden);
  assert.equal(await page.inputValue('#txtSprintMinutes'), '15');
  assert.equal(await text(page, 'btnStopSprint'), 'Cancel');
  assert.match(await text(page, 'sprintWordsLine'), /^Starts at \d\d:\d\d\.$/);
  const state = (await stored(page)).sprintState;
  assert.deepEqual([state.startTimestamp, state.durationMs, state.startWordCount], [startSec * 1000, 900000, 1200]);

  await page.click('#btnStopSprint');
  assert.equal(await page.isVisible('#sprintSetup'), true);
  await page.waitForFunction(() => !Object.hasOwn(window.__fakeShell.local(), 'sprintState'));
  assert.equal(Object.hasOwn(await stored(page), 'sprintRecord'), false);
  await closePanel(page);
});

const PROSE = [
  'The harbour lay quiet under the fog.',
  'Mara counted the boats twice before she left the quay.',
  'Nobody on the island knew where the ferry had gone.',
];

// The panel on a document of the given paragraphs, a one-minute sprint
// started and its start counted.
async function sprintOn(paragraphs, words) {
  const files = { [DOC.path]: { ...pagesFiles(DOC.path, 'Novel', 0), text: paragraphs.join('\n') } };
  const page = await openPanel(rig, { ...config(), files }, { before: (p) => p.clock.install(), isolated: true });
  await countShown(page, String(words));
  await page.click('#btnQuickSprint');
  await page.fill('#txtSprintMinutes', '1');
  await page.click('#btnStartSprint');
  await page.waitForFunction(() => (window.__fakeShell.local().sprintWords || {}).c);
  await page.clock.runFor(1000);
  await page.waitForFunction((n) => (window.__fakeShell.local().sprintState || {}).startWordCount === n, words);
  return page;
}

// The editor saves these paragraphs; the sprint runs out and its slips are said.
async function writeAndFinish(page, paragraphs, words) {
  await page.evaluate(([p, t]) => {
    window.__fakeShell.state.files[p].text = t;
    window.__fakeShell.emit('document-changed', { path: p });
  }, [DOC.path, paragraphs.join('\n')]);
  await countShown(page, String(words));
  await page.clock.runFor(61000);
  await page.waitForFunction(() => document.getElementById('sprintSlipsLine').textContent !== '');
  return text(page, 'sprintSlipsLine');
}

test('a sprint that writes a doubled word says so at its end, and keeps no words of the book', async () => {
  const page = await sprintOn(PROSE, 27);
  const kept = (await stored(page)).sprintWords;
  assert.equal(kept.at, (await stored(page)).sprintState.startTimestamp);
  assert.equal(kept.doc, docKeyOf(DOC));
  assert.match(kept.c, /^[!#-[\]-~ ]+$/, 'word codes only');
  const said = await writeAndFinish(page, [...PROSE, 'She walked to the the end of the pier and waited.'], 38);
  assert.equal(said, 'In what you just wrote: 1 doubled word (see Slips as you write).');
  const after = JSON.stringify(await stored(page));
  assert.equal(Object.hasOwn(JSON.parse(after), 'sprintWords'), false);
  for (const word of ['harbour', 'Mara', 'ferry', 'pier', 'the the']) assert.equal(after.includes(word), false, word);
  assert.deepEqual(page.problems, []);
  await closePanel(page);
});

test('a slip already there before the sprint is not what it wrote', async () => {
  const before = [PROSE[0], 'Mara counted the the boats twice before she left the quay.', PROSE[2]];
  const page = await sprintOn(before, 28);
  assert.equal(await writeAndFinish(page, [...before, 'The fog lifted at noon.'], 33), 'No slips in what you just wrote.');
  assert.deepEqual(page.problems, []);
  await closePanel(page);
});
