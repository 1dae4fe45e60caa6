'use strict';
// The Characters card in Chromium with the fake shell: Scan characters and
// its statuses, a switch of document during a scan, ticking and typing
// entries to track, and the matrix drawn from them.

const test = require('node:test');
const assert = require('node:assert/strict');
const { rigForFile, openPanel, closePanel, pagesDoc, recordKeyOf, dayKey } = require('./rig.js');

const rig = rigForFile(test);
const ONE = pagesDoc('/books/one.pages', 'The Orchard');
const TWO = pagesDoc('/books/two.pages', 'Other Book');

// Two chapters of a small story: Nell and Tom in the first, Nell and Mr Abel in the second.
const CHAPTER_ONE = 'Nell walked to the orchard. “Wait,” said Tom. Nell turned. Tom ran to Nell and they sat. Later Tom left the orchard.';
const CHAPTER_TWO = 'Mr Abel came at noon. Nell saw Mr Abel by the gate. “Go home,” said Mr Abel. The girl waved. Nell went home.';
const TEXT = `${CHAPTER_ONE}\n${CHAPTER_TWO}`;
const words = (s) => s.split(/\s+/).filter(Boolean).length;
const MARKERS = [
  { id: 'mk1', type: 'chapter', label: 'Chapter 1', wordCount: words(CHAPTER_ONE) },
  { id: 'mk2', type: 'chapter', label: 'Chapter 2', wordCount: words(TEXT), toEnd: true },
];

function story(extra = {}, more = {}) {
  return {
    documents: [ONE, TWO], active: ONE.path,
    files: {
      [ONE.path]: { kind: 'pages', path: ONE.path, name: ONE.name, text: TEXT },
      [TWO.path]: { kind: 'pages', path: TWO.path, name: TWO.name, text: 'Other words here. Zed met Zed.' },
    },
    local: {
      [recordKeyOf(ONE)]: { mode: 'edit', history: { [dayKey(-1)]: words(TEXT) }, chapterMarkers: MARKERS, ...extra },
      [recordKeyOf(TWO)]: { mode: 'edit', history: { [dayKey(-1)]: 5 } },
      walkthroughSeen: true,
    },
    ...more,
  };
}

const record = (page, doc) => page.evaluate((key) => window.__fakeShell.local()[key] || {}, recordKeyOf(doc));

// Every text the status line shows from now on.
function watchStatus(page) {
  return page.evaluate(() => {
    window.__statuses = [];
    const status = document.getElementById('lblCharacterStatus');
    new MutationObserver(() => window.__statuses.push(status.textContent)).observe(status, { childList: true, characterData: true, subtree: true });
  });
}

async function scanned(page) {
  await page.click('#btnScanCharacters');
  await page.waitForFunction(() => /^Found|^No recurring/.test(document.getElementById('lblCharacterStatus').textContent));
}

