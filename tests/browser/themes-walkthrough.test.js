'use strict';
// Colour schemes and the guided tour in Chromium: the page's first paint in
// the stored scheme, each swatch's background, pictures of the five schemes,
// and the tour over a checks card laid out as the checks report lays it out:
// six steps, Escape, the counts it reports and its single start by itself.

const test = require('node:test');
const assert = require('node:assert/strict');
const { rigForFile, openPanel, closePanel, countShown, pagesDoc, pagesFiles, recordKeyOf, dayKey, shotPath } = require('./rig.js');

const rig = rigForFile(test);

const DOC = pagesDoc('/books/novel.pages', 'Novel');
const SCHEMES = [
  ['forest', 'Forest', 'rgb(14, 32, 25)'],
  ['parchment', 'Parchment', 'rgb(242, 237, 224)'],
  ['midnight', 'Midnight', 'rgb(10, 18, 32)'],
  ['plum', 'Plum', 'rgb(26, 14, 31)'],
  ['slate', 'Slate', 'rgb(238, 241, 246)'],
];

function config(local = {}, more = {}) {
  return {
    documents: [DOC], active: DOC.path,
    files: { [DOC.path]: pagesFiles(DOC.path, 'Novel', 1200) },
    local: {
      [recordKeyOf(DOC)]: { history: { [dayKey(-2)]: 600, [dayKey(-1)]: 1000 }, dailyGoal: 500 },
      ...local,
    },
    ...more,
  };
}

// The tour's uses as the feature counts queued them (a page under test
// automation never sends them).
function tourReports(page) {
  return page.evaluate(() => countsState.queue.filter((use) => use.name.startsWith('tour_'))
    .map((use) => (use.check ? [use.name, use.check] : [use.name])));
}

async function open(local, more, options) {
  const page = await openPanel(rig, config(local, more), options);
  await countShown(page, '1,200');
  return page;
}

function shown(page) {
  return page.evaluate(() => ({
    classes: Array.from(document.body.classList).filter((c) => c.startsWith('theme-')),
    background: getComputedStyle(document.body).backgroundColor,
    visibility: getComputedStyle(document.body).visibility,
    label: document.getElementById('lblCurrentTheme').textContent,
  }));
}

async function storedLocal(page) {
  await page.waitForTimeout(100);
  return page.evaluate(() => window.__fakeShell.local());
}

test('a new panel shows Parchment and a stored "dark" shows Forest', async () => {
  let page = await open();
  assert.deepEqual(await shown(page), {
    classes: ['theme-parchment'], background: 'rgb(242, 237, 224)', visibility: 'visible', label: 'Parchment',
  });
  await closePanel(page);
  page = await open({ theme: 'dark' });
  assert.deepEqual(await shown(page), {
    classes: ['theme-forest'], background: 'rgb(14, 32, 25)', visibility: 'visible', label: 'Forest',
  });
  assert.equal(await page.evaluate(() => getComputedStyle(document.documentElement).colorScheme), 'dark');
  assert.deepEqual(page.problems, []);
  await closePanel(page);
});

