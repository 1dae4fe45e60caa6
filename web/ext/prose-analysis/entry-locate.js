'use strict';
// Finding a check's places in the text: each locator's findings kept per text
// and check, a range's findings (a slice located on its own and shifted back,
// or the whole text's kept to the range), ignores by key and by place, and the
// codes that name a finding's place by the words around it, never the words.

const SHORT_TEXT = 20000;
const SHORT_KEPT = 5000;
const LONG_KEPT = 4;
const HERE_WORDS = 6;
// Locators that read the text alone: kept by the check's id only.
const PROSE_TEXT_ONLY_LOCATORS = new Set([
  'sentenceStarts', 'rhythm', 'paragraphs', 'dialogueTags', 'telling', 'weak', 'spelling', 'nameSlips', 'quoteMarks',
  'ellipses', 'spacing', 'twoWays', 'doubled', 'duplicates', 'soundAlike', 'oneOrTwo', 'dashes', 'dialogueQuotes',
  'chicago', 'dialoguePunct', 'readability', 'dialogue',
]);
// Locators given the whole book's context when a range is located.
const PROSE_USES_BOOK = Object.freeze(['adverbs', 'repeatedWords', 'tensePov']);
const PROSE_LOCATOR_SIG_FIELDS = Object.freeze([
  'headings', 'headingsKnown', 'chapters', 'scenes', 'genders', 'names', 'aliases', 'speaker', 'said', 'notSaid', 'narrator',
]);
// Options some locators read besides those: a change must find again, not reuse.
const PROSE_LOCATOR_MORE_FIELDS = Object.freeze([
  'glossary', 'setIn', 'readers', 'ownWords', 'grammarOff', 'grammarBeside', 'leaveDialogue', 'timeline', 'family',
  'places', 'placeAlso', 'glossaryShow', 'quotes', 'noteMarks', 'breaksAt',
]);

// ---- the locator memo ----

function proseUsedMap(limit) {
  let map = new Map();
  PROSE_MEMO_RESETS.push(() => {
    map = new Map();
  });
  return {
    get(key) {
      const value = map.get(key);
      if (value === undefined) return undefined;
      map.delete(key);
      map.set(key, value);
      return value;
    },
    set(key, value) {
      map.delete(key);
      map.set(key, value);
      while (map.size > limit) map.delete(map.keys().next().value);
    },
    get size() {
      return map.size;
    },
  };
}

// Texts (a paragraph, a scene) to their checks' findings; the newest texts kept.
const LOCATOR_MEMO_SHORT = proseUsedMap(SHORT_KEPT);
const LOCATOR_MEMO = proseUsedMap(LONG_KEPT);

function locatorSigBase(opts) {
  const o = opts || {};
  return JSON.stringify(PROSE_LOCATOR_SIG_FIELDS.map((f) => (o[f] === undefined ? null : o[f])));
}

function proseLocatorKey(id, opts) {
  if (PROSE_TEXT_ONLY_LOCATORS.has(id)) return id;
  const o = opts || {};
  const base = typeof o.sigBase === 'string' ? o.sigBase : locatorSigBase(o);
  const more = JSON.stringify(PROSE_LOCATOR_MORE_FIELDS.map((f) => (o[f] === undefined ? null : o[f])));
  const italic = Array.isArray(o.italic) ? o.italic.length : 0;
  const book = o.book && typeof o.book.sig === 'string' ? o.book.sig : '';
  return `${id}\u0001${base}\u0001${more}\u0001${italic}\u0001${book}`;
}

// A locator's findings on a text, kept (callers get their own list).
function proseLocateRaw(id, text, opts) {
  const locator = proseLocatorOf(id);
  if (!locator) return [];
  const memo = text.length <= SHORT_TEXT ? LOCATOR_MEMO_SHORT : LOCATOR_MEMO;
  let perText = memo.get(text);
  if (!perText) {
    perText = new Map();
    memo.set(ownString(text), perText);
  }
  const key = proseLocatorKey(id, opts);
  const kept = perText.get(id);
  if (kept && kept.key === key) return kept.found.slice();
  const found = proseSortedFindings(ownCopy(locator(text, opts || {}) || []));
  perText.set(id, { key, found });
  return found.slice();
}

function proseSortedFindings(list) {
  return list.filter((f) => f && proseIsNum(f.start) && proseIsNum(f.end)).sort((a, b) => a.start - b.start);
}

// ---- ranges ----

// The stretches of text a range covers, in character offsets (one, or one per part).
function proseRangePieces(text, range) {
  if (range && Array.isArray(range.parts)) return range.parts.map((p) => proseCharRange(text, p));
  return [proseCharRange(text, range)];
}

function proseShiftFinding(f, by) {
  const out = { ...f, start: f.start + by, end: f.end + by };
  for (const field of ['fix', 'edit']) {
    if (f[field] && proseIsNum(f[field].start)) out[field] = { ...f[field], start: f[field].start + by, end: f[field].end + by };
  }
  return out;
}

// Italic stretches clipped to [start, end) and moved to count from `start` (+ `at`).
function proseClipStretches(stretches, start, end, at = 0) {
  const out = [];
  for (const s of Array.isArray(stretches) ? stretches : []) {
    const a = Math.max(start, s.start);
    const b = Math.min(end, s.end);
    if (b > a) out.push({ start: a - start + at, end: b - start + at });
  }
  return out;
}

// The options a check's locator is given for the whole text (narration-only
// checks read the narration, with the text beside it as `full`).
function proseLocatorInput(id, text, opts) {
  if (!NARRATIVE_ONLY.includes(id)) return { text, opts };
  return { text: withoutDialogue(text), opts: { ...opts, full: text } };
}

