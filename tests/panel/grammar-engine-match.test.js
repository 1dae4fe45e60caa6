'use strict';
// The grammar engine's matching: rule patterns against tagged sentences, the
// word-class rules, the a/an rule, overlaps, suggestions and the rules'
// regular expressions, on rules, word lists and a dictionary written here.
// Sentences are written as "word/TAG" or "word/lemma:TAG" (readings joined
// by ";", none: an unknown word); "~" before a word means no space before it.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/grammar-engine.js']);
const G = page.get('QuillbrookGrammar');
const matching = page.get('engineMatching');
const patterns = page.get('enginePatterns');
const run = page.get('engineRun');
const overlaps = page.get('engineOverlaps');
const suggestions = page.get('engineSuggestions');

// A tagged sentence as the tagger gives it: the sentence-start token first,
// the end marks on the last token.
function sentence(spec, from = 0) {
  const tokens = [{ t: '', from, to: from, space: false, readings: [[null, 'SENT_START']], start: true }];
  let at = from;
  spec.split(' ').forEach((part, i) => {
    let space = i > 0;
    if (part.startsWith('~')) {
      space = false;
      part = part.slice(1);
    }
    const slash = part.indexOf('/', 1);
    const text = slash > 0 ? part.slice(0, slash) : part;
    const readings = slash < 0 ? [[text.toLowerCase(), null]] : part.slice(slash + 1).split(';').map((r) => {
      const colon = r.lastIndexOf(':');
      return colon > 0 ? [r.slice(0, colon), r.slice(colon + 1)] : [text.toLowerCase(), r];
    });
    if (space) at++;
    tokens.push({ t: text, from: at, to: at + text.length, space, readings });
    at += text.length;
  });
  const last = tokens[tokens.length - 1];
  last.readings.push([last.t, 'SENT_END'], [last.t, 'PARA_END']);
  return tokens;
}

// The words of each match's reported stretch (the marked words, else all).
function stretches(rule, spec) {
  const tokens = sentence(spec);
  const hasMarker = rule.pattern.some((s) => s.marker);
  return matching.matches(rule, tokens).map((m) => {
    const [a, b] = hasMarker && m.marks ? m.marks : [m.start, m.end];
    return tokens.slice(a, b + 1).map((t) => t.t).join(' ');
  });
}

function rule(pattern, more = {}) {
  return { id: 'TEST[1]', pattern, ...more };
}

test('steps test a reading by its tag and its word or lemma', () => {
  const cases = [
    { name: 'a tag', rule: rule([{ postag: 'DT' }, { postag: 'NN' }]), spec: 'The/DT cat/NN sat/VBD', want: ['The cat'] },
    { name: 'a tag is case-sensitive', rule: rule([{ postag: 'nn' }]), spec: 'cat/NN', want: [] },
    { name: 'a tag pattern, matched whole', rule: rule([{ postag: 'NN', postagRegexp: true }, { postag: 'N.*', postagRegexp: true }]), spec: 'cat/NN cats/NNS', want: ['cat cats'] },
    { name: 'an unknown word reads as UNKNOWN', rule: rule([{ postag: 'UNKNOWN' }]), spec: 'the/DT zorp', want: ['zorp'] },
    { name: 'negatePos', rule: rule([{ text: 'the' }, { postag: 'NN', negatePos: true }]), spec: 'the/DT big/JJ cat/NN the/DT cat/NN now/RB', want: ['the big'] },
    { name: 'a word ignoring case', rule: rule([{ text: 'Cat' }]), spec: 'cat CAT dog', want: ['cat', 'CAT'] },
    { name: 'a case-sensitive rule', rule: rule([{ text: 'Cat' }], { caseSensitive: true }), spec: 'cat Cat', want: ['Cat'] },
    { name: 'a case-sensitive step', rule: rule([{ text: 'Cat', caseSensitive: true }]), spec: 'cat Cat', want: ['Cat'] },
    { name: 'a word pattern matches the whole word', rule: rule([{ text: 'ca[tr]s?', regexp: true }]), spec: 'cars scat cat', want: ['cars', 'cat'] },
    { name: 'a lemma', rule: rule([{ text: 'go', inflected: true }]), spec: 'he went/go:VBD gone/go:VBN goes', want: ['went', 'gone'] },
    { name: 'negate inverts the text test only', rule: rule([{ text: 'the', negate: true, postag: 'DT' }]), spec: 'the/DT a/DT cat/NN', want: ['a'] },
    { name: 'negate with no text never fits', rule: rule([{ postag: 'DT', negate: true }]), spec: 'the/DT cat/NN', want: [] },
    { name: 'any reading may fit', rule: rule([{ postag: 'VB' }]), spec: 'walk/NN;VB', want: ['walk'] },
  ];
  for (const c of cases) assert.deepEqual(plain(stretches(c.rule, c.spec)), c.want, c.name);
});

test('the step tests answer for one reading and one word', () => {
  const [, walk] = sentence('walk/NN;VB');
  const cases = [
    { step: { postag: 'VB' }, reading: 1, want: true },
    { step: { postag: 'VB' }, reading: 0, want: false },
    { step: { postag: 'VB', negatePos: true }, reading: 0, want: true },
    { step: { text: 'walk', negate: true }, reading: 0, want: false },
    { step: { text: 'run', negate: true, postag: 'NN' }, reading: 0, want: true },
  ];
  for (const c of cases) assert.equal(G.readingOk(c.step, walk, walk.readings[c.reading], false), c.want, JSON.stringify(c.step));
  assert.equal(G.tokenOk({ postag: 'VB' }, walk, false), true);
  assert.equal(G.tokenOk({ chunk: 'B-NP' }, walk, false), false, 'a chunk step never fits');
});

