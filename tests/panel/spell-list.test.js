'use strict';
// The spell list's text form read into memory and written back, its look-ups,
// and reading it alone in a worker (over a stand-in XMLHttpRequest).

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

function engine(globals) {
  return loadPage(['ext/grammar-engine.js'], { globals }).get('QuillbrookGrammar');
}

const G = engine();
const DIGITS = '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+/';

function listOf(text) {
  const list = G.spellFrom(text);
  return { exact: [...list.exact], lower: plain(Object.fromEntries(list.lower)), plain: [...list.plain] };
}

test('list lines read as words with their commonness', () => {
  const cases = [
    { name: 'no shared start', text: '0cat\tA\n0dog\t5\n', exact: ['cat', 'dog'], lower: { cat: 10, dog: 5 } },
    { name: 'a shared start, as a small or a capital base-36 digit', text: '0abcdefghijkl\t1\nbx\t2\nBy\t3\n', exact: ['abcdefghijkl', 'abcdefghijkx', 'abcdefghijky'], lower: { abcdefghijkl: 1, abcdefghijkx: 2, abcdefghijky: 3 } },
    { name: '"’s" entries and curly apostrophes kept', text: '0Bob\tK\n3’s\tB\n', exact: ['Bob', 'Bob’s'], lower: { bob: 20, 'bob’s': 11 } },
    { name: 'empty lines skipped', text: '\n0ox\t1\n\n\n2en\t2\n', exact: ['ox', 'oxen'], lower: { ox: 1, oxen: 2 } },
    { name: 'the lower map keeps the commonest spelling', text: '0Polish\t9\n0polish\tF\n', exact: ['Polish', 'polish'], lower: { polish: 15 } },
  ];
  for (const c of cases) {
    const got = listOf(c.text);
    assert.deepEqual(got.exact, c.exact, c.name);
    assert.deepEqual(got.lower, c.lower, c.name);
  }
  for (let i = 0; i < DIGITS.length; i++) {
    assert.equal(G.spellFrom(`0w\t${DIGITS[i]}`).lower.get('w'), i, `commonness character ${DIGITS[i]}`);
  }
});

test('a bad list line is refused, naming the line', () => {
  const cases = [
    { name: 'no tab', text: '0cat\t5\n0dog 5\n', line: 2 },
    { name: 'no commonness', text: '0cat\t\n', line: 1 },
    { name: 'a commonness outside the digits', text: '0cat\t5\n\n0dog\t~\n', line: 3 },
    { name: 'two commonness characters', text: '0cat\t55\n', line: 1 },
    { name: 'a shared start longer than the word before', text: '0ox\t1\n3en\t1\n', line: 2 },
    { name: 'a shared start that is no digit', text: '-ox\t1\n', line: 1 },
  ];
  for (const c of cases) {
    assert.throws(() => G.spellFrom(c.text), (e) => e.line === c.line && e.message.includes(`line ${c.line}`), c.name);
  }
});

test('the written list reads back the same, sorted by code unit, a shared start at most 35', () => {
  const long = 'x'.repeat(40);
  const entries = [['zebra', 3], ['Zebra', 20], ['naïve', 12], [`${long}a`, 1], [`${long}b`, 2], ['don’t', 40], ['don', 30]];
  const text = G.spellText(entries);
  assert.deepEqual(text.split('\n').slice(0, 4), ['0Zebra\tK', '0don\tU', '3’t\te', '0naïve\tC']);
  assert.ok(text.includes(`\nz${'x'.repeat(5)}b\t2\n`), 'a start shared past 35 characters is written as 35');
  const list = G.spellFrom(text);
  assert.deepEqual([...list.exact].sort(), entries.map(([w]) => w).sort());
  assert.equal(list.lower.get('zebra'), 20);
  for (const bad of [[['a\tb', 1]], [['ab', 64]], [['ab', 1], ['ab', 2]]]) assert.throws(() => G.spellText(bad));
});

test('look-ups: as written, by lower case, plain forms', () => {
  assert.equal(G.useSpell(G.spellText([['Paris', 30], ['naïve', 12], ['œuvre', 5], ['Æneid', 2], ['cat', 35]])), true);
  assert.equal(G.spellReady(), true);
  const cases = [
    ['spellHas', 'Paris', true], ['spellHas', 'paris', false], ['spellHas', 'cat', true],
    ['spellCommon', 'PARIS', 30], ['spellCommon', 'Cat', 35], ['spellCommon', 'dog', undefined],
    ['spellPlainHas', 'naive', true], ['spellPlainHas', 'oeuvre', true], ['spellPlainHas', 'aeneid', true], ['spellPlainHas', 'cat', false],
    ['spellPlain', 'Crème brûlée', 'Creme brulee'], ['spellPlain', 'Œdipus', 'Oedipus'], ['spellPlain', 'Æsop', 'Aesop'],
  ];
  for (const [fn, word, want] of cases) assert.equal(G[fn](word), want, `${fn}(${word})`);
  assert.equal(G.spellLower().get('paris'), 30);
  assert.throws(() => G.useSpell('0cat\t5\n0dog\n'), /^Error: spell\/words-en\.txt line 2: /);
  assert.equal(G.spellHas('Paris'), true, 'a bad text leaves the list in use');
});

// A stand-in for the worker's synchronous XMLHttpRequest: answers by URL.
function fakeRequests(answers, asked) {
  return class {
    open(method, url, async) {
      asked.push([method, url, async]);
      this.url = url;
    }
    send() {
      const [status, text] = answers.shift();
      this.status = status;
      this.responseText = text;
    }
  };
}

test('loadSpell reads the list alone; a failure leaves it not ready, says why, and is tried again', () => {
  const asked = [];
  const answers = [[404, ''], [200, '0cat\t5\n0dog\n'], [200, '0cat\t5\n']];
  const W = engine({ XMLHttpRequest: fakeRequests(answers, asked) });
  assert.equal(W.loadSpell('/ext/', '?v=3'), false);
  assert.equal(W.spellReady(), false);
  assert.equal(W.spellFailure(), 'spell/words-en.txt: status 404');
  assert.equal(W.loadSpell('/ext/', '?v=3'), false);
  assert.equal(W.spellReady(), false);
  assert.match(W.spellFailure(), /^spell\/words-en\.txt line 2: /);
  assert.equal(W.loadSpell('/ext/', '?v=3'), true);
  assert.equal(W.spellReady(), true);
  assert.equal(W.spellFailure(), null);
  assert.equal(W.spellHas('cat'), true);
  assert.equal(W.loadSpell('/ext/', '?v=3'), true, 'once ready, nothing is read again');
  assert.deepEqual(asked, Array(3).fill(['GET', '/ext/spell/words-en.txt?v=3', false]));
});
