'use strict';
// Rules files: the values a file may replace (each reachable by its getter and
// setter, waiting names still absent from the page), the data form and back,
// and the checks every part must pass, answer by answer.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js']);
const fn = (name) => page.get(name);
const problem = (part, data) => fn('proseRulesProblem')(part, data);
const builtIn = plain(fn('proseRulesBuiltIn')());

test('a waiting value or pattern is not yet in the page: a check that brings one registers it', () => {
  const registry = fn('PROSE_RULE_VALUES');
  const derived = fn('PROSE_RULES_DERIVED');
  const present = [...Object.keys(registry), ...Object.keys(derived)]
    .filter((name) => (registry[name] || derived[name]).waiting && page.run(`typeof ${name}`) !== 'undefined');
  assert.deepEqual(present, [], `now in the page, still listed as waiting: ${present.join(', ')}`);
  for (const name of Object.keys(registry)) {
    if (!registry[name].waiting) assert.equal(typeof registry[name].set, 'function', name);
  }
});

test('every registered value goes to data and back unchanged, and its setter puts it in place', () => {
  const registry = fn('PROSE_RULE_VALUES');
  const toData = fn('proseRuleValueData');
  const fromData = fn('proseRuleValueFromData');
  const set = fn('proseSetRuleValue');
  for (const name of fn('proseRulesKnown')(registry)) {
    const before = registry[name].get();
    const data = plain(toData(name, before));
    const back = fromData(name, data);
    assert.equal(Object.prototype.toString.call(back), Object.prototype.toString.call(before), name);
    assert.deepEqual(plain(toData(name, back)), data, name);
    set(name, back);
    assert.deepEqual(plain(toData(name, registry[name].get())), data, `${name} after its setter`);
  }
  // The same for the lists.
  const lists = fn('PROSE_RULE_LISTS');
  for (const name of fn('proseRulesKnown')(lists)) {
    const data = plain(lists[name].get());
    lists[name].set(structuredClone(data));
    assert.deepEqual(plain(lists[name].get()), data, name);
  }
});

test('a setter changes the value the checks read, whatever its kind', () => {
  const set = fn('proseSetRuleValue');
  const cases = [
    // [name, new value (made in the page), what the page then reads]
    ['LONG_SENTENCE', '40', 'LONG_SENTENCE'],
    ['ADVERB_RE', '/[a-z]+/g', 'ADVERB_RE.source'],
    ['PASSIVE_DEGREE', 'new Set(["awfully"])', '[...PASSIVE_DEGREE].join()'],
    ['UNFINISHED_LABELS', '({ ...UNFINISHED_LABELS, "no-stop": "No stop" })', 'UNFINISHED_LABELS["no-stop"] + Object.isFrozen(UNFINISHED_LABELS)'],
    ['COMMON_WORDS', '["zebra yak"]', 'proseRulesTables().COMMON_WORDS.join()'],
  ];
  for (const [name, make, read] of cases) {
    const old = fn('proseRuleValueData')(name, fn('PROSE_RULE_VALUES')[name].get());
    set(name, page.run(make));
    const got = page.run(read);
    set(name, fn('proseRuleValueFromData')(name, old));
    assert.equal(String(got), { LONG_SENTENCE: '40', ADVERB_RE: '[a-z]+', PASSIVE_DEGREE: 'awfully', UNFINISHED_LABELS: 'No stoptrue', COMMON_WORDS: 'zebra yak' }[name], name);
  }
  assert.equal(page.get('LONG_SENTENCE'), 35);
});

test('the built-in rules pass every part check, so a file made from them is accepted', () => {
  for (const part of fn('PROSE_RULES_PARTS')) assert.equal(problem(part, builtIn[part]), null, part);
  assert.ok(builtIn.patterns.length > 0 && builtIn.patterns.some((rule) => rule.w) && builtIn.patterns.some((rule) => rule.re));
});

