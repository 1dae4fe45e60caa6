'use strict';
// The shipped thesaurus and blocklist are what their tool makes from the
// pinned sources today, hold the shape the Synonyms panel reads, and give
// the entries it relies on.

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const { loadPage, plain } = require('./harness.js');

const REPO = path.join(__dirname, '..', '..');
const EXT = path.join(REPO, 'web', 'ext');
const TOOL = path.join(REPO, 'tools', 'make-synonym-data.js');
const FILES = ['thesaurus.json', 'blocklist.json', 'blocklist-LICENSE.txt'];
const thesaurus = JSON.parse(fs.readFileSync(path.join(EXT, 'thesaurus.json'), 'utf8'));
const blocklist = JSON.parse(fs.readFileSync(path.join(EXT, 'blocklist.json'), 'utf8'));

function check(...args) {
  return spawnSync(process.execPath, [TOOL, '--check', ...args], { encoding: 'utf8', timeout: 120000 });
}

test('the committed files match a fresh run of their tool, and a changed byte is caught', (t) => {
  const run = check();
  assert.equal(run.status, 0, run.stderr || run.stdout);

  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'synonym-data-'));
  t.after(() => fs.rmSync(copy, { recursive: true, force: true }));
  for (const file of FILES) fs.copyFileSync(path.join(EXT, file), path.join(copy, file));
  const file = path.join(copy, 'blocklist.json');
  const bytes = fs.readFileSync(file);
  bytes[40] ^= 1;
  fs.writeFileSync(file, bytes);
  const changed = check('--dir', copy);
  assert.equal(changed.status, 1);
  assert.match(changed.stderr, /blocklist\.json differs/);
});

test('the thesaurus: words sorted and unique, one entry each, 0 or 1 to 30 positions of other words', () => {
  const { words, syn } = thesaurus;
  assert.match(thesaurus.source, /WordNet 3\.1 Copyright 2011 by Princeton University/);
  assert.equal(syn.length, words.length);
  const bad = [];
  words.forEach((word, i) => {
    if (!/^[a-z-]{1,31}$/.test(word)) bad.push(`${word}: not a word of a-z and "-"`);
    if (i > 0 && !(words[i - 1] < word)) bad.push(`${word}: out of order or twice`);
    const entry = syn[i];
    if (entry === 0) return;
    if (!Array.isArray(entry) || entry.length < 1 || entry.length > 30) bad.push(`${word}: entry ${JSON.stringify(entry)}`);
    else if (new Set(entry).size !== entry.length) bad.push(`${word}: a synonym twice`);
    else {
      for (const j of entry) if (!Number.isInteger(j) || j < 0 || j >= words.length || j === i) bad.push(`${word}: position ${j}`);
    }
  });
  assert.deepEqual(bad.slice(0, 10), []);
});

test('known entries: ordinary synonyms, no senses about people, colour words only as colours', () => {
  const at = new Map(thesaurus.words.map((w, i) => [w, i]));
  const synonyms = (word) => (at.has(word) && thesaurus.syn[at.get(word)] ? thesaurus.syn[at.get(word)].map((j) => thesaurus.words[j]) : []);
  for (const [word, lists, never] of [
    ['happy', ['glad'], []],
    ['house', ['home'], []],
    ['big', ['large'], []],
    ['teacher', [], ['instructor']],
    ['instructor', [], ['teacher']],
    ['red', ['scarlet', 'crimson'], ['bolshevik', 'marxist', 'violent', 'chromatic']],
    ['yellow', ['yellowish'], ['chicken', 'cowardly', 'jaundiced']],
    ['black', ['blackness'], ['negro', 'disastrous', 'smutty', 'blacken']],
    ['white', ['whiteness'], ['caucasian', 'snowy', 'whiten']],
    ['brown', ['brownish'], ['browned']],
    ['smutty', ['dirty'], ['black']],
  ]) {
    const got = synonyms(word);
    for (const w of lists) assert.ok(got.includes(w), `${word} lists ${w}: ${got.join(' ')}`);
    for (const w of never) assert.ok(!got.includes(w), `${word} never lists ${w}: ${got.join(' ')}`);
  }
  // Every sense of baker is a person (and a few are names): no entry, or entry 0.
  assert.ok(!at.has('baker') || thesaurus.syn[at.get('baker')] === 0);
});

test('the blocklist: lower-case texts, sorted, with its licence beside it; the shipped files serve the page', async () => {
  for (const [i, word] of blocklist.entries()) {
    assert.equal(typeof word, 'string');
    assert.equal(word, word.trim().toLowerCase());
    if (i > 0) assert.ok(blocklist[i - 1] < word, word);
  }
  for (const ordinary of ['nip', 'hoar', 'nicker']) assert.ok(!blocklist.includes(ordinary), ordinary);
  const licence = fs.readFileSync(path.join(EXT, 'blocklist-LICENSE.txt'), 'utf8');
  assert.match(licence, /MIT License/);
  assert.match(licence, /surge-ai\/profanity/);

  const page = loadPage(['ext/synonym-filter.js']);
  const source = page.get('makeSynonymSource')({
    read: (file) => Promise.resolve(JSON.parse(fs.readFileSync(path.join(EXT, file), 'utf8'))),
    log: (line) => assert.fail(line),
  });
  const shown = async (word) => plain(await source.filterApiResponse(await source.lookupSynonyms(word), word)).map((r) => r.word);
  assert.ok((await shown('happy')).includes('glad'));
  assert.ok((await shown('houses')).includes('home'));
  assert.ok((await shown('Glad')).includes('happy'));
  assert.equal((await shown('good')).length, 20, 'good has more than twenty synonyms');
});
