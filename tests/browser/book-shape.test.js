'use strict';
// The book's shape in Chromium with the fake shell, on a book whose chapters
// and their statistics are in its record: the view buttons switch views, the
// arrow keys on the focused graph move the chapter shown by one, Modes' bars
// say their shares on hover, the statistics are made again by themselves
// once when a character scan has been done without them, and Bird's Eye's
// rows stand in the report's Structure pass with their lights in the pass's.

const test = require('node:test');
const assert = require('node:assert/strict');
const { rigForFile, openPanel, closePanel, settled, pagesDoc, recordKeyOf, dayKey, shotPath } = require('./rig.js');

const rig = rigForFile(test);
const DOC = pagesDoc('/books/shape.pages', 'Shape');
const LABELS = ['Chapter One', 'Chapter Two', 'Chapter Three', 'Chapter Four'];
const WORDS = [400, 400, 400, 1200];

let seq = 0;
function prose(n) {
  const words = [];
  for (let i = 0; i < n; i++) words.push(`w${(seq++).toString(36)}`);
  return words.join(' ');
}

function shape(i) {
  return {
    words: WORDS[i], mood: [0.1, -0.3, 0.2, 0.5][i], move: [2, 8, 4, 1][i], avgSentence: [12, 8, 15, 20][i],
    modes: { action: 10 + i, dialogue: 40, description: 20, thought: 5, other: 25 - i }, events: {},
  };
}

function config({ stats = true } = {}) {
  const text = LABELS.map((label, i) => `${label}\n${prose(WORDS[i] - 2)}`).join('\n');
  let at = 0;
  const chapterMarkers = LABELS.map((label, i) => {
    at += WORDS[i];
    return { id: `m${i}`, type: 'chapter', label, date: dayKey(-1), wordCount: at, source: 'heading', toEnd: i === LABELS.length - 1 };
  });
  const scan = { segmentLabels: LABELS, segmentChapters: LABELS, segmentWords: WORDS, countsByName: {} };
  if (stats) {
    scan.chapterDialogueStats = Object.fromEntries(LABELS.map((l) => [l, {
      dialogueWordCount: 40, narrativeWordCount: 60, dialoguePct: 40, narrativePct: 60, quoteSpanCount: 2,
    }]));
    scan.chapterStyleStats = Object.fromEntries(LABELS.map((l, i) => [l, { adverbPer1000: 3, passivePer1000: 2, shape: shape(i) }]));
    scan.chaptersAt = Date.now();
  }
  return {
    documents: [DOC], active: DOC.path,
    files: { [DOC.path]: { kind: 'pages', path: DOC.path, name: DOC.name, text } },
    local: {
      walkthroughSeen: true,
      [recordKeyOf(DOC)]: { mode: 'edit', history: { [dayKey(-1)]: at }, chapterMarkers, lastCharacterScanResult: scan },
    },
  };
}

async function ready(page) {
  await page.waitForFunction(() => typeof renderBookShape === 'function' && loadedStateKey !== null);
  await page.waitForFunction(() => /^\u2713 Checked /.test((document.getElementById('paDone') || {}).textContent || ''), null, { timeout: 30000 });
  await settled(page);
  if (await page.getAttribute('#btnBirdsEyeSettings', 'aria-expanded') !== 'true') await page.click('#btnBirdsEyeSettings');
}

