'use strict';
// Spelling consistency: US or UK spelling on each axis, the book's names and
// the words that open sentences, name spelling slips by tier and by rule, and
// words written two ways. Names are invented (no shipped table holds them);
// the given-name list is the test's own.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js']);
page.run("proseTables().givenNames.clear(); for (const n of ['zelda', 'april']) proseTables().givenNames.add(n);");
const fn = (name) => page.get(name);

// A sentence naming `word` mid-sentence, `n` times (each its own line).
const lines = (n, make) => Array.from({ length: n }, (_, i) => make(i)).join('\n');
const mid = (word, n) => lines(n, (i) => `Later that day ${i} saw ${word} by the gate.`);
const small = (word, n) => lines(n, () => `It was ${word} by the gate.`);

function found(locator, summary, text) {
  const list = plain(fn(locator)(text));
  const entry = plain(fn(summary)(text, {}, null));
  assert.equal(entry.total, list.length, text.slice(0, 60));
  const items = {};
  for (const f of list) items[f.keys[0]] = (items[f.keys[0]] || 0) + 1;
  assert.deepEqual(entry.items, items);
  return { list, entry, shown: list.map((f) => [text.slice(f.start, f.end), entry.others[f.keys[0]]]) };
}

test('US or UK spelling: each axis judged apart, ties flag nothing, names are left out', () => {
  const rows = [
    [small('colour', 10) + '\n' + small('color', 2), [['color', 'colour'], ['color', 'colour']], { ize: '', usuk: 'UK' }, 12],
    [small('colour', 5) + '\n' + small('color', 5), [], { ize: '', usuk: '' }, 10],
    [small('realise', 3) + '\n' + small('realize', 1), [['realize', 'realise']], { ize: 'ise', usuk: '' }, 4],
    [small('colour', 2) + '\n' + small('color', 1) + '\n' + small('realized', 2) + '\n' + small('realised', 1),
      [['color', 'colour'], ['realised', 'realized']], { ize: 'ize', usuk: 'UK' }, 6],
    // Grey mid-sentence is a name; at a sentence start a capital still counts.
    [small('gray', 2) + '\n' + mid('Grey', 3) + '\nGrey was the sky.', [['Grey', 'gray']], { ize: '', usuk: 'US' }, 3],
    // Pairs that are no US against UK: both British (among, amongst; learned, learnt; inquire, enquire).
    [small('colour', 2) + '\nShe stood among them, learned it, and made inquiries.', [], { ize: '', usuk: 'UK' }, 2],
  ];
  for (const [text, expected, style, counted] of rows) {
    const { shown, entry } = found('spellingFindings', 'findSpellingMix', text);
    assert.deepEqual(shown, expected, text.slice(0, 80));
    assert.deepEqual(entry.style, style);
    assert.equal(entry.counted, counted);
  }
  const words = plain(fn('spellingWords')('The colour of it.'));
  assert.deepEqual(words, [{ start: 4, end: 10, word: 'colour', axis: 'usuk', style: 'UK', other: 'color' }]);
  const of = fn('spellingOf')();
  assert.equal(Object.getPrototypeOf(of), null);
  assert.equal(of.toString, undefined);
  assert.deepEqual(plain(of.colours), { axis: 'usuk', style: 'UK', other: 'colors' });
  assert.deepEqual(plain(of.vigour), { axis: 'usuk', style: 'UK', other: 'vigor' });
  assert.equal(of.vigours, undefined, 'a stem with no endings takes only itself');
});

test('the book\'s names: the thresholds at their edges, given names, words that open sentences', () => {
  const names = (text) => [...fn('nameCandidates')(text).names].sort();
  // Lower-case uses x 10 equal to the mid-sentence count: not a name; one fewer: a name.
  assert.deepEqual(names(mid('Zelvar', 10) + '\n' + small('zelvar', 1)), []);
  assert.deepEqual(names(mid('Zelvar', 11) + '\n' + small('zelvar', 1)), ['Zelvar']);
  // A common given name needs only x 2, unless it is a month or a title.
  assert.deepEqual(names(mid('Zelda', 3) + '\n' + small('zelda', 1)), ['Zelda']);
  assert.deepEqual(names(mid('April', 3) + '\n' + small('april', 1)), []);
  assert.deepEqual(names(mid('Zorba', 3) + '\n' + small('zorba', 1)), []);
  // At least 3 times mid-sentence, at least 4 letters, never all capitals.
  assert.deepEqual(names(mid('Quorin', 2)), []);
  assert.deepEqual(names(mid('Zed', 5) + '\n' + mid('QUORIN', 5)), []);
  // A capital after a dialogue line closed by a comma is mid-sentence.
  assert.deepEqual(names(lines(3, () => '"Come," Quorin said.')), ['Quorin']);

  const book = (text) => [...fn('bookNames')(text)].sort();
  const opens = (word, n) => lines(n, () => `${word} went on. It was late.`);
  assert.deepEqual(book(opens('Quorin', 3)), ['quorin']);
  assert.deepEqual(book(opens('Quorin', 2)), []);
  assert.deepEqual(book(opens('Quorin', 3) + '\nIt was quorin then.'), []);
  // -ly words only when the adverbs leave them out; never among the commonest words.
  assert.deepEqual(book(opens('Sully', 3)), ['sully']);
  assert.deepEqual(book(opens('Sadly', 3)), []);
  assert.deepEqual(book(opens('Perhaps', 3)), []);
});

