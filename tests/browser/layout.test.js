'use strict';
// The panel's frame in Chromium: tabs and their cards, arranging, folding,
// older stored layouts, the ☰ menu and slide-in panels, tooltips, the window
// shape buttons, and the page holding still while a card above grows.

const test = require('node:test');
const assert = require('node:assert/strict');
const { rigForFile, openPanel, countShown, pagesDoc, pagesFiles, recordKeyOf, dayKey } = require('./rig.js');

const rig = rigForFile(test);

const WRITE = ['primary', 'quickbar', 'scenes', 'slips', 'overall', 'streak', 'estimate', 'notes', 'records'];
const EDIT = ['primary', 'overall', 'streak', 'estimate', 'birdseye', 'prose', 'characters', 'places', 'writingDays',
  'notes', 'records'];
const PLAN = ['plan', 'glossary', 'bible', 'structure', 'reminders'];

const DOC = pagesDoc('/books/novel.pages', 'Novel');

// No banner or moment sits above the cards: the first badge is earned and
// seen, and the Edit tab's introduction was closed.
const QUIET = {
  achievements: { stats: { streakFix: 1 }, earned: { firstWords: { date: dayKey(-1), seen: true } } },
  momentsSeen: { editIntro: dayKey(-1) },
};

function config(local = {}) {
  return {
    documents: [DOC], active: DOC.path,
    files: { [DOC.path]: pagesFiles(DOC.path, 'Novel', 1200) },
    local: { [recordKeyOf(DOC)]: { history: { [dayKey(-1)]: 1000 } }, ...QUIET, ...local },
  };
}

async function open(local) {
  const page = await openPanel(rig, config(local));
  await countShown(page, '1,200');
  return page;
}

// The cards of the tab showing, in page order, and which of them are displayed.
function tabCards(page) {
  return page.evaluate(() => Array.from(document.querySelectorAll('#trackerSection > .graph-box'))
    .filter((c) => !c.classList.contains('tab-off'))
    .map((c) => ({ id: c.dataset.layoutId, shown: getComputedStyle(c).display !== 'none' })));
}

async function tabOrder(page) {
  return (await tabCards(page)).map((c) => c.id);
}

async function storedLocal(page) {
  await page.waitForTimeout(100);
  return page.evaluate(() => window.__fakeShell.local());
}

function moveButton(page, card, action) {
  return page.locator(`#trackerSection > [data-layout-id="${card}"] > .layout-move-bar [data-layout-move="${action}"]`);
}

