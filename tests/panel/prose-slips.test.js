'use strict';
// Proofing slips: each kind of unfinished sentence with a text that hits it
// and one that does not, doubled words with each exemption, doubled marks,
// and duplicate paragraphs grouped by code and then by text.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js']);
const fn = (name) => page.get(name);
const slips = (text, opts = {}) => plain(fn('unfinishedFindings')(text, opts)).map((f) => [f.keys[0], text.slice(f.start, f.end)]);

test('unfinished: every kind hits, and its look-alikes do not', () => {
  const rows = [
    ['She walked slowly to the old door and stopped\nThen she left.', [['no-stop', 'stopped']]],
    ['A quiet morning in May\nThen she left.', []], // short, no marks: looks like a heading
    ['Chapter Three\nShe left.', []],
    ['And then she left\nShe was gone.', [['no-stop', 'left']]], // looks like a sentence
    ['Dear Sir,\n\u201cHello,\u201d she said.', []],
    ['She said,\n\u201cHello.\u201d', []], // a lead-in to speech
    ['She walked to the\ndoor and stopped.', [['mid-break', 'the']]],
    ['It ended.\nthen she left.', [['lowercase', 'then']]],
    ['It ended. then she left.', [['lowercase', 'then']]],
    ['Where was she? he wondered.', []],
    ['We met at 5 a.m. and left. He saw e.g. the dog.', []],
    ['Mr. and Mrs. Smith came. Richard III. whales swam.', []],
    ['He came J. and left.', []],
    ['it\u2019ll work She turned to go.', [['missing-stop', 'She']]],
    ['We thank the Lord for He is good and He gave us bread.', []],
    ['\u201cCome here, she said.', [['open-quote', '\u201cCome']]],
    ['\u201cCome here,\u201d she said.\u201d', [['stray-close', '\u201d']]],
    ['She left (for good.', [['open-bracket', '(for']]],
    ['She left) for good.', [['stray-bracket', ')']]],
    ['a) the first item.', []],
  ];
  for (const [text, expected] of rows) assert.deepEqual(slips(text), expected, text);
});

test('a speech running on into the next paragraph is no open quote; the last paragraph\'s end is never judged', () => {
  assert.deepEqual(slips('\u201cFirst part of the speech.\n\u201cAnd the rest,\u201d she said.'), []);
  assert.deepEqual(slips('She left.\nAnd then she was gone'), [], 'the last paragraph may be the one being typed');
  assert.deepEqual(slips('She left.\nAnd then (she was gone'), [['open-bracket', '(she']]);
});

test('a speech carried over a quoted verse or letter is closed where it ends, and verse lines run into one paragraph reopen their quote', () => {
  const verseInSpeech = '"I can only recollect the first stanza; and there are several.\n'
    + 'Kitty, a fair but frozen maid, Kindled a flame I yet deplore.\n'
    + 'And that is all that I can recollect of it. But I think, my dear, you said you had got it."\nShe smiled.';
  assert.deepEqual(slips(verseInSpeech), []);
  const curly = '\u201cThe lines run so:\nThe moon was bright.\nAnd that is all.\u201d\nShe smiled.';
  assert.deepEqual(slips(curly), []);
  // With no paragraph closing the speech, the quote is still never closed.
  assert.deepEqual(slips('"I can only recollect the first stanza.\nKitty, a fair but frozen maid.\nShe smiled.'),
    [['open-quote', '"I']]);
  assert.deepEqual(slips('"For when a lady\'s in the case, "You know all other things give place."\nShe smiled.'), []);
  assert.deepEqual(slips('"Go home, he said. "Now!"\nShe smiled.'), [['open-quote', '"Go']]);
  // A verse line quoted on its own between the halves of a sentence.
  assert.deepEqual(slips('unless it were like Cowper and his fire at twilight,\n"Myself creating what I saw,"\nbrought him yet stronger suspicion.'), []);
  // A quoted letter printed without its closing mark runs on into its close; before anything else it is left open.
  const letter = '"If I made myself intelligible yesterday, this letter will be expected.';
  assert.deepEqual(slips(`${letter}\nYour obliged and affectionate Son,\nF. C. W. C.`), []);
  assert.deepEqual(slips(`${letter}\nShe read it twice.`), [['open-quote', '"If']]);
  assert.deepEqual(slips(`${letter}\nLove makes fools of us all.\nShe read it twice.`), [['open-quote', '"If']]);
});

test('verse: three italic lines, or lines that rhyme, are left alone; the same in roman are flagged', () => {
  const known = { headingsKnown: true, headings: [] };
  const verse = 'Over the hills we went\nUnder the waves we sail\nAcross the wide land we roam\nShe sang.';
  const italic = [{ start: 0, end: verse.indexOf('She') - 1 }];
  assert.deepEqual(slips(verse, { ...known, italic }), []);
  assert.equal(slips(verse, known).filter(([k]) => k === 'no-stop').length, 3);
  const rhymes = 'The moon was bright at night\nThe stars were all in sight\nThe lamp gave little light\nShe slept.';
  assert.deepEqual(slips(rhymes, known), []);
});