test('a skip lets words lie between steps, and every start is tried', () => {
  const cases = [
    { name: 'any number', rule: rule([{ text: 'if', skip: -1 }, { text: 'then' }]), spec: 'if it rains then if so then', want: ['if it rains then', 'if so then'] },
    { name: 'two starts reach the same word', rule: rule([{ text: 'x', skip: -1 }, { text: 'y' }]), spec: 'x x y', want: ['x x y', 'x y'] },
    { name: 'at most one', rule: rule([{ text: 'if', skip: 1 }, { text: 'then' }]), spec: 'if it then if it rains then', want: ['if it then'] },
    { name: 'none', rule: rule([{ text: 'if' }, { text: 'then' }]), spec: 'if it then if then', want: ['if then'] },
    { name: 'the first word that fits, no backtracking', rule: rule([{ text: 'a', skip: -1 }, { postag: 'NN' }, { text: 'sat' }]), spec: 'a cat/NN dog/NN sat', want: [] },
  ];
  for (const c of cases) assert.deepEqual(plain(stretches(c.rule, c.spec)), c.want, c.name);
});

test('exceptions hold for their word, the next word or the word before', () => {
  const cases = [
    { name: 'current', rule: rule([{ postag: 'NN', exceptions: [{ text: 'cat' }] }]), spec: 'cat/NN dog/NN', want: ['dog'] },
    { name: 'current, on a tag', rule: rule([{ text: 'walk', exceptions: [{ postag: 'VB' }] }]), spec: 'walk/NN;VB walk/NN', want: ['walk'] },
    {
      name: 'previous',
      rule: rule([{ text: 'was', skip: 1 }, { text: 'taken', exceptions: [{ text: 'not', scope: 'previous' }] }]),
      spec: 'was not taken and was well taken', want: ['was well taken'],
    },
    {
      name: 'next of the step before, over its skip (any reading)',
      rule: rule([{ text: 'if', skip: -1, exceptions: [{ postag: 'RB', scope: 'next' }] }, { text: 'then' }]),
      spec: 'if so then/CC;RB', want: [],
    },
    {
      name: 'next of the step before, a word it does not stop',
      rule: rule([{ text: 'if', skip: -1, exceptions: [{ postag: 'RB', scope: 'next' }] }, { text: 'then' }]),
      spec: 'if so/RB then/CC', want: ['if so then'],
    },
    {
      name: 'next of a step with no skip: the first reading of the next word',
      rule: rule([{ text: 'if', exceptions: [{ postag: 'RB', scope: 'next' }] }, { text: 'then' }]),
      spec: 'if then/RB;CC if then/CC;RB', want: ['if then'],
    },
  ];
  for (const c of cases) assert.deepEqual(plain(stretches(c.rule, c.spec)), c.want, c.name);
});

test('a step may take nothing or a run of words', () => {
  const optional = rule([{ text: 'the' }, { postag: 'JJ', min: 0 }, { text: 'cat' }]);
  const cases = [
    { name: 'min 0, taking nothing', rule: optional, spec: 'the cat', want: ['the cat'] },
    { name: 'min 0, taking its word', rule: optional, spec: 'the big/JJ cat', want: ['the big cat'] },
    { name: 'min 0, neither', rule: optional, spec: 'the dog', want: [] },
    { name: 'min 0 gives way to the next step', rule: rule([{ text: 'the' }, { postag: 'NN', min: 0 }, { text: 'cat' }]), spec: 'the cat/NN', want: ['the cat'] },
    { name: 'max -1', rule: rule([{ postag: 'JJ', max: -1 }, { postag: 'NN' }]), spec: 'big/JJ old/JJ cat/NN', want: ['big old cat', 'old cat'] },
    { name: 'max 2', rule: rule([{ postag: 'JJ', max: 2 }, { postag: 'NN' }]), spec: 'big/JJ old/JJ fat/JJ cat/NN', want: ['old fat cat', 'fat cat'] },
    { name: 'a run leaves room for the steps after it', rule: rule([{ postag: 'JJ', max: -1 }, { postag: 'JJ' }]), spec: 'big/JJ old/JJ new/JJ', want: ['big old new', 'old new'] },
  ];
  for (const c of cases) assert.deepEqual(plain(stretches(c.rule, c.spec)), c.want, c.name);
});

