'use strict';
// The Characters card's reading of a book: the candidate names and how they
// are ordered, one tracked entry's pattern, the book's words as tokens and
// the matrix's columns, the typed entry, and the stored tracked list.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js', 'ext/doc-state.js',
  'ext/text.js', 'ext/characters.js', 'ext/birds-eye.js'], { globals: { docValues: {} } });
const call = (name, ...args) => plain(page.get(name)(...args));
const names = (text) => call('extractCharacterCandidates', text).map((c) => `${c.name} ${c.count}/${c.dialogueScore}`);

test('candidates: one row per rule of the reading', () => {
  const many = Array.from({ length: 30 }, (_, i) => `We met ${'Abcdefghijklmnopqrstuvwxyzab'.slice(0, 3)}${String.fromCharCode(97 + (i % 26))}${i >= 26 ? 'x' : ''} twice, and again ${'Abc'}${String.fromCharCode(97 + (i % 26))}${i >= 26 ? 'x' : ''}.`).join(' ');
  const cases = [
    ['a possessive counts as the name', 'We saw Sarah’s hat. It was Sarah\'s coat. Then Sarah left.', ['Sarah 3/0']],
    ['one use is no candidate', 'We saw Sarah once.', []],
    ['stopwords and title abbreviations never are', 'Then we ran. We said Then twice, then Then. Mr came, and Mr left.', []],
    ['a word with no small letter is none', 'We met NASA and NASA again.', []],
    ['only at sentence openings, unknown to the book: none', 'Rhubarb grew. Rhubarb fell.', []],
    ['after an opening quote it opens a sentence', '“Rhubarb fell.” We ate. “Rhubarb grew.”', []],
    ['after a bracket it opens a sentence', 'We ate (Rhubarb grew) and ate (Rhubarb fell).', []],
    ['after a dash it opens a sentence', 'We ate—Rhubarb grew—and ate–Rhubarb fell.', []],
    ['past closing quotes and asterisks to a full stop it opens a sentence', 'We ate.” Rhubarb grew. We ate.* Rhubarb fell.', []],
    ['a mid-sentence use past a closing quote is evidence', 'We said “no” Rhubarb. We said “no” Rhubarb.', ['Rhubarb 2/0']],
    ['after an initial or a title abbreviation it is mid-sentence', 'We met J. Quill. Then J. Quill left.', ['Quill 2/0']],
    ['a dialogue tag before or after is evidence, even at a line start', 'Anna said no.\nAnna said yes.\n“Fine,” whispered Anna.', ['Anna 3/3']],
    ['a title alone 90% of the time is dropped, its pair kept', 'I met Uncle Bob. We saw Uncle Bob. Then Uncle Bob left.', ['Uncle Bob 3/3']],
    ['Mr and Mrs one surname: both pairs, the surname alone dropped when mostly in them',
      'Mr Bennet came. Mrs Bennet sat. We saw Mr Bennet. She saw Mrs Bennet. We met Mr. Bennet and Mrs. Bennet.',
      ['Mr Bennet 3/3', 'Mrs Bennet 3/3']],
    ['the surname used alone too stays beside the pairs',
      'We saw Mr Bennet. We saw Mrs Bennet. Then Mr Bennet left. We met Mrs Bennet. We like Bennet and Bennet and Bennet.',
      ['Bennet 7/4', 'Mr Bennet 2/2', 'Mrs Bennet 2/2']],
    ['Mrs and Miss of one name are two people', 'We saw Mrs Price and Miss Price. Then Mrs Price left, and Miss Price. We knew Price and Price and Price.',
      ['Price 7/4', 'Mrs Price 2/2', 'Miss Price 2/2']],
    ['a titled pair whose name is mostly in it, under its commonest spelling', 'We saw Mr. Darcy. Then Mr. Darcy left. Her Mr Darcy came.', ['Mr. Darcy 3/3']],
    ['an untitled pair of words mostly together', 'I saw Elizabeth Bennet. Then Elizabeth Bennet left.', ['Elizabeth Bennet 2/0']],
    ['names with evidence first, then by count', 'We saw Tom, Tom and Tom. “Go,” said Ann. We met Ann.', ['Ann 2/1', 'Tom 3/0']],
    ['no more than 25', many, null],
  ];
  for (const [what, text, expected] of cases) {
    const got = names(text);
    if (expected === null) assert.equal(got.length, 25, what);
    else assert.deepEqual(got, expected, what);
  }
});

test('candidates: a name that only opens sentences counts when the book knows it as a name, three times or more', () => {
  const text = 'Zephyrine waited. Zephyrine slept. Zephyrine went home. The end came.';
  assert.deepEqual(names(text), ['Zephyrine 3/0']);
  assert.deepEqual(names('Zephyrine waited. Zephyrine slept.'), []);
});

