'use strict';
// The checks' registry (groups, passes, report rows, the rating of a combined
// row), the rule hooks on small lists the tests supply, and the help texts.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-analysis.js']);
const fn = (name) => page.get(name);

function tally(list, field) {
  const out = {};
  for (const item of list) out[item[field]] = (out[item[field]] || 0) + 1;
  return out;
}

test('48 checks in five groups and five passes, ten of them slips', () => {
  const checks = plain(fn('proseChecks')());
  assert.equal(checks.length, 48);
  assert.equal(new Set(checks.map((c) => c.id)).size, 48);
  assert.deepEqual(tally(checks, 'group'), { words: 16, show: 5, sentences: 8, story: 8, consistency: 11 });
  assert.deepEqual(tally(checks, 'pass'), { 1: 2, 2: 9, 3: 7, 4: 13, 5: 17 });
  assert.deepEqual(plain(fn('PROSE_SLIP_CHECKS')), [
    'nameSlips', 'spacing', 'unfinished', 'doubled', 'soundAlike', 'grammar', 'spellCheck', 'oneOrTwo', 'duplicates', 'continuity',
  ]);
  assert.deepEqual(plain(fn('proseGroups')()).map((g) => g.title), [
    'Word choice', 'Show, don\u2019t tell', 'Sentences and flow', 'Story and dialogue', 'Consistency',
  ]);
  assert.deepEqual(plain(fn('prosePasses')()).map((p) => `${p.n} ${p.id}`), ['1 structure', '2 scenes', '3 sentences', '4 words', '5 proofing']);
  assert.equal(fn('PROSE_HOOK_CHECKS').length, 28);
  assert.equal(fn('NARRATIVE_ONLY').length, 13);
  assert.equal(fn('PROSE_BOOK_REFERENCED').length, 11);
  assert.deepEqual(plain(fn('PROSE_SPLIT')), ['soundAlike', 'grammar', 'spellCheck', 'continuity']);
  assert.deepEqual(checks.filter((c) => c.offByDefault).map((c) => c.id), ['inclusive']);
  assert.equal(fn('PROSE_CHECKS_VERSION'), 23);
});

test('the report has 32 rows in registry order, combined rows where their first part stands', () => {
  const rows = plain(fn('proseRows')());
  assert.equal(rows.length, 32);
  assert.deepEqual(rows.map((r) => r.id), [
    'adverbs', 'passive', 'tensePov', 'dialogueTags', 'filterWords', 'cliches', 'repeats', 'openers', 'lengths',
    'showTell', 'weak', 'setting', 'readability', 'dialogueBalance', 'pacing', 'spellings', 'punctStyle', 'spacing',
    'unfinished', 'doubles', 'inclusive', 'standOut', 'soundAlike', 'grammar', 'spellCheck', 'oneOrTwo', 'punctRules',
    'chapterOpenings', 'stage', 'punctuation', 'continuity', 'headHops',
  ]);
  const punct = rows.find((r) => r.id === 'punctStyle');
  assert.deepEqual(punct.parts.map((p) => p.id), ['dialogueQuotes', 'quoteMarks', 'dashes', 'ellipses']);
  assert.deepEqual([punct.combined, punct.pass, punct.ok], [true, 5, 'One style throughout']);
  assert.deepEqual(rows.find((r) => r.id === 'adverbs').combined, false);
  assert.equal(rows.filter((r) => r.combined).reduce((n, r) => n + r.parts.length, 0), 27);
  assert.equal(fn('proseRowId')('twoWays'), 'spellings');
  assert.equal(fn('proseRowId')('adverbs'), 'adverbs');
});

