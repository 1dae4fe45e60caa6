'use strict';
// The one word rule, case by case. Each expected count is worked out by hand:
// Han, Hiragana and Katakana characters stand alone; the text splits on the
// listed white space and on en and em dashes; a piece counts when it holds a
// letter or a number.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/util.js']);
const countManuscriptWords = page.get('countManuscriptWords');

const cases = [
  ['empty text', '', 0],
  ['plain words and repeated spaces', 'one two   three', 3],
  ['line breaks between paragraphs', 'One.\nTwo.\r\nThree.', 3],

  // dashes, hyphens, slashes, apostrophes
  ['two words joined by an em dash', 'well\u2014known', 2],
  ['two words joined by an en dash', 'pages 10\u201312', 3],
  ['a run of em dashes is one split', 'yes\u2014\u2014no', 2],
  ['a spaced hyphen is no word', 'well - known', 2],
  ['a hyphenated word', 'mother-in-law', 1],
  ['a double hyphen inside stays one piece', 'wait--what', 1],
  ['other dashes do not split', 'a\u2012b a\u2015b a\u2212b', 3],
  ['a slash keeps words together', 'and/or either/or', 2],
  ['a straight apostrophe', "don't stop", 2],
  ['a typographic apostrophe', 'writer\u2019s block', 2],
  ['quotes around a word', '"Hello," she said.', 3],
  ['a lone em dash', '\u2014', 0],
  ['an ellipsis character', '\u2026', 0],
  ['dots and dashes only', '... -- ***', 0],

  // numbers, URLs, e-mail addresses
  ['a year in digits', '1984', 1],
  ['a decimal and a grouped number', '3.14 1,000,000', 2],
  ['a percentage and a price', '10% $5', 2],
  ['a superscript number', '\u00b2', 1],
  ['a Roman numeral character', '\u216b', 1],
  ['a URL is one word', 'see https://example.com/a-b?x=1 now', 3],
  ['an e-mail address is one word', 'write to ann@example.com today', 4],
  ['a hashtag and a handle', '#amwriting @quill', 2],

  // emoji and symbols
  ['an emoji alone', '\u{1f600}', 0],
  ['an emoji with a skin tone', '\u{1f44d}\u{1f3fd}', 0],
  ['a family emoji joined by zero-width joiners', '\u{1f468}\u200d\u{1f469}\u200d\u{1f467}', 0],
  ['an emoji between letters', 'A\u{1f600}B', 1],
  ['a keycap digit holds a number', '1\ufe0f\u20e3', 1],
  ['symbols alone', '\u2605 \u00a9 \u2192 + =', 0],

  // zero-width characters do not split and are no words
  ['a zero-width space inside a word', 'foo\u200bbar', 1],
  ['a zero-width non-joiner inside a word', 'foo\u200cbar', 1],
  ['a word joiner inside a word', 'foo\u2060bar', 1],
  ['a zero-width space alone', '\u200b', 0],
  ['a Mongolian vowel separator does not split', 'a\u180eb', 1],
  ['next line (U+0085) does not split', 'a\u0085b', 1],

  // CJK: a word per character
  ['two Han characters and an ideographic full stop', '\u6f22\u5b57\u3002', 2],
  ['Han and Hiragana mixed', '\u65e5\u672c\u8a9e\u3092\u8a71\u3059', 6],
  ['Katakana', '\u30ab\u30bf\u30ab\u30ca', 4],
  ['half-width Katakana', '\uff76\uff80\uff76\uff85', 4],
  ['a prolonged sound mark is a letter of its own', '\u30e9\u30fc\u30e1\u30f3', 4],
  ['a Katakana middle dot is punctuation', '\u30ab\u30bf\u30fb\u30ab\u30ca', 4],
  ['a half-width voiced mark is a letter of its own', '\uff76\uff9e', 2],
  ['a combining voiced mark is no word', '\u304b\u3099', 1],
  ['the iteration mark is Han', '\u4eba\u3005', 2],
  ['the ideographic zero is Han', '\u4e8c\u3007\u4e8c\u56db\u5e74', 5],
  ['extension B characters, one word each (surrogate pairs)', '\u{20000}\u{20001}', 2],
  ['an extension C character', '\u{2a700}', 1],
  ['compatibility ideographs', '\uf900\u{2f800}', 2],
  ['a Kangxi radical is a symbol, no word', '\u2f00', 0],
  ['a squared Katakana sign is a symbol, no word', '\u3300', 0],
  ['Latin around Han', 'abc\u6f22def', 3],
  ['Latin then Han', 'Tokyo\u6771\u4eac', 3],
  ['Han words split by ideographic spaces', '\u6f22\u3000\u5b57', 2],

  // other scripts
  ['Korean counts by its spaces', '\uc548\ub155\ud558\uc138\uc694 \uc138\uacc4', 2],
  ['Thai without spaces is one word', '\u0e20\u0e32\u0e29\u0e32\u0e44\u0e17\u0e22\u0e07\u0e48\u0e32\u0e22', 1],
  ['Thai with a space is two', '\u0e20\u0e32\u0e29\u0e32\u0e44\u0e17\u0e22 \u0e07\u0e48\u0e32\u0e22', 2],
  ['Cyrillic and Greek', '\u041f\u0440\u0438\u0432\u0435\u0442 \u03ba\u03cc\u03c3\u03bc\u03b5', 2],
  ['Arabic', '\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645', 2],
  ['accents, composed and combining', 'caf\u00e9 cafe\u0301', 2],

  // broken text
  ['a lone surrogate between letters', 'a\ud800b', 1],
  ['a lone surrogate alone', '\ud800', 0],
];

