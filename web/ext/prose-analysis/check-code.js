'use strict';
// Where each check's code is. Per check: its locator, which finds its places
// ((text, opts) -> findings sorted by start), and its summary, which makes its
// report entry ((text, opts, found, ctx) -> entry). Both are named here and
// looked up by name when called, so a check whose file is not loaded (yet)
// finds nothing and has no entry (it is not rated), and the order in which the
// files load never matters. With no summary function, the entry is the
// findings counted (`summariseFindings`); the report itself makes the entries
// of adverbs, passive, filter words, clichés, readability and dialogue.

const PROSE_MADE_BY_REPORT = Object.freeze(['adverbs', 'passive', 'filterWords', 'cliches', 'readability', 'dialogue']);

// id -> [locator, summary]
const PROSE_CHECK_CODE = Object.freeze({
  adverbs: ['adverbFindings', null],
  passive: ['passiveFindings', null],
  tensePov: ['tensePovFindings', 'tensePovSummary'],
  dialogueTags: ['dialogueTagFindings', 'dialogueTagsSummary'],
  filterWords: ['filterWordFindings', null],
  cliches: ['clicheFindings', null],
  repeatedWords: ['repeatedWordFindings', 'repeatedWordsSummary'],
  sentenceStarts: ['sentenceStartFindings', 'sentenceStartsSummary'],
  rhythm: ['rhythmFindings', 'rhythmSummary'],
  paragraphs: ['paragraphFindings', 'paragraphsSummary'],
  telling: ['tellingFindings', 'tellingSummary'],
  abstract: ['abstractFindings', 'abstractSummary'],
  crutch: ['crutchFindings', 'crutchSummary'],
  weak: ['weakFindings', 'weakSummary'],
  senses: ['senseFindings', 'sensesSummary'],
  readability: ['readabilityFindings', null],
  dialogue: ['dialogueFindings', null],
  pacing: [null, 'pacingSummary'],
  spelling: ['spellingFindings', 'findSpellingMix'],
  nameSlips: ['nameSlipFindings', 'findNameSlips'],
  dialogueQuotes: ['dialogueQuoteFindings', 'findDialogueQuotes'],
  dashes: ['dashFindings', 'findDashes'],
  quoteMarks: ['quoteMarkFindings', 'findQuoteMarks'],
  ellipses: ['ellipsisFindings', 'findEllipses'],
  spacing: ['spacingFindings', 'findSpacing'],
  twoWays: ['twoWaysFindings', 'findTwoWays'],
  unfinished: ['unfinishedFindings', 'unfinishedSummary'],
  doubled: ['doubledFindings', 'doubledSummary'],
  inclusive: ['inclusiveFindings', 'inclusiveSummary'],
  uncommon: ['uncommonFindings', 'uncommonSummary'],
  toneSlips: ['toneSlipFindings', 'toneSlipsSummary'],
  olderWords: ['olderWordFindings', 'olderWordsSummary'],
  outOfTime: ['outOfTimeFindings', 'outOfTimeSummary'],
  soundAlike: ['soundAlikeFindings', 'soundAlikeSummary'],
  grammar: ['grammarFindings', 'findGrammar'],
  spellCheck: ['spellCheckFindings', 'findSpellCheck'],
  oneOrTwo: ['oneOrTwoFindings', 'oneOrTwoSummary'],
  chicago: ['chicagoFindings', 'findChicago'],
  dialoguePunct: ['dialoguePunctFindings', 'dialoguePunctSummary'],
  monologues: ['monologueFindings', 'monologuesSummary'],
  whiteRoom: ['whiteRoomFindings', 'whiteRoomSummary'],
  chapterOpenings: ['chapterOpeningFindings', 'chapterOpeningsSummary'],
  stage: ['stageFindings', 'stageSummary'],
  punctuation: ['punctuationFindings', 'punctuationSummary'],
  ingOpeners: ['ingOpenerFindings', 'ingOpenersSummary'],
  duplicates: ['duplicateFindings', 'duplicatesSummary'],
  continuity: ['continuityFindings', 'continuitySummary'],
  headHops: ['headHopFindings', 'headHopsSummary'],
});

// Every locator by what it locates: the checks' and the character and
// notebook cards' (looks, mentions, lines, notes, places, glossary, comments).
const HIGHLIGHT_LOCATORS = Object.freeze({
  ...Object.fromEntries(Object.entries(PROSE_CHECK_CODE).filter(([, code]) => code[0]).map(([id, code]) => [id, code[0]])),
  looks: 'looksLocator',
  mentions: 'mentionFindings',
  lines: 'speakerLineFindings',
  notes: 'noteFindings',
  places: 'placeFindings',
  glossary: 'glossaryFindings',
  comments: 'commentFindings',
});

// What the book context is made from (the whole book's names, -ly words it
// writes with a capital, its tense and point of view).
const PROSE_BOOK_CONTEXT_CODE = Object.freeze({ names: 'bookNames', lyCapitals: 'lyCapitals', tensePov: 'findTensePovDrift' });

// A page-wide function by name, or null when its script has not loaded.
function proseFunction(name) {
  if (typeof name !== 'string') return null;
  const fn = globalThis[name];
  return typeof fn === 'function' ? fn : null;
}

// Calls a page-wide function by name when its script has loaded; null otherwise.
function proseCallIf(name, ...args) {
  const f = proseFunction(name);
  return f ? f(...args) : null;
}

function proseLocatorOf(id) {
  return Object.hasOwn(HIGHLIGHT_LOCATORS, id) ? proseFunction(HIGHLIGHT_LOCATORS[id]) : null;
}

function proseSummaryOf(id) {
  return Object.hasOwn(PROSE_CHECK_CODE, id) ? proseFunction(PROSE_CHECK_CODE[id][1]) : null;
}

// Whether the check's findings can be marked in the text.
function canHighlight(checkId) {
  return proseLocatorOf(checkId) !== null;
}

// ---- the report's own locators ----

const READABILITY_LONG_SENTENCE = 25;

// Readability: sentences of over 25 words.
function readabilityFindings(text) {
  return sentenceSpans(text)
    .filter((s) => countManuscriptWords(s.text) > READABILITY_LONG_SENTENCE)
    .map((s) => ({ start: s.start, end: s.end, kind: 'sentence', keys: [] }));
}

// Dialogue and narrative: each dialogue range.
function dialogueFindings(text) {
  return dialogueQuotes(text).ranges.map((r) => ({ start: r.start, end: r.end, kind: 'sentence', keys: [] }));
}
