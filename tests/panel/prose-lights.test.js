'use strict';
// Lights and verdicts over each line's edges (just below, at, just above), by
// scope (the book, a part, a short part) and in final-draft mode, and the
// writer's ignores taken out of a report. Every expectation is worked out by
// hand from the lines and texts the checks' report rules give.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadPage, plain } = require('./harness.js');

const page = loadPage(['ext/stats.js', 'ext/util.js', 'ext/prose-analysis.js']);
const fn = (name) => page.get(name);

const SCOPE = { start: 0, end: null };

// A report of `narration` words holding one entry.
function report(id, entry, { narration = 10000, words = narration, sentences = 500, scope } = {}) {
  const r = { wordCount: words, narrativeWords: narration, sentenceCount: sentences, [id]: entry };
  if (scope) r.scope = scope;
  return r;
}

function light(id, entry, how, finalDraft = false) {
  fn('setProseFinalDraft')(finalDraft);
  try {
    return plain(fn('rateProse')(report(id, entry, how)))[id];
  } finally {
    fn('setProseFinalDraft')(false);
  }
}

const rate = (total, narration) => total * 1000 / narration;

// [name, check, entry, how, final draft, light, verdict]
const CASES = [
  // Adverbs: the book's line 10 / 18 per 1,000 words over 10,000 words of narration.
  ['at the green line', 'adverbs', { total: 100, per1000: 10 }, {}, false, 'green', '100 adverbs (up to 100 is fine)'],
  ['just above green', 'adverbs', { total: 101, per1000: 10.1 }, {}, false, 'orange', '101 adverbs, aim for 100 or fewer'],
  ['at the orange line', 'adverbs', { total: 180, per1000: 18 }, {}, false, 'orange', '180 adverbs, aim for 100 or fewer'],
  ['just above orange', 'adverbs', { total: 181, per1000: 18.1 }, {}, false, 'red', '181 adverbs, aim for 100 or fewer'],
  ['one adverb', 'adverbs', { total: 1, per1000: 0.1 }, {}, false, 'green', '1 adverb (up to 100 is fine)'],
  ['none', 'adverbs', { total: 0, per1000: 0 }, {}, false, 'green', 'None found'],
  // A part (a scope of 2,000 words of narration or more): 10 / 19.5.
  ['a part at its orange line', 'adverbs', { total: 195, per1000: 19.5 }, { scope: SCOPE }, false, 'orange', '195 adverbs, aim for 100 or fewer'],
  ['a part above it', 'adverbs', { total: 196, per1000: 19.6 }, { scope: SCOPE }, false, 'red', '196 adverbs, aim for 100 or fewer'],
  ['2,000 words of narration is a part', 'adverbs', { total: 40, per1000: 20 }, { scope: SCOPE, narration: 2000 }, false, 'red', '40 adverbs, aim for 20 or fewer'],
  // A short part (under 2,000): 10 / 20.
  ['a short part at its orange line', 'adverbs', { total: 20, per1000: 20 }, { scope: SCOPE, narration: 1000 }, false, 'orange', '20 adverbs, aim for 10 or fewer'],
  ['a short part above it', 'adverbs', { total: 21, per1000: 21 }, { scope: SCOPE, narration: 1000 }, false, 'red', '21 adverbs, aim for 10 or fewer'],
  ['without a scope it is the book', 'adverbs', { total: 20, per1000: 20 }, { narration: 1000 }, false, 'red', '20 adverbs, aim for 10 or fewer'],
  // Final draft: every per-rate line times 0.75 (book 7.5 / 13.5, short part 7.5 / 15).
  ['final draft at green', 'adverbs', { total: 75, per1000: 7.5 }, {}, true, 'green', '75 adverbs (up to 75 is fine)'],
  ['final draft above green', 'adverbs', { total: 76, per1000: 7.6 }, {}, true, 'orange', '76 adverbs, aim for 75 or fewer'],
  ['final draft at orange', 'adverbs', { total: 135, per1000: 13.5 }, {}, true, 'orange', '135 adverbs, aim for 75 or fewer'],
  ['final draft above orange', 'adverbs', { total: 136, per1000: 13.6 }, {}, true, 'red', '136 adverbs, aim for 75 or fewer'],
  ['final draft short part', 'adverbs', { total: 16, per1000: 16 }, { scope: SCOPE, narration: 1000 }, true, 'red', '16 adverbs, aim for 7 or fewer'],
  // Too little narration: no orange or red, the count instead.
  ['250 words of narration, 3 adverbs', 'adverbs', { total: 3, per1000: rate(3, 250) }, { scope: SCOPE, narration: 250 }, false, 'none', '3 adverbs (too little narration to rate)'],
  ['250 words, 2 adverbs stay green', 'adverbs', { total: 2, per1000: rate(2, 250) }, { scope: SCOPE, narration: 250 }, false, 'green', '2 adverbs (up to 2 is fine)'],
  ['250 words, none', 'adverbs', { total: 0, per1000: 0 }, { scope: SCOPE, narration: 250 }, false, 'green', 'None found'],
  // Scope by narration words: a 1,500-word chapter, the same at 2,500, and the book; passive 8 per 1,000.
  ['passive, short part', 'passive', { total: 12, per1000: 8 }, { scope: SCOPE, narration: 1500 }, false, 'orange', '12 passives, aim for 7 or fewer'],
  ['passive, part', 'passive', { total: 20, per1000: 8 }, { scope: SCOPE, narration: 2500 }, false, 'orange', '20 passives, aim for 12 or fewer'],
  ['passive, book', 'passive', { total: 20, per1000: 8 }, { narration: 2500 }, false, 'red', '20 passives, aim for 12 or fewer'],
  // Clichés per 10,000 words: 2 / 5 in the book.
  ['19 clichés in 100,000 words', 'cliches', { total: 19 }, { narration: 100000 }, false, 'green', '19 clich\u00e9s (up to 20 is fine)'],
  ['21 clichés in 100,000 words', 'cliches', { total: 21 }, { narration: 100000 }, false, 'orange', '21 clich\u00e9s, aim for 20 or fewer'],
  ['a cliché in a short scene (6 / 12.5)', 'cliches', { total: 1 }, { scope: SCOPE, narration: 1000 }, false, 'orange', '1 clich\u00e9, aim for none'],
  ['telling', 'telling', { total: 86 }, {}, false, 'red', '86 places, aim for 50 or fewer'],
  ['weak', 'weak', { total: 35 }, {}, false, 'green', '35 constructions (up to 35 is fine)'],
  ['uncommon', 'uncommon', { total: 56 }, {}, false, 'orange', '56 words, aim for 55 or fewer'],
  ['abstract', 'abstract', { total: 1 }, {}, false, 'green', '1 foggy sentence (up to 30 is fine)'],
  ['repeated words', 'repeatedWords', { total: 151 }, {}, false, 'red', '151 repeats, aim for 100 or fewer'],
  // Readability: 70 / 60 in the book, 67 / 58 in a part.
  ['readability at 70', 'readability', { fleschReadingEase: 70, label: 'Fairly easy to read' }, {}, false, 'green', 'Fairly easy to read (70)'],
  ['readability just below 70', 'readability', { fleschReadingEase: 69.6, label: 'Plain English / standard' }, {}, false, 'orange', 'Plain English / standard (70)'],
  ['readability below 60', 'readability', { fleschReadingEase: 59.9, label: 'Fairly difficult to read' }, {}, false, 'red', 'Fairly difficult to read (60)'],
  ['readability of a part', 'readability', { fleschReadingEase: 67, label: 'Plain English / standard' }, { scope: SCOPE }, false, 'green', 'Plain English / standard (67)'],
  // Dialogue: 10-70 green, 3-85 orange in the book.
  ['no quoted dialogue', 'dialogue', { quoteSpanCount: 0, dialoguePct: 0 }, {}, false, 'none', 'No quoted dialogue'],
  ['dialogue at 10%', 'dialogue', { quoteSpanCount: 4, dialoguePct: 10 }, {}, false, 'green', '10% dialogue'],
  ['dialogue just above 70%', 'dialogue', { quoteSpanCount: 4, dialoguePct: 70.4 }, {}, false, 'orange', '70% dialogue'],
  ['dialogue under 3%', 'dialogue', { quoteSpanCount: 1, dialoguePct: 2.9 }, {}, false, 'red', '3% dialogue'],
  ['dialogue over 85%', 'dialogue', { quoteSpanCount: 9, dialoguePct: 85.1 }, {}, false, 'red', '85% dialogue'],
  // Openers: runs per 100 sentences, 1 / 2 in the book; under 20 sentences no orange or red.
  ['no runs', 'sentenceStarts', { runs: 0, sentences: 100 }, {}, false, 'green', 'None found'],
  ['one run in 100 sentences', 'sentenceStarts', { runs: 1, sentences: 100 }, {}, false, 'green', '1 run'],
  ['three runs in 100 sentences', 'sentenceStarts', { runs: 3, sentences: 100 }, {}, false, 'red', '3 runs'],
  ['three runs in 19 sentences', 'sentenceStarts', { runs: 3, sentences: 19 }, { sentences: 19 }, false, 'none', '3 runs (too few sentences to rate)'],
  ['-ing openers', 'ingOpeners', { total: 3, sentences: 100 }, {}, false, 'orange', '3 openers'],
  ['rhythm varied', 'rhythm', { sentences: 100, flatRuns: 0, longSentences: 0, longPct: 0 }, {}, false, 'green', 'Varied'],
  ['rhythm', 'rhythm', { sentences: 100, flatRuns: 5, longSentences: 9, longPct: 9.6 }, {}, false, 'orange', '5 flat stretches, 10% long sentences'],
  ['rhythm, long ones red', 'rhythm', { sentences: 100, flatRuns: 1, longSentences: 16, longPct: 16 }, {}, false, 'red', '1 flat stretch, 16% long sentences'],
  ['paragraphs', 'paragraphs', { long: 3, longPct: 3 }, {}, false, 'orange', '3 long paragraphs'],
  ['no long paragraphs', 'paragraphs', { long: 0, longPct: 0 }, {}, false, 'green', 'None too long'],
  // Dialogue tags: flagged share of tags, 18 / 34; under 5 tags no orange or red.
  ['no dialogue lines', 'dialogueTags', { lines: 0, tags: 0, flagged: 0 }, {}, false, 'none', 'No dialogue'],
  ['clean tags', 'dialogueTags', { lines: 9, tags: 10, flagged: 0 }, {}, false, 'green', 'Clean'],
  ['2 of 10 tags', 'dialogueTags', { lines: 9, tags: 10, flagged: 2 }, {}, false, 'orange', '2 tags to look at'],
  ['2 of 4 tags', 'dialogueTags', { lines: 9, tags: 4, flagged: 2 }, {}, false, 'none', '2 tags to look at (too few tags to rate)'],
  ['tense too little', 'tensePov', { tense: null, pov: null, drift: [] }, {}, false, 'none', 'Too little text to tell'],
  ['tense consistent', 'tensePov', { tense: 'past', pov: 'third', drift: [] }, {}, false, 'green', 'Consistent (past, third person)'],
  ['tense found alone', 'tensePov', { tense: 'present', pov: null, drift: [] }, {}, false, 'green', 'Consistent (present)'],
  ['two slipping paragraphs', 'tensePov', { tense: 'past', pov: 'first', drift: [{}, {}] }, {}, false, 'orange', '2 paragraphs slip'],
  ['three slipping paragraphs', 'tensePov', { tense: 'past', pov: 'first', drift: [{}, {}, {}] }, {}, false, 'red', '3 paragraphs slip'],
  ['crutch words', 'crutch', { total: 3 }, {}, false, 'orange', '3 words used a lot'],
  ['no crutch words', 'crutch', { total: 0 }, {}, false, 'green', 'None stand out'],
  ['senses: too few', 'senses', { total: 9, used: 3, shares: { sight: 50 } }, {}, false, 'none', 'Too little to tell'],
  ['senses at the green lines', 'senses', { total: 40, used: 4, shares: { sight: 75 } }, {}, false, 'green', '4 of 5 senses, 75% sight'],
  ['senses just over', 'senses', { total: 40, used: 4, shares: { sight: 75.2 } }, {}, false, 'orange', '4 of 5 senses, 75% sight'],
  ['senses: two', 'senses', { total: 40, used: 2, shares: { sight: 50 } }, {}, false, 'red', '2 of 5 senses, 50% sight'],
  ['spelling: no words', 'spelling', { total: 0, counted: 0 }, {}, false, 'none', 'No words to tell by'],
  ['spelling one the other way', 'spelling', { total: 1, counted: 10 }, {}, false, 'orange', '1 word spelled the other way'],
  ['spelling consistent', 'spelling', { total: 0, counted: 10 }, {}, false, 'green', 'Consistent'],
  ['quote marks unused', 'quoteMarks', { total: 0, used: 0 }, {}, false, 'none', 'No quotation marks'],
  ['all curly', 'quoteMarks', { total: 0, used: 9, style: 'curly' }, {}, false, 'green', 'All curly'],
  ['a tie of quote marks', 'quoteMarks', { total: 0, used: 8, style: 'tie' }, {}, false, 'green', 'Mixed evenly'],
  ['curly in a straight book', 'quoteMarks', { total: 6, used: 90, style: 'straight' }, {}, false, 'red', '6 marks curly'],
  ['dashes unused', 'dashes', { total: 0, used: 0 }, {}, false, 'none', 'No dashes'],
  ['dashes a tie', 'dashes', { total: 0, used: 6, style: 'tie' }, {}, false, 'green', 'Mixed evenly'],
  ['dashes set differently', 'dashes', { total: 4, used: 60, style: 'em' }, {}, false, 'red', '4 dashes set differently'],
  ['dialogue quotes, UK', 'dialogueQuotes', { total: 0, style: 'single' }, {}, false, 'green', 'Single quotes (UK style)'],
  ['dialogue quotes, two in single', 'dialogueQuotes', { total: 2, style: 'double' }, {}, false, 'orange', '2 lines in single quotes'],
  ['no dialogue style', 'dialogueQuotes', { total: 0, style: null }, {}, false, 'none', 'No dialogue'],
  ['ellipses of another kind', 'ellipses', { total: 4, used: 20 }, {}, false, 'red', '4 of another kind'],
  ['one kind of ellipsis', 'ellipses', { total: 0, used: 20 }, {}, false, 'green', 'One kind throughout'],
  ['grammar at its count line', 'grammar', { total: 5 }, {}, false, 'orange', '5 possible slips'],
  ['grammar above', 'grammar', { total: 6 }, {}, false, 'red', '6 possible slips'],
  ['spell check', 'spellCheck', { total: 80 }, {}, false, 'orange', '80 possible typos'],
  ['chicago clean', 'chicago', { total: 0 }, {}, false, 'green', 'Chicago style throughout'],
  ['chicago', 'chicago', { total: 1 }, {}, false, 'orange', '1 thing to change'],
  ['dialogue punctuation', 'dialoguePunct', { total: 0 }, {}, false, 'green', 'Clean'],
  ['unfinished', 'unfinished', { total: 2 }, {}, false, 'orange', '2 to look at'],
  ['doubled', 'doubled', { total: 1 }, {}, false, 'orange', '1 doubled'],
  ['monologues', 'monologues', { total: 0 }, {}, false, 'green', 'None'],
  ['three repeated paragraphs stay orange', 'duplicates', { total: 6, items: { a: 2, b: 2, c: 2 } }, {}, false, 'orange', '3 paragraphs repeated'],
  ['continuity is never red', 'continuity', { total: 12 }, {}, false, 'orange', '12 slips to look at'],
  ['head hops are never red', 'headHops', { total: 1 }, {}, false, 'orange', '1 hop to look at'],
  ['pacing without chapters', 'pacing', { chapters: [], outliers: [] }, {}, false, 'none', 'Needs chapters (Bird\u2019s Eye)'],
  ['pacing', 'pacing', { chapters: [{}, {}, {}], outliers: [{}] }, {}, false, 'orange', '1 chapter stands out'],
  ['chapter openings without chapters', 'chapterOpenings', { total: 0, chapters: 1 }, {}, false, 'none', 'Needs chapters (Bird\u2019s Eye)'],
  ['chapter openings', 'chapterOpenings', { total: 0, chapters: 5 }, {}, false, 'green', 'Varied'],
  ['stage directions', 'stage', { total: 8 }, { narration: 1000 }, false, 'orange', '8.0 per 1,000 words'],
  ['stage directions in a short scene', 'stage', { total: 3 }, { scope: SCOPE, narration: 200 }, false, 'none', '3 gestures (too little narration to rate)'],
  ['punctuation habits', 'punctuation', { total: 13, items: { '!': 3, '\u2026': 1, '\u2014': 9 } }, { narration: 1000 }, false, 'orange', '3.0 ! and 1.0 \u2026 per 1,000 words'],
  ['punctuation in a short scene', 'punctuation', { total: 4, items: { '!': 3, '\u2026': 1 } }, { scope: SCOPE, narration: 200 }, false, 'none', '3 ! and 1 \u2026 (too little narration to rate)'],
  ['casual words set before the 1960s', 'toneSlips', { total: 1, tone: 'casual' }, {}, false, 'orange', '1 casual word'],
  ['old words', 'toneSlips', { total: 1, tone: 'old' }, {}, false, 'green', '1 old-fashioned word'],
  ['older words, two steps', 'olderWords', { total: 4, readers: 1, age: 3, words: 1000 }, {}, false, 'red', 'Like books for teens, 4 words above their age'],
  ['older words, too little text', 'olderWords', { total: 4, readers: 1, age: 3, words: 200 }, {}, false, 'none', '4 words above their age (too little to rate)'],
  ['older words, like its readers', 'olderWords', { total: 0, readers: 2, age: 2, words: 1000 }, {}, false, 'green', 'Like books for 10-12s'],
  ['out of their time', 'outOfTime', { total: 1, setIn: 1890 }, { narration: 100000 }, false, 'green', '1 word after 1890'],
  ['out of their time, a few', 'outOfTime', { total: 4, setIn: 1890 }, {}, false, 'red', '4 words after 1890'],
  ['out of their time in a short text', 'outOfTime', { total: 1, setIn: 1890 }, { narration: 200 }, false, 'none', '1 word after 1890 (too little to rate)'],
  ['white room, too little', 'whiteRoom', { total: 0, pct: 0, words: 200 }, {}, false, 'none', 'Too little to tell'],
  ['white room', 'whiteRoom', { total: 2, pct: 0.7, words: 10000 }, {}, false, 'orange', '2 bare stretches, 1% of the text'],
];

