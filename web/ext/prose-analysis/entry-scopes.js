'use strict';
// Reports of one scope (a scene, a chapter, today's changed paragraphs): the
// scope's own checks run on its text, while the checks that judge by the whole
// book's habits are found in the whole book and kept to the scope. Ranges are
// word positions of the word rule; the book context lets a scene know the
// book's names, tense and point of view.

const PART_MEMO_MAX = 400;
const PART_MEMO_MAX_CHARS = 2000000;
// What a scope takes from the whole book.
const PROSE_BOOK_PART_IDS = Object.freeze([...PROSE_BOOK_REFERENCED, ...PROSE_BOOK_ONLY]);

// A range of word positions as character offsets {start, end}.
function proseCharRange(text, range) {
  if (!range || typeof range !== 'object') return { start: 0, end: text.length };
  if (Array.isArray(range.parts)) {
    if (range.parts.length === 0) return { start: 0, end: 0 };
    const first = proseCharRange(text, range.parts[0]);
    const last = proseCharRange(text, range.parts[range.parts.length - 1]);
    return { start: first.start, end: Math.max(first.start, last.end) };
  }
  if (!proseIsNum(range.start)) return { start: 0, end: text.length };
  const starts = bookWordStarts(text);
  const wordAt = (n) => starts[Math.floor(n)];
  let start;
  if (range.start <= 0) start = 0;
  else if (range.start >= starts.length) start = text.length;
  else start = wordAt(range.start);
  let end = text.length;
  if (proseIsNum(range.end) && range.end < starts.length) end = wordAt(Math.max(0, range.end));
  return { start, end: Math.max(start, end) };
}

// The whole book's names, -ly capitals, tense and point of view, kept for the
// latest text and italic list.
let proseBookContextKept = null;
PROSE_MEMO_RESETS.push(() => {
  proseBookContextKept = null;
});

function proseBookContext(text, italic) {
  const italicKey = JSON.stringify(Array.isArray(italic) ? italic : []);
  const kept = proseBookContextKept;
  if (kept && kept.text === text && kept.italicKey === italicKey) return kept.context;
  const names = proseFunction(PROSE_BOOK_CONTEXT_CODE.names);
  const capitals = proseFunction(PROSE_BOOK_CONTEXT_CODE.lyCapitals);
  const tensePov = proseFunction(PROSE_BOOK_CONTEXT_CODE.tensePov);
  const list = (v) => (v instanceof Set ? [...v] : Array.isArray(v) ? v : []);
  const told = tensePov ? tensePov(text, Array.isArray(italic) ? italic : [], null) : null;
  const context = {
    names: list(names ? names(text) : null),
    narrativeNames: list(names ? names(withoutDialogue(text)) : null),
    lyCapitals: list(capitals ? capitals(text) : null),
    tense: told && told.tense ? told.tense : null,
    pov: told && told.pov ? told.pov : null,
  };
  context.sig = paragraphCode(JSON.stringify(context));
  proseBookContextKept = { text: ownString(text), italicKey, context: proseFrozen(context) };
  return proseBookContextKept.context;
}

// What a scope's report takes from the whole book.
function analyzeProseBookParts(text, options) {
  const ctx = proseReportContext(text, options || {});
  return {
    checksVersion: PROSE_CHECKS_VERSION,
    partial: true,
    wordCount: ctx.wordCount,
    ...proseEntries(ctx, PROSE_BOOK_PART_IDS),
  };
}

// ---- a scope's own checks ----

function proseShallowCopy(report) {
  return report && typeof report === 'object' ? { ...report } : report;
}

let PART_MEMO = new Map();
let proseMemoChars = 0;
PROSE_MEMO_RESETS.push(() => {
  PART_MEMO = new Map();
  proseMemoChars = 0;
});

function proseDropOldestPart() {
  const [key] = PART_MEMO.keys();
  proseMemoChars -= key.length;
  PART_MEMO.delete(key);
}

