'use strict';
// Lights and verdicts: each check's report entry rated green, orange, red or
// none (nothing to judge) with a short verdict, by lines that depend on how
// much text was checked (the whole book, a part such as a chapter, or a short
// part under 2,000 words of narration) and on final-draft mode.

// Per-rate lines [green up to, orange up to], by scope; the unit is per check.
let PROSE_THRESHOLDS_DRAFT = {
  adverbs: [10, 18], passive: [5, 7], filterWords: [14, 18], cliches: [2, 5], repeatedWords: [10, 15],
  sentenceStarts: [1, 2], rhythmFlat: [4, 6], rhythmLong: [10, 15], paragraphs: [2, 4], dialogueTags: [18, 34],
  telling: [5, 8.5], weak: [3.5, 6], exclamations: [2, 5], ellipses: [2, 5], stage: [7, 9.5], ingOpeners: [2, 4],
  uncommon: [5.5, 7.5], whiteRoom: [0.5, 1], abstract: [3, 5], toneSlips: [2, 4], toneSlipsPast: [0.5, 2.5],
  outOfTime: [0.3, 3],
};
let PROSE_THRESHOLDS_PART_DRAFT = {
  adverbs: [10, 19.5], passive: [5, 8.5], filterWords: [15, 19.5], cliches: [4.5, 7.5], repeatedWords: [10, 17],
  sentenceStarts: [1, 3.5], rhythmFlat: [4, 7.5], rhythmLong: [12.5, 21.5], paragraphs: [2.5, 5.5],
  dialogueTags: [18, 37.5], telling: [6, 9.5], weak: [4.5, 6.5], exclamations: [3, 6.5], ellipses: [2.5, 5],
  stage: [9, 12], ingOpeners: [2.5, 4], uncommon: [6, 8.5], whiteRoom: [0.5, 1], abstract: [4, 6.5],
  toneSlips: [3, 9.5], toneSlipsPast: [0.5, 2.5], outOfTime: [0.3, 3],
};
let PROSE_THRESHOLDS_SCENE_DRAFT = {
  adverbs: [10, 20], passive: [5, 9.5], filterWords: [15.5, 22], cliches: [6, 12.5], repeatedWords: [10, 18],
  sentenceStarts: [1, 4], rhythmFlat: [4, 8], rhythmLong: [13.5, 25], paragraphs: [3.5, 7], dialogueTags: [20, 40],
  telling: [6.5, 12.5], weak: [5, 8], exclamations: [3, 7], ellipses: [2.5, 5], stage: [10, 14.5],
  ingOpeners: [3.5, 4], uncommon: [6, 9.5], whiteRoom: [0.5, 1], abstract: [4.5, 7.5], toneSlips: [3, 17],
  toneSlipsPast: [0.5, 2.5], outOfTime: [0.3, 3],
};
// Count lines [green up to, orange up to], the same for every scope, and the
// book's readability, dialogue and senses lines.
let PROSE_LIGHT_COUNTS = {
  tensePov: [0, 2], crutch: [2, 6], spelling: [0, 3], nameSlips: [0, 2], quoteMarks: [0, 5], ellipses: [0, 3],
  spacing: [0, 5], twoWays: [0, 3], unfinished: [0, 5], doubled: [0, 3], inclusive: [0, 2], soundAlike: [0, 2],
  grammar: [0, 5], spellCheck: [0, 80], oneOrTwo: [0, 2], dashes: [0, 3], dialogueQuotes: [0, 3], chicago: [0, 5],
  dialoguePunct: [0, 3], monologues: [0, 2], chapterOpenings: [0, 2], pacing: [0, 2],
  readability: [70, 60], dialogue: [10, 70, 3, 85], senses: [4, 75, 3, 85],
};
let PROSE_LIGHT_COUNTS_PART = { readability: [67, 58], dialogue: [5.5, 76, 1.9, 85], senses: [4, 78, 3, 88] };
let PROSE_LIGHT_COUNTS_SCENE = { readability: [65, 55], dialogue: [2, 84.5, 0.6, 85], senses: [4, 81.5, 3, 93] };

