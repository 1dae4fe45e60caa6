'use strict';
// The help texts shown with each check: how its light is decided (filled in
// from the working book lines, so final-draft mode and new rules show), and
// what the check looks for.

// {g} {o}: the check's green and orange line; {c1}: its second count line.
const PROSE_COUNT_LINE = 'Green with none, orange with 1\u2013{c1}, red with {c1+1} or more.';
const PROSE_THRESHOLD_LINES = {
  tensePov: PROSE_COUNT_LINE, nameSlips: PROSE_COUNT_LINE, spacing: PROSE_COUNT_LINE, unfinished: PROSE_COUNT_LINE,
  doubled: PROSE_COUNT_LINE, monologues: PROSE_COUNT_LINE, inclusive: PROSE_COUNT_LINE, soundAlike: PROSE_COUNT_LINE,
  grammar: PROSE_COUNT_LINE, spellCheck: PROSE_COUNT_LINE, oneOrTwo: PROSE_COUNT_LINE,
  adverbs: 'Green up to {g} -ly adverbs per 1,000 words, orange up to {o}, red above.',
  passive: 'Green up to {g} per 1,000 words, orange up to {o}, red above.',
  filterWords: 'Green up to {g} per 1,000 words, orange up to {o}, red above.',
  weak: 'Green up to {g} per 1,000 words, orange up to {o}, red above.',
  abstract: 'Green up to {g} per 1,000 words, orange up to {o}, red above.',
  stage: 'Green up to {g} per 1,000 words, orange up to {o}, red above.',
  uncommon: 'Green up to {g} per 1,000 words, orange up to {o}, red above.',
  cliches: 'Green up to {g} per 10,000 words, orange up to {o}, red above.',
  outOfTime: 'Green up to {g} per 10,000 words, orange up to {o}, red above.',
  repeatedWords: 'Green up to {g} repeats per 1,000 words, orange up to {o}, red above.',
  telling: 'Green up to {g} named feelings per 1,000 words, orange up to {o}, red above.',
  readability: 'Green at a Flesch reading ease of {rg} or more, orange from {ro}, red below {ro}.',
  dialogue: 'Green with {dgl}\u2013{dgh}% dialogue, orange with {dol}\u2013{doh}%, red outside that. No light without quoted dialogue (a scene with no one talking, or dialogue set with dashes).',
  sentenceStarts: 'Green with none or up to {g} run per 100 sentences, orange up to {o}, red above.',
  rhythm: 'Flat stretches: green up to {fg} per 100 sentences, orange up to {fo}. Long sentences: green up to {lg}%, orange up to {lo}%. The worse of the two sets the icon.',
  paragraphs: 'Green when up to {g}% of paragraphs are that long, orange up to {o}%, red above.',
  dialogueTags: 'Tags to look at (said-bookisms, adverbs on tags): green up to {g}% of all tags, orange up to {o}%, red above.',
  crutch: 'Green with 0\u2013{c0} such words (each used at least {crutchMin} times), orange with {c0+1}\u2013{c1}, red with {c1+1} or more.',
  senses: 'Green with {sgu} or more senses and at most {sgs}% sight, orange with {sou} or more and at most {sos}% sight, red otherwise.',
  pacing: 'Green when no chapter stands out from the rest, orange with 1\u2013{c1}, red with {c1+1} or more.',
  spelling: 'Green when every word follows the book\u2019s way, orange with 1\u2013{c1} that don\u2019t, red with {c1+1} or more.',
  quoteMarks: 'Green when every quotation mark and apostrophe is the same kind, orange with 1\u2013{c1} that aren\u2019t, red with {c1+1} or more.',
  ellipses: 'Green with one kind of ellipsis throughout, orange with 1\u2013{c1} of another, red with {c1+1} or more.',
  twoWays: 'Green when every word is written one way, orange with 1\u2013{c1} written the other way, red with {c1+1} or more.',
  duplicates: 'Green with none, orange with any (never red: a paragraph can be repeated on purpose, a refrain or a line said twice).',
  continuity: 'Green with none, orange with any (never red: each is a question, and a change can be meant).',
  headHops: 'Green with none, orange with any (never red: each is a question, and an all-knowing narrator goes into every head on purpose).',
  dashes: 'Green when every dash between words is set the same way, orange with 1\u2013{c1} that aren\u2019t, red with {c1+1} or more.',
  dialogueQuotes: 'Green when all the dialogue uses the same quotation marks, orange with 1\u2013{c1} lines that don\u2019t, red with {c1+1} or more.',
  chicago: 'Green with nothing to change, orange with 1\u2013{c1}, red with {c1+1} or more.',
  dialoguePunct: 'Green with nothing to fix, orange with 1\u2013{c1}, red with {c1+1} or more.',
  toneSlips: 'Green up to {g} per 10,000 words, orange up to {o}, red above; set before the 1960s, {pg} and {po}.',
  olderWords: 'Green when it reads like its readers\u2019 own books, orange a step older, red older still.',
  whiteRoom: 'Green up to {g}% of the text in bare stretches, orange up to {o}%, red above.',
  chapterOpenings: 'Green when no chapter opens this way, orange with 1\u2013{c1}, red with {c1+1} or more.',
  punctuation: 'Exclamation marks and ellipses: green up to {g} per 1,000 words each, orange up to {o}, red above; the worse of the two sets the icon. Dashes are shown, not rated.',
  ingOpeners: 'Green up to {g} per 100 sentences, orange up to {o}, red above.',
};
// The per-rate line each check's {g} and {o} come from, where it is not the check's own.
const PROSE_THRESHOLD_LINE_OF = Object.freeze({ punctuation: 'exclamations' });
// Checks whose lines final-draft mode lowers (a per-rate line of their own name).
const PROSE_FINAL_DRAFT_NOTED = Object.freeze([
  'adverbs', 'passive', 'filterWords', 'cliches', 'repeatedWords', 'sentenceStarts', 'paragraphs', 'dialogueTags',
  'telling', 'weak', 'stage', 'ingOpeners', 'uncommon', 'whiteRoom', 'abstract', 'toneSlips', 'outOfTime',
]);
const PROSE_CRUTCH_MIN_SHOWN = 5;

