'use strict';
// The book's own words: its world's terms (capitalised ordinary words made the
// world's, words shaped like terms), rare lower-case words that may be
// invented, what a word means where the book explains it, and where glossary
// words are used and misspelled. Hints for the Glossary card: nothing here is
// a rule, and a writer's word is always taken literally.

// A word shaped like a term.
let GLOSSARY_SHAPE = /(?:ing|ed|ism|ist|ists|ness|ry|er|ers)$/;
// Letters of a rare lower-case word.
let GLOSSARY_RARE_MIN = 5;
// Titles before a name.
let GLOSSARY_TITLES = new Set(('Lord Lady Sir Dame King Queen Prince Princess Duke Duchess Count Countess Baron Master '
  + 'Mistress Mr Mrs Miss Ms Dr Captain General Father Mother Brother Sister Uncle Aunt').split(' '));
// Word endings and what is put back to find a word's dictionary form.
let GLOSSARY_ENDINGS = [
  ['ies', 'y'], ['es', ''], ['s', ''], ['ied', 'y'], ['ed', ''], ['ed', 'e'], ['ing', ''], ['ing', 'e'], ['ily', 'y'],
  ['ly', ''], ['ness', ''], ['less', ''], ['ful', ''], ['ers', ''], ['er', ''], ['ers', 'e'], ['er', 'e'], ['ship', ''],
  ['en', ''], ['ion', 'e'], ['ion', 't'], ['ion', ''], ['ment', ''], ['able', ''], ['able', 'e'], ['ish', ''],
];
const GLOSSARY_PREFIXES = ['re', 'un', 'be', 'dis', 'mis', 'over', 'out', 'under', 'non', 'pre'];

const GLOSSARY_MIN_MID = 2;
const GLOSSARY_MIN_LETTERS = 4;
const GLOSSARY_DEF_WORDS = 25;
const GLOSSARY_SENTENCE_REACH = 300;
const GLOSSARY_WHOLE_NOT = '[\\p{L}\\p{N}]';

// ---- shared pieces ----

function glossaryEscape(s) {
  return s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
}

// A writer's word or phrase as a pattern source: taken literally, any white
// space between its words.
function glossaryLiteral(s) {
  return String(s).trim().split(/\s+/u).map(glossaryEscape).join('\\s+');
}

// A pattern for any of the forms as whole words, any case; null when none is usable.
function glossaryWholePattern(forms, flags = 'giu') {
  const sources = forms.filter((f) => typeof f === 'string' && f.trim() !== '').map(glossaryLiteral);
  if (sources.length === 0) return null;
  sources.sort((a, b) => b.length - a.length);
  return new RegExp(`(?<!${GLOSSARY_WHOLE_NOT})(?:${sources.join('|')})(?!${GLOSSARY_WHOLE_NOT})`, flags);
}

function glossaryAllCapitals(word) {
  return word.length > 1 && word === word.toUpperCase();
}

function glossaryByCountThenWord(a, b) {
  return b.count - a.count || (a.word < b.word ? -1 : a.word > b.word ? 1 : 0);
}

// ---- whole-word uses ----

const WHOLE_WORD_CHAR = /[\p{L}\p{N}]/u;

function wordCharAt(ch) {
  return ch !== undefined && WHOLE_WORD_CHAR.test(ch);
}

// Where a name is used as a whole word (with `plural`, its plural with an s
// too; with `anyCase`, in any case): [[start, end]]. A plain search, no
// pattern, so a book's many names and glossary words cost one pass each.
function wholeWordUses(text, name, plural, anyCase) {
  if (/\s/u.test(name)) return wholeWordPatternUses(text, name, plural, anyCase);
  let hay = text;
  let needle = name;
  if (anyCase) {
    hay = wholeWordLowerText(text);
    needle = name.toLowerCase();
    if (hay.length !== text.length || needle.length !== name.length) return wholeWordPatternUses(text, name, plural, true);
  }
  const out = [];
  if (needle === '') return out;
  for (let i = hay.indexOf(needle); i >= 0; i = hay.indexOf(needle, i + 1)) {
    let end = i + needle.length;
    if (plural && hay[end] === 's' && !wordCharAt(hay[end + 1])) end++;
    if (!wordCharAt(hay[i - 1]) && !wordCharAt(hay[end])) out.push([i, end]);
  }
  return out;
}

