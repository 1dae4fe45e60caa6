'use strict';
// The Share panel in Chromium over a fake shell: opening from a card's icon,
// the preview's size, colours and blocks, a value too wide for its box, the
// Save dialog getting a PNG of the card's size, the clipboard, and a
// network's button storing its size and opening its compose page.

const test = require('node:test');
const assert = require('node:assert/strict');
const {
  rigForFile, openPanel, closePanel, countShown, pagesDoc, pagesFiles, recordKeyOf, dayKey, shotPath,
} = require('./rig.js');

const rig = rigForFile(test);

const ONE = pagesDoc('/books/one.pages', 'Chapter One');
let ALL_BADGES_COUNT = 0;

// Three earned badges, seen; a week of history; a writing-day record from before today.
function shell(over = {}, history = { [dayKey(-3)]: 4200, [dayKey(-2)]: 4600, [dayKey(-1)]: 5000 }) {
  return {
    documents: [ONE], active: ONE.path,
    files: { [ONE.path]: pagesFiles(ONE.path, ONE.name, 5300) },
    local: {
      [recordKeyOf(ONE)]: {
        history, dailyGoal: 500, totalWordGoal: 10000,
        writeActivityHistory: { [dayKey(-2)]: true, [dayKey(-1)]: true },
        records: { bestWriteDayWords: 900, bestWriteDayDate: dayKey(-5) },
      },
      achievements: {
        stats: { streakFix: 1, lifetimeBase: 5000, bestDayWords: 600 },
        earned: Object.fromEntries(['firstWords', 'words1k', 'day500'].map((id, i) => [id, { date: dayKey(-9 + i), seen: true }])),
      },
      ...over,
    },
  };
}

// Every line of text drawn on a canvas from now on: its text, font, width
// allowed and width measured.
async function logTexts(page) {
  await page.evaluate(() => {
    window.__texts = [];
    if (window.__textsHooked) return;
    window.__textsHooked = true;
    const fill = CanvasRenderingContext2D.prototype.fillText;
    CanvasRenderingContext2D.prototype.fillText = function logged(text, x, y, maxWidth) {
      window.__texts.push({ text, font: this.font, maxWidth, width: this.measureText(text).width });
      return fill.apply(this, arguments);
    };
  });
}

const drawn = (page) => page.evaluate(() => window.__texts.map((t) => t.text));
const stored = (page) => page.evaluate(() => window.__fakeShell.local().shareOptions);
const status = (page) => page.textContent('#shareStatus');
const ticked = (page) => page.$$eval('#shareInclude input', (boxes) => boxes.filter((b) => b.checked).map((b) => b.id.replace('chkShare_', '')));

// The canvas's pixel at (x, y) as a CSS colour, and a scheme colour as the page resolves it.
const pixel = (page, x, y) => page.evaluate(([px, py]) => {
  const d = document.getElementById('shareCanvas').getContext('2d').getImageData(px, py, 1, 1).data;
  return `rgb(${d[0]}, ${d[1]}, ${d[2]})`;
}, [x, y]);
const schemeColour = (page, variable) => page.evaluate((v) => {
  const probe = document.createElement('div');
  probe.style.color = getComputedStyle(document.body).getPropertyValue(v);
  document.body.append(probe);
  const colour = getComputedStyle(probe).color;
  probe.remove();
  return colour;
}, variable);

async function open(over, history) {
  const page = await openPanel(rig, shell(over, history));
  await countShown(page, '5,300');
  await logTexts(page);
  ALL_BADGES_COUNT = await page.evaluate(() => ALL_BADGES.length);
  return page;
}