// A number as a plain decimal without trailing zeros (7.5, 13.5, 0.225).
function proseLineNumber(n) {
  return String(Number(proseNum(n).toFixed(6)));
}

function proseThresholdValues(id) {
  const T = proseWorkingThresholds().book;
  const line = T[PROSE_THRESHOLD_LINE_OF[id] || id] || [];
  const count = PROSE_LIGHT_COUNTS[id] || [];
  const own = PROSE_LIGHT_COUNTS;
  const crutchMin = typeof CRUTCH_MIN === 'number' ? CRUTCH_MIN : PROSE_CRUTCH_MIN_SHOWN;
  return {
    g: line[0], o: line[1], c0: count[0], 'c0+1': proseNum(count[0]) + 1, c1: count[1], 'c1+1': proseNum(count[1]) + 1,
    fg: T.rhythmFlat[0], fo: T.rhythmFlat[1], lg: T.rhythmLong[0], lo: T.rhythmLong[1],
    pg: T.toneSlipsPast[0], po: T.toneSlipsPast[1], crutchMin,
    rg: own.readability[0], ro: own.readability[1],
    dgl: own.dialogue[0], dgh: own.dialogue[1], dol: own.dialogue[2], doh: own.dialogue[3],
    sgu: own.senses[0], sgs: own.senses[1], sou: own.senses[2], sos: own.senses[3],
  };
}

// Check id -> its light's help line, filled in from the working book lines.
function proseThresholdTexts() {
  const texts = {};
  for (const [id, template] of Object.entries(PROSE_THRESHOLD_LINES)) {
    const values = proseThresholdValues(id);
    texts[id] = template.replace(/\{([a-z0-9+]+)\}/gi, (all, name) => (
      Object.hasOwn(values, name) && values[name] !== undefined ? proseLineNumber(values[name]) : all));
  }
  return texts;
}

// The help line about a check's light, with its notes; empty for an id without one.
function proseThresholdText(id) {
  const texts = proseThresholdTexts();
  if (!Object.hasOwn(texts, id)) return '';
  let text = texts[id];
  if (PROSE_RATED_PER_WORDS.includes(id)) {
    text += ` Under ${PROSE_MIN_RATE_WORDS} words of narration (a short scene) there\u2019s no orange or red: what\u2019s found is counted instead.`;
  }
  if (id === 'dialogueTags') {
    text += ` With fewer than ${PROSE_MIN_TAGS} tags there\u2019s no orange or red: what\u2019s found is counted instead.`;
  }
  if (id === 'sentenceStarts' || id === 'ingOpeners') {
    text += ` With fewer than ${PROSE_MIN_SENTENCES} sentences (a short scene) there\u2019s no orange or red: what\u2019s found is counted instead.`;
  }
  if (isProseFinalDraft() && PROSE_FINAL_DRAFT_NOTED.includes(id)) {
    const lower = PROSE_FINAL_DRAFT_FACTOR === 0.75 ? 'a quarter' : `${Math.round((1 - PROSE_FINAL_DRAFT_FACTOR) * 100)}%`;
    text += ` (Final draft: lines ${lower} lower.)`;
  }
  return text;
}

function proseExplainText(id) {
  return Object.hasOwn(PROSE_EXPLAIN, id) && typeof PROSE_EXPLAIN[id] === 'string' ? PROSE_EXPLAIN[id] : '';
}
