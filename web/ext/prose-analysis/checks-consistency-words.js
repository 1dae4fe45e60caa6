'use strict';
// Consistency of words: US or UK spelling and -ize or -ise, each judged by the
// book's own habit; names spelled differently from how the book usually spells
// them; and words written two ways (e-mail and email, all right and alright).
// The capitalised words of a book (`nameCandidates`) and its names
// (`bookNames`) are read here once for every check that needs them.

const CONSISTENCY_WORD_RE = /[A-Za-z\u00C0-\u024F]+/g;
const CONSISTENCY_CAPITAL = /^[A-Z\u00C0-\u00DE]/;

function consistencyAllCapitals(word) {
  return word.length > 1 && word === word.toUpperCase();
}

// Sums of per-line counts over a whole text, kept from one text to the next:
// the lines that left are taken out and the lines that came are put in, so an
// edit costs its own paragraphs. countsOf(line) -> Map(key -> n), kept per line.
// The sums are shared: read them before the next call.
function keptLineSums(countsOf) {
  let lines = null;
  let sums = null;
  PROSE_MEMO_RESETS.push(() => {
    lines = null;
    sums = null;
  });
  const put = (counts, times) => {
    for (const [key, n] of counts) {
      const v = (sums.get(key) || 0) + n * times;
      if (v === 0) sums.delete(key);
      else sums.set(key, v);
    }
  };
  return (text) => {
    const now = new Map();
    for (const line of ownString(text).split('\n')) now.set(line, (now.get(line) || 0) + 1);
    if (lines === null) {
      sums = new Map();
      for (const [line, n] of now) put(countsOf(line), n);
    } else {
      for (const [line, n] of now) {
        const was = lines.get(line) || 0;
        if (was !== n) put(countsOf(line), n - was);
      }
      for (const [line, n] of lines) if (!now.has(line)) put(countsOf(line), -n);
    }
    lines = now;
    return sums;
  };
}

// ---- US or UK spelling ----

let SPELL_IZE_STEMS = Object.freeze(('real recogn organ apolog critic emphas memor sympath priorit visual summar character '
  + 'author civil final harmon idol legal minim maxim mobil normal patron penal public special standard stabil symbol '
  + 'util familiar fantas hypnot agon antagon energ jeopard scrutin terror traumat vandal capital categor colon custom '
  + 'dramat equal fertil general glamor immortal item local magnet modern neutral optim personal polar popular rational '
  + 'revolution romantic sanit scandal sensit social steril stigmat sensational tantal theor tranquil mesmer material '
  + 'natural central ideal industrial internal spiritual sexual vocal western woman demon human moral monopol marginal '
  + 'euthan global hospital bapt formal initial plagiar pressur digit').split(' '));
let SPELL_IZE_ENDINGS = Object.freeze([
  ['ize', 'ise'], ['izes', 'ises'], ['ized', 'ised'], ['izing', 'ising'], ['ization', 'isation'], ['izations', 'isations'],
  ['izer', 'iser'], ['izers', 'isers'],
]);
// [US, UK, the endings both take ("" the word itself)]; no endings: the word itself only.
let SPELL_US_UK = Object.freeze([
  ['color', 'colour', ',s,ed,ing,ful,less,ation'], ['favor', 'favour', ',s,ed,ing,ite,ites,able,ably'],
  ['honor', 'honour', ',s,ed,ing,able,ably'], ['humor', 'humour', ',s,ed,ing,less'], ['labor', 'labour', ',s,ed,ing,er,ers'],
  ['neighbor', 'neighbour', ',s,hood,hoods,ing,ly'], ['behavior', 'behaviour', ',s,al'], ['flavor', 'flavour', ',s,ed,ing,ful,less'],
  ['harbor', 'harbour', ',s,ed,ing'], ['rumor', 'rumour', ',s,ed'], ['vapor', 'vapour', ',s'], ['vigor', 'vigour', ''],
  ['armor', 'armour', ',ed,y'], ['parlor', 'parlour', ',s'], ['savior', 'saviour', ',s'], ['odor', 'odour', ',s,less'],
  ['endeavor', 'endeavour', ',s,ed,ing'], ['valor', 'valour', ''], ['clamor', 'clamour', ',s,ed,ing'], ['splendor', 'splendour', ',s'],
  ['candor', 'candour', ''], ['ardor', 'ardour', ''], ['fervor', 'fervour', ''], ['rigor', 'rigour', ',s'], ['tumor', 'tumour', ',s'],
  ['center', 'centre', ',s'], ['centered', 'centred', ''], ['centering', 'centring', ''], ['theater', 'theatre', ',s'],
  ['liter', 'litre', ',s'], ['fiber', 'fibre', ',s'], ['somber', 'sombre', ',ly'], ['meager', 'meagre', ''], ['luster', 'lustre', ''],
  ['saber', 'sabre', ',s'], ['specter', 'spectre', ',s'], ['caliber', 'calibre', ''], ['gray', 'grey', ',s,ed,ing,er,est,ish,ness'],
  ['toward', 'towards', ''], ['afterward', 'afterwards', ''], ['traveled', 'travelled', ''], ['traveling', 'travelling', ''],
  ['traveler', 'traveller', ',s'], ['canceled', 'cancelled', ''], ['canceling', 'cancelling', ''], ['labeled', 'labelled', ''],
  ['labeling', 'labelling', ''], ['modeled', 'modelled', ''], ['modeling', 'modelling', ''], ['fueled', 'fuelled', ''],
  ['fueling', 'fuelling', ''], ['leveled', 'levelled', ''], ['leveling', 'levelling', ''], ['signaled', 'signalled', ''],
  ['signaling', 'signalling', ''], ['marveled', 'marvelled', ''], ['marveling', 'marvelling', ''], ['marvelous', 'marvellous', ',ly'],
  ['woolen', 'woollen', ',s'], ['quarreled', 'quarrelled', ''], ['quarreling', 'quarrelling', ''], ['counseled', 'counselled', ''],
  ['counselor', 'counsellor', ',s'], ['jewelry', 'jewellery', ''], ['defense', 'defence', ',s,less'], ['offense', 'offence', ',s'],
  ['pretense', 'pretence', ',s'], ['skeptic', 'sceptic', ',s,al,ally,ism'], ['mold', 'mould', ',s,ed,ing,y'],
  ['plow', 'plough', ',s,ed,ing'], ['pajamas', 'pyjamas', ''], ['catalog', 'catalogue', ',s'], ['mustache', 'moustache', ',s,d'],
  ['cozy', 'cosy', ''], ['cozier', 'cosier', ''], ['coziest', 'cosiest', ''], ['artifact', 'artefact', ',s'], ['aging', 'ageing', ''],
  ['judgment', 'judgement', ',s,al'], ['acknowledgment', 'acknowledgement', ',s'], ['fulfill', 'fulfil', ',s,ment'],
  ['skillful', 'skilful', ',ly'], ['willful', 'wilful', ',ly'], ['analyze', 'analyse', ',d'], ['analyzing', 'analysing', ''],
  ['paralyze', 'paralyse', ',d'], ['paralyzing', 'paralysing', ''], ['catalyze', 'catalyse', ',d'],
].map(([us, uk, endings]) => Object.freeze([us, uk, Object.freeze(endings.split(','))])));