const found = (entry, text, opts = {}) => [...text.matchAll(page.get('trackPatternFor')(entry, opts.aliases, opts.noAliases))].map((m) => m[0]);

test('one entry\'s pattern: literal, whole words, titles, place names, letter case and other names', () => {
  const cases = [
    ['accented letters are word edges', 'Ana', 'Anaïs met Ana and Ána; Ana_b, Ana2, (Ana)', {}, ['Ana', 'Ana']],
    ['Chinese names need no edges', '李明', '王李明说，李明走了', {}, ['李明', '李明']],
    ['a title with or without its full stop, any white space between words', 'Mr. Darcy', 'Mr Darcy, Mr.  Darcy, Mr.\nDarcy, Mrs Darcy, Mr.Darcy', {},
      ['Mr Darcy', 'Mr.  Darcy', 'Mr.\nDarcy']],
    ['the title typed without its stop finds it with one', 'Mr Darcy', 'Mr. Darcy and Mr Darcy', {}, ['Mr. Darcy', 'Mr Darcy']],
    ['a name before a place-name word is the place', 'Ash', 'Ash came from Ash Manor to Ash  City. Ash Cityward', {}, ['Ash', 'Ash']],
    ['a tracked word is found in any case', 'the red door', 'The Red Door, the red  door, THE RED DOOR, the red doors', {},
      ['The Red Door', 'the red  door', 'THE RED DOOR']],
    ['a name keeps its case', 'Rose', 'Rose picked a rose. ROSE', {}, ['Rose']],
    ['other names count as the character', 'Elizabeth', 'Elizabeth, Lizzy, her mother, Lizzie', { aliases: ['Lizzy', 'mother'] },
      ['Elizabeth', 'Lizzy', 'her mother']],
    ['without other names when asked', 'Elizabeth', 'Elizabeth, Lizzy', { aliases: ['Lizzy'], noAliases: true }, ['Elizabeth']],
    ['a tracked word takes no other names', 'the oak', 'the oak and the Tree', { aliases: ['Tree'] }, ['the oak']],
    ['characters of patterns are taken literally', 'C++', 'C++ and C+ and C', {}, ['C++']],
    ['an opening bracket is literal', '(Who', '(Who) and Who', {}, ['(Who']],
    ['a full stop is literal', 'a.b', 'a.b and axb', {}, ['a.b']],
  ];
  for (const [what, entry, text, opts, expected] of cases) assert.deepEqual(found(entry, text, opts), expected, what);
});

test('one entry\'s pattern: a pattern-shaped entry is matched literally and fast on a long text', () => {
  const text = 'a'.repeat(200000) + ' (a+)+$ ';
  const started = Date.now();
  assert.deepEqual(found('(a+)+$', text), ['(a+)+$']);
  assert.ok(Date.now() - started < 2000);
});

test('tracked words are the entries typed in small letters', () => {
  const cases = [['the red door', true], ['élan', true], ['Rose', false], ['Élise', false], ['42nd street', false], ['李明', false], ['', false], [null, false]];
  for (const [entry, expected] of cases) assert.equal(page.get('isTrackedWord')(entry), expected, String(entry));
});

test('a typed entry: trimmed, one space between words, at most 60 characters, with a letter or digit', () => {
  const cases = [
    ['  the   red\tdoor ', 'the red door'],
    ['x'.repeat(70), 'x'.repeat(60)],
    [`${'a '.repeat(29)}  bcd`, `${'a '.repeat(29)}bc`],
    ['—!?', null],
    ['   ', null],
    ['7', '7'],
    ['<b>x</b>', '<b>x</b>'],
  ];
  for (const [typed, expected] of cases) assert.equal(page.get('typedTrackEntry')(typed), expected, typed);
});

