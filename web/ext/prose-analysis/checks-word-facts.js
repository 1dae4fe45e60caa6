'use strict';
// Word facts and the checks built on them: how common a word is, whether
// readers know it, what it names, its mood, age band, decade, tone, sense and
// strength; uncommon words, tone slips, words above their readers' age, words
// out of their time, abstract writing, the five senses, the book's reading
// age, strong language and each chapter's keywords.

const WORD_FACT_MEMO_LIMIT = 300000;
const COMMON_PLURAL_RANK = 300;
let UNCOMMON_MIN_LETTERS = 7;
let TONE_PAST_BEFORE = 1960;
let ABSTRACT_IN_A_SENTENCE = 2;
let CHAPTER_WORDS_SHOWN = 5;
const CHAPTER_COMMON_RANK = 300;
const READING_AGES = Object.freeze(['7-9', '10-12', '13+', 'adults']);
const READING_AGE_NAMES = Object.freeze(['7-9s', '10-12s', 'teens', 'adults']);
const SENSE_NAMES = Object.freeze(['sight', 'sound', 'smell', 'touch', 'taste']);

let SENSES = {
  sight: ('saw see seen sees look looked looks watch watched glimpse glimpsed glance glanced stared gazed bright dark '
    + 'darkness shadow shadows colour color light glow glowed gleam gleamed glitter shimmer shimmered pale red blue '
    + 'green yellow golden grey gray silver sparkle sparkled flicker flickered').split(' '),
  sound: ('heard hear hears listen listened sound sounds noise loud silence silent whisper echo echoed rang ringing '
    + 'hum hummed buzz buzzed creak creaked crack cracked bang thud roar roared rustle rustled click clicked chime '
    + 'murmur thunder crash crashed rumble rumbled').split(' '),
  smell: ('smell smelled smelt smells scent scents odor odour aroma stench stink stank fragrance fragrant perfume '
    + 'reek reeked whiff musty smoky smoke sniffed').split(' '),
  touch: ('touch touched touches rough smooth soft cold warm hot wet damp sticky texture brushed grip gripped stroked '
    + 'prickle prickled itch ached sting stung shiver shivered tingle tingled icy silky coarse slick').split(' '),
  taste: ('taste tasted tastes flavour flavor sweet bitter sour salty savoury savory tang tangy bland spicy tongue sip '
    + 'sipped swallowed bite').split(' '),
};

// ---- look-ups ----

function commonWordRank(word) {
  return proseTables().commonRank.get(String(word).toLowerCase()) || 0;
}

function isCommonWord(word) {
  const rank = proseTables().commonRank;
  return inSomeForm(word, (w) => rank.has(w));
}

function isKnownWord(word) {
  const known = proseTables().knownWords;
  return isCommonWord(word) || inSomeForm(word, (w) => known.has(w));
}

const wordIsItsOwn = (w) => {
  const t = proseTables();
  return t.commonRank.has(w) || t.knownWords.has(w);
};

// The UK or -ise spellings with their US or -ize counterparts, made once per set of tables.
let proseCounterpartsKept = null;
PROSE_MEMO_RESETS.push(() => {
  proseCounterpartsKept = null;
});
function spellingCounterpart(word) {
  if (!proseCounterpartsKept) {
    const m = new Map();
    const pairs = proseTables().spellingPairs;
    for (const axis of ['usuk', 'ize']) for (const [us, other] of pairs[axis]) if (!m.has(other)) m.set(other, us);
    proseCounterpartsKept = m;
  }
  return proseCounterpartsKept.get(word) || null;
}

// A word's singulars, for kind and abstract (tables is table's; horses may
// be hors or horse); none for short or very common words.
function factPlurals(w) {
  if (w.length <= 3 || (commonWordRank(w) > 0 && commonWordRank(w) <= COMMON_PLURAL_RANK)) return [];
  const out = [];
  if (w.endsWith('ies')) out.push(w.slice(0, -3) + 'y');
  if (/(?:ses|xes|zes|ches|shes)$/.test(w)) out.push(w.slice(0, -2));
  if (/[a-rt-z]s$/.test(w)) out.push(w.slice(0, -1));
  return out;
}

