'use strict';
// Word facts over small tables the tests supply: look-up order, common and
// known words in their simple forms, names from a text's own capitals, the
// reading age from the rates, the word-fact checks, strong language and
// chapter keywords ranked by log-likelihood (worked out by hand).

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const TABLES = {
  COMMON_WORDS: ['the a she he it was and to of in said looked at door car care lighthouse table happy old cat sat mat yeah'],
  KNOWN_WORDS: ['perspicacious walk hors'],
  WORD_FACTS: {
    kind: 'animal:horse;thing:car table;place:harbour',
    abstract: '1:notion aspect manner touch',
    mood: '8:happy;2:grim',
    think: '1:realize',
    age: '2:lighthouse;3:perspicacious;4:interlocutor',
    era: '1980:laptop',
    young: '1:dinosaurs',
  },
  TONE_WORDS: { casual: 'yeah gonna', old: 'perforce gaily' },
  STRONG_WORDS: { 1: 'damn', 2: 'bloody', 3: 'fu*ck' },
  READING_AGE_RATES: [2.9, 2.24, 1.46],
  SENSES_LANCASTER: 'sight:glinting;sound:clatter;body:throbbed ached',
  SPELLING_VARCON: 'usuk:harbor>harbour;ize:realize>realise realized>realised',
};

const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-data-en.js', 'ext/prose-analysis.js']);
page.context.__tables = TABLES;
page.run('fillProseTables(__tables); proseResetMemos();');
const fn = (name) => page.get(name);
const keysOf = (found) => plain(found).map((f) => f.keys[0]);

test('a fact: own entry, then a plural, then a word form; a form that is a word of its own stops the search', () => {
  const rows = [
    ['kind', 'horse', 'animal'],
    ['kind', 'horses', 'animal'], // hors is a word, but the plural rule tries horse too
    ['kind', 'tables', 'thing'],
    ['kind', 'cars', 'thing'],
    ['kind', 'caring', null], // care comes first and is a word: never car
    ['kind', 'carred', 'thing'], // carr is no word, car is
    ['mood', 'happily', 8], // mood also by -ly
    ['kind', 'happily', null],
    ['think', 'realised', true], // the -ise counterpart's fact, by its forms
    ['kind', 'harbors', null],
    ['kind', 'harbor', null], // no UK spelling to fall back on: harbor is the US form
    ['age', 'lighthouses', null], // age only as written
    ['era', 'laptops', null],
    ['era', 'laptop', 1980],
  ];
  for (const [field, word, expected] of rows) assert.equal(fn('wordFact')(field, word), expected, `${field} ${word}`);
  assert.deepEqual(plain(fn('wordFacts')('grim')).mood, 2);
});

test('common and known words count in their simple forms', () => {
  const rows = [
    ['isCommonWord', 'lighthouses', true], ['isCommonWord', 'looked', true], ['isCommonWord', 'perspicacious', false],
    ['isKnownWord', 'perspicacious', true], ['isKnownWord', 'walking', true], ['isKnownWord', 'interlocutor', false],
    ['isCommonWord', 'THE', true],
  ];
  for (const [name, word, expected] of rows) assert.equal(fn(name)(word), expected, `${name} ${word}`);
  assert.equal(fn('commonWordRank')('the'), 1);
  assert.equal(fn('commonWordRank')('zebra'), 0);
  assert.deepEqual(plain(fn('simpleFormsOf')('happiest')), ['happi', 'happie', 'happy']);
});

test('a capital is a name from the text\'s own capitals', () => {
  const text = 'Poirot sat. Yeah, she said. Then Connie came and Poirot left. Table talk. He saw the table.';
  const at = (word, nth = 0) => {
    let i = -1;
    for (let k = 0; k <= nth; k++) i = text.indexOf(word, i + 1);
    return i;
  };
  assert.equal(fn('capitalIsName')(text, 'Poirot', at('Poirot')), true, 'opening a sentence, never small, no common word');
  assert.equal(fn('capitalIsName')(text, 'Connie', at('Connie')), true, 'mid-sentence');
  assert.equal(fn('capitalIsName')(text, 'Yeah', at('Yeah')), false, 'opening a sentence and a common word');
  assert.equal(fn('capitalIsName')(text, 'Table', at('Table')), false, 'the text also writes it small');
});

test('tone slips: casual words before the 1960s, old ones after; never dialogue or names', () => {
  const text = 'Yeah, it was late. The car went gaily on. \u201cYeah,\u201d said Gaily.';
  const narration = fn('withoutDialogue')(text);
  assert.deepEqual(keysOf(fn('toneSlipFindings')(narration, { setIn: 1950 })), ['yeah']);
  assert.deepEqual(keysOf(fn('toneSlipFindings')(narration, { setIn: 1980 })), ['gaily'], 'Gaily at the end is a name');
  assert.deepEqual(keysOf(fn('toneSlipFindings')(narration, {})), ['gaily']);
});