// The VarCon pairs a rules file may put in place of the data tables' (Map us -> uk, ize -> ise; null: the tables').
let spellingUsUkMore = null;
let spellingIzeMore = null;

// word -> {axis: 'ize' | 'usuk', style: 'ize' | 'ise' | 'US' | 'UK', other}, no inherited keys; made
// on first use and again after the rules change (`spellingOf`).
let SPELLING_OF = Object.create(null);
let spellingOfMade = false;
PROSE_MEMO_RESETS.push(() => {
  spellingOfMade = false;
});

// Pairs both sides of which are written in British and American books alike:
// no US against UK (Austen's "judgment", Melville's "towards").
const SPELLING_BOTH_WAYS = new Set(['toward', 'towards', 'afterward', 'afterwards']);

// Pairs that are no US against UK: both are British (among, amongst; learned,
// learnt; inquire, enquire; judgment, judgement), or a short foreign word (et, se).
function spellingPairKept(us, uk) {
  if (us.length <= 3 || uk.length <= 3 || uk === `${us}st` || SPELLING_BOTH_WAYS.has(us)) return false;
  if (/gment/.test(us) && uk === us.replace('gment', 'gement')) return false;
  if (us.endsWith('ed') && uk.endsWith('t') && (uk.slice(0, -1) === us.slice(0, -2) || uk.slice(0, -1) === us.slice(0, -3))) return false;
  return !(us.startsWith('in') && uk.startsWith('en') && us.slice(2) === uk.slice(2));
}

let spellingMap = new Map();

function spellingOf() {
  if (spellingOfMade) return SPELLING_OF;
  const of = Object.create(null);
  const map = new Map();
  const pair = (a, b, axis, styleA, styleB) => {
    of[a] = Object.freeze({ axis, style: styleA, other: b });
    of[b] = Object.freeze({ axis, style: styleB, other: a });
    map.set(a, of[a]).set(b, of[b]);
  };
  const tables = proseTables().spellingPairs;
  for (const [us, uk] of spellingUsUkMore || tables.usuk) if (spellingPairKept(us, uk)) pair(us, uk, 'usuk', 'US', 'UK');
  for (const [ize, ise] of spellingIzeMore || tables.ize) if (spellingPairKept(ize, ise)) pair(ize, ise, 'ize', 'ize', 'ise');
  // The lists typed here win where both have a word.
  for (const stem of SPELL_IZE_STEMS) for (const [z, s] of SPELL_IZE_ENDINGS) pair(stem + z, stem + s, 'ize', 'ize', 'ise');
  for (const [us, uk, endings] of SPELL_US_UK) {
    for (const end of endings) if (spellingPairKept(us + end, uk + end)) pair(us + end, uk + end, 'usuk', 'US', 'UK');
  }
  SPELLING_OF = of;
  spellingMap = map;
  spellingOfMade = true;
  return of;
}