// The forms a fact is looked for under, likeliest first.
function factForms(w, field) {
  const out = [];
  const add = (c) => {
    if (c.length > 2 && c !== w && !out.includes(c)) out.push(c);
  };
  const suffixed = (root, whole) => {
    // cared: care before car; stopped: stop by dropping three letters
    if (/[^aeiou][aeiou][^aeiouwxy]$/.test(root)) add(root + 'e');
    add(root);
    add(root + 'e');
    add(whole);
  };
  if (/(?:ies|ied)$/.test(w)) add(w.slice(0, -3) + 'y');
  if (w.endsWith('es')) add(w.slice(0, -2));
  if (w.endsWith('s')) add(w.slice(0, -1));
  if (w.endsWith('ed')) suffixed(w.slice(0, -2), w.slice(0, -3));
  if (w.endsWith('ing')) suffixed(w.slice(0, -3), w.slice(0, -4));
  if (field === 'mood') for (const c of simpleFormsOf(w)) if (/(?:ly|er|est|ness)$/.test(w)) add(c);
  return out;
}

function factOwn(field, w) {
  const map = proseTables().wordFacts[field];
  return map && map.has(w) ? map.get(w) : null;
}

function factByForms(field, w) {
  for (const c of factForms(w, field)) {
    const v = factOwn(field, c);
    if (v !== null) return v;
    if (wordIsItsOwn(c)) return null;
  }
  return null;
}

// One field's fact for a word in small letters.
function wordFactOf(field, word) {
  const w = String(word).toLowerCase();
  let v = factOwn(field, w);
  if (v !== null) return v;
  if (field === 'kind' || field === 'abstract') {
    for (const single of factPlurals(w)) {
      v = factOwn(field, single);
      if (v !== null) return v;
    }
  }
  // An abstract noun's only other forms are its plurals: "called" is no "call".
  const everyForm = field !== 'age' && field !== 'era' && field !== 'young' && field !== 'abstract';
  if (everyForm) {
    v = factByForms(field, w);
    if (v !== null) return v;
  }
  const other = spellingCounterpart(w);
  if (other) {
    v = factOwn(field, other);
    if (v === null && everyForm) v = factByForms(field, other);
    return v;
  }
  return null;
}

let wordFactMemo = new Map();
PROSE_MEMO_RESETS.push(() => {
  wordFactMemo = new Map();
});

// All of a word's facts at once, kept by the word as written.
function wordFacts(word) {
  const key = String(word);
  let facts = wordFactMemo.get(key);
  if (facts) return facts;
  if (wordFactMemo.size >= WORD_FACT_MEMO_LIMIT) wordFactMemo = new Map();
  facts = {};
  for (const field of PROSE_FACT_FIELDS) facts[field] = wordFactOf(field, key);
  wordFactMemo.set(ownString(key), facts);
  return facts;
}

function wordFact(field, word) {
  const facts = wordFacts(word);
  return Object.hasOwn(facts, field) ? facts[field] : null;
}

function toneOf(word) {
  const w = String(word).toLowerCase();
  const tone = proseTables().toneWords;
  return tone.casual.has(w) ? 'casual' : tone.old.has(w) ? 'old' : null;
}

function strongWordLevel(word) {
  const w = String(word).toLowerCase().replace(/\u2019/g, "'");
  const levels = proseTables().strongWords;
  for (const level of [3, 2, 1]) if (levels[level].some((re) => re.test(w))) return level;
  return 0;
}

let senseMemo = new Map();
let senseOwnKept = null;
PROSE_MEMO_RESETS.push(() => {
  senseMemo = new Map();
  senseOwnKept = null;
});

// A word's sense: the own lists win; the norms' words count only in small letters.
function senseOf(word) {
  const key = String(word);
  if (senseMemo.has(key)) return senseMemo.get(key);
  if (!senseOwnKept) {
    senseOwnKept = new Map();
    for (const [sense, words] of Object.entries(SENSES)) for (const w of words) if (!senseOwnKept.has(w)) senseOwnKept.set(w, sense);
  }
  const base = baseWordForm(key);
  let sense = senseOwnKept.get(base) || null;
  if (!sense && !/[A-Z]/.test(key[0] || '')) sense = proseTables().sensesMore.get(base) || null;
  if (senseMemo.size >= WORD_FACT_MEMO_LIMIT) senseMemo = new Map();
  senseMemo.set(ownString(key), sense);
  return sense;
}

// ---- names ----

// The words a text writes in small letters (one set per text).
const proseSmallWords = latestAnswer((text) => {
  const small = new Set();
  for (const m of text.matchAll(PROSE_WORD_RE)) if (/^[a-z\u00DF-\u00FF]/.test(m[0])) small.add(m[0].toLowerCase());
  return small;
});