test('sameAs, chunks, spacing, groups and markers', () => {
  const doubled = rule([{ text: 'the' }, { sameAs: 0 }]);
  const cases = [
    { name: 'sameAs', rule: doubled, spec: 'the the cat', want: ['the the'] },
    { name: 'sameAs ignores case', rule: doubled, spec: 'The the cat', want: ['The the'] },
    { name: 'sameAs, another word', rule: doubled, spec: 'the then', want: [] },
    { name: 'sameAs in a group never holds', rule: rule([{ text: 'the' }, { group: 'or', or: [{ sameAs: 0 }] }]), spec: 'the the', want: [] },
    { name: 'a required chunk step never matches', rule: rule([{ text: 'the' }, { chunk: 'B-NP' }]), spec: 'the cat', want: [] },
    { name: 'a chunk antipattern never blocks', rule: rule([{ text: 'cat' }], { anti: [{ tokens: [{ chunk: 'B-NP' }] }] }), spec: 'the cat', want: ['cat'] },
    { name: 'no space before', rule: rule([{ text: '(' }, { text: 'a', spaceBefore: false }]), spec: '( a ( ~a', want: ['( a'] },
    { name: 'a space before', rule: rule([{ text: 'a', spaceBefore: true }]), spec: '( ~a ( a', want: ['a'] },
    { name: 'the sentence start has any spacing', rule: rule([{ postag: 'SENT_START', spaceBefore: true }, { text: 'Hi' }]), spec: 'Hi there', want: [' Hi'] },
    { name: 'an "or" group', rule: rule([{ group: 'or', or: [{ text: 'cat' }, { postag: 'VB' }] }]), spec: 'cat dog/NN run/VB', want: ['cat', 'run'] },
    { name: 'an "or" sub-step keeps its exceptions', rule: rule([{ group: 'or', or: [{ postag: 'NN', exceptions: [{ text: 'dog' }] }] }]), spec: 'cat/NN dog/NN', want: ['cat'] },
    { name: 'an "and" group', rule: rule([{ group: 'and', and: [{ postag: 'NN' }, { text: 'c.*', regexp: true }] }]), spec: 'cat/NN dog/NN car/VB', want: ['cat'] },
    { name: 'a plain step with an "and" list', rule: rule([{ postag: 'NN', and: [{ text: 'd.*', regexp: true }] }]), spec: 'cat/NN dog/NN', want: ['dog'] },
    { name: 'a plain step with an "or" list', rule: rule([{ text: 'cat', or: [{ text: 'dog' }] }]), spec: 'cat dog cow', want: ['cat', 'dog'] },
    { name: 'a marker', rule: rule([{ text: 'want', marker: true }, { text: 'be' }]), spec: 'I want be', want: ['want'] },
    { name: 'markers from the first to the last', rule: rule([{ text: 'I' }, { text: 'want', marker: true }, { text: 'to', min: 0 }, { text: 'be', marker: true }]), spec: 'I want be', want: ['want be'] },
    { name: 'an antipattern over the match', rule: rule([{ text: 'want' }, { text: 'be' }], { anti: [{ tokens: [{ text: 'I' }, { text: 'want' }] }] }), spec: 'I want be you want be', want: ['want be'] },
  ];
  for (const c of cases) assert.deepEqual(plain(stretches(c.rule, c.spec)), c.want, c.name);
});

// Readings of each word after the word-class rules, as "word=lemma:TAG,…".
function afterClasses(classes, spec, options = {}) {
  const tokens = sentence(spec);
  run.disambiguateWith(dataWith({ wordClasses: classes }), tokens, options);
  return tokens.slice(1).map((t) => `${t.t}=${t.readings.filter((r) => r[1] !== 'SENT_END' && r[1] !== 'PARA_END').map((r) => `${r[0]}:${r[1]}`).join(',')}`).join(' ');
}

// Data as the loader gives it, with tag numbers handed out on first ask.
function dataWith(parts) {
  const numbers = new Map();
  return {
    dictionary: new Map(),
    tagNumber: (tag) => {
      if (!numbers.has(tag)) numbers.set(tag, numbers.size);
      return numbers.get(tag);
    },
    aWords: G.readAvsAn(''),
    anWords: G.readAvsAn(''),
    synthSkip: new Set(),
    rules: [],
    wordClasses: [],
    ...parts,
  };
}

