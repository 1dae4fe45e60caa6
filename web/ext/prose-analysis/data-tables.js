'use strict';
// The checks' word tables: parsers for each packed format of the generated
// data (PROSE_DATA_EN, never changed) and the lists and maps the checks read,
// filled from it once, on first use. A rules file refills the same lists and
// maps in place (fillProseTables with its data), and the built-in copy puts
// them back. Separators of the packed formats: " " between words, "|"
// between alternatives, ";" between groups, ":" after a group's head, ">"
// between a word and what goes instead.

// ---- parsers, one per packed format ----

function proseWordsOf(text) {
  if (typeof text !== 'string') return [];
  // Splitting on one space is many times faster than on a pattern, and the
  // generated tables use nothing else.
  return (/[^\S ]/.test(text) ? text.split(/\s+/) : text.split(' ')).filter(Boolean);
}

function proseAlternativesOf(text) {
  return typeof text === 'string' ? text.split('|').map((w) => w.trim()).filter(Boolean) : [];
}

// "head:rest;head:rest" as [[head, rest]]; empty groups are skipped and a
// group without a colon is a head with nothing after it.
function proseGroupsOf(text) {
  if (typeof text !== 'string') return [];
  const groups = [];
  for (const piece of text.split(';')) {
    const group = piece.trim();
    if (!group) continue;
    const at = group.indexOf(':');
    groups.push(at < 0 ? [group, ''] : [group.slice(0, at).trim(), group.slice(at + 1).trim()]);
  }
  return groups;
}

// "form,form;form,form" as groups of forms; empty groups are skipped.
function proseFormGroupsOf(text) {
  if (typeof text !== 'string') return [];
  return text.split(';').map((g) => g.split(',').map((w) => w.trim()).filter(Boolean)).filter((g) => g.length > 0);
}

// A list of strings of words, read in order, as one list of words.
function proseListOf(list) {
  const words = [];
  for (const text of Array.isArray(list) ? list : []) for (const w of proseWordsOf(text)) words.push(w);
  return words;
}

// A fact's value: "1" means true, a number is read as a number, else text.
function proseFactValue(text) {
  if (text === '1') return true;
  return text !== '' && Number.isFinite(Number(text)) ? Number(text) : text;
}

// "value:words;value:words" as a map word -> value (a word's first value wins).
function proseFactsOf(text) {
  const facts = new Map();
  for (const [value, words] of proseGroupsOf(text)) {
    const v = proseFactValue(value);
    for (const w of proseWordsOf(words)) if (!facts.has(w)) facts.set(w, v);
  }
  return facts;
}

// A strong-language pattern as a whole-word test: "*" after a letter lets
// that letter repeat (a drawn-out spelling); every other character is itself.
function proseStrongPattern(pattern) {
  let source = '';
  for (const ch of Array.from(String(pattern))) {
    if (ch === '*') {
      if (source && !source.endsWith('+')) source += '+';
      continue;
    }
    source += ch.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  }
  return new RegExp('^' + source + '$', 'u');
}

// "<verb> <adverb>><try> <try+>;..." as a map "verb adverb" -> tries
// [{verb, object}], best first; "+" marks a try that may take an object.
function proseStrongerVerbsOf(text) {
  const pairs = new Map();
  for (const piece of typeof text === 'string' ? text.split(';') : []) {
    const at = piece.indexOf('>');
    if (at < 0) continue;
    const key = proseWordsOf(piece.slice(0, at)).join(' ').toLowerCase();
    if (!key) continue;
    const tries = proseWordsOf(piece.slice(at + 1)).map((t) => ({ verb: t.replace(/\+$/, ''), object: t.endsWith('+') }));
    pairs.set(key, (pairs.get(key) || []).concat(tries.filter((t) => t.verb)));
  }
  return pairs;
}

// The same with "@n" after each try ("peck+@2"): its place n (from 0) in
// that pair's list; a try without a place goes at the end.
function proseWiktionaryOf(text) {
  const pairs = new Map();
  for (const piece of typeof text === 'string' ? text.split(';') : []) {
    const at = piece.indexOf('>');
    if (at < 0) continue;
    const key = proseWordsOf(piece.slice(0, at)).join(' ').toLowerCase();
    if (!key) continue;
    const tries = [];
    for (const token of proseWordsOf(piece.slice(at + 1))) {
      const m = /^(.+?)(\+?)(?:@(\d+))?$/.exec(token);
      if (m && m[1] !== '+') tries.push({ verb: m[1], object: m[2] === '+', at: m[3] === undefined ? Infinity : Number(m[3]) });
    }
    pairs.set(key, (pairs.get(key) || []).concat(tries));
  }
  return pairs;
}

