'use strict';
// The checks' text model: words by the counting core's rule, sentences,
// dialogue ranges and the narration, speech tags, paragraph codes, and the
// kept answers. Expected values are worked out by hand from the rules.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');
const { timed, LINEAR_BOUND_MS } = require('./fixtures/readers.js');

const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-analysis.js']);
const fn = (name) => page.get(name);

test('word starts are the counting core\'s words, a line at a time and for the whole book', () => {
  const texts = [
    '', 'one two   three', 'well\u2014known yes\u2014\u2014no', '\u2014 * ...', '\u4e2d\u6587 words',
    'mother-in-law and/or don\u2019t', 'A\u{1f600}B \u{1f600}', 'Line one.\nLine two\n\n  \nLast, line\u2026',
    '"Hello," she said.\u2003Then\u00a0left.', 'foo\u200bbar 3.14 #tag',
  ];
  for (const text of texts) {
    const starts = plain(fn('manuscriptWordStarts')(text));
    assert.equal(starts.length, fn('countManuscriptWords')(text), JSON.stringify(text));
    assert.equal(fn('countWords')(text), starts.length, JSON.stringify(text));
    assert.deepEqual(plain(fn('bookWordStarts')(text)), starts, JSON.stringify(text));
  }
  assert.deepEqual(plain(fn('manuscriptWordStarts')('well\u2014I see')), [0, 5, 7]);
  assert.deepEqual(plain(fn('bookWordStarts')('ab cd\nef')), [0, 3, 6]);
});

test('prose words, snippets, count maps and reading time', () => {
  assert.deepEqual(plain(fn('proseWords')('That\u2019s Zo\u00eb\'s co-op, 42 "ok"')), ['That\u2019s', 'Zo\u00eb\'s', 'co', 'op', 'ok']);
  assert.equal(fn('snippet')('  one two three '), 'one two three');
  assert.equal(fn('snippet')('a b c d e f g h i j'), 'a b c d e f g h\u2026');
  assert.equal(fn('snippet')('a b c d', 3), 'a b c\u2026');
  const counts = fn('countMap')();
  for (const w of ['constructor', '__proto__', 'toString', 'constructor']) fn('bump')(counts, w);
  assert.deepEqual(Object.entries(counts), [['constructor', 2], ['__proto__', 1], ['toString', 1]]);
  const cases = [[0, '1 min'], [130, '1 min'], [390, '2 min'], [260 * 59, '59 min'], [260 * 60, '1 h'],
    [260 * 61, '1 h 1 min'], [260 * 150, '2 h 30 min'], [260 * 180, '3 h']];
  for (const [words, text] of cases) assert.equal(fn('readingTimeText')(words), text, String(words));
});

test('paragraphs: spans of non-blank lines, and trimmed pieces for counting', () => {
  assert.deepEqual(plain(fn('paragraphSpans')('One.\n\n  \n Two \nThree')), [
    { start: 0, end: 4, text: 'One.' }, { start: 9, end: 14, text: ' Two ' }, { start: 15, end: 20, text: 'Three' },
  ]);
  assert.deepEqual(plain(fn('splitParagraphs')('\n One \n\n\nTwo\n')), ['One', 'Two']);
});