test('word-class rules narrow, remove, add and replace readings', () => {
  const theWalk = [{ text: 'the' }, { text: 'walk', marker: true }];
  const classRule = (action, more) => ({ id: `C_${action}`, pattern: theWalk, action, ...more });
  const cases = [
    { name: 'filter', rule: classRule('filter', { postag: 'NN.*' }), spec: 'the walk/NN;VB', want: 'the=the:null walk=walk:NN' },
    { name: 'filter with no real reading fitting', rule: classRule('filter', { postag: 'JJ' }), spec: 'the walk/NN;VB', want: 'the=the:null walk=walk:NN,walk:VB' },
    { name: 'remove by tag', rule: classRule('remove', { postag: 'VB' }), spec: 'the walk/NN;VB', want: 'the=the:null walk=walk:NN' },
    { name: 'remove emptying a word', rule: classRule('remove', { postag: 'VB|NN', }), spec: 'the Walk/NN;VB now', want: 'the=the:null Walk=walk:null now=now:null' },
    { name: 'remove by entry', rule: classRule('remove', { wds: [{ lemma: 'walk', pos: 'VB' }] }), spec: 'the walk/NN;VB;stroll:VB', want: 'the=the:null walk=walk:NN,stroll:VB' },
    { name: 'remove by entries, a count that differs', rule: classRule('remove', { wds: [{ pos: 'VB' }, { pos: 'NN' }] }), spec: 'the walk/NN;VB', want: 'the=the:null walk=walk:NN,walk:VB' },
    { name: 'add by entry', rule: classRule('add', { wds: [{ lemma: 'stroll', pos: 'NN' }] }), spec: 'the walk/NN', want: 'the=the:null walk=walk:NN,stroll:NN' },
    { name: 'add a present reading', rule: classRule('add', { wds: [{ lemma: 'walk', pos: 'NN' }] }), spec: 'the walk/NN', want: 'the=the:null walk=walk:NN' },
    { name: 'add, the word as lemma', rule: classRule('add', { wds: [{ pos: 'XX' }] }), spec: 'the walk/NN', want: 'the=the:null walk=walk:NN,walk:XX' },
    { name: 'add, the token as lemma', rule: classRule('add', { wds: [{ token: 'step' }] }), spec: 'the walk/NN', want: 'the=the:null walk=walk:NN,step:null' },
    { name: 'add without entries', rule: classRule('add', { postag: 'XX' }), spec: 'the walk/NN', want: 'the=the:null walk=walk:NN' },
    { name: 'replace by entry', rule: classRule('replace', { wds: [{ lemma: 'stroll', pos: 'VB' }] }), spec: 'the walk/NN;VB', want: 'the=the:null walk=stroll:VB' },
    { name: 'replace by tag', rule: classRule('replace', { postag: 'VB' }), spec: 'the walk/NN;go:VB', want: 'the=the:null walk=go:VB' },
    { name: 'replace by tag, the first lemma', rule: classRule('replace', { postag: 'JJ' }), spec: 'the walk/NN;go:VB', want: 'the=the:null walk=walk:JJ' },
    {
      name: 'filterall, each word by its own step',
      rule: { id: 'C', pattern: [{ postag: 'DT', marker: true }, { postag: 'NN|VB', postagRegexp: true, marker: true }, { text: 'now' }], action: 'filterall' },
      spec: 'that/DT;IN walk/NN;JJ now', want: 'that=that:DT walk=walk:NN now=now:null',
    },
    { name: 'filterall without markers: every word of the match by its step', rule: { id: 'C', pattern: [{ postag: 'DT' }, { postag: 'NN' }], action: 'filterall' }, spec: 'that/DT;IN walk/NN;JJ now', want: 'that=that:DT walk=walk:NN now=now:null' },
    { name: 'unify is skipped', rule: classRule('unify', { postag: 'NN' }), spec: 'the walk/NN;VB', want: 'the=the:null walk=walk:NN,walk:VB' },
    { name: 'ignore_spelling is skipped', rule: classRule('ignore_spelling'), spec: 'the walk/NN;VB', want: 'the=the:null walk=walk:NN,walk:VB' },
    { name: 'a rule marked as a filter is skipped', rule: classRule('remove', { postag: 'VB', filter: true }), spec: 'the walk/NN;VB', want: 'the=the:null walk=walk:NN,walk:VB' },
    { name: 'an antipattern blocks the action', rule: classRule('remove', { postag: 'VB', anti: [{ tokens: [{ text: 'walk' }, { text: 'now' }] }] }), spec: 'the walk/NN;VB now', want: 'the=the:null walk=walk:NN,walk:VB now=now:null' },
  ];
  for (const c of cases) {
    for (const unfiltered of [false, true]) assert.equal(afterClasses([c.rule], c.spec, { unfiltered }), c.want, `${c.name}${unfiltered ? ' (unfiltered)' : ''}`);
  }
});

test('word-class rules run in file order, each seeing what the ones before it did', () => {
  const classes = [
    { id: 'FIRST', pattern: [{ text: 'walk' }], action: 'add', wds: [{ pos: 'XX' }] },
    { id: 'SECOND', pattern: [{ postag: 'XX' }], action: 'replace', wds: [{ lemma: 'step', pos: 'YY' }] },
    { id: 'THIRD', pattern: [{ text: 'step', inflected: true }], action: 'add', wds: [{ pos: 'ZZ' }] },
  ];
  for (const unfiltered of [false, true]) {
    assert.equal(afterClasses(classes, 'a walk/NN', { unfiltered }), 'a=a:null walk=step:YY,walk:ZZ', `unfiltered: ${unfiltered}`);
  }
});

test('the end marks stay whatever the word-class rules do', () => {
  const classes = [{ id: 'C', pattern: [{ text: 'walk' }], action: 'replace', wds: [{ lemma: 'stroll', pos: 'VB' }] }];
  const tokens = sentence('a walk/NN');
  run.disambiguateWith(dataWith({ wordClasses: classes }), tokens, {});
  assert.deepEqual(plain(tokens[2].readings), [['stroll', 'VB'], ['walk', 'SENT_END'], ['walk', 'PARA_END']]);
  const removing = [{ id: 'C', pattern: [{ text: 'walk' }], action: 'remove', postag: '.*' }];
  const last = sentence('a walk/NN');
  run.disambiguateWith(dataWith({ wordClasses: removing }), last, {});
  assert.deepEqual(plain(last[2].readings), [['walk', 'SENT_END'], ['walk', 'PARA_END']]);
});