// A line's words with a spelling counterpart, a capitalised one only at a sentence start (else a name: Grey).
function spellingLineWords(line) {
  spellingOf();
  const out = [];
  CONSISTENCY_WORD_RE.lastIndex = 0;
  for (let m = CONSISTENCY_WORD_RE.exec(line); m !== null; m = CONSISTENCY_WORD_RE.exec(line)) {
    const word = m[0].toLowerCase();
    if (!spellingMap.has(word)) continue;
    if (CONSISTENCY_CAPITAL.test(m[0]) && !atSentenceStart(line, m.index)) continue;
    out.push({ start: m.index, end: m.index + m[0].length, word });
  }
  return out;
}

const spellingLineMemo = paragraphMemo((line) => spellingLineWords(line));

// Every word of the text with a spelling counterpart: {start, end, word, axis, style, other}.
function spellingWords(text) {
  spellingOf();
  const out = [];
  byLine(text, spellingLineMemo, (list, at) => {
    for (const w of list) out.push({ start: w.start + at, end: w.end + at, word: w.word, ...spellingMap.get(w.word) });
  });
  return out;
}

const spellingKept = keptAnswers((text) => {
  const words = spellingWords(text);
  const counts = { ize: {}, usuk: {} };
  for (const w of words) bump(counts[w.axis], w.style);
  const style = { ize: consistencyMajority(counts.ize), usuk: consistencyMajority(counts.usuk) };
  for (const axis of ['ize', 'usuk']) if (style[axis] === 'tie') style[axis] = '';
  const found = words.filter((w) => style[w.axis] !== '' && w.style !== style[w.axis])
    .map((w) => ({ start: w.start, end: w.end, kind: 'word', keys: [w.word], other: w.other }));
  return { found, style, counted: words.length };
});

function spellingFindings(text) {
  return proseHooked('spelling', text, spellingKept(text).found);
}

function findSpellingMix(text, opts, ctx) {
  const { style, counted } = spellingKept(text);
  const found = ctx ? ctx.found('spelling') : spellingFindings(text);
  const entry = summariseFindings(found);
  entry.others = {};
  for (const f of found) if (typeof f.other === 'string') entry.others[f.keys[0]] = f.other;
  entry.style = { ...style };
  entry.counted = counted;
  return entry;
}

// ---- the book's capitalised words and names ----

let NAME_MIN = 3;
let NAME_LOWER_RATIO = 10;
let NAME_GIVEN_RATIO = 2;
let NAME_LAST_VOWEL_MIN = 30;
let NAME_END_LETTERS = 6;
let NAME_SOUND_LETTERS = 5;
let NAME_FUZZY_LETTERS = 8;
let NAME_FUZZY_RATIO = 5;
let NAME_OPENER_RANK = 1000;
const NAME_SLIP_RATIO = 3;
// A name with one of these after it is its plural (the Smiths), no slip.
let NAME_PLURAL_ENDS = ['s', 'es'];
const NAME_MIN_LETTERS = 4;
const NAME_OPENER_LETTERS = 3;
const NAME_PAIR_LETTERS = 6;
let NAME_NOT = new Set(('miss mister madam madame master lady lord january february march april may june july august '
  + 'september october november december monday tuesday wednesday thursday friday saturday sunday').split(' '));
