'use strict';
// The report card's fixed words and small text helpers: light names and
// order, the checks' pages on the maker's site, the words of the checks that
// come later, how many chips and lines show before "Show all".

// Light order for sorting; a check without a rating ranks 4, an ignored one 5.
const PA_LIGHT_RANK = Object.freeze({ red: 0, orange: 1, green: 2, none: 3 });
const PA_UNRATED_RANK = 4;
const PA_IGNORED_RANK = 5;
// Read out with each dot.
const PA_LIGHT_NAMES = Object.freeze({ green: 'good', orange: 'could be better', red: 'needs work', none: 'nothing to judge' });

// Each check's page on the maker's site: "checks/<slug>/".
const PROSE_CHECK_PAGES = Object.freeze({
  adverbs: 'adverbs', passive: 'passive-voice', tensePov: 'tense-and-pov-slips', dialogueTags: 'dialogue-tags',
  filterWords: 'filter-words', cliches: 'cliches', repeatedWords: 'repeated-words',
  sentenceStarts: 'repetitive-sentence-starts', rhythm: 'sentence-rhythm', paragraphs: 'paragraph-length',
  telling: 'show-dont-tell', crutch: 'crutch-words', weak: 'weak-constructions', senses: 'five-senses',
  readability: 'readability', dialogue: 'dialogue-and-narrative', pacing: 'pacing', spelling: 'us-uk-spelling',
  nameSlips: 'name-spelling-slips', dialogueQuotes: 'dialogue-quotes', dashes: 'dashes', quoteMarks: 'curly-quotes',
  ellipses: 'ellipses', spacing: 'spacing-slips', twoWays: 'words-written-two-ways', unfinished: 'unfinished-sentences',
  doubled: 'doubled-words', inclusive: 'dated-or-hurtful-words', uncommon: 'uncommon-words', soundAlike: 'homophones',
  grammar: 'grammar', spellCheck: 'spell-check', oneOrTwo: 'one-word-or-two', chicago: 'chicago-style',
  dialoguePunct: 'dialogue-punctuation', monologues: 'monologues', whiteRoom: 'white-room', abstract: 'abstract-writing',
  toneSlips: 'tone-slips', olderWords: 'above-their-age', outOfTime: 'out-of-their-time',
  chapterOpenings: 'chapter-openings', stage: 'stage-directions', punctuation: 'punctuation-habits',
  ingOpeners: 'ing-openers', duplicates: 'duplicate-paragraphs', continuity: 'continuity-slips', headHops: 'head-hopping',
});

// What a check whose part of the report comes later says until it comes.
const PROSE_COMING = Object.freeze({ grammar: 'Checking for grammar slips\u2026', spellCheck: 'Checking for typos\u2026' });

// Long lists are cut until asked for: 12 chips (two more allowed before
// cutting), 5 quoted lines (more than 7 are cut).
const CHIPS_SHOWN = 12;
const CHIPS_ALLOWED = 14;
const LINES_SHOWN = 5;
const LINES_ALLOWED = 7;
// Labels and samples longer than these are cut with "…"; the hover has them whole.
const PA_CHIP_CHARS = 40;
const PA_LINE_CHARS = 90;
const PA_KEY_CHARS = 40;

// The checks Fix all can do across the book.
const FIX_ALL_CHECKS = Object.freeze([
  'spelling', 'nameSlips', 'twoWays', 'dialogueQuotes', 'quoteMarks', 'dashes', 'ellipses', 'spacing', 'doubled',
  'chicago', 'dialoguePunct',
]);

// What the scope is called in "Back to …" and "Fix all here only fixes …".
const PA_SCOPE_WORDS = Object.freeze({
  scene: 'this scene', chapter: 'this chapter', today: 'today\u2019s changes', since: 'your changes since last time',
});

const PA_SENSES = Object.freeze([['sight', 'Sight'], ['sound', 'Sound'], ['smell', 'Smell'], ['touch', 'Touch'], ['taste', 'Taste']]);

// ---- helpers ----

function paLocale() {
  return typeof UI_LOCALE === 'string' ? UI_LOCALE : 'en-GB';
}

function paIsNum(v) {
  return typeof v === 'number' && Number.isFinite(v);
}

function paNum(n) {
  const value = paIsNum(n) ? Math.round(n) : 0;
  try {
    return new Intl.NumberFormat(paLocale()).format(value);
  } catch (e) {
    return new Intl.NumberFormat('en-GB').format(value);
  }
}

function paOneDecimal(n) {
  return (paIsNum(n) ? n : 0).toFixed(1);
}

// "1 tag", "2 tags".
function paCounted(n, one, many) {
  return `${paNum(n)} ${n === 1 ? one : many}`;
}