let PROSE_SCENE_WORDS = 2000;
let PROSE_MIN_RATE_WORDS = 300;
let PROSE_MIN_TAGS = 5;
let PROSE_MIN_SENTENCES = 20;
let PROSE_FINAL_DRAFT_FACTOR = 0.75;
const PROSE_SENSE_WORDS_MIN = 10;
const PROSE_RATED_PER_WORDS = Object.freeze([
  'adverbs', 'passive', 'filterWords', 'cliches', 'repeatedWords', 'telling', 'weak', 'uncommon', 'stage',
  'punctuation', 'abstract',
]);
const PROSE_AGE_NAMES = Object.freeze(['7-9s', '10-12s', 'teens', 'adults']);
const PROSE_NO_TEXT_VERDICT = 'Not enough text to analyse yet.';

// The working tables: the draft tables, lowered in final-draft mode.
let proseFinalDraft = false;
let PROSE_THRESHOLDS = null;
let PROSE_THRESHOLDS_PART = null;
let PROSE_THRESHOLDS_SCENE = null;

function proseScaledTable(table, factor) {
  const out = {};
  for (const [id, line] of Object.entries(table)) out[id] = line.map((n) => n * factor);
  return out;
}

// Rebuilds the working tables from the draft tables (after a mode change or new rules).
function proseRebuildThresholds() {
  const factor = proseFinalDraft ? PROSE_FINAL_DRAFT_FACTOR : 1;
  PROSE_THRESHOLDS = proseScaledTable(PROSE_THRESHOLDS_DRAFT, factor);
  PROSE_THRESHOLDS_PART = proseScaledTable(PROSE_THRESHOLDS_PART_DRAFT, factor);
  PROSE_THRESHOLDS_SCENE = proseScaledTable(PROSE_THRESHOLDS_SCENE_DRAFT, factor);
}

function setProseFinalDraft(on) {
  proseFinalDraft = on === true;
  proseRebuildThresholds();
}

function isProseFinalDraft() {
  return proseFinalDraft;
}

function proseWorkingThresholds() {
  if (PROSE_THRESHOLDS === null) proseRebuildThresholds();
  return { book: PROSE_THRESHOLDS, part: PROSE_THRESHOLDS_PART, scene: PROSE_THRESHOLDS_SCENE };
}

// ---- terms ----

function proseIsNum(v) {
  return typeof v === 'number' && Number.isFinite(v);
}

function proseNum(v) {
  return proseIsNum(v) ? v : 0;
}

// The words the per-1,000 rates count over.
function proseRateWords(report) {
  if (!report || typeof report !== 'object') return 0;
  if (proseIsNum(report.narrativeWords)) return report.narrativeWords;
  return proseNum(report.wordCount);
}

function proseLineLight(value, line) {
  if (value <= line[0]) return 'green';
  return value <= line[1] ? 'orange' : 'red';
}

function countLight(id, n) {
  const line = PROSE_LIGHT_COUNTS[id];
  return line ? proseLineLight(proseNum(n), line) : 'green';
}

function proseWorse(a, b) {
  if (a === 'red' || b === 'red') return 'red';
  return a === 'orange' || b === 'orange' ? 'orange' : 'green';
}

function proseCounted(n, one, many) {
  return `${n} ${n === 1 ? one : many}`;
}

function proseSumValues(map) {
  let sum = 0;
  for (const v of Object.values(map || {})) sum += proseNum(v);
  return sum;
}

function proseRound(n) {
  return Math.round(proseNum(n));
}

// The scope a report was made for: 'book', 'part' or 'scene' (a short part).
function proseReportScope(report) {
  if (report.scope === undefined || report.scope === null) return 'book';
  return proseRateWords(report) < PROSE_SCENE_WORDS ? 'scene' : 'part';
}

function proseOwnLines(scope) {
  if (scope === 'scene') return PROSE_LIGHT_COUNTS_SCENE;
  return scope === 'part' ? PROSE_LIGHT_COUNTS_PART : PROSE_LIGHT_COUNTS;
}

// ---- rating ----