// A dialogue line ending in a comma and its closing quote: the capital after it is mid-sentence ("Hello," Anna said).
const NAME_AFTER_DIALOGUE = /,["'\u201D\u2019][ \t]*$/;
// The capitalised word right before a word (William Coxe): with it, a full name of its own.
const NAME_BEFORE = /(?:^|[^A-Za-z\u00C0-\u024F])([A-Z\u00C0-\u00DE][a-z\u00DF-\u024F]+)\.?[ -]$/;
// Titles before a name are no first name (Mr. Westen is a slip of Weston's).
const NAME_TITLES = new Set(`${PROSE_TITLES}|Sir|Miss|Mister|Madam|Madame|Master|Lady|Lord`.split('|'));

// One line's capitalised words ([start, end, word, mid]) and small-letter words counted.
function nameLineWords(line) {
  const caps = [];
  const lower = new Map();
  CONSISTENCY_WORD_RE.lastIndex = 0;
  for (let m = CONSISTENCY_WORD_RE.exec(line); m !== null; m = CONSISTENCY_WORD_RE.exec(line)) {
    const word = m[0];
    if (CONSISTENCY_CAPITAL.test(word)) {
      const mid = !atSentenceStart(line, m.index) || NAME_AFTER_DIALOGUE.test(line.slice(Math.max(0, m.index - 4), m.index));
      const before = NAME_BEFORE.exec(line.slice(Math.max(0, m.index - 30), m.index));
      const first = before && !NAME_TITLES.has(before[1]) ? before[1] : null;
      caps.push({ start: m.index, end: m.index + word.length, word, mid, first });
    } else {
      const w = word.toLowerCase();
      lower.set(w, (lower.get(w) || 0) + 1);
    }
  }
  return { caps, lower };
}

const nameLineMemo = paragraphMemo((line) => nameLineWords(line));
const nameLowerSums = keptLineSums((line) => nameLineMemo(line).lower);

function nameIsGiven(lower) {
  return proseTables().givenNames.has(lower) && !NAME_NOT.has(lower);
}

// The book's capitalised words: caps (word -> {count, mid, places [{start, end, mid}]}),
// lower (small-letter word -> count), all (every capitalised sighting in order) and
// names (the words that are the book's names, as written).
const nameCandidates = keptAnswers((text) => {
  const caps = new Map();
  const all = [];
  byLine(text, nameLineMemo, (line, at) => {
    for (const c of line.caps) {
      const place = { start: c.start + at, end: c.end + at, word: c.word, mid: c.mid, first: c.first };
      all.push(place);
      let seen = caps.get(c.word);
      if (!seen) caps.set(c.word, (seen = { count: 0, mid: 0, places: [] }));
      seen.count++;
      if (c.mid) seen.mid++;
      seen.places.push(place);
    }
  });
  const lower = new Map(nameLowerSums(text));
  const names = new Set();
  for (const [word, seen] of caps) {
    if (seen.mid < NAME_MIN || word.length < NAME_MIN_LETTERS || consistencyAllCapitals(word)) continue;
    const small = word.toLowerCase();
    const ratio = nameIsGiven(small) ? NAME_GIVEN_RATIO : NAME_LOWER_RATIO;
    if ((lower.get(small) || 0) * ratio < seen.mid) names.add(word);
  }
  return { caps, lower, all, names };
});

function nameIsLy(lower) {
  return lower.endsWith('ly') && !isLyExcluded(lower);
}

// The book's names in small letters: its names, and the words that mostly open sentences
// but are never written small and are not common words.
const bookNames = keptAnswers((text) => {
  const { caps, lower, names } = nameCandidates(text);
  const out = new Set([...names].map((n) => n.toLowerCase()));
  for (const [word, seen] of caps) {
    if (seen.count < NAME_MIN || word.length < NAME_OPENER_LETTERS || consistencyAllCapitals(word)) continue;
    const small = word.toLowerCase();
    if (lower.has(small) || nameIsLy(small)) continue;
    const rank = commonWordRank(small);
    if (rank > 0 && rank <= NAME_OPENER_RANK) continue;
    out.add(small);
  }
  return [...out];
});

// ---- name spelling slips ----

const nameFoldKept = new Map();
const nameSoundKept = new Map();
const NAME_KEPT_LIMIT = 50000;

// A word as a kept answer: the map emptied when it grows past its limit.
function nameKept(kept, word, make) {
  let v = kept.get(word);
  if (v === undefined) {
    if (kept.size >= NAME_KEPT_LIMIT) kept.clear();
    v = make(word);
    kept.set(word, v);
  }
  return v;
}

function nameFold(word) {
  return nameKept(nameFoldKept, word, (w) => w.normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase());
}

function nameSound(word) {
  return nameKept(nameSoundKept, word, nameSoundOf);
}

function nameSoundOf(word) {
  return nameFold(word).replace(/ph/g, 'f').replace(/ck/g, 'k').replace(/c(?![eiy])/g, 'k').replace(/z/g, 's')
    .replace(/y/g, 'i').replace(/ow/g, 'ou').replace(/(.)\1+/g, '$1');
}

const NAME_VOWELS = 'aeiou';
const NAME_KEY_ROWS = ['qwertyuiop', 'asdfghjkl', 'zxcvbnm'];

// Whether two letters are side by side on the keyboard (a slip of the finger).
function nameKeysNear(a, b) {
  for (let r = 0; r < NAME_KEY_ROWS.length; r++) {
    const i = NAME_KEY_ROWS[r].indexOf(a);
    if (i < 0) continue;
    const near = [NAME_KEY_ROWS[r][i - 1], NAME_KEY_ROWS[r][i + 1]];
    if (r > 0) near.push(NAME_KEY_ROWS[r - 1][i], NAME_KEY_ROWS[r - 1][i + 1]);
    if (r < NAME_KEY_ROWS.length - 1) near.push(NAME_KEY_ROWS[r + 1][i - 1], NAME_KEY_ROWS[r + 1][i]);
    return near.includes(b);
  }
  return false;
}

// One letter changed for another that is neither a vowel for a vowel nor beside
// it on the keyboard: two names (Cole, Coxe; Peru, Pegu), no slip.
function nameOtherConsonant(w, n) {
  if (w.length !== n.length) return false;
  let i = 0;
  while (i < w.length && w[i] === n[i]) i++;
  if (i >= w.length || w.slice(i + 1) !== n.slice(i + 1)) return false;
  return !(NAME_VOWELS.includes(w[i]) && NAME_VOWELS.includes(n[i])) && !nameKeysNear(w[i], n[i]);
}

// Whether a and b are one edit apart: a letter changed, added or dropped, or two side by side swapped.
function oneEditApart(a, b) {
  if (a === b || Math.abs(a.length - b.length) > 1) return false;
  let i = 0;
  while (i < a.length && i < b.length && a[i] === b[i]) i++;
  if (a.length === b.length) {
    if (a.slice(i + 1) === b.slice(i + 1)) return true;
    return a[i] === b[i + 1] && a[i + 1] === b[i] && a.slice(i + 2) === b.slice(i + 2);
  }
  return a.length > b.length ? a.slice(i + 1) === b.slice(i) : a.slice(i) === b.slice(i + 1);
}

// Edits apart (a letter changed, added or dropped, two side by side swapped), up to `most` + 1.
function nameEdits(a, b, most) {
  if (Math.abs(a.length - b.length) > most) return most + 1;
  let prev2 = null;
  let prev = Array.from({ length: b.length + 1 }, (_, j) => j);
  for (let i = 1; i <= a.length; i++) {
    const row = [i];
    let best = i;
    for (let j = 1; j <= b.length; j++) {
      let d = Math.min(prev[j] + 1, row[j - 1] + 1, prev[j - 1] + (a[i - 1] === b[j - 1] ? 0 : 1));
      if (prev2 && i > 1 && j > 1 && a[i - 1] === b[j - 2] && a[i - 2] === b[j - 1]) d = Math.min(d, prev2[j - 2] + 1);
      row.push(d);
      best = Math.min(best, d);
    }
    if (best > most) return most + 1;
    prev2 = prev;
    prev = row;
  }
  return prev[b.length];
}

// A common word's change that is a spelling variant: a vowel for a vowel at the
// first difference, a vowel more, or a letter doubled; never a pet form in -ie.
function nameSpellingVariant(w, n) {
  if (w.endsWith('ie')) return false;
  let i = 0;
  while (i < w.length && i < n.length && w[i] === n[i]) i++;
  if (w.length === n.length) return NAME_VOWELS.includes(w[i]) && NAME_VOWELS.includes(n[i]) && w.slice(i + 1) === n.slice(i + 1);
  const [long, short] = w.length > n.length ? [w, n] : [n, w];
  if (long.length !== short.length + 1 || long.slice(i + 1) !== short.slice(i)) return false;
  return NAME_VOWELS.includes(long[i]) || long[i] === long[i - 1] || long[i] === long[i + 1];
}

// The last vowel of the name changed for another vowel (same length).
function nameLastVowelChanged(w, n) {
  if (w.length !== n.length || w.length < NAME_MIN_LETTERS) return false;
  let last = -1;
  for (let i = n.length - 1; i >= 0; i--) {
    if (NAME_VOWELS.includes(n[i])) {
      last = i;
      break;
    }
  }
  if (last < 0 || !NAME_VOWELS.includes(w[last]) || w[last] === n[last]) return false;
  return w.slice(0, last) === n.slice(0, last) && w.slice(last + 1) === n.slice(last + 1);
}

// How near a word is to a name (1 nearest; 0 not near), given how often each is used.
function nameSlipTier(word, name, wordCount, nameCount, common) {
  const w = nameFold(word);
  const n = nameFold(name);
  if (w === n) return 1;
  if (w.length >= NAME_MIN_LETTERS) {
    const inside = w[0] === n[0] && w[w.length - 1] === n[n.length - 1] && oneEditApart(w, n) && !nameOtherConsonant(w, n);
    const lastVowel = nameCount >= NAME_LAST_VOWEL_MIN && nameLastVowelChanged(w, n);
    if ((inside || lastVowel) && (!common || nameSpellingVariant(w, n))) return 2;
  }
  if (common) return 0;
  const [long, short] = w.length > n.length ? [w, n] : [n, w];
  if (n.length >= NAME_END_LETTERS && (long === `${short}e` || long === short + short[short.length - 1])) return 3;
  if (w.length >= NAME_SOUND_LETTERS && n.length >= NAME_SOUND_LETTERS && nameSound(w) === nameSound(n)) return 3;
  if (nameOtherConsonant(w, n)) return 0;
  if (w.length >= NAME_FUZZY_LETTERS && n.length >= NAME_FUZZY_LETTERS && w[0] === n[0] && w[w.length - 1] === n[n.length - 1]
    && nameCount >= NAME_FUZZY_RATIO * wordCount && nameEdits(w, n, 2) <= 2) return 4;
  return 0;
}

// The one name a word is a slip of, or null: the lowest tier wins, a tie at it gives none.
function nameSlipOf(word, count, candidates, counts, common) {
  let best = 0;
  let bestNames = [];
  for (const name of candidates) {
    const tier = nameSlipTier(word, name, count, counts.get(name), common);
    if (tier === 0 || (best !== 0 && tier > best)) continue;
    if (tier === best) bestNames.push(name);
    else {
      best = tier;
      bestNames = [name];
    }
  }
  return bestNames.length === 1 ? bestNames[0] : null;
}

function nameConsidered(word, lower) {
  return word.length >= NAME_OPENER_LETTERS && !consistencyAllCapitals(word) && !NAME_NOT.has(word.toLowerCase())
    && !/(?:man|men)$/.test(word) && !lower.has(word.toLowerCase());
}

// Whether a capitalised word before a name is a first name: never written small,
// and one of the book's names or none of the commonest words ("Then Marta" is no full name).
function nameIsFirstName(word, cands) {
  if (word === null) return false;
  const small = word.toLowerCase();
  if (cands.lower.has(small)) return false;
  const rank = commonWordRank(small);
  return cands.names.has(word) || rank === 0 || rank > NAME_OPENER_RANK;
}

// Single words slipped: word -> the name.
function nameSingleSlips(cands) {
  const { caps, lower, names } = cands;
  const counts = new Map([...caps].map(([w, seen]) => [w, seen.count]));
  const byFirst = new Map();
  const bySound = new Map();
  for (const name of names) {
    const first = nameFold(name)[0];
    if (!byFirst.has(first)) byFirst.set(first, []);
    byFirst.get(first).push(name);
    const sound = nameSound(name);
    if (!bySound.has(sound)) bySound.set(sound, []);
    bySound.get(sound).push(name);
  }
  const plurals = new Set();
  for (const name of names) for (const end of NAME_PLURAL_ENDS) plurals.add(name + end);
  const slips = new Map();
  for (const [word, seen] of caps) {
    if (!nameConsidered(word, lower) || plurals.has(word)) continue;
    // Every time after a first name (William Coxe): someone else, not a slip.
    if (seen.places.every((p) => nameIsFirstName(p.first, cands))) continue;
    const isName = names.has(word);
    const folded = nameFold(word);
    const common = isCommonWord(word.toLowerCase());
    const often = (n) => n !== word && counts.get(n) >= NAME_SLIP_RATIO * seen.count;
    let candidates = (byFirst.get(folded[0]) || []).filter(often);
    if (isName) candidates = candidates.filter((n) => nameFold(n) === folded);
    else if (!common && word.length >= NAME_SOUND_LETTERS) {
      for (const n of bySound.get(nameSound(word)) || []) if (often(n) && !candidates.includes(n)) candidates.push(n);
    }
    if (candidates.length === 0) continue;
    const name = nameSlipOf(word, seen.count, candidates, counts, common);
    if (name) slips.set(word, name);
  }
  return slips;
}

// Two-word names ("Harrow Gate", "Harrow-gate") in one scan: a capitalised word, a
// space or hyphen, a word (capitalised after a space), not running on into more.
const NAME_PAIR_RE = /([A-Z\u00C0-\u00DE][A-Za-z\u00C0-\u024F]*)( |-)([A-Za-z\u00C0-\u024F]+)(?![A-Za-z\u00C0-\u024F-])/g;

function namePairsOfLine(line) {
  const pairs = [];
  NAME_PAIR_RE.lastIndex = 0;
  for (let m = NAME_PAIR_RE.exec(line); m !== null; m = NAME_PAIR_RE.exec(line)) {
    NAME_PAIR_RE.lastIndex = m.index + m[1].length + 1;
    const [, first, joint, second] = m;
    if (joint === ' ' && !CONSISTENCY_CAPITAL.test(second)) continue;
    if (consistencyAllCapitals(first) || consistencyAllCapitals(second)) continue;
    const end = m.index + m[0].length;
    if (/^['\u2019]/.test(line.slice(end)) && !/^['\u2019]s(?![A-Za-z])/.test(line.slice(end))) continue;
    const mid = !atSentenceStart(line, m.index) || NAME_AFTER_DIALOGUE.test(line.slice(Math.max(0, m.index - 4), m.index));
    pairs.push({ start: m.index, end, form: m[0], first, second, mid });
  }
  return pairs;
}

const namePairLineMemo = paragraphMemo((line) => namePairsOfLine(line));

function namePairs(text) {
  const out = [];
  byLine(text, namePairLineMemo, (list, at) => {
    for (const p of list) out.push({ ...p, start: p.start + at, end: p.end + at });
  });
  return out;
}

function nameJoined(form) {
  return nameFold(form.replace(/[ -]/g, ''));
}

// Rule of the ways one name is written: one word, two words or hyphenated. Findings
// for the ways used at most a third as often as the name's.
function nameWaySlips(cands, pairs, singles) {
  const { caps, names } = cands;
  const groups = new Map(); // joined -> Map(form -> {count, mid, places, single})
  const add = (joined, form, place, mid, single) => {
    if (!groups.has(joined)) groups.set(joined, new Map());
    const forms = groups.get(joined);
    if (!forms.has(form)) forms.set(form, { count: 0, mid: 0, places: [], single });
    const f = forms.get(form);
    f.count++;
    if (mid) f.mid++;
    f.places.push(place);
  };
  for (const p of pairs) {
    const joined = nameJoined(p.form);
    if (joined.length >= NAME_PAIR_LETTERS && !consistencyAllCapitals(p.form)) add(joined, p.form, p, p.mid, false);
  }
  for (const [word, seen] of caps) {
    const joined = nameFold(word);
    if (!groups.has(joined)) continue;
    for (const place of seen.places) add(joined, word, place, place.mid, true);
  }
  const found = [];
  for (const forms of groups.values()) {
    if (forms.size < 2) continue;
    const sorted = [...forms].sort((a, b) => b[1].count - a[1].count);
    const [nameForm, top] = sorted[0];
    if (sorted[1][1].count === top.count) continue;
    if (!(top.single ? names.has(nameForm) : top.mid >= NAME_MIN)) continue;
    for (const [form, f] of sorted.slice(1)) {
      if (f.count * NAME_SLIP_RATIO > top.count) continue;
      if (f.single && singles.has(form)) continue;
      for (const place of f.places) found.push({ start: place.start, end: place.end, key: form, other: nameForm, single: f.single });
    }
  }
  return found;
}

// A slip in one word of a two-word name ("Elizbeth Bennet" among "Elizabeth Bennet"s).
function namePairWordSlips(cands, pairs) {
  const { lower } = cands;
  const byForm = new Map();
  for (const p of pairs) {
    if (p.form.includes('-')) continue;
    if (!byForm.has(p.form)) byForm.set(p.form, { first: p.first, second: p.second, count: 0, mid: 0, places: [] });
    const f = byForm.get(p.form);
    f.count++;
    if (p.mid) f.mid++;
    f.places.push(p);
  }
  const named = [...byForm.values()].filter((f) => f.mid >= NAME_MIN);
  const byWord = new Map();
  for (const f of named) {
    for (const side of ['first', 'second']) {
      const key = `${side} ${f[side]}`;
      if (!byWord.has(key)) byWord.set(key, []);
      byWord.get(key).push(f);
    }
  }
  const found = [];
  for (const f of byForm.values()) {
    const hits = [];
    for (const [same, differ] of [['second', 'first'], ['first', 'second']]) {
      const word = f[differ];
      if (word.length < NAME_MIN_LETTERS || lower.has(word.toLowerCase()) || consistencyAllCapitals(word)) continue;
      for (const n of byWord.get(`${same} ${f[same]}`) || []) {
        if (n === f || n[differ] === word || n.count < NAME_SLIP_RATIO * f.count) continue;
        const tier = nameSlipTier(word, n[differ], f.count, n.count, false);
        if (tier >= 1 && tier <= 3) hits.push({ differ, name: n[differ] });
      }
    }
    if (hits.length !== 1) continue;
    const { differ, name } = hits[0];
    for (const p of f.places) {
      const start = differ === 'first' ? p.start : p.end - p.second.length;
      found.push({ start, end: start + f[differ].length, key: f[differ], other: name });
    }
  }
  return found;
}

function nameInside(found, start, end) {
  return found.some((f) => f.start <= start && f.end >= end);
}

const nameSlipsKept = keptAnswers((text) => {
  const cands = nameCandidates(text);
  const singles = nameSingleSlips(cands);
  const pairs = namePairs(text);
  const ways = nameWaySlips(cands, pairs, singles);
  const found = ways.filter((f) => !f.single).map((f) => ({ start: f.start, end: f.end, kind: 'word', keys: [f.key], other: f.other }));
  const add = (start, end, key, other) => {
    if (!nameInside(found, start, end)) found.push({ start, end, kind: 'word', keys: [key], other });
  };
  for (const [word, name] of singles) for (const place of cands.caps.get(word).places) add(place.start, place.end, word, name);
  for (const f of ways.filter((w) => w.single)) add(f.start, f.end, f.key, f.other);
  for (const f of namePairWordSlips(cands, pairs)) add(f.start, f.end, f.key, f.other);
  found.sort((a, b) => a.start - b.start);
  return found;
});

function nameSlipFindings(text) {
  return proseHooked('nameSlips', text, nameSlipsKept(text));
}

function consistencyOtherFixes(found) {
  const entry = summariseFindings(found);
  entry.others = {};
  entry.labels = {};
  for (const f of found) {
    const key = f.keys[0];
    if (Object.hasOwn(entry.labels, key)) continue;
    if (typeof f.other === 'string') entry.others[key] = f.other;
    entry.labels[key] = f.label || `${key} \u2192 ${f.other}`;
  }
  return entry;
}

function findNameSlips(text, opts, ctx) {
  return consistencyOtherFixes(ctx ? ctx.found('nameSlips') : nameSlipFindings(text));
}

// ---- words written two ways ----

// [the group's name, other forms]; a rules file may replace the list.
let TWO_WAYS_KNOWN = [['all right', 'alright'], ['okay', 'ok', 'o.k.'], ['goodbye', 'good-bye'], ['online', 'on-line'], ['website', 'web site']];
let TWO_WAYS_PREFIX_OK = new Set(['co-operate', 'co-operated', 'co-operating', 'co-operation', 'co-operative', 'co-ordinate',
  'co-ordinated', 'co-ordinating', 'co-ordination', 're-enter', 're-entered', 're-entering', 're-establish', 're-established',
  're-examine', 're-examined', 're-elect', 're-elected', 'no-one']);
const TWO_WAYS_NO_FIX = new Set(['ok', 'o.k.', 'okay']);
const TWO_WAYS_SHOWN = Object.freeze({ ok: 'OK', 'o.k.': 'O.K.' });
const TWO_WAYS_OK_CASES = new Set(['OK', 'ok', 'Ok']);
const TWO_WAYS_PREFIXES = new Set(['re', 'co', 'no']);
const TWO_WAYS_HYPHENED_RE = /[A-Za-z\u00C0-\u024F]+(?:-[A-Za-z\u00C0-\u024F]+)+/g;
const TWO_WAYS_LETTER = /[A-Za-z\u00C0-\u024F-]/;

// The known pairs as one search, and each form's group: kept for the rules in use.
const twoWaysKnown = keptForRules(() => {
  const group = new Map();
  for (const forms of Array.isArray(TWO_WAYS_KNOWN) ? TWO_WAYS_KNOWN : []) {
    if (!Array.isArray(forms) || forms.length < 2) continue;
    for (const form of forms) if (typeof form === 'string' && form !== '') group.set(form.toLowerCase(), forms[0].toLowerCase());
  }
  const sources = [...group.keys()].sort((a, b) => b.length - a.length)
    .map((f) => proseRegExpEscape(f).replace(/ /g, '[ \\t]+'));
  const re = sources.length > 0 ? new RegExp(sources.join('|'), 'gi') : null;
  return { group, re };
});

function twoWaysHyphenCounts(word) {
  const parts = word.split('-');
  if (TWO_WAYS_PREFIXES.has(parts[0]) && !TWO_WAYS_PREFIX_OK.has(word)) return false;
  if (parts.length === 2 && (parts[0].length === 1 || parts[1].length === 1)) {
    const long = parts[0].length === 1 ? parts[1] : parts[0];
    return long.length >= 3 && isCommonWord(long);
  }
  return parts.every((p) => p.length >= 2 && isCommonWord(p));
}

// One line: the known forms and the hyphenated words that may count, each
// {start, end, form, group}.
function twoWaysLineWords(line) {
  const { group, re } = twoWaysKnown();
  const known = [];
  if (re) {
    re.lastIndex = 0;
    for (let m = re.exec(line); m !== null; m = re.exec(line)) {
      const start = m.index;
      const end = start + m[0].length;
      const form = m[0].toLowerCase().replace(/[ \t]+/g, ' ');
      if ((start > 0 && TWO_WAYS_LETTER.test(line[start - 1])) || (end < line.length && TWO_WAYS_LETTER.test(line[end]) && !form.endsWith('.'))) {
        re.lastIndex = start + 1;
        continue;
      }
      if (form === 'ok' && !TWO_WAYS_OK_CASES.has(m[0])) continue;
      known.push({ start, end, form, group: group.get(form) });
    }
  }
  const hyphens = [];
  TWO_WAYS_HYPHENED_RE.lastIndex = 0;
  for (let m = TWO_WAYS_HYPHENED_RE.exec(line); m !== null; m = TWO_WAYS_HYPHENED_RE.exec(line)) {
    const start = m.index;
    const end = start + m[0].length;
    if ((start > 0 && TWO_WAYS_LETTER.test(line[start - 1])) || !/^[a-z\u00DF-\u00FF]/.test(m[0])) continue;
    if (known.some((k) => k.start < end && k.end > start) || !twoWaysHyphenCounts(m[0])) continue;
    hyphens.push({ start, end, form: m[0], group: m[0].replace(/-/g, '') });
  }
  return { known, hyphens };
}

const twoWaysLineMemo = paragraphMemo((line) => twoWaysLineWords(line));

// Where a closed word stands on its own in the text (not inside a longer or hyphenated word).
function twoWaysClosedPlaces(text, word) {
  const places = [];
  for (let at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) {
    const end = at + word.length;
    if ((at > 0 && TWO_WAYS_LETTER.test(text[at - 1])) || (end < text.length && TWO_WAYS_LETTER.test(text[end]))) continue;
    places.push({ start: at, end });
  }
  return places;
}

const twoWaysKept = keptAnswers((text) => {
  const groups = new Map(); // group -> Map(form -> {count, places})
  const form = (groupName, name) => {
    if (!groups.has(groupName)) groups.set(groupName, new Map());
    const forms = groups.get(groupName);
    if (!forms.has(name)) forms.set(name, { count: 0, places: [] });
    return forms.get(name);
  };
  const hyphens = [];
  byLine(text, twoWaysLineMemo, (words, at) => {
    for (const k of words.known) {
      const f = form(k.group, k.form);
      f.count++;
      f.places.push({ start: k.start + at, end: k.end + at });
    }
    for (const h of words.hyphens) hyphens.push({ ...h, start: h.start + at, end: h.end + at });
  });
  // A hyphenated word counts when its closed form is a word of the book, and then so do its closed uses.
  // The small-letter counts alone (read now: they are shared with the next text's).
  const lower = nameLowerSums(text);
  for (const h of hyphens) {
    if (!lower.has(h.group)) continue;
    const f = form(h.group, h.form);
    f.count++;
    f.places.push({ start: h.start, end: h.end });
    const closed = groups.get(h.group);
    if (!closed.has(h.group)) closed.set(h.group, { count: lower.get(h.group), places: null });
  }
  const found = [];
  for (const forms of groups.values()) {
    if (forms.size < 2) continue;
    const sorted = [...forms].sort((a, b) => b[1].count - a[1].count);
    if (sorted[0][1].count === sorted[1][1].count) continue;
    const way = sorted[0][0];
    for (const [name, seen] of sorted.slice(1)) {
      const label = `${TWO_WAYS_SHOWN[name] || name} \u2192 ${TWO_WAYS_SHOWN[way] || way}`;
      for (const p of seen.places || twoWaysClosedPlaces(text, name)) {
        const f = { start: p.start, end: p.end, kind: 'word', keys: [name], label };
        if (!TWO_WAYS_NO_FIX.has(name) && !TWO_WAYS_NO_FIX.has(way)) f.other = way;
        found.push(f);
      }
    }
  }
  found.sort((a, b) => a.start - b.start);
  return found;
});

function twoWaysFindings(text) {
  return proseHooked('twoWays', text, twoWaysKept(text));
}

function findTwoWays(text, opts, ctx) {
  return consistencyOtherFixes(ctx ? ctx.found('twoWays') : twoWaysFindings(text));
}
