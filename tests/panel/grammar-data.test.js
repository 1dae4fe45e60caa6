'use strict';
// The grammar engine's data readers and the dictionary's compact writer, on
// small texts written here.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/grammar-engine.js']);
const G = page.get('QuillbrookGrammar');

// 87 tags named so that their sorted order is their number: "T77" is 77.
const TAGS = Array.from({ length: 87 }, (_, i) => `T${String(i).padStart(2, '0')}`).join(' ');
const LONG = 'x'.repeat(70);

function readings(text, word) {
  return plain(G.dictFromCompact(text).get(word));
}

test('compact lines read back as words and their readings', () => {
  const cases = [
    { name: 'a cut-and-append recipe', text: `${TAGS}\n0'd 25:2have`, word: "'d", want: [['have', 'T77']] },
    { name: 'no recipe: the lemma is the word', text: `${TAGS}\n0walk 0,1`, word: 'walk', want: [['walk', 'T00'], ['walk', 'T01']] },
    { name: 'a prefix shared with the word before', text: `${TAGS}\n0walk 0\n4ed 2:2`, word: 'walked', want: [['walk', 'T02']] },
    { name: 'a shared prefix of 60 written as "l"', text: `${TAGS}\n0${LONG}a 0\nly 1`, word: `${'x'.repeat(60)}y`, want: [['x'.repeat(60) + 'y', 'T01']] },
    { name: 'more than 60 shared: still 60, the rest written out', text: `${TAGS}\n0${LONG}a 0\nl${'x'.repeat(10)}b 1`, word: `${LONG}b`, want: [[`${LONG}b`, 'T01']] },
    { name: 'a word holding a space', text: `${TAGS}\n0a lot 0`, word: 'a lot', want: [['a lot', 'T00']] },
    { name: 'empty lines skipped', text: `${TAGS}\n\n0cat 0\n\n3s 1:1\n`, word: 'cats', want: [['cat', 'T01']] },
  ];
  for (const c of cases) assert.deepEqual(readings(c.text, c.word), c.want, c.name);
});

test('a corrupt dictionary is refused whole, naming its line', () => {
  const cases = [
    { name: 'a recipe cutting more than the word', text: 'NN VB\n0ox 0\n0ab 1:3abc', line: 3 },
    { name: 'a tag number past the tag line', text: 'NN VB\n0ox 2', line: 2 },
    { name: 'an unsorted tag line', text: 'VB NN\n0ox 0', line: 1 },
    { name: 'a prefix longer than the word before', text: 'NN\n0ox 0\n5en 0', line: 3 },
    { name: 'a line without readings', text: 'NN\n0ox', line: 2 },
    { name: 'words out of sorted order', text: 'NN\n0ox 0\n0ab 0', line: 3 },
  ];
  for (const c of cases) {
    assert.throws(() => G.dictFromCompact(c.text), (e) => e.line === c.line && e.message.includes(`line ${c.line}`), c.name);
  }
});

test('the compact text is written back byte for byte', () => {
  const texts = [
    `${TAGS.split(' ').slice(0, 3).join(' ')}\n0'd 2:2have,1:2would\n0a lot 0\n0walk 0,1\n4ed 1:2,2:2\n`,
    `NN\n0${LONG}a 0\nl${'x'.repeat(10)}b 0\n`,
  ];
  for (const text of texts) assert.equal(G.dictText(G.dictFromCompact(text)), text);
});

test('writing refuses what would not read back the same', () => {
  const cases = [
    { name: 'an appended text starting with a digit', dict: [['x1', [['x22', 'NN']]]], word: 'x1' },
    { name: 'a tag holding a space', dict: [['ox', [['ox', 'N N']]]], word: 'N N' },
    { name: 'a word holding a line break', dict: [['o\nx', [['ox', 'NN']]]], word: 'o\nx' },
  ];
  for (const c of cases) assert.throws(() => G.dictText(new Map(c.dict)), (e) => e.message.includes(c.word), c.name);
});

test('dictFrom joins added lines and drops removed ones', () => {
  const text = '# a note\nwalked\twalk\tVBD\nwalked\twalk\tVBN\nox\tox\tNN\n';
  const added = 'oxen \t ox\tNNS\nwalked\twalk\tVBD\n';
  const removed = 'walked\twalk\tVBN\nox\tox\tNN\n';
  const dict = G.dictFrom(text, added, removed);
  assert.deepEqual(plain([...dict]), [['walked', [['walk', 'VBD']]], ['oxen', [['ox', 'NNS']]]]);
  assert.equal(G.dictText(dict), 'NNS VBD\n0oxen 0:2\n0walked 1:2\n');
});

test('a faulty form line stops dictFrom with its file and line', () => {
  const cases = [
    { name: 'two fields', added: [['added.txt', 'ox\tox\tNN\nox\tNN']], where: 'added.txt line 2' },
    { name: 'an empty lemma', added: [['ours.txt', 'ox\t\tNN']], where: 'ours.txt line 1' },
    { name: 'a tag with a space', added: 'ox\tox\tN N', where: 'added line 1' },
  ];
  for (const c of cases) assert.throws(() => G.dictFrom('', c.added, ''), (e) => e.message.startsWith(c.where), c.name);
});

test('the a/an lists compare "*" words as written and others in lower case', () => {
  const list = G.readAvsAn('# a comment\nuniform\n*U\n  Europe  \n\n#eunuch\n');
  const cases = [
    ['uniform', true], ['Uniform', true], ['UNIFORM', true], ['europe', true],
    ['U', true], ['u', false], ['eunuch', false], ['#eunuch', false],
  ];
  for (const [word, want] of cases) assert.equal(G.inAvsAn(list, word), want, word);
});

test('the multi-word list trims phrases and ends tags at "#"', () => {
  const text = '# header\nJosé Sarney\tNNP#\nad hoc \tJJ\nAll Saints\tNNP # a site\n\nno tab here\n';
  assert.deepEqual(plain(G.readMultiwords(text)), [['José Sarney', 'NNP'], ['ad hoc', 'JJ'], ['All Saints', 'NNP']]);
});

test('the synthesiser skip list is asked by lemma, tag and form', () => {
  const skip = G.readSynthSkip('# note\nhave|VBZ\thath\nbe|VBD\twast\n');
  assert.equal(G.synthSkipLine('have', 'VBZ', 'hath'), 'have|VBZ\thath');
  const cases = [['have', 'VBZ', 'hath', true], ['be', 'VBD', 'wast', true], ['have', 'VBZ', 'has', false], ['have', 'VBD', 'hath', false]];
  for (const [lemma, tag, form, want] of cases) assert.equal(G.synthSkips(skip, lemma, tag, form), want, form);
});

test('a dictionary of many words answers every word, in order, across the maps it is kept in', () => {
  const words = Array.from({ length: 40000 }, (_, i) => `w${String(i).padStart(5, '0')}`);
  const dict = G.dictFromCompact(`NN\n${words.map((w) => `0${w} 0`).join('\n')}\n`);
  assert.equal(dict.size, words.length);
  for (const i of [0, 16383, 16384, 32767, 32768, 39999]) assert.deepEqual(plain(dict.get(words[i])), [[words[i], 'NN']], words[i]);
  for (const missing of ['a', 'w', 'w16383x', 'z']) assert.equal(dict.get(missing), undefined, missing);
  assert.equal(dict.has('w20000'), true);
  assert.deepEqual([...dict.keys()], words);
  assert.deepEqual([...G.dictFromCompact(G.dictText(dict)).keys()], words);
});