test('lights and verdicts at each line\'s edges', () => {
  for (const [name, id, entry, how, finalDraft, expectLight, verdict] of CASES) {
    assert.deepEqual(light(id, entry, how, finalDraft), { light: expectLight, verdict }, name);
  }
});

test('no words: every check present has nothing to judge; null entries are not rated', () => {
  const lights = plain(fn('rateProse')({
    wordCount: 0, narrativeWords: 0, sentenceCount: 0, adverbs: { total: 0, per1000: 0 }, grammar: { total: 0 }, passive: null,
  }));
  assert.deepEqual(lights, {
    adverbs: { light: 'none', verdict: 'Not enough text to analyse yet.' },
    grammar: { light: 'none', verdict: 'Not enough text to analyse yet.' },
  });
  assert.deepEqual(plain(fn('rateProse')(null)), {});
});

test('final draft lowers the per-rate lines only', () => {
  assert.equal(light('grammar', { total: 5 }, {}, true).light, 'orange');
  assert.equal(light('readability', { fleschReadingEase: 60, label: 'x' }, {}, true).light, 'orange');
  fn('setProseFinalDraft')(true);
  assert.equal(fn('isProseFinalDraft')(), true);
  assert.deepEqual(plain(fn('PROSE_THRESHOLDS')).adverbs, [7.5, 13.5]);
  fn('setProseFinalDraft')(false);
  assert.deepEqual(plain(fn('PROSE_THRESHOLDS')).adverbs, [10, 18]);
  assert.equal(fn('countLight')('spellCheck', 81), 'red');
});