test('homophones and lists: the parts and their answers', () => {
  const h = builtIn.homophones;
  const rows = [
    ['homophones', { next: '', prev: '', three: '' }, 'homophones: not next, prev, three and four'],
    ['homophones', { ...h, five: '' }, 'homophones: not next, prev, three and four'],
    ['homophones', [], 'homophones: not next, prev, three and four'],
    ['homophones', { ...h, prev: 'a<b' }, 'homophones: prev'],
    ['homophones', { ...h, three: 7 }, 'homophones: three'],
    ['homophones', { ...h, four: 'x'.repeat(3000001) }, 'homophones: four'],
    ['lists', [], 'lists: not a table'],
    ['lists', { someNewList: [1, 2], cliches: ['like a bolt from the blue'] }, null],
    ['lists', { cliches: ['fine', ''] }, 'lists: cliches'],
    ['lists', { cliches: ['see www.x'] }, 'lists: cliches'],
    ['lists', { filterWords: [['see', 'saw'], []] }, 'lists: filterWords'],
    ['lists', { crutchRates: { looked: 0 } }, 'lists: crutchRates'],
    ['lists', { crutchRates: { looked: 1.5 }, crutchForms: { looked: 'look' } }, 'lists: crutchForms'],
    // Every list's check is in this program now: each is held to its kind.
    ['lists', { notAName: 42 }, 'lists: notAName'],
    ['lists', { twoWays: [['okay', 'ok'], []] }, 'lists: twoWays'],
    ['nonsense', {}, "a part this app doesn't know: nonsense"],
    ['x'.repeat(50), {}, `a part this app doesn't know: ${'x'.repeat(40)}`],
  ];
  for (const [part, data, answer] of rows) assert.equal(problem(part, data), answer, `${part} ${JSON.stringify(data).slice(0, 60)}`);
});

test('patterns: each rule answer, numbered from 1', () => {
  const word = { w: String.raw`\bW\b`, map: { alot: 'a lot' } };
  const pattern = { re: String.raw`\b(alot)\b`, flags: 'gi', to: 'a lot' };
  const rows = [
    [[], 'patterns: not a list of rules'],
    [{}, 'patterns: not a list of rules'],
    [[word, pattern], null],
    [[word, { ...pattern, why: 'x' }], "patterns: rule 2: a field this app doesn't know"],
    [[{ ...word, narrationOnly: false }], "patterns: rule 1: a guard that isn't true"],
    [[{ ...word, caps: true, lowerOnly: true }], null],
    [[{ ...word, to: 'x' }], 'patterns: rule 1: not a W rule'],
    [[{ ...word, map: {} }], 'patterns: rule 1: not a W rule'],
    [[{ ...word, map: { 'a<b': 'x' } }], 'patterns: rule 1: not a W rule'],
    [[{ ...word, flags: 3 }], 'patterns: rule 1: not a W rule'],
    [[{ ...word, w: 'W'.repeat(60001) }], 'patterns: rule 1: too long'],
    [[{ ...word, w: String.raw`\bW(` }], 'patterns: rule 1: does not compile'],
    [[{ ...word, flags: 'gim' }], 'patterns: rule 1: flags "gim" (only g, i, u)'],
    [[{ re: 'a' }], 'patterns: rule 1: no pattern'],
    [[{ ...pattern, to: undefined }], 'patterns: rule 1: no fix'],
    [[{ ...pattern, to: 'see www.x' }], 'patterns: rule 1: no fix'],
    [[{ ...pattern, map: { alot: 'a lot' } }], 'patterns: rule 1: no fix'],
    [[{ re: '(a+)+', flags: 'gi', to: 'a' }], 'patterns: rule 1: a repeat around a repeat at 4'],
    [[{ ...pattern, notAfter: { re: 'the\\s+$', flags: 'i' } }], null],
    [[{ ...pattern, notAfter: { re: 'the\\s+$', flags: 'i', why: 'x' } }], 'patterns: rule 1: notAfter'],
    [[{ ...pattern, notAfter: { re: '(a)\\1', flags: 'i' } }], 'patterns: rule 1: notAfter: a backreference at 3'],
  ];
  for (const [data, answer] of rows) assert.equal(problem('patterns', JSON.parse(JSON.stringify(data))), answer, JSON.stringify(data).slice(0, 80));
});

