'use strict';
// The committed grammar data files are what their generator makes from its
// pinned sources today, and the engine reads them as the checks need.

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const { loadPage, plain } = require('./harness.js');

const REPO = path.join(__dirname, '..', '..');
const GRAMMAR = path.join(REPO, 'web', 'ext', 'grammar');
const TOOL = path.join(REPO, 'tools', 'make-grammar-data.js');
const G = loadPage(['ext/grammar-engine.js']).get('QuillbrookGrammar');

function check(...args) {
  return spawnSync(process.execPath, [TOOL, '--check', ...args], { encoding: 'utf8', timeout: 120000 });
}

test('the committed grammar files match a fresh run of their generator, and a changed byte is caught', (t) => {
  const run = check();
  assert.equal(run.status, 0, run.stderr || run.stdout);

  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'grammar-data-'));
  t.after(() => fs.rmSync(copy, { recursive: true, force: true }));
  fs.cpSync(GRAMMAR, copy, { recursive: true });
  const file = path.join(copy, 'multiwords-en.txt');
  const bytes = fs.readFileSync(file);
  bytes[100] ^= 1;
  fs.writeFileSync(file, bytes);
  const changed = check('--dir', copy);
  assert.equal(changed.status, 1);
  assert.match(changed.stderr, /multiwords-en\.txt differs/);
});

test('the shipped dictionary reads back byte for byte with the readings the checks rely on', () => {
  const text = fs.readFileSync(path.join(GRAMMAR, 'dictionary-en.txt'), 'utf8');
  const dict = G.dictFromCompact(text);
  assert.equal(G.dictText(dict), text);
  const has = (word, lemma, tag) => dict.get(word).some(([l, t]) => l === lemma && t === tag);
  const cases = [
    ['walked', 'walk', 'VBD'], ['walked', 'walk', 'VBN'], ["'d", 'have', 'VBD'], ["'d", 'would', 'MD'],
    ['ca', 'can', 'MD'], ['wo', 'will', 'MD'], ['sha', 'shall', 'MD'],
  ];
  for (const [word, lemma, tag] of cases) assert.ok(has(word, lemma, tag), `${word} → ${lemma}/${tag}`);
});

test('the shipped lists read as the checks ask them', () => {
  const read = (name) => fs.readFileSync(path.join(GRAMMAR, name), 'utf8');
  const multiwords = new Map(plain(G.readMultiwords(read('multiwords-en.txt'))));
  assert.equal(multiwords.get('José Sarney'), 'NNP');
  const an = G.readAvsAn(read('an-words-en.txt'));
  const a = G.readAvsAn(read('a-words-en.txt'));
  assert.ok(G.inAvsAn(an, 'hour') && G.inAvsAn(an, 'Hour'));
  assert.ok(G.inAvsAn(a, 'university') && !G.inAvsAn(a, 'umbrella'));
  const skip = G.readSynthSkip(read('synth-skip-en.txt'));
  assert.ok(G.synthSkips(skip, 'have', 'VBZ', 'hath'));
  assert.ok(!G.synthSkips(skip, 'have', 'VBZ', 'has'));
});
