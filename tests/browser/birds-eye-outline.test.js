'use strict';
// Bird's Eye's outline in Chromium with the fake shell: after the scan a
// document's first check runs by itself, the outline lists its chapters and
// scenes with their words, the reading-time line and the target texts; the
// insights' sections; the export handed to the Save dialog with its name and
// content; and a failed save's message in the scan's status line.

const test = require('node:test');
const assert = require('node:assert/strict');
const {
  rigForFile, openPanel, closePanel, settled, pagesDoc, recordKeyOf, dayKey,
} = require('./rig.js');

const rig = rigForFile(test);
const DOC = pagesDoc('/books/salt.pages', 'Salt: Part 1');

let seq = 0;
function prose(n) {
  const words = [];
  for (let i = 0; i < n; i++) words.push(`w${(seq++).toString(36)}`);
  return words.join(' ');
}

// Three chapters of 302, 302 and 902 words (each with its heading), a break line 100 words into the second.
function book() {
  return ['Chapter One', prose(300), 'Chapter Two', prose(100), '***', prose(200), 'Chapter Three', prose(900)].join('\n');
}

function config(text, local = {}) {
  const words = text.split(/\s+/).filter((w) => /\w/.test(w)).length;
  return {
    documents: [DOC], active: DOC.path,
    files: { [DOC.path]: { kind: 'pages', path: DOC.path, name: DOC.name, text } },
    local: {
      walkthroughSeen: true,
      [recordKeyOf(DOC)]: { mode: 'edit', docTitle: 'Salt: Part 1', history: { [dayKey(-1)]: words }, ...local },
    },
  };
}

async function scanned(page) {
  await page.waitForFunction(() => / Done in \d+\.\d seconds\.$/.test(document.getElementById('lblScanStatus').textContent),
    null, { timeout: 90000 });
  await page.waitForFunction(() => !proseBusy, null, { timeout: 60000 });
  await settled(page);
}

async function openDrawer(page) {
  if (await page.getAttribute('#btnBirdsEyeSettings', 'aria-expanded') !== 'true') await page.click('#btnBirdsEyeSettings');
}

const outline = (page) => page.$$eval('#outlineList > li', (lis) => lis.map((li) => li.innerText.replace(/\s*\n\s*/g, ' | ')));

test('the outline lists the chapters found with their words, scenes and target texts, under the reading-time line', async () => {
  const page = await openPanel(rig, config(book(), { chapterTargetWords: 400 }));
  try {
    await scanned(page);
    await openDrawer(page);
    await page.click('#btnOutline');
    assert.equal(await page.getAttribute('#btnOutline', 'aria-expanded'), 'true');
    const words = await page.evaluate(() => totalAsNumber(shownTotal));
    assert.equal(words, 1506);
    // The status line has words, so the reading line is the time alone.
    assert.equal(await page.textContent('#lblBookReadingTime'), 'About 6 min to read, at 260 words a minute.');
    assert.equal(await page.textContent('#outlineCount'), '5');
    const items = await outline(page);
    assert.equal(items[0], 'About 6 min to read, at 260 words a minute.');
    assert.match(items[1], /^Chapter One \| 302 words · 1 min read \| 98 words under the 400-word target$/);
    assert.match(items[2], /^Chapter Two \| 302 words · 1 min read · 2 scenes \| 98 words under the 400-word target \| Chapter Two – Scene 1 – 102 words \| Chapter Two – Scene 2 – 200 words$/);
    assert.match(items[3], /^Chapter Three \| 902 words · 3 min read \| 502 words over the 400-word target$/);
    assert.equal(await page.$eval('#outlineList .be-target-over .be-target-fill', (el) => el.style.width), '100%');
    // Without a status line the line says what Bird's Eye found.
    await page.evaluate(() => {
      document.getElementById('lblScanStatus').textContent = '';
      renderOutline();
    });
    assert.equal(await page.textContent('#lblBookReadingTime'),
      '3 chapters and 2 scenes, as Bird\u2019s Eye last found them. About 6 min to read, at 260 words a minute.');
    // The insights: the averages, the length outliers, and (with the scan's statistics) dialogue and style.
    assert.equal(await page.textContent('#outlineInsights .be-averages'), 'Average chapter: 502 words \u00b7 Average scene: 151 words');
    const sections = await page.$$eval('#outlineInsights details > summary', (s) => s.map((x) => x.textContent));
    assert.deepEqual(sections.slice(0, 2), ['Length outliers (1)', 'Dialogue vs. narrative, by chapter (3)']);
    assert.match(sections[2], /^Style outliers \(\d\)$/);
    assert.equal(await page.textContent('#outlineDialogueDetails .details-footer'), 'See the overall split in Prose Analysis \u2192');
    await page.click('#outlineInsights #outlineLengthDetails > summary');
    // 302 words against 502 is 39.8% off: within range; 902 stands out.
    assert.deepEqual(await page.$$eval('#outlineLengthDetails .details-line', (l) => l.map((x) => x.textContent)),
      ['Chapter Three: 80% longer than your average chapter']);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('Export Overview to CSV hands the Save dialog the named file with its mark and rows; a failed save says why', async () => {
  const page = await openPanel(rig, config(book()));
  try {
    await scanned(page);
    await openDrawer(page);
    await page.click('#btnExportBirdsEye');
    await page.waitForFunction(() => document.getElementById('lblScanStatus').textContent === 'Bird\u2019s Eye exported.');
    const saved = await page.evaluate(() => window.__fakeShell.state.savedFiles);
    assert.equal(saved.length, 1);
    assert.match(saved[0].name, /^birds-eye-salt-part-1-\d{4}-\d{2}-\d{2}\.csv$/);
    const bytes = Buffer.from(saved[0].data, 'base64');
    assert.deepEqual([...bytes.subarray(0, 3)], [0xef, 0xbb, 0xbf]);
    const lines = bytes.toString('utf8').slice(1).split('\r\n');
    assert.match(lines[0], /^Bird’s Eye export,Salt: Part 1,\d{4}-\d{2}-\d{2} \d{2}:\d{2}$/);
    assert.equal(lines[2], 'Type,Label,Words,Scenes,Target status,Vs. your average,Dialogue %,Narrative %,Adverbs/1000 words,Passive/1000 words');
    assert.match(lines[3], /^Chapter,Chapter One,302,0,,within range of your average,\d+,\d+,\d+\.\d,\d+\.\d$/);
    assert.match(lines[5], /^Scene,Chapter Two – Scene 1,102,,,/);
    assert.equal(lines.at(-1), 'No characters tracked yet.');

    await page.evaluate(() => window.__fakeShell.state.saveAnswers.push('The disk is full'));
    await page.click('#btnExportBirdsEye');
    await page.waitForFunction(() => document.getElementById('lblScanStatus').textContent === 'Couldn\u2019t save it: The disk is full');
    assert.equal((await page.evaluate(() => window.__fakeShell.state.savedFiles)).length, 1);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});