test('the book\'s words as tokens agree with the word count, dashes and Chinese included', () => {
  const texts = [
    'Hello, 我是Ana — the end–now. 東京',
    'One—two–three - four',
    '  leading and trailing  ',
    '“Quoted,” she said… ... ! ?',
    'カタカナとひらがな mixed',
    'e\u0301te\u0301 café',
    '',
  ];
  for (const text of texts) {
    const tokens = page.get('wordTokens')(text);
    assert.equal(tokens.length, page.get('countManuscriptWords')(text), text);
    const joined = page.get('tokenText')(tokens, 0, tokens.length);
    const starts = plain(page.get('tokenStarts')(tokens, 0, tokens.length));
    if (tokens.length === 0) assert.deepEqual(starts, [0], text);
    tokens.forEach((t, i) => assert.equal(joined.slice(starts[i], starts[i] + t.length), t, `${text}: word ${i}`));
  }
  const tokens = page.get('wordTokens')('Hello, 我是Ana — the end–now.');
  assert.deepEqual(plain([...tokens]), ['Hello,', '我', '是', 'Ana', 'the', 'end', 'now.']);
  assert.deepEqual(plain(tokens.glued), [false, false, true, true, false, false, false]);
  assert.equal(page.get('tokenText')(tokens, 1, 5), '我是Ana the');
  assert.deepEqual(plain(page.get('tokenStarts')(tokens, 1, 5)), [0, 1, 2, 6]);
  assert.equal(page.get('wordIndexAt')([0, 4, 9], 5), 1);
  assert.equal(page.get('wordIndexAt')([0, 4, 9], 9), 2);
});

// A record's chapter and scene markers: chapter markers hold where their
// chapter ends, scene markers where their scene starts.
const chapter = (label, wordCount) => ({ type: 'chapter', label, wordCount });
const scene = (label, wordCount) => ({ type: 'scene', label, wordCount });
const words = (n, from = 0) => Array.from({ length: n }, (_, i) => `w${from + i}`).join(' ');

test('the matrix\'s columns: scenes, chapters without scenes, and the open chapter', () => {
  const text = words(130);
  const cases = [
    ['chapters alone', [chapter('One', 50), chapter('Two', 130)], '',
      [['One', 'One', false, 0, 50], ['Two', 'Two', false, 50, 130]]],
    ['a chapter of scenes', [chapter('One', 50), chapter('Two', 130), scene('Arrival', 50), scene('Night', 90)], '',
      [['One', 'One', false, 0, 50], ['Arrival', 'Two', true, 50, 90], ['Night', 'Two', true, 90, 130]]],
    ['the open chapter after the last marker', [chapter('One', 100)], '',
      [['One', 'One', false, 0, 100], ['Since last marker', 'Since last marker', false, 100, 130]]],
    ['the open chapter with its own label', [chapter('One', 100)], 'Draft',
      [['One', 'One', false, 0, 100], ['Draft', 'Draft', false, 100, 130]]],
    ['a marker past the text ends at the last word', [chapter('One', 100), chapter('Two', 400)], '',
      [['One', 'One', false, 0, 100], ['Two', 'Two', false, 100, 130]]],
  ];
  for (const [what, markers, openChapterLabel, expected] of cases) {
    page.context.docValues = { chapterMarkers: markers, openChapterLabel };
    const columns = call('buildManuscriptSegments', text);
    assert.deepEqual(columns.map((c) => [c.label, c.chapter, c.isScene, c.start, c.end]), expected, what);
    for (const c of columns) {
      assert.equal(c.words, c.end - c.start, what);
      assert.equal(c.text, words(c.end - c.start, c.start), what);
      assert.equal(c.starts.length, c.words, what);
    }
  }
  page.context.docValues = { chapterMarkers: [chapter('One', 50)], openChapterLabel: '' };
  assert.deepEqual(call('buildChapterTextSegments', words(60)), [
    { label: 'One', open: false, text: words(50) },
    { label: 'Since last marker', open: true, text: words(10, 50) },
  ]);
});

test('a share of the book named: a third, a fifth, half, else a percentage, nothing for the whole', () => {
  const cases = [[1, ''], [1.5, ''], [1 / 3, 'a third'], [0.34, 'a third'], [0.2, 'a fifth'], [0.21, 'a fifth'], [0.22, '22%'],
    [0.5, 'half'], [0.13, '13%'], [0.667, '67%']];
  for (const [x, expected] of cases) assert.equal(page.get('gapShareName')(x), expected, String(x));
});

test('a stored tracked list keeps the first 200 texts of 1 to 80 characters', () => {
  const stored = [42, null, '', 'x'.repeat(120), { name: 'Ann' }, ...Array.from({ length: 5000 }, (_, i) => `Name ${i}`)];
  const read = plain(page.get('readDocState')({ trackedCharacters: stored }, '2026-12-18').trackedCharacters);
  assert.deepEqual(read, Array.from({ length: 200 }, (_, i) => `Name ${i}`));
  assert.deepEqual(plain(page.get('readDocState')({ trackedCharacters: ['x'.repeat(80), 'Ann'] }, '2026-12-18').trackedCharacters),
    ['x'.repeat(80), 'Ann']);
  assert.deepEqual(plain(page.get('readDocState')({ trackedCharacters: 'Ann' }, '2026-12-18').trackedCharacters), []);
});
