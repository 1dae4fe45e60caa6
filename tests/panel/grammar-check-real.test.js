'use strict';
// Grammar with the real engine and its real data: each sentence checked, every
// finding's fix applied, and the sentence read back.

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { loadPage, plain, WEB_ROOT } = require('./harness.js');

function realPage() {
  const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js', 'ext/grammar-engine.js']);
  const G = page.get('QuillbrookGrammar');
  const files = {};
  for (const [key, file] of Object.entries(G.FILES)) {
    if (key === 'spellWords') continue;
    const text = fs.readFileSync(path.join(WEB_ROOT, 'ext', file), 'utf8');
    files[key] = file.endsWith('.json') ? JSON.parse(text) : text;
  }
  G.init(files);
  return page;
}

// The text with each finding's fix put in, last first.
function fixed(text, findings) {
  let out = text;
  for (const f of [...findings].sort((a, b) => b.start - a.start)) {
    if (f.fix) out = out.slice(0, f.fix.start) + f.fix.with + out.slice(f.fix.end);
  }
  return out;
}

test('the real rules find each slip and its fix reads right; the subjunctive is left alone', () => {
  const page = realPage();
  const rows = [
    ['They was late.', 'They were late.'],
    ['She had went home.', 'She had gone home.'],
    ['I have saw it.', 'I have seen it.'],
    // The rules' "he done" subrule takes these words first and offers "he's done", "he has done".
    ['He done it.', 'He\u2019s done it.'],
    ['He done it, and she don\'t.', 'He\'s done it, and she doesn\'t.'],
    ['I want be a pilot.', 'I want to be a pilot.'],
    ['Everyone are here.', 'Everyone is here.'],
    ['There was two cars.', 'There were two cars.'],
    ['She ate a apple.', 'She ate an apple.'],
    ['If he were king, he would know.', 'If he were king, he would know.'],
    ['He waited an hour.', 'He waited an hour.'],
  ];
  for (const [text, want] of rows) {
    const found = plain(page.get('grammarFindings')(text, { leaveDialogue: true }));
    assert.equal(fixed(text, found), want, `${text} ${JSON.stringify(found.map((f) => f.keys[0]))}`);
    if (text === want) assert.deepEqual(found, [], text);
  }
});