test('the reading age from the rates, and words above the readers\' age, dialogue too', () => {
  // 1,000 words: three of band 2 (lighthouse) put it over the 7-9s' rate of 2.9.
  const filler = Array(997).fill('cat').join(' ');
  const three = `${filler} lighthouse lighthouse lighthouse`;
  assert.deepEqual(plain(fn('readingAge')(three, 1)), { age: 2, words: 1000, rates: [3, 0, 0], older: { lighthouse: 3 } });
  const two = `${filler} cat lighthouse lighthouse`;
  assert.equal(fn('readingAge')(two).age, 1, '2 per 1,000 is within 2.9');
  const adult = `${filler} interlocutor interlocutor interlocutor`; // band 4: above bands 1, 2 and 3
  assert.deepEqual(plain(fn('readingAge')(adult)).rates, [3, 3, 3]);
  assert.equal(fn('readingAge')(adult).age, 4);
  const said = 'The cat sat. \u201cA perspicacious lighthouse,\u201d she said.';
  assert.deepEqual(keysOf(fn('olderWordFindings')(said, { readers: 1 })), ['perspicacious', 'lighthouse']);
  assert.deepEqual(keysOf(fn('olderWordFindings')(said, { readers: 2 })), ['perspicacious']);
  assert.deepEqual(plain(fn('olderWordFindings')(said, {})), []);
  const report = plain(fn('analyzeProseText')(said, { readers: 2 }));
  assert.deepEqual([report.olderWords.total, report.olderWords.readers, report.olderWords.age], [1, 2, 3]);
});

test('out of their time, uncommon, abstract and the five senses', () => {
  assert.deepEqual(keysOf(fn('outOfTimeFindings')('She opened the laptop.', { setIn: 1890 })), ['laptop']);
  assert.deepEqual(keysOf(fn('outOfTimeFindings')('She opened the laptop.', { setIn: 1985 })), []);
  assert.equal(plain(fn('analyzeProseText')('She opened the laptop.', {})).outOfTime, null);
  assert.equal(plain(fn('analyzeProseText')('She opened the laptop.', { setIn: 2015 })).outOfTime, null);
  assert.deepEqual(plain(fn('analyzeProseText')('She opened the laptop.', { setIn: 1890 })).outOfTime.came, { laptop: 1980 });

  const rare = 'The interlocutor waited. Interlocutor opened it. He met an Interlocutor, Düsseldorfian folk and an ex-interlocutor.';
  assert.deepEqual(keysOf(fn('uncommonFindings')(rare, {})), ['interlocutor', 'interlocutor'],
    'a capital opening a sentence counts when the book writes it small; one mid-sentence, an accent and a hyphen are left out');
  assert.deepEqual(keysOf(fn('uncommonFindings')(rare, { glossary: ['Interlocutor'] })), []);
  assert.deepEqual(keysOf(fn('uncommonFindings')('Old dinosaurs slept.', {})), [], 'a young word');

  const foggy = 'The notion of the aspect was odd. The manner was fine. Notion and Aspect.';
  assert.deepEqual(plain(fn('abstractFindings')(foggy)).map((f) => f.kind), ['sentence']);
  assert.deepEqual(plain(fn('abstractSummary')(foggy)).words, { 'The notion of the aspect was odd.': ['notion', 'aspect'] });
  // Plurals count; a verb made from an abstract noun and a word of the senses do not.
  const words = (t) => Object.values(plain(fn('abstractSummary')(t)).words);
  assert.deepEqual(words('The notions had aspects.'), [['notions', 'aspects']]);
  assert.deepEqual(words('He aspected the notion.'), []);
  assert.deepEqual(words('The touch of the notion.'), []);
  // A noun held in a fixed phrase does no abstract work; in a long sentence they must be dense.
  assert.deepEqual(words('She sang in the manner of a notion.'), []);
  assert.deepEqual(words(`The notion and the aspect came up ${'while they walked on and on '.repeat(4)}home.`), []);

  // The own lists win (ached is touch there); the norms' words count only in small letters.
  const sensed = 'The red light glowed. A clatter and a Clatter. She ached, throbbed and tasted salt. Glinting glass.';
  assert.deepEqual(plain(fn('senseFindings')(sensed)).map((f) => f.kind), ['sight', 'sight', 'sight', 'sound', 'touch', 'body', 'taste']);
  const summary = plain(fn('sensesSummary')(sensed));
  assert.deepEqual([summary.total, summary.used, summary.body, summary.counts.sight], [6, 4, 1, 3]);
  assert.equal(summary.shares.sight, 50);
});

test('strong language: the highest matching level, "*" for a drawn-out letter, capitals mid-sentence left out', () => {
  assert.deepEqual(plain(fn('strongLanguage')('Damn. Bloody fuuuck, said Damn.')), { total: 3, strong: 1, items: { damn: 1, bloody: 1, fuuuck: 1 } });
});

test('chapter keywords: groups over the book, rate twice the rest\'s, ranked by log-likelihood', () => {
  const one = 'sword swords sword sword harbour harbour harbour ships the the';
  const two = 'ships ships ships sailed sailed sailed table table the the the the';
  const [a, b] = plain(fn('chapterKeywords')([{ label: 'One', text: one }, { label: 'Two', text: two }]));
  // One (10 words): sword 4 (rest 0), harbour 3 (rest 0), ship 1 (< 3). G2(4, 0, 10, 12) > G2(3, 0, 10, 12).
  assert.deepEqual(a, { label: 'One', words: ['sword', 'harbour'] });
  // Two (12 words): ship 3 against 1 in the rest (3/12 > 2 * 1/10), sail 3, table 2 (< 3).
  // G2(3, 0, 12, 10) = 2 * 3 ln(22/12) = 3.64 beats G2(3, 1, 12, 10) = 2 * (3 ln(3 / (48/22)) + 1 ln(1 / (40/22))) = 0.71.
  assert.deepEqual(b, { label: 'Two', words: ['sailed', 'ships'] });
  assert.deepEqual(plain(fn('chapterKeywords')([{ label: 'Only', text: one }])), [{ label: 'Only', words: [] }]);
});