// ---- ignores ----

test('ignores are taken out of a copy; the report given never changes', () => {
  const given = {
    wordCount: 1200, narrativeWords: 1000, sentenceCount: 80,
    adverbs: { total: 7, per1000: 7, top: [['very', 3], ['slowly', 2]], tries: { slowly: 1, very: 0 } },
    filterWords: { total: 5, per1000: 5, top: [['feel', 3], ['see', 2]], forms: { feel: ['feel', 'felt'], see: ['saw'] } },
    sentenceStarts: { runs: 3, sentences: 80, items: { she: 2, he: 1 }, examples: [{ word: 'she', length: 3, sample: 'She' }] },
    rhythm: { sentences: 80, longSentences: 2, longPct: 2.5, longest: [{ words: 40, sample: 'A long one' }, { words: 38, sample: 'Another' }] },
    dialogueTags: { lines: 9, tags: 9, flagged: 3, bookisms: { growled: 2 }, adverbTags: { 'said softly': 1 } },
    crutch: { total: 2, items: { just: 8, really: 6 } },
    telling: { total: 3, items: { 'was angry': 2, 'felt sad': 1 } },
    spellCheck: { total: 3, items: { 'recieve \u2192 receive': 2, 'Talva': 1 } },
    duplicates: { total: 2, items: { para: 2 } },
    cliches: { total: 4, examples: [['piece of cake', 3], ['bite the bullet', 1]] },
    repeatedWords: { total: 9, top: [{ word: 'door', count: 4, examples: [] }, { word: 'light', count: 2, examples: [] }] },
    tensePov: { tense: 'past', pov: 'third', drift: [{ kind: 'present tense', sample: 'She runs', start: 5 }] },
    pacing: { chapters: [{}, {}], outliers: [{ label: 'Chapter 2', reasons: [] }] },
  };
  const before = JSON.parse(JSON.stringify(given));
  const ignores = {
    items: {
      filterWords: ['felt'], sentenceStarts: ['she'], rhythm: ['Another'], dialogueTags: ['growled'], crutch: ['just'],
      telling: ['was angry'], cliches: ['piece of cake'], repeatedWords: ['door'], tensePov: ['She runs'], pacing: ['Chapter 2'],
      adverbs: ['slowly'],
    },
    spellOwn: ['talva'],
  };
  const dropped = { adverbs: { very: 1, rarely: 1 }, duplicates: { para: 1 } };
  const out = plain(fn('applyProseIgnores')(given, ignores, dropped));
  assert.deepEqual(given, before);
  // 7 - 1 (one very in its place) - 1 (rarely, not in the top list) = 5; then slowly (2) ignored: 3.
  assert.deepEqual(out.adverbs, { total: 3, per1000: 3, top: [['very', 2]], tries: { very: 0 } });
  // An ignored form (felt) ignores its root (feel).
  assert.deepEqual(out.filterWords, { total: 2, per1000: 2, top: [['see', 2]], forms: { feel: ['feel', 'felt'], see: ['saw'] } });
  assert.deepEqual(out.sentenceStarts, { runs: 1, sentences: 80, items: { he: 1 }, examples: [] });
  assert.deepEqual(out.rhythm, { sentences: 80, longSentences: 1, longPct: 1.25, longest: [{ words: 40, sample: 'A long one' }] });
  assert.deepEqual([out.dialogueTags.flagged, out.dialogueTags.bookisms], [1, {}]);
  assert.deepEqual(out.crutch, { total: 1, items: { really: 6 } });
  assert.deepEqual(out.telling, { total: 1, items: { 'felt sad': 1 } });
  assert.deepEqual(out.spellCheck, { total: 2, items: { 'recieve \u2192 receive': 2 } });
  assert.deepEqual(out.duplicates, { total: 1, items: { para: 1 } });
  assert.deepEqual(out.cliches, { total: 1, examples: [['bite the bullet', 1]] });
  assert.deepEqual(out.repeatedWords.total, 5);
  assert.deepEqual(out.tensePov.drift, []);
  assert.deepEqual(out.pacing.outliers, []);
});