test('the views switch, the arrow keys move the chapter shown by one, and Modes say their shares', async () => {
  const page = await openPanel(rig, config());
  try {
    await ready(page);
    assert.equal(await page.isVisible('#bookShape'), true);
    const pressed = () => page.$$eval('#bookShape .be-shape-view', (b) => b.filter((x) => x.getAttribute('aria-pressed') === 'true').map((x) => x.textContent));
    assert.deepEqual(await pressed(), ['Mood']);
    assert.equal(await page.textContent('#bookShape .be-shape-caption'), 'How light or dark each chapter reads, against the book\u2019s others.');
    assert.deepEqual(await page.$$eval('#bookShape .be-shape-tick', (t) => t.map((x) => x.textContent)), ['1', '2', '3', '4']);
    assert.equal(await page.textContent('#bookShape .be-shape-arc'), 'No clear shape yet.');

    await page.focus('#bookShape .be-shape-graph');
    await page.keyboard.press('ArrowRight');
    assert.equal(await page.textContent('#bookShape .be-shape-pointed'), '1. Chapter One');
    await page.keyboard.press('ArrowRight');
    assert.equal(await page.textContent('#bookShape .be-shape-pointed'), '2. Chapter Two');
    await page.keyboard.press('ArrowLeft');
    assert.equal(await page.textContent('#bookShape .be-shape-pointed'), '1. Chapter One');
    // A redraw keeps the chapter shown and the keyboard on the graph.
    await page.evaluate(() => renderOutline());
    assert.equal(await page.textContent('#bookShape .be-shape-pointed'), '1. Chapter One');
    assert.equal(await page.evaluate(() => document.activeElement.classList.contains('be-shape-graph')), true);
    await page.locator('#bookShape').screenshot({ path: shotPath('book-shape-page') });

    await page.click('#bookShape [data-view="pacing"]');
    assert.deepEqual(await pressed(), ['Pacing']);
    assert.match(await page.textContent('#bookShape .be-shape-caption'), /^How fast each chapter reads/);
    await page.click('#bookShape [data-view="modes"]');
    assert.deepEqual(await page.$$eval('#bookShape .be-mode-bar', (b) => b.map((x) => x.title)), [0, 1, 2, 3].map((i) => `Action ${10 + i}%, Dialogue 40%, Description 20%, Thought 5%, Other ${25 - i}%`));
    await page.click('#bookShape [data-view="events"]');
    assert.equal(await page.textContent('#bookShape .be-note'), 'Nothing stands out yet: scan again after more chapters.');
    assert.match(await page.textContent('#bookShape .be-facts'), /^Its words read like books for adultsSwear words: [\s\S]*What it shows, and how to read it →$/);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('without statistics but after a character scan, they are made again once by themselves, never on a redraw', async () => {
  const page = await openPanel(rig, config({ stats: false }));
  try {
    await ready(page);
    await page.waitForFunction(() => Object.keys(lastChapterStyleStats).length === 4, null, { timeout: 30000 });
    await page.waitForSelector('#bookShape .be-shape-graph, #bookShape .be-note');
    await page.evaluate(() => {
      window.__rescans = 0;
      const made = window.scanChapters;
      window.scanChapters = (...args) => {
        window.__rescans += 1;
        return made(...args);
      };
      lastChapterStyleStats = {};
      lastChapterDialogueStats = {};
      renderOutline();
      renderOutline();
    });
    await page.waitForTimeout(200);
    assert.equal(await page.evaluate(() => window.__rescans), 0);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('Bird\u2019s Eye\u2019s rows stand first in the Structure pass and their worst light is the pass\u2019s', async () => {
  const page = await openPanel(rig, config());
  try {
    await ready(page);
    await page.click('#analysisResults [data-action="pass"][data-pass="1"]');
    await page.waitForSelector('#analysisResults [data-row="be-lengths"]');
    const rows = await page.$$eval('#analysisResults .pa-row', (r) => r.map((x) => x.dataset.row));
    assert.deepEqual(rows.slice(0, 3), ['be-lengths', 'be-characters', 'be-threads']);
    // 1,200 words against the others' 400: one stands out.
    assert.match(await page.textContent('#analysisResults [data-row="be-lengths"]'), /Chapter lengths[\s\S]*1 stands out/);
    assert.match(await page.textContent('#analysisResults [data-row="be-characters"]'), /Pick your characters/);
    const worst = await page.evaluate(() => lastPassWorst[1]);
    assert.ok(worst === 'orange' || worst === 'red', worst);
    assert.match(await page.getAttribute('#analysisResults [data-action="pass"][data-pass="1"]', 'aria-label'), /^Pass 1, Structure \((could be better|needs work)\)$/);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});
