'use strict';
// Character sheets and deaths in Chromium with the fake shell: the sheet
// opens at once and fills from a worker, the pronoun picker, other names and
// family links added, turned down and offered again, a death suggested and
// turned down, and the deaths section with a gone chapter and scene.

const test = require('node:test');
const assert = require('node:assert/strict');
const { rigForFile, openPanel, closePanel, pagesDoc, recordKeyOf, dayKey, shotPath } = require('./rig.js');

const rig = rigForFile(test);
const ONE = pagesDoc('/books/one.pages', 'The Orchard');

const CHAPTER_ONE = 'Nell walked to the orchard. She set down her basket. “Wait,” said Tom. Nell turned. Tom ran to Nell and they sat. '
  + 'Nell smiled at him. Tom’s sister, Nell, knew the trees. Nell pushed her hair back. Nell had green eyes.';
const CHAPTER_TWO = 'Mr Abel came at noon. Nell saw Mr Abel by the gate. “Go home,” said Mr Abel. Nell went home. '
  + 'That night Mr Abel died in his chair.';
const TEXT = `${CHAPTER_ONE}\n${CHAPTER_TWO}`;
const words = (s) => s.split(/\s+/).filter(Boolean).length;
const MARKERS = [
  { id: 'mk1', type: 'chapter', label: 'Chapter 1', wordCount: words(CHAPTER_ONE) },
  { id: 'mk2', type: 'chapter', label: 'Chapter 2', wordCount: words(TEXT), toEnd: true },
];

function story(extra = {}, text = TEXT) {
  return {
    documents: [ONE], active: ONE.path,
    files: { [ONE.path]: { kind: 'pages', path: ONE.path, name: ONE.name, text } },
    local: {
      [recordKeyOf(ONE)]: {
        mode: 'edit', history: { [dayKey(-1)]: words(text) }, chapterMarkers: MARKERS,
        trackedCharacters: ['Nell', 'Tom', 'Mr Abel'], ...extra,
      },
      walkthroughSeen: true,
    },
  };
}

const record = (page) => page.evaluate((key) => window.__fakeShell.local()[key] || {}, recordKeyOf(ONE));
// Waits until the stored record passes `check` (run here, on a copy).
async function stored(page, check) {
  for (let i = 0; i < 100; i++) {
    if (check(await record(page))) return;
    await page.waitForTimeout(100);
  }
  assert.fail(`the record never passed ${check}`);
}

async function scanned(page) {
  await page.waitForSelector('#btnScanCharacters');
  await page.click('#btnScanCharacters');
  await page.waitForFunction(() => /^Found/.test(document.getElementById('lblCharacterStatus').textContent));
  await page.waitForSelector('#characterMatrix table');
}

