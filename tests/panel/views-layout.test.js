'use strict';
// The frame's pure rules: which cards a tab shows in what order, cards a
// saved order does not know yet, the older stored layouts, cleaned folds,
// goal field widths, tooltip placement, and the keys by which
// a pressed control is found again after a redraw.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/views.js']);
const call = (name, ...args) => plain(page.get(name)(...args));

// Every card id in page order, the default order of every tab.
const PAGE_ORDER = [
  'primary', 'quickbar', 'scenes', 'slips', 'overall', 'streak', 'estimate', 'birdseye', 'prose', 'plan',
  'characters', 'places', 'glossary', 'writingDays', 'bible', 'notes', 'structure', 'reminders', 'records',
];
const WRITE_CARDS = ['primary', 'quickbar', 'scenes', 'slips', 'overall', 'streak', 'estimate', 'notes', 'records'];

test('the shown tab is Plan while Plan shows, else the counting mode', () => {
  for (const [plan, mode, expected] of [
    [true, 'edit', 'plan'], [false, 'edit', 'edit'], [false, 'write', 'write'], [false, undefined, 'write'],
  ]) {
    assert.equal(call('viewTab', plan, mode), expected);
    assert.equal(call('foldTab', plan, mode), expected);
  }
});

test('each tab reads its own hidden list', () => {
  const orders = { writeHidden: ['slips'], editHidden: ['prose'], planHidden: 'broken' };
  assert.deepEqual(call('getHiddenIds', 'write', orders), ['slips']);
  assert.deepEqual(call('getHiddenIds', 'edit', orders), ['prose']);
  assert.deepEqual(call('getHiddenIds', 'plan', orders), []);
  assert.deepEqual(call('getHiddenIds', 'write', undefined), []);
});

test('a saved Write order of three cards still places every card, each after its default predecessor', () => {
  const order = call('withNewCards', ['records', 'streak', 'primary'], PAGE_ORDER);
  assert.deepEqual(order, [
    'records', 'streak', 'estimate', 'birdseye', 'prose', 'plan', 'characters', 'places', 'glossary',
    'writingDays', 'bible', 'notes', 'structure', 'reminders', 'primary', 'quickbar', 'scenes', 'slips', 'overall',
  ]);
  assert.deepEqual(order.filter((id) => WRITE_CARDS.includes(id)),
    ['records', 'streak', 'estimate', 'notes', 'primary', 'quickbar', 'scenes', 'slips', 'overall']);
});

test('a saved order loses ids that are no cards and repeats, and a card with no earlier one goes first', () => {
  const defaults = ['a', 'b', 'c', 'd'];
  for (const [saved, expected] of [
    [['c', 'gone', 'a', 'c', 7], ['c', 'd', 'a', 'b']],
    [['d'], ['a', 'b', 'c', 'd']],
    [[], ['a', 'b', 'c', 'd']],
    ['not a list', ['a', 'b', 'c', 'd']],
    [['b', 'a'], ['b', 'c', 'd', 'a']],
  ]) {
    assert.deepEqual(call('withNewCards', saved, defaults), expected, JSON.stringify(saved));
  }
});

test('older stored layouts become the three tabs', () => {
  const cases = [
    ['the current shape is kept as it is',
      { write: ['notes'], edit: ['prose'], plan: ['bible'], planHidden: ['glossary'] },
      { write: ['notes'], edit: ['prose'], plan: ['bible'], planHidden: ['glossary'] }],
    ['nothing stored gives empty lists',
      undefined,
      { write: [], edit: [], writeHidden: [], plan: [], editHidden: [], planHidden: [] }],
    ['a layout from before the tabs were split',
      {
        tracker: ['overall', 'primary', 'youarein', 'birdseye', 'streak', 'plan', 'records'],
        tools: ['prose', 'sprint', 'characters', 'birdseye'],
        trackerHidden: ['streak'],
        toolsHidden: ['sprint', 'synonym', 'focus', 'prose'],
      },
      {
        write: ['overall', 'primary', 'quickbar', 'scenes', 'slips', 'streak', 'plan', 'records', 'estimate'],
        writeHidden: ['streak', 'quickbar'],
        edit: ['overall', 'primary', 'streak', 'estimate', 'prose', 'characters', 'birdseye', 'records'],
        editHidden: ['streak', 'prose'],
        plan: ['plan'],
        planHidden: [],
      }],
    ['a split layout with no tracker list, two of the three quick tools hidden',
      { tools: ['characters'], toolsHidden: ['sprint', 'focus'] },
      {
        write: ['primary', 'quickbar', 'scenes', 'slips', 'overall', 'streak', 'estimate', 'records'],
        writeHidden: [],
        edit: ['primary', 'overall', 'streak', 'estimate', 'characters', 'birdseye', 'prose', 'records'],
        editHidden: [],
        plan: [],
        planHidden: [],
      }],
    ['a layout from before the Plan tab',
      {
        write: ['primary', 'youarein', 'quickbar'], writeHidden: ['youarein'],
        edit: ['glossary', 'primary', 'plan', 'notes', 'bible'], editHidden: ['structure', 'notes'],
      },
      {
        write: ['primary', 'scenes', 'quickbar'], writeHidden: ['scenes'],
        edit: ['primary', 'notes'], editHidden: ['notes'],
        plan: ['glossary', 'plan', 'bible'], planHidden: ['structure'],
      }],
  ];
  for (const [name, saved, expected] of cases) {
    assert.deepEqual(call('migrateSectionOrders', saved), expected, name);
  }
});

