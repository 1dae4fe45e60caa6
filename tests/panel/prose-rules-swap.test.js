'use strict';
// Putting a rules file's rules in place and the built-in ones back: the
// checks version, caches emptied, a file's lists and values over the
// built-in ones and nothing else, line tables only for this finding code,
// never half a set; the sample text and the smoke test's bound.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

function checksPage() {
  const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js']);
  const fn = (name) => page.get(name);
  return { page, fn, inUse: () => plain(fn('proseRulesInUse')()), builtIn: plain(fn('proseRulesBuiltIn')()) };
}

const TEXT = 'Their going to the shop, she said quickly. It was a dark and stormy night.\n\n'
  + 'He felt angry. She could of gone. The end was near.';

test('a file\'s rules name the checks version; the built-in rules bring the base back', () => {
  const { page, fn } = checksPage();
  const base = page.run('PROSE_CHECKS_BASE');
  assert.equal(fn('useProseRules')({ lists: { cliches: ['over the moon'] } }, 'r51.abcd1234'), `${base}+r51.abcd1234`);
  assert.equal(page.run('PROSE_CHECKS_VERSION'), `${base}+r51.abcd1234`);
  assert.equal(plain(fn('analyzeProseText')(TEXT, {})).checksVersion, `${base}+r51.abcd1234`);
  assert.equal(fn('useProseRules')(null), base);
  assert.equal(page.run('PROSE_CHECKS_VERSION'), base);
  // A file without an id is refused before anything changes: its reports would pass for the built-in rules'.
  assert.throws(() => fn('useProseRules')({ lists: { cliches: ['over the moon'] } }), /rules without an id/);
  assert.notDeepEqual(plain(page.run('CLICHES')), ['over the moon']);
  assert.equal(page.run('PROSE_CHECKS_VERSION'), base);
});

test('a swap empties every cache made from the old rules', () => {
  const { page, fn } = checksPage();
  page.run(`
    var resetsRun = PROSE_MEMO_RESETS.map(() => 0);
    PROSE_MEMO_RESETS.forEach((reset, i) => { PROSE_MEMO_RESETS[i] = () => { resetsRun[i] += 1; reset(); }; });
  `);
  fn('analyzeProseText')(TEXT, {});
  fn('proseScopePart')(TEXT, { start: 0, end: 40 }, {}, null);
  page.run('var keptGuards = grammarGuardsPrepared(); var keptTags = proseTagVerbs();');
  const caches = [
    // [what, true while it holds something made from the rules]
    ['sound-alike machines', 'saPreparedKept.size > 0'],
    ['cliché index', 'clicheIndexKept !== null'],
    ['hook index', 'proseHookIndexKept !== null'],
    ['telling patterns', 'tellingKept !== null'],
    ['part memo', 'PART_MEMO.size > 0'],
    ['grammar guards', 'grammarGuardsPrepared() === keptGuards'],
    ['speech tag verbs', 'proseTagVerbs() === keptTags'],
  ];
  for (const [what, holds] of caches) assert.equal(page.run(holds), true, `${what} filled`);
  fn('useProseRules')({ lists: { cliches: ['over the moon'] } }, 'r1');
  for (const [what, holds] of caches) assert.equal(page.run(holds), false, `${what} emptied`);
  assert.deepEqual(plain(page.run('resetsRun.filter((n) => n === 0)')), [], 'every registered reset ran');
});

test('a file with one list changes that list and leaves every other rule as built in', () => {
  const { page, fn, inUse, builtIn } = checksPage();
  fn('useProseRules')({ lists: { cliches: ['over the moon'], aListOfANewerProgram: ['x'] } }, 'r1');
  const now = inUse();
  assert.deepEqual(now.lists.cliches, ['over the moon']);
  assert.deepEqual({ ...now, lists: { ...now.lists, cliches: null } }, { ...builtIn, lists: { ...builtIn.lists, cliches: null } });
  // The cliché check finds the file's cliché, no longer the built-in one ("cold as ice" is in no other list).
  const found = (text) => plain(fn('analyzeProseText')(text, {})).cliches.examples.map(([phrase]) => phrase);
  assert.deepEqual(found('She was over the moon. Her hands were cold as ice.'), ['over the moon']);
  // A second file without the list brings the built-in list back: files are never merged.
  fn('useProseRules')({ values: { LONG_SENTENCE: 40 } }, 'r2');
  assert.deepEqual(inUse().lists.cliches, builtIn.lists.cliches);
  assert.equal(page.run('LONG_SENTENCE'), 40);
  fn('useProseRules')(null);
  assert.deepEqual(inUse(), builtIn);
});

test('a file\'s generated tables go over the built-in ones', () => {
  const { page, fn, builtIn } = checksPage();
  fn('useProseRules')({ values: { COMMON_WORDS: ['zebra yak'] } }, 'r1');
  assert.equal(page.run('proseTables().commonRank.get("yak")'), 2);
  assert.equal(page.run('proseTables().commonRank.has("the")'), false);
  // Every other table is still the built-in one.
  assert.ok(page.run('proseTables().knownWords.size') > 1000);
  assert.deepEqual(plain(fn('proseRulesInUse')()).homophones, builtIn.homophones);
  fn('useProseRules')(null);
  assert.equal(page.run('proseTables().commonRank.has("the")'), true);
});