// A capitalised word at `pos` is a name unless it opens a sentence, the text
// also writes it in small letters, or it is a common or known word. A caller
// asking for many words of one text hands its small words in (`small`).
function capitalIsName(text, word, pos, small) {
  if (!/^[A-Z\u00C0-\u00DE]/.test(word)) return false;
  if (!atSentenceStart(text, pos)) return true;
  const w = word.toLowerCase();
  return !(small || proseSmallWords(text)).has(w) && !isKnownWord(w);
}

// The book's names in small letters: the whole book's (a scope's context) and this text's.
function proseNamesOf(text, opts) {
  const names = new Set();
  const o = opts || {};
  if (o.book && Array.isArray(o.book.names)) for (const n of o.book.names) names.add(String(n).toLowerCase());
  const own = proseFunction('bookNames');
  if (own) for (const n of own(o.full || text) || []) names.add(String(n).toLowerCase());
  return names;
}

// Prose words of the text that are not names, with where they stand.
function proseWordsNotNames(text, opts) {
  const names = proseNamesOf(text, opts);
  const out = [];
  for (const m of text.matchAll(PROSE_WORD_RE)) {
    const w = m[0];
    if (names.has(w.toLowerCase())) continue;
    if (/^[A-Z\u00C0-\u00DE]/.test(w) && capitalIsName(text, w, m.index)) continue;
    out.push({ word: w, lower: w.toLowerCase(), start: m.index, end: m.index + w.length });
  }
  return out;
}

// ---- uncommon words ----

