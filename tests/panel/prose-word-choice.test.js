'use strict';
// Word-choice checks: clichés (own list, the no-cliches list, the pattern
// rules and duplicates), repeated words nearby (book-driven forms, the 500
// commonest left out, the gap rule), feelings told outright, crutch words
// against their usual rates, and weak constructions.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js']);
const fn = (name) => page.get(name);
const keysOf = (found) => plain(found).map((f) => f.keys[0]);

test('clichés: possessives, apostrophes, commas and hyphens vary; the listed wording is the key', () => {
  const rows = [
    ['Avoid it like the plague.', ['avoid it like the plague']],
    ['Avoid like the plague, they said.', ['avoid like the plague']],
    ['She had butterflies in their stomach.', ['butterflies in my stomach']],
    ['It was a piece  of cake.', ['piece of cake']],
    ['He let out a breath he didn\u2019t know he was holding.', ['let out a breath he didn\'t know he was holding']],
    ['Cool calm and collected as ever.', ['cool, calm, and collected']],
    ['A chip off the old block.', ['a chip off the old block']],
    ['The ballpark figure was fine.', []], // left out: business speak
    ['It was a piece\nof cake.', []], // never across a line break
    ['Masterpiece of cakes.', []],
  ];
  for (const [text, expected] of rows) assert.deepEqual(keysOf(fn('clicheFindings')(text)), expected, text);
  assert.equal(fn('clicheSource')("all's well, that ends-well"), "\\ball['\u2019]s\\s+well,?\\s+that\\s+ends[-\\s]well\\b");
});

test('a cliché listed again, or again without its leading article, is left out: the first wording is the key', () => {
  page.run('var __kept = CLICHES; CLICHES = ["the calm before the storm", "calm before the storm", "The calm before the storm"]; proseResetMemos();');
  try {
    assert.deepEqual(keysOf(fn('clicheFindings')('It was the calm before the storm.')), ['the calm before the storm']);
    const index = page.run('clicheIndex().byFirst.get("the").filter((e) => /calm/.test(e.phrase)).map((e) => e.phrase)');
    assert.deepEqual(plain(index), ['the calm before the storm']);
    assert.equal(page.run('(clicheIndex().byFirst.get("calm") || []).filter((e) => e.phrase === "calm before the storm").length'), 0);
  } finally {
    page.run('CLICHES = __kept; proseResetMemos();');
  }
});

test('repeated words: forms grouped by the book, the 500 commonest and names left out, at most one sentence apart', () => {
  const text = 'He glanced at the sea. She glancing back, he waited. Nothing. Nothing more. The harbour was still. '
    + 'Far away.\nAnother line. The harbour again.';
  const found = plain(fn('repeatedWordFindings')(text, {}));
  assert.deepEqual(found.map((f) => [text.slice(f.start, f.end), f.keys[0]]), [['glanced', 'glanced'], ['glancing', 'glanced']]);
  const summary = plain(fn('repeatedWordsSummary')(text, {}));
  assert.deepEqual(summary.top, [{ word: 'glanced', count: 1, examples: ['He glanced at the sea. ... She glancing back, he waited.'], forms: ['glanced', 'glancing'] }]);
  // "door" is among the 500 commonest: never a repeat.
  assert.deepEqual(plain(fn('repeatedWordFindings')('The door shut. The door opened.', {})), []);
  // A name is no repeat unless written small.
  assert.deepEqual(plain(fn('repeatedWordFindings')('Miles walked. Miles slept.', { book: { names: ['Miles'] } })), []);
  assert.equal(plain(fn('repeatedWordFindings')('Two miles on. Three miles more.', { book: { names: ['Miles'] } })).length, 2);
  // Before the book's names are known, a capital inside a sentence is a name.
  const words = (t) => plain(fn('repeatedWordFindings')(t, {})).map((f) => t.slice(f.start, f.end));
  assert.deepEqual(words('It was with a cousin of Mrs. Bragge, a friend of Mrs. Bragge.'), []);
  assert.deepEqual(words('The skin of the whale; then, as with a very large Sperm Whale, it grew.'), []);
  assert.deepEqual(words('Harbours froze. Harbours thawed.'), ['Harbours', 'Harbours']);
  // The text's subject, named again and again, and an older spelling of a stopword, are no echo.
  const whaling = 'The whale rose. The whale sank. '.repeat(12);
  assert.deepEqual(words(whaling), []);
  assert.equal(words(whaling.slice(0, 64)).length, 4);
  assert.deepEqual(words('She waited till dark. He stayed till dawn.'), []);
});

