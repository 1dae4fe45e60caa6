'use strict';
// Synonyms: a word's dictionary forms, lookups through them in a small
// thesaurus, the blocklist's whole-word rule, the filter every result passes,
// and the two files read once (shared, retried after a failure).

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/synonym-filter.js']);
const call = (name, ...args) => plain(page.get(name)(...args));

// A thesaurus of a few words, as the tool writes it: positions into `words`.
const THESAURUS = {
  source: 'made here for the tests',
  words: ['abode', 'dwelling', 'glad', 'happy', 'home', 'hop', 'house', 'jump', 'lodge', 'ran', 'run', 'skip', 'sprint'],
  syn: [[6, 4], [6], [3], [2], [6, 0], [7, 11], [4, 0, 1, 8], [5, 11], [6], 0, [12], [5, 7], [10]],
};
// Made-up words stand for the blocked ones.
const BLOCKLIST = ['grue', 'zorb', 'blorp'];

// A source over files answered by `files` (name -> value, or a function giving
// a promise); reads and log lines are noted.
function sourceOver(files) {
  const reads = [];
  const logged = [];
  const source = page.get('makeSynonymSource')({
    read: (file) => {
      reads.push(file);
      const answer = files[file];
      return typeof answer === 'function' ? answer() : Promise.resolve(structuredClone(answer));
    },
    log: (line) => logged.push(line),
  });
  return { source, reads, logged };
}

test('a word\'s dictionary forms, worked from the ending table in its order, then doubled letters', () => {
  for (const [word, forms] of [
    ['studies', ['studies', 'study', 'studie', 'studi']],
    ['hopping', ['hopping', 'hoppe', 'hopp', 'hop']],
    ['ties', ['ties', 'tie']],
    ['was', ['was']],
    ['bigger', ['bigger', 'bigg', 'bigge', 'big']],
    ['tried', ['tried', 'trie', 'tri']],
    ['houses', ['houses', 'hous', 'house']],
    ['running', ['running', 'runne', 'runn', 'run']],
    ['wolves', ['wolves', 'wolf', 'wolve', 'wolv']],
    ['boxes', ['boxes', 'boxe', 'box']],
    ['happiest', ['happiest', 'happy', 'happi', 'happie']],
    // The word itself is never cut down, though it ends in a doubled letter.
    ['egg', ['egg']],
  ]) {
    assert.deepEqual(call('baseForms', word), forms, word);
  }
});

test('lookups go through the first dictionary form that has synonyms; an irregular form finds nothing', async () => {
  const { source } = sourceOver({ 'thesaurus.json': THESAURUS });
  for (const [word, found] of [
    ['houses', ['home', 'abode', 'dwelling', 'lodge']],
    ['hopping', ['jump', 'skip']],
    ['  Happy ', ['glad']],
    ['homes', ['house', 'abode']],
    ['ran', []],
    ['runs', ['sprint']],
    ['zebra', []],
    ['', []],
  ]) {
    assert.deepEqual(plain(await source.lookupSynonyms(word)), found.map((w) => ({ word: w })), word);
  }
});

test('the thesaurus skips entries of the wrong shape and never gives a word as its own synonym', async () => {
  const { source } = sourceOver({
    'thesaurus.json': { words: ['alpha', 'beta', 'gamma', 'delta'], syn: [[0, 1, 99, 'x', 1.5], 'beta', 0, [3]] },
  });
  const thesaurus = await source.loadThesaurus();
  assert.deepEqual(plain(thesaurus.get('alpha')), ['beta']);
  assert.equal(thesaurus.get('beta'), undefined);
  assert.equal(thesaurus.get('gamma'), undefined);
  assert.equal(thesaurus.get('delta'), undefined, 'a list holding only the word itself is no synonym');
  assert.equal(thesaurus.has('gamma'), true);
  assert.equal(thesaurus.has('omega'), false);
});

test('a blocked word is caught whole and with one ending taken off, never inside a longer word', () => {
  const blocked = page.run(`new Set(${JSON.stringify(BLOCKLIST)})`);
  for (const [word, is] of [
    ['grue', true], ['GRUE ', true],
    ['grues', true], ['zorbs', true], ['zorbes', true], ['zorbing', true], ['zorbed', true],
    // A blocked word ending in "e": its plural ends in "es" and in "s" both.
    ['grued', false], ['grueing', true],
    ['gruesome', false], ['ungrue', false], ['blorpy', false],
    // Only one ending comes off, once.
    ['zorbss', false], ['zorbings', false], ['gruess', false],
    ['ing', false], ['s', false],
  ]) {
    assert.equal(page.get('isBlocked')(word, blocked), is, word);
  }
});

