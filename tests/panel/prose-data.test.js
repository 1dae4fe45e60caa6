'use strict';
// The checks' word tables: each packed format's parser on small hand-made
// strings, the loader filling the checks' lists in place, and the shipped
// file's shape with a few entries it must hold.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/prose-data-en.js', 'ext/prose-analysis/data-tables.js']);
const call = (name, ...args) => page.get(name)(...args);
const entries = (map) => plain([...map.entries()]);

test('words, alternatives and form groups skip empty entries and stray spaces', () => {
  assert.deepEqual(plain(call('proseWordsOf', '  one two\tthree  ')), ['one', 'two', 'three']);
  assert.deepEqual(plain(call('proseWordsOf', '')), []);
  assert.deepEqual(plain(call('proseWordsOf', undefined)), []);
  assert.deepEqual(plain(call('proseAlternativesOf', 'delight||exasperation| awe |')), ['delight', 'exasperation', 'awe']);
  assert.deepEqual(plain(call('proseFormGroupsOf', 'a,b;;c, d ,;')), [['a', 'b'], ['c', 'd']]);
  assert.deepEqual(plain(call('proseListOf', ['you i', '', 'the  to'])), ['you', 'i', 'the', 'to']);
});

test('groups split on the first colon only; a group without one is a head alone', () => {
  assert.deepEqual(plain(call('proseGroupsOf', 'motion:motioned motions; ;beckon:beckoned;lonely;a birth:born: again')), [
    ['motion', 'motioned motions'], ['beckon', 'beckoned'], ['lonely', ''], ['a birth', 'born: again'],
  ]);
});

test('facts: 1 is true, numbers are numbers (the largest too), anything else is text; a word\'s first value wins', () => {
  const facts = call('proseFactsOf', '1:abstractness idea;8.5:sunny;9:joy;2010:selfie;a birth:born idea;1.5:');
  assert.deepEqual(entries(facts), [
    ['abstractness', true], ['idea', true], ['sunny', 8.5], ['joy', 9], ['selfie', 2010], ['born', 'a birth'],
  ]);
});

test('a strong-language pattern: "*" lets the letter before it repeat; other marks are plain characters', () => {
  const rows = [
    ['damn', 'damn', true], ['damn', 'damnn', false], ['dam*n', 'dammmn', true], ['dam*n', 'dan', false],
    ['f.ck', 'f.ck', true], ['f.ck', 'fuck', false], ['a**', 'aaa', true], ['*x', 'x', true], ['ño*', 'ñooo', true],
  ];
  for (const [pattern, word, hit] of rows) assert.equal(call('proseStrongPattern', pattern).test(word), hit, `${pattern} ${word}`);
});

test('stronger verbs: tries in order, "+" for a try that may take an object, pairs named twice joined', () => {
  const verbs = call('proseStrongerVerbsOf', 'walk slowly>stroll amble saunter;kiss lightly>peck+;;broken;walk slowly>mosey');
  assert.deepEqual(entries(verbs), [
    ['walk slowly', [{ verb: 'stroll', object: false }, { verb: 'amble', object: false }, { verb: 'saunter', object: false },
      { verb: 'mosey', object: false }]],
    ['kiss lightly', [{ verb: 'peck', object: true }]],
  ]);
});

test('Wiktionary\'s tries go in at their places, past the end at the end, never twice', () => {
  const extra = call('proseWiktionaryOf', 'walk slowly>traipse@1 mosey@9 stroll@0;kiss lightly>buss+@0');
  assert.deepEqual(plain(extra.get('kiss lightly')), [{ verb: 'buss', object: true, at: 0 }]);
  const merged = call('proseMergeTries', [{ verb: 'stroll', object: false }, { verb: 'amble', object: false }], extra.get('walk slowly'));
  assert.deepEqual(plain(merged).map((t) => t.verb), ['stroll', 'traipse', 'amble', 'mosey']);
});

test('sound-alike rules by a word beside, and by words on each side', () => {
  assert.deepEqual(plain(call('proseSaPairsOf', 'there>their:own car;>x:y;then>than:more less')), [
    { wrong: 'there', right: 'their', words: ['own', 'car'] },
    { wrong: 'then', right: 'than', words: ['more', 'less'] },
  ]);
  assert.deepEqual(plain(call('proseSaSidesOf', 'its>it\'s/Lsaid.that she.knew/Ris.a;bad/Lx.y;pour>pore/Aover.the.old/D')), [
    { wrong: 'its', right: 'it\'s', sides: { L: [['said', 'that'], ['she', 'knew']], R: [['is', 'a']] } },
    { wrong: 'pour', right: 'pore', sides: { A: [['over', 'the', 'old']], D: [] } },
  ]);
});

test('spelling pairs by axis; unknown axes and half pairs are left out', () => {
  const pairs = call('proseSpellingPairsOf', 'usuk:color>colour center>centre gray>;ize:realize>realise;other:a>b');
  assert.deepEqual(entries(pairs.usuk), [['color', 'colour'], ['center', 'centre']]);
  assert.deepEqual(entries(pairs.ize), [['realize', 'realise']]);
});

