'use strict';
// Rewards in Chromium: a record beaten today celebrated once and put back,
// badges earned together announced in one banner, the Achievements panel and
// its menu mark, and the moments above the cards; the banners of one goal day
// taking turns above Today's card.

const test = require('node:test');
const assert = require('node:assert/strict');
const {
  rigForFile, openPanel, closePanel, settled, countShown, pagesDoc, pagesFiles, recordKeyOf, dayKey, answerDialogs, dialogsAsked,
  shotPath,
} = require('./rig.js');

const rig = rigForFile(test);

const ONE = pagesDoc('/books/one.pages', 'Chapter One');
const text = (page, selector) => page.textContent(selector);
const local = (page) => page.evaluate(() => window.__fakeShell.local());

function oneDocument(words, record, extra = {}) {
  return {
    documents: [ONE], active: ONE.path,
    files: { [ONE.path]: pagesFiles(ONE.path, ONE.name, words) },
    local: { [recordKeyOf(ONE)]: record, ...extra },
  };
}

// Badges already earned and seen, so no badge banner comes between.
const BADGES_SEEN = {
  achievements: {
    stats: { streakFix: 1, bestDayWords: 600, lifetimeBase: 5000 },
    earned: Object.fromEntries(['firstWords', 'words1k', 'day500', 'goalGetter'].map((id) => [id, { date: dayKey(-9), seen: true }])),
  },
};

test('a record beaten today: the banner and the confetti once; dismissed, it stays away after a reload', async () => {
  const record = {
    history: { [dayKey(-1)]: 5000 },
    records: { bestWriteDayWords: 200, bestWriteDayDate: dayKey(-3) },
  };
  const page = await openPanel(rig, oneDocument(5300, record, BADGES_SEEN));
  await countShown(page, '5,300');
  await page.waitForSelector('#celebrationBanner:not([hidden])');
  assert.equal(await text(page, '#celebrationBanner .banner-body'), '\u{1F3C6} New personal record!Best writing day: 300 (previous best 200)');
  assert.equal(await page.locator('.confetti-piece').count(), 36);
  assert.equal(await page.isVisible('#celebrationBanner >> text=Share it'), true);
  assert.deepEqual(await page.$$eval('.record-text', (rows) => rows.map((r) => r.textContent)), [
    `Best writing day: 300 words (${await page.evaluate((d) => formatRecordDate(d), dayKey(0))})`,
    'Longest writing streak: 1 day',
  ]);
  await settled(page, 400);
  assert.deepEqual((await local(page)).celebrationState.seen, [`writeDay:${dayKey(0)}`]);
  assert.deepEqual(page.problems, []);

  // The panel opened again over what it stored.
  const again = async (from) => {
    const stored = await local(from);
    await closePanel(from);
    const next = await openPanel(rig, { ...oneDocument(5300, null), local: stored });
    await countShown(next, '5,300');
    await next.waitForTimeout(300);
    return next;
  };
  const second = await again(page);
  assert.equal(await second.isVisible('#celebrationBanner'), true);
  assert.equal(await second.locator('.confetti-piece').count(), 0, 'confetti only the first time');
  await second.click('#celebrationBanner >> text=Dismiss');
  assert.equal(await second.isVisible('#celebrationBanner'), false);
  await settled(second);

  const third = await again(second);
  assert.equal(await third.isVisible('#celebrationBanner'), false);
  assert.equal(await third.locator('.confetti-piece').count(), 0);
  await closePanel(third);
});

test('putting a record back asks first; Cancel changes nothing, OK brings the one before back', async () => {
  const record = {
    history: { [dayKey(-1)]: 5000 },
    records: { bestWriteDayWords: 900, bestWriteDayDate: dayKey(-3) },
  };
  const page = await openPanel(rig, oneDocument(6300, record, BADGES_SEEN));
  await countShown(page, '6,300');
  await page.waitForFunction(() => document.querySelector('.record-text').textContent.startsWith('Best writing day: 1,300'));
  await settled(page);
  const before = await local(page);
  await page.click('.record-undo >> nth=0');
  await page.waitForTimeout(200);
  assert.deepEqual(await dialogsAsked(page), ['Best writing day: put back the record before it (900) in place of 1,300? Do this when the number came from a count that wasn\u2019t right. For the rest of today, this record can\u2019t be set again.']);
  assert.deepEqual(await local(page), before);
  await answerDialogs(page, 'Ok');
  await page.click('.record-undo >> nth=0');
  await page.waitForFunction(() => document.querySelector('.record-text').textContent.startsWith('Best writing day: 900'));
  const records = (await local(page))[recordKeyOf(ONE)].records;
  assert.deepEqual([records.bestWriteDayWords, records.bestWriteDayDate, records.bestWriteDayReset.from], [900, dayKey(-3), 1300]);
  assert.equal(await page.isVisible('#celebrationBanner'), false);
  await closePanel(page);
});