test('a row\'s rating: the worst light, one flagged part named, several counted', () => {
  const rows = plain(fn('proseRows')());
  const punct = rows.find((r) => r.id === 'punctStyle');
  const lengths = rows.find((r) => r.id === 'lengths');
  const rate = (row, lights, off) => plain(fn('proseRowRating')(row, lights, off));
  const g = { light: 'green', verdict: 'Fine' };
  const none = { light: 'none', verdict: 'No dashes' };
  assert.equal(rate(punct, {}), null);
  assert.deepEqual(rate(punct, { dialogueQuotes: g, dashes: none }), { light: 'green', verdict: 'One style throughout' });
  assert.deepEqual(rate(punct, { dashes: none }), { light: 'none', verdict: 'Nothing to judge' });
  assert.deepEqual(rate(punct, { dialogueQuotes: g, quoteMarks: { light: 'orange', verdict: '2 marks curly' } }),
    { light: 'orange', verdict: 'Curly or straight quotes: 2 marks curly' });
  assert.deepEqual(rate(punct, {
    dialogueQuotes: g, quoteMarks: { light: 'orange', verdict: 'x' }, ellipses: { light: 'red', verdict: 'y' },
  }), { light: 'red', verdict: '2 of 3 to look at' });
  assert.deepEqual(rate(lengths, { rhythm: { light: 'red', verdict: 'x' }, paragraphs: { light: 'orange', verdict: 'y' } }),
    { light: 'red', verdict: 'Both to look at' });
  assert.deepEqual(rate(punct, {
    dialogueQuotes: { light: 'red', verdict: 'a' }, quoteMarks: { light: 'red', verdict: 'b' }, dashes: { light: 'orange', verdict: 'c' },
  }), { light: 'red', verdict: 'All 3 to look at' });
  // A short scene that still found something is never shown as all well.
  const short = { light: 'none', verdict: '3 adverbs (too little narration to rate)' };
  const showTell = rows.find((r) => r.id === 'showTell');
  assert.deepEqual(rate(showTell, { telling: short }), { light: 'none', verdict: 'Telling emotions: 3 adverbs (too little narration to rate)' });
  // Ignored parts are left out; a single check's row is its own light.
  assert.deepEqual(rate(punct, { quoteMarks: { light: 'red', verdict: 'x' }, dashes: g }, ['quoteMarks']),
    { light: 'green', verdict: 'One style throughout' });
  assert.deepEqual(rate(rows[0], { adverbs: { light: 'orange', verdict: '9 adverbs' } }), { light: 'orange', verdict: '9 adverbs' });
});

// ---- rule hooks on the tests' own lists ----

function withHooks(findMore, neverFlag, run) {
  const before = { more: page.run('PROSE_FIND_MORE'), never: page.run('PROSE_NEVER_FLAG') };
  page.context.__hooks = { findMore, neverFlag };
  page.run('PROSE_FIND_MORE = __hooks.findMore; PROSE_NEVER_FLAG = __hooks.neverFlag; proseResetMemos();');
  try {
    return run();
  } finally {
    page.context.__hooks = { findMore: before.more, neverFlag: before.never };
    page.run('PROSE_FIND_MORE = __hooks.findMore; PROSE_NEVER_FLAG = __hooks.neverFlag; proseResetMemos();');
  }
}

test('a find-more entry adds findings the check did not make, never over one it did', () => {
  const text = 'She was over the moon.\nHe felt blue, and she was Over  the moon again.';
  const found = [{ start: 26, end: 35, kind: 'word', keys: ['felt blue'] }];
  const got = withHooks([
    { check: 'telling', re: /\bover\s+the\s+moon\b/giu, key: '' },
    { check: 'telling', re: /\bfelt\s+blue\b/giu, key: 'feeling blue' },
    { check: 'dashes', re: /x/gu, key: '' }, // a never-flag-only check takes no additions
  ], [], () => plain(fn('proseHooked')('telling', text, found)));
  assert.deepEqual(got, [
    { start: 8, end: 21, kind: 'word', keys: ['over the moon'] },
    { start: 26, end: 35, kind: 'word', keys: ['felt blue'] },
    { start: 49, end: 63, kind: 'word', keys: ['over the moon'] },
  ]);
  const made = withHooks([{ check: 'telling', re: /\bmoon\b/giu, key: 'moon' }], [],
    () => plain(fn('proseHooked')('telling', 'the moon', [], (start, end, key, matched) => ({ start, end, key, matched }))));
  assert.deepEqual(made, [{ start: 4, end: 8, key: 'moon', matched: 'moon' }]);
  const none = withHooks([{ check: 'dashes', re: /moon/gu, key: '' }], [], () => plain(fn('proseHooked')('dashes', 'moon', [])));
  assert.deepEqual(none, []);
});