test('the loader fills the same lists in place, and the built-in copy puts them back', () => {
  const local = loadPage(['ext/prose-data-en.js', 'ext/prose-analysis/data-tables.js']);
  const tables = local.run('proseTables()');
  const kinds = tables.wordFacts.kind;
  assert.equal(kinds.get('dog'), 'animal');
  local.run('fillProseTables({ WORD_FACTS: { kind: "thing:dog" }, COMMON_WORDS: ["zebra the"], READING_AGE_RATES: [1, 2, 3] })');
  assert.equal(local.run('proseTables()'), tables, 'the same record');
  assert.equal(tables.wordFacts.kind, kinds, 'the same map, refilled');
  assert.equal(kinds.get('dog'), 'thing');
  assert.equal(tables.commonRank.get('zebra'), 1);
  assert.equal(tables.givenNames.size, 0, 'a table the rules lack is empty');
  local.run('fillProseTables(PROSE_DATA_EN)');
  assert.equal(kinds.get('dog'), 'animal');
  assert.ok(tables.givenNames.has('alice'));
  assert.ok(local.run('Object.isFrozen(PROSE_DATA_EN) && Object.isFrozen(PROSE_DATA_EN.WORD_FACTS)'), 'the built-in copy never changes');
});

test('the shipped tables: every one present in its format, with entries they must hold', () => {
  const data = page.get('PROSE_DATA_EN');
  const t = page.run('proseTables()');
  const strings = ['LY_EXCLUDE_MORE', 'EMOTION_NOUNS_MORE', 'STAGE_VERBS_MORE', 'INCLUSIVE_SLURS', 'BROWN_NOUNS', 'TOO_WORDS',
    'TO_WORDS', 'STRONGER_VERBS', 'STRONGER_VERB_PARTS', 'STRONGER_VERBS_WIKTIONARY', 'SENSES_LANCASTER', 'GIVEN_NAMES',
    'SPELLING_VARCON', 'SA_DATA_NEXT', 'SA_DATA_PREV', 'SA_DATA_THREE', 'SA_DATA_FOUR', 'CLICHES_RETEXT'];
  for (const name of strings) assert.equal(typeof data[name], 'string', name);
  for (const name of ['COMMON_WORDS', 'KNOWN_WORDS']) assert.ok(Array.isArray(data[name]) && data[name].every((s) => typeof s === 'string'), name);
  assert.deepEqual(Object.keys(data.WORD_FACTS).sort(), ['abstract', 'age', 'era', 'event', 'kind', 'mood', 'move', 'think', 'young']);
  assert.deepEqual(Object.keys(data.SPEECH_TAGS).sort(), ['fancy', 'plain']);
  assert.deepEqual(Object.keys(data.TONE_WORDS).sort(), ['casual', 'old']);
  assert.deepEqual(Object.keys(data.STRONG_WORDS).sort(), ['1', '2', '3']);
  assert.equal(data.READING_AGE_RATES.length, 3);

  assert.equal(t.commonRank.size, 20000);
  assert.ok(t.commonRank.get('the') <= 5);
  assert.ok(t.knownWords.has('aardvark') && !t.knownWords.has('the'));
  assert.equal(t.wordFacts.kind.get('horse'), 'animal');
  assert.equal(t.wordFacts.kind.get('rain'), 'weather');
  assert.ok(t.wordFacts.abstract.get('aspect') === true && !t.wordFacts.abstract.has('table'));
  for (const w of ['truth', 'justice', 'beauty']) assert.equal(t.wordFacts.abstract.get(w), true, w);
  for (const w of ['then', 'it', 'an', 'one', 'old', 'eyes', 'hour']) assert.ok(!t.wordFacts.abstract.has(w), w); // not nouns, a plural, a measure
  assert.ok(t.wordFacts.mood.get('good') > 5 && t.wordFacts.mood.get('terrible') < 5);
  assert.equal(t.wordFacts.era.get('laptop'), 1980);
  assert.ok(t.lyExcludeMore.has('dragonfly') && !t.lyExcludeMore.has('slowly'));
  assert.ok(t.brownNouns.has('ability'));
  assert.equal(t.spellingPairs.usuk.get('color'), 'colour');
  assert.equal(t.spellingPairs.ize.get('realize'), 'realise');
  assert.ok(t.givenNames.has('alice'));
  assert.ok(t.toneWords.casual.has('yeah') && t.toneWords.old.has('perforce'));
  assert.deepEqual(plain(t.strongerVerbs.get('walk slowly')).map((x) => x.verb), ['stroll', 'amble', 'saunter']);
  for (const level of [1, 2, 3]) assert.ok(t.strongWords[level].length > 0, `level ${level}`);
  assert.ok(page.get('PROSE_DATA_EN_NOTICES').sources.some((n) => n.startsWith('COMMON_WORDS:')));
});