test('values: each answer of the value check, at the top and inside', () => {
  const v = builtIn.values;
  const plainOwn = v.GRAMMAR_OWN.find((rule) => !rule.notAfter);
  const rows = [
    [[], 'values: not a table'],
    [{ NOT_A_VALUE_HERE: 'x', LONG_SENTENCE: 40 }, null],
    // The final-draft factor is 0.75 built in: up to the larger of 7.5 and 10.
    [{ PROSE_FINAL_DRAFT_FACTOR: 5 }, null],
    [{ PROSE_FINAL_DRAFT_FACTOR: 10.5 }, 'values: PROSE_FINAL_DRAFT_FACTOR: more than ten times 0.75'],
    [{ CRUTCH_FACTOR: 2.5 }, 'values: CRUTCH_FACTOR: not a number this check takes'],
    [{ CRUTCH_FACTOR: 20 }, null],
    [{ CRUTCH_FACTOR: 30 }, 'values: CRUTCH_FACTOR: more than ten times 2'],
    [{ CRUTCH_FACTOR: -1 }, 'values: CRUTCH_FACTOR: not a number this check takes'],
    [{ CRUTCH_FACTOR: '2' }, 'values: CRUTCH_FACTOR: not a number'],
    [{ SPELL_NEED_FIX: null }, 'values: SPELL_NEED_FIX: not a boolean'],
    [{ SPELL_NEED_FIX: false }, null],
    // Safe texts.
    ...[['see www.x', false], ['awww.x', true], ['me@x', false], ['JavaScript:x', false], ['a<b', false], ['http://x', false]].map(([text, ok]) => [
      { PROSE_EXPLAIN: { ...v.PROSE_EXPLAIN, adverbs: text } },
      ok ? null : 'values: PROSE_EXPLAIN.adverbs: text with < or >, a web address or an email address',
    ]),
    [{ PROSE_EXPLAIN: { ...v.PROSE_EXPLAIN, adverbs: 'a\u0001b' } }, 'values: PROSE_EXPLAIN.adverbs: text too long or with control characters'],
    [{ PROSE_EXPLAIN: { ...v.PROSE_EXPLAIN, adverbs: 'a'.repeat(5001) } }, 'values: PROSE_EXPLAIN.adverbs: text too long or with control characters'],
    // Records keep exactly their fields; their number lists keep their length.
    [{ PROSE_EXPLAIN: { ...v.PROSE_EXPLAIN, extra: 'x' } }, `values: PROSE_EXPLAIN: other fields than ${Object.keys(v.PROSE_EXPLAIN).join(', ')}`],
    [{ PROSE_EXPLAIN: { ...v.PROSE_EXPLAIN, adverbs: undefined } }, `values: PROSE_EXPLAIN: other fields than ${Object.keys(v.PROSE_EXPLAIN).join(', ')}`],
    [{ PROSE_THRESHOLDS_DRAFT: { ...v.PROSE_THRESHOLDS_DRAFT, adverbs: [10, 18, 20] } }, 'values: PROSE_THRESHOLDS_DRAFT.adverbs: 3 items, not 2'],
    [{ PROSE_THRESHOLDS_DRAFT: { ...v.PROSE_THRESHOLDS_DRAFT, adverbs: [12, 20] } }, null],
    // Search patterns keep their flags and pass the pattern check.
    [{ ADVERB_RE: { $re: '[a-z]+', $flags: 'g' } }, null],
    [{ ADVERB_RE: { $re: '[a-z]+', $flags: 'gi' } }, 'values: ADVERB_RE: a search pattern with other flags'],
    [{ ADVERB_RE: { $re: '[a-z]+', $flags: 'g', $x: 1 } }, 'values: ADVERB_RE: a search pattern with other flags'],
    [{ ADVERB_RE: { $re: '([a-z]+)+', $flags: 'g' } }, 'values: ADVERB_RE: a repeat around a repeat at 8'],
    [{ ADVERB_RE: ['[a-z]+'] }, 'values: ADVERB_RE: not a search pattern'],
    // Sets and maps hold items of the built-in shapes.
    [{ PASSIVE_DEGREE: { $set: ['awfully'] } }, null],
    [{ PASSIVE_DEGREE: { $set: ['awfully', 3] } }, 'values: PASSIVE_DEGREE[1]: not a text'],
    [{ PASSIVE_DEGREE: { $set: 'awfully' } }, 'values: PASSIVE_DEGREE: not a set'],
    [{ PASSIVE_DEGREE: { $set: [], $map: [] } }, 'values: PASSIVE_DEGREE: not a set'],
    [{ FORMS_IRREGULAR: { $map: [['saw', 'see']] } }, null],
    [{ FORMS_IRREGULAR: { $map: [['saw']] } }, 'values: FORMS_IRREGULAR[0]: 1 items, not 2'],
    // Tables of lists and lists of records.
    [{ SENSES: { ...v.SENSES, sight: ['saw', 'a<b'] } }, 'values: SENSES.sight[1]: text with < or >, a web address or an email address'],
    // Own rules come in more than one shape (with and without notAfter): the answer is the last shape's.
    [{ GRAMMAR_OWN: [{ ...v.GRAMMAR_OWN[0], extra: 1 }] }, /^values: GRAMMAR_OWN\[0\]: other fields than id, pattern, fix/],
    [{ GRAMMAR_OWN: [v.GRAMMAR_OWN.find((rule) => !rule.notAfter), v.GRAMMAR_OWN.find((rule) => rule.notAfter)] }, null],
    [{ GRAMMAR_OWN: [{ ...plainOwn, pattern: { ...plainOwn.pattern, $flags: 'g' } }] }, 'values: GRAMMAR_OWN[0].pattern: a search pattern with other flags'],
  ];
  for (const [given, answer] of rows) {
    // As a file holds it: plain JSON (a field set to undefined is a field left out).
    const data = JSON.parse(JSON.stringify(given));
    if (answer instanceof RegExp) assert.match(problem('values', data), answer);
    else assert.equal(problem('values', data), answer, JSON.stringify(data).slice(0, 90));
  }
});

