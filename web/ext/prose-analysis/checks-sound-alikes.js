'use strict';
// Homophones and sound-alikes (whose for who's, then for than, could of for
// could have) and words written as one word or two by what they mean
// (everyday and every day). Each finding carries its own fix. The rules are
// in the files after this one (SOUND_ALIKE_RULES, ONE_OR_TWO_RULES); the
// first rule that finds a word wins.

// ---- a set of rules made ready once ----

let saPreparedKept = new Map();
PROSE_MEMO_RESETS.push(() => {
  saPreparedKept = new Map();
});

// A set of rules compiled, with the automaton of all their required words
// and, per rule, the ids of its words in it (null: the rule needs the whole text).
function saPrepared(rules) {
  let prepared = saPreparedKept.get(rules);
  if (prepared) return prepared;
  const compiled = rules.map(saCompileRule);
  const ids = new Map();
  for (const c of compiled) for (const w of c.required || []) if (!ids.has(w)) ids.set(w, ids.size);
  const automaton = saAutomaton([...ids.keys()]);
  prepared = {
    compiled,
    wordIds: compiled.map((c) => (c.required ? c.required.map((w) => ids.get(w)) : null)),
    automaton,
    text: null,
    places: null,
    windows: new Map(),
    wordStarts: new Map(),
  };
  saPreparedKept.set(rules, prepared);
  return prepared;
}

// Where the set's words are in this text, found once per text.
function saTextPlaces(prepared, text) {
  if (prepared.text !== text) {
    prepared.text = ownString(text);
    prepared.places = prepared.automaton.words.length === 0
      ? { places: [], at: [], starts: [0] }
      : saWordPlaces(prepared.automaton, saSmallStraight(text));
    prepared.windows = new Map();
    prepared.wordStarts = new Map();
  }
  return prepared.places;
}

// Where rule i's words start in this text, sorted, each place once (kept per
// set of words, as the windows are); empty when none of them occurs.
function saRuleWordStarts(prepared, i) {
  const ids = prepared.wordIds[i];
  const key = ids.join(' ');
  let starts = prepared.wordStarts.get(key);
  if (!starts) {
    const lists = ids.map((id) => prepared.places.at[id]);
    starts = lists.length === 1 ? lists[0] : [...new Set(lists.flat())].sort((a, b) => a - b);
    prepared.wordStarts.set(key, starts);
  }
  return starts;
}

// The windows a rule runs on in this text (its words' places found first):
// null when none of its words occurs. Windows are kept per set of words, as
// many rules share their words.
function saRuleWindows(prepared, i, length) {
  const ids = prepared.wordIds[i];
  if (ids === null) return [{ start: 0, end: length }];
  const lists = ids.map((id) => prepared.places.places[id]).filter((list) => list.length > 0);
  if (lists.length === 0) return null;
  const key = ids.join(' ');
  let windows = prepared.windows.get(key);
  if (!windows) {
    windows = saWindows(saMergedParagraphs(lists), prepared.places.starts, length);
    prepared.windows.set(key, windows);
  }
  return windows;
}