test('stored folds are cleaned on every read', () => {
  const seventy = Array.from({ length: 70 }, (_, i) => 'card' + i);
  assert.deepEqual(call('cleanFolded', {
    write: ['quickbar', 'streak', 5, 'x'.repeat(41), 'x'.repeat(40)],
    edit: 'streak',
    plan: seventy,
  }), { write: ['streak', 'x'.repeat(40)], edit: [], plan: seventy.slice(0, 60) });
  for (const broken of [null, 'folds', ['streak'], 3]) {
    assert.deepEqual(call('cleanFolded', broken), { write: [], edit: [], plan: [] });
  }
});

test('an inline goal field is as wide as its value, or its placeholder, and never under 3ch', () => {
  for (const [value, placeholder, width] of [
    ['1000', '', 4.2], ['', '80000', 5.2], ['7', '1000', 3], ['', '', 3], ['10000000', '', 8.2],
  ]) {
    assert.equal(call('goalInputWidth', value, placeholder), width);
  }
});

test('Fix names the editor from the document kind in its address', () => {
  const address = (kind) => `https://documents.quillbrook.invalid/${kind}/%2Fbooks%2Fa`;
  for (const [kind, name] of [
    ['scrivener', 'Scrivener'], ['vellum', 'Vellum'], ['odt', 'LibreOffice'], ['pages', 'Pages'],
    ['docx', 'Word'], ['missing', 'Word'],
  ]) {
    assert.equal(call('fixAppName', address(kind)), name, kind);
  }
  assert.equal(call('fixAppName', 'not an address'), 'Word');
});

test('an info tooltip opens above its icon, else below, else pinned inside the window', () => {
  const tip = { width: 200, height: 100 };
  const view = { width: 360, height: 640 };
  const icon = (left, top) => ({ left, top, width: 15, height: 15 });
  assert.deepEqual(call('tooltipPlace', icon(340, 400), tip, view), { left: 152, top: 292 }, 'above, kept off the right edge');
  assert.deepEqual(call('tooltipPlace', icon(20, 30), tip, view), { left: 8, top: 53 }, 'near the top: below');
  assert.deepEqual(call('tooltipPlace', icon(150, 60), tip, { width: 360, height: 150 }), { left: 57.5, top: 42 },
    'fits neither way: pinned 8 from the bottom');
  assert.deepEqual(call('tooltipPlace', icon(150, 20), tip, { width: 360, height: 90 }), { left: 57.5, top: 8 },
    'taller than the window: held 8 from the top');
});

test('a pressed control without an id is found again by its label and data attributes', () => {
  assert.equal(call('holdLabel', '  Fold \n Current   streak '), 'Current streak');
  assert.equal(call('holdLabel', 'Unfold Notes to self'), 'Notes to self');
  assert.equal(call('holdLabel', 'é'.repeat(90)), 'é'.repeat(80));
  assert.deepEqual(call('holdSelector', 'BUTTON', [
    ['class', 'plain-btn'], ['data-z', '1'], ['data-sj', 'x'], ['data-a', 'say "hi"'], ['data-layout-check', '1'],
  ]), { selector: 'button[data-a="say \\"hi\\""][data-z="1"]', data: true });
  assert.deepEqual(call('holdSelector', 'A', [['href', '#']]), { selector: 'a', data: false });
});