test('a never-flag entry drops a finding by its words and what stands around it, within its paragraph', () => {
  const text = 'I smell of smoke.\nI smell the smoke.\nWe know-how here.';
  const found = [
    { start: 2, end: 7, kind: 'word', keys: ['smell'] },
    { start: 20, end: 25, kind: 'word', keys: ['smell'] },
    { start: 40, end: 44, kind: 'word', keys: ['know'] },
  ];
  const kept = withHooks([], [
    { check: 'filterWords', word: /smell/iu, before: /(?:)/iu, after: /^\s+of\b/iu },
    { check: 'filterWords', word: /know/iu, before: /\bwe\s+$/iu, after: /^-how/iu },
  ], () => plain(fn('proseHooked')('filterWords', text, found)).map((f) => f.start));
  assert.deepEqual(kept, [20]);
  // The text after a finding stops at its paragraph's end.
  const lineEnd = withHooks([], [{ check: 'filterWords', word: /smell/iu, before: /(?:)/iu, after: /of/iu }],
    () => fn('proseNeverFlag')('filterWords', 'I smell\nof it', 2, 7));
  assert.equal(lineEnd, false);
  // Word kinds need the word facts; without them such an entry exempts nothing.
  const kinds = withHooks([], [{ check: 'stage', word: /nodded/iu, kind: ['thing'], after: /(?:)/iu }],
    () => fn('proseNeverFlag')('stage', 'the lamp nodded', 9, 15));
  assert.equal(kinds, false);
});

// ---- help texts ----

test('help lines are filled from the working book lines, with their notes', () => {
  fn('setProseFinalDraft')(false);
  assert.equal(fn('proseThresholdText')('adverbs'),
    'Green up to 10 -ly adverbs per 1,000 words, orange up to 18, red above. Under 300 words of narration (a short scene) '
    + 'there\u2019s no orange or red: what\u2019s found is counted instead.');
  assert.equal(fn('proseThresholdText')('rhythm'),
    'Flat stretches: green up to 4 per 100 sentences, orange up to 6. Long sentences: green up to 10%, orange up to 15%. '
    + 'The worse of the two sets the icon.');
  assert.equal(fn('proseThresholdText')('grammar'), 'Green with none, orange with 1\u20135, red with 6 or more.');
  assert.equal(fn('proseThresholdText')('crutch'),
    'Green with 0\u20132 such words (each used at least 5 times), orange with 3\u20136, red with 7 or more.');
  assert.equal(fn('proseThresholdText')('dialogueTags').endsWith(
    ' With fewer than 5 tags there\u2019s no orange or red: what\u2019s found is counted instead.'), true);
  assert.equal(fn('proseThresholdText')('toneSlips'),
    'Green up to 2 per 10,000 words, orange up to 4, red above; set before the 1960s, 0.5 and 2.5.');
  assert.equal(fn('proseThresholdText')('nothing'), '');
  fn('setProseFinalDraft')(true);
  try {
    assert.equal(fn('proseThresholdText')('outOfTime'),
      'Green up to 0.225 per 10,000 words, orange up to 2.25, red above. (Final draft: lines a quarter lower.)');
    assert.equal(fn('proseThresholdText')('readability'),
      'Green at a Flesch reading ease of 70 or more, orange from 60, red below 60.');
    assert.equal(fn('proseThresholdText')('ellipses').includes('Final draft'), false);
  } finally {
    fn('setProseFinalDraft')(false);
  }
});

test('every check explains what it looks for', () => {
  for (const check of plain(fn('proseChecks')())) assert.notEqual(fn('proseExplainText')(check.id), '', check.id);
  assert.equal(fn('proseExplainText')('toString'), '');
  assert.equal(fn('proseExplainText')('sentenceStarts'),
    'Three or more sentences in a row opening with the same word. Vary a few to break the drumbeat.');
});