test('findings ignored in their place come off each kind of count', () => {
  const out = plain(fn('applyProseIgnores')({
    wordCount: 100, narrativeWords: 100,
    crutch: { total: 2, items: { just: 1, really: 6 } },
    sentenceStarts: { runs: 4, items: { she: 3, he: 1 } },
    dialogueTags: { flagged: 3, bookisms: { growled: 2 }, adverbTags: { 'said softly': 1 } },
    monologues: { total: 5 },
    passive: { total: 6, per1000: 60, examples: ['was seen'], top: [['was seen', 4], ['was told', 2]] },
  }, {}, {
    crutch: { just: 1 }, sentenceStarts: { she: 1 }, dialogueTags: { growled: 1, 'said softly': 5 }, monologues: { a: 2 },
    passive: { 'was seen': 4 },
  }));
  assert.deepEqual(out.crutch, { total: 1, items: { really: 6 } });
  assert.deepEqual([out.sentenceStarts.runs, out.sentenceStarts.items], [3, { she: 2, he: 1 }]);
  assert.deepEqual([out.dialogueTags.flagged, out.dialogueTags.bookisms, out.dialogueTags.adverbTags], [1, { growled: 1 }, {}]);
  assert.equal(out.monologues.total, 3);
  assert.deepEqual(out.passive, { total: 2, per1000: 20, examples: ['was seen'], top: [['was told', 2]] });
});