test('name slips: each tier and candidate rule, plurals, ties, full names of their own', () => {
  const rows = [
    // Tier 1: the same letters after folding accents.
    [mid('Ren\u00e9e', 6) + '\nThen Renee came.', [['Renee', 'Ren\u00e9e']]],
    // Tier 2: one edit inside; every capitalised sighting is a finding.
    [mid('Martha', 30) + '\nThen Marta came. And Marta left.', [['Marta', 'Martha'], ['Marta', 'Martha']]],
    [mid('Julian', 30) + '\nThen Julia came.', []],
    [mid('Smith', 30) + '\nThen the Smiths came.', []],
    // A consonant for a consonant not beside it on the keyboard: two names.
    [mid('Cole', 30) + '\nThen Coxe came.', []],
    [mid('Dravmor', 30) + '\nThen Dravtor came.', []],
    [mid('Dravmor', 30) + '\nThen Dravnor came.', [['Dravnor', 'Dravmor']]],
    // The last vowel changed, only for a name used 30 times.
    [mid('Velmora', 30) + '\nThen Velmori came.', [['Velmori', 'Velmora']]],
    [mid('Velmora', 29) + '\nThen Velmori came.', []],
    // Tier 3: an e more at the end or the last letter doubled (names of 6 letters), or the same sound.
    [mid('Caldwyn', 9) + '\nThen Caldwyne came.', [['Caldwyne', 'Caldwyn']]],
    [mid('Brannok', 9) + '\nThen Brannokk came.', [['Brannokk', 'Brannok']]],
    [mid('Philomar', 9) + '\nThen Filomar came.', [['Filomar', 'Philomar']]],
    // Tier 4: two edits in long names, the name 5 times as often.
    [mid('Valkerindo', 5) + '\nThen Valkarendo came.', [['Valkarendo', 'Valkerindo']]],
    [mid('Valkerindo', 4) + '\nThen Valkarendo came.', []],
    // Used less than 3 times as often: no candidate.
    [mid('Martha', 5) + '\nThen Marta came. And Marta left.', []],
    // Two candidates tied at the best tier: no slip.
    [mid('Darvel', 10) + '\n' + mid('Darvil', 10) + '\nThen Darval came.', []],
    // Right after a first name never written small: someone else; after a title: a slip.
    [mid('Martha', 30) + '\nThen Bernard Marta came.', []],
    [mid('Martha', 30) + '\nThen Mrs. Marta came.', [['Marta', 'Martha']]],
    // One name written as one word or two.
    [mid('Harrowgate', 9) + '\nThey rode to Harrow Gate.', [['Harrow Gate', 'Harrowgate']]],
    [mid('Harrowgate', 2) + '\nThey rode to Harrow Gate.', []],
    // A slip in one word of a two-word name.
    [mid('Elsbeth Dunmore', 9) + '\nThen Elsbeth Dunmor came.', [['Dunmor', 'Dunmore']]],
  ];
  for (const [text, expected] of rows) {
    const { shown, entry } = found('nameSlipFindings', 'findNameSlips', text);
    assert.deepEqual(shown, expected, text.split('\n').pop());
    for (const [word, name] of expected) assert.equal(entry.labels[word], `${word} \u2192 ${name}`);
  }
  const tiers = [['Marta', 'Martha', 1, 30], ['Caldwyne', 'Caldwyn', 1, 9], ['Renee', 'Ren\u00e9e', 1, 6]]
    .map(([w, n, a, b]) => fn('nameSlipTier')(w, n, a, b, false));
  assert.deepEqual(tiers, [2, 3, 1]);
});

test('words written two ways: hyphens, prefixes, known pairs and their casing', () => {
  const rows = [
    ['She sent an e-mail. Then an email. Then an email.', [['e-mail', 'email', 'e-mail \u2192 email']]],
    // A hyphenated word counts only when its closed form is in the book.
    ['She left to-day and to-day again.', []],
    // re-, co- and no- words are left out unless one word either way.
    ['She would re-cover it. It will recover. It will recover.', []],
    ['They co-operate. They cooperate. They cooperate.', [['co-operate', 'cooperate', 'co-operate \u2192 cooperate']]],
    // Known pairs, matched as whole words and any case.
    ['It is alright. It is all right. All right then.', [['alright', 'all right', 'alright \u2192 all right']]],
    ['OK then. Ok fine. It is okay.', [['okay', undefined, 'okay \u2192 OK']]],
    ['It is ok. OK. It is Okay. Okay then. Okay now.', [['ok', undefined, 'OK \u2192 okay'], ['OK', undefined, 'OK \u2192 okay']]],
    ['Say oK. Say Okay.', []],
    ['She went On-line. He was online and online.', [['On-line', 'online', 'on-line \u2192 online']]],
    // Next to a hyphen the known form is part of another word; a tie flags nothing.
    ['An ok-ish plan. It is okay and OK.', []],
  ];
  for (const [text, expected] of rows) {
    const { list, entry } = found('twoWaysFindings', 'findTwoWays', text);
    assert.deepEqual(list.map((f) => [text.slice(f.start, f.end), entry.others[f.keys[0]], entry.labels[f.keys[0]]]), expected, text);
  }
});

test('a rules file\'s spelling lists rebuild the table', () => {
  const own = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js']);
  assert.equal(own.get('spellingOf')().zorbize, undefined);
  own.run("spellingIzeMore = new Map([['zorbize', 'zorbise']]); proseResetMemos();");
  assert.deepEqual(plain(own.get('spellingOf')().zorbise), { axis: 'ize', style: 'ise', other: 'zorbize' });
});