// Everything one rating needs about the report being rated.
function proseRatingTerms(report) {
  const words = proseRateWords(report);
  const scope = proseReportScope(report);
  const T = proseWorkingThresholds()[scope];
  const C = proseOwnLines(scope);
  const per1000 = (n) => (words > 0 ? proseNum(n) * 1000 / words : 0);
  // A per-1,000 rate against a line, with the short-narration rule and the aim verdict.
  const rated = (id, rate, total, one, many, per = 1000, shortText) => {
    let light = proseLineLight(rate, T[id]);
    const count = proseCounted(total, one, many);
    if (words < PROSE_MIN_RATE_WORDS && light !== 'green') {
      return { light: 'none', verdict: `${shortText || count} (too little narration to rate)` };
    }
    const most = Math.floor(T[id][0] * words / per);
    let verdict;
    if (total === 0) verdict = 'None found';
    else if (total > most) verdict = most === 0 ? `${count}, aim for none` : `${count}, aim for ${most} or fewer`;
    else verdict = `${count} (up to ${most} is fine)`;
    return { light, verdict };
  };
  const fewSentences = (light, verdict) => {
    if (proseNum(report.sentenceCount) < PROSE_MIN_SENTENCES && light !== 'green') {
      return { light: 'none', verdict: `${verdict} (too few sentences to rate)` };
    }
    return { light, verdict };
  };
  // Findings per 100 sentences against a line, with the few-sentences rule.
  const perSentences = (id, n, sentences, one, many) => {
    if (n === 0) return { light: 'green', verdict: 'None found' };
    const rate = sentences > 0 ? n * 100 / sentences : 0;
    return fewSentences(proseLineLight(rate, T[id]), proseCounted(n, one, many));
  };
  const counts = (id, e, one, many, none = 'None found') => {
    const total = proseNum(e.total);
    return { light: countLight(id, total), verdict: total === 0 ? none : proseCounted(total, one, many) };
  };
  return { report, words, T, C, per1000, rated, perSentences, counts };
}