test('known headings: a paragraph the editor names a heading, and not-a-sentence lines', () => {
  assert.deepEqual(slips('The Long Road Home\nShe left.', { headings: ['the long  road home'], headingsKnown: true }), []);
  assert.deepEqual(slips('She walked to the old door and then left\nShe left.', { headings: [], headingsKnown: true }),
    [['no-stop', 'left']]);
  for (const line of ['Chapter 12', 'THE END OF IT ALL', '\u2014 Anna', 'By Mary Ann Evans', 'Yours sincerely, Anna Smith', 'The Tale Of Two Cities Again']) {
    assert.equal(fn('notASentence')(line), true, line);
  }
  assert.equal(fn('looksLikeHeading')('A quiet morning'), true);
  assert.equal(fn('looksLikeHeading')('But she was gone'), false);
  assert.equal(fn('looksLikeHeading')('The night it was late'), false);
});

test('doubled words: "the the" is, and each exemption is not', () => {
  const rows = [
    ['She opened the the door.', ['the the']],
    ['He had had enough.', []],
    ['I knew that that was wrong.', []],
    ['Will will come.', []],
    ['He said it it was.', []],
    ['It it was late.', ['it it']], // at a lead: the exemption does not hold
    ['\u201cGo go go!\u201d she cried.', []],
    ['\u201cThe the door,\u201d she said.', ['the the']],
    ['He came in in the evening.', []],
    ['The fire on on her back burned.', ['on on']],
    ['Drip drip went the tap.', []],
    ['What is is not for us.', []],
    ['She will WILL it.', []],
    ['Look over over there.', []],
    ['The cat-cat sat.', []],
    ['\u201cA big big dog!\u201d', []],
    ['\u201cThe dog dog barked.\u201d', ['dog dog']],
  ];
  for (const [text, expected] of rows) {
    assert.deepEqual(plain(fn('doubledFindings')(text)).map((f) => f.keys[0]), expected, text);
  }
});

test('doubled marks, one finding per run, ellipses and abbreviations left alone', () => {
  const rows = [
    ['Yes,, she said.', [',,']], ['Yes, , , she said.', [', ,']], ['Why?. She left.', ['?.']], ['Go!. Now.', ['!.']],
    ['It ended. . Then.', ['. .']], ['It ended.. Then.', ['..']], ['Wait... then.', []], ['Wait . . . then.', []],
    ['Tea, milk, etc., and more.', []], ['In Jan., we left.', []], ['He left.,', ['.,']], ['Time:: now', ['::']],
    ['At 10::30', []], ['One;; two', [';;']], ['One,; two;, three', [',;', ';,']], ['Word,. Next', [',.']],
  ];
  for (const [text, expected] of rows) {
    assert.deepEqual(plain(fn('doubledFindings')(text)).map((f) => f.keys[0]), expected, text);
  }
  const entry = plain(fn('doubledSummary')('She opened the the door,, then left.'));
  assert.deepEqual(entry, {
    total: 2, items: { 'the the': 1, ',,': 1 }, others: { 'the the': 'the', ',,': ',' },
    labels: { 'the the': 'the the \u2192 the', ',,': ',, \u2192 ,' },
  });
});

test('duplicate paragraphs: eight words or more, copies grouped by code and then by text', () => {
  const para = 'The rain fell on the roofs of the town.';
  const text = [para, 'Something else.', '  The rain  fell on the roofs of the   town.', 'A seven word line is here now.', 'A seven word line is here now.'].join('\n');
  const found = plain(fn('duplicateFindings')(text));
  assert.equal(found.length, 2);
  assert.equal(found[0].keys[0], found[1].keys[0]);
  assert.equal(found[0].keys[0], fn('paragraphCode')(para));
  assert.deepEqual([found[0].kind, found[0].copies, found[0].label], ['paragraph', 2, '\u201cThe rain fell on the roofs of the\u2026\u201d']);
  assert.equal(text.slice(found[1].start, found[1].end), 'The rain  fell on the roofs of the   town.');

  // Two different paragraphs that share a code are never one group.
  page.run('var __realCode = paragraphCode; paragraphCode = () => "same"; proseResetMemos();');
  try {
    const other = 'Another long line of words that is not the same.';
    const found2 = plain(fn('duplicateFindings')([para, other, para, other].join('\n')));
    assert.deepEqual(found2.map((f) => f.keys[0]), ['same', 'same-2', 'same', 'same-2']);
    assert.deepEqual(plain(fn('duplicateFindings')([para, other].join('\n'))), []);
  } finally {
    page.run('paragraphCode = __realCode; proseResetMemos();');
  }
  const entry = plain(fn('duplicatesSummary')(text));
  assert.equal(entry.total, 2);
  assert.deepEqual(Object.values(entry.copies), [2]);
});

test('duplicate paragraphs: a spoken line said three times is a refrain; twice, or a paragraph of narration, is flagged', () => {
  const chant = '"I look, you look, he looks; we look, ye look, they look."';
  const narration = 'The rain fell on the roofs of the town.';
  const rows = [
    [[chant, '"Hark!"', chant, '"Again."', chant], 0],
    [[chant, '"Hark!"', chant], 2],
    [[narration, 'Then.', narration, 'Then.', narration], 3],
    [[`${chant} he said.`, `${chant} he said.`, `${chant} he said.`], 3],
  ];
  for (const [lines, n] of rows) assert.equal(fn('duplicateFindings')(lines.join('\n')).length, n, lines[0]);
});