test('the a/an rule goes by the lists, then by the first letters', () => {
  const data = dataWith({
    rules: [{ id: 'EN_A_VS_AN', java: true, pattern: [], prio: 0 }],
    aWords: G.readAvsAn('# words said with a consonant sound\nuniversity\nUseful\n*Ural\nhistoric\n'),
    anWords: G.readAvsAn('hour\nheir\n*MRI\nhistoric\n'),
  });
  // The article's suggestions, in the order of the sentence's findings.
  const findings = (spec) => plain(run.checkWith(data, sentence(spec), {}).map((m) => m.suggestions[0]));
  const cases = [
    { name: 'listed for "a"', spec: 'an/DT university', want: ['a'] },
    { name: 'listed for "an"', spec: 'a/DT hour', want: ['an'] },
    { name: 'a list word in capitals', spec: 'a/DT HOUR', want: ['an'] },
    { name: 'a "*" word as written only', spec: 'a/DT MRI and a/DT mri', want: ['an'] },
    { name: 'a "*" word in the a-list', spec: 'an/DT Ural', want: ['a'] },
    { name: 'in both lists: either', spec: 'a/DT historic and an/DT historic', want: [] },
    { name: 'a vowel letter', spec: 'a/DT apple and an/DT apple', want: ['an'] },
    { name: 'a consonant letter', spec: 'an/DT banana', want: ['a'] },
    { name: '"eu", "one", "uni" and "u" + r, s or t + a vowel take "a"', spec: 'an/DT eulogy an/DT oneness an/DT unicorn an/DT usual an/DT urine an/DT utensil', want: ['a', 'a', 'a', 'a', 'a', 'a'] },
    { name: 'the "u" words that take "an"', spec: 'a/DT urn a/DT unimportant a/DT uninvited a/DT unidentified', want: ['an', 'an', 'an', 'an'] },
    { name: 'the part before a hyphen', spec: 'an/DT one-way a/DT hour-long', want: ['a', 'an'] },
    { name: 'the part before an apostrophe', spec: "a/DT hour's", want: ['an'] },
    { name: 'an unlisted word in capitals', spec: 'a/DT APPLE and an/DT FBI', want: [] },
    { name: 'an unlisted word in mixed case', spec: 'a/DT iPhone', want: [] },
    { name: 'marks dropped from the word', spec: 'a/DT (apple)', want: ['an'] },
    { name: 'a quoted word after the article', spec: 'a/DT " apple "', want: ['an'] },
    { name: 'a word with no "DT" reading', spec: 'a apple', want: [] },
    { name: 'a capital article first in the sentence', spec: 'A/DT apple', want: ['An'] },
    { name: 'a capital article later', spec: 'then A/DT apple', want: [] },
    { name: 'a word between forgets the article', spec: 'a/DT big apple', want: [] },
  ];
  for (const c of cases) assert.deepEqual(findings(c.spec), c.want, c.name);
  const [finding] = run.checkWith(data, sentence('so an/DT banana', 10), {});
  assert.deepEqual(plain(finding), { rule: 'EN_A_VS_AN', from: 13, to: 15, prio: 0, suggestions: ['a'] }, 'the finding is on the article');
});

test('the a/an rule runs only when the rule list has it', () => {
  assert.deepEqual(plain(run.checkWith(dataWith({}), sentence('a/DT apple'), {})), []);
});

test('of overlapping findings one is kept', () => {
  const m = (rule, from, to, more = {}) => ({ rule, from, to, prio: 0, suggestions: [], ...more });
  const kept = (found) => plain(overlaps.overlaps(found).map((f) => `${f.rule}@${f.from}`));
  const cases = [
    { name: 'one group: the first', found: [m('A[1]', 0, 10), m('A[2]', 5, 15)], want: ['A[1]@0'] },
    { name: 'one group, apart', found: [m('A[1]', 0, 10), m('A[2]', 10, 15)], want: ['A[1]@0', 'A[2]@10'] },
    { name: 'groups: the higher prio', found: [m('A[1]', 0, 10), m('B[1]', 5, 12, { prio: 1 })], want: ['B[1]@5'] },
    { name: 'groups: the higher prio, first', found: [m('A[1]', 0, 10, { prio: 2 }), m('B[1]', 5, 20, { prio: 1 })], want: ['A[1]@0'] },
    { name: 'groups: the longer', found: [m('A[1]', 0, 10), m('B[1]', 5, 12)], want: ['A[1]@0'] },
    { name: 'groups: the later', found: [m('A[1]', 0, 10), m('B[1]', 5, 15)], want: ['B[1]@5'] },
    { name: 'sorted by start first', found: [m('B[1]', 5, 15), m('A[1]', 0, 10)], want: ['B[1]@5'] },
    { name: 'a tie at one start: the later rule', found: [m('A[1]', 0, 10), m('B[1]', 0, 10)], want: ['B[1]@0'] },
    { name: 'a comma said twice', found: [m('A[1]', 0, 5, { suggestions: ['said,'] }), m('B[1]', 5, 9, { suggestions: [', and'] })], want: ['A[1]@0'] },
    { name: 'a word said twice', found: [m('A[1]', 0, 7, { suggestions: ['a cat'] }), m('B[1]', 8, 15, { suggestions: ['cat sat'] })], want: ['A[1]@0'] },
    { name: 'a word said twice, further on', found: [m('A[1]', 0, 7, { suggestions: ['a cat'] }), m('B[1]', 9, 15, { suggestions: ['cat sat'] })], want: ['A[1]@0', 'B[1]@9'] },
    { name: 'another word', found: [m('A[1]', 0, 7, { suggestions: ['a cat'] }), m('B[1]', 8, 15, { suggestions: ['dog sat'] })], want: ['A[1]@0', 'B[1]@8'] },
  ];
  for (const c of cases) assert.deepEqual(kept(c.found), c.want, c.name);
});

