'use strict';
// The questions after an ignore and other cards' steps, the pure parts: the
// sentence "Not a slip?" would send (its ends, closing quotes and brackets,
// its limit), what it posts, the word "Your own word?" would add, the
// Glossary with it, the writer's answers about lines, and how the bar names
// other cards' places.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage([
  'ext/stats.js', 'ext/util.js', 'ext/prose-analysis.js', 'ext/prose-scopes.js', 'ext/site.js', 'ext/prose-report.js', 'ext/findings.js',
]);
const fn = (name) => page.get(name);

// The sentence around the first place of `words` in `text`.
function sentenceAround(text, words) {
  const start = text.indexOf(words);
  return fn('grammarSentence')(text, start, start + words.length);
}

test('the sentence sent: from the end before the finding to the end after it, within its paragraph', () => {
  const cases = [
    ['It rained. Me and him was late. Then we ran.', 'him was', 'Me and him was late.'],
    ['“Go home!” she said. Them was the days.', 'Them was', 'Them was the days.'],
    ['He left (after the storm.) The boats was gone? Yes.', 'boats was', 'The boats was gone?'],
    ['She waited\u2026 the letters was unopened', 'letters was', 'the letters was unopened'],
    ['First line.\nA second paragraph where they was wrong. More.', 'they was', 'A second paragraph where they was wrong.'],
    ['Who knows?” he asked, and they was gone.” Next.', 'they was', 'he asked, and they was gone.”'],
    ['One. Two is it!!! Three.', 'is it', 'Two is it!!!'],
  ];
  for (const [text, words, expected] of cases) assert.equal(sentenceAround(text, words), expected, text);
  // Cut at 1,000 characters: a finding past the cut sends nothing.
  const long = `${'word '.repeat(300)}they was here.`;
  assert.equal(sentenceAround(long, 'they was'), null);
  assert.equal(sentenceAround(`${'word '.repeat(100)}they was here.`, 'they was').length, 514);
});

test('a finding in a character\'s line of dialogue is in dialogue; narration is not', () => {
  const text = '“Me and him was late,” she said. Me and him was late.';
  const ranges = fn('proseDialogueRanges')(text);
  assert.equal(fn('inDialogue')(ranges, text.indexOf('him')), true);
  assert.equal(fn('inDialogue')(ranges, text.lastIndexOf('him')), false);
});

test('"Send it" posts exactly the report\'s keys', () => {
  assert.deepEqual(plain(fn('grammarSendBody')('HE_VERB_AGR', 'Me and him was late.', 'him was', '6.6.0')), {
    action: 'send', check: 'grammar', rule: 'HE_VERB_AGR', sentence: 'Me and him was late.', word: 'him was', app: 'desktop', version: '6.6.0',
  });
});

test('the word "Your own word?" offers, and the Glossary with it', () => {
  const glossary = [{ word: 'Vellmoor', def: '', accepted: false, also: [] }];
  const cases = [
    ['  Quennick ', 'Quennick'], ['vellmoor', null], ['VELLMOOR', null], ['', null], ['   ', null],
    ['1984', null], ['x'.repeat(60), 'x'.repeat(60)], ['x'.repeat(61), null],
  ];
  for (const [raw, expected] of cases) assert.equal(fn('spellOwnWordOf')(raw, glossary), expected, JSON.stringify(raw));

  const added = fn('glossaryWithWord')(glossary, 'Quennick');
  assert.deepEqual(plain(added[1]), { word: 'Quennick', def: '', accepted: false, also: [] });
  const meant = fn('glossaryWithWord')(added, 'quennick', 'a river spirit');
  assert.deepEqual(plain(meant[1]), { word: 'Quennick', def: 'a river spirit', accepted: true, also: [] });
  assert.equal(meant.length, 2);
  const full = Array.from({ length: 500 }, (_, i) => ({ word: `w${i}`, def: '' }));
  assert.equal(fn('glossaryWithWord')(full, 'Quennick'), null);
  assert.equal(fn('glossaryMeaningOf')(`  ${'m'.repeat(600)}  `).length, 500);
});

test('the writer\'s answers about a line: theirs moves it to the end, not theirs keeps the last ten names', () => {
  const links = fn('linksWithAnswer');
  let l = links({ aliases: { Mara: ['M'] } }, 'Mara', 'l1', true);
  l = links(l, 'Ansel', 'l2', true);
  assert.deepEqual(plain(l.said), { l1: 'Mara', l2: 'Ansel' });
  l = links(l, 'Ansel', 'l1', false); // not Mara's line said by Ansel: Mara's answer stays
  assert.deepEqual(plain(l.said), { l1: 'Mara', l2: 'Ansel' });
  l = links(l, 'Mara', 'l1', false);
  assert.deepEqual(plain(l.said), { l2: 'Ansel' });
  assert.deepEqual(plain(l.notSaid), { l1: ['Ansel', 'Mara'] });
  l = links(l, 'Mara', 'l1', true);
  assert.deepEqual(plain(l.notSaid), { l1: ['Ansel'] });
  assert.deepEqual(Object.keys(l.said), ['l2', 'l1']);
  assert.deepEqual(plain(l.aliases), { Mara: ['M'] });
  for (let i = 0; i < 12; i++) l = links(l, `N${i}`, 'l3', false);
  assert.deepEqual(plain(l.notSaid.l3), ['N2', 'N3', 'N4', 'N5', 'N6', 'N7', 'N8', 'N9', 'N10', 'N11']);
  let many = {};
  for (let i = 0; i < 1005; i++) many = links(many, 'Mara', `c${i}`, true);
  assert.equal(Object.keys(many.said).length, 1000);
  assert.equal(Object.keys(many.said)[0], 'c5');
});

test('other cards\' places are named their own way', () => {
  const named = fn('otherCardNamed');
  const facts = { word: 'grey', chapter: 'Chapter 2', sheet: 'Mara', lines: 'Mara', mention: { name: 'Mara', label: 'Chapter 3' } };
  const cases = [
    ['looks', { name: 'Mara', what: 'eyes', value: 'grey' }, { title: 'Mara\u2019s eyes: grey', label: 'Chapter 2', note: '' }],
    ['looks', { name: 'Mara', what: 'build', value: 'tall' }, { title: 'Mara: tall', label: 'Chapter 2', note: '' }],
    ['places', {}, { title: 'grey', label: 'Chapter 2', note: '' }],
    ['notes', {}, { title: 'Note to self', label: 'Chapter 2', note: '' }],
    ['comments', { author: 'Ed', comment: 'Check this.' }, { title: 'Comment from Ed', label: 'Check this.', note: '' }],
    ['comments', { comment: `${'a'.repeat(117)}   ${'b'.repeat(10)}` }, { title: 'Comment', label: `${'a'.repeat(117)}\u2026`, note: '' }],
    ['lines', { note: 'Likely hers' }, { title: 'Mara\u2019s lines', label: 'grey', note: 'Likely hers' }],
    ['mentions', {}, { title: 'Mara in Chapter 3', label: 'Mentioned here', note: '' }],
  ];
  for (const [check, place, expected] of cases) assert.deepEqual(plain(named(check, place, facts)), expected, check);
  assert.equal(named('adverbs', {}, facts), null);
  assert.equal(fn('commentShown')('x'.repeat(120)), 'x'.repeat(120));
});