// Tries from Wiktionary put into a pair's list at their places (past the
// end: at the end), the list's own order kept otherwise.
function proseMergeTries(tries, extra) {
  const list = tries.slice();
  for (const t of extra || []) {
    if (list.some((x) => x.verb === t.verb)) continue;
    list.splice(Math.min(t.at, list.length), 0, { verb: t.verb, object: t.object });
  }
  return list;
}

// Sound-alike rules by one word around the wrong one:
// "wrong>right:context words;..." as [{wrong, right, words}].
function proseSaPairsOf(text) {
  const rules = [];
  for (const [head, words] of proseGroupsOf(text)) {
    const at = head.indexOf('>');
    if (at <= 0 || at === head.length - 1) continue;
    rules.push({ wrong: head.slice(0, at), right: head.slice(at + 1), words: proseWordsOf(words) });
  }
  return rules;
}

// Sound-alike rules by two or three words around the wrong one:
// "wrong>right/Lw.w w.w/Rw.w;..." as [{wrong, right, sides: {L: [[w, w]], ...}}].
function proseSaSidesOf(text) {
  const rules = [];
  for (const piece of typeof text === 'string' ? text.split(';') : []) {
    const [head, ...sides] = piece.trim().split('/');
    const at = head.indexOf('>');
    if (at <= 0 || at === head.length - 1) continue;
    const rule = { wrong: head.slice(0, at), right: head.slice(at + 1), sides: {} };
    for (const side of sides) {
      if (!side) continue;
      rule.sides[side[0]] = proseWordsOf(side.slice(1)).map((words) => words.split('.'));
    }
    rules.push(rule);
  }
  return rules;
}

// "usuk:us>uk us>uk;ize:ize>ise" as {usuk: Map us -> uk, ize: Map}.
function proseSpellingPairsOf(text) {
  const axes = { usuk: new Map(), ize: new Map() };
  for (const [axis, pairs] of proseGroupsOf(text)) {
    if (!axes[axis]) continue;
    for (const pair of proseWordsOf(pairs)) {
      const at = pair.indexOf('>');
      if (at > 0 && at < pair.length - 1) axes[axis].set(pair.slice(0, at), pair.slice(at + 1));
    }
  }
  return axes;
}

// ---- the checks' lists and maps ----

const PROSE_FACT_FIELDS = Object.freeze(['kind', 'abstract', 'mood', 'move', 'think', 'age', 'era', 'event', 'young']);

// The largest tables (the known words, each word fact) are read from their
// data when a check first asks for them, so a copy of the checks that never
// does (a worker for sound-alikes or Grammar) never pays for reading them.
// A name -> its items, waiting for the table's first read; once read, a
// table is refilled at once, like the others, so a map held is always current.
const proseTablesWaiting = new Map();
const proseTablesRead = new Set();

function proseFilledOnRead(holder, key, name, table) {
  Object.defineProperty(holder, key, {
    enumerable: true,
    get() {
      const items = proseTablesWaiting.get(name);
      if (items) {
        proseTablesWaiting.delete(name);
        proseRefill(table, items());
      }
      proseTablesRead.add(name);
      return table;
    },
  });
}

// Fills a table filled on its first read: now when it was read before, else then.
function proseFillOnRead(holder, key, name, items) {
  if (proseTablesRead.has(name)) proseRefill(holder[key], items());
  else proseTablesWaiting.set(name, items);
}

function proseEmptyTables() {
  const t = {
    lyExcludeMore: new Set(),
    speechTags: { plain: new Set(), fancy: new Set() },
    emotionNounsMore: [],
    stageVerbsMore: new Map(), // root -> forms
    inclusiveSlurs: [], // groups of forms
    brownNouns: new Set(),
    tooWords: new Set(),
    toWords: new Set(),
    commonRank: new Map(), // word -> rank from 1
    wordFacts: {},
    toneWords: { casual: new Set(), old: new Set() },
    strongWords: { 1: [], 2: [], 3: [] }, // patterns as whole-word tests
    readingAgeRates: [],
    strongerVerbs: new Map(), // "verb adverb" -> tries [{verb, object}], Wiktionary's merged in
    strongerVerbParts: new Map(), // try -> the little words it may keep
    sensesMore: new Map(), // word -> sense
    givenNames: new Set(),
    spellingPairs: { usuk: new Map(), ize: new Map() },
    saNext: [],
    saPrev: [],
    saThree: [],
    saFour: [],
    clichesMore: [], // phrases, in the list's order
  };
  proseFilledOnRead(t, 'knownWords', 'knownWords', new Set());
  for (const f of PROSE_FACT_FIELDS) proseFilledOnRead(t.wordFacts, f, `wordFacts.${f}`, new Map());
  return t;
}