test('repeated words: a word said again on purpose is no echo', () => {
  const words = (t) => plain(fn('repeatedWordFindings')(t, {})).map((f) => t.slice(f.start, f.end));
  const rows = [
    // A new paragraph names its subject again.
    ['Harriet sank into a chair and fainted away.\nA young lady who faints must be recovered.', []],
    ['Harriet sank into a chair and fainted away. A young lady who faints must be recovered.', ['fainted', 'faints']],
    // Restated after a dash; set against itself after a "not".
    ['She looked back; she compared the two\u2014compared them as they had stood.', []],
    ['General benevolence, but not general friendship, made the man.', []],
    ['She compared the two and then compared them again.', ['compared', 'compared']],
    // After a dash but in the next sentence, it is still an echo.
    ['The carriage stopt. It was\u2014stopt by the Westons.', ['stopt', 'stopt']],
  ];
  for (const [text, expected] of rows) assert.deepEqual(words(text), expected, text);
});

test('telling: feelings named, with the exemptions', () => {
  const rows = [
    ['She was angry.', ['was angry']],
    ['She was very, very angry.', ['was very, very angry']],
    ['He felt a wave of relief.', ['felt a wave of relief']],
    ['Fear gripped him.', ['fear gripped']],
    ['She said it with deep sadness.', ['with deep sadness']],
    ['Her heart sank.', ['her heart sank']],
    ['I am afraid you\'re wrong.', []],
    ['She was afraid.', ['was afraid']],
    ['He was guilty of theft.', []],
    ['The dreaded day came.', []],
    ['She dreaded the day.', ['dreaded']],
    ['He was skittish and miserable.', ['was skittish and miserable']],
    ['\u201cI was angry,\u201d she said.', []],
    ['\u201cI was over the moon,\u201d she said. He was over the moon.', ['was over the moon']], // find-more entries too
  ];
  for (const [text, expected] of rows) assert.deepEqual(keysOf(fn('tellingFindings')(text)), expected, text);
});

test('crutch words: five uses or more at twice the usual rate, forms counted together', () => {
  const filler = Array(200).fill('quiet').join(' ');
  const text = `${filler} look looked looks looking stared. She looked.`;
  const summary = plain(fn('crutchSummary')(text));
  // 207 words; looked 5 uses = 24 per 1,000 >= 2 x 2.819; stared once.
  assert.deepEqual(summary, { total: 1, items: { looked: 5 }, forms: { looked: ['look', 'looked', 'looks', 'looking'] }, words: 207 });
  assert.equal(plain(fn('crutchFindings')(text)).length, 5);
  assert.deepEqual(plain(fn('crutchSummary')(`${filler} looked looked looked looked`)).total, 0, 'four uses');
});

test('crutch words: a word met less than once in 4,000 words, or the determiner some, is no crutch', () => {
  const rows = [
    // 30,006 words: six uses of instantly are 0.2 per 1,000, over twice its usual 0.05 but too rare to notice.
    [`${Array(30000).fill('quiet').join(' ')} instantly instantly instantly instantly instantly instantly`, {}],
    // 20,006 words: the same six uses are 0.3 per 1,000.
    [`${Array(20000).fill('quiet').join(' ')} instantly instantly instantly instantly instantly instantly`, { instantly: 6 }],
    // "Some days elapsed": some as a determiner, at any rate.
    [`${Array(100).fill('quiet').join(' ')} some days some souls some form some men some ships`, {}],
  ];
  for (const [text, items] of rows) assert.deepEqual(plain(fn('crutchSummary')(text)).items, items, text.slice(-60));
});

test('weak constructions in the narration: there was, began to; not before a negative or a possessive', () => {
  const rows = [
    ['There was a knock.', ['there was']],
    ['There was no answer.', []],
    ['She began to run.', ['began to']],
    ['She began to the north.', []],
    ['There\u2019s a man outside.', ['there\u2019s']],
    ['There had been nothing.', []],
    ['They will start to end it.', []],
    ['\u201cThere was a sort of satisfaction in it,\u201d said Harriet. There was a knock.', ['there was']], // narration only
  ];
  for (const [text, expected] of rows) assert.deepEqual(keysOf(fn('weakFindings')(text)), expected, text);
});