test('each tab shows its own cards in page order; Write is marked at start', async () => {
  const page = await open();
  assert.deepEqual(await tabOrder(page), WRITE);
  assert.equal(await page.getAttribute('#btnWrite', 'aria-pressed'), 'true');
  await page.click('#btnEdit');
  assert.deepEqual(await tabOrder(page), EDIT);
  assert.equal(await page.textContent('#primaryTitleText'), 'Today’s Editing');
  await page.click('#btnPlan');
  assert.deepEqual(await tabOrder(page), PLAN);
  assert.equal(await page.getAttribute('#btnPlan', 'aria-pressed'), 'true');
  await page.click('#btnWrite');
  assert.equal(await page.textContent('#primaryTitleText'), 'Today’s Progress');
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('arranging moves, hides and resets a tab’s cards, stored and restored', async () => {
  const page = await open();
  await page.click('#btnCustomizeTracker');
  assert.equal(await page.textContent('#btnCustomizeTracker'), 'Done arranging');
  assert.equal(await page.isVisible('#btnResetLayout'), true);
  assert.equal(await moveButton(page, 'primary', 'up').isDisabled(), true);
  assert.equal(await moveButton(page, 'records', 'down').isDisabled(), true);

  // Down from estimate skips every Edit and Plan card before notes.
  await moveButton(page, 'estimate', 'down').click();
  await moveButton(page, 'overall', 'up').click();
  await moveButton(page, 'slips', 'toggle').click();
  const write = ['primary', 'quickbar', 'scenes', 'overall', 'slips', 'streak', 'notes', 'estimate', 'records'];
  assert.deepEqual(await tabOrder(page), write);
  assert.equal(await page.$eval('#slipsBox', (c) => c.className.includes('layout-hidden-editing')), true);
  assert.equal(await moveButton(page, 'slips', 'toggle').textContent(), 'Show');

  await page.click('#btnCustomizeTracker');
  assert.equal(await page.textContent('#btnCustomizeTracker'), '↕ Customise layout');
  assert.equal(await page.isVisible('#slipsBox'), false);
  assert.equal(await page.locator('.layout-move-bar').count(), 0);
  const stored = await storedLocal(page);
  assert.deepEqual(stored.sectionOrder.write, write);
  assert.deepEqual(stored.sectionOrder.writeHidden, ['slips']);

  // The Edit tab keeps its own order, and a new page reads the stored one.
  await page.click('#btnEdit');
  assert.deepEqual(await tabOrder(page), EDIT);
  const again = await openPanel(rig, { ...config(), local: stored });
  await countShown(again, '1,200');
  assert.deepEqual(await tabOrder(again), write);
  assert.equal(await again.isVisible('#slipsBox'), false);

  // Reset brings this tab back, other tabs untouched.
  await again.click('#btnEdit');
  await again.click('#btnCustomizeTracker');
  await moveButton(again, 'records', 'up').click();
  await again.click('#btnWrite');
  await again.click('#personalRecordsBox .card-title', { position: { x: 30, y: 6 } });
  await again.click('#btnResetLayout');
  assert.deepEqual(await tabOrder(again), WRITE);
  assert.equal(await again.$$eval('.card-folded', (l) => l.length), 0);
  const reset = await storedLocal(again);
  assert.equal(reset.sectionOrder.write, undefined);
  assert.equal(reset.sectionOrder.writeHidden, undefined);
  assert.deepEqual(reset.foldedCards.write, []);
  assert.equal(reset.sectionOrder.edit.at(-2), 'records');
  assert.deepEqual(again.problems, []);
  await page.close();
  await again.close();
});

test('a folded card shows only ▸ and its title, per tab, and stays folded on the next start', async () => {
  const page = await open();
  const onTitleText = { position: { x: 30, y: 6 } };
  await page.click('#streakBox .card-title', onTitleText);
  const folded = await page.$eval('#streakBox', (card) => ({
    folded: card.classList.contains('card-folded'),
    shown: Array.from(card.querySelectorAll('*')).filter((el) => el.getClientRects().length > 0 && !el.closest('.info-tooltip'))
      .map((el) => el.className.baseVal !== undefined ? 'svg' : el.className),
    button: card.querySelector('.fold-btn').textContent,
    expanded: card.querySelector('.fold-btn').getAttribute('aria-expanded'),
    label: card.querySelector('.fold-btn').getAttribute('aria-label'),
  }));
  assert.deepEqual(folded, {
    folded: true, shown: ['mini-label card-title', 'fold-btn'], button: '▸', expanded: 'false', label: 'Unfold Current streak',
  });
  // The info icon and links in a title do not fold.
  await page.hover('#infoTip5 .info-icon');
  await page.$eval('#infoTip5 .info-icon', (a) => a.addEventListener('click', (e) => e.preventDefault()));
  await page.click('#infoTip5 .info-icon');
  const isFolded = () => page.$eval('#streakBox', (c) => c.classList.contains('card-folded'));
  assert.equal(await isFolded(), true, 'the info icon does not unfold');
  await page.click('#streakBox .card-title', { position: { x: 240, y: 6 } });
  assert.equal(await isFolded(), false, 'a click anywhere on the title row unfolds');
  await page.click('#streakBox .card-title', onTitleText);
  assert.equal(await isFolded(), true);

  await page.click('#btnEdit');
  assert.equal(await page.$eval('#streakBox', (c) => c.classList.contains('card-folded')), false);
  await page.click('#btnWrite');
  const stored = await storedLocal(page);
  assert.deepEqual(stored.foldedCards, { write: ['streak'], edit: [], plan: [] });
  const again = await openPanel(rig, { ...config(), local: stored });
  await countShown(again, '1,200');
  assert.equal(await again.$eval('#streakBox', (c) => c.classList.contains('card-folded')), true);
  await again.click('#streakBox .fold-btn');
  assert.equal(await again.$eval('#streakBox .fold-btn', (b) => b.getAttribute('aria-label')), 'Fold Current streak');
  await page.close();
  await again.close();
});

test('older stored layouts are shown in the current tabs and stored back only at the next change', async () => {
  const beforeTabs = {
    tracker: ['overall', 'primary', 'youarein', 'streak', 'records'],
    tools: ['characters', 'prose'],
    trackerHidden: ['overall'],
    toolsHidden: ['sprint', 'synonym', 'focus', 'characters'],
  };
  const page = await open({ sectionOrder: beforeTabs });
  assert.deepEqual(await tabCards(page), [
    { id: 'overall', shown: false }, { id: 'primary', shown: true }, { id: 'quickbar', shown: false },
    { id: 'scenes', shown: true }, { id: 'slips', shown: true }, { id: 'streak', shown: true },
    { id: 'records', shown: true }, { id: 'estimate', shown: true }, { id: 'notes', shown: true },
  ]);
  await page.click('#btnEdit');
  // Cards the stored order does not know follow their page-order predecessors.
  assert.deepEqual(await tabOrder(page), ['overall', 'primary', 'streak', 'estimate', 'characters', 'places',
    'writingDays', 'notes', 'prose', 'birdseye', 'records']);
  assert.equal(await page.isVisible('#charactersBox'), false);
  assert.deepEqual((await storedLocal(page)).sectionOrder, beforeTabs);

  const beforePlan = { write: ['notes', 'youarein'], edit: ['bible', 'primary'], editHidden: ['glossary', 'prose'] };
  const plan = await open({ sectionOrder: beforePlan });
  assert.deepEqual((await tabOrder(plan)).slice(0, 5), ['primary', 'quickbar', 'notes', 'records', 'scenes']);
  await plan.click('#btnPlan');
  assert.deepEqual(await tabCards(plan), [
    { id: 'plan', shown: true }, { id: 'glossary', shown: false }, { id: 'bible', shown: true },
    { id: 'structure', shown: true }, { id: 'reminders', shown: true },
  ]);
  await plan.click('#btnEdit');
  assert.equal(await plan.isVisible('#proseAnalysisBox'), false);
  await page.close();
  await plan.close();
});

test('the ☰ menu opens, closes on an item or outside, and slide-in panels open one at a time', async () => {
  const page = await open();
  await page.click('#btnMoreMenu');
  assert.equal(await page.getAttribute('#btnMoreMenu', 'aria-expanded'), 'true');
  assert.deepEqual(await page.$$eval('#moreMenu .menu-text', (l) => l.map((e) => e.textContent)),
    ['All Manuscripts', 'Achievements', 'November Challenge', 'Settings', 'How it works']);
  await page.mouse.click(5, 400);
  assert.equal(await page.isVisible('#moreMenu'), false);

  await page.click('#btnMoreMenu');
  await page.click('#btnSettings');
  assert.equal(await page.isVisible('#moreMenu'), false);
  await page.waitForFunction(() => document.getElementById('settingsPanel').getBoundingClientRect().right <= innerWidth + 1);
  const box = await page.$eval('#settingsPanel', (p) => ({ width: p.getBoundingClientRect().width, open: p.classList.contains('open') }));
  assert.deepEqual(box, { width: 306, open: true }); // 85% of 360
  assert.equal(await page.evaluate(() => getComputedStyle(document.body).overflow), 'hidden');

  // Another opener (the panel covers the bell) closes the panel that was open.
  await page.$eval('#btnNews', (b) => b.click());
  assert.deepEqual(await page.$$eval('.settings-panel.open', (l) => l.map((p) => p.id)), ['newsPanel']);
  await page.keyboard.press('Escape');
  assert.deepEqual(await page.$$eval('.settings-panel.open', (l) => l.map((p) => p.id)), ['newsPanel'],
    'News closes only by its ×');
  await page.click('#newsPanel .panel-close');
  await page.click('#btnMoreMenu');
  await page.click('#btnAchievements');
  await page.keyboard.press('Escape');
  assert.deepEqual(await page.$$eval('.settings-panel.open', (l) => l.length), 0);
  assert.equal(await page.evaluate(() => getComputedStyle(document.body).overflow), 'visible');

  // A menu item marked new puts the dot on ☰.
  await page.evaluate(() => {
    document.getElementById('btnAchievements').classList.add('has-new');
    markMenuNew();
  });
  assert.equal(await page.$eval('#btnMoreMenu', (b) => b.classList.contains('has-dot')), true);
  await page.close();
});

test('the window-shape buttons mark the stored mode and store a new one', async () => {
  const page = await open({ interfaceMode: 'popup' });
  assert.equal(await page.getAttribute('#btnModePopup', 'aria-pressed'), 'true');
  assert.equal(await page.getAttribute('#btnModeSidebar', 'aria-pressed'), 'false');
  await page.click('#btnMoreMenu');
  await page.click('#btnSettings');
  await page.click('#btnModeSidebar');
  assert.equal(await page.getAttribute('#btnModeSidebar', 'aria-pressed'), 'true');
  assert.equal((await storedLocal(page)).interfaceMode, 'sidebar');
  await page.close();
});

test('an info tooltip links to its help page and opens below its icon near the top', async () => {
  const page = await open();
  assert.equal(await page.getAttribute('#infoTip24 .info-icon', 'href'),
    'https://quillbrook.invalid/help/goals/?from=app-help&app=desktop');
  assert.equal(await page.getAttribute('#infoTip10 .info-icon', 'href'),
    'https://quillbrook.invalid/checks/?from=app-check&app=desktop');
  // Near the top of the window, whatever stands above the card (the document bar).
  await page.evaluate(() => {
    window.scrollBy(0, document.querySelector('#infoTip24 .info-icon').getBoundingClientRect().top - 60);
  });
  await page.hover('#infoTip24 .info-icon');
  const place = await page.evaluate(() => ({
    icon: document.querySelector('#infoTip24 .info-icon').getBoundingClientRect().bottom,
    tip: document.querySelector('#infoTip24 .info-tooltip-text').getBoundingClientRect().top,
    shown: getComputedStyle(document.querySelector('#infoTip24 .info-tooltip-text')).visibility,
  }));
  assert.equal(place.shown, 'visible');
  assert.equal(Math.round(place.tip - place.icon), 8);
  await page.mouse.move(5, 600);
  assert.equal(await page.$eval('#infoTip24 .info-tooltip-text', (t) => getComputedStyle(t).visibility), 'hidden');
  await page.close();
});

test('a pressed button stays under the pointer for 1.5 s while the card above it grows', async () => {
  const page = await open();
  await page.click('#btnEdit'); // the longest column
  const button = '#personalRecordsBox .fold-btn';
  // The button in the middle of the window, whatever the cards above it hold.
  await page.evaluate((selector) => {
    window.scrollTo(0, document.querySelector(selector).getBoundingClientRect().top + window.scrollY - window.innerHeight / 2);
  }, button);
  await page.waitForTimeout(300);
  const box = await page.locator(button).boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  // The 1.5 s run from the press itself, however late the steps below start on a busy machine.
  await page.evaluate(() => document.addEventListener('pointerdown', () => { window.__pressedAt = performance.now(); }, { once: true, capture: true }));
  await page.mouse.down();
  // Each step first reads where the button is drawn, then grows a card above it.
  const tops = await page.evaluate(async (selector) => {
    const el = document.querySelector(selector);
    const grow = document.getElementById('overallBox');
    const seen = [];
    const start = window.__pressedAt;
    while (performance.now() - start < 1400) {
      seen.push(el.getBoundingClientRect().top);
      const line = document.createElement('p');
      line.style.height = '20px';
      line.style.margin = '0';
      grow.appendChild(line);
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    seen.push(el.getBoundingClientRect().top);
    return seen;
  }, button);
  await page.mouse.move(5, 5);
  await page.mouse.up();
  assert.ok(tops.length >= 10);
  for (const top of tops) assert.ok(Math.abs(top - tops[0]) <= 1, `moved from ${tops[0]} to ${top}`);
  assert.ok(await page.evaluate(() => window.scrollY) > 1000);
  await page.close();
});

test('a card in the middle of the window keeps its place when a card above it grows', async () => {
  const page = await open();
  await page.click('#btnEdit');
  await page.evaluate(() => window.scrollTo(0, 600));
  await page.waitForTimeout(400);
  const before = await page.evaluate(() => {
    const middle = innerHeight / 2;
    const card = Array.from(document.querySelectorAll('#trackerSection > .graph-box'))
      .find((c) => c.getClientRects().length && c.getBoundingClientRect().top <= middle && c.getBoundingClientRect().bottom >= middle);
    return { id: card.id, top: card.getBoundingClientRect().top };
  });
  await page.evaluate(() => {
    const line = document.createElement('p');
    line.style.height = '120px';
    document.getElementById('primaryStatCard').appendChild(line);
  });
  await page.waitForTimeout(100);
  const after = await page.evaluate((id) => document.getElementById(id).getBoundingClientRect().top, before.id);
  assert.ok(Math.abs(after - before.top) <= 1, `${before.id} moved from ${before.top} to ${after}`);
  await page.close();
});

test('the Settings boxes for the Write and Edit tabs hide their buttons, and Write stays with both off', async () => {
  const both = await open({ trackWriting: false, trackEditing: false });
  assert.deepEqual([await both.isVisible('#btnWrite'), await both.isVisible('#btnEdit')], [true, false]);
  assert.deepEqual(await tabOrder(both), WRITE);
  await both.close();

  const writeOff = await open({ trackWriting: false });
  assert.deepEqual([await writeOff.isVisible('#btnWrite'), await writeOff.isVisible('#btnEdit')], [false, true]);
  assert.equal(await writeOff.textContent('#primaryTitleText'), 'Today’s Editing');
  await writeOff.evaluate(() => chrome.storage.local.set({ trackWriting: true, trackEditing: false }));
  await writeOff.waitForFunction(() => !document.getElementById('btnWrite').hidden);
  assert.equal(await writeOff.isVisible('#btnEdit'), false);
  assert.equal(await writeOff.textContent('#primaryTitleText'), 'Today’s Progress');
  await writeOff.close();
});

test('every folded card, on every tab, shows its title row and nothing else (the quick bar never folds)', async () => {
  const page = await open({ foldedCards: { write: WRITE, edit: EDIT, plan: PLAN } });
  for (const tab of ['#btnWrite', '#btnEdit', '#btnPlan']) {
    await page.click(tab);
    const extra = await page.evaluate(() => Array.from(document.querySelectorAll('#trackerSection > .graph-box'))
      .filter((card) => !card.classList.contains('tab-off') && getComputedStyle(card).display !== 'none'
        && !NO_FOLD.includes(card.dataset.layoutId))
      .flatMap((card) => {
        if (!card.classList.contains('card-folded')) return [`${card.dataset.layoutId} is not folded`];
        const allowed = (el) => el.closest('.card-title, .card-keep, .info-tooltip, .fold-btn') !== null
          || el.matches('.card-head, .card-keep-path');
        return Array.from(card.querySelectorAll('*'))
          .filter((el) => el.getClientRects().length > 0 && !allowed(el))
          .map((el) => `${card.dataset.layoutId}: ${el.tagName.toLowerCase()}#${el.id}.${el.className}`);
      }));
    assert.deepEqual(extra, [], tab);
  }
  await page.close();
});

test('at 300 px a five-digit words-today number keeps clear of its caption and goal', async () => {
  const page = await openPanel(rig, {
    documents: [DOC], active: DOC.path,
    files: { [DOC.path]: pagesFiles(DOC.path, 'Novel', 89888) },
    local: { [recordKeyOf(DOC)]: { history: { [dayKey(-1)]: 1000, [dayKey(0)]: 89888 } } },
  });
  await page.setViewportSize({ width: 300, height: 640 });
  await countShown(page, '89,888');
  assert.equal(await page.$eval('#txtWordsToday', (el) => el.textContent), '88,888');
  // Where each one's text is drawn, which may run past its own box.
  const boxes = await page.evaluate(() => Object.fromEntries(
    ['primaryStatCard', 'txtWordsToday', 'lblWordsToday', 'lblDailyGoal', 'dailyGoalInput'].map((id) => {
      const el = document.getElementById(id);
      const range = document.createRange();
      range.selectNodeContents(el);
      const r = el.firstChild ? range.getBoundingClientRect() : el.getBoundingClientRect();
      return [id, { left: r.left, right: r.right, top: r.top, bottom: r.bottom }];
    })));
  const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  for (const other of ['lblWordsToday', 'lblDailyGoal', 'dailyGoalInput']) {
    assert.equal(overlap(boxes.txtWordsToday, boxes[other]), false, `the number runs into ${other}`);
  }
  const card = boxes.primaryStatCard;
  for (const [id, box] of Object.entries(boxes)) {
    assert.ok(box.left >= card.left && box.right <= card.right, `${id} stays inside the card: ${JSON.stringify(box)}`);
  }
  const scrolls = await page.evaluate(() => document.documentElement.scrollWidth > document.documentElement.clientWidth);
  assert.equal(scrolls, false, 'nothing runs off the side');
  await page.close();
});