test('sentences end at stops (or a stop and a dash before a capital), except after titles and initials and before small letters', () => {
  const cases = [
    ['a title', 'Mr. Browning left. He sat down.', ['Mr. Browning left.', 'He sat down.']],
    ['titles in a row', 'Dr. and Mrs. Lee came. Prof. Hill too.', ['Dr. and Mrs. Lee came.', 'Prof. Hill too.']],
    ['a title is a whole word', 'He saw Mr. Smith. Then Dr.Who. Sr. Ann left.', ['He saw Mr. Smith.', 'Then Dr.Who.', 'Sr. Ann left.']],
    ['a word ending like a title', 'It was a fair. Then gone.', ['It was a fair.', 'Then gone.']],
    ['initials', 'J. R. Hartley wrote. It sold.', ['J. R. Hartley wrote.', 'It sold.']],
    ['the letter I is no initial', 'So did I. Then we left.', ['So did I.', 'Then we left.']],
    ['an initial after a quote', '"A. Jones," he read. Yes.', ['"A. Jones," he read.', 'Yes.']],
    ['a stop inside a closing quote', '\u201cStop!\u201d She ran. \u2018Go.\u2019 He went.', ['\u201cStop!\u201d', 'She ran.', '\u2018Go.\u2019', 'He went.']],
    ['a small letter after the stop goes on', '\u201cStop!\u201d she said. Then nothing.', ['\u201cStop!\u201d she said.', 'Then nothing.']],
    ['an ellipsis ends a sentence', 'He saw it... Then left.', ['He saw it...', 'Then left.']],
    ['an ellipsis before a small letter goes on', 'Wait... she said. No.', ['Wait... she said.', 'No.']],
    ['runs of marks', 'What?! Really?? Yes.', ['What?!', 'Really??', 'Yes.']],
    ['a bracket after the stop', '(He left.) She stayed.', ['(He left.)', 'She stayed.']],
    ['a stop inside a word is no end', 'Pi is 3.14 or so. Fine', ['Pi is 3.14 or so.', 'Fine']],
    ['the rest after the last stop', 'One. two words', ['One. two words']],
    ['a stop and a dash before a capital', 'It came.\u2014Miss Taylor married. Why?\u2014No! Stop!\u2014\u201cGo.\u201d',
      ['It came.\u2014', 'Miss Taylor married.', 'Why?\u2014', 'No!', 'Stop!\u2014', '\u201cGo.\u201d']],
    ['a stop and a dash before a small letter goes on', 'So it was.\u2014or not. Mr.\u2014Lee came.', ['So it was.\u2014or not.', 'Mr.\u2014Lee came.']],
  ];
  for (const [name, text, expected] of cases) {
    assert.deepEqual(plain(fn('sentenceSpans')(text)).map((s) => s.text), expected, name);
    assert.equal(fn('countSentences')(text), expected.length, name);
  }
});

test('sentence offsets are the trimmed text\'s, line by line, each with its paragraph\'s start', () => {
  const text = '  One.  Two!\nThree?  ';
  assert.deepEqual(plain(fn('sentenceSpans')(text)), [
    { start: 2, end: 6, text: 'One.', paragraph: 0 },
    { start: 8, end: 12, text: 'Two!', paragraph: 0 },
    { start: 13, end: 19, text: 'Three?', paragraph: 13 },
  ]);
});

test('a capital opens a sentence after a stop, a quote, a dash, a colon, an ellipsis or a line break', () => {
  const at = (text, word) => fn('atSentenceStart')(text, text.indexOf(word));
  assert.equal(at('Anna came', 'Anna'), true);
  assert.equal(at('He left. Anna came', 'Anna'), true);
  assert.equal(at('He left.\n  Anna came', 'Anna'), true);
  assert.equal(at('\u201cGo,\u201d Anna said', 'Anna'), true);
  assert.equal(at('He said\u2014Anna came', 'Anna'), true);
  assert.equal(at('This: Anna came', 'Anna'), true);
  assert.equal(at('Then\u2026 Anna came', 'Anna'), true);
  assert.equal(at('and Anna came', 'Anna'), false);
  assert.equal(at('He met Mr. Anna Lee', 'Anna'), false);
  assert.equal(at('He met Dr.  Anna Lee', 'Anna'), false);
});

