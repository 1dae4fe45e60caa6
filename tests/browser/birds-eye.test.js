'use strict';
// The Bird's Eye card in Chromium with the fake shell: Scan now on a book
// with chapter lines and break lines (an "Opening" chapter for the words
// before the first, or none), headings restyled away keeping the markers,
// the fallback and manual statuses, editing and removing markers, a switch
// of document during a scan, the quiet re-scan's cadence and its saving
// nothing when the places are the same, markers following words written
// early in the book, the target's delayed commit, the book settings'
// cleaning, and a heading that looks like markup shown as text.

const test = require('node:test');
const assert = require('node:assert/strict');
const {
  rigForFile, openPanel, closePanel, settled, countShown, pagesDoc, recordKeyOf, dayKey, wordsText, shotPath,
} = require('./rig.js');

const rig = rigForFile(test);
const ONE = pagesDoc('/books/one.pages', 'The Harbour');
const TWO = pagesDoc('/books/two.pages', 'Notes');
const MARKUP = '<img src=x onerror=alert(1)>';

// Paragraphs of `n` words each, numbered so every stretch of words differs.
let seq = 0;
function prose(n) {
  const words = [];
  for (let i = 0; i < n; i++) words.push(`w${(seq++).toString(36)}`);
  return words.join(' ');
}

function book({ opening = 200, chapterTitles = ['Chapter One', 'Chapter Two'], breakIn = 0 } = {}) {
  const lines = [];
  if (opening > 0) lines.push(prose(opening));
  chapterTitles.forEach((title, i) => {
    lines.push(title, prose(120));
    if (i === breakIn) lines.push('***', prose(80));
  });
  return lines.join('\n');
}

function config(text, extra = {}) {
  const words = text.split(/\s+/).filter((w) => /\w/.test(w)).length;
  return {
    documents: [ONE, TWO], active: ONE.path,
    files: {
      [ONE.path]: { kind: 'pages', path: ONE.path, name: ONE.name, text },
      [TWO.path]: { kind: 'pages', path: TWO.path, name: TWO.name, text: wordsText(90) },
    },
    local: {
      walkthroughSeen: true,
      [recordKeyOf(ONE)]: { mode: 'edit', history: { [dayKey(-1)]: words } },
      [recordKeyOf(TWO)]: { mode: 'edit', history: { [dayKey(-1)]: 90 } },
      ...(extra.local || {}),
    },
    ...extra.rest,
  };
}

const status = (page) => page.textContent('#lblScanStatus');
const stored = (page, doc = ONE) => page.evaluate((key) => window.__fakeShell.local()[key] || {}, recordKeyOf(doc));
const saves = (page) => page.evaluate(() => window.__fakeShell.state.saves.length);

async function scanDone(page) {
  await page.waitForFunction(() => {
    const b = document.getElementById('btnScanHeadings');
    return b && !b.disabled && / Done in \d+\.\d seconds\.$|^No |^Found |^Detected |kept\.$/.test(document.getElementById('lblScanStatus').textContent);
  }, null, { timeout: 20000 });
  await page.waitForFunction(() => !proseBusy);
  await settled(page);
}

async function pressScan(page) {
  await page.waitForFunction(() => !document.getElementById('btnScanHeadings').disabled);
  await page.evaluate(() => {
    document.getElementById('lblScanStatus').textContent = '';
  });
  await page.click('#btnScanHeadings');
  await page.waitForFunction(() => document.getElementById('lblScanStatus').textContent.includes('Done in'), null, { timeout: 20000 });
  await scanDone(page);
}

async function openDrawer(page) {
  if (await page.getAttribute('#btnBirdsEyeSettings', 'aria-expanded') !== 'true') await page.click('#btnBirdsEyeSettings');
}

const rows = (page) => page.$$eval('#markerDetails li', (lis) => lis.map((li) => ({
  badge: (li.querySelector('.be-badge') || {}).textContent || '',
  label: (li.querySelector('.be-marker-label') || {}).textContent || li.textContent,
  scene: li.classList.contains('be-marker-scene'),
})));