test('from the streak card only Streak is ticked and the saved ticks wait for a click; the story size stacks the tiles', async () => {
  const page = await open({ shareOptions: { daily: true, total: true, streak: false, progress: true, graph: false, platform: 'wide' } });
  await page.click('[data-share="streak"]');
  assert.equal(await page.isVisible('#sharePanel.open'), true);
  assert.deepEqual(await ticked(page), ['streak']);
  assert.equal(await page.isVisible('#btnShareSheet'), false, 'no share sheet on this system');
  assert.deepEqual(await page.$$eval('#shareRecordRow, #shareBadgeRow', (els) => els.map((e) => e.hidden)), [true, true]);
  assert.ok((await drawn(page)).includes('3'), 'a three-day streak');
  assert.equal((await stored(page)).streak, false);

  await page.check('#chkShare_daily');
  await page.waitForFunction(() => window.__fakeShell.local().shareOptions.daily === true && window.__fakeShell.local().shareOptions.total === false);
  assert.deepEqual(await stored(page), { daily: true, total: false, streak: true, progress: false, graph: false, platform: 'wide' });

  await page.selectOption('#selSharePlatform', 'story');
  await page.waitForFunction(() => window.__fakeShell.local().shareOptions.platform === 'story');
  assert.deepEqual(await page.$eval('#shareCanvas', (c) => [c.width, c.height, c.style.width]), [1080, 1920, '180px']);
  // Two stacked tiles, each across the whole card: the second sits under the first.
  const layout = await page.evaluate(() => shareLayout(sharePanelSpec(), shareTicks(), 'story'));
  assert.equal(layout.stack, true);
  const secondTile = layout.blocks[0].top + layout.blocks[0].height * 0.75;
  assert.equal(await pixel(page, 1000, secondTile), await schemeColour(page, '--surface'));
  // On a wide card the two sit side by side, the background showing between them.
  await page.selectOption('#selSharePlatform', 'wide');
  const row = await page.evaluate(() => shareLayout(sharePanelSpec(), shareTicks(), 'wide').blocks[0]);
  assert.equal(await pixel(page, 600, row.top + row.height / 2), await schemeColour(page, '--bg'));
  assert.equal(await pixel(page, 500, row.top + row.height / 2), await schemeColour(page, '--surface'));
  await closePanel(page);
});

test('the preview: the platform\'s size, the accent strip and the bar\'s fill in the scheme\'s colours; PNG to the Save dialog', async () => {
  const page = await open();
  await page.click('[data-share="session"]');
  assert.deepEqual(await ticked(page), ['daily', 'progress']);
  assert.deepEqual(await page.$eval('#shareCanvas', (c) => [c.width, c.height]), [1200, 630]);
  const accent = await schemeColour(page, '--accent');
  assert.equal(await pixel(page, 5, 3), accent);
  // 5,300 of 10,000: the fill runs to 53% of the track.
  const bar = await page.evaluate(() => shareLayout(sharePanelSpec(), shareTicks(), 'wide').blocks[1]);
  const trackMiddle = bar.top + bar.height / 2 + Math.max(16, bar.height * 0.26) / 2;
  assert.equal(await pixel(page, 60 + 1080 * 0.5, trackMiddle), accent);
  assert.equal(await pixel(page, 60 + 1080 * 0.6, trackMiddle), await schemeColour(page, '--surface-alt'));
  const texts = await drawn(page);
  assert.ok(texts.includes('WORDS TODAY') && texts.includes('300') && texts.includes('60.0% of 500 goal'), texts.join(' | '));
  assert.ok(texts.includes('53.0%'));

  await page.click('#btnShareDownload');
  await page.waitForFunction(() => document.getElementById('shareStatus').textContent === 'Image downloaded.');
  const [saved] = await page.evaluate(() => window.__fakeShell.state.savedFiles);
  assert.equal(saved.name, `quillbrook-progress-wide-${dayKey(0)}.png`);
  const png = Buffer.from(saved.data, 'base64');
  assert.equal(png.subarray(0, 8).toString('hex'), '89504e470d0a1a0a');
  assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [1200, 630]);

  await page.click('#btnShareCopyText');
  await page.waitForFunction(() => document.getElementById('shareStatus').textContent !== '');
  // The headless browser may refuse the clipboard without a grant; either way the line says so.
  assert.match(await status(page), /^(Text copied\.|Couldn’t copy the text\.)$/);
  await page.screenshot({ path: shotPath('share-panel') });
  assert.deepEqual(page.problems, []);
  await closePanel(page);
});

test('nothing ticked asks for something; a trend graph of one day says there is not enough yet', async () => {
  const page = await open({}, { [dayKey(0)]: 5300 });
  await page.click('[data-share="trend"]');
  assert.deepEqual(await ticked(page), ['graph']);
  assert.ok((await drawn(page)).includes('Not enough tracked days yet.'));
  // A tab switch draws the open card again, as the Edit tab's.
  await page.evaluate(() => {
    window.__texts = [];
    document.getElementById('btnEdit').click();
  });
  assert.ok((await drawn(page)).some((t) => t.startsWith('Editing \u00B7 ')), (await drawn(page)).join(' | '));
  await page.uncheck('#chkShare_graph');
  await page.click('#btnShareCopyImage');
  assert.equal(await status(page), 'Pick at least one thing to share.');
  await closePanel(page);
});

