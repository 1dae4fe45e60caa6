'use strict';
// Grammar and the Spell check when they could not run ({unavailable: reason}):
// no light, the verdict "Not checked: <reason>", a body that says so and
// offers Scan again, never their "none found" lines; while their late part is
// still coming they say so instead. Their bodies link the data's notices.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage } = require('./harness.js');
const { checksReport } = require('./fixtures/checks-report.js');

const page = loadPage([
  'ext/stats.js', 'ext/util.js', 'ext/prose-analysis.js', 'ext/prose-scopes.js', 'ext/site.js', 'ext/doc-state.js',
  'ext/prose-report.js',
]);
const fn = (name) => page.get(name);
const text = (node) => fn('paText')(node);
const find = (node, testFn) => Array.from(fn('paFind')(node, testFn));
const paras = (node) => find(node, (n) => n.tag === 'p').map(text);
const actions = (node, action) => Array.from(fn('paActions')(node, action));

const GRAMMAR_DATA = 'the grammar data couldn\u2019t be read';
const SPELL_DATA = 'the word list couldn\u2019t be read';
const NONE_LINES = ['None found', 'No grammar slips found.', 'No typos found.'];

// The row of one check in a report, drawn as the card draws it, opened or not.
function rowOf(report, check, { open = false, late = [] } = {}) {
  const shown = fn('applyProseIgnores')(report, fn('normalizeProseIgnores')({}), null);
  const lights = fn('rateProse')(shown);
  const checks = fn('paCheckStates')({ book: report, scope: report }, { book: shown, scope: shown },
    { book: lights, scope: lights }, { range: null, ignores: fn('normalizeProseIgnores')({}), checkBook: [], late, settings: {} });
  const st = {
    open: new Set(open ? [check] : []), more: new Set(), canHighlight: () => true, eye: () => ({ nothing: false, on: false }),
    stops: () => null, elsewhere: () => null, info: { kind: 'book', range: null, label: 'the whole book' }, textRead: true,
    ignores: fn('normalizeProseIgnores')({}), here: {}, bookReport: shown, scopeReport: shown, birdsEye: true,
  };
  return fn('paCheckRow')(checks.get(check), st);
}

test('an entry that could not run has no light and says why; one that ran keeps its rating', () => {
  const cases = [
    ['grammar', { unavailable: GRAMMAR_DATA }, { light: 'none', verdict: `Not checked: ${GRAMMAR_DATA}` }],
    ['spellCheck', { unavailable: SPELL_DATA }, { light: 'none', verdict: `Not checked: ${SPELL_DATA}` }],
    // A reason ending in a full stop is not given a second one in the body; the verdict has none.
    ['grammar', { unavailable: 'the engine stopped.' }, { light: 'none', verdict: 'Not checked: the engine stopped' }],
    ['grammar', { unavailable: '' }, { light: 'none', verdict: 'Not checked: it couldn\u2019t run' }],
    // A data file that could not be read is named by what it is.
    ['grammar', { unavailable: 'grammar/rules-en.json: status 404' }, { light: 'none', verdict: 'Not checked: the grammar data couldn\u2019t be read' }],
    ['spellCheck', { unavailable: 'spell/words-en.txt line 9: no tab before the commonness' },
      { light: 'none', verdict: 'Not checked: the word list couldn\u2019t be read' }],
    ['grammar', { total: 0, items: {} }, { light: 'green', verdict: 'None found' }],
    ['spellCheck', { total: 2, items: { teh: 2 } }, { light: 'orange', verdict: '2 possible typos' }],
  ];
  for (const [check, entry, expected] of cases) {
    const lights = fn('rateProse')({ ...checksReport(), [check]: entry });
    assert.deepEqual({ ...lights[check] }, expected, `${check} ${JSON.stringify(entry)}`);
  }
});

test('the body of a check that could not run says so and offers Scan again, never its "none" line', () => {
  const cases = [
    ['grammar', GRAMMAR_DATA, ['Not checked: the grammar data couldn\u2019t be read.', 'Scan again', 'Rules: LanguageTool']],
    ['spellCheck', SPELL_DATA, ['Not checked: the word list couldn\u2019t be read.', 'Scan again', 'Word list: SCOWL']],
    // What could not be read, and why, after the writer's words.
    ['grammar', 'grammar/rules-en.json: status 404',
      ['Not checked: the grammar data couldn\u2019t be read (grammar/rules-en.json: status 404).', 'Scan again', 'Rules: LanguageTool']],
  ];
  for (const [check, reason, expected] of cases) {
    const body = fn('paBody')(check, { unavailable: reason }, { stops: () => null });
    assert.deepEqual(paras(body), expected);
    assert.equal(actions(body, 'scan-again').length, 1);
    assert.ok(!NONE_LINES.some((line) => text(body).includes(line)), text(body));
  }
});

test('the row of a check that could not run: its verdict, no eye, and opened its body', () => {
  const report = { ...checksReport(), grammar: { unavailable: GRAMMAR_DATA } };
  const closed = rowOf(report, 'grammar');
  assert.ok(text(closed).includes(`Not checked: ${GRAMMAR_DATA}`), text(closed));
  assert.deepEqual(actions(closed, 'eye'), []);
  const opened = rowOf(report, 'grammar', { open: true });
  assert.ok(paras(opened).includes(`Not checked: ${GRAMMAR_DATA}.`));
  assert.equal(actions(opened, 'scan-again').length, 1);
  // A check that ran keeps its eye.
  assert.equal(actions(rowOf({ ...checksReport(), grammar: { total: 1, items: { 'they was': 1 } } }, 'grammar'), 'eye').length, 1);
});

test('while the late parts are coming the rows say so, not "Not checked"', () => {
  const report = { ...checksReport(), grammar: null, spellCheck: null };
  const late = ['grammar', 'spellCheck'];
  assert.ok(text(rowOf(report, 'grammar', { late })).includes('Checking for grammar slips\u2026'));
  assert.ok(text(rowOf(report, 'spellCheck', { late })).includes('Checking for typos\u2026'));
});

test('Grammar\'s and the Spell check\'s data lines open their notices', () => {
  const found = { total: 1, items: { 'they was': 1 }, others: { 'they was': 'each' } };
  for (const [check, part, label] of [['grammar', 'grammar', 'Rules: LanguageTool'], ['spellCheck', 'spell', 'Word list: SCOWL']]) {
    for (const entry of [found, { total: 0, items: {} }]) {
      const links = actions(fn('paBody')(check, entry, { stops: () => null }), 'notice');
      assert.deepEqual(links.map((n) => [n.attrs['data-part'], text(n)]), [[part, label]], `${check} ${JSON.stringify(entry)}`);
    }
  }
});