let proseTablesNow = null;

function proseRefill(target, items) {
  if (target instanceof Map) {
    target.clear();
    for (const [k, v] of items) target.set(k, v);
  } else if (target instanceof Set) {
    target.clear();
    for (const v of items) target.add(v);
  } else {
    target.length = 0;
    for (const v of items) target.push(v);
  }
}

// Reads every table of `data` (shaped as PROSE_DATA_EN) into the checks'
// lists and maps, in place; a table `data` lacks is left empty.
function fillProseTables(data) {
  const d = data && typeof data === 'object' ? data : {};
  const t = proseTablesNow || (proseTablesNow = proseEmptyTables());
  const record = (v) => (v && typeof v === 'object' ? v : {});
  proseRefill(t.lyExcludeMore, proseWordsOf(d.LY_EXCLUDE_MORE));
  proseRefill(t.speechTags.plain, proseWordsOf(record(d.SPEECH_TAGS).plain));
  proseRefill(t.speechTags.fancy, proseWordsOf(record(d.SPEECH_TAGS).fancy));
  proseRefill(t.emotionNounsMore, proseAlternativesOf(d.EMOTION_NOUNS_MORE));
  proseRefill(t.stageVerbsMore, proseGroupsOf(d.STAGE_VERBS_MORE).map(([root, forms]) => [root, proseWordsOf(forms)]));
  proseRefill(t.inclusiveSlurs, proseFormGroupsOf(d.INCLUSIVE_SLURS));
  proseRefill(t.brownNouns, proseWordsOf(d.BROWN_NOUNS));
  proseRefill(t.tooWords, proseWordsOf(d.TOO_WORDS));
  proseRefill(t.toWords, proseWordsOf(d.TO_WORDS));
  const rank = new Map();
  for (const w of proseListOf(d.COMMON_WORDS)) if (!rank.has(w)) rank.set(w, rank.size + 1);
  proseRefill(t.commonRank, rank);
  proseFillOnRead(t, 'knownWords', 'knownWords', () => proseListOf(d.KNOWN_WORDS));
  const facts = record(d.WORD_FACTS);
  for (const f of PROSE_FACT_FIELDS) proseFillOnRead(t.wordFacts, f, `wordFacts.${f}`, () => proseFactsOf(facts[f]));
  proseRefill(t.toneWords.casual, proseWordsOf(record(d.TONE_WORDS).casual));
  proseRefill(t.toneWords.old, proseWordsOf(record(d.TONE_WORDS).old));
  const strong = record(d.STRONG_WORDS);
  for (const level of [1, 2, 3]) proseRefill(t.strongWords[level], proseAlternativesOf(strong[level]).map(proseStrongPattern));
  proseRefill(t.readingAgeRates, (Array.isArray(d.READING_AGE_RATES) ? d.READING_AGE_RATES : []).map(Number).filter(Number.isFinite));
  const wiktionary = proseWiktionaryOf(d.STRONGER_VERBS_WIKTIONARY);
  const verbs = proseStrongerVerbsOf(d.STRONGER_VERBS);
  for (const [key, extra] of wiktionary) verbs.set(key, proseMergeTries(verbs.get(key) || [], extra));
  proseRefill(t.strongerVerbs, verbs);
  proseRefill(t.strongerVerbParts, proseGroupsOf(d.STRONGER_VERB_PARTS).map(([verb, parts]) => [verb, new Set(proseWordsOf(parts))]));
  const senses = new Map();
  for (const [sense, words] of proseGroupsOf(d.SENSES_LANCASTER)) for (const w of proseWordsOf(words)) if (!senses.has(w)) senses.set(w, sense);
  proseRefill(t.sensesMore, senses);
  proseRefill(t.givenNames, proseWordsOf(d.GIVEN_NAMES));
  const spelling = proseSpellingPairsOf(d.SPELLING_VARCON);
  proseRefill(t.spellingPairs.usuk, spelling.usuk);
  proseRefill(t.spellingPairs.ize, spelling.ize);
  proseRefill(t.saNext, proseSaPairsOf(d.SA_DATA_NEXT));
  proseRefill(t.saPrev, proseSaPairsOf(d.SA_DATA_PREV));
  proseRefill(t.saThree, proseSaSidesOf(d.SA_DATA_THREE));
  proseRefill(t.saFour, proseSaSidesOf(d.SA_DATA_FOUR));
  proseRefill(t.clichesMore, proseAlternativesOf(d.CLICHES_RETEXT));
  return t;
}

// The checks' tables, read from the built-in data the first time they are asked for.
function proseTables() {
  return proseTablesNow || fillProseTables(typeof PROSE_DATA_EN === 'undefined' ? {} : PROSE_DATA_EN);
}