// Cut to `max` characters (whole code points) with "…"; {text, cut}.
function paCut(text, max) {
  const chars = Array.from(String(text));
  if (chars.length <= max) return { text: chars.join(''), cut: false };
  return { text: chars.slice(0, max - 1).join('').trimEnd() + '\u2026', cut: true };
}

function paCapital(text) {
  const s = String(text);
  return s.charAt(0).toUpperCase() + s.slice(1);
}

// A title with a small first letter, unless its second letter is a capital too ("US or UK spelling").
function paSmallFirst(title) {
  const s = String(title);
  if (s.length > 1 && /\p{Lu}/u.test(s.charAt(1))) return s;
  return s.charAt(0).toLowerCase() + s.slice(1);
}

// A day key shown as the locale's day, short month and year.
function paDayText(day) {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(String(day));
  if (!m) return String(day);
  const date = new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3]), 12);
  try {
    return new Intl.DateTimeFormat(paLocale(), { day: 'numeric', month: 'short', year: 'numeric' }).format(date);
  } catch (e) {
    return new Intl.DateTimeFormat('en-GB', { day: 'numeric', month: 'short', year: 'numeric' }).format(date);
  }
}

// A count map's [key, count] pairs, most found first (ties in the map's order).
function paByCount(map) {
  const pairs = Object.entries(map && typeof map === 'object' ? map : {}).filter(([, n]) => paIsNum(n) && n > 0);
  return pairs.map((p, i) => [p, i]).sort((a, b) => b[0][1] - a[0][1] || a[1] - b[1]).map(([p]) => p);
}

// [text, count] pairs as a report lists them (`top`, `examples`).
function paPairs(list) {
  return (Array.isArray(list) ? list : []).filter((p) => Array.isArray(p) && typeof p[0] === 'string')
    .map((p) => [p[0], paIsNum(p[1]) ? p[1] : 0]);
}

function paLightName(light) {
  return Object.hasOwn(PA_LIGHT_NAMES, light) ? PA_LIGHT_NAMES[light] : PA_LIGHT_NAMES.none;
}

// ---- colours ----

// One colour per check (and per kind where a kind has its own), for its eye
// and its marks in the text; a check without a colour of its own takes the first.
const LOOKS_MARK = '#ffcc80';
const HIGHLIGHT_COLORS = Object.freeze(Object.fromEntries([
  ['#ffd54f', ['adverbs']],
  ['#90caf9', ['passive', 'chapterOpenings', 'comments', 'senses-sight']],
  ['#ce93d8', ['tensePov', 'dialogueQuotes', 'inclusive', 'outOfTime', 'glossary', 'senses-body']],
  ['#ffab91', ['dialogueTags', 'soundAlike', 'nameSlips', 'senses-touch']],
  ['#a5d6a7', ['filterWords', 'grammar', 'places', 'senses-smell']],
  ['#f48fb1', ['cliches', 'doubled', 'senses-taste']],
  ['#80deea', ['repeatedWords', 'twoWays', 'olderWords']],
  [LOOKS_MARK, ['sentenceStarts', 'unfinished', 'toneSlips', 'stage', 'mentions', 'lines']],
  ['#b39ddb', ['rhythm', 'chicago']],
  ['#bcaaa4', ['paragraphs', 'monologues']],
  ['#ef9a9a', ['telling', 'spacing', 'spellCheck', 'rhythm-verylong']],
  ['#c5e1a5', ['crutch', 'ellipses']],
  ['#fff176', ['weak']],
  ['#b0bec5', ['readability', 'quoteMarks', 'abstract']],
  ['#b2dfdb', ['dialogue']],
  ['#f8bbd0', ['spelling']],
  ['#ffe082', ['dashes', 'duplicates', 'rhythm-long', 'senses-sound']],
  ['#9fa8da', ['uncommon', 'ingOpeners']],
  ['#80cbc4', ['oneOrTwo', 'dialoguePunct']],
  ['#cfd8dc', ['whiteRoom']],
  ['#e6ee9c', ['punctuation']],
  ['#ffab40', ['continuity']],
  ['#b388ff', ['headHops']],
  ['#fff59d', ['notes']],
].flatMap(([colour, names]) => names.map((name) => [name, colour]))));
const HIGHLIGHT_DEFAULT = '#ffd54f';

// A check's colour, or its kind's where the kind has one ("senses-smell", "rhythm-long").
function highlightColor(name) {
  return Object.hasOwn(HIGHLIGHT_COLORS, name) ? HIGHLIGHT_COLORS[name] : HIGHLIGHT_DEFAULT;
}
