'use strict';
// The Characters card's candidate names: the capitalised words (and pairs
// such as "Mr Bennet") that recur in a book the way names do. A frequency
// reading, not name recognition: the writer ticks the real ones. Runs in the
// checks worker for a long book, and on the page when there is none.

const CHARACTER_STOPWORDS = new Set([
  'I', "I'm", "I'll", "I've", "I'd",
  'The', 'A', 'An', 'This', 'That', 'These', 'Those',
  'It', 'He', 'She', 'They', 'We', 'You', 'His', 'Her', 'Their', 'Our', 'Your', 'Its',
  'And', 'But', 'Or', 'Nor', 'So', 'Yet', 'For',
  'What', 'How', 'Why', 'Where', 'When', 'Who', 'Which', 'Whose', 'Whom',
  'If', 'While', 'After', 'Before', 'Because', 'Although', 'Though', 'Unless', 'Until', 'Since',
  'However', 'Meanwhile', 'Then', 'Now', 'Here', 'There', 'Still', 'Perhaps', 'Maybe', 'Suddenly', 'Finally', 'Later',
  'Soon', 'Once', 'Even', 'Also', 'Instead', 'Otherwise', 'Therefore', 'Thus', 'Indeed', 'Certainly',
  'Well', 'Oh', 'Ah', 'Yes', 'No', 'Okay', 'Alright',
  'Chapter', 'Scene', 'Part', 'Book', 'Prologue', 'Epilogue', 'Interlude',
  'Mr', 'Mrs', 'Ms', 'Mx', 'Dr', 'Prof', 'Sir', 'Lady', 'Lord', 'Miss',
  'Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday', 'Sunday',
  'January', 'February', 'March', 'April', 'May', 'June', 'July', 'August', 'September', 'October', 'November', 'December',
  'Some', 'Any', 'Each', 'Every', 'All', 'Both', 'Either', 'Neither', 'Someone', 'Everyone', 'Anyone', 'Something',
  'Everything', 'Anything', 'Nothing',
]);

const DIALOGUE_TAG_VERBS = new Set(('said asked replied shouted whispered muttered exclaimed answered called cried yelled continued'
  + ' interrupted murmured snapped sighed laughed added admitted agreed argued begged demanded explained gasped grumbled growled'
  + ' hissed insisted joked moaned nodded ordered pleaded promised protested questioned repeated responded retorted shrugged'
  + ' sneered stammered stated suggested warned wondered chuckled grinned frowned scoffed breathed announced declared urged'
  + ' offered countered mused observed remarked screamed barked drawled').split(' '));

const CHARACTER_NAME_TITLES = new Set(('Mr Mrs Ms Mx Miss Master Dr Doctor Prof Professor Sir Lady Lord Dame Madam Madame Mme Mlle'
  + ' Mademoiselle Monsieur Herr Frau Se\u00f1or Se\u00f1ora Signor Signora Aunt Auntie Uncle Cousin Grandma Grandpa Granny'
  + ' Grandmother Grandfather Father Mother Brother Sister Saint St Rev Reverend Pastor Bishop Captain Capt Colonel Col General'
  + ' Gen Major Lieutenant Lt Sergeant Sgt Commander Admiral Corporal Private Officer Inspector Detective Constable Agent Judge'
  + ' King Queen Prince Princess Duke Duchess Count Countess Baron Baroness Earl Emperor Empress').split(' '));

const MALE_NAME_TITLES = new Set(['Mr', 'Sir', 'Lord', 'Master', 'Monsieur', 'Herr', 'Se\u00f1or', 'Signor']);
const FEMALE_NAME_TITLES = new Set(['Mrs', 'Miss', 'Ms', 'Lady', 'Madam', 'Madame', 'Mme', 'Mlle', 'Mademoiselle', 'Frau',
  'Se\u00f1ora', 'Signora']);

// May end in a full stop that does not end the sentence.
const TITLE_ABBREVIATIONS = new Set(['Mr', 'Mrs', 'Ms', 'Mx', 'Dr', 'Prof', 'Mme', 'Mlle', 'St', 'Rev', 'Capt', 'Col', 'Gen',
  'Lt', 'Sgt']);

const CANDIDATES_KEPT = 25;
const CANDIDATE_MOSTLY = 0.9;
const CANDIDATE_TITLE_SHARE = 0.2;