for (const [name, text, expected] of cases) {
  test(`word rule: ${name}`, () => {
    assert.equal(countManuscriptWords(text), expected);
  });
}

test('every listed white space character splits words', () => {
  const spaces = ['\t', '\n', '\v', '\f', '\r', ' ', '\u00a0', '\u1680',
    '\u2000', '\u2001', '\u2002', '\u2003', '\u2004', '\u2005', '\u2006', '\u2007', '\u2008', '\u2009', '\u200a',
    '\u2028', '\u2029', '\u202f', '\u205f', '\u3000', '\ufeff'];
  for (const space of spaces) {
    const code = 'U+' + space.codePointAt(0).toString(16).toUpperCase().padStart(4, '0');
    assert.equal(countManuscriptWords(`alpha${space}beta`), 2, code);
    assert.equal(countManuscriptWords(space), 0, code + ' alone');
  }
});

test('anything that is not text counts no words', () => {
  for (const value of [null, undefined, 42, {}]) assert.equal(countManuscriptWords(value), 0);
});

// The rule as a pattern, as it was first written: the one-pass counter must
// find exactly the words it finds, at the same places.
const CJK = '\\p{Script=Han}\\p{Script=Hiragana}\\p{Script=Katakana}';
const SEPARATORS = '\\t\\n\\v\\f\\r \\u00A0\\u1680\\u2000-\\u200A\\u2028\\u2029\\u202F\\u205F\\u3000\\uFEFF\\u2013\\u2014';
function wordsByPattern(text) {
  const piece = new RegExp(`[${CJK}]|[^${SEPARATORS}${CJK}]+`, 'gu');
  const words = [];
  for (const m of text.matchAll(piece)) if (/[\p{L}\p{N}]/u.test(m[0])) words.push([m.index, m.index + m[0].length]);
  return words;
}

const manuscriptWordStarts = page.get('manuscriptWordStarts');
function wordsByRule(text) {
  const ends = [];
  const starts = Array.from(manuscriptWordStarts(text, ends));
  assert.equal(countManuscriptWords(text), starts.length, 'the count and the word starts agree');
  return starts.map((start, i) => [start, ends[i]]);
}

test('the one-pass rule finds the pattern’s words for every code point', () => {
  // Each character inside a word, doubled, before Han and after a lone
  // surrogate; compared a block at a time and, where a block differs,
  // character by character.
  const around = (c) => `a${c}b ${c}${c}\u4e00 \ud800${c}`;
  for (let block = 0; block < 0x110000; block += 0x1000) {
    const chars = [];
    for (let code = block; code < block + 0x1000; code++) chars.push(String.fromCodePoint(code));
    const text = chars.map(around).join(' ');
    if (JSON.stringify(wordsByRule(text)) === JSON.stringify(wordsByPattern(text))) continue;
    for (const c of chars) {
      const code = 'U+' + c.codePointAt(0).toString(16).toUpperCase();
      assert.deepEqual(wordsByRule(around(c)), wordsByPattern(around(c)), code);
    }
  }
});

test('the one-pass rule finds the pattern’s words in mixed scripts and broken text', () => {
  const pools = [
    'abcdefghijklmnopqrstuvwxyzABCXYZ', '0123456789', '.,;:!?\'"()[]-/_&*…‘’“”',
    '\t\n\v\f\r \u00a0\u1680\u2000\u2005\u200a\u2028\u2029\u202f\u205f\u3000\ufeff\u2013\u2014',
    '日本語漢字〇々', 'ひらがなゝゞ', 'カタカナーヽ・', '\u0301\u0308\u200b\u200d',
    'Привет κόσμε مرحبا שלום हिन्दी ไทย한국어', '😀👍🏽🈀𠀀𝔸𝟘\u{1F1E6}\u{1F1E8}',
    '\ud800\udbff\udc00\udfff',
  ].map((pool) => Array.from(pool));
  let state = 7;
  const random = (n) => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state % n;
  };
  for (let round = 0; round < 200; round++) {
    let text = '';
    for (let i = 0; i < 400; i++) {
      const pool = pools[random(pools.length)];
      text += pool[random(pool.length)];
    }
    assert.deepEqual(wordsByRule(text), wordsByPattern(text), JSON.stringify(text));
  }
});