test('a record too wide for its box shrinks to 20 pixels and is then squeezed; a badge card from the Achievements panel', async () => {
  const huge = 1e60;
  const page = await open({
    [recordKeyOf(ONE)]: { history: { [dayKey(-1)]: 5000 }, records: { bestWriteDayWords: huge, bestWriteDayDate: dayKey(-5) } },
  });
  await page.click('#personalRecordsBox .record-share');
  assert.equal(await page.$eval('#selShareCard', (s) => s.value), 'record');
  const value = await page.evaluate((n) => fmtNum(n), huge);
  const line = await page.evaluate((v) => window.__texts.find((t) => t.text === v), value);
  assert.match(line.font, /^bold 20px /);
  assert.equal(line.maxWidth, 1200 - 220);
  assert.ok(line.width > line.maxWidth, 'squeezed: wider than its box at 20 pixels');

  await page.click('#sharePanel .panel-close');
  await page.click('#btnMoreMenu');
  await page.click('#btnAchievements');
  await page.click('.badge-card[data-badge="day500"] >> text=Share');
  assert.equal(await page.$eval('#selShareCard', (s) => s.value), 'badge');
  // The huge day earned the day badges today: the newest come first.
  const listed = await page.$$eval('#selShareBadge option', (os) => os.map((o) => o.textContent));
  assert.deepEqual(listed.slice(-3), ['\u26A1 500 in a Day', '\u{1F4D6} 1,000 Club', '\u270D\uFE0F First Words']);
  assert.equal(await page.$eval('#selShareBadge', (s) => s.value), 'day500');
  const texts = await drawn(page);
  assert.ok(texts.includes('BADGE UNLOCKED') && texts.includes('500 in a Day'), texts.join(' | '));
  assert.ok(texts.some((t) => t.startsWith('Earned ') && t.endsWith(` \u00B7 ${listed.length} of ${ALL_BADGES_COUNT} badges`)), texts.join(' | '));
  await closePanel(page);
});

test('Copy Image and the network buttons: the clipboard holds a PNG, the size is stored, the compose page opens', async () => {
  const page = await open();
  await rig.browser.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: rig.server.origin });
  await page.click('[data-share="overall"]');
  await page.click('#btnShareCopyImage');
  await page.waitForFunction(() => document.getElementById('shareStatus').textContent !== '');
  assert.equal(await status(page), 'Image copied \u2013 paste it into a post or message.');
  const types = await page.evaluate(async () => (await navigator.clipboard.read()).flatMap((item) => item.types));
  assert.deepEqual(types, ['image/png']);

  await page.click('#btnShareTo_x');
  await page.waitForFunction(() => /^Opening X/.test(document.getElementById('shareStatus').textContent));
  assert.equal(await status(page), 'Opening X \u2013 your image is on the clipboard, press Ctrl+V in the post box.');
  assert.equal((await stored(page)).platform, 'x');
  assert.deepEqual(await page.$eval('#shareCanvas', (c) => [c.width, c.height]), [1200, 675]);

  await page.click('#btnShareTo_threads');
  await page.waitForFunction(() => /^Opening Threads/.test(document.getElementById('shareStatus').textContent));
  assert.equal((await stored(page)).platform, 'square');
  const opened = await page.evaluate(() => window.__fakeShell.state.calls.filter((c) => c.name === 'open_external').map((c) => c.args.url));
  assert.equal(opened.length, 2);
  const x = new URL(opened[0]);
  assert.equal(x.origin + x.pathname, 'https://x.com/intent/post');
  assert.equal(x.searchParams.get('text'), '\u{1F4DA} Total words: 5,300 (of 10,000)\n\u{1F4C8} Overall progress: 53.0%');
  const threads = new URL(opened[1]).searchParams.get('text');
  assert.equal(threads, 'Total words: 5,300 (of 10,000)\nOverall progress: 53.0%\nTracked with Quillbrook \u2013 quillbrook.invalid');
  assert.doesNotMatch(threads, /\p{Extended_Pictographic}| {2}/u);
  await rig.browser.context.clearPermissions();
  await closePanel(page);
});