// [text, the ranges' texts with kind, curly, open and cont]
const DIALOGUE = [
  ['a speech over three paragraphs, only the last closed',
    '\u201cOne.\n\u201cTwo.\n\u201cThree,\u201d he said. Then he left.',
    [['\u201cOne.', 'double', true, true, false], ['\u201cTwo.', 'double', true, true, false], ['\u201cThree,\u201d', 'double', true, false, false]]],
  ['opened curly, closed straight before a tag', '\u201cHello there" he said.', [['\u201cHello there"', 'double', true, false, false]]],
  ['straight double quotes', 'She said "yes" and "no."', [['"yes"', 'double', false, false, false], ['"no."', 'double', false, false, false]]],
  ['opened straight, closed curly', 'Then "wait\u201d, he said.', [['"wait\u201d', 'double', false, false, false]]],
  ['a speech carried over', 'and then we ran.\u201d He stopped.', [['and then we ran.\u201d', 'double', true, false, true]]],
  ['apostrophes and elisions are no dialogue', "don't stop, the boys' room, 'em and 'Tis and 'twas and rock 'n' roll", []],
  ['a tag after the closing mark', "'Stop' Anna said.", [["'Stop'", 'single', false, false, false]]],
  ['a comma and a tag after the closing mark', "'Stop', said Anna.", [["'Stop'", 'single', false, false, false]]],
  ['single quotes with an apostrophe inside', "'Come here, it's late,' she said, 'and sit.'",
    [["'Come here, it's late,'", 'single', false, false, false], ["'and sit.'", 'single', false, false, false]]],
  ['double quotes inside a single-quoted line belong to it', '\'I told him "no," didn\'t I?\' she asked.',
    [['\'I told him "no," didn\'t I?\'', 'single', false, false, false]]],
  ['curly single quotes', '\u2018Go on,\u2019 he said. He didn\u2019t.', [['\u2018Go on,\u2019', 'single', true, false, false]]],
  ['a single-quoted speech running on into the next paragraph', "'I was going to say\n'and then he left.'",
    [["'I was going to say", 'single', false, true, false], ["'and then he left.'", 'single', false, false, false]]],
  ['an unclosed single quote with no speech after it is an apostrophe', "'Twas the night. 'Where now\nHe left.", []],
  ['an unclosed double quote runs to the paragraph end', 'He said "wait for me\nShe left.', [['"wait for me', 'double', false, true, false]]],
  ['a lone double quote before a space opens nothing', 'The " sign.', []],
];

test('dialogue ranges: double and single quotes, carried over, left open, nested', () => {
  for (const [name, text, expected] of DIALOGUE) {
    const got = plain(fn('dialogueQuotes')(text).ranges).map((r) => [text.slice(r.start, r.end), r.kind, r.curly, r.open === true, r.cont === true]);
    assert.deepEqual(got, expected, name);
  }
});

test('a paragraph full of apostrophes stays linear', () => {
  const line = "'Tis the cat's toy and the dog's bone, isn't it, o' course, ".repeat(4000);
  const ms = timed(() => fn('dialogueQuotes')(line + "\n'Right,' she said."));
  assert.ok(ms < LINEAR_BOUND_MS, `took ${ms} ms`);
});

test('the dialogue style, counts and curliness', () => {
  assert.deepEqual(plain(fn('dialogueQuotes')('No one talks here.')), { ranges: [], style: null, doubles: 0, singles: 0, curly: false });
  const uk = plain(fn('dialogueQuotes')("\u2018Yes,\u2019 she said. 'No,' he said. \"Why?\" they asked."));
  assert.deepEqual([uk.style, uk.doubles, uk.singles, uk.curly], ['single', 1, 2, true]);
  const us = plain(fn('dialogueQuotes')('"Yes," she said. \u201cNo.\u201d'));
  assert.deepEqual([us.style, us.doubles, us.singles, us.curly], ['double', 2, 0, true]);
});

test('the narration blanks the dialogue and keeps every position', () => {
  const text = '\u201cHello,\u201d she said.\nHe nodded. "Bye."';
  const narration = fn('withoutDialogue')(text);
  assert.equal(narration.length, text.length);
  assert.equal(narration, '         she said.\nHe nodded.       ');
  assert.equal(fn('withoutDialogue')('No dialogue.'), 'No dialogue.');
  assert.equal(fn('blankRanges')('abcdef\nghij', [{ start: 4, end: 9 }, { start: -3, end: 1 }, { start: 2, end: 5 }, { start: 8, end: 8 }]),
    ' b    \n  ij');
  assert.equal(fn('spokenText')(text, plain(fn('dialogueQuotes')(text).ranges)[0]), 'Hello,');
});