const PROSE_RATERS = {
  adverbs: (e, t) => t.rated('adverbs', proseNum(e.per1000), proseNum(e.total), 'adverb', 'adverbs'),
  passive: (e, t) => t.rated('passive', proseNum(e.per1000), proseNum(e.total), 'passive', 'passives'),
  filterWords: (e, t) => t.rated('filterWords', proseNum(e.per1000), proseNum(e.total), 'filter word', 'filter words'),
  cliches: (e, t) => t.rated('cliches', t.per1000(e.total) * 10, proseNum(e.total), 'clich\u00e9', 'clich\u00e9s', 10000),
  repeatedWords: (e, t) => t.rated('repeatedWords', t.per1000(e.total), proseNum(e.total), 'repeat', 'repeats'),
  telling: (e, t) => t.rated('telling', t.per1000(e.total), proseNum(e.total), 'place', 'places'),
  weak: (e, t) => t.rated('weak', t.per1000(e.total), proseNum(e.total), 'construction', 'constructions'),
  uncommon: (e, t) => t.rated('uncommon', t.per1000(e.total), proseNum(e.total), 'word', 'words'),
  abstract: (e, t) => t.rated('abstract', t.per1000(e.total), proseNum(e.total), 'foggy sentence', 'foggy sentences'),
  readability(e, t) {
    const label = typeof e.label === 'string' ? e.label : '';
    if (proseNum(t.report.wordCount) === 0) return { light: 'none', verdict: label };
    const score = proseNum(e.fleschReadingEase);
    const line = t.C.readability;
    const light = score >= line[0] ? 'green' : score >= line[1] ? 'orange' : 'red';
    return { light, verdict: `${label} (${proseRound(score)})` };
  },
  dialogue(e, t) {
    if (proseNum(e.quoteSpanCount) === 0) return { light: 'none', verdict: 'No quoted dialogue' };
    const share = proseNum(e.dialoguePct);
    const [gLow, gHigh, oLow, oHigh] = t.C.dialogue;
    let light = 'red';
    if (share >= gLow && share <= gHigh) light = 'green';
    else if (share >= oLow && share <= oHigh) light = 'orange';
    return { light, verdict: `${proseRound(share)}% dialogue` };
  },
  sentenceStarts: (e, t) => t.perSentences('sentenceStarts', proseNum(e.runs), proseNum(e.sentences), 'run', 'runs'),
  rhythm(e, t) {
    const sentences = proseNum(e.sentences);
    const flat = proseNum(e.flatRuns);
    const long = proseNum(e.longSentences);
    if (flat === 0 && long === 0) return { light: 'green', verdict: 'Varied' };
    const flatRate = sentences > 0 ? flat * 100 / sentences : 0;
    const light = proseWorse(proseLineLight(flatRate, t.T.rhythmFlat), proseLineLight(proseNum(e.longPct), t.T.rhythmLong));
    return {
      light,
      verdict: `${proseCounted(flat, 'flat stretch', 'flat stretches')}, ${proseRound(e.longPct)}% long sentences`,
    };
  },
  paragraphs(e, t) {
    const long = proseNum(e.long);
    if (long === 0) return { light: 'green', verdict: 'None too long' };
    return { light: proseLineLight(proseNum(e.longPct), t.T.paragraphs), verdict: proseCounted(long, 'long paragraph', 'long paragraphs') };
  },
  dialogueTags(e, t) {
    if (proseNum(e.lines) === 0) return { light: 'none', verdict: 'No dialogue' };
    const tags = proseNum(e.tags);
    const flagged = proseNum(e.flagged);
    const light = proseLineLight(tags > 0 ? flagged * 100 / tags : 0, t.T.dialogueTags);
    const verdict = flagged === 0 ? 'Clean' : `${proseCounted(flagged, 'tag', 'tags')} to look at`;
    if (tags < PROSE_MIN_TAGS && light !== 'green') return { light: 'none', verdict: `${verdict} (too few tags to rate)` };
    return { light, verdict };
  },
  tensePov(e) {
    const tense = typeof e.tense === 'string' ? e.tense : '';
    const pov = typeof e.pov === 'string' ? e.pov : '';
    if (!tense && !pov) return { light: 'none', verdict: 'Too little text to tell' };
    const slips = Array.isArray(e.drift) ? e.drift.length : 0;
    if (slips > 0) return { light: countLight('tensePov', slips), verdict: `${proseCounted(slips, 'paragraph', 'paragraphs')} slip` };
    const found = [tense, pov ? `${pov} person` : ''].filter(Boolean).join(', ');
    return { light: 'green', verdict: `Consistent (${found})` };
  },
  crutch: (e, t) => t.counts('crutch', e, 'word used a lot', 'words used a lot', 'None stand out'),
  senses(e, t) {
    if (proseNum(e.total) < PROSE_SENSE_WORDS_MIN) return { light: 'none', verdict: 'Too little to tell' };
    const used = proseNum(e.used);
    const sight = proseNum(e.shares && e.shares.sight);
    const [gUsed, gSight, oUsed, oSight] = t.C.senses;
    let light = 'red';
    if (used >= gUsed && sight <= gSight) light = 'green';
    else if (used >= oUsed && sight <= oSight) light = 'orange';
    return { light, verdict: `${used} of 5 senses, ${proseRound(sight)}% sight` };
  },
  spelling(e) {
    if (proseNum(e.counted) === 0) return { light: 'none', verdict: 'No words to tell by' };
    const total = proseNum(e.total);
    return { light: countLight('spelling', total), verdict: total === 0 ? 'Consistent' : `${proseCounted(total, 'word', 'words')} spelled the other way` };
  },
  nameSlips: (e, t) => t.counts('nameSlips', e, 'possible slip', 'possible slips'),
  quoteMarks(e) {
    if (proseNum(e.used) === 0) return { light: 'none', verdict: 'No quotation marks' };
    const total = proseNum(e.total);
    if (total === 0) {
      const verdict = e.style === 'straight' ? 'All straight' : e.style === 'curly' ? 'All curly' : 'Mixed evenly';
      return { light: 'green', verdict };
    }
    const kind = e.style === 'straight' ? 'curly' : 'straight';
    return { light: countLight('quoteMarks', total), verdict: `${proseCounted(total, 'mark', 'marks')} ${kind}` };
  },
  ellipses(e, t) {
    if (proseNum(e.used) === 0) return { light: 'none', verdict: 'No ellipses' };
    return t.counts('ellipses', e, 'of another kind', 'of another kind', 'One kind throughout');
  },
  spacing: (e, t) => t.counts('spacing', e, 'slip', 'slips'),
  twoWays: (e, t) => t.counts('twoWays', e, 'word', 'words'),
  unfinished: (e, t) => t.counts('unfinished', e, 'to look at', 'to look at'),
  doubled: (e, t) => t.counts('doubled', e, 'doubled', 'doubled'),
  inclusive: (e, t) => t.counts('inclusive', e, 'word', 'words'),
  soundAlike: (e, t) => t.counts('soundAlike', e, 'word', 'words'),
  grammar: (e, t) => t.counts('grammar', e, 'possible slip', 'possible slips'),
  spellCheck: (e, t) => t.counts('spellCheck', e, 'possible typo', 'possible typos'),
  oneOrTwo: (e, t) => t.counts('oneOrTwo', e, 'word', 'words'),
  chicago: (e, t) => t.counts('chicago', e, 'thing to change', 'things to change', 'Chicago style throughout'),
  dialoguePunct: (e, t) => t.counts('dialoguePunct', e, 'to fix', 'to fix', 'Clean'),
  monologues: (e, t) => t.counts('monologues', e, 'long speech', 'long speeches', 'None'),
  duplicates(e) {
    const repeated = Object.keys(e.items || {}).length;
    if (repeated === 0) return { light: 'green', verdict: 'None found' };
    return { light: 'orange', verdict: proseCounted(repeated, 'paragraph repeated', 'paragraphs repeated') };
  },
  continuity(e) {
    const total = proseNum(e.total);
    return total === 0 ? { light: 'green', verdict: 'None found' } : { light: 'orange', verdict: proseCounted(total, 'slip to look at', 'slips to look at') };
  },
  headHops(e) {
    const total = proseNum(e.total);
    return total === 0 ? { light: 'green', verdict: 'None found' } : { light: 'orange', verdict: proseCounted(total, 'hop to look at', 'hops to look at') };
  },
  dashes(e) {
    if (proseNum(e.used) === 0) return { light: 'none', verdict: 'No dashes' };
    const total = proseNum(e.total);
    if (total === 0) return { light: 'green', verdict: e.style === 'tie' ? 'Mixed evenly' : 'Consistent' };
    return { light: countLight('dashes', total), verdict: `${proseCounted(total, 'dash', 'dashes')} set differently` };
  },
  dialogueQuotes(e) {
    if (e.style !== 'single' && e.style !== 'double') return { light: 'none', verdict: 'No dialogue' };
    const total = proseNum(e.total);
    if (total === 0) return { light: 'green', verdict: e.style === 'single' ? 'Single quotes (UK style)' : 'Double quotes (US style)' };
    const other = e.style === 'single' ? 'double' : 'single';
    return { light: countLight('dialogueQuotes', total), verdict: `${proseCounted(total, 'line', 'lines')} in ${other} quotes` };
  },
  toneSlips(e, t) {
    const casual = e.tone === 'casual';
    const total = proseNum(e.total);
    const [one, many] = casual ? ['casual word', 'casual words'] : ['old-fashioned word', 'old-fashioned words'];
    const r = t.rated(casual ? 'toneSlipsPast' : 'toneSlips', t.per1000(total) * 10, total, one, many, 10000);
    return r.light === 'none' ? r : { light: r.light, verdict: total === 0 ? 'None found' : proseCounted(total, one, many) };
  },
  olderWords(e) {
    const older = proseNum(e.age) - proseNum(e.readers);
    const total = proseNum(e.total);
    const above = `${proseCounted(total, 'word', 'words')} above their age`;
    if (proseNum(e.words) < PROSE_MIN_RATE_WORDS && older > 0) return { light: 'none', verdict: `${above} (too little to rate)` };
    let light = 'green';
    if (proseNum(e.words) >= PROSE_MIN_RATE_WORDS) light = older <= 0 ? 'green' : older === 1 ? 'orange' : 'red';
    const age = PROSE_AGE_NAMES[Math.min(4, Math.max(1, proseRound(e.age))) - 1];
    return { light, verdict: `Like books for ${age}${total > 0 ? `, ${above}` : ''}` };
  },
  outOfTime(e, t) {
    const words = proseIsNum(t.report.wordCount) ? t.report.wordCount : t.words;
    const total = proseNum(e.total);
    const light = proseLineLight(words > 0 ? total * 10000 / words : 0, t.T.outOfTime);
    const verdict = total === 0 ? 'None found' : `${proseCounted(total, 'word', 'words')} after ${e.setIn}`;
    if (words < PROSE_MIN_RATE_WORDS && light !== 'green') return { light: 'none', verdict: `${verdict} (too little to rate)` };
    return { light, verdict };
  },
  whiteRoom(e, t) {
    if (proseNum(e.words) < PROSE_MIN_RATE_WORDS) return { light: 'none', verdict: 'Too little to tell' };
    const total = proseNum(e.total);
    const light = proseLineLight(proseNum(e.pct), t.T.whiteRoom);
    return { light, verdict: total === 0 ? 'None found' : `${proseCounted(total, 'bare stretch', 'bare stretches')}, ${proseRound(e.pct)}% of the text` };
  },
  chapterOpenings(e, t) {
    if (proseNum(e.chapters) < 2) return { light: 'none', verdict: 'Needs chapters (Bird\u2019s Eye)' };
    return t.counts('chapterOpenings', e, 'chapter', 'chapters', 'Varied');
  },
  stage(e, t) {
    const total = proseNum(e.total);
    const rate = t.per1000(total);
    const r = t.rated('stage', rate, total, 'gesture', 'gestures');
    return r.light === 'none' ? r : { light: r.light, verdict: `${rate.toFixed(1)} per 1,000 words` };
  },
  punctuation(e, t) {
    const marks = proseNum(e.items && e.items['!']);
    const dots = proseNum(e.items && e.items['\u2026']);
    const light = proseWorse(proseLineLight(t.per1000(marks), t.T.exclamations), proseLineLight(t.per1000(dots), t.T.ellipses));
    if (t.words < PROSE_MIN_RATE_WORDS && light !== 'green') {
      return { light: 'none', verdict: `${marks} ! and ${dots} \u2026 (too little narration to rate)` };
    }
    return { light, verdict: `${t.per1000(marks).toFixed(1)} ! and ${t.per1000(dots).toFixed(1)} \u2026 per 1,000 words` };
  },
  ingOpeners: (e, t) => t.perSentences('ingOpeners', proseNum(e.total), proseNum(e.sentences), 'opener', 'openers'),
  pacing(e) {
    if (!Array.isArray(e.chapters) || e.chapters.length < 2) return { light: 'none', verdict: 'Needs chapters (Bird\u2019s Eye)' };
    const n = Array.isArray(e.outliers) ? e.outliers.length : 0;
    if (n === 0) return { light: 'green', verdict: 'Even' };
    return { light: countLight('pacing', n), verdict: n === 1 ? '1 chapter stands out' : `${n} chapters stand out` };
  },
};

