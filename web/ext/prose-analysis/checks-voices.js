'use strict';
// How each character talks against the rest: sentence length, questions,
// contractions, casual, strong and abstract words, and the words that are
// their own (said far more by them than chance would give, by Dunning's
// log-likelihood).

let VOICE_MIN = 3;
let VOICE_OWN = 5;
const VOICE_G2 = 10.83;
const VOICE_OWN_RANK = 300;
const VOICE_OWN_LETTERS = 3;
const VOICE_TITLE_STOP = new RegExp(`(?<![\\p{L}])(${PROSE_TITLES})\\.`, 'gu');
const VOICE_SENTENCE = /[^.!?\u2026]*(?:[.!?\u2026]+["'\u201d\u2019)\]]*|$)/g;

// Dunning's G² for a word said a times by the speaker and b times by the
// others, out of the speaker's and the others' words.
function voiceG2(a, b, speakerWords, otherWords) {
  const all = speakerWords + otherWords;
  if (a <= 0 || all <= 0) return 0;
  const e1 = (speakerWords * (a + b)) / all;
  const e2 = (otherWords * (a + b)) / all;
  let g = a * Math.log(a / e1);
  if (b > 0) g += b * Math.log(b / e2);
  return 2 * g;
}

// What each word in small letters counts as, kept until the rules change.
const VOICE_KNOWN_LIMIT = 200000;
let voiceKnown = new Map();
PROSE_MEMO_RESETS.push(() => {
  voiceKnown = new Map();
});

function voiceWordFacts(lower) {
  let facts = voiceKnown.get(lower);
  if (facts === undefined) {
    if (voiceKnown.size >= VOICE_KNOWN_LIMIT) voiceKnown = new Map();
    const rank = commonWordRank(lower);
    facts = {
      casual: toneOf(lower) === 'casual', strong: strongWordLevel(lower) > 0, abstract: wordFact('abstract', lower) === true,
      ownCandidate: lower.length > VOICE_OWN_LETTERS && !(rank > 0 && rank <= VOICE_OWN_RANK),
    };
    voiceKnown.set(ownString(lower), facts);
  }
  return facts;
}

// One line's numbers, added into a speaker's tally.
function voiceTally(tally, spoken) {
  tally.lines++;
  // A title's full stop ends no sentence ("Mrs. Forster" is mid-sentence).
  const held = spoken.replace(VOICE_TITLE_STOP, '$1\u2024');
  for (const m of held.matchAll(VOICE_SENTENCE)) {
    const sentence = m[0];
    if (!/\p{L}/u.test(sentence)) continue;
    tally.sentences++;
    if (/\?["'\u201d\u2019)\]]*\s*$/.test(sentence)) tally.questions++;
    let first = true;
    for (const w of sentence.match(PROSE_WORD_RE) || []) {
      tally.words++;
      const lower = w.toLowerCase();
      const facts = voiceWordFacts(lower);
      const capital = /^\p{Lu}/u.test(w);
      if (/['\u2019]/.test(w)) tally.contractions++;
      if (facts.casual) tally.casual++;
      if (facts.strong) tally.strong++;
      if (!capital && facts.abstract) tally.abstract++;
      if (facts.ownCandidate && (!capital || first)) tally.own.set(lower, (tally.own.get(lower) || 0) + 1);
      first = false;
    }
  }
}

function voiceEmptyTally() {
  return { lines: 0, words: 0, sentences: 0, questions: 0, contractions: 0, casual: 0, strong: 0, abstract: 0, own: new Map() };
}

// A tally's rates: per sentence, % of sentences, per 100 and per 1,000 words.
function voiceRates(t) {
  const per = (n, d, by) => (d > 0 ? (n * by) / d : 0);
  return {
    perSentence: per(t.words, t.sentences, 1), questions: per(t.questions, t.sentences, 100),
    contractions: per(t.contractions, t.words, 100), casual: per(t.casual, t.words, 100),
    strong: per(t.strong, t.words, 1000), abstract: per(t.abstract, t.words, 1000),
  };
}

// Name → voice numbers for every tracked name that says a line: {lines,
// words, sentences, questions, contractions, casual, strong, abstract (the
// rates), counts (the raw tallies), others (the rates of all other speakers
// together), own: [{word, count, g2}] (at most VOICE_OWN, highest first)}.
function characterVoices(text, names, opts) {
  const body = typeof text === 'string' ? text : '';
  const list = (Array.isArray(names) ? names : []).filter((n) => typeof n === 'string' && n !== '');
  if (body === '' || list.length === 0) return {};
  const found = dialogueSpeakers(body, speakerWho(list), opts || {});
  const tallies = new Map();
  found.quotes.forEach((q, i) => {
    const who = found.speaker(i);
    if (who === null) return;
    if (!tallies.has(who)) tallies.set(who, voiceEmptyTally());
    voiceTally(tallies.get(who), spokenText(body, q));
  });
  const all = voiceEmptyTally();
  for (const t of tallies.values()) {
    for (const k of Object.keys(all)) if (k !== 'own') all[k] += t[k];
    for (const [w, n] of t.own) all.own.set(w, (all.own.get(w) || 0) + n);
  }
  const out = {};
  for (const [who, t] of tallies) {
    const rest = {};
    for (const k of Object.keys(all)) if (k !== 'own') rest[k] = all[k] - t[k];
    const otherWords = all.words - t.words;
    const own = [];
    for (const [word, a] of t.own) {
      if (a < VOICE_MIN) continue;
      const b = all.own.get(word) - a;
      const e1 = (t.words * (a + b)) / all.words;
      const g2 = voiceG2(a, b, t.words, otherWords);
      if (a / e1 > 1 && g2 >= VOICE_G2) own.push({ word, count: a, g2 });
    }
    own.sort((x, y) => y.g2 - x.g2 || x.word.localeCompare(y.word));
    const { perSentence, questions, contractions, strong, abstract } = voiceRates(rest);
    out[who] = {
      lines: t.lines, words: t.words, sentences: t.sentences, ...voiceRates(t),
      counts: { questions: t.questions, contractions: t.contractions, casual: t.casual, strong: t.strong, abstract: t.abstract },
      others: { perSentence, questions, contractions, strong, abstract },
      own: own.slice(0, VOICE_OWN),
    };
  }
  return out;
}
