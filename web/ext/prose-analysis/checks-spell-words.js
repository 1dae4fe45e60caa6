'use strict';
// The spell check's words: its tuning values and word lists, the words of a
// text, what counts as a known word, near misses, one change and its kind,
// and the ranked fixes of a word. The word list itself, with how common each
// word is, is held by the grammar engine (QuillbrookGrammar.spell*); the
// verdicts and the run are in checks-spell.js.

// ---- tuning values (a rules file may replace each) ----

// A word used this often in one book is the book's own.
let SPELL_REPEAT = 3;
// No fixes and no near-miss test for longer words.
let SPELL_SUGGEST_MAX = 24;
// Near miss: one change from a word at least this common ...
let SPELL_NEAR_COMMON = 30;
// ... and itself less common than this.
let SPELL_NEAR_RARE = 20;
let SPELL_NEAR_MIN = 3;
// The near-miss bar for words of SPELL_NEAR_LONG_LEN letters or more.
let SPELL_NEAR_LONG_LEN = 6;
let SPELL_NEAR_LONG = 30;
// The bar for a capitalised word and for near misses of 3 letters.
let SPELL_CAPS_COMMON = 40;
let SPELL_START_COMMON = 24;
// How likely each kind of slip is, in steps of commonness.
let SPELL_EDIT_BONUS = { swap: 11, double: 11, undouble: 11, keySub: 5, keyIns: 5, vowelSub: 4, del: 8, ins: 0, sub: 0 };
// Taken off a fix that changes the first letter (a swap of the first two: less).
let SPELL_FIRST_LETTER = 6;
let SPELL_FIRST_SWAP = 3;
// Added for a missing apostrophe.
let SPELL_APOSTROPHE = 28;
// The least commonness of a fix.
let SPELL_FIX_MIN = 0;
// Fixes two changes away: commonness given up, and the shortest word tried.
let SPELL_TWO_EDITS = 6;
let SPELL_TWO_MIN = 5;
let SPELL_TWO_KEEP_FIRST = true;
// A word with no fix that is two listed words joined is not flagged, each at
// least SPELL_SPLIT_MIN letters.
let SPELL_NEED_FIX = true;
let SPELL_SPLIT_MIN = 3;
let SPELL_KEYS = ['qwertyuiop', 'asdfghjkl', 'zxcvbnm'];
let SPELL_VOWEL = new Set(['a', 'e', 'i', 'o', 'u', 'y']);
// An acronym or a shout: all capitals, with digits, apostrophes and hyphens
// after the first capital.
let SPELL_CAPS = /^\p{Lu}[\p{Lu}\d'\u2019-]*$/u;
// Endings a listed word may take (known-word rule 6): -ly and -ness on the
// stem itself, -ily and -iness (an ending starting with "i") on the stem + "y".
let SPELL_SUFFIX = ['ly', 'ness', 'ily', 'iness'];
// Old verb endings a listed word may take (known-word rule 7).
let SPELL_INFLECT = ['eth', 'est'];

// Words shorter than this use the capitals' bar for the near-miss test.
const SPELL_NEAR_SHORT_LEN = 4;
// Starts of listed words up to this long are kept in a set (the two-change
// search asks for them most).
const SPELL_PREFIX_LEN = 5;
// How many words' fixes and near-miss verdicts are kept across runs.
const SPELL_KEEP_MOST = 50000;

// ---- word lists (whole words, compared in lower case) ----

const spellWordSet = (text) => new Set(text.trim().split(/\s+/));

// A hyphenated word's first parts that need not be words.
let SPELL_PREFIX = spellWordSet('pre un co re non self anti semi post mid ex counter over under half well ill');
// Always left alone.
let SPELL_FOREIGN = spellWordSet(`je vous tu il elle nous du des de la le les et est une un mon ma mes ce au aux mais
  oui non pas qui que sont ses sa son und der die das ich ist nicht ja mein sotto voce el los las y señor si da di con
  per chez mademoiselle monsieur madame merci bien très tres mio dio`);
// In use though not listed.
let SPELL_ALSO = spellWordSet(`pince-nez helter-skelter cul-de-sac cul-de-sacs sci-fi forget-me-not forget-me-nots
  hanky-panky hurly-burly namby-pamby mumbo-jumbo hocus-pocus hoity-toity topsy-turvy woah merch modded modding noob
  noobs comms woodsmoke chrissakes selfie selfies emoji emojis texted texting blog blogs blogger bloggers livestream
  smartphone smartphones hashtag hashtags podcast podcasts vlog wi-fi wifi naïveté naivete`);
// Right after a digit ("11th", "5pm").
let SPELL_AFTER_NUMBER = spellWordSet('st nd rd th s am pm ish ft km kg mm cm lb lbs mph kph mg ml oz yd yds hrs mins k m g d p h x');
// After an apostrophe standing for letters ("’im").
let SPELL_ELIDED_FRONT = spellWordSet(`im em er is ere ouse ow ad ave alf ead eart cept nough bout round cause fore til
  tis twas un uns ee`);
// Before an apostrophe standing for letters ("frien’").
let SPELL_ELIDED_END = spellWordSet(`an frien ol jus wi th o goo mus las nex fus kin han lan roun soun min fin blin tol
  bes wes res cos gi lo mo ma pa yo`);
// Grammar has these, with the right fix.
let SPELL_LEFT_TO_GRAMMAR = spellWordSet('choosed bidded payed striked splitted getted');

// ---- the words of a text ----

// Runs of letters (A-Z, a-z, and U+00C0 to U+024F but × and ÷) with inner
// apostrophe- and hyphen-joined runs.
const SPELL_WORD = /[A-Za-z\u00C0-\u00D6\u00D8-\u00F6\u00F8-\u024F]+(?:['\u2019-][A-Za-z\u00C0-\u00D6\u00D8-\u00F6\u00F8-\u024F]+)*/g;

// Each word of the text as {word, start, end}: straight apostrophes read as
// curly, and a trailing "’s" cut off (start and end cover what is left).
function spellTextWords(text) {
  const out = [];
  for (const m of String(text).matchAll(SPELL_WORD)) {
    let word = m[0].replace(/'/g, '\u2019');
    if (/\u2019[sS]$/.test(word)) word = word.slice(0, -2);
    out.push({ word, start: m.index, end: m.index + word.length });
  }
  return out;
}

// ---- kept answers ----

// A per-word answer kept across runs, at most SPELL_KEEP_MOST words; dropped
// when the rules in use change (the values above) or the list in use does.
function spellKeptByWord(work) {
  let kept = new Map();
  let list = null;
  PROSE_MEMO_RESETS.push(() => {
    kept = new Map();
  });
  return (word) => {
    const lower = QuillbrookGrammar.spellLower();
    if (lower !== list) {
      kept = new Map();
      list = lower;
    }
    let answer = kept.get(word);
    if (answer === undefined) {
      answer = work(word);
      if (kept.size >= SPELL_KEEP_MOST) kept = new Map();
      kept.set(ownString(word), answer);
    }
    return answer;
  };
}

// Whether any listed word starts with a text: starts up to SPELL_PREFIX_LEN
// letters are looked up in the set of every listed word's first 1 to
// SPELL_PREFIX_LEN letters, longer ones by a binary search of the listed
// words in lower case, sorted; both made once per list.
const spellStartsKept = new WeakMap();
function spellStarts() {
  const lower = QuillbrookGrammar.spellLower();
  let kept = spellStartsKept.get(lower);
  if (!kept) {
    const short = new Set();
    for (const word of lower.keys()) {
      for (let n = 1; n <= SPELL_PREFIX_LEN && n <= word.length; n++) short.add(word.slice(0, n));
    }
    const sorted = [...lower.keys()].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
    kept = { short, sorted };
    spellStartsKept.set(lower, kept);
  }
  return kept;
}

function spellSomeStart({ short, sorted }, start) {
  if (start.length <= SPELL_PREFIX_LEN) return short.has(start);
  let lo = 0;
  let hi = sorted.length;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (sorted[mid] < start) lo = mid + 1;
    else hi = mid;
  }
  return lo < sorted.length && sorted[lo].startsWith(start);
}

// ---- a known word ----

const spellCurly = (word) => String(word).replace(/'/g, '\u2019');
const spellCapitalised = (word) => word.charAt(0).toUpperCase() + word.slice(1);
const SPELL_PLAIN_LETTERS = /^[A-Za-z]+$/;

// Listed as written or in lower case, or, starting with a capital, listed
// with only its first letter capital ("PARIS" for "Paris").
function spellListed(word) {
  const G = QuillbrookGrammar;
  if (G.spellHas(word)) return true;
  const lower = word.toLowerCase();
  if (G.spellHas(lower)) return true;
  if (word.charAt(0) === lower.charAt(0)) return false;
  const capital = spellCapitalised(lower);
  return capital !== word && G.spellHas(capital);
}

// Whole and in parts: listed without its hyphens, or every part known (the
// parts before the last may be SPELL_PREFIX words).
function spellHyphenKnown(word) {
  if (spellListed(word.replace(/-/g, ''))) return true;
  const parts = word.split('-');
  return parts.every((part, i) => part !== ''
    && ((i < parts.length - 1 && SPELL_PREFIX.has(part.toLowerCase())) || spellKnown(part)));
}

const SPELL_CONTRACTION_ENDS = ['\u2019d', '\u2019ll', '\u2019ve', '\u2019re', '\u2019m', 'n\u2019t', '\u2019n'];
const SPELL_CONTRACTION_STARTS = ['d\u2019', 't\u2019'];

// A listed word with a contraction's ending ("he’d", "couldn’t"), or "d’" or
// "t’" before a listed word ("d’you", "t’other").
function spellContractionKnown(word, lower) {
  for (const end of SPELL_CONTRACTION_ENDS) {
    if (lower.endsWith(end) && lower.length > end.length && spellListed(word.slice(0, -end.length))) return true;
  }
  for (const start of SPELL_CONTRACTION_STARTS) {
    if (lower.startsWith(start) && lower.length > start.length && spellListed(word.slice(start.length))) return true;
  }
  return false;
}

// A dropped g: "runnin’" or "runnin" for a listed "running".
function spellDroppedG(word, lower) {
  const stem = lower.endsWith('in\u2019') ? word.slice(0, -1) : lower.endsWith('in') ? word : null;
  return stem !== null && spellListed(stem + 'g');
}

// A listed stem with one of SPELL_SUFFIX: -ly and -ness on a stem of 3 or
// more letters that does not end in "y" ("-ic" + "ly" only in "publicly";
// "-ness" only on 4 or more), -ily and -iness on a listed stem + "y"; never
// a near miss.
function spellSuffixKnown(word, lower) {
  for (const end of SPELL_SUFFIX) {
    if (!lower.endsWith(end) || lower.length - end.length < 3) continue;
    const stem = word.slice(0, -end.length);
    const low = stem.toLowerCase();
    const fits = end.startsWith('i')
      ? spellListed(stem + 'y')
      : !low.endsWith('y')
        && !(end === 'ly' && low.endsWith('ic') && lower !== 'publicly')
        && !(end === 'ness' && low.length < 4)
        && spellListed(stem);
    if (fits && !spellNearMiss(lower)) return true;
  }
  return false;
}

// An old verb ending (SPELL_INFLECT) after 2 or more letters: the stem or the
// stem + "e" listed ("walketh", "lovest"), plain letters, never a near miss.
function spellOldEndingKnown(word, lower) {
  if (!SPELL_PLAIN_LETTERS.test(word)) return false;
  for (const end of SPELL_INFLECT) {
    if (!lower.endsWith(end) || lower.length - end.length < 2) continue;
    const stem = word.slice(0, -end.length);
    if ((spellListed(stem) || spellListed(stem + 'e')) && !spellNearMiss(lower)) return true;
  }
  return false;
}

// Whether a word (as the text writes it, without a trailing "’s") is a word:
// listed, in SPELL_ALSO, a hyphenated word of known parts, a contraction, a
// dropped g, a listed stem with an ending, an accented or plain form of a
// listed word, or in SPELL_FOREIGN.
function spellKnown(given) {
  const G = QuillbrookGrammar;
  const word = spellCurly(given);
  const lower = word.toLowerCase();
  if (spellListed(word)) return true;
  if (SPELL_ALSO.has(lower)) return true;
  if (word.includes('-') && spellHyphenKnown(word)) return true;
  if (spellContractionKnown(word, lower)) return true;
  if (spellDroppedG(word, lower)) return true;
  if (spellSuffixKnown(word, lower)) return true;
  if (spellOldEndingKnown(word, lower)) return true;
  const plain = G.spellPlain(word);
  if ((plain !== word && spellListed(plain)) || G.spellPlainHas(lower)) return true;
  return SPELL_FOREIGN.has(lower) || spellForeignPlain().has(G.spellPlain(lower));
}

// The plain forms of SPELL_FOREIGN ("senor" for "señor").
const spellForeignPlain = keptForRules(() => new Set([...SPELL_FOREIGN].map((w) => QuillbrookGrammar.spellPlain(w))));

// ---- one change ----

const SPELL_LETTERS = 'abcdefghijklmnopqrstuvwxyz';

// Every word one change from the word: each deletion, each swap of
// neighbours, each letter replaced by a-z and each a-z inserted, in that
// order (a form may come more than once).
function spellEdits(word) {
  const out = [];
  spellEditsUpTo(word, Infinity, (form) => {
    out.push(form);
  });
  return out;
}

// spellEdits, only the changes at a position up to `last` (so the letters
// before that position stay as they are), each handed to `each`.
function spellEditsUpTo(word, last, each) {
  const n = word.length;
  const end = Math.min(n, last + 1);
  for (let i = 0; i < end; i++) each(word.slice(0, i) + word.slice(i + 1));
  for (let i = 0; i < end && i + 1 < n; i++) {
    if (word[i] !== word[i + 1]) each(word.slice(0, i) + word[i + 1] + word[i] + word.slice(i + 2));
  }
  for (let i = 0; i < end; i++) {
    const head = word.slice(0, i);
    const tail = word.slice(i + 1);
    for (const c of SPELL_LETTERS) if (c !== word[i]) each(head + c + tail);
  }
  for (let i = 0; i <= n && i <= last; i++) {
    const head = word.slice(0, i);
    const tail = word.slice(i);
    for (const c of SPELL_LETTERS) each(head + c + tail);
  }
}

// Some word one change from the (lower-case) word has at least this commonness.
function spellOneFrom(word, bar) {
  const lower = QuillbrookGrammar.spellLower();
  let found = false;
  spellEditsUpTo(word, Infinity, (form) => {
    if (!found && form !== word && lower.get(form) >= bar) found = true;
  });
  return found;
}

// A near miss: small plain letters, SPELL_NEAR_MIN to SPELL_SUGGEST_MAX long,
// itself not listed or rare, and one change from a common word (the bar is
// higher for short words and may differ for long ones).
const spellNearMissKept = spellKeptByWord((word) => {
  const own = QuillbrookGrammar.spellCommon(word);
  if (own !== undefined && own >= SPELL_NEAR_RARE) return false;
  const bar = word.length < SPELL_NEAR_SHORT_LEN ? SPELL_CAPS_COMMON
    : word.length >= SPELL_NEAR_LONG_LEN ? SPELL_NEAR_LONG : SPELL_NEAR_COMMON;
  return spellOneFrom(word, bar);
});

function spellNearMiss(word) {
  if (!QuillbrookGrammar.spellReady() || !/^[a-z]+$/.test(word) || word.length < SPELL_NEAR_MIN || word.length > SPELL_SUGGEST_MAX) return false;
  return spellNearMissKept(word);
}

// ---- the kind of a change ----

// Each key's row and place in SPELL_KEYS, made again when the rows change.
let spellKeyRows = null;
let spellKeyPlaces = new Map();
function spellKeyPlace(c) {
  if (spellKeyRows !== SPELL_KEYS) {
    spellKeyPlaces = new Map();
    SPELL_KEYS.forEach((row, r) => {
      for (let i = 0; i < row.length; i++) spellKeyPlaces.set(row[i], [r, i]);
    });
    spellKeyRows = SPELL_KEYS;
  }
  return spellKeyPlaces.get(c);
}

// Keys next to each other: one apart on a row, or on the row below straight
// down or one to the left (each row sits a little to the right of the one
// above it), or on the row above straight up or one to the right.
function spellKeysBeside(a, b) {
  const pa = spellKeyPlace(a);
  const pb = spellKeyPlace(b);
  if (!pa || !pb) return false;
  const [ra, ia] = pa;
  const [rb, ib] = pb;
  if (ra === rb) return Math.abs(ia - ib) === 1;
  if (rb === ra + 1) return ib === ia || ib === ia - 1;
  if (rb === ra - 1) return ib === ia || ib === ia + 1;
  return false;
}

// The kind of the one change that makes `word` from `typo` (both lower case),
// looked at after their common start: {kind, first}, first when it touches
// the first letter.
function spellEditKind(typo, word) {
  let i = 0;
  const most = Math.min(typo.length, word.length);
  while (i < most && typo[i] === word[i]) i++;
  const first = i === 0;
  let kind;
  if (typo.length === word.length) {
    if (typo[i] === word[i + 1] && typo[i + 1] === word[i] && typo.slice(i + 2) === word.slice(i + 2)) kind = 'swap';
    else if (SPELL_VOWEL.has(typo[i]) && SPELL_VOWEL.has(word[i])) kind = 'vowelSub';
    else if (spellKeysBeside(typo[i], word[i])) kind = 'keySub';
    else kind = 'sub';
  } else if (word.length > typo.length) {
    const missed = word[i];
    kind = missed === word[i - 1] || missed === word[i + 1] ? 'double' : 'del';
  } else {
    const extra = typo[i];
    if (extra === typo[i - 1] || extra === typo[i + 1]) kind = 'undouble';
    else if (spellKeysBeside(extra, typo[i - 1]) || spellKeysBeside(extra, typo[i + 1])) kind = 'keyIns';
    else kind = 'ins';
  }
  return { kind, first };
}

// ---- suggestions ----

// A change's bonus for its kind, less SPELL_FIRST_LETTER (SPELL_FIRST_SWAP
// for a swap) when `touchFirst` counts and it touches the first letter.
function spellEditScore(typo, form, touchFirst) {
  const { kind, first } = spellEditKind(typo, form);
  const off = touchFirst && first ? (kind === 'swap' ? SPELL_FIRST_SWAP : SPELL_FIRST_LETTER) : 0;
  return (SPELL_EDIT_BONUS[kind] || 0) - off;
}

function spellKeepBest(found, form, score) {
  const had = found.get(form);
  if (had === undefined || had < score) found.set(form, score);
}

// One change and a missing apostrophe: listed forms (lower case) -> score.
function spellOneChangeFixes(word, lower) {
  const found = new Map();
  spellEditsUpTo(word, Infinity, (form) => {
    const common = lower.get(form);
    if (common === undefined || common < SPELL_FIX_MIN || form === word || found.has(form)) return;
    found.set(form, common + spellEditScore(word, form, true));
  });
  for (let i = 1; i < word.length; i++) {
    const forms = [word.slice(0, i) + '\u2019' + word.slice(i)];
    if (i < word.length - 1) forms.push(word.slice(0, i) + '\u2019' + word.slice(i + 1));
    for (const form of forms) {
      const common = lower.get(form);
      if (common !== undefined && common >= SPELL_FIX_MIN) spellKeepBest(found, form, common + SPELL_APOSTROPHE);
    }
  }
  return found;
}

// Every listed word two changes from the word: the fix is built letter by
// letter from the word's letters, kept, dropped, replaced, swapped with the
// next or with a letter put in before them, at most two changes in all, and a
// branch stops as soon as no listed word starts with what it has built.
function spellTwoChangeForms(word, lower, starts) {
  const n = word.length;
  const out = new Set();
  const walk = (built, i, used) => {
    if (used < 2) {
      for (const c of SPELL_LETTERS) {
        const next = built + c;
        if (spellSomeStart(starts, next)) walk(next, i, used + 1);
      }
    }
    if (i === n) {
      if (used > 0 && lower.has(built)) out.add(built);
      return;
    }
    const kept = built + word[i];
    if (spellSomeStart(starts, kept)) walk(kept, i + 1, used);
    if (used === 2) return;
    walk(built, i + 1, used + 1);
    for (const c of SPELL_LETTERS) {
      if (c === word[i]) continue;
      const next = built + c;
      if (spellSomeStart(starts, next)) walk(next, i + 1, used + 1);
    }
    if (i + 1 < n && word[i] !== word[i + 1]) {
      const next = built + word[i + 1] + word[i];
      if (spellSomeStart(starts, next)) walk(next, i + 2, used + 1);
    }
  };
  walk('', 0, 0);
  return out;
}

// Two changes, for a word with no fix one change away: each listed word two
// changes off that keeps the first letter (or swaps the first two), scored
// by its commonness and the bonuses of the best pair of changes leading to
// it, less SPELL_TWO_EDITS.
function spellTwoChangeFixes(word, lower) {
  const found = new Map();
  const keepsFirst = (form) => form[0] === word[0] || (form[0] === word[1] && form[1] === word[0]);
  const firsts = new Set(spellEdits(word));
  for (const form of spellTwoChangeForms(word, lower, spellStarts())) {
    const common = lower.get(form);
    if (form === word || common < SPELL_FIX_MIN || (SPELL_TWO_KEEP_FIRST && !keepsFirst(form))) continue;
    // A change undone is a change: the forms one change from the fix are
    // the forms the fix is one change from.
    spellEditsUpTo(form, Infinity, (one) => {
      if (one.length < 2 || !firsts.has(one)) return;
      spellKeepBest(found, form, common + spellEditScore(word, one, false) + spellEditScore(one, form, false) - SPELL_TWO_EDITS);
    });
  }
  return found;
}

// A word in small letters takes only fixes the list writes in small letters,
// or the forms of "I" ("I’m").
function spellSmallFix(form) {
  const G = QuillbrookGrammar;
  return G.spellHas(form) || (form === 'i' || form.startsWith('i\u2019')) && G.spellHas('I' + form.slice(1));
}

// A fix as the list writes it: in small letters when listed so, else
// capitalised, else in capitals.
function spellListForm(form) {
  const G = QuillbrookGrammar;
  if (G.spellHas(form)) return form;
  const capital = spellCapitalised(form);
  if (G.spellHas(capital)) return capital;
  const upper = form.toUpperCase();
  return G.spellHas(upper) ? upper : form;
}

// A fix in the word's case: all capitals (more than one letter) in capitals,
// a capital first letter capitalised, otherwise as the list writes it.
function spellInCase(word, form) {
  const letters = word.replace(/[^\p{L}]/gu, '');
  if (letters.length > 1 && letters === letters.toUpperCase() && letters !== letters.toLowerCase()) return form.toUpperCase();
  const listed = spellListForm(form);
  const head = word.charAt(0);
  return head !== head.toLowerCase() ? spellCapitalised(listed) : listed;
}

// Every fix of a word, best first: [{fix (lower case), score}].
function spellScoredFixes(given) {
  const word = spellCurly(given);
  const lower = QuillbrookGrammar.spellLower();
  if (!lower || word.length > SPELL_SUGGEST_MAX) return [];
  const low = word.toLowerCase();
  let found = spellOneChangeFixes(low, lower);
  if (found.size === 0 && SPELL_PLAIN_LETTERS.test(word) && word.length >= SPELL_TWO_MIN) found = spellTwoChangeFixes(low, lower);
  const small = word === low;
  const fixes = [];
  for (const [fix, score] of found) if (!small || spellSmallFix(fix)) fixes.push({ fix, score });
  fixes.sort((a, b) => b.score - a.score || (a.fix < b.fix ? -1 : a.fix > b.fix ? 1 : 0));
  return fixes;
}

// The best three fixes of a word, in the word's case (kept by word form).
const spellSuggestionsKept = spellKeptByWord((word) =>
  Object.freeze(spellScoredFixes(word).slice(0, 3).map(({ fix }) => spellInCase(word, fix))));

function spellSuggestions(word) {
  if (!QuillbrookGrammar.spellReady()) return [];
  return spellSuggestionsKept(spellCurly(word)).slice();
}