test('light lines come from a file only when it was measured for this finding code; the code itself never', () => {
  const { page, fn, builtIn } = checksPage();
  const lines = { ...builtIn.values.PROSE_THRESHOLDS_DRAFT, adverbs: [1, 2] };
  for (const [linesFor, used] of [[12, false], [13, true]]) {
    fn('useProseRules')({ values: { PROSE_LINES_FOR: linesFor, PROSE_THRESHOLDS_DRAFT: lines, LONG_SENTENCE: 40 } }, 'r1');
    assert.deepEqual(plain(page.run('PROSE_THRESHOLDS_DRAFT.adverbs')), used ? [1, 2] : builtIn.values.PROSE_THRESHOLDS_DRAFT.adverbs, `lines for ${linesFor}`);
    assert.equal(page.run('LONG_SENTENCE'), 40);
    assert.equal(page.run('PROSE_LINES_FOR'), 13);
  }
});

test('a swap that fails part way puts the built-in rules back whole and says so', () => {
  const { page, fn, inUse, builtIn } = checksPage();
  // The last step, making the patterns derived from the values, fails with the file's clichés in place.
  page.run(`
    PROSE_RULES_DERIVED.FAILING_TEST = { get: () => null, make: () => { if (CLICHES.length === 1) throw new Error('x'.repeat(300)); } };
  `);
  const file = {
    patterns: [{ w: String.raw`\bW\b`, map: { zorp: 'zap' } }],
    lists: { cliches: ['over the moon'] },
    values: { LONG_SENTENCE: 40, COMMON_WORDS: ['zebra'], ONE_OR_TWO_RULES: builtIn.values.ONE_OR_TWO_RULES.slice(1) },
  };
  assert.throws(() => fn('useProseRules')(file, 'r1'), /^Error: x+$/);
  assert.deepEqual(inUse(), builtIn);
  assert.equal(page.run('PROSE_CHECKS_VERSION'), page.run('PROSE_CHECKS_BASE'));
  // The smoke test answers such a failure, cut to 200 characters, with the built-in rules back.
  const smoke = plain(fn('proseRulesSmoke')(file, 'r1'));
  assert.deepEqual(smoke, { ok: false, problem: 'x'.repeat(200) });
  assert.deepEqual(inUse(), builtIn);
});

test('the sample picks with the generator from seed 38 and is the same whatever a file holds', () => {
  const { fn } = checksPage();
  const random = fn('proseSampleRandom')();
  // Worked by hand: 38 x 1103515245 + 12345 = 41933591655 = 9 x 2^32 + 3278885991, and so on.
  assert.deepEqual([random.step(), random.step(), random.step()], [3278885991, 3086942740, 3115199165]);
  const picks = fn('proseSampleRandom')();
  assert.equal(picks.pick(['a', 'b', 'c', 'd', 'e', 'f', 'g']), ['a', 'b', 'c', 'd', 'e', 'f', 'g'][(3278885991 >>> 8) % 7]);
  const sample = fn('proseRulesSample')();
  assert.equal(fn('proseRulesSample')(), sample);
  const paragraphs = sample.split('\n\n');
  assert.equal(paragraphs.length, 65);
  // Sentence 0 of paragraph 0 has 6 words; every third paragraph quotes its second sentence.
  assert.match(paragraphs[0], /^\S+( \S+){5}[.?!,\u2026] \u201C[^\u201D]+\u201D she said\. /u);
  assert.doesNotMatch(paragraphs[1], /\u201C/);
  assert.equal(paragraphs[62], 'a'.repeat(3000));
  fn('useProseRules')({ values: { COMMON_WORDS: ['a'] }, patterns: [{ w: String.raw`\bW\b`, map: { zorp: 'zap' } }] }, 'r1');
  assert.equal(fn('proseRulesSample')(), sample);
});

test('the smoke test passes a file up to 1.5 x the built-in time + 200 ms, and refuses what fails a check', () => {
  const { page, fn, inUse, builtIn } = checksPage();
  // The clock: each timing reads a start and an end; the faster of two runs counts.
  const clockOf = (durations) => {
    const reads = durations.flatMap((d) => [0, d]);
    return () => reads.shift();
  };
  const file = { lists: { cliches: ['over the moon'] } };
  const rows = [
    // [built-in runs, file runs, answer]
    [[120, 100], [350, 400], { ok: true, ms: 350, hereMs: 100, problem: null }],
    [[100, 120], [400, 351], { ok: false, ms: 351, hereMs: 100, problem: '351 ms against 100 ms with the rules here' }],
  ];
  for (const [here, there, answer] of rows) {
    assert.deepEqual(plain(fn('proseRulesSmoke')(file, 'r1', clockOf([...here, ...there]))), answer);
    assert.equal(page.run('PROSE_CHECKS_VERSION'), page.run('PROSE_CHECKS_BASE'));
  }
  assert.deepEqual(plain(fn('proseRulesSmoke')({ lists: [] }, 'r1')), { ok: false, problem: 'lists: not a table' });
  // A pattern made from the file's words that could run away: refused by name, the built-in rules back.
  page.run(`
    var wordsPattern = null;
    PROSE_RULES_DERIVED.CLICHE_WORDS_TEST = { get: () => wordsPattern, make: () => { wordsPattern = new RegExp('(?:' + CLICHES.join('|') + ')+'); } };
  `);
  const refused = plain(fn('proseRulesSmoke')({ lists: { cliches: ['(a+)'] } }, 'r1', clockOf([1, 1, 1, 1])));
  assert.deepEqual(refused, { ok: false, problem: 'CLICHE_WORDS_TEST: a repeat around a repeat at 8' });
  page.run('delete PROSE_RULES_DERIVED.CLICHE_WORDS_TEST');
  assert.deepEqual(inUse(), builtIn);
});