const UNCOMMON_RUN = /[A-Za-z]+/g;
const UNCOMMON_JOINED = /[\p{L}\p{M}'\u2019-]/u;

function uncommonFindings(text, opts) {
  const o = opts || {};
  const names = proseNamesOf(text, o);
  const glossary = new Set((Array.isArray(o.glossary) ? o.glossary : []).map((g) => String(g).toLowerCase()));
  const small = proseSmallWords(o.full || text);
  const found = [];
  for (const m of text.matchAll(UNCOMMON_RUN)) {
    const w = m[0];
    if (w.length < UNCOMMON_MIN_LETTERS) continue;
    const before = text[m.index - 1] || '';
    const after = text[m.index + w.length] || '';
    if (UNCOMMON_JOINED.test(before) || UNCOMMON_JOINED.test(after)) continue;
    const lower = w.toLowerCase();
    if (names.has(lower) || glossary.has(lower)) continue;
    if (/^[A-Z]/.test(w) && !(atSentenceStart(text, m.index) && small.has(lower))) continue;
    if (isKnownWord(lower) || wordFact('young', lower)) continue;
    const other = spellingCounterpart(lower);
    if (other && isKnownWord(other)) continue;
    found.push({ start: m.index, end: m.index + w.length, kind: 'word', keys: [lower] });
  }
  return proseHooked('uncommon', text, found);
}

// ---- tone slips ----

function toneSlipKind(opts) {
  const setIn = opts && opts.setIn;
  return Number.isInteger(setIn) && Math.floor(setIn / 10) * 10 < TONE_PAST_BEFORE ? 'casual' : 'old';
}

function toneSlipFindings(text, opts) {
  const kind = toneSlipKind(opts);
  const found = proseWordsNotNames(text, opts)
    .filter((w) => toneOf(w.lower) === kind)
    .map((w) => ({ start: w.start, end: w.end, kind: 'word', keys: [w.lower] }));
  return proseHooked('toneSlips', text, found);
}

function toneSlipsSummary(text, opts, ctx) {
  return summariseFindings(ctx ? ctx.found('toneSlips') : toneSlipFindings(text, opts), { tone: toneSlipKind(opts) });
}

// ---- reading age and words above it ----

function readingAge(text, readers) {
  const words = proseWordsNotNames(text, {});
  const total = countManuscriptWords(text);
  const above = [0, 0, 0, 0]; // words above bands 1, 2, 3
  const older = {};
  const band = [1, 2, 3].includes(readers) ? readers : null;
  for (const w of words) {
    const b = wordFact('age', w.lower);
    if (typeof b !== 'number') continue;
    for (let k = 1; k < b && k <= 3; k++) above[k]++;
    if (band && b > band) older[w.lower] = (older[w.lower] || 0) + 1;
  }
  const rates = [1, 2, 3].map((k) => (total > 0 ? (above[k] * 1000) / total : 0));
  const limits = proseTables().readingAgeRates;
  let age = 4;
  for (let k = 0; k < 3; k++) {
    if (typeof limits[k] === 'number' && rates[k] <= limits[k]) {
      age = k + 1;
      break;
    }
  }
  const result = { age, words: total, rates };
  if (band) result.older = older;
  return result;
}

function olderWordFindings(text, opts) {
  const readers = opts && opts.readers;
  if (![1, 2, 3].includes(readers)) return [];
  const found = proseWordsNotNames(text, opts)
    .filter((w) => {
      const b = wordFact('age', w.lower);
      return typeof b === 'number' && b > readers;
    })
    .map((w) => ({ start: w.start, end: w.end, kind: 'word', keys: [w.lower] }));
  return proseHooked('olderWords', text, found);
}

function olderWordsSummary(text, opts, ctx) {
  const readers = opts && opts.readers;
  if (![1, 2, 3].includes(readers)) return null;
  const age = readingAge(text, readers);
  return summariseFindings(ctx ? ctx.found('olderWords') : olderWordFindings(text, opts), { readers, age: age.age, words: age.words });
}

// ---- out of their time ----

function setDecade(opts) {
  const setIn = opts && opts.setIn;
  return Number.isInteger(setIn) && setIn >= 1000 && setIn <= 2009 ? Math.floor(setIn / 10) * 10 : null;
}

function outOfTimeFindings(text, opts) {
  const decade = setDecade(opts);
  if (decade === null) return [];
  const found = [];
  for (const w of proseWordsNotNames(text, opts)) {
    const era = wordFact('era', w.lower);
    if (typeof era === 'number' && era > decade) found.push({ start: w.start, end: w.end, kind: 'word', keys: [w.lower] });
  }
  return proseHooked('outOfTime', text, found);
}

function outOfTimeSummary(text, opts, ctx) {
  if (setDecade(opts) === null) return null;
  const found = ctx ? ctx.found('outOfTime') : outOfTimeFindings(text, opts);
  const came = {};
  for (const f of found) came[f.keys[0]] = wordFact('era', f.keys[0]);
  return summariseFindings(found, { came, setIn: opts.setIn });
}

// ---- abstract writing ----

const ABSTRACT_SNIPPET = 10;

// A noun held in a fixed phrase between two little words does no abstract
// work: "in spite of", "in order to", "on account of", "in consequence of".
const ABSTRACT_PHRASE_BEFORE = /\b(?:in|on|by|for|with)\s+(?:(?:his|her|their|my|our|your|its|own|the|a|an)\s+){0,2}$/i;
const ABSTRACT_PHRASE_AFTER = /^\s+(?:of|to|that)\b/i;
// A long sentence is foggy only when abstract nouns are dense in it: at least
// one in every ABSTRACT_WORDS_EACH words, besides the ABSTRACT_IN_A_SENTENCE.
let ABSTRACT_WORDS_EACH = 12;

function abstractSentences(text) {
  const out = [];
  for (const s of sentenceSpans(text)) {
    const words = [];
    let count = 0;
    for (const m of s.text.matchAll(PROSE_WORD_RE)) {
      count++;
      if (/^[A-Z\u00C0-\u00DE]/.test(m[0])) continue;
      const w = m[0].toLowerCase();
      // A word of the senses (a touch, a roar, silence) is met, not thought.
      if (wordFact('abstract', w) !== true || senseOf(w) !== null) continue;
      const end = m.index + m[0].length;
      if (ABSTRACT_PHRASE_BEFORE.test(s.text.slice(Math.max(0, m.index - 24), m.index))
        && ABSTRACT_PHRASE_AFTER.test(s.text.slice(end, end + 6))) continue;
      words.push(w);
    }
    if (words.length >= Math.max(ABSTRACT_IN_A_SENTENCE, count / ABSTRACT_WORDS_EACH)) out.push({ s, words });
  }
  return out;
}

function abstractFindings(text) {
  return abstractSentences(text).map(({ s }) => ({ start: s.start, end: s.end, kind: 'sentence', keys: [snippet(s.text, ABSTRACT_SNIPPET)] }));
}

function abstractSummary(text, opts, ctx) {
  const words = {};
  for (const { s, words: w } of abstractSentences(text)) words[snippet(s.text, ABSTRACT_SNIPPET)] = w;
  return summariseFindings(ctx ? ctx.found('abstract') : abstractFindings(text), { words });
}

// ---- the five senses ----

function senseFindings(text) {
  const found = [];
  for (const m of text.matchAll(PROSE_WORD_RE)) {
    const sense = senseOf(m[0]);
    if (sense) found.push({ start: m.index, end: m.index + m[0].length, kind: sense, keys: [] });
  }
  return found;
}

function sensesSummary(text, opts, ctx) {
  const counts = { sight: 0, sound: 0, smell: 0, touch: 0, taste: 0 };
  let body = 0;
  for (const f of ctx ? ctx.found('senses') : senseFindings(text)) {
    if (f.kind === 'body') body++;
    else if (Object.hasOwn(counts, f.kind)) counts[f.kind]++;
  }
  const total = SENSE_NAMES.reduce((sum, s) => sum + counts[s], 0);
  const shares = {};
  for (const s of SENSE_NAMES) shares[s] = total ? (counts[s] / total) * 100 : 0;
  return {
    counts, shares, total,
    used: SENSE_NAMES.filter((s) => counts[s] > 0).length,
    body,
    bodyShare: total + body ? (body / (total + body)) * 100 : 0,
  };
}

// ---- strong language ----

function strongLanguage(text) {
  const items = {};
  let total = 0;
  let strong = 0;
  const levels = new Map();
  for (const m of text.matchAll(PROSE_WORD_RE)) {
    if (/^[A-Z\u00C0-\u00DE]/.test(m[0]) && !atSentenceStart(text, m.index)) continue;
    const w = m[0].toLowerCase().replace(/\u2019/g, "'");
    if (!levels.has(w)) levels.set(w, strongWordLevel(w));
    const level = levels.get(w);
    if (!level) continue;
    total++;
    if (level === 3) strong++;
    items[w] = (items[w] || 0) + 1;
  }
  return { total, strong, items };
}

// ---- chapter keywords ----

const KEYWORD_TOKEN = /[A-Za-z\u00C0-\u024F][A-Za-z\u00C0-\u024F'\u2019]*/g;

// Dunning's log-likelihood of a word used `a` times in `c` words against `b` times in `d`.
function logLikelihood(a, b, c, d) {
  const e1 = (c * (a + b)) / (c + d);
  const e2 = (d * (a + b)) / (c + d);
  return 2 * ((a > 0 ? a * Math.log(a / e1) : 0) + (b > 0 ? b * Math.log(b / e2) : 0));
}

function keywordTokens(text) {
  const out = [];
  let size = 0;
  for (const m of String(text).matchAll(KEYWORD_TOKEN)) {
    size++;
    let w = m[0].replace(/\u2019/g, "'").replace(/'s$/i, '');
    if (/'(?:t|re|ll|ve|d|m)$/i.test(w)) continue;
    out.push({ spelled: w, lower: w.toLowerCase() });
  }
  return { words: out, size };
}

function chapterKeywords(chapters, shown = CHAPTER_WORDS_SHOWN) {
  const list = Array.isArray(chapters) ? chapters : [];
  if (list.length < 2) return list.map((c) => ({ label: c.label, words: [] }));
  const read = list.map((c) => keywordTokens(c.text));
  const all = new Set();
  for (const r of read) for (const w of r.words) all.add(w.lower);
  const groups = wordForms(all);
  const counted = read.map((r) => {
    const perGroup = new Map(); // group -> {n, spellings: Map}
    for (const w of r.words) {
      const group = groups.get(w.lower);
      if (w.lower.length < 4 || group.length < 4 || REPETITION_STOPWORDS.has(w.lower)) continue;
      const rank = commonWordRank(w.lower) || commonWordRank(group);
      if (rank > 0 && rank <= CHAPTER_COMMON_RANK) continue;
      const g = perGroup.get(group) || { n: 0, spellings: new Map() };
      g.n++;
      g.spellings.set(w.spelled, (g.spellings.get(w.spelled) || 0) + 1);
      perGroup.set(group, g);
    }
    return perGroup;
  });
  const totalSize = read.reduce((sum, r) => sum + r.size, 0);
  return list.map((c, i) => {
    const size = read[i].size;
    const restSize = totalSize - size;
    const scored = [];
    for (const [group, g] of counted[i]) {
      let rest = 0;
      for (let k = 0; k < counted.length; k++) if (k !== i) rest += (counted[k].get(group) || { n: 0 }).n;
      if (g.n < 3 || restSize === 0 || size === 0) continue;
      if (g.n / size <= (2 * rest) / restSize) continue;
      let best = null;
      for (const [spelled, n] of g.spellings) if (!best || n > best[1]) best = [spelled, n];
      scored.push({ word: best[0], score: logLikelihood(g.n, rest, size, restSize) });
    }
    scored.sort((a, b) => b.score - a.score);
    return { label: c.label, words: scored.slice(0, shown).map((s) => s.word) };
  });
}