test('the dialogue share counts the spoken words without their marks', () => {
  const text = '"One two three," she said. "Four."';
  assert.deepEqual(plain(fn('computeDialogueRatio')(text, 6)), {
    dialogueWordCount: 4, narrativeWordCount: 2, dialoguePct: 4 / 6 * 100, narrativePct: 2 / 6 * 100, quoteSpanCount: 2,
  });
  assert.deepEqual(plain(fn('computeDialogueRatio')(text, 3)).dialogueWordCount, 3);
  assert.deepEqual(plain(fn('computeDialogueRatio')('', 0)), {
    dialogueWordCount: 0, narrativeWordCount: 0, dialoguePct: 0, narrativePct: 0, quoteSpanCount: 0,
  });
});

test('speech tags after a closing quote', () => {
  const cases = [
    [' she said.', true, true], [' said Anna', true, true], [' Anna asked', true, true], [' said the boy', true, true],
    ['\u00a0whispered he', true, true], [' he laughed', false, false], [' then he said', false, false],
    ['she said', false, false], [' the old woman asked', false, true], [' the man replied', false, true],
    [' his tall thin friend muttered', false, true], [' the dog wagged', false, false], [' the dog barked', false, true],
  ];
  for (const [after, tag, wide] of cases) {
    assert.equal(fn('isTagAfter')('"Hi,"' + after, 5), tag, after);
    assert.equal(fn('isTagAfterWide')('"Hi,"' + after, 5), wide, after);
  }
});

test('paragraph codes are the 32-bit FNV-1a hash of the UTF-16 units in base 36', () => {
  // FNV-1a: basis 0x811c9dc5, prime 0x01000193; "a" gives 0xe40c292c (the published vector).
  const cases = [
    ['', 'ztntfp'], // 0x811c9dc5
    ['a', '1r9wi7g'], // 0xe40c292c
    ['hello', 'm3bicr'], // 0x4f9f2cab
    ['caf\u00e9', 'e5rkos'], // 0x3308be7c: é is one unit, 0x00e9
    ['Na\u00efve r\u00e9sum\u00e9', '3hqelb'], // 0x0c96695f
    ['\u{1f58b} pen', '51pbg6'], // 0x1230db36: the pen is two units, 0xd83d 0xdd8b
  ];
  for (const [text, code] of cases) assert.equal(fn('paragraphCode')(text), code, JSON.stringify(text));
});

test('a line memo keeps two generations and empties with the rules', () => {
  const calls = [];
  const memo = fn('paragraphMemo')((line) => {
    calls.push(line);
    return line.length;
  }, 2);
  for (const line of ['a', 'bb', 'a', 'ccc', 'a', 'dddd', 'bb']) memo(line);
  // a, bb computed; a kept; ccc turns the map over (old: a, bb); a found in the old
  // map and kept again; dddd turns it over (old: ccc, a); bb was in neither.
  assert.deepEqual(calls, ['a', 'bb', 'ccc', 'dddd', 'bb']);
  fn('proseResetMemos')();
  memo('a');
  assert.equal(calls.at(-1), 'a');
});

test('kept answers: the last two texts and settings, lists handed out as copies', () => {
  let runs = 0;
  const kept = fn('keptAnswers')((text, n) => {
    runs++;
    return [text, n];
  }, (n) => String(n));
  const first = kept('book', 1);
  first.push('changed');
  assert.deepEqual(plain(kept('book', 1)), ['book', 1]);
  kept('book', 2);
  kept('other', 1);
  assert.equal(runs, 3);
  kept('book', 1); // pushed out by the two after it
  assert.equal(runs, 4);
});

test('own strings are equal copies', () => {
  const long = 'x'.repeat(50) + 'the paragraph we keep' + 'y'.repeat(50);
  const slice = long.slice(50, 71);
  assert.equal(fn('ownString')(slice), slice);
  assert.deepEqual(plain(fn('ownCopy')({ a: [slice, 1], b: null })), { a: [slice, 1], b: null });
});
