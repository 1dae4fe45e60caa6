'use strict';
// Kept answers of the checks. Re-checking a long book after each read must
// only redo what changed, so per-line work is kept by the line's text (two
// generations), whole-text work for the last few texts, and everything kept is
// a real copy: a kept slice of the book would keep that whole old copy of the
// book alive. Every memo registers how it is emptied; new rules empty them all.

const PROSE_MEMO_RESETS = [];
const PROSE_LINE_MEMO_LIMIT = 20000;
// Shorter strings are always copied when sliced, so they never hold a parent.
const PROSE_OWN_MIN = 13;

function proseResetMemos() {
  for (const reset of PROSE_MEMO_RESETS) reset();
}

// Strings this long keep their last few copies: every check keeps the book's
// text, and each would otherwise copy the same text again; a scene copied in
// between must not push the book's copy out.
const PROSE_OWN_SHARED_MIN = 4096;
const PROSE_OWN_SHARED_KEPT = 3;
let proseOwnLast = [];
PROSE_MEMO_RESETS.push(() => {
  proseOwnLast = [];
});

// A string with storage of its own. Joining forces a fresh flat copy; the
// slice then points into that copy, never into the string it came from.
function ownString(s) {
  if (s.length < PROSE_OWN_MIN) return s;
  if (s.length < PROSE_OWN_SHARED_MIN) return (' ' + s).slice(1);
  let kept = proseOwnLast.find((k) => k.given === s);
  if (kept === undefined) kept = { given: s, own: (' ' + s).slice(1) };
  proseOwnLast = [kept, ...proseOwnLast.filter((k) => k !== kept)].slice(0, PROSE_OWN_SHARED_KEPT);
  return kept.own;
}

// A deep copy of an answer in which every string is its own.
function ownCopy(value) {
  if (typeof value === 'string') return ownString(value);
  if (Array.isArray(value)) return value.map(ownCopy);
  if (value === null || typeof value !== 'object') return value;
  const out = Object.getPrototypeOf(value) === null ? Object.create(null) : {};
  for (const key of Object.keys(value)) out[key] = ownCopy(value[key]);
  return out;
}

// A per-line function with its answers kept by the line's text: the current
// map, then the old one; when the current map is full it becomes the old one,
// so lines still in use survive one turnover. The function runs on the kept
// copy of the line, so what it answers refers to that copy only. Answers are
// shared between callers: never change one.
function paragraphMemo(fn, limit = PROSE_LINE_MEMO_LIMIT) {
  let current = new Map();
  let old = new Map();
  PROSE_MEMO_RESETS.push(() => {
    current = new Map();
    old = new Map();
  });
  return (line) => {
    const hit = current.get(line);
    if (hit !== undefined) return hit;
    let answer = old.get(line);
    const key = ownString(line);
    if (answer === undefined) answer = fn(key);
    if (current.size >= limit) {
      old = current;
      current = new Map();
    }
    current.set(key, answer);
    return answer;
  };
}

// Runs a per-line memo over a whole text: each(answer, lineStart) per line.
// Only for scans that never look past a line.
function byLine(text, memo, each) {
  let start = 0;
  for (const line of text.split('\n')) {
    each(memo(line), start);
    start += line.length + 1;
  }
}

// A whole-text computation kept for the last `size` (text, settings) pairs.
// sig(...settings) gives the settings' key (none: every call shares one key).
// A list answer is handed out as a copy.
function keptAnswers(work, sig, size = 2) {
  let kept = [];
  PROSE_MEMO_RESETS.push(() => {
    kept = [];
  });
  return (text, ...settings) => {
    const key = sig ? sig(...settings) : '';
    // The string given last is the same object again (a quick test) far more
    // often than a copy with the same letters (a test of every letter).
    let entry = kept.find((k) => k.key === key && (k.given === text || k.text === text));
    if (entry) {
      entry.given = text;
      kept = [entry, ...kept.filter((k) => k !== entry)];
    } else {
      const own = ownString(text);
      entry = { text: own, given: text, key, answer: work(own, ...settings) };
      kept = [entry, ...kept].slice(0, size);
    }
    return Array.isArray(entry.answer) ? entry.answer.slice() : entry.answer;
  };
}

// An answer kept for the latest text only, shared by every caller (frozen, so
// a caller cannot change it for the others).
function latestAnswer(work) {
  let text = null;
  let givenLast = null;
  let answer;
  PROSE_MEMO_RESETS.push(() => {
    text = null;
    givenLast = null;
    answer = undefined;
  });
  return (given) => {
    // The same object as last time is a quick test; a copy is a test of every letter.
    if (given === givenLast && givenLast !== null) return answer;
    if (given === text) {
      givenLast = given;
      return answer;
    }
    const own = ownString(given);
    answer = proseFrozen(work(own));
    text = own;
    givenLast = given;
    return answer;
  };
}

// An answer made from the rules in use alone, made on first use and again
// after the rules change (every memo reset).
function keptForRules(work) {
  let answer = null;
  PROSE_MEMO_RESETS.push(() => {
    answer = null;
  });
  return () => answer || (answer = work());
}

// Freezes a value and the objects directly inside it, so a check cannot
// change an answer another check shares. Arrays are left as they are: the web
// view's engine moves a frozen array to slow storage, which costs about a
// microsecond per four entries to freeze and makes every later read of it
// ten times slower (the book's 100,000 word starts took 90 ms to freeze).
function proseFrozen(value) {
  if (value === null || typeof value !== 'object') return value;
  // A list of numbers or strings holds nothing to freeze.
  if (Array.isArray(value) && value.length > 0 && (value[0] === null || typeof value[0] !== 'object')) return value;
  for (const part of Array.isArray(value) ? value : Object.values(value)) {
    if (isFreezableRecord(part)) Object.freeze(part);
  }
  return Array.isArray(value) ? value : Object.freeze(value);
}

function isFreezableRecord(part) {
  return part !== null && typeof part === 'object' && !Array.isArray(part) && !Object.isFrozen(part);
}