// A part's report, kept by its text and the settings it was made with.
function analyzePartText(slice, options) {
  const o = options || {};
  const settings = JSON.stringify([
    o.headings, o.headingsKnown, o.italic, o.book ? o.book.sig : null, o.skip, o.glossary, o.setIn, o.readers,
    o.breaksAt, o.only,
  ].map((v) => (v === undefined ? null : v)));
  const key = `${settings}\u0001${slice}`;
  const kept = PART_MEMO.get(key);
  if (kept) {
    PART_MEMO.delete(key);
    PART_MEMO.set(key, kept);
    return proseShallowCopy(kept);
  }
  const report = analyzeProseText(slice, o);
  const own = ownString(key);
  PART_MEMO.set(own, report);
  proseMemoChars += own.length;
  while (PART_MEMO.size > PART_MEMO_MAX || (proseMemoChars > PART_MEMO_MAX_CHARS && PART_MEMO.size > 1)) proseDropOldestPart();
  return proseShallowCopy(report);
}

// The whole text's scene starts (character offsets), when the options mark scenes.
function proseSceneStarts(text, options) {
  const breaks = proseFunction('sceneBreaksIn');
  if (!breaks || !Array.isArray(options.scenes) || options.scenes.length === 0) return [];
  const { breaksAt, ...rest } = options;
  const found = breaks(text, rest);
  return Array.isArray(found) ? found : [];
}

// The scope's own checks: its pieces joined into one text and checked, with
// the whole book's context and without what the whole book's part gives.
function proseScopePart(text, range, options, whole) {
  if (!range) return null;
  const o = options || {};
  const pieces = proseRangePieces(text, range);
  const parts = [];
  const italic = [];
  let at = 0;
  const sceneStarts = proseSceneStarts(text, o);
  const breaksAt = [];
  pieces.forEach((piece, i) => {
    parts.push(text.slice(piece.start, piece.end));
    italic.push(...proseClipStretches(o.italic, piece.start, piece.end, at));
    if (i > 0) breaksAt.push(at);
    for (const s of sceneStarts) if (s > piece.start && s < piece.end) breaksAt.push(s - piece.start + at);
    at += piece.end - piece.start + 1;
  });
  const fromBook = whole && typeof whole === 'object'
    ? PROSE_BOOK_REFERENCED.filter((id) => whole[id] !== undefined && whole[id] !== null)
    : PROSE_BOOK_REFERENCED;
  const skip = [...new Set([...fromBook, ...PROSE_BOOK_ONLY, ...(Array.isArray(o.skip) ? o.skip : [])])];
  const { chapters, ...rest } = o;
  const partOptions = { ...rest, italic, book: proseBookContext(text, o.italic), skip };
  if (sceneStarts.length > 0 || breaksAt.length > 0) partOptions.breaksAt = breaksAt.sort((a, b) => a - b);
  return analyzePartText(parts.join('\n'), partOptions);
}

// What the scope takes from the whole book: each book-judged check's findings
// that start inside the scope, counted against the book's way.
function proseScopeBook(text, range, options, whole) {
  const o = options || {};
  const out = {};
  const pieces = proseRangePieces(text, range);
  const inside = (f) => pieces.some((p) => f.start >= p.start && f.start < p.end);
  for (const id of PROSE_BOOK_REFERENCED) {
    const entry = whole ? whole[id] : undefined;
    if (!entry || typeof entry !== 'object') continue;
    const input = proseLocatorInput(id, text, o);
    const found = proseLocateRaw(id, input.text, input.opts).filter(inside);
    out[id] = { ...entry, ...summariseFindings(found) };
  }
  for (const id of PROSE_BOOK_ONLY) if (whole && whole[id] !== undefined) out[id] = whole[id];
  if (range && Array.isArray(range.parts)) out.scope = { parts: range.parts };
  else out.scope = { start: range ? range.start : 0, end: range && range.end !== undefined ? range.end : null };
  return out;
}

// A scope's report (the whole report when there is no range).
function analyzeProseScope(text, range, options, book, part) {
  const o = options || {};
  if (!range) return book && typeof book === 'object' && !book.partial ? book : analyzeProseText(text, o);
  const whole = book && typeof book === 'object' ? book : analyzeProseBookParts(text, o);
  const own = part && typeof part === 'object' ? part : proseScopePart(text, range, o, whole);
  return { ...own, ...proseScopeBook(text, range, o, whole) };
}