const CANDIDATE_WORD = /[\p{L}\p{N}][\p{L}\p{M}\p{N}'\u2019-]*/gu;
const CANDIDATE_OPENERS_BEFORE = new Set(['"', '\u201c', '\u2018', "'", '\u00ab', '\u201e', '(', '[', '{', '\u2014', '\u2013', '-']);
const CANDIDATE_SKIPPED_BACK = new Set([' ', '\t', '\u00a0', '"', '\u201d', '\u2019', "'", '\u00bb', ')', ']', '}', '*', '_']);
const CANDIDATE_SENTENCE_ENDS = new Set(['.', '!', '?', '\u2026', ':', '\u2014', '\u2013']);

// A word as it is counted: a trailing "'s" or run of apostrophes and hyphens cut off.
function candidateWordText(raw) {
  return raw.replace(/['\u2019]s$/u, '').replace(/['\u2019-]+$/u, '');
}

function candidateIsName(word) {
  return word.length >= 2 && /^\p{Lu}/u.test(word) && /\p{Ll}/u.test(word)
    && !CHARACTER_STOPWORDS.has(word.replace(/\u2019/g, "'")) && !TITLE_ABBREVIATIONS.has(word);
}

// The book's words with where each starts and ends.
function candidateWords(text) {
  const words = [];
  CANDIDATE_WORD.lastIndex = 0;
  for (let m = CANDIDATE_WORD.exec(text); m !== null; m = CANDIDATE_WORD.exec(text)) {
    const word = candidateWordText(m[0]);
    if (word !== '') words.push({ word, start: m.index, end: m.index + word.length });
  }
  return words;
}

// Whether words[i] opens a sentence (see the card's rules: the character
// before it, or what stands before it on its line once closing quotes,
// brackets, asterisks and underscores are passed).
function candidateOpensSentence(text, words, i) {
  const start = words[i].start;
  if (start === 0 || CANDIDATE_OPENERS_BEFORE.has(text[start - 1])) return true;
  let p = start - 1;
  while (p >= 0 && CANDIDATE_SKIPPED_BACK.has(text[p])) p--;
  if (p < 0 || text[p] === '\n' || text[p] === '\r') return true;
  if (!CANDIDATE_SENTENCE_ENDS.has(text[p])) return false;
  if (text[p] === '.' && i > 0 && words[i - 1].end === p) {
    const before = words[i - 1].word;
    if (TITLE_ABBREVIATIONS.has(before) || /^\p{Lu}$/u.test(before)) return false;
  }
  return true;
}

function candidateOnlySpace(text, from, to) {
  return from <= to && /^\s*$/u.test(text.slice(from, to));
}

function candidateTagAt(text, words, i) {
  const before = words[i - 1];
  const after = words[i + 1];
  return (before !== undefined && DIALOGUE_TAG_VERBS.has(before.word) && candidateOnlySpace(text, before.end, words[i].start))
    || (after !== undefined && DIALOGUE_TAG_VERBS.has(after.word) && candidateOnlySpace(text, words[i].end, after.start));
}

// The gap between a title or name and the name after it, when it joins a
// pair: spaces only, or after a title abbreviation a full stop and spaces.
function candidatePairGap(text, first, second) {
  const gap = text.slice(first.end, second.start);
  if (/^[ \u00a0]+$/u.test(gap)) return gap;
  if (TITLE_ABBREVIATIONS.has(first.word) && /^\.[ \u00a0]+$/u.test(gap)) return gap;
  return null;
}

function candidateStat(map, key, make) {
  let v = map.get(key);
  if (v === undefined) map.set(key, (v = make()));
  return v;
}

// Counts per name and per pair (steps 1 to 6).
function candidateCounts(text) {
  const words = candidateWords(text);
  const uses = new Map(); // every word's number of uses
  const names = new Map();
  const pairs = new Map();
  const tags = words.map((_, i) => candidateTagAt(text, words, i));
  words.forEach((w, i) => {
    uses.set(w.word, (uses.get(w.word) || 0) + 1);
    if (!candidateIsName(w.word)) return;
    const n = candidateStat(names, w.word, () => ({ count: 0, mid: 0, tags: 0, titled: 0, asTitle: 0 }));
    n.count++;
    if (!candidateOpensSentence(text, words, i)) n.mid++;
    if (tags[i]) n.tags++;
  });
  for (let i = 0; i + 1 < words.length; i++) {
    const first = words[i];
    const second = words[i + 1];
    if (!candidateIsName(second.word)) continue;
    const title = CHARACTER_NAME_TITLES.has(first.word);
    if (!title && !candidateIsName(first.word)) continue;
    const gap = candidatePairGap(text, first, second);
    if (gap === null) continue;
    const key = `${first.word} ${second.word}`;
    const p = candidateStat(pairs, key, () => ({ first: first.word, second: second.word, count: 0, tags: 0, title, spellings: new Map() }));
    p.count++;
    if (tags[i] || tags[i + 1]) {
      const before = words[i - 1];
      const after = words[i + 2];
      if ((before && DIALOGUE_TAG_VERBS.has(before.word) && candidateOnlySpace(text, before.end, first.start))
        || (after && DIALOGUE_TAG_VERBS.has(after.word) && candidateOnlySpace(text, second.end, after.start))) p.tags++;
    }
    const spelling = first.word + gap.replace(/[ \u00a0]+/u, ' ') + second.word;
    p.spellings.set(spelling, (p.spellings.get(spelling) || 0) + 1);
    if (title) {
      names.get(second.word).titled++;
      if (names.has(first.word)) names.get(first.word).asTitle++;
    }
  }
  return { uses, names, pairs };
}

// Step 7: the single names that are candidates.
function candidateNames(text, names) {
  let known = null;
  const out = new Map();
  for (const [word, n] of names) {
    if (n.count < 2) continue;
    let ok = n.mid + n.titled + n.tags >= Math.max(1, n.count / 10);
    if (!ok && n.mid === 0 && n.count >= 3) {
      if (known === null) known = new Set(bookNames(text));
      ok = known.has(word.toLowerCase());
    }
    if (ok && n.asTitle < CANDIDATE_MOSTLY * n.count) out.set(word, n);
  }
  return out;
}

// Step 8: each name's titles, and the names two people share (Mr and Mrs Bennet).
function candidateTitles(names, pairs) {
  const titles = new Map();
  const male = new Map();
  const female = new Map();
  for (const p of pairs.values()) {
    if (!p.title || p.count < 2 || !names.has(p.second)) continue;
    if (p.count >= CANDIDATE_TITLE_SHARE * names.get(p.second).count) titles.set(p.second, (titles.get(p.second) || 0) + 1);
    if (MALE_NAME_TITLES.has(p.first)) male.set(p.second, true);
    if (FEMALE_NAME_TITLES.has(p.first)) candidateStat(female, p.second, () => new Set()).add(p.first);
  }
  const twoPeople = new Set();
  for (const [name, seen] of female) {
    if (male.has(name) || (seen.has('Mrs') && seen.has('Miss'))) twoPeople.add(name);
  }
  return { titles, twoPeople };
}

function candidateMostlyIn(count, uses) {
  return uses > 0 && count >= CANDIDATE_MOSTLY * uses;
}

// Step 9: the pairs kept as candidates of their own.
function candidatePairs(candidates, pairs, uses, names) {
  const { titles, twoPeople } = candidateTitles(names, pairs);
  const kept = [];
  for (const p of pairs.values()) {
    if (p.count < 2 || !candidates.has(p.second)) continue;
    const secondMostly = candidateMostlyIn(p.count, uses.get(p.second));
    const firstMostly = candidateMostlyIn(p.count, uses.get(p.first));
    if (!p.title && !candidates.has(p.first) && !(firstMostly && secondMostly)) continue;
    const keep = p.title
      ? secondMostly
        || ((titles.get(p.second) || 0) >= 2 && p.count >= CANDIDATE_TITLE_SHARE * uses.get(p.second))
        || (twoPeople.has(p.second) && (MALE_NAME_TITLES.has(p.first) || FEMALE_NAME_TITLES.has(p.first)))
      : firstMostly || secondMostly;
    if (keep) kept.push(p);
  }
  return kept;
}

function candidateSpelling(p) {
  let best = null;
  for (const [spelling, n] of p.spellings) if (best === null || n > best[1]) best = [spelling, n];
  return best[0];
}

// Up to 25 {name, count, dialogueScore}: the words and pairs that recur as
// names, those with evidence (dialogue tags, titles) first, then by count.
function extractCharacterCandidates(text) {
  if (typeof text !== 'string' || text === '') return [];
  const { uses, names, pairs } = candidateCounts(text);
  const candidates = candidateNames(text, names);
  const keptPairs = candidatePairs(candidates, pairs, uses, names);
  const inPairs = new Map();
  for (const p of keptPairs) {
    inPairs.set(p.second, (inPairs.get(p.second) || 0) + p.count);
    if (!p.title) inPairs.set(p.first, (inPairs.get(p.first) || 0) + p.count);
  }
  const list = [];
  for (const [word, n] of candidates) {
    if (candidateMostlyIn(inPairs.get(word) || 0, uses.get(word))) continue;
    list.push({ name: word, count: n.count, dialogueScore: n.tags + n.titled });
  }
  for (const p of keptPairs) {
    list.push({ name: candidateSpelling(p), count: p.count, dialogueScore: p.tags + (p.title ? p.count : 0) });
  }
  const order = list.map((c, i) => ({ c, i }));
  order.sort((a, b) => (b.c.dialogueScore > 0) - (a.c.dialogueScore > 0) || b.c.count - a.c.count || a.i - b.i);
  return order.slice(0, CANDIDATES_KEPT).map((o) => o.c);
}