test('the filter keeps text words made of letters and hyphens, lower-cased, unblocked, the first twenty', async () => {
  const { source } = sourceOver({ 'blocklist.json': BLOCKLIST });
  const many = Array.from({ length: 25 }, (_, i) => ({ word: `word${String.fromCharCode(97 + i)}` }));
  for (const [results, shown] of [
    [[{ word: 'Glad' }, { word: ' cheerful ' }, { word: 'well-off' }], ['glad', 'cheerful', 'well-off']],
    [[{ word: 42 }, { word: null }, {}, null, 'plain', { word: 'merry' }], ['merry']],
    [[{ word: 'in high spirits' }, { word: 'o\'clock' }, { word: 'naïve' }, { word: 'r2d2' }, { word: 'jolly' }], ['jolly']],
    [[{ word: 'grues' }, { word: 'Zorb' }, { word: 'gruesome' }], ['gruesome']],
    [many, many.slice(0, 20).map((r) => r.word)],
    ['not a list', []],
  ]) {
    assert.deepEqual(plain(await source.filterApiResponse(results, 'cheery')), shown.map((w) => ({ word: w })));
  }
});

test('"Black" and "white" in any case give their vetted words without reading the thesaurus or the blocklist', async () => {
  const { source, reads } = sourceOver({});
  for (const word of ['  Black ', 'BLACK', 'black']) {
    assert.deepEqual(plain(await source.lookupSynonyms(word)), []);
    assert.deepEqual(plain(await source.filterApiResponse([], word)).map((r) => r.word),
      ['ebony', 'jet', 'onyx', 'obsidian', 'sable', 'raven', 'charcoal', 'coal-black']);
  }
  assert.deepEqual(plain(await source.filterApiResponse([{ word: 'grey' }], 'White')).map((r) => r.word),
    ['ivory', 'snowy', 'pearly', 'chalky', 'alabaster', 'milky', 'bleached', 'frosty']);
  assert.deepEqual(reads, []);
  assert.equal(page.get('MAX_RESULTS'), 20);
});

test('the thesaurus is read once for callers at the same time, fails them all together, and is read again next time', async () => {
  let answer;
  const { source, reads } = sourceOver({ 'thesaurus.json': () => answer() });
  answer = () => Promise.reject(new Error('no such file'));
  const failing = await Promise.allSettled([source.loadThesaurus(), source.lookupSynonyms('happy')]);
  assert.deepEqual(failing.map((r) => r.status), ['rejected', 'rejected']);
  assert.deepEqual(reads, ['thesaurus.json']);

  answer = () => Promise.resolve(structuredClone(THESAURUS));
  const [first, second] = await Promise.all([source.loadThesaurus(), source.loadThesaurus()]);
  assert.equal(first, second);
  assert.deepEqual(plain(await source.lookupSynonyms('happy')), [{ word: 'glad' }]);
  assert.deepEqual(reads, ['thesaurus.json', 'thesaurus.json']);

  const broken = sourceOver({ 'thesaurus.json': { words: 'not a list' } });
  await assert.rejects(broken.source.loadThesaurus(), /no word list/);
});

test('a blocklist that cannot be read lets that lookup\'s results through, logged once, and is read again by the next', async () => {
  let answer = () => Promise.reject(new Error('status 404'));
  const { source, reads, logged } = sourceOver({ 'blocklist.json': () => answer() });
  const results = [{ word: 'zorb' }, { word: 'merry' }];
  assert.deepEqual(plain(await source.filterApiResponse(results, 'cheery')), [{ word: 'zorb' }, { word: 'merry' }]);
  assert.deepEqual(plain(await source.filterApiResponse(results, 'cheery')), [{ word: 'zorb' }, { word: 'merry' }]);
  assert.equal(logged.length, 1);
  assert.match(logged[0], /blocklist could not be read/);

  answer = () => Promise.resolve([...BLOCKLIST]);
  assert.deepEqual(plain(await source.filterApiResponse(results, 'cheery')), [{ word: 'merry' }]);
  assert.deepEqual(plain(await source.filterApiResponse(results, 'cheery')), [{ word: 'merry' }]);
  assert.deepEqual(reads, ['blocklist.json', 'blocklist.json', 'blocklist.json']);
});