test('Scan now finds the chapters and the break, an Opening for the words before the first, and the list and coverage show them', async () => {
  const page = await openPanel(rig, config(book()));
  try {
    await scanDone(page); // the document's first check scans by itself
    await pressScan(page);
    assert.match(await status(page), /^Detected 3 chapters and 1 scene break\. Done in \d+\.\d seconds\.$/);
    assert.equal(await page.textContent('#btnScanHeadings'), 'Scan again');
    // The report's links to the settings open the drawer as its own button does.
    await page.evaluate(() => jumpToDetailsSection('birdsEyeSettings', 'birdsEyeBox'));
    assert.equal(await page.isVisible('#birdsEyeDrawer'), true);
    assert.equal(await page.getAttribute('#btnBirdsEyeSettings', 'aria-expanded'), 'true');
    assert.equal(await page.textContent('#btnBirdsEyeSettings'), 'Bird\u2019s Eye settings \u25B4');
    assert.deepEqual(await rows(page), [
      { badge: 'Chapter', label: 'Opening', scene: false },
      { badge: 'Chapter', label: 'Chapter One', scene: false },
      { badge: 'Scene', label: '***', scene: true },
      { badge: 'Chapter', label: 'Chapter Two', scene: false },
    ]);
    assert.equal(await page.textContent('#markerCount'), '4');
    assert.match(await page.textContent('#lblMarkerCoverage'), /^All [\d,]+ words are covered by a Chapter marker$/);
    const markers = (await stored(page)).chapterMarkers;
    const last = markers.find((m) => m.label === 'Chapter Two');
    assert.equal(last.toEnd, true);
    assert.ok(markers.every((m) => m.source === 'heading'));
    // The scan's text was read: the markers inside the book carry their anchor codes.
    assert.ok(markers.filter((m) => m.wordCount > 0 && !m.toEnd).every((m) => m.fa || m.fb));
    await page.locator('#birdsEyeBox').screenshot({ path: shotPath('birds-eye-card') });
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('a document\'s first check shows its report before Bird\'s Eye scans by itself, then checks again for the chapters found and the cards look around', async () => {
  // Notes what the card said, and the runs made, when the first done line showed.
  const watchFirstDone = () => {
    document.addEventListener('DOMContentLoaded', () => {
      new MutationObserver(() => {
        const done = document.getElementById('paDone');
        if (window.__firstDone || !done || !done.textContent.startsWith('\u2713')) return;
        window.__firstDone = { status: document.getElementById('lblScanStatus').textContent, runs: proseRunSeq };
      }).observe(document, { subtree: true, childList: true, characterData: true });
    });
  };
  const page = await openPanel(rig, config(book()), { before: (p) => p.addInitScript(watchFirstDone) });
  try {
    await scanDone(page);
    assert.deepEqual(await page.evaluate(() => window.__firstDone), { status: '', runs: 1 });
    assert.match(await status(page), /^Detected 3 chapters and 1 scene break\. Done in \d+\.\d seconds\.$/);
    // The scan found chapters: the checks ran again, with them.
    assert.equal(await page.evaluate(() => proseRunSeq), 2);
    assert.deepEqual(await page.evaluate(() => proseBookParts().map((c) => c.label)), ['Opening', 'Chapter One', 'Chapter Two']);
    // The Characters and Places cards then looked once on the text the scan read.
    await page.waitForFunction((key) => {
      const scan = window.__fakeShell.local()[key].lastCharacterScanResult || {};
      return typeof scan.scannedAt === 'number' && Array.isArray(scan.places);
    }, recordKeyOf(ONE));
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('a first chapter at the top makes no Opening, and a heading that looks like markup is only text', async () => {
  const page = await openPanel(rig, config(book({ opening: 0, chapterTitles: ['Chapter 1', `Chapter 2: ${MARKUP}`] })));
  try {
    await scanDone(page);
    assert.match(await status(page), /^Detected 2 chapters and 1 scene break\./);
    await openDrawer(page);
    assert.deepEqual((await rows(page)).filter((r) => r.badge === 'Chapter').map((r) => r.label), ['Chapter 1', `Chapter 2: ${MARKUP}`]);
    assert.equal(await page.$$eval('#birdsEyeBox img', (imgs) => imgs.length), 0);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('headings restyled away keep the last scan\'s markers and say so; the fallback and manual statuses', async () => {
  const page = await openPanel(rig, config(book()));
  try {
    await scanDone(page);
    const before = (await stored(page)).chapterMarkers;
    await page.evaluate((p) => {
      window.__fakeShell.state.files[p].text = 'Plain words only here.\nAnd some more of them.';
    }, ONE.path);
    await pressScan(page);
    assert.match(await status(page), /^No chapters or scene breaks found \u2013 try \u201CSet by heading level\u201D to pick which headings to use\. Your chapters and scenes from the last scan are kept\. Done in/);
    assert.deepEqual((await stored(page)).chapterMarkers.map((m) => m.label), before.map((m) => m.label));
    // Detection set by hand: the heading levels alone, and this plain text has none.
    await openDrawer(page);
    await page.selectOption('#selDetectMode', 'manual');
    await page.waitForFunction(() => window.__fakeShell.local().headingLevelMapping?.detect === 'manual');
    await pressScan(page);
    assert.match(await status(page), /^No Heading 1\/Heading 2 styles found in this document\. Your chapters and scenes from the last scan are kept\./);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('a marker is edited (its label at most 80 characters, never empty, Escape leaving it) and removed', async () => {
  const page = await openPanel(rig, config(book()));
  try {
    await scanDone(page);
    await openDrawer(page);
    const row = '#markerDetails li:nth-child(2)';
    await page.click(`${row} .be-marker-edit`);
    await page.waitForFunction(() => document.activeElement && document.activeElement.classList.contains('be-edit-label'));
    assert.equal(await page.evaluate(() => document.activeElement.selectionEnd - document.activeElement.selectionStart), 'Chapter One'.length);
    await page.keyboard.press('Escape');
    assert.equal((await rows(page))[1].label, 'Chapter One');
    await page.click(`${row} .be-marker-edit`);
    await page.fill(`${row} .be-edit-label`, '   ');
    await page.click(`${row} .be-edit-save`);
    assert.equal(await page.evaluate(() => document.activeElement.classList.contains('be-edit-label')), true);
    await page.fill(`${row} .be-edit-label`, 'x'.repeat(100));
    assert.equal((await page.inputValue(`${row} .be-edit-label`)).length, 80);
    await page.fill(`${row} .be-edit-label`, 'The Storm');
    await page.selectOption(`${row} .be-edit-type`, 'scene');
    await page.press(`${row} .be-edit-label`, 'Enter');
    await page.waitForFunction((key) => (window.__fakeShell.local()[key].chapterMarkers || []).some((m) => m.label === 'The Storm'), recordKeyOf(ONE));
    const edited = (await stored(page)).chapterMarkers.find((m) => m.label === 'The Storm');
    assert.deepEqual([edited.type, edited.source], ['scene', 'manual']);
    const count = Number(await page.textContent('#markerCount'));
    await page.click('#markerDetails li:first-child .be-marker-remove');
    await page.waitForFunction((n) => document.getElementById('markerCount').textContent === String(n), count - 1);
    await page.waitForFunction((key) => window.__fakeShell.local()[key].chapterMarkers.length === 3, recordKeyOf(ONE));
    // The next scan leaves the writer's marker alone.
    await pressScan(page);
    const after = (await stored(page)).chapterMarkers;
    assert.equal(after.filter((m) => m.label === 'The Storm' && m.source === 'manual').length, 1);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('a scan whose document is left meanwhile changes nothing of either document', async () => {
  const page = await openPanel(rig, config(book()));
  try {
    await scanDone(page);
    await settled(page);
    const twoBefore = (await stored(page, TWO)).chapterMarkers;
    const oneBefore = JSON.stringify((await stored(page)).chapterMarkers);
    await page.evaluate(([p, text]) => {
      window.__fakeShell.state.files[p].text = text;
      window.__fakeShell.state.reads[p] = { delay: 1200 };
    }, [ONE.path, book({ opening: 0, chapterTitles: ['Chapter A', 'Chapter B', 'Chapter C'] })]);
    await page.click('#btnScanHeadings');
    await page.evaluate((p) => {
      window.__fakeShell.state.active = p;
      window.__fakeShell.emit('documents-changed');
    }, TWO.path);
    await countShown(page, '90');
    await page.waitForTimeout(1500);
    await page.waitForFunction(() => !document.getElementById('btnScanHeadings').disabled);
    await settled(page);
    assert.equal(JSON.stringify((await stored(page)).chapterMarkers), oneBefore);
    const twoAfter = (await stored(page, TWO)).chapterMarkers || [];
    assert.ok(!twoAfter.some((m) => /^Chapter [ABC]$/.test(m.label)), 'the first document\'s chapters landed in the second');
    assert.deepEqual(twoAfter, twoBefore || twoAfter);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('the quiet re-scan: its cadence on a virtual clock, and the same places found again save nothing', async () => {
  const page = await openPanel(rig, config(book()));
  try {
    await scanDone(page);
    const cases = await page.evaluate(() => {
      let now = 1_000_000;
      birdsEyeClock.now = () => now;
      const text = lastProseText;
      const at = (fields) => {
        birdsEyeLastScan = { docKey: currentDocKey, at: 0, total: -1, shape: textShape(text), ...fields };
      };
      const out = [];
      // [what, last scan, follow, elapsed] -> due?
      const table = [
        ['calm, under 10 minutes', {}, { moved: 0, lost: 0 }, 599_999, false],
        ['calm, 10 minutes', {}, { moved: 0, lost: 0 }, 600_000, true],
        ['a marker lost, 2 minutes', {}, { moved: 0, lost: 1 }, 120_000, true],
        ['a marker lost, under 2 minutes', {}, { moved: 0, lost: 1 }, 119_999, false],
        ['the shape changed, 2 minutes', { shape: '9:9' }, { moved: 0, lost: 0 }, 120_000, true],
        ['the total not moved', { total: totalAsNumber(shownTotal) }, { moved: 0, lost: 1 }, 9_000_000, false],
        ['another document scanned last', { docKey: 'other' }, { moved: 0, lost: 0 }, 0, true],
      ];
      for (const [what, fields, follow, elapsed, want] of table) {
        at({ at: now - elapsed, ...fields });
        out.push([what, quietScanDue(follow, text), want]);
      }
      return out;
    });
    for (const [what, got, want] of cases) assert.equal(got, want, what);
    const before = await saves(page);
    const changed = await page.evaluate(async () => {
      birdsEyeLastScan = { docKey: 'other', at: 0, total: 0, shape: null };
      return quietRescan({ moved: 0, lost: 0 }, lastProseText);
    });
    assert.equal(changed, false);
    await settled(page);
    assert.equal(await saves(page), before);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('words written early in the book move every later marker without a scan, and the last chapter still ends at the total', async () => {
  const page = await openPanel(rig, config(book()));
  try {
    await scanDone(page);
    const before = (await stored(page)).chapterMarkers;
    const added = 300;
    const moved = await page.evaluate(([p, n]) => {
      const words = [];
      for (let i = 0; i < n; i++) words.push(`added${i}`);
      const text = `${words.join(' ')}\n${window.__fakeShell.state.files[p].text}`;
      window.__fakeShell.state.files[p].text = text;
      birdsEyeClock.now = () => birdsEyeLastScan.at; // no quiet re-scan now
      return followMarkers(text);
    }, [ONE.path, added]);
    assert.deepEqual(moved, { moved: 3, lost: 0 });
    await settled(page);
    const after = (await stored(page)).chapterMarkers;
    const chapterOne = after.find((a) => a.label === 'Chapter One');
    for (const m of before) {
      const now = after.find((a) => a.id === m.id);
      // The last chapter follows the total; passed by the chapter before it, it moves to that chapter's end.
      if (m.toEnd) assert.equal(now.wordCount, chapterOne.wordCount, 'the last chapter kept behind the one before it');
      else assert.equal(now.wordCount, m.wordCount + added, m.label);
    }
    const last = await page.evaluate((n) => {
      const total = totalAsNumber(shownTotal) + n;
      return { total, segments: buildChapterSegments(total) };
    }, added);
    assert.equal(last.segments.at(-1).end, last.total);
    assert.equal(last.segments.at(-1).open, false);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('the target per chapter commits half a second after typing stops; the book settings are cleaned', async () => {
  const page = await openPanel(rig, config(book()));
  try {
    await scanDone(page);
    await openDrawer(page);
    await page.fill('#txtChapterTarget', '2500');
    assert.notEqual((await page.evaluate(() => docValues.chapterTargetWords)), 2500);
    await page.waitForFunction((key) => window.__fakeShell.local()[key].chapterTargetWords === 2500, recordKeyOf(ONE));
    await page.fill('#txtChapterTarget', '');
    await page.waitForFunction((key) => window.__fakeShell.local()[key].chapterTargetWords === 0, recordKeyOf(ONE));
    const cases = [
      ['1850', '3', { setIn: 1850, readers: 3 }],
      ['999', '1', { setIn: null, readers: 1 }],
      ['2101', '', { setIn: null, readers: null }],
      ['1999.5', '2', { setIn: null, readers: 2 }],
      ['2100', '', { setIn: 2100, readers: null }],
    ];
    for (const [year, readers, want] of cases) {
      await page.fill('#txtBookSetIn', year);
      await page.selectOption('#selBookReaders', readers);
      await page.dispatchEvent('#txtBookSetIn', 'change');
      await page.waitForFunction(([key, w]) => {
        const s = window.__fakeShell.local()[key].bookSettings || { setIn: null, readers: null };
        return s.setIn === w.setIn && s.readers === w.readers;
      }, [recordKeyOf(ONE), want]);
      assert.equal(await page.inputValue('#txtBookSetIn'), want.setIn === null ? '' : String(want.setIn), year);
    }
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});