test('two badges earned at once: one banner for both; opening Achievements clears the menu mark', async () => {
  const achievements = {
    stats: { streakFix: 1, lifetimeBase: 0, days: { [dayKey(-4)]: 400, [dayKey(-3)]: 300, [dayKey(-2)]: 300 }, bestDayWords: 400 },
    earned: {},
  };
  const page = await openPanel(rig, oneDocument(5000, { history: { [dayKey(-1)]: 5000 } }, { achievements }));
  await countShown(page, '5,000');
  await page.waitForSelector('#achievementBanner:not([hidden])');
  assert.equal(await text(page, '#achievementBanner .banner-body'), '\u{1F3C5} 2 new badges!\u270D\uFE0F First Words \u00B7 \u{1F4D6} 1,000 Club');
  assert.equal(await page.getAttribute('#btnMoreMenu', 'class'), 'menu-btn has-dot');
  await page.click('#btnMoreMenu');
  await page.click('#btnAchievements');
  assert.equal(await page.isVisible('#achievementsPanel .badge-count'), true);
  assert.equal(await text(page, '#achievementsPanel .badge-count'), '2 of 59 badges earned');
  assert.equal(await page.locator('#achievementsPanel .badge-new').count(), 2);
  assert.equal(await text(page, '#achievementsPanel [data-badge="words10k"] .badge-foot'), '1,000 / 10,000');
  assert.equal(await page.getAttribute('#btnMoreMenu', 'class'), 'menu-btn');
  assert.equal(await page.isVisible('#achievementBanner'), false);
  await settled(page, 500);
  const stored = (await local(page)).achievements;
  assert.deepEqual(Object.entries(stored.earned).map(([id, e]) => [id, e.date, e.seen]),
    [['firstWords', dayKey(0), true], ['words1k', dayKey(0), true]]);
  assert.equal(stored.syncedAt, undefined);
  assert.match((await local(page)).deviceId, /^[0-9a-f]{8}$/);
  assert.deepEqual(page.problems, []);
  await closePanel(page);
});

test('moments: the goal reached, then the offer of a reminder; the Edit tab\u2019s introduction', async () => {
  const page = await openPanel(rig, oneDocument(6200, { history: { [dayKey(-1)]: 5000 } },
    { ...BADGES_SEEN, proseView: { pass: 3, scope: 'chapter' } }));
  await countShown(page, '6,200');
  await page.waitForSelector('#momentBox:not([hidden])');
  assert.equal(await text(page, '#momentBox .moment-title'), '1,200 words today.');
  await page.click('#momentBox .moment-close');
  await page.waitForFunction(() => document.querySelector('#momentBox .moment-title')?.textContent === 'Write at this time tomorrow?');
  const offer = await page.$$eval('#momentBox button', (b) => b.map((x) => x.textContent));
  assert.equal(offer.length, 3);
  assert.match(offer[1], /^Remind me at \d{1,2}[:.]\d{2}/);
  await page.click('#momentBox >> text=/^Remind me at/');
  await page.waitForFunction(() => document.querySelector('#momentBox .moment-title')?.textContent.startsWith('Reminder set for '));
  await settled(page);
  const stored = await local(page);
  assert.equal(stored.writingReminders.length, 1);
  assert.match(stored.writingReminders[0].time, /^\d{2}:(00|15|30|45)$/);
  assert.deepEqual(Object.keys(stored.momentsSeen).sort(), [`goal:${recordKeyOf(ONE).slice(9)}:${dayKey(0)}`, 'remindAsk'].sort());
  await page.click('#btnEdit');
  await page.waitForFunction(() => document.querySelector('#momentBox .moment-title')?.textContent === 'Every chapter, five passes, more than 90 things to look for.');
  await page.click('#momentBox >> text=Start with Structure');
  assert.equal(await page.isVisible('#momentBox'), false);
  await settled(page);
  assert.deepEqual((await local(page)).proseView, { pass: 1, scope: 'chapter', c: 0, s: 0, back: 2 });
  assert.deepEqual(page.problems, []);
  await closePanel(page);
});

test('a record, badges and the goal on one day: their banners take turns, and Today\u2019s card stays in view', async () => {
  const page = await openPanel(rig, oneDocument(6200, {
    history: { [dayKey(-1)]: 5000 },
    records: { bestWriteDayWords: 200, bestWriteDayDate: dayKey(-3) },
  }));
  await countShown(page, '6,200');
  const shown = () => page.$$eval('#celebrationBanner, #achievementBanner, #momentBox', (all) => all.filter((b) => !b.hidden).map((b) => b.id));
  const turns = [
    ['celebrationBanner', '#celebrationBanner >> text=Dismiss'],
    ['achievementBanner', '#achievementBanner >> text=Dismiss'],
    ['momentBox', '#momentBox .moment-close'],
  ];
  await page.waitForFunction(() => window.__fakeShell.local().achievements?.earned?.firstWords);
  await settled(page, 300);
  await page.screenshot({ path: shotPath('banners-take-turns') });
  for (const [id, close] of turns) {
    await page.waitForFunction((which) => !document.getElementById(which).hidden, id);
    assert.deepEqual(await shown(), [id]);
    // The card's first lines stay on a screen 640 px high.
    const top = await page.$eval('#primaryStatCard', (card) => card.getBoundingClientRect().top);
    assert.ok(top < 400, `Today's card starts at ${top} px under the ${id}`);
    await page.click(close);
  }
  assert.equal(await text(page, '#momentBox .moment-title'), 'Write at this time tomorrow?');
  assert.deepEqual(page.problems, []);
  await closePanel(page);
});
