'use strict';
// The Spell check: a verdict on each word form of the text that knows the
// book (its names, the words it uses often, the panel's own words), the
// context that excuses a word where it stands (after a number, broken at a
// line's end, letters left out, next to a foreign word), the run over the
// text, and the verdicts a worker hands to the panel so the page can mark
// typos without a word list of its own. What a word is, whether the list
// knows it and its suggestions come from checks-spell-words.js; the list
// itself is held by the grammar engine (QuillbrookGrammar).

// Whole runs kept, for the last texts asked.
const SPELL_RUNS_KEPT = 4;
// Before a word that a capital makes the book's own: not the text's start,
// nor after . ! ? … " “ ” : or a line break (with spaces).
const SPELL_OWN_NOT_AFTER = /[.!?\u2026"\u201C\u201D:\n][ \t\u00A0]*$/;
const SPELL_OWN_REACH = 8;
const SPELL_CAPITAL_THEN_SMALL = /^\p{Lu}\p{Ll}/u;
const SPELL_CAPITALISED = /^\p{Lu}\p{Ll}+$/u;
const SPELL_ACCENTED = /[\u00C0-\u024F]/;
// How far from a word its foreign neighbour may stand, in characters.
const SPELL_FOREIGN_REACH = 30;

// ---- ready ----

// The page may read the list itself once a worker failed or none can be had.
let spellHereAllowed = false;

function spellEngine() {
  return typeof QuillbrookGrammar === 'undefined' ? null : QuillbrookGrammar;
}

function spellInWorker() {
  return typeof importScripts === 'function' && typeof self !== 'undefined' && Boolean(self.location);
}

function spellListIn(engine) {
  if (!engine) return false;
  return typeof engine.spellReady === 'function' ? engine.spellReady() === true : engine.spellReady === true;
}

// Whether the word list is in: a worker reads it now, synchronously, with its
// own address query; the page only reads it after `spellAllowHere`, in slices
// that never hold its thread, and meanwhile uses handed verdicts.
function spellListReady() {
  const engine = spellEngine();
  if (spellListIn(engine)) return true;
  if (!engine || !spellInWorker() || typeof engine.loadSpell !== 'function') return false;
  return engine.loadSpell('', self.location.search) === true && spellListIn(engine);
}

// Whether the Spell check can run here without reading its list: the list is
// in, or verdicts were handed.
function spellServesHere() {
  return spellListIn(spellEngine()) || spellHanded !== null;
}

// Lets the panel's own page read the list (no workers, or a worker failed):
// a promise of whether the list is in, or null where nothing reads it.
function spellAllowHere() {
  spellHereAllowed = true;
  return proseCallIf('grammarPageWantsSpell');
}

// Why the check cannot run: the list's own reason when it failed to load.
function spellWhyNot() {
  const engine = spellEngine();
  const reason = engine && typeof engine.spellFailure === 'function' ? engine.spellFailure() : null;
  if (typeof reason === 'string' && reason !== '') return reason;
  return spellHereAllowed ? 'the word list is still loading' : 'the word list is not loaded here';
}

// ---- the book's own words ----

// The panel's own words (characters, their other names, places, glossary
// words), each whole and each of its parts, in the own-word form.
function spellPanelWords(ownWords) {
  const own = new Set();
  for (const raw of Array.isArray(ownWords) ? ownWords : []) {
    if (typeof raw !== 'string' || raw.trim() === '') continue;
    const whole = proseOwnWordForm(raw.trim());
    own.add(whole);
    for (const part of whole.split(/[\s-]+/)) if (part !== '') own.add(part);
  }
  return own;
}

// The book's own words: `panel` (the panel's), `repeats` (used SPELL_REPEAT
// times or more and no near miss), `capitals` (written with a capital then a
// small letter where no sentence starts), all in the own-word form; and
// `small`, the words the book writes in small letters somewhere.
function spellOwnWords(text, options, words) {
  const all = words || spellTextWords(text);
  const counts = new Map();
  const capitals = new Set();
  const small = new Set();
  for (const w of all) {
    const lower = w.word.toLowerCase();
    counts.set(lower, (counts.get(lower) || 0) + 1);
    if (lower === w.word) small.add(lower);
    else if (w.start > 0 && SPELL_CAPITAL_THEN_SMALL.test(w.word)
      && !SPELL_OWN_NOT_AFTER.test(text.slice(Math.max(0, w.start - SPELL_OWN_REACH), w.start))) capitals.add(lower);
  }
  const repeats = new Set();
  for (const [lower, n] of counts) if (n >= SPELL_REPEAT && !spellNearMiss(lower)) repeats.add(lower);
  return { panel: spellPanelWords(options && options.ownWords), repeats, capitals, small };
}

// ---- verdicts ----

const SPELL_NOT_A_TYPO = Object.freeze({ typo: false, fix: '' });

function spellTypo(fix) {
  return { typo: true, fix: fix || '' };
}

// The best suggestion for a word, or '' (kept by word form with the suggestions).
function spellBest(word) {
  const found = spellSuggestions(word);
  return found.length > 0 ? found[0] : '';
}

// One change from a word of commonness SPELL_CAPS_COMMON or more (kept by word form).
const spellNearVeryCommonKept = spellKeptByWord((word) => spellOneFrom(word.toLowerCase(), SPELL_CAPS_COMMON));

function spellNearVeryCommon(word) {
  return word.length <= SPELL_SUGGEST_MAX && spellNearVeryCommonKept(word);
}

// Whether `to` is one change from `from` that keeps the first letter or swaps the first two.
function spellOneChangeKeepingFirst(from, to) {
  if (from === to || Math.abs(from.length - to.length) > 1) return false;
  let i = 0;
  while (i < from.length && i < to.length && from[i] === to[i]) i++;
  if (from.length === to.length) {
    const swapped = i + 1 < from.length && from[i] === to[i + 1] && from[i + 1] === to[i] && from.slice(i + 2) === to.slice(i + 2);
    if (swapped) return true;
    return i > 0 && from.slice(i + 1) === to.slice(i + 1);
  }
  if (i === 0) return false;
  return from.length > to.length ? from.slice(i + 1) === to.slice(i) : from.slice(i) === to.slice(i + 1);
}

// The plural of a known -ing word ("broodings", "dinings"). Such a plural is
// always one change from its -ing word, so being a near miss cannot count
// against it here.
function spellIngsKnown(word) {
  const lower = word.toLowerCase();
  return /^[a-z]{3,}ings$/.test(lower) && spellKnown(lower.slice(0, -1));
}

// A past with its e left out, as older verse and letters write it
// ("destin’d", "lov’d", "pass’d"): the -ed form is known.
function spellElidedEdKnown(word) {
  const lower = word.toLowerCase();
  return /^[a-z]{2,}\u2019d$/.test(lower) && spellKnown(lower.slice(0, -2) + 'ed');
}

// Two listed words of SPELL_SPLIT_MIN letters or more joined.
function spellTwoJoined(word) {
  for (let at = SPELL_SPLIT_MIN; at <= word.length - SPELL_SPLIT_MIN; at++) {
    if (spellKnown(word.slice(0, at)) && spellKnown(word.slice(at))) return true;
  }
  return false;
}

function spellIsOwn(book, lower) {
  return book.panel.has(lower) || book.repeats.has(lower) || book.capitals.has(lower);
}

// The verdict on one word form (`judge`).
function spellJudge(word, book) {
  if (word.length < 2) return SPELL_NOT_A_TYPO;
  const lower = proseOwnWordForm(word);
  if (book.panel.has(lower) || book.repeats.has(lower)) return SPELL_NOT_A_TYPO;
  if (SPELL_CAPS.test(word) || spellKnown(word)) return SPELL_NOT_A_TYPO;
  // A capital the book never writes small: a name unless one change from one
  // of the commonest words ("Thier"), however it is placed.
  if (/^\p{Lu}/u.test(word) && !word.includes('-') && !book.small.has(lower)) {
    return spellNearVeryCommon(word) ? spellTypo(spellBest(word)) : SPELL_NOT_A_TYPO;
  }
  if (book.capitals.has(lower)) return SPELL_NOT_A_TYPO;
  if (word.includes('-')) {
    const parts = word.split('-');
    const fixed = parts.map((part) => (part === '' || spellIsOwn(book, proseOwnWordForm(part)) || spellKnown(part) ? part : spellBest(part)));
    if (fixed.every((part, i) => part === parts[i])) return SPELL_NOT_A_TYPO;
    if (fixed.some((part) => part === '')) return SPELL_NEED_FIX ? SPELL_NOT_A_TYPO : spellTypo('');
    return spellTypo(fixed.join('-'));
  }
  if (spellIngsKnown(word) || spellElidedEdKnown(word)) return SPELL_NOT_A_TYPO;
  const best = spellBest(word);
  if (best !== '') return spellTypo(best);
  if (SPELL_NEED_FIX && spellTwoJoined(word)) return SPELL_NOT_A_TYPO;
  return spellTypo('');
}

// At a sentence's start, a capitalised word found no typo looked at again
// (`judgeStart`): its best suggestion keeps the first letter (or swaps the
// first two), is one change away and is common enough.
function spellJudgeStart(word, book) {
  if (!SPELL_CAPITALISED.test(word) || word.length < 3 || word.length > SPELL_SUGGEST_MAX) return SPELL_NOT_A_TYPO;
  const lower = proseOwnWordForm(word);
  if (spellIsOwn(book, lower) || spellKnown(lower)) return SPELL_NOT_A_TYPO;
  const fix = spellStartFix(word);
  return fix === '' ? SPELL_NOT_A_TYPO : spellTypo(fix);
}

// A sentence-start word's fix, or '' (kept by word form).
const spellStartFix = spellKeptByWord((word) => {
  const fix = spellBest(word);
  const ok = fix !== '' && spellOneChangeKeepingFirst(word.toLowerCase(), fix.toLowerCase())
    && (QuillbrookGrammar.spellCommon(fix) ?? -1) >= SPELL_START_COMMON;
  return ok ? fix : '';
});

// ---- context ----

function spellIsApostrophe(c) {
  return c === '\'' || c === '\u2019';
}

function spellIsLetter(c) {
  return c !== undefined && /\p{L}/u.test(c);
}

// The word of the text around a break at a line's end ("convoca- tion"),
// joined, or null.
function spellJoinedAcrossBreak(text, start, end) {
  const after = /^-[ \t]+(\p{L}+)/u.exec(text.slice(end, end + 40));
  if (after) return text.slice(start, end) + after[1];
  const before = /(\p{L}+)-[ \t]+$/u.exec(text.slice(Math.max(0, start - 40), start));
  if (before) return before[1] + text.slice(start, end);
  return null;
}

// Whether a word is foreign: an accented letter, a word of SPELL_FOREIGN
// (the words always left alone: "et" of "et cetera", "con" of "con amore",
// though the English list has both), or a SPELL_FOREIGN_NEAR word the English
// list does not have.
function spellForeign(word, listed) {
  if (SPELL_ACCENTED.test(word)) return true;
  const lower = word.toLowerCase();
  return SPELL_FOREIGN.has(lower) || (SPELL_FOREIGN_NEAR.has(lower) && !listed(lower));
}

function spellForeignNear(text, start, end, listed) {
  const around = /[A-Za-z\u00C0-\u024F]+/g;
  const from = Math.max(0, start - SPELL_FOREIGN_REACH);
  for (const [slice, at] of [[text.slice(from, start), from], [text.slice(end, end + SPELL_FOREIGN_REACH), end]]) {
    around.lastIndex = 0;
    for (let m = around.exec(slice); m !== null; m = around.exec(slice)) {
      // Only whole words: a word cut by the reach is not one.
      const s = at + m.index;
      const e = s + m[0].length;
      if (spellIsLetter(text[s - 1]) || spellIsLetter(text[e])) continue;
      if (spellForeign(m[0], listed)) return true;
    }
  }
  return false;
}

// Whether the word's place excuses it (`spellInContext`). known(word) and
// listed(word): the known-word rules' verdict and whether the English list
// has the word, asked only where the context needs them.
function spellInContext(text, start, end, word, known, listed) {
  const lower = word.toLowerCase();
  if (start > 0 && /\d/.test(text[start - 1]) && SPELL_AFTER_NUMBER.has(lower)) return true;
  const joined = spellJoinedAcrossBreak(text, start, end);
  if (joined !== null && known(joined.replace(/'/g, '\u2019'))) return true;
  if (spellIsApostrophe(text[end]) && !spellIsLetter(text[end + 1]) && SPELL_ELIDED_END.has(lower)) return true;
  if (start > 0 && spellIsApostrophe(text[start - 1]) && !spellIsLetter(text[start - 2]) && SPELL_ELIDED_FRONT.has(lower)) return true;
  return SPELL_FOREIGN_NEAR.has(lower) && spellForeignNear(text, start, end, listed);
}

// ---- the run ----

// Whether a word starting at `start` is inside dialogue: `at` walks the sorted ranges.
function spellInDialogue(ranges, at, start) {
  while (at.i < ranges.length && ranges[at.i].end <= start) at.i++;
  return at.i < ranges.length && ranges[at.i].start <= start;
}

function spellFinding(start, end, word, fix, apostrophe) {
  if (fix === '') return { start, end, kind: 'word', keys: [word] };
  const shown = fix.replace(/['\u2019]/g, apostrophe);
  return { start, end, kind: 'word', keys: [`${word} \u2192 ${fix}`], fix: { start, end, with: shown } };
}

// The findings of a text with the list in, and the words the list knew
// where the context asked (`spellCheckFound`), with the never-flag entries applied.
function spellCheckFound(text, options) {
  const opts = options || {};
  const words = spellTextWords(text);
  const book = spellOwnWords(text, opts, words);
  const dialogue = opts.leaveDialogue ? dialogueQuotes(text).ranges : [];
  const at = { i: 0 };
  const verdicts = new Map();
  const starts = new Map();
  // What the list said where the context asked, handed on with the verdicts.
  const known = new Set();
  const listed = new Set();
  const knownHere = (word) => {
    const yes = spellKnown(word);
    if (yes) known.add(word);
    return yes;
  };
  const listedHere = (word) => {
    const yes = spellListed(word);
    if (yes) listed.add(word);
    return yes;
  };
  const apostrophe = saBookApostrophe(text);
  const found = [];
  for (const w of words) {
    if (spellInDialogue(dialogue, at, w.start)) continue;
    let verdict = verdicts.get(w.word);
    if (!verdict) {
      verdict = spellJudge(w.word, book);
      verdicts.set(w.word, verdict);
    }
    if (!verdict.typo && SPELL_CAPITALISED.test(w.word)) {
      let start = starts.get(w.word);
      if (!start) {
        start = spellJudgeStart(w.word, book);
        starts.set(w.word, start);
      }
      if (start.typo && atSentenceStart(text, w.start)) verdict = start;
    }
    if (!verdict.typo || spellInContext(text, w.start, w.end, w.word, knownHere, listedHere)) continue;
    found.push(spellFinding(w.start, w.end, w.word, verdict.fix, apostrophe));
  }
  return { found: proseHooked('spellCheck', text, found), known: [...known], listed: [...listed] };
}

// The last runs, by (dialogue setting, rules in use, own words, text).
const spellRunKept = keptAnswers(spellCheckFound, (options) => {
  const o = options || {};
  const own = Array.isArray(o.ownWords) ? [...new Set(o.ownWords.filter((w) => typeof w === 'string'))].sort() : [];
  return JSON.stringify([o.leaveDialogue === true, PROSE_CHECKS_VERSION, own]);
}, SPELL_RUNS_KEPT);

function spellFindingCopy(f) {
  return f.fix ? { ...f, keys: f.keys.slice(), fix: { ...f.fix } } : { ...f, keys: f.keys.slice() };
}

// Leave to the sound-alike check the misspellings its whole-word rules fix
// wherever they stand, and to Grammar the words of SPELL_LEFT_TO_GRAMMAR it
// found in this same text; with Grammar off, failed or silent on the word,
// the Spell check keeps it (`spellLeaveToGrammar`).
function spellLeaveToGrammar(text, found, options) {
  const opts = options || {};
  const whole = proseFunction('soundAlikeWholeWords') ? soundAlikeWholeWords() : new Map();
  const small = (f) => saSmallStraight(text.slice(f.start, f.end));
  let kept = found.filter((f) => !whole.has(small(f)));
  if (opts.grammarOff === true || !kept.some((f) => SPELL_LEFT_TO_GRAMMAR.has(small(f)))) return kept;
  let grammar;
  try {
    grammar = proseLocateRaw('grammar', text, opts);
  } catch (e) {
    return kept;
  }
  kept = kept.filter((f) => !SPELL_LEFT_TO_GRAMMAR.has(small(f)) || !grammar.some((g) => g.start <= f.start && g.end >= f.end));
  return kept;
}

// ---- verdicts handed to the panel ----

// The verdicts the page took, {key, words: Map word -> fix, known: Set, listed: Set}, or null.
let spellHanded = null;

// The settings handed verdicts hold for: the dialogue setting, the rules in
// use and Grammar on or off. The panel's own words are applied where the
// verdicts are used.
function spellHandedKey(options) {
  const o = options || {};
  return JSON.stringify([o.leaveDialogue === true, PROSE_CHECKS_VERSION, o.grammarOff === true]);
}

// The verdicts to hand to the panel: the words of the findings with their
// fixes, and the words the list knew (known, and listed as written) where the
// context asked.
function spellWordsFrom(found, text, options) {
  const words = Object.create(null);
  for (const f of Array.isArray(found) ? found : []) {
    const word = text.slice(f.start, f.end).replace(/'/g, '\u2019');
    words[word] = f.fix ? f.fix.with.replace(/'/g, '\u2019') : '';
  }
  const run = spellListReady() ? spellRunKept(text, options) : { known: [], listed: [] };
  return { key: spellHandedKey(options), words, known: run.known.slice(), listed: run.listed.slice() };
}

// Takes handed verdicts (a worker's, or another page's "*").
function spellWordsTake(handed) {
  if (!handed || typeof handed !== 'object' || typeof handed.key !== 'string' || !handed.words || typeof handed.words !== 'object') return;
  const words = new Map();
  for (const [word, fix] of Object.entries(handed.words)) if (typeof fix === 'string') words.set(word, fix);
  const strings = (list) => new Set((Array.isArray(list) ? list : []).filter((w) => typeof w === 'string'));
  spellHanded = { key: handed.key, words, known: strings(handed.known), listed: strings(handed.listed) };
}

// The verdicts as taken, keyed "*", to hand on to a page; null when none.
function spellHandedOut() {
  if (!spellHanded) return null;
  return { key: '*', words: Object.fromEntries(spellHanded.words), known: [...spellHanded.known], listed: [...spellHanded.listed] };
}

// The handed words found anywhere in a text: one pass over its words, each
// looked up; own words, dialogue and the context rules (with the handed known
// words) skipped; then the never-flag entries.
function spellHandedFindings(text, options) {
  const opts = options || {};
  const handed = spellHanded;
  if (!handed || (handed.key !== '*' && handed.key !== spellHandedKey(opts))) return [];
  const own = spellPanelWords(opts.ownWords);
  const dialogue = opts.leaveDialogue ? dialogueQuotes(text).ranges : [];
  const at = { i: 0 };
  const known = (word) => handed.known.has(word);
  const listed = (word) => handed.listed.has(word);
  const apostrophe = saBookApostrophe(text);
  const found = [];
  for (const w of spellTextWords(text)) {
    const fix = handed.words.get(w.word);
    if (fix === undefined || spellInDialogue(dialogue, at, w.start)) continue;
    const lower = proseOwnWordForm(w.word);
    if (own.has(lower) || lower.split('-').every((part) => own.has(part))) continue;
    if (spellInContext(text, w.start, w.end, w.word, known, listed)) continue;
    found.push(spellFinding(w.start, w.end, w.word, fix, apostrophe));
  }
  return proseHooked('spellCheck', text, found);
}

// ---- the check ----

// The Spell check's findings: with the list, the kept run; without it, the
// handed verdicts; with neither, the check cannot run and says why. Without
// the engine script at all it is like a check whose code is not loaded: it
// finds nothing and has no entry.
function spellCheckFindings(text, options) {
  const source = String(text);
  if (spellListReady()) return spellLeaveToGrammar(source, spellRunKept(source, options).found.map(spellFindingCopy), options);
  if (spellHanded) return spellLeaveToGrammar(source, spellHandedFindings(source, options), options);
  if (!spellEngine()) return [];
  throw new ProseCheckUnavailable('Spell check', spellWhyNot());
}

// The report's entry: the findings by key, each key fixed on its own.
function findSpellCheck(text, options, ctx) {
  if (!spellEngine() && !spellHanded) return null;
  return saSummary(ctx ? ctx.found('spellCheck') : spellCheckFindings(text, options));
}