test('a sheet opens from its name, fills from the book, and keeps the pronoun, other names and family chosen', async () => {
  const page = await openPanel(rig, story());
  try {
    await scanned(page);
    await page.click('button.matrix-name-btn[data-name="Nell"]');
    await page.waitForSelector('#characterSheet .sheet-name');
    assert.equal(await page.getAttribute('button.matrix-name-btn[data-name="Nell"]', 'title'), 'Hide Nell\u2019s sheet');
    await page.waitForFunction(() => /As the book reads \(she\)/.test(document.getElementById('selSheetPronoun').textContent));
    assert.match(await page.textContent('#characterSheet .sheet-looks-lines'), /^LooksEyes: green 1\u00d7/);
    // The book's family link is offered, then taken.
    await page.click('#characterSheet button:has-text("Tom\u2019s sister?")');
    await stored(page, (r) => JSON.stringify(r.characterLinks.family) === JSON.stringify([{ who: 'Nell', role: 'sister', of: 'Tom' }]));
    // The pronoun picker stores the choice and checks again.
    await page.evaluate(() => {
      window.__runs = 0;
      const run = runProseAnalysis;
      runProseAnalysis = (...a) => {
        window.__runs++;
        return run(...a);
      };
    });
    await page.selectOption('#selSheetPronoun', 'x');
    await stored(page, (r) => r.characterGenders && r.characterGenders.Nell === 'x');
    assert.ok(await page.evaluate(() => window.__runs) >= 1);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'selSheetPronoun');
    // Other names: added from the box, a repeat in other letters ignored, removed with ×.
    await page.click('#characterSheet button:has-text("+ add") >> nth=0');
    await page.fill('#txtSheetAlias', '  the  girl ');
    await page.press('#txtSheetAlias', 'Enter');
    await stored(page, (r) => JSON.stringify(r.characterLinks.aliases) === JSON.stringify({ Nell: ['the girl'] }));
    await page.fill('#txtSheetAlias', 'THE GIRL');
    await page.press('#txtSheetAlias', 'Enter');
    await page.waitForTimeout(200);
    assert.deepEqual((await record(page)).characterLinks.aliases, { Nell: ['the girl'] });
    await page.click('#characterSheet [title="Not Nell any more"]');
    await stored(page, (r) => Object.keys(r.characterLinks.aliases).length === 0);
    // A typed family link that cannot be read marks the box; one that can is kept.
    await page.click('#characterSheet button[title="A family link of Nell"]');
    await page.fill('#txtSheetFamily', 'Tom is nice');
    await page.press('#txtSheetFamily', 'Enter');
    assert.equal(await page.getAttribute('#txtSheetFamily', 'aria-invalid'), 'true');
    assert.match(await page.getAttribute('#txtSheetFamily', 'title'), /^A tracked name and a family word: /);
    await page.fill('#txtSheetFamily', 'mr abel\u2019s niece');
    await page.press('#txtSheetFamily', 'Enter');
    await stored(page, (r) => r.characterLinks.family.length === 2);
    assert.match(await page.textContent('#characterSheet'), /Tom\u2019s sister.*Mr Abel\u2019s niece/);
    await (await page.$('#charactersBox')).screenshot({ path: shotPath('character-sheet-page') });
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('a death the book suggests: turned down, offered again, set; the deaths section keeps gone chapters and scenes', async () => {
  const page = await openPanel(rig, story({ characterDeaths: { Tom: { chapter: 'Chapter 9', scene: 'Gone' } } }));
  try {
    await scanned(page);
    await page.click('#characterDeaths summary');
    await page.waitForSelector('#characterDeaths .death-offer');
    assert.match(await page.textContent('#characterDeaths .death-offer'), /^Dies in Chapter 2\? That night Mr Abel died in his chair\./);
    const tom = await page.$$eval('select[aria-label="Where Tom dies"] option', (o) => o.map((x) => x.textContent));
    assert.deepEqual(tom, ['Alive', 'Dies in Chapter 1', 'Dies in Chapter 2', 'Dies in Chapter 9 (chapter not found)']);
    await page.click('#characterDeaths .death-offer button:has-text("Not this one")');
    await stored(page, (r) => r.characterLinks.notDeath && r.characterLinks.notDeath['Mr Abel'].length === 1);
    assert.equal(await page.$('#characterDeaths .death-offer'), null);
    // Offered again from the sheet's turned-down line.
    await page.click('button.matrix-name-btn[data-name="Mr Abel"]');
    await page.click('#characterSheet [title="Offer it again"]');
    await stored(page, (r) => !r.characterLinks.notDeath['Mr Abel']);
    await page.waitForSelector('#characterSheet button:has-text("Yes, set it")');
    await page.click('#characterSheet button:has-text("Yes, set it")');
    await stored(page, (r) => r.characterDeaths['Mr Abel'] === 'Chapter 2');
    assert.match(await page.textContent('#characterSheet'), /Dies: Chapter 2 \(set in Character deaths\)/);
    assert.ok(await page.evaluate(() => document.getElementById('characterDeaths').open), 'the section stays open');
    await page.selectOption('select[aria-label="Where Tom dies"]', 'Chapter 1');
    await stored(page, (r) => r.characterDeaths.Tom === 'Chapter 1');
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('on a long book the sheet shows Reading the book… in its first frame and fills later', async () => {
  const long = Array.from({ length: 1500 }, () => TEXT).join('\n');
  const saved = {
    segmentLabels: ['Chapter 1', 'Chapter 2'], segmentChapters: ['Chapter 1', 'Chapter 2'],
    countsByName: { Nell: [5, 2], Tom: [3, 0], 'Mr Abel': [0, 4] }, scannedAt: 1,
  };
  const page = await openPanel(rig, story({ lastCharacterScanResult: saved }, long));
  try {
    // The checks have read the book; no character scan in this session.
    await page.waitForFunction(() => textForKeys() !== null, null, { timeout: 60000 });
    await page.waitForSelector('#characterMatrix table');
    const first = await page.evaluate(() => {
      toggleCharacterSheet('Nell');
      return document.querySelector('#characterSheet .sheet-looks').textContent;
    });
    assert.equal(first, 'Reading the book\u2026');
    // Another sheet opened before the answer: the answer draws the one open.
    await page.evaluate(() => toggleCharacterSheet('Tom'));
    await page.waitForFunction(() => {
      const looks = document.querySelector('#characterSheet .sheet-looks');
      return looks && looks.textContent !== 'Reading the book\u2026';
    }, null, { timeout: 60000 });
    assert.equal(await page.textContent('#characterSheet .sheet-name'), 'Tom');
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('the report\'s sheet button opens the sheet on that look, with where each value is said', async () => {
  const told = 'She walked to the door, looked out at the wet street and said nothing to the man who stood by the gate.';
  const one = `Mara walked in from the rain. Mara\u2019s green eyes were tired. ${told}`;
  const two = `Mara came back to the house. Mara\u2019s blue eyes shone. ${told}`;
  const text = `${one}\n${two}`;
  const markers = [
    { id: 'mk1', type: 'chapter', label: 'Chapter 1', wordCount: words(one) },
    { id: 'mk2', type: 'chapter', label: 'Chapter 2', wordCount: words(text), toEnd: true },
  ];
  const config = story({ trackedCharacters: ['Mara'], chapterMarkers: markers }, text);
  config.local.proseView = { pass: 2, scope: 'book' };
  const page = await openPanel(rig, config);
  try {
    const head = '#analysisResults .pa-row-head[data-row="continuity"]';
    await page.waitForSelector(head, { timeout: 60000 });
    await page.click(head);
    await page.click('#analysisResults [data-action="to-sheet"]');
    await page.waitForSelector('#characterSheet .sheet-name');
    assert.equal(await page.textContent('#characterSheet .sheet-name'), 'Mara');
    await page.waitForFunction(() => /Eyes:/.test(document.getElementById('characterSheet').textContent), null, { timeout: 60000 });
    const eyes = await page.$eval('#characterSheet .sheet-looks-lines', (box) => [...box.querySelectorAll('.sheet-line')].find((l) => l.textContent.startsWith('Eyes')).textContent);
    // The looks name chapters as the continuity check does ("ch. 1").
    assert.match(eyes, /\u26a0 green: ch\. 1 \u00b7 blue: ch\. 2$/);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});

test('a sheet\'s lines step through only that speaker\'s quotes, and Not theirs takes one away', async () => {
  const talk = ['\u201cWait,\u201d said Tom.', '\u201cWhy?\u201d asked Nell.', '\u201cThe rain is coming,\u201d said Tom.',
    '\u201cIt stopped an hour ago,\u201d said Nell.', '\u201cThen go home,\u201d Tom said.'].join('\n');
  const text = `${CHAPTER_ONE}\n${talk}`;
  const markers = [{ id: 'mk1', type: 'chapter', label: 'Chapter 1', wordCount: words(text), toEnd: true }];
  const page = await openPanel(rig, story({ trackedCharacters: ['Nell', 'Tom'], chapterMarkers: markers }, text));
  try {
    await scanned(page);
    await page.click('button.matrix-name-btn[data-name="Tom"]');
    await page.click('#characterSheet [title="Mark every line Tom says, to read them together"]');
    await page.waitForFunction(() => /^1 of \d+$/.test((document.getElementById('findingBarAt') || {}).textContent || ''), null, { timeout: 60000 });
    const label = () => page.textContent('#findingBarLabel');
    const total = Number((await page.textContent('#findingBarAt')).split(' of ')[1]);
    const seen = [];
    for (let i = 0; i < total; i++) {
      seen.push(await label(page));
      await page.click('#findingBar [data-nav="next"]');
      await page.waitForFunction((n) => document.getElementById('findingBarAt').textContent.startsWith(`${n} of`), (i + 1) % total + 1);
    }
    // Each of Tom's lines once (the first chapter has one too), none of Nell's; each shown as written.
    assert.deepEqual(seen, ['\u201cWait,\u201d', '\u201cWait,\u201d', '\u201cThe rain is coming,\u201d', '\u201cThen go home,\u201d']);
    assert.equal(await page.textContent('#findingBar .fb-title'), 'Tom\u2019s lines');
    // Not theirs on the first: the bar stays on the line after it, and the next step goes on from there.
    await page.click('#findingBar [data-nav="no"]');
    await page.waitForFunction(() => document.getElementById('findingBarAt').textContent === '1 of 3');
    await stored(page, (r) => Object.values((r.characterLinks || {}).notSaid || {}).some((names) => names.includes('Tom')));
    const left = [];
    for (let i = 0; i < 3; i++) {
      left.push(await label(page));
      await page.click('#findingBar [data-nav="next"]');
      await page.waitForFunction((n) => document.getElementById('findingBarAt').textContent.startsWith(`${n} of`), (i + 1) % 3 + 1);
    }
    assert.deepEqual(left, ['\u201cWait,\u201d', '\u201cThe rain is coming,\u201d', '\u201cThen go home,\u201d']);
    assert.deepEqual(page.problems, []);
  } finally {
    await closePanel(page);
  }
});