// One stretch's findings for a check, in whole-text offsets.
function proseLocatePiece(id, text, piece, opts) {
  const sliced = !PROSE_BOOK_REFERENCED.includes(id) && !PROSE_BOOK_ONLY.includes(id);
  if (!sliced || (piece.start === 0 && piece.end === text.length)) {
    const input = proseLocatorInput(id, text, opts);
    return proseLocateRaw(id, input.text, input.opts).filter((f) => f.start >= piece.start && f.start < piece.end);
  }
  const slice = text.slice(piece.start, piece.end);
  const own = { ...opts, italic: proseClipStretches(opts.italic, piece.start, piece.end) };
  if (PROSE_USES_BOOK.includes(id) && !own.book) own.book = proseBookContext(text, opts.italic);
  let input = { text: slice, opts: own };
  if (NARRATIVE_ONLY.includes(id)) input = { text: withoutDialogue(text).slice(piece.start, piece.end), opts: { ...own, full: slice } };
  return proseLocateRaw(id, input.text, input.opts).map((f) => proseShiftFinding(f, piece.start));
}

// ---- ignores ----

// The root of a filter-word form (felt: feel), when the forms table is loaded.
function proseFilterRootOf(form) {
  if (typeof FILTER_ROOTS === 'undefined' || !FILTER_ROOTS) return null;
  const entries = FILTER_ROOTS instanceof Map ? [...FILTER_ROOTS] : Object.entries(FILTER_ROOTS);
  for (const [root, forms] of entries) {
    if (root === form || (Array.isArray(forms) && forms.includes(form))) return root;
  }
  return null;
}

function proseIgnoredItemKeys(checkId, ignores) {
  const items = ignores && ignores.items && Array.isArray(ignores.items[checkId]) ? ignores.items[checkId] : [];
  const keys = new Set(items.filter((k) => typeof k === 'string'));
  if (checkId === 'filterWords') {
    for (const key of [...keys]) {
      const root = proseFilterRootOf(key);
      if (root) keys.add(root);
    }
  }
  return keys;
}

function proseIgnoredPlaces(checkId, ignores) {
  const here = ignores && ignores.here && Array.isArray(ignores.here[checkId]) ? ignores.here[checkId] : [];
  return new Set(here.filter((c) => typeof c === 'string'));
}

// A finding's keys without the report's pill keys ("#flat", "#try …").
function proseOwnKeys(finding) {
  return (Array.isArray(finding.keys) ? finding.keys : []).filter((k) => typeof k === 'string' && !k.startsWith('#'));
}

// ---- codes of a finding's place ----

const proseLineWordSpans = paragraphMemo((line) => {
  const ends = [];
  const starts = manuscriptWordStarts(line, ends);
  return { starts, ends };
});

// The code of a finding's place: the check, its first own key and the codes of
// its words and up to six on either side within its paragraph.
function findingHereCode(text, checkId, finding) {
  const lineStart = text.lastIndexOf('\n', finding.start - 1) + 1;
  const newline = text.indexOf('\n', lineStart);
  const line = text.slice(lineStart, newline < 0 ? text.length : newline);
  const { starts, ends } = proseLineWordSpans(line);
  const first = proseWordsBefore(starts, finding.start - lineStart);
  const last = proseWordsBefore(starts, finding.end - lineStart);
  const from = Math.max(0, first - HERE_WORDS);
  const to = Math.min(starts.length, last + HERE_WORDS);
  const codes = [];
  for (let i = from; i < to; i++) codes.push(wordCode(line.slice(starts[i], ends[i])));
  const key = proseOwnKeys(finding)[0] || '';
  return paragraphCode(`${checkId}|${key}|${codes.join('')}`);
}

// ---- locating ----

function proseLocated(text, checkId, ignores, opts, withPlaces) {
  if (!proseLocatorOf(checkId)) return [];
  const o = opts || {};
  const shared = { ...o, sigBase: typeof o.sigBase === 'string' ? o.sigBase : locatorSigBase(o) };
  const range = o.range === undefined ? null : o.range;
  let found = [];
  for (const piece of range ? proseRangePieces(text, range) : [{ start: 0, end: text.length }]) {
    found = found.concat(proseLocatePiece(checkId, text, piece, shared));
  }
  const keys = proseIgnoredItemKeys(checkId, ignores);
  const places = withPlaces ? proseIgnoredPlaces(checkId, ignores) : new Set();
  found = found.filter((f) => {
    const own = proseOwnKeys(f);
    if (own.length > 0 && own.every((k) => keys.has(k))) return false;
    return places.size === 0 || !places.has(findingHereCode(text, checkId, f));
  });
  return found.sort((a, b) => a.start - b.start);
}

// A check's findings in the text (or in opts.range), ignores taken out, sorted by start.
function locateProseFindings(text, checkId, ignores, opts) {
  return proseLocated(text, checkId, ignores, opts, true);
}

// Per key, how many of the check's findings are ignored in their place.
function hereIgnoredCounts(text, checkId, ignores, opts) {
  const places = proseIgnoredPlaces(checkId, ignores);
  const counts = {};
  if (places.size === 0) return counts;
  for (const f of proseLocated(text, checkId, ignores, opts, false)) {
    if (!places.has(findingHereCode(text, checkId, f))) continue;
    const key = proseOwnKeys(f)[0];
    if (key !== undefined) counts[key] = (counts[key] || 0) + 1;
  }
  return counts;
}
