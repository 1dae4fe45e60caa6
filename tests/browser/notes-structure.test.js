'use strict';
// Notes to self and the Structure card in Chromium with the fake shell and
// a fake reader of the document's comments: two notes with the same words
// each step to their own place, a comment whose words were edited away is
// listed and cannot be clicked, an author's markup shows as text, comments
// are read again after a save and only then, other note marks with the box
// ticked; a structure picked, a beat marked, None and back keeps the mark.

const test = require('node:test');
const assert = require('node:assert/strict');
const { rigForFile, openPanel, closePanel, settled, countShown, pagesDoc, recordKeyOf, dayKey, shotPath } = require('./rig.js');

const rig = rigForFile(test);
const BOOK = pagesDoc('/books/mill.pages', 'Mill');
const TEXT = 'Anna walked to the mill. [[fix this]] She ran home at dusk.\n'
  + 'Ben sat by the fire. [[fix this]] He slept until noon. <<ask Ed>> Done.';
const AUTHOR = '<img src=x onerror="window.__pwned=1">';
const COMMENTS = [
  { text: 'Too quick?', quote: 'ran home', by: AUTHOR },
  { text: 'Cut this', quote: 'words that were edited away', by: 'Mo' },
];

function shell(record) {
  return {
    documents: [BOOK], active: BOOK.path,
    files: { [BOOK.path]: { kind: 'pages', path: BOOK.path, name: BOOK.name, text: TEXT } },
    local: { [recordKeyOf(BOOK)]: { mode: 'edit', history: { [dayKey(-1)]: 26 }, ...record } },
  };
}

// The bridge's reader of comments, faked: every read is logged with its address.
function fakeComments(list) {
  window.__commentReads = [];
  const read = async (address) => {
    window.__commentReads.push(address);
    return JSON.parse(JSON.stringify(list));
  };
  Object.defineProperty(window, '__quilmoDocComments', { get: () => read, set: () => {}, configurable: true });
}

async function open(record) {
  const page = await openPanel(rig, shell(record), { before: (p) => p.addInitScript(fakeComments, COMMENTS) });
  await countShown(page, '26');
  return page;
}

const heading = (page) => page.textContent('#notesList .notes-heading');
const reads = (page) => page.evaluate(() => window.__commentReads.length);
const stored = (page) => page.evaluate((key) => window.__fakeShell.local()[key], recordKeyOf(BOOK));