test('values with checks of their own: packed texts, rules and hook lists', () => {
  const v = builtIn.values;
  const findMore = v.PROSE_FIND_MORE[0];
  const neverFlag = v.PROSE_NEVER_FLAG[0];
  const rows = [
    [{ STRONGER_VERBS: 'walk slowly>stroll@1 amble+' }, null],
    [{ STRONGER_VERBS: 'walk slowly>stroll<' }, 'values: STRONGER_VERBS: not words'],
    [{ STRONGER_VERB_PARTS: ['x'] }, 'values: STRONGER_VERB_PARTS: not words'],
    [{ WORD_FACTS: { ...v.WORD_FACTS, kind: 'noun:table chair' } }, null],
    [{ WORD_FACTS: { ...v.WORD_FACTS, extra: '' } }, 'values: WORD_FACTS: not the fields this app has'],
    [{ WORD_FACTS: { ...v.WORD_FACTS, kind: 'noun:a>b' } }, 'values: WORD_FACTS: not the fields this app has'],
    [{ ONE_OR_TWO_RULES: [{ w: String.raw`\bW\b`, map: { 'may be': 'maybe' }, atStart: true }] }, null],
    [{ ONE_OR_TWO_RULES: [{ w: String.raw`\bW\b`, map: { 'may be': 'maybe' }, atStart: false }] }, 'values: ONE_OR_TWO_RULES: not rules'],
    [{ ONE_OR_TWO_RULES: [{ w: String.raw`\bW\b`, map: {} }] }, 'values: ONE_OR_TWO_RULES: patterns: rule 1: not a W rule'],
    [{ PROSE_FIND_MORE: {} }, 'values: PROSE_FIND_MORE: not a list'],
    [{ PROSE_FIND_MORE: [findMore, 'x'] }, 'values: PROSE_FIND_MORE[1]: not an entry'],
    [{ PROSE_FIND_MORE: [{ ...findMore, check: 'no such' }] }, "values: PROSE_FIND_MORE[0].check: not a check's name"],
    [{ PROSE_FIND_MORE: [{ ...findMore, key: 'x'.repeat(61) }] }, 'values: PROSE_FIND_MORE[0].key: not a short plain text'],
    [{ PROSE_FIND_MORE: [{ ...findMore, key: 'me@x' }] }, 'values: PROSE_FIND_MORE[0].key: not a short plain text'],
    [{ PROSE_FIND_MORE: [{ ...findMore, re: { $re: '(a+)+', $flags: 'giu' } }] }, 'values: PROSE_FIND_MORE[0].re: a repeat around a repeat at 4'],
    [{ PROSE_FIND_MORE: [{ ...findMore, later: 'a field of a newer program' }] }, null],
    [{ PROSE_NEVER_FLAG: [{ ...neverFlag, word: { $re: 'know', $flags: 'gi' } }] }, 'values: PROSE_NEVER_FLAG[0].word: not a search pattern with flags iu or u'],
    [{ PROSE_NEVER_FLAG: [{ ...neverFlag, word: { $re: 'know', $flags: 'u' } }] }, null],
    [{ PROSE_NEVER_FLAG: [{ ...neverFlag, kind: ['noun', 'Verb'] }] }, 'values: PROSE_NEVER_FLAG[0].kind: not a short list of kinds'],
  ];
  for (const [data, answer] of rows) assert.equal(problem('values', data), answer, JSON.stringify(data).slice(0, 90));
  // A hook read back keeps only the fields this program knows.
  const read = fn('proseRuleValueFromData')('PROSE_FIND_MORE', [{ ...findMore, later: 'x', stand: 'y' }]);
  assert.deepEqual(Object.keys(read[0]).sort(), ['check', 'key', 're', 'stand']);
});