// A dictionary in sorted word order, as the loader reads it.
const DICTIONARY = new Map([
  ["'m", [['be', 'VBP']]], ["'re", [['be', 'VBP']]], ['am', [['be', 'VBP']]], ['are', [['be', 'VBP']]],
  ['be', [['be', 'VB']]], ['gave', [['give', 'VBD']]], ['give', [['give', 'VB']]], ['gived', [['give', 'VBD']]],
  ['given', [['give', 'VBN']]], ['go', [['go', 'VB']]], ['goes', [['go', 'VBZ']]], ['gone', [['go', 'VBN']]],
  ['is', [['be', 'VBZ']]], ['life', [['life', 'NN']]], ['lives', [['live', 'VBZ'], ['life', 'NNS']]],
  ['live', [['live', 'VB']]], ['was', [['be', 'VBD']]], ['went', [['go', 'VBD']]],
]);

test('suggestions take the words the steps took, in the forms asked for', () => {
  const data = dataWith({ dictionary: DICTIONARY, synthSkip: G.readSynthSkip('give|VBD\tgived\n') });
  const synth = () => suggestions.synthesiserOf(data);
  const build = (parts, spec) => plain(suggestions.build(parts, sentence(spec).slice(1), synth, 'TEST'));
  const cases = [
    { name: 'text with the steps\' words', parts: ['\\1 to \\2'], spec: 'want be', want: ['want to be'] },
    { name: 'a step that took nothing', parts: ['\\1 \\3'], spec: 'want be', want: ['want'] },
    { name: 'a step\'s word', parts: [{ match: 2 }, ' ', { match: 1 }], spec: 'want be', want: ['be want'] },
    { name: 'a tag', parts: [{ match: 1, postag: 'VBD' }], spec: 'goes/go:VBZ', want: ['went'] },
    { name: 'a tag pattern: each tag in order', parts: [{ match: 1, postag: 'VB[ND]', postagRegexp: true }], spec: 'goes/go:VBZ', want: ['went', 'gone'] },
    { name: 'each reading\'s lemma', parts: [{ match: 1, postag: 'VB|NN', postagRegexp: true }], spec: 'lives/live:VBZ;life:NNS', want: ['live', 'life'] },
    { name: 'forms in dictionary order, none with an apostrophe', parts: [{ match: 1, postag: 'VBP' }], spec: 'is/be:VBZ', want: ['am', 'are'] },
    { name: 'a capital kept', parts: [{ match: 1, postag: 'VBD' }], spec: 'Goes/go:VBZ', want: ['Went'] },
    { name: 'no form: the word itself', parts: [{ match: 1, postag: 'VBG' }], spec: 'goes/go:VBZ', want: ['goes'] },
    { name: 'the skip list', parts: [{ match: 1, postag: 'VBD' }], spec: 'give/give:VB', want: ['gave'] },
    { name: 'alternatives multiply', parts: [{ match: 1, postag: 'VBP' }, ' ', { match: 2, postag: 'VB[ND]', postagRegexp: true }], spec: 'is/be:VBZ goes/go:VBZ', want: ['am went', 'am gone', 'are went', 'are gone'] },
    { name: 'trimmed, empty ones dropped', parts: [' \\3 '], spec: 'want be', want: [] },
  ];
  for (const c of cases) assert.deepEqual(build(c.parts, c.spec), c.want, c.name);
  const [, these, are] = sentence('This are');
  assert.deepEqual(plain(suggestions.build(['these \\2 \\3'], [these, null, are], synth, 'TEST', false)), ['these are'], 'one space where a step took nothing');
  assert.deepEqual(plain(suggestions.build(['these \\2 \\3'], [these, null, are], synth, 'TEST', true)), ['These are'], 'a capital where the words replaced have one');
});

test('a match gives one finding per rule and start, with its suggestions', () => {
  const data = dataWith({
    dictionary: DICTIONARY,
    rules: [
      { id: 'WANT_BE[1]', pattern: [{ text: 'want', marker: true }, { text: 'be', marker: true }], suggestions: [["won't \\2"], ['\\1 to \\2']] },
      { id: 'ADJ[1]', pattern: [{ text: 'very', marker: true }, { postag: 'JJ', max: -1 }], suggestions: [['really']] },
    ],
  });
  const found = plain(run.checkWith(data, sentence('I want be very/RB big/JJ old/JJ'), {}));
  assert.deepEqual(found, [
    { rule: 'WANT_BE[1]', from: 2, to: 9, prio: 0, suggestions: ["won't be", 'want to be'] },
    { rule: 'ADJ[1]', from: 10, to: 14, prio: 0, suggestions: ['really'] },
  ]);
  const capital = plain(run.checkWith(data, sentence('Want be'), {}));
  assert.deepEqual(capital[0].suggestions, ["Won't be", 'Want to be'], 'the words replaced begin with a capital');
});