test('notes and comments: each note steps to its own place, changed comments are disabled, authors are text, saves re-read', async () => {
  const page = await open({});
  try {
    await page.waitForFunction(() => document.querySelector('#notesList .notes-heading'));
    assert.equal(await heading(page), '2 notes to self (4 words, counted in your total) and 2 open comments.');
    const groups = await page.$$eval('#notesList .notes-group', (els) => els.map((g) => [
      g.querySelector('.notes-chapter').textContent,
      [...g.querySelectorAll('.notes-go')].map((b) => [b.textContent, b.disabled]),
    ]));
    assert.deepEqual(groups, [
      ['Document', [['fix this', false], ['Too quick?', false], ['fix this', false]]],
      ['Comments on text that has changed since', [['Cut this', true]]],
    ]);
    assert.equal(await page.textContent('#notesList .notes-author'), AUTHOR);
    assert.equal(await page.$('#notesBox img'), null);

    // Each "fix this" goes to its own occurrence, whichever is clicked first.
    const second = TEXT.lastIndexOf('[[fix this]]');
    const buttons = await page.$$('#notesList .notes-go');
    await buttons[2].click();
    await page.waitForFunction(() => shownFinding && shownFinding.check === 'notes');
    assert.equal(await page.evaluate(() => shownFinding.start), second);
    await buttons[0].click();
    await page.waitForFunction(() => shownFinding.start === 25);
    await buttons[1].click();
    await page.waitForFunction(() => shownFinding && shownFinding.check === 'comments');
    assert.equal(await page.evaluate(() => shownFinding.start), TEXT.indexOf('ran home'));

    // Read once for the text; a redraw without a save reads nothing, a save reads again.
    await settled(page);
    assert.equal(await reads(page), 1);
    assert.deepEqual(await page.evaluate(() => window.__commentReads[0]), `https://documents.quillbrook.invalid/pages/${encodeURIComponent(BOOK.path)}`);
    await page.evaluate(() => calculateMetrics());
    await settled(page);
    assert.equal(await reads(page), 1);
    await page.evaluate((p) => window.__fakeShell.emit('document-changed', { path: p }), BOOK.path);
    await page.waitForFunction(() => window.__commentReads.length === 2);
    assert.equal(await page.evaluate(() => window.__pwned), undefined);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('marks << and >> with the box ticked list their notes and leave them out of the count', async () => {
  const page = await open({});
  try {
    await page.waitForFunction(() => document.querySelector('#notesList .notes-heading'));
    await page.fill('#txtNoteOpen', '<<');
    await page.fill('#txtNoteClose', '>>');
    await page.press('#txtNoteClose', 'Tab');
    await page.check('#chkNotesOut');
    await countShown(page, '24');
    assert.deepEqual(await page.evaluate(() => window.__fakeShell.local().noteMarks), { on: true, open: '<<', close: '>>' });
    await page.waitForFunction(() => document.querySelector('#notesList .notes-heading').textContent.startsWith('1 note'));
    assert.equal(await heading(page), '1 note to self (2 words, left out of your total) and 2 open comments.');
    assert.deepEqual(await page.$$eval('#notesList .notes-note .notes-go', (els) => els.map((b) => b.textContent)), ['ask Ed']);
    assert.deepEqual([await page.inputValue('#txtNoteOpen'), await page.inputValue('#txtNoteClose')], ['<<', '>>']);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('Structure: Save the Cat, a beat marked, None and back keeps the mark, and the reminder goes', async () => {
  const page = await open({
    totalWordGoal: 40,
    chapterMarkers: [
      { id: 'mk1', type: 'chapter', label: 'Chapter One', wordCount: 12, source: 'heading', date: '2024-05-01' },
      { id: 'mk2', type: 'chapter', label: 'Chapter Two', wordCount: 26, toEnd: true, source: 'heading', date: '2024-05-01' },
    ],
  });
  try {
    await page.click('#btnPlan');
    await page.waitForSelector('#selStructure');
    assert.equal(await page.textContent('#structureBody .empty-note'), 'Pick a structure to see where its beats fall in your book.');
    await page.selectOption('#selStructure', 'saveTheCat');
    await page.waitForSelector('#structureBody .structure-heading');
    assert.equal(await page.textContent('#structureBody .structure-heading'), 'Measured against your goal of 40 words: you\u2019re 65% in.');
    assert.equal(await page.textContent('#structureBody .structure-reminder'),
      'No scene marked as Midpoint yet. Save the Cat puts it at about 50% of the book, and you\u2019re 65% in.');
    assert.equal(await page.getAttribute('#structureBody .structure-bar', 'aria-label'),
      'Your 2 chapters by length, with the quarters marked, 65% of your goal written');

    const mid = '#structureBody [data-beat="mid"]';
    await page.click(`${mid} .nb-fold-head`);
    const options = await page.$$eval(`${mid} select option`, (els) => els.map((o) => [o.value, o.textContent]));
    assert.deepEqual(options.map((o) => o[1]), ['Not marked', 'Not in my book', 'Chapter One (0%)', 'Chapter Two (30%)']);
    await page.selectOption(`${mid} select`, options[3][0]);
    await page.waitForFunction(() => document.querySelector('#structureBody [data-beat="mid"] .structure-beat-mark').textContent === 'Chapter Two \u00b7 30%');
    assert.deepEqual((await stored(page)).structurePlan, { id: 'saveTheCat', marks: { mid: options[3][0] } });
    assert.equal(await page.textContent(`${mid} .structure-beat-line`), 'At 30%; Save the Cat has it near 50% (20 points earlier)');
    assert.equal(await page.isVisible(`${mid} select`), true, 'the opened row stays open across the redraw');
    assert.equal(await page.$('#structureBody .structure-reminder'), null);

    await page.selectOption('#selStructure', '');
    await page.waitForSelector('#structureBody .empty-note');
    assert.deepEqual((await stored(page)).structurePlan, { id: '', marks: { mid: options[3][0] } });
    await page.selectOption('#selStructure', 'saveTheCat');
    await page.waitForSelector(mid);
    assert.equal(await page.textContent(`${mid} .structure-beat-mark`), 'Chapter Two \u00b7 30%');
    await page.screenshot({ path: shotPath('structure-card'), fullPage: true });
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});
