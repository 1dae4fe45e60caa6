'use strict';
// The spell list taken on the panel's page a slice at a time: the same list
// as read whole, in use only once every slice is read; a bad line rejects,
// naming the file and line, and leaves the list in use as it was.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage } = require('./harness.js');

// A list of n words sharing starts with the word before ("w0", "w1" ... as "0w0", "1" + digits).
function listText(n) {
  const lines = [];
  let previous = '';
  for (let i = 0; i < n; i++) {
    const word = `w${i}`;
    let shared = 0;
    while (shared < Math.min(previous.length, word.length, 35) && previous[shared] === word[shared]) shared++;
    lines.push(`${shared.toString(36)}${word.slice(shared)}\t${i % 10}`);
    previous = word;
  }
  return lines.join('\n') + '\n';
}

test('a list read in slices is the list read whole, and in use only once all is read', async () => {
  const G = loadPage(['ext/grammar-engine.js']).get('QuillbrookGrammar');
  const text = listText(20000);
  const soon = G.useSpellSoon(text);
  assert.equal(G.spellReady(), false, 'nothing in use before the slices are read');
  assert.equal(await soon, true);
  const whole = G.spellFrom(text);
  assert.equal(whole.exact.size, 20000);
  for (const word of ['w0', 'w7999', 'w8000', 'w19999']) {
    assert.equal(G.spellHas(word), true, word);
    assert.equal(G.spellCommon(word), whole.lower.get(word), word);
  }
  assert.equal(G.spellHas('w20000'), false);
});

test('a bad line in a later slice rejects, naming the file and line, and keeps the list in use', async () => {
  const G = loadPage(['ext/grammar-engine.js']).get('QuillbrookGrammar');
  G.useSpell('0cat\t5\n');
  const bad = `${listText(9000)}0dog\n`;
  await assert.rejects(G.useSpellSoon(bad), /^Error: spell\/words-en\.txt line 9001: no tab/);
  assert.equal(G.spellHas('cat'), true);
  assert.equal(G.spellHas('w8500'), false);
});