test('the rules\' patterns read as Java reads them', () => {
  const cases = [
    { name: 'inline flags taken out', source: '(?iu)foo', text: 'FOO', caseSensitive: true, want: true },
    { name: '(?-i) makes it case-sensitive', source: '(?-i)Foo', text: 'foo', caseSensitive: false, want: false },
    { name: 'a possessive quantifier', source: 'a*+b', text: 'aab', want: true },
    { name: 'a possessive count', source: 'a{1,2}+b', text: 'aab', want: true },
    { name: '\\p{L}+ keeps its quantifier', source: '\\p{L}+', text: 'héllo', want: true },
    { name: '\\p{L}+ is not a literal', source: '\\p{L}+', text: 'p{L}', want: false },
    { name: '\\p{Lower}', source: '\\p{Lower}+', text: 'ab', caseSensitive: true, want: true },
    { name: '\\p{Upper}', source: '\\p{Upper}\\p{Lower}+', text: 'Ab', caseSensitive: true, want: true },
    { name: '\\p{Upper}, not a literal', source: '\\p{Upper}', text: 'p{Upper}', caseSensitive: true, want: false },
    { name: '\\p{Punct}', source: '\\p{Punct}', text: '!', want: true },
    { name: '\\p{Alpha}', source: '[\\p{Alpha}]+', text: 'ab', want: true },
    { name: 'escaped marks Java allows', source: 'it\\\'s|\\"x\\"', text: '"x"', want: true },
    { name: 'matched whole', source: 'cat', text: 'cats', want: false },
    { name: 'an alternation matched whole', source: 'a|ab', text: 'ab', want: true },
    { name: 'a brace that counts nothing', source: 'x{y}', text: 'x{y}', want: true },
  ];
  for (const c of cases) assert.equal(patterns.compile(c.source, Boolean(c.caseSensitive), 'TEST').test(c.text), c.want, c.name);
  assert.equal(patterns.compile('abc', false, 'T'), patterns.compile('abc', false, 'T'), 'compiled once per pattern and case mode');
  assert.notEqual(patterns.compile('abc', false, 'T'), patterns.compile('abc', true, 'T'));
});

test('a pattern Unicode mode refuses is matched without it, said once with its rule', () => {
  const said = [];
  const quiet = loadPage(['ext/grammar-engine.js'], { globals: { console: { warn: (line) => said.push(line), log() {}, error() {} } } });
  const compile = quiet.get('enginePatterns').compile;
  assert.equal(compile('[\\w-a]', false, 'CLASS_RANGE[2]').test('-'), true);
  assert.equal(compile('[\\w-a]', false, 'CLASS_RANGE[2]').test('b'), true);
  assert.equal(compile('(unclosed', false, 'BROKEN[1]').test('(unclosed'), false, 'a pattern that compiles in neither mode fits nothing');
  assert.equal(said.length, 2);
  assert.ok(said[0].includes('CLASS_RANGE[2]') && said[0].includes('without Unicode mode'), said[0]);
  assert.ok(said[1].includes('BROKEN[1]'), said[1]);
});

// The engine given its data files, as the panel gives them.
function initWith(parts) {
  const forms = [
    'I\tI\tPRP', 'want\twant\tVB', 'want\twant\tVBP', 'be\tbe\tVB', 'a\ta\tDT', 'an\ta\tDT', 'apple\tapple\tNN',
    'hour\thour\tNN', 'x\tx\tNN', 'y\ty\tNN', 'then\tthen\tRB', '.\t.\t.',
  ].join('\n');
  const engine = loadPage(['ext/grammar-engine.js']).get('QuillbrookGrammar');
  engine.init({
    dictionary: engine.dictText(engine.dictFrom(forms)),
    aWords: '', anWords: 'hour\n', multiwords: '', synthSkip: '', rules: [], wordClasses: [], ...parts,
  });
  return engine;
}

test('run checks each sentence of a paragraph and keeps one of overlapping findings', () => {
  const G2 = initWith({
    rules: [
      { id: 'EN_A_VS_AN', java: true, pattern: [] },
      { id: 'WANT_BE[1]', pattern: [{ text: 'want', marker: true }, { text: 'be', marker: true }], suggestions: [['\\1 to \\2']] },
      { id: 'XY[1]', pattern: [{ text: 'x', skip: -1 }, { text: 'y' }], suggestions: [] },
      { id: 'XY[2]', pattern: [{ text: 'x' }, { text: 'y' }], suggestions: [] },
    ],
  });
  const cases = [
    { text: 'I want be. A apple.', want: [{ rule: 'WANT_BE[1]', from: 2, to: 9, suggestions: ['want to be'] }, { rule: 'EN_A_VS_AN', from: 11, to: 12, suggestions: ['An'] }] },
    { text: 'x x y then x y.', want: [{ rule: 'XY[1]', from: 0, to: 5, suggestions: [] }, { rule: 'XY[1]', from: 11, to: 14, suggestions: [] }] },
    { text: 'An hour.', want: [] },
  ];
  for (const c of cases) {
    const plainRun = plain(G2.run(c.text));
    assert.deepEqual(plainRun, c.want, c.text);
    assert.deepEqual(plain(G2.run(c.text, { unfiltered: true })), plainRun, `${c.text} (unfiltered)`);
  }
});