// I, I'm, I'd ...: a capital that is no sign of a name.
function saIsI(word) {
  return /^I(?:['\u2019]|$)/.test(word);
}

// Whether [start, end) lies inside a dialogue range.
function saInDialogue(ranges, start, end) {
  let lo = 0;
  let hi = ranges.length;
  while (lo < hi) {
    const mid = (lo + hi) >>> 1;
    if (ranges[mid].start <= start) lo = mid + 1;
    else hi = mid;
  }
  // Ranges do not overlap: only the last one starting before the word can hold it.
  return lo > 0 && ranges[lo - 1].start < start && end <= ranges[lo - 1].end;
}

function saFinding(start, end, key, shown) {
  return { start, end, kind: 'word', keys: [key], fix: { start, end, with: shown } };
}

// ---- the hand-written rules ----

// Whether a rule leaves the word: step by step, as a writer would expect.
function saLeaves(c, text, m, start, end, word, dialogue) {
  const rule = c.rule;
  if (c.notAfter && c.notAfter.test(text.slice(Math.max(0, start - SA_NOT_AFTER_REACH), start))) return true;
  if (rule.narrationOnly && saInDialogue(dialogue(), start, end)) return true;
  const capital = saStartsWithCapital(word);
  if (rule.lowerOnly && capital) return true;
  if (capital && !rule.caps && !saIsI(word) && !atSentenceStart(text, start)) return true;
  return !c.hyphenAhead && saHyphenated(text, m, start, end);
}

// The windows of rule i, or every rule on the whole text for `whole` (the
// plain form the windows are measured and checked against).
function saRunsOn(prepared, i, text, whole) {
  return whole ? [{ start: 0, end: text.length }] : saRuleWindows(prepared, i, text.length);
}

// Calls each(c, m, word, start, end) for every match of every rule, in the
// rules' order, each rule on its windows (or skipped when its words are absent).
function saEachRuleWord(rules, text, whole, each) {
  const prepared = saPrepared(rules);
  saTextPlaces(prepared, text);
  prepared.compiled.forEach((c, i) => {
    const found = (m) => {
      const at = saMatchWord(c, text, m);
      if (at) each(c, m, at.word, at.start, at.start + at.word.length);
    };
    // A rule that starts at its word is tried only where its words start,
    // all of which lie inside its windows.
    if (c.atWord && !whole) {
      saEachMatchAt(c, text, saRuleWordStarts(prepared, i), found);
      return;
    }
    const windows = saRunsOn(prepared, i, text, whole);
    if (windows !== null) saEachMatch(c, text, windows, found);
  });
}

// The findings of a list of hand-written rules in the text, with the starts
// they took (a rule whose fix is the word itself takes its place silently).
function saRuleFindings(rules, text, apostrophe, whole) {
  const taken = new Set();
  const found = [];
  let ranges = null;
  const dialogue = () => ranges || (ranges = dialogueQuotes(text).ranges);
  saEachRuleWord(rules, text, whole, (c, m, word, start, end) => {
    if (taken.has(start) || saLeaves(c, text, m, start, end, word, dialogue)) return;
    taken.add(start);
    const caps = c.rule.caps === true;
    const fix = saFixOf(c.rule, word);
    const same = caps ? fix.replace(/\u2019/g, '\'') === word.replace(/\u2019/g, '\'') : saSmallStraight(fix) === saSmallStraight(word);
    if (same) return;
    // I and a caps rule's word have their capital of their own: only a sentence's start passes it on.
    const capital = saStartsWithCapital(word) && ((!caps && !saIsI(word)) || atSentenceStart(text, start));
    const shown = (capital ? saFirstCapital(fix) : fix).replace(/['\u2019]/g, apostrophe);
    const key = caps
      ? `${word.replace(/\u2019/g, '\'')} \u2192 ${fix.replace(/\u2019/g, '\'')}`
      : `${saSmallStraight(word)} \u2192 ${saSmallStraight(fix)}`;
    found.push(saFinding(start, end, key, shown));
  });
  return { found, taken };
}

function saByStart(a, b) {
  return a.start - b.start;
}

// `how.whole`: every rule on the whole text, none skipped.
function soundAlikeFindingsWith(rules, text, how) {
  const apostrophe = saBookApostrophe(text);
  const { found, taken } = saRuleFindings(rules, text, apostrophe, Boolean(how && how.whole));
  for (const f of saDataFindings(text, apostrophe)) {
    if (!taken.has(f.start)) found.push(f);
  }
  return found.sort(saByStart);
}

function soundAlikeFindings(text) {
  return soundAlikeFindingsWith(SOUND_ALIKE_RULES, String(text));
}

// ---- one word or two ----

function oneOrTwoFindingsWith(rules, text, how) {
  const apostrophe = saBookApostrophe(text);
  const taken = new Set();
  const found = [];
  saEachRuleWord(rules, text, Boolean(how && how.whole), (c, m, word, start, end) => {
    if (taken.has(start)) return;
    const capital = saStartsWithCapital(word);
    const opens = capital && atSentenceStart(text, start);
    if (c.rule.atStart ? !opens : capital && !opens) return;
    if (saIsHyphen(text[start - 1]) || saIsHyphen(text[end])) return;
    if (c.notAfter && c.notAfter.test(text.slice(Math.max(0, start - SA_NOT_AFTER_REACH), start))) return;
    const fix = saFixOf(c.rule, word);
    if (saSmallStraight(fix) === saSmallStraight(word)) return;
    taken.add(start);
    const shown = (capital ? saFirstCapital(fix) : fix).replace(/['\u2019]/g, apostrophe);
    found.push(saFinding(start, end, `${saSmallStraight(word)} \u2192 ${saSmallStraight(fix)}`, shown));
  });
  return found.sort(saByStart);
}

function oneOrTwoFindings(text) {
  return oneOrTwoFindingsWith(ONE_OR_TWO_RULES, String(text));
}

// ---- report entries ----

// The common entry, each key fixed on its own.
function saSummary(found) {
  const entry = summariseFindings(found);
  entry.others = {};
  entry.single = {};
  for (const key of Object.keys(entry.items)) {
    entry.others[key] = 'each';
    entry.single[key] = true;
  }
  return entry;
}

function soundAlikeSummary(text, opts, ctx) {
  return saSummary(ctx ? ctx.found('soundAlike') : soundAlikeFindings(text));
}

function oneOrTwoSummary(text, opts, ctx) {
  return saSummary(ctx ? ctx.found('oneOrTwo') : oneOrTwoFindings(text));
}

// ---- for the spell check ----

// The misspellings a sound-alike or one-or-two rule fixes wherever they
// stand (its pattern is the word alone, as alot or irregardless), in small
// letters with straight apostrophes, mapped to their fix; the first rule wins.
// Made once per set of rules and shared: never change it.
function soundAlikeWholeWords() {
  return saWholeWordsKept();
}

const saWholeWordsKept = keptForRules(() => {
  const words = new Map();
  for (const rule of [...SOUND_ALIKE_RULES, ...ONE_OR_TWO_RULES]) {
    if (rule.notAfter || rule.lowerOnly || rule.caps || rule.atStart) continue;
    const alone = /^\\b(\((?:\?:)?[^()]*\))\\b$/.exec(rule.re.source);
    const plain = alone && saPlainWords(alone[1]);
    if (!plain) continue;
    for (const word of plain) {
      if (words.has(word)) continue;
      const fix = saFixOf(rule, word);
      if (saSmallStraight(fix) !== word) words.set(word, fix);
    }
  }
  return words;
});