// The same by a pattern: for several words (any white space between) and
// for a text whose small letters change its length.
function wholeWordPatternUses(text, name, plural, anyCase) {
  const re = new RegExp(`(?<![\\p{L}\\p{N}])${glossaryLiteral(name)}${plural ? 's?' : ''}(?![\\p{L}\\p{N}])`, anyCase ? 'giu' : 'gu');
  const out = [];
  for (let m = re.exec(text); m !== null; m = re.exec(text)) out.push([m.index, m.index + m[0].length]);
  return out;
}

// The last text in small letters, made once for every name looked up in it.
let wholeWordLowerKept = { text: null, lower: null };
PROSE_MEMO_RESETS.push(() => {
  wholeWordLowerKept = { text: null, lower: null };
});

function wholeWordLowerText(text) {
  if (wholeWordLowerKept.text !== text) wholeWordLowerKept = { text, lower: text.toLowerCase() };
  return wholeWordLowerKept.lower;
}

// ---- world terms ----

// Every word of the excluded names and places, in small letters, "’s" cut.
function glossaryLeftOut(exclude) {
  const out = new Set();
  for (const name of Array.isArray(exclude) ? exclude : []) {
    if (typeof name !== 'string') continue;
    for (const w of name.toLowerCase().split(/[^\p{L}\p{N}’']+/u)) {
      const word = w.replace(/[’']s$/u, '').replace(/[’']/gu, '');
      if (word) out.add(word);
    }
  }
  return out;
}

// Whether the capitalised word at start..end is part of a longer name: a
// capitalised word follows it, or a title or a mid-sentence capitalised word
// comes right before it.
function glossaryInName(text, start, end) {
  if (/^[ \u00a0]\p{Lu}\p{Ll}/u.test(text.slice(end, end + 3))) return true;
  const before = /(\p{Lu}[\p{L}’']*)[ \u00a0]$/u.exec(text.slice(Math.max(0, start - 40), start));
  if (!before) return false;
  if (GLOSSARY_TITLES.has(before[1].replace(/\.$/, ''))) return true;
  const prevStart = start - before[0].length;
  const lead = text.slice(Math.max(0, prevStart - 40), prevStart).replace(/[ \t\u00a0]+$/u, '');
  return lead !== '' && !/[.!?:;\n"“”'‘’()[\]{}—–-]$/u.test(lead);
}

// The words that follow "named " anywhere: someone's name.
function glossaryNamedWords(text) {
  const out = new Set();
  const re = /(?<![\p{L}])named\s+(\p{Lu}[\p{L}’']*)/giu;
  for (let m = re.exec(text); m !== null; m = re.exec(text)) out.add(m[1]);
  return out;
}

// An ordinary English word made the world's: a common word that is not a
// given name (in Austen, "George" and "Gilbert" are people, not terms).
function glossaryOrdinary(lower) {
  return isCommonWord(lower) && !proseTables().givenNames.has(lower);
}

// The capitalised words a book uses as its world's own terms:
// [{word, count, start, also?}], most used first.
function glossaryCandidates(text, exclude) {
  if (typeof text !== 'string' || text === '') return [];
  const leftOut = glossaryLeftOut(exclude);
  const { caps, lower } = nameCandidates(text);
  const named = glossaryNamedWords(text);
  const seen = new Map();
  for (const [word, info] of caps) {
    if (info.mid === 0) continue;
    const single = word.length > 2 && word.endsWith('s') && !word.endsWith('ss') && caps.has(word.slice(0, -1))
      ? word.slice(0, -1) : word;
    let s = seen.get(single);
    if (!s) seen.set(single, (s = { mid: 0, the: 0, inName: 0, start: Infinity, named: false }));
    if (named.has(word)) s.named = true;
    for (const p of info.places) {
      if (!p.mid) continue;
      s.mid++;
      if (/(?<![\p{L}])the[ \u00a0]$/iu.test(text.slice(Math.max(0, p.start - 4), p.start))) s.the++;
      if (glossaryInName(text, p.start, p.end)) s.inName++;
      if (p.start < s.start) s.start = p.start;
    }
  }
  const kept = [];
  for (const [word, s] of seen) {
    const small = word.toLowerCase();
    if (s.mid < GLOSSARY_MIN_MID || word.length < GLOSSARY_MIN_LETTERS || leftOut.has(small)) continue;
    if (PLACE_NOT.has(word) || glossaryAllCapitals(word) || s.named || s.inName * 2 >= s.mid) continue;
    const lowerUses = (lower.get(small) || 0) + (lower.get(`${small}s`) || 0);
    if (lowerUses >= s.mid) continue;
    if (!(glossaryOrdinary(small) || GLOSSARY_SHAPE.test(small) || s.the * 2 >= s.mid)) continue;
    kept.push({ word, count: s.mid, start: s.start });
  }
  return glossaryVerbForms(kept).sort(glossaryByCountThenWord);
}

// The list with each word's forms joined: per root the most used word leads
// (a tie: the -ing form, then alphabetical), with the group's total count and
// earliest start; the others are its `also`. `base` is the book's word roots
// (small word -> root, as wordForms gives them); made from the list when absent.
function glossaryVerbForms(list, base) {
  const entries = Array.isArray(list) ? list : [];
  const roots = base instanceof Map ? base : wordForms(entries.map((e) => e.word.toLowerCase()));
  const groups = new Map();
  for (const e of entries) {
    const small = e.word.toLowerCase();
    const root = roots.get(small) || small;
    if (!groups.has(root)) groups.set(root, []);
    groups.get(root).push(e);
  }
  const out = [];
  for (const members of groups.values()) {
    members.sort((a, b) => b.count - a.count
      || (b.word.toLowerCase().endsWith('ing') - a.word.toLowerCase().endsWith('ing'))
      || (a.word < b.word ? -1 : a.word > b.word ? 1 : 0));
    const [lead, ...rest] = members;
    const joined = { word: lead.word, count: lead.count, start: lead.start };
    if (rest.length > 0) {
      joined.count = members.reduce((n, m) => n + m.count, 0);
      joined.start = Math.min(...members.map((m) => m.start));
      joined.also = rest.map((m) => m.word);
    }
    out.push(joined);
  }
  return out;
}

// ---- rare words ----

function glossaryInDictionary(dict, word) {
  if (!dict) return false;
  if (typeof dict === 'function') return dict(word) === true;
  return typeof dict.has === 'function' && dict.has(word);
}

// Answers kept per dictionary, by word and depth (emptied when the rules change).
let glossaryEnglishKept = new WeakMap();
const glossaryNoDictionary = {};
PROSE_MEMO_RESETS.push(() => {
  glossaryEnglishKept = new WeakMap();
});

// The tries for one word: endings put back (a doubled consonant undoubled),
// -ise as -ize, the first "our" as "or", each prefix removed.
function glossaryWordTries(w) {
  const tries = [];
  for (const [ending, back] of GLOSSARY_ENDINGS) {
    if (!w.endsWith(ending) || w.length <= ending.length) continue;
    const stem = w.slice(0, -ending.length);
    tries.push(stem + back);
    if (back === '' && /([b-df-hj-np-tv-z])\1$/.test(stem)) tries.push(stem.slice(0, -1));
  }
  if (/is(?:e|es|ed|ing|ation|ations)$/.test(w)) tries.push(w.replace(/is(e|es|ed|ing|ation|ations)$/, 'iz$1'));
  if (w.includes('our')) tries.push(w.replace('our', 'or'));
  for (const prefix of GLOSSARY_PREFIXES) if (w.startsWith(prefix)) tries.push(w.slice(prefix.length));
  return tries;
}

// Whether a word is English or made from English (endings, prefixes, a compound).
function englishWord(word, inDictionary, depth = 0) {
  const w = String(word).toLowerCase();
  const owner = inDictionary && (typeof inDictionary === 'object' || typeof inDictionary === 'function')
    ? inDictionary : glossaryNoDictionary;
  let kept = glossaryEnglishKept.get(owner);
  if (!kept) glossaryEnglishKept.set(owner, (kept = new Map()));
  const key = `${depth}\u0001${w}`;
  const hit = kept.get(key);
  if (hit !== undefined) return hit;
  const answer = glossaryEnglishOf(w, inDictionary, depth);
  kept.set(key, answer);
  return answer;
}

function glossaryEnglishOf(w, dict, depth) {
  if (w === 'cannot' || glossaryInDictionary(dict, w) || isCommonWord(w)) return true;
  if (depth > 2 || w.length < 5) return false;
  for (const t of glossaryWordTries(w)) {
    if (t.length >= 3 && t !== w && englishWord(t, dict, depth + 1)) return true;
  }
  for (let i = 3; i <= w.length - 3; i++) {
    const head = w.slice(0, i);
    if ((glossaryInDictionary(dict, head) || isCommonWord(head)) && englishWord(w.slice(i), dict, 2)) return true;
  }
  return false;
}

// Whether a word is one spelling of a pair whose other spelling is common.
function glossaryOtherSpellingCommon(w) {
  const of = spellingOf();
  return Object.hasOwn(of, w) && isCommonWord(of[w].other);
}

// Lower-case words that are not common nor (with a dictionary) English,
// used at least twice: [{word, count}].
function glossaryRareWords(text, inDictionary) {
  if (typeof text !== 'string') return [];
  const counts = new Map();
  const re = /(?<![\p{L}\p{N}’'-])\p{Ll}+(?![\p{L}\p{N}])/gu;
  for (let m = re.exec(text); m !== null; m = re.exec(text)) {
    if (m[0].length >= GLOSSARY_RARE_MIN) counts.set(m[0], (counts.get(m[0]) || 0) + 1);
  }
  const out = [];
  for (const [word, count] of counts) {
    if (count < 2 || isCommonWord(word) || glossaryOtherSpellingCommon(word)) continue;
    if (inDictionary && englishWord(word, inDictionary, 0)) continue;
    out.push({ word, count });
  }
  return out.sort(glossaryByCountThenWord);
}

// ---- meanings ----

const GLOSSARY_PRONOUNS = new Set(['i', 'you', 'he', 'she', 'it', 'we', 'they', 'this', 'that', 'these', 'those']);
const GLOSSARY_PLAIN = '[^.,;:()\\-–—\\n"“”]';
const GLOSSARY_AFTER_TERM = '(?=[\\p{P}]|$|\\s+(?:was|is|were|are|had|has|and|or|in|on|at|of|to|that|which|who|with|from|for|by|as)(?![\\p{L}]))';
const GLOSSARY_SENTENCE_START = '(?<=[.!?]["”’)]?\\s+|\\n\\s*)';

// The six shapes of a meaning, tried in this order around each use; `group`
// holds the meaning; `opens` marks shapes that must start a sentence.
function glossaryShapes(w, atStart) {
  const start = atStart ? `(?:^|${GLOSSARY_SENTENCE_START})` : GLOSSARY_SENTENCE_START;
  const word = `(?<!${GLOSSARY_WHOLE_NOT})${w}(?!${GLOSSARY_WHOLE_NOT})`;
  const art = '(?:(?:a|an|the)\\s+)?';
  return [
    `${start}(${GLOSSARY_PLAIN}{6,160}?)\\s+(?:is|was)\\s+(?:what\\s+(?:we|they|you|people|everyone)\\s+call(?:ed)?|called|known\\s+as)\\s+${art}${word}${GLOSSARY_AFTER_TERM}`,
    `(?<![\\p{L}])(an?\\s${GLOSSARY_PLAIN}{3,80}?)\\s+(?:called|named|known\\s+as)\\s+${art}${word}`,
    `${word}\\s*\\(([^()]{3,120})\\)`,
    `${word}\\s*(?:,|—|–|\\s-\\s)\\s*((?:an?|meaning)\\s(?!(?:who|which|that|was|were|is|had)(?![\\p{L}]))[^,—–()\\n]{3,80}?)\\s*(?=,|—|–|\\s-\\s|\\))`,
    `${word},\\s*which\\s+(?:means|meant)\\s+([^.!?;:,—–\\n]{3,80}?)\\s*(?=[.!?;:,—–]|\\s-\\s)`,
    `${start}${art}${word}\\s+(?:is|was|means|meant)\\s+((?:a|an|the)\\s[^.!?\\n]{3,120}?)(?=[.!?\\n]|$)`,
  ];
}

// Whether the words just before (in small letters) and after a use could fit each shape.
const GLOSSARY_SHAPE_NEAR = [
  (before) => (before.includes('call') || before.includes('known'))
    && /(?:call|called|known\s+as)\s+(?:(?:a|an|the)\s+)?$/.test(before),
  (before) => (before.includes('called') || before.includes('named') || before.includes('known'))
    && /(?:called|named|known\s+as)\s+(?:(?:a|an|the)\s+)?$/.test(before),
  (before, after) => /^\s*\(/.test(after),
  (before, after) => /^\s*(?:,|—|–|\s-\s)/.test(after),
  (before, after) => /^,\s*which\s+mean/i.test(after),
  (before, after) => /^\s+(?:is|was|means|meant)\s/i.test(after),
];

// A meaning as the book gives it, or null when it is not acceptable.
function glossaryAccepted(raw) {
  let def = raw.replace(/\s+/gu, ' ').trim().replace(/^meaning /i, '');
  if (def === '' || def.split(' ').length > GLOSSARY_DEF_WORDS) return null;
  const lower = def.toLowerCase();
  if (GLOSSARY_PRONOUNS.has(lower) || /^(?:i|you|he|she|it|we|they) /.test(lower)) return null;
  return def;
}

// The sentence around a place: back to just after the last . ! ? or line
// break, on to the next one (each at most 300 characters), white space collapsed.
function glossarySentence(text, at) {
  const from = Math.max(0, at - GLOSSARY_SENTENCE_REACH);
  const back = text.slice(from, at);
  const lastEnd = Math.max(back.lastIndexOf('.'), back.lastIndexOf('!'), back.lastIndexOf('?'), back.lastIndexOf('\n'));
  const start = lastEnd >= 0 ? from + lastEnd + 1 : from;
  const on = text.slice(at, at + GLOSSARY_SENTENCE_REACH);
  const next = on.search(/[.!?\n]/);
  const end = next >= 0 ? at + next + (on[next] === '\n' ? 0 : 1) : at + on.length;
  return text.slice(start, end).replace(/\s+/gu, ' ').trim();
}

// What a word means where the book explains it: {def, sentence, start}. None
// found: no meaning and the sentence of its first use; absent: start −1.
function glossaryDefinition(text, word) {
  const none = { def: '', sentence: '', start: -1 };
  if (typeof text !== 'string' || typeof word !== 'string' || word.trim() === '') return none;
  const w = glossaryLiteral(word);
  const uses = wholeWordUses(text, word.trim(), false, true).map((u) => u[0]);
  if (uses.length === 0) return none;
  const sources = [glossaryShapes(w, true), glossaryShapes(w, false)];
  const compiled = [[], []];
  const shapeAt = (startOfText, shape) => {
    const row = compiled[startOfText ? 0 : 1];
    if (!row[shape]) row[shape] = new RegExp(sources[startOfText ? 0 : 1][shape], 'giu');
    return row[shape];
  };
  // A cheap look at the words around each use first: most uses fit no shape.
  const lowered = wholeWordLowerText(text);
  const lower = lowered.length === text.length ? lowered : text;
  const fits = uses.map((at) => {
    const before = lower.slice(Math.max(0, at - 32), at);
    const after = text.slice(at + word.length, at + word.length + 24);
    return GLOSSARY_SHAPE_NEAR.map((near) => near(before, after));
  });
  for (let shape = 0; shape < 6; shape++) {
    const back = shape === 0 ? 240 : 140;
    for (let u = 0; u < uses.length; u++) {
      if (!fits[u][shape]) continue;
      const at = uses[u];
      const from = Math.max(0, at - back);
      const window = text.slice(from, Math.min(text.length, at + word.length + 160));
      const re = shapeAt(from === 0, shape);
      re.lastIndex = 0;
      for (let m = re.exec(window); m !== null; m = re.exec(window)) {
        const def = glossaryAccepted(m[1]);
        if (def === null) continue;
        const matchEnd = from + m.index + m[0].length;
        return { def, sentence: glossarySentence(text, Math.max(from + m.index, matchEnd - 1)), start: from + m.index };
      }
    }
  }
  return { def: '', sentence: glossarySentence(text, uses[0]), start: uses[0] };
}

// ---- uses and slips ----

// An entry's word and forms: a word, or {word, also}.
function glossaryEntryForms(entry) {
  if (typeof entry === 'string') return { word: entry, forms: [entry] };
  if (entry && typeof entry.word === 'string') {
    const also = Array.isArray(entry.also) ? entry.also.filter((a) => typeof a === 'string') : [];
    return { word: entry.word, forms: [entry.word, ...also] };
  }
  return null;
}

// Every use of the glossary words and their forms, keyed by the entry's word.
// Also the glossary card's locator: then the second argument is the options
// and the entry being stepped through is `glossaryShow`.
function glossaryFindings(text, words) {
  if (typeof text !== 'string') return [];
  let list = words;
  if (words && !Array.isArray(words) && typeof words === 'object' && !('word' in words)) list = words.glossaryShow;
  if (list && !Array.isArray(list)) list = [list];
  const found = [];
  // Forms that are one plain word are found in one pass over the text's
  // words; the others (several words, marks inside) by a pattern each.
  const plain = new Map();
  for (const entry of Array.isArray(list) ? list : []) {
    try {
      const e = glossaryEntryForms(entry);
      if (!e) continue;
      const others = [];
      for (const f of e.forms) {
        const form = f.trim();
        if (/^[\p{L}\p{N}]+$/u.test(form)) {
          const key = form.toLowerCase();
          if (!plain.has(key)) plain.set(key, new Set());
          plain.get(key).add(e.word);
        } else others.push(form);
      }
      const re = glossaryWholePattern(others);
      if (!re) continue;
      for (let m = re.exec(text); m !== null; m = re.exec(text)) {
        found.push({ start: m.index, end: m.index + m[0].length, kind: 'word', keys: [e.word] });
      }
    } catch (err) {
      // A bad entry never stops the others.
    }
  }
  if (plain.size > 0) {
    const words = /[\p{L}\p{N}]+/gu;
    for (let m = words.exec(text); m !== null; m = words.exec(text)) {
      const keys = plain.get(m[0].toLowerCase());
      if (!keys) continue;
      for (const key of keys) found.push({ start: m.index, end: m.index + m[0].length, kind: 'word', keys: [key] });
    }
  }
  return found.sort((a, b) => a.start - b.start || a.end - b.end);
}

// Whether two words are one letter off: one changed, two side by side
// swapped, or one left out.
function glossaryNear(a, b) {
  if (typeof a !== 'string' || typeof b !== 'string' || a === b) return false;
  if (a.length === b.length) {
    const diffs = [];
    for (let i = 0; i < a.length && diffs.length <= 2; i++) if (a[i] !== b[i]) diffs.push(i);
    if (diffs.length === 1) return true;
    return diffs.length === 2 && diffs[1] === diffs[0] + 1 && a[diffs[0]] === b[diffs[1]] && a[diffs[1]] === b[diffs[0]];
  }
  if (Math.abs(a.length - b.length) !== 1) return false;
  const [short, long] = a.length < b.length ? [a, b] : [b, a];
  let i = 0;
  while (i < short.length && short[i] === long[i]) i++;
  return short === long.slice(0, i) + long.slice(i + 1);
}

// Words that look like misspelled glossary words: [{word, of, count}].
function glossarySlips(text, words) {
  if (typeof text !== 'string') return [];
  const glossary = [];
  const own = new Set();
  for (const entry of Array.isArray(words) ? words : []) {
    const e = glossaryEntryForms(entry);
    if (!e) continue;
    for (const f of e.forms) own.add(f.toLowerCase());
    if (!/\s/u.test(e.word.trim())) glossary.push({ word: e.word, lower: e.word.toLowerCase() });
  }
  const counts = new Map();
  const written = new Map();
  const re = /[\p{L}][\p{L}’'-]*[\p{L}]|[\p{L}]/gu;
  for (let m = re.exec(text); m !== null; m = re.exec(text)) {
    const w = m[0].toLowerCase();
    counts.set(w, (counts.get(w) || 0) + 1);
    if (!written.has(w)) written.set(w, m[0]);
  }
  const byLength = new Map();
  for (const g of glossary) {
    if (!byLength.has(g.lower.length)) byLength.set(g.lower.length, []);
    byLength.get(g.lower.length).push(g);
  }
  const out = [];
  for (const [w, count] of counts) {
    if (w.length < 5 || own.has(w) || isCommonWord(w)) continue;
    const near = [w.length - 1, w.length, w.length + 1].flatMap((n) => byLength.get(n) || [])
      .sort((a, b) => glossary.indexOf(a) - glossary.indexOf(b))
      .find((g) => glossaryNear(w, g.lower));
    if (!near) continue;
    const used = counts.get(near.lower) || 0;
    if (used === 0 || used > count) out.push({ word: written.get(w), of: near.word, count });
  }
  return out.sort((a, b) => (a.of < b.of ? -1 : a.of > b.of ? 1 : 0) || b.count - a.count);
}

// ---- the Glossary card's reading ----

// What the Glossary card reads of the book for one glossary: each entry's
// uses (its word and forms), the words spelled a letter off a glossary word
// or form, the meanings of the words asked for (by the word in small
// letters) and, with `rare`, the uncommon words before any dictionary.
function glossaryCardReading(text, input) {
  const i = input || {};
  const glossary = (Array.isArray(i.glossary) ? i.glossary : []).filter((e) => e && typeof e.word === 'string');
  const counts = {};
  for (const e of glossary) counts[e.word] = 0;
  for (const f of glossaryFindings(text, glossary)) counts[f.keys[0]] = (counts[f.keys[0]] || 0) + 1;
  const words = glossary.flatMap((e) => [e.word, ...(Array.isArray(e.also) ? e.also.filter((a) => typeof a === 'string') : [])]);
  const meanings = {};
  for (const w of Array.isArray(i.meanings) ? i.meanings : []) {
    if (typeof w === 'string') meanings[w.toLowerCase()] = glossaryDefinition(text, w);
  }
  return { counts, slips: glossarySlips(text, words), meanings, rare: i.rare === true ? glossaryRareWords(text, null) : null };
}

// ---- what the glossary job leaves out ----

// Every tracked character, tracked place, name the Characters scan offered,
// and every place the book's own text names.
function glossaryExcludeIn(text, base) {
  const b = base || {};
  const strings = (v) => (Array.isArray(v) ? v.filter((s) => typeof s === 'string') : []);
  const found = typeof text === 'string' ? placeCandidates(text, strings(b.tracked)).map((p) => p.name) : [];
  return [...new Set([...strings(b.tracked), ...strings(b.places), ...strings(b.names), ...found])];
}
