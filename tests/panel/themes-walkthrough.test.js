'use strict';
// Colour scheme names as stored by this and earlier versions, and where the
// tour puts its ring and card over a fixed layout (a 360 × 640 window).

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { loadPage, plain, WEB_ROOT } = require('./harness.js');

const page = loadPage(['ext/themes.js', 'ext/walkthrough.js']);
const call = (name, ...args) => plain(page.get(name)(...args));

test('a stored scheme name is read as one of the five, Parchment when unknown', () => {
  for (const [stored, shown] of [
    ['forest', 'forest'], ['parchment', 'parchment'], ['midnight', 'midnight'], ['plum', 'plum'], ['slate', 'slate'],
    ['dark', 'forest'], ['bright', 'parchment'],
    [undefined, 'parchment'], [null, 'parchment'], ['', 'parchment'], ['Forest', 'parchment'], ['sepia', 'parchment'],
    [42, 'parchment'], ['__proto__', 'parchment'], ['toString', 'parchment'],
  ]) {
    assert.equal(call('normalizeThemeName', stored), shown, String(stored));
  }
});

test('every scheme sets every colour of the default set, and its swatch label', () => {
  const css = fs.readFileSync(path.join(WEB_ROOT, 'ext', 'themes.css'), 'utf8');
  const block = (selector) => {
    const at = css.indexOf(selector + ' {');
    assert.ok(at >= 0, selector);
    return css.slice(at, css.indexOf('}', at));
  };
  const names = (text) => [...text.matchAll(/(--[\w-]+):/g)].map((m) => m[1]).sort();
  const forest = names(block('.theme-forest'));
  assert.equal(forest.length, 15);
  for (const theme of page.get('THEME_NAMES')) {
    const own = names(block('.theme-' + theme)).filter((n) => !n.startsWith('--danger'));
    assert.deepEqual(own, forest, theme);
    assert.match(page.get('THEME_LABELS')[theme], /^[A-Z][a-z]+$/);
  }
});

const VIEW = { width: 360, height: 640 };
const AREA = { left: 0, width: 360 };

test('the ring stands 6 pixels outside its target, and there is none without a target of some width', () => {
  assert.deepEqual(call('walkthroughRingBox', { left: 20, top: 300, width: 320, height: 90 }),
    { left: 14, top: 294, width: 332, height: 102 });
  assert.equal(call('walkthroughRingBox', { left: 20, top: 300, width: 0, height: 90 }), null);
  assert.equal(call('walkthroughRingBox', null), null);
});

test('the card sits at the top when its target is in the lower half, else at the bottom, centred across', () => {
  const card = { width: 336, height: 150 };
  for (const [target, side, place] of [
    [{ left: 20, top: 400, width: 320, height: 100 }, 'top', { left: 12, top: 12 }],
    [{ left: 20, top: 40, width: 320, height: 100 }, 'bottom', { left: 12, top: 478 }],
    // The centre exactly on the middle line is not below it.
    [{ left: 20, top: 270, width: 320, height: 100 }, 'bottom', { left: 12, top: 478 }],
    [null, 'bottom', { left: 12, top: 478 }],
  ]) {
    const chosen = call('walkthroughSide', target, VIEW.height);
    assert.equal(chosen, side, JSON.stringify(target));
    assert.deepEqual(call('walkthroughCardPlace', card, AREA, VIEW, chosen), place);
  }
});

test('a narrow card centres in its area, never nearer the edges than 12 pixels', () => {
  assert.deepEqual(call('walkthroughCardPlace', { width: 200, height: 100 }, AREA, VIEW, 'top'), { left: 80, top: 12 });
  assert.deepEqual(call('walkthroughCardPlace', { width: 200, height: 100 }, { left: 100, width: 260 }, VIEW, 'bottom'),
    { left: 130, top: 528 });
  // Wider than the area, or taller than the window: held at 12.
  assert.deepEqual(call('walkthroughCardPlace', { width: 500, height: 700 }, AREA, VIEW, 'bottom'), { left: 12, top: 12 });
});

test('a skip is counted by the step it was on, and never on the last step', () => {
  for (const [index, label] of [[0, 'step1'], [2, 'step3'], [4, 'step5'], [5, null]]) {
    assert.equal(call('walkthroughSkipLabel', index, 6), label);
  }
});

test('a pass heading names its pass by the number before its full stop', () => {
  for (const [text, pass] of [
    ['4. Words', 4], ['● 3. Sentences', 3], ['  ▸ 1. Structure ', 1], ['5.Proofing', 5],
    ['Pass 4', null], ['4 Words', null], ['', null], [undefined, null],
  ]) {
    assert.equal(call('walkthroughPassOf', text), pass, String(text));
  }
});

test('the page global carries the engine and the step helpers', () => {
  const tour = page.get('window.quilmoWalkthrough');
  for (const name of ['start', 'end', 'pause', 'until', 'openRow', 'passBox', 'somePass', 'closeMenu', 'toProgress', 'progressCard']) {
    assert.equal(typeof tour[name], 'function', name);
  }
  assert.equal(tour.active, false);
  assert.match(tour.ICONS_TEXT, /^<b>Every check gets an icon\.<\/b>/);
  assert.equal(typeof tour.SETTINGS_STEP.prep, 'function');
});

test('until answers the first result that is something, or the last one at its limit', async () => {
  let calls = 0;
  assert.equal(await page.get('walkthroughUntil')(() => (++calls >= 2 ? 'found' : null), 1000), 'found');
  assert.equal(calls, 2);
  assert.equal(await page.get('walkthroughUntil')(() => 0, 0), 0);
});