test('nothing shows until the stored scheme is known, then the page shows in it', async () => {
  // What each frame from the page's start would paint.
  const watchFrames = (page) => page.addInitScript(() => {
    window.__frames = [];
    const look = () => {
      const body = document.body;
      const shown = body ? `${getComputedStyle(body).visibility} ${body.className}` : 'hidden';
      if (window.__frames[window.__frames.length - 1] !== shown) window.__frames.push(shown);
      if (!shown.startsWith('visible theme-midnight')) requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  });
  const page = await openPanel(rig, config({ theme: 'midnight' }, { storageLoadDelay: 1500 }), { before: watchFrames });
  await page.waitForFunction(() => getComputedStyle(document.body).visibility === 'visible');
  const frames = await page.evaluate(() => window.__frames);
  assert.equal(frames[0].split(' ')[0], 'hidden');
  assert.deepEqual(frames.filter((f) => f.startsWith('visible')), ['visible theme-midnight'], frames.join(', '));
  const after = await shown(page);
  assert.deepEqual([after.classes, after.background], [['theme-midnight'], 'rgb(10, 18, 32)']);
  await closePanel(page);
});

test('each swatch puts its scheme on the page, names it and keeps it; the five are pictured', async () => {
  const page = await open();
  await page.click('#btnMoreMenu');
  await page.click('#btnSettings');
  const swatches = await page.$$eval('.theme-swatch', (all) => all.map((s) => [s.dataset.theme, s.getAttribute('aria-label')]));
  assert.deepEqual(swatches, SCHEMES.map(([name, label]) => [name, label]));
  for (const [name, label, background] of SCHEMES) {
    await page.click(`.theme-swatch[data-theme="${name}"]`);
    assert.deepEqual(await shown(page), { classes: ['theme-' + name], background, visibility: 'visible', label });
    assert.equal(await page.getAttribute(`.theme-swatch[data-theme="${name}"]`, 'aria-pressed'), 'true');
    // The swatch is drawn in its own scheme, whatever the page's.
    assert.equal(await page.$eval('.theme-swatch[data-theme="plum"]', (s) => getComputedStyle(s).backgroundColor),
      'rgb(26, 14, 31)');
    assert.equal((await storedLocal(page)).theme, name);
    await page.click('#settingsPanel .panel-close');
    await page.waitForTimeout(300);
    await page.screenshot({ path: shotPath('scheme-' + name) });
    await page.click('#btnMoreMenu');
    await page.click('#btnSettings');
  }
  assert.deepEqual(page.problems, []);
  await closePanel(page);
});

// A checks card as the checks report draws it: the pass buttons, the
// overview's pass headings with their rows, a check with an eye, a row
// toggle and a chip, and the finding bar a chip opens. The page's own report
// of the document is hidden, as it may be drawn again while the tour runs.
function layOutChecks(page) {
  return page.evaluate(() => {
    document.getElementById('analysisResults').hidden = true;
    const report = document.createElement('div');
    report.id = 'fixtureReport';
    const passes = [1, 2, 3, 4, 5].map((n) => `<button type="button" data-action="pass" data-pass="${n}">${n}</button>`);
    report.innerHTML = `<div class="pa-passes">${passes.join('')}</div>
      <div class="pa-group">● 1. Structure</div><div class="pa-row">Pacing</div>
      <div class="pa-group" id="passFour">● 4. Words</div>
      <div class="pa-row">Adverbs <button type="button" class="pa-eye" data-check="adverbs" title="Show in the text">eye</button>
        <button type="button" data-action="toggle" data-check="adverbs" aria-expanded="false">›</button></div>
      <div class="pa-detail" hidden><button type="button" class="pa-chip" data-check="adverbs" data-action="jump">quickly 3</button></div>
      <div class="pa-row">Filter words</div>
      <div class="pa-group">● 5. Proofing</div><div class="pa-row">Spelling</div>`;
    report.addEventListener('click', (event) => {
      const toggle = event.target.closest('[data-action="toggle"]');
      if (toggle) {
        toggle.setAttribute('aria-expanded', 'true');
        report.querySelector('.pa-detail').hidden = false;
      }
      if (event.target.closest('.pa-chip') && !document.getElementById('findingBar')) {
        const bar = document.createElement('div');
        bar.id = 'findingBar';
        bar.innerHTML = '<span>“quickly” 1 of 3</span> <button type="button" class="fb-close">×</button>';
        bar.querySelector('.fb-close').addEventListener('click', () => bar.remove());
        document.body.appendChild(bar);
      }
    });
    document.getElementById('proseAnalysisBox').appendChild(report);
  });
}

// The step showing, once its card is in place: its count, the ring's box
// and the box of what it should ring.
async function stepShown(page, count, target) {
  await page.waitForFunction((c) => {
    const card = document.getElementById('quilmoTour');
    return card && card.querySelector('.wt-count').textContent === c && getComputedStyle(card).visibility === 'visible';
  }, count);
  await page.waitForTimeout(100);
  return page.evaluate((selector) => {
    const box = (el) => {
      if (!el || el.hidden) return null;
      const r = el.getBoundingClientRect();
      return [Math.round(r.left), Math.round(r.top), Math.round(r.width)];
    };
    const ring = document.getElementById('quilmoTourRing');
    const target = selector ? document.querySelector(selector) : null;
    const grown = box(target);
    return {
      ring: box(ring),
      expected: grown ? [grown[0] - 6, grown[1] - 6, grown[2] + 12] : null,
      text: document.querySelector('#quilmoTour .wt-text').textContent,
    };
  }, target);
}

function clickNext(page) {
  return page.click('#quilmoTour .wt-next');
}

test('the tour starts by itself once the checks show, steps through its six steps and never starts by itself again', async () => {
  let page = await open({});
  await page.click('#btnEdit');
  await layOutChecks(page);

  let step = await stepShown(page, '1 of 6', '#passFour');
  assert.match(step.text, /^Every check gets an icon\./);
  assert.deepEqual(step.ring, step.expected, 'pass 4 ringed from its heading');
  assert.equal((await storedLocal(page)).walkthroughSeen, true);
  await page.screenshot({ path: shotPath('walkthrough-step1') });

  await clickNext(page);
  step = await stepShown(page, '2 of 6', '#fixtureReport button.pa-eye');
  assert.deepEqual(step.ring, step.expected, 'the eye ringed');

  await clickNext(page);
  step = await stepShown(page, '3 of 6', '#findingBar');
  assert.ok(step.ring, 'the finding bar opened by its chip is ringed');
  assert.deepEqual(step.ring, step.expected);

  await clickNext(page);
  step = await stepShown(page, '4 of 6', null);
  assert.equal(step.ring, null);
  assert.equal(await page.$('#findingBar'), null, 'the finding bar was closed');

  await clickNext(page);
  step = await stepShown(page, '5 of 6', '#moreMenu');
  assert.deepEqual(step.ring, step.expected, 'the open menu is ringed');

  await clickNext(page);
  step = await stepShown(page, '6 of 6', '#primaryStatCard');
  assert.deepEqual(step.ring, step.expected);
  assert.equal(await page.getAttribute('#btnWrite', 'aria-pressed'), 'true');
  assert.equal(await page.isVisible('#quilmoTour .wt-next'), false);
  assert.equal(await page.textContent('#quilmoTour .wt-skip'), 'Close');
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Got it');
  assert.equal(await page.evaluate(() => document.getElementById('moreMenu').classList.contains('open')), false);

  // Escape on the last step ends the tour without a skip.
  await page.keyboard.press('Escape');
  await page.waitForSelector('#quilmoTour', { state: 'detached' });
  assert.equal(await page.$('#quilmoTourRing'), null);
  assert.deepEqual(await tourReports(page), [['tour_done']]);
  assert.deepEqual(page.problems, []);
  await closePanel(page);

  // Seen: the checks showing again start nothing.
  page = await open({ walkthroughSeen: true });
  await page.click('#btnEdit');
  await layOutChecks(page);
  await page.waitForTimeout(1500);
  assert.equal(await page.$('#quilmoTour'), null);
  await closePanel(page);
});

test('"How it works" starts the tour; Escape on step 3 ends it, counted as a skip there, and goes no further', async () => {
  const page = await open({ walkthroughSeen: true });
  await page.click('#btnEdit');
  await layOutChecks(page);
  await page.click('#btnMoreMenu');
  await page.click('#btnHowItWorks');
  await stepShown(page, '1 of 6', null);
  assert.equal(await page.getAttribute('#quilmoTour', 'aria-label'), 'How Quillbrook works');
  assert.equal(await page.getAttribute('#quilmoTour', 'role'), 'dialog');
  await clickNext(page);
  await stepShown(page, '2 of 6', null);
  await clickNext(page);
  await stepShown(page, '3 of 6', null);
  // The Settings panel is open behind the tour: Escape is the tour's alone.
  await page.evaluate(() => document.getElementById('settingsPanel').classList.add('open'));
  await page.keyboard.press('Escape');
  await page.waitForSelector('#quilmoTour', { state: 'detached' });
  assert.deepEqual(await tourReports(page), [['tour_skip', 'step3']]);
  assert.equal(await page.evaluate(() => document.getElementById('settingsPanel').classList.contains('open')), true);
  assert.deepEqual(page.problems, []);
  await closePanel(page);
});