// Why a check could not run, when its entry says so ({unavailable: reason}), else null.
function proseUnavailableReason(entry) {
  if (!entry || typeof entry !== 'object' || typeof entry.unavailable !== 'string') return null;
  const reason = entry.unavailable.trim().replace(/\.$/, '');
  return reason === '' ? 'it couldn\u2019t run' : reason;
}

// What a data file of the checks is, by its folder.
const PROSE_DATA_NAMES = Object.freeze({ grammar: 'the grammar data', spell: 'the word list' });

// A reason as the writer reads it: {words, detail}. A data file that could
// not be read ("grammar/rules-en.json: status 404") is named by what it is,
// "the grammar data couldn’t be read", the file and what happened kept as
// the detail; any other reason is its own words.
function proseUnavailableWords(reason) {
  const file = /^([a-z]+)\/[^\s:]+(?: line \d+)?: /.exec(reason);
  if (file && Object.hasOwn(PROSE_DATA_NAMES, file[1])) {
    return { words: `${PROSE_DATA_NAMES[file[1]]} couldn\u2019t be read`, detail: reason };
  }
  return { words: reason, detail: null };
}

// Check id -> {light, verdict} for every check the report holds an entry for.
// A check that could not run has no light and says why.
function rateProse(report) {
  const lights = {};
  if (!report || typeof report !== 'object') return lights;
  const terms = proseRatingTerms(report);
  const noText = proseNum(report.wordCount) === 0;
  for (const check of PROSE_CHECKS) {
    const entry = report[check.id];
    const rater = PROSE_RATERS[check.id];
    if (!entry || typeof entry !== 'object' || !rater) continue;
    const unavailable = proseUnavailableReason(entry);
    if (unavailable !== null) lights[check.id] = { light: 'none', verdict: `Not checked: ${proseUnavailableWords(unavailable).words}` };
    else lights[check.id] = noText ? { light: 'none', verdict: PROSE_NO_TEXT_VERDICT } : rater(entry, terms);
  }
  return lights;
}