test('Scan characters: its statuses in order, the candidates listed and the scan saved without its text', async () => {
  const page = await openPanel(rig, story());
  try {
    await page.waitForSelector('#btnScanCharacters');
    await watchStatus(page);
    await scanned(page);
    const statuses = await page.evaluate(() => window.__statuses.filter((s) => s !== ''));
    assert.deepEqual(statuses, ['Scanning manuscript for names\u2026', 'Found 3 candidate names \u2013 check the ones that are real characters.']);
    const listed = await page.$$eval('#characterCandidates label', (rows) => rows.map((r) => r.textContent));
    // Names with dialogue tags or titles first: Tom (said Tom), Mr Abel (titled), then Nell.
    assert.deepEqual(listed, ['Tom (3)', 'Mr Abel (3)', 'Nell (5)']);
    const saved = (await record(page, ONE)).lastCharacterScanResult;
    assert.deepEqual(saved.candidates.map((c) => c.name), ['Tom', 'Mr Abel', 'Nell']);
    assert.deepEqual(saved.segmentLabels, ['Chapter 1', 'Chapter 2']);
    assert.ok(saved.scannedAt > 0);
    assert.ok(!JSON.stringify(saved).includes('orchard'), 'the saved scan holds no text');
    assert.equal(await page.textContent('#characterMatrix'), 'Check a name above to add it to the presence matrix.');
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('without chapter markers the scan asks for Bird\u2019s Eye first', async () => {
  const page = await openPanel(rig, story({ chapterMarkers: [] }));
  try {
    await page.click('#btnScanCharacters');
    assert.equal(await page.textContent('#lblCharacterStatus'),
      'No chapters yet \u2013 Scan now in Bird\u2019s Eye first (or add Heading styles to your document).');
    assert.ok(!(await record(page, ONE)).lastCharacterScanResult);
  } finally {
    await closePanel(page);
  }
});

test('a document switched during the scan leaves no status and no saved scan anywhere', async () => {
  const page = await openPanel(rig, story({}, { reads: { [ONE.path]: { delay: 2500 } } }));
  try {
    await page.waitForSelector('#btnScanCharacters');
    await page.click('#btnScanCharacters');
    assert.equal(await page.textContent('#lblCharacterStatus'), 'Scanning manuscript for names\u2026');
    await page.evaluate((p) => {
      window.__fakeShell.state.active = p;
      window.__fakeShell.emit('documents-changed');
    }, TWO.path);
    await page.waitForFunction((key) => loadedStateKey !== null && key === `tabState_${loadedStateKey}`, recordKeyOf(TWO));
    // The held read comes back meanwhile, for the document no longer shown.
    await page.waitForFunction(() => !document.getElementById('btnScanCharacters').disabled, null, { timeout: 10000 });
    await page.waitForTimeout(300);
    assert.equal(await page.textContent('#lblCharacterStatus'), '');
    assert.equal(await page.$$eval('#characterCandidates label', (rows) => rows.length), 0);
    assert.ok(!(await record(page, TWO)).lastCharacterScanResult);
    assert.ok(!(await record(page, ONE)).lastCharacterScanResult);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('ticking tracks and stores a name, a typed entry is shown as text, and the matrix follows', async () => {
  const page = await openPanel(rig, story());
  try {
    await page.waitForSelector('#btnScanCharacters');
    await scanned(page);
    await page.click('#characterCandidates label:has-text("Nell") input');
    await page.click('#characterCandidates label:has-text("Tom") input');
    await page.waitForFunction((key) => {
      const r = window.__fakeShell.local()[key];
      return r && JSON.stringify(r.trackedCharacters) === '["Nell","Tom"]';
    }, recordKeyOf(ONE));
    await page.fill('#txtTrackCharacter', '  <b>x</b>  ');
    await page.press('#txtTrackCharacter', 'Enter');
    await page.waitForFunction(() => /\(0\)$/.test(document.querySelector('#characterCandidates label:last-child').textContent));
    const typed = await page.$$eval('#characterCandidates label', (rows) => rows.map((r) => [r.textContent, r.querySelector('b') !== null]));
    assert.deepEqual(typed[typed.length - 1], ['<b>x</b> (0)', false]);
    await page.click('#characterCandidates label:has-text("<b>x</b>") input');
    await page.waitForFunction((key) => JSON.stringify(window.__fakeShell.local()[key].trackedCharacters) === '["Nell","Tom"]', recordKeyOf(ONE));
    await page.waitForSelector('#characterMatrix table');
    const cells = await page.$$eval('#characterMatrix tbody tr', (rows) => rows.map((r) => [...r.children].map((c) => c.textContent)));
    assert.deepEqual(cells, [['Nell', '\u2605', '\u2605'], ['Tom', '\u25cf', '\u00b7']]);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

const at = (page) => page.textContent('#findingBarAt');

test('a cell\'s Show where steps through that column\'s mentions, other names too, and only the name after a death', async () => {
  const page = await openPanel(rig, story({ trackedCharacters: ['Nell', 'Tom'], characterLinks: { aliases: { Nell: ['the girl'] } } }));
  try {
    await page.waitForSelector('#btnScanCharacters');
    await scanned(page);
    await page.waitForSelector('#characterMatrix table');
    await page.click('button[aria-label="Show where Nell is in Chapter 2"]');
    await page.waitForFunction(() => document.getElementById('findingBarAt'));
    assert.equal(await at(page), '1 of 3');
    assert.equal(await page.textContent('.fb-title'), 'Nell in Chapter 2');
    await page.click('button[aria-label="Show where Nell is in Chapter 1"]');
    await page.waitForFunction(() => document.getElementById('findingBarAt').textContent === '1 of 3');
    await page.evaluate(() => {
      docValues.characterDeaths = { Nell: 'Chapter 1' };
      charactersChanged();
    });
    const row = await page.$$eval('#characterMatrix tbody tr:first-child > *', (cells) => cells.map((c) => [c.textContent, c.className]));
    assert.deepEqual(row.map((c) => c[0]), ['Nell \u2020', '\u2020', '\u25cf']);
    assert.match(row[2][1], /deceased/);
    await page.click('button[aria-label="Show where Nell is in Chapter 2"]');
    await page.waitForFunction(() => document.getElementById('findingBarAt').textContent === '1 of 2');
    assert.match(await page.textContent('#characterMatrix'), /\u2020 = where a character dies\./);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

const SAVED = {
  segmentLabels: ['Chapter 1', 'Chapter 2'], segmentChapters: ['Chapter 1', 'Chapter 2'],
  countsByName: { Nell: [3, 2], Tom: [3, 0] }, candidates: [{ name: 'Nell', count: 5, dialogueScore: 0 }],
  scannedAt: Date.UTC(2026, 11, 1, 9, 30),
};

test('reopened, the matrix is drawn from the saved scan with its legend; a scan without words asks for a new one', async () => {
  const page = await openPanel(rig, story({ trackedCharacters: ['Nell', 'Tom'], lastCharacterScanResult: SAVED }));
  try {
    await page.waitForSelector('#characterMatrix table');
    const cells = await page.$$eval('#characterMatrix tbody tr', (rows) => rows.map((r) => [...r.children].map((c) => c.textContent)));
    assert.deepEqual(cells, [['Nell', '\u2605', '\u2605'], ['Tom', '\u25cf', '\u00b7']]);
    const text = await page.textContent('#characterMatrix');
    assert.match(text, /Showing results from your last scan \(.*2026.*\)\. Scan characters to refresh\./);
    assert.match(text, /Scan again to see who\u2019s gone too long\./);
    assert.equal(await page.$('#rngCharacterGap'), null);
    const listed = await page.$$eval('#characterCandidates label', (rows) => rows.map((r) => [r.textContent, r.querySelector('input').checked]));
    assert.deepEqual(listed, [['Nell (5)', true], ['Tom', true]]);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

const SCENES = {
  segmentLabels: ['One', 'Two \u2013 Arrival', 'Two \u2013 Night', 'Three', 'Four'],
  segmentChapters: ['One', 'Two', 'Two', 'Three', 'Four'],
  segmentWords: [20000, 10000, 10000, 20000, 20000],
  segmentRanges: [{ start: 0, end: 20000 }, { start: 20000, end: 30000 }, { start: 30000, end: 40000 },
    { start: 40000, end: 60000 }, { start: 60000, end: 80000 }],
  countsByName: { Ann: [3, 1, 0, 0, 2], Bo: [2, 2, 2, 2, 3] },
  spotsByName: {
    Ann: [[0, 19000, 100, 500], [9000, 9000, 9000, 0], null, null, [100, 200, 100, 100]],
    Bo: [[0, 19900, 0, 100], [0, 9900, 0, 100], [0, 9900, 0, 100], [0, 19900, 0, 100], [0, 19900, 0, 100]],
  },
  scannedAt: Date.UTC(2026, 11, 1, 9, 30),
};

const headers = (page) => page.$$eval('#characterMatrix thead tr', (rows) => rows.map((r) => [...r.children].map((c) => [c.textContent, c.title, c.className.includes('chapter-start')])));
const rows = (page) => page.$$eval('#characterMatrix tbody tr', (all) => all.map((r) => [...r.children].map((c) => c.textContent + (c.className.includes('gap') ? '/gap' : '') + (c.className.includes('deceased') ? '/dead' : '') + (c.className.includes('comes-back') ? '/back' : ''))));

test('the matrix by scene and by chapter: headers, dividers, stars, gaps, and deaths that end a gap or fall on a gone scene', async () => {
  const page = await openPanel(rig, story({ trackedCharacters: ['Ann', 'Bo'], lastCharacterScanResult: SCENES }));
  try {
    await page.waitForSelector('#characterMatrix table');
    assert.deepEqual(await headers(page), [
      [['', '', false], ['One', 'One', false], ['Two', 'Two', true], ['Three', 'Three', true], ['Four', 'Four', true]],
      [['S1', 'Two \u2013 Arrival', true], ['S2', 'Two \u2013 Night', false]],
    ]);
    assert.deepEqual(await rows(page), [
      ['Ann', '\u2605', '\u25cf', '\u00b7/gap', '\u00b7/gap', '\u25cf/back'],
      ['Bo', '\u25cf', '\u2605', '\u2605', '\u2605', '\u2605'],
    ]);
    assert.match(await page.textContent('#characterMatrix'), /Ann gone 31,100 words \u2013 Two \u2013 Arrival \u2192 Four/);
    // By chapter: one header row, the scenes summed.
    await page.click('#chkMatrixScenes');
    await page.waitForFunction(() => document.querySelectorAll('#characterMatrix thead tr').length === 1);
    assert.deepEqual((await headers(page))[0].map((h) => h[0]), ['', 'One', 'Two', 'Three', 'Four']);
    assert.deepEqual((await rows(page))[0], ['Ann', '\u2605', '\u25cf', '\u00b7/gap', '\u25cf/back']);
    await page.click('#chkMatrixScenes');
    await page.waitForFunction(() => document.querySelectorAll('#characterMatrix thead tr').length === 2);
    // Ann dies in Three: the gap that ends after it is no longer listed; Bo's
    // death on a scene that is gone falls on the chapter's last column with him.
    await page.evaluate(() => {
      docValues.characterDeaths = { Ann: 'Three', Bo: { chapter: 'Two', scene: 'Gone' } };
      charactersChanged();
    });
    assert.deepEqual(await rows(page), [
      ['Ann \u2020', '\u2605', '\u25cf', '\u00b7', '\u2020', '\u25cf/dead'],
      ['Bo \u2020', '\u25cf', '\u2605', '\u2020', '\u25cf/dead', '\u25cf/dead'],
    ]);
    const text = await page.textContent('#characterMatrix');
    assert.doesNotMatch(text, /gone 31,100 words/);
    assert.match(text, /\u2713 No one gone too long/);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});