// Rules that give every shortcut something to skip: key words (plain, a "|"
// list, a class of marks, lemmas), tag steps, anchors after one-word steps
// (one, or several whose places must agree), the sentence start, a required
// chunk step; and word-class rules whose changes later rules must see.
const SHORTCUT_RULES = [
  { id: 'EN_A_VS_AN', java: true, pattern: [] },
  { id: 'KEY[1]', pattern: [{ text: 'the' }, { postag: 'JJ', min: 0 }, { postag: 'NNS' }, { text: 'is|was', regexp: true }], suggestions: [['\\3 are']] },
  { id: 'LEMMA[1]', pattern: [{ text: 'be', inflected: true, marker: true }, { postag: 'VBN' }], suggestions: [[{ match: 1, postag: 'VBD' }]] },
  { id: 'LEMMA[2]', pattern: [{ text: 'go.*', regexp: true, inflected: true }, { text: 'to' }] },
  { id: 'LIST[1]', pattern: [{ text: 'could|would|should', regexp: true }, { text: 'of|have', regexp: true }] },
  { id: 'TAGS[1]', pattern: [{ postag: 'MD' }, { postag: 'VBD|VBZ', postagRegexp: true }] },
  { id: 'TAGS[2]', pattern: [{ postag: 'NNP?S?', postagRegexp: true }, { postag: 'VB.*', postagRegexp: true, negatePos: true, max: 2 }, { postag: 'RB' }] },
  { id: 'ANCHOR[1]', pattern: [{ postag: 'IN', negatePos: true }, { text: 'very' }, { postag: 'JJ.*', postagRegexp: true }] },
  { id: 'ANCHOR[2]', pattern: [{ postag: 'DT' }, { text: '[a-z]+ly', regexp: true }, { postag: 'NN' }] },
  { id: 'START[1]', pattern: [{ postag: 'SENT_START' }, { text: 'and|but', regexp: true }] },
  { id: 'SKIP[1]', pattern: [{ text: 'if', skip: -1, exceptions: [{ text: ',', scope: 'next' }] }, { text: 'then' }] },
  { id: 'RUN[1]', pattern: [{ postag: 'DT' }, { postag: 'JJ', min: 0, max: -1 }, { postag: 'NN', marker: true }, { postag: 'NN', marker: true }], prio: 1 },
  { id: 'CHUNK[1]', pattern: [{ text: 'the' }, { chunk: 'B-NP' }] },
  { id: 'SAME[1]', pattern: [{ text: '\\p{L}+', regexp: true }, { sameAs: 0 }] },
  { id: 'AND[1]', pattern: [{ group: 'and', and: [{ postag: 'VBG' }, { text: '.*ing', regexp: true }] }, { text: 'to' }] },
  { id: 'OR[1]', pattern: [{ group: 'or', or: [{ text: 'a' }, { text: 'an' }] }, { postag: 'JJ' }, { postag: 'NNS' }] },
  { id: 'CLASS[1]', pattern: [{ text: 'thing', inflected: true }, { postag: 'QQ', negatePos: true }] },
  { id: 'CASE[1]', pattern: [{ text: 'The', caseSensitive: true }, { postag: 'NNP' }] },
  { id: 'MARKS[1]', pattern: [{ text: '[,;]', regexp: true }, { text: 'and|but', regexp: true }, { postag: 'PRP' }] },
  { id: 'PLACES[1]', pattern: [{ postag: 'DT' }, { postag: 'JJ' }, { postag: 'NN' }, { text: '[a-z]+', regexp: true }] },
];
const SHORTCUT_CLASSES = [
  { id: 'W1', pattern: [{ text: 'that' }, { postag: 'NN', marker: true }], action: 'add', wds: [{ pos: 'QQ' }] },
  { id: 'W2', pattern: [{ postag: 'QQ', marker: true }], action: 'replace', wds: [{ lemma: 'thing', pos: 'NN' }] },
  { id: 'W3', pattern: [{ text: 'to' }, { postag: 'VB.*', postagRegexp: true, marker: true }], action: 'filter', postag: 'VB.*' },
  { id: 'W4', pattern: [{ postag: 'PRP' }, { text: 'can', marker: true }], action: 'remove', postag: 'NN' },
];

test('the shortcuts change no result: 2,000 paragraphs of the Brown corpus run with and without them', () => {
  const { brownParagraphs } = require('./brown-paragraphs.js');
  const fs = require('node:fs');
  const path = require('node:path');
  const { WEB_ROOT } = require('./harness.js');
  const engine = loadPage(['ext/grammar-engine.js']).get('QuillbrookGrammar');
  const read = (key) => fs.readFileSync(path.join(WEB_ROOT, 'ext', engine.FILES[key]), 'utf8');
  engine.init({
    dictionary: read('dictionary'), multiwords: read('multiwords'), aWords: read('aWords'), anWords: read('anWords'),
    synthSkip: read('synthSkip'), rules: SHORTCUT_RULES, wordClasses: SHORTCUT_CLASSES,
  });
  const byRule = new Map();
  for (const paragraph of brownParagraphs(2000)) {
    const filtered = plain(engine.run(paragraph));
    assert.deepEqual(plain(engine.run(paragraph, { unfiltered: true })), filtered, paragraph);
    for (const m of filtered) byRule.set(m.rule, (byRule.get(m.rule) || 0) + 1);
  }
  // Every rule that can match did somewhere, so each shortcut was put to
  // the test on matches as well as on misses.
  const silent = SHORTCUT_RULES.map((r) => r.id).filter((id) => !byRule.has(id) && id !== 'CHUNK[1]');
  assert.deepEqual(silent, []);
});
