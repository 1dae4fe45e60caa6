'use strict';
// Codes that recognise text again without keeping it: a paragraph's code (the
// 32-bit FNV-1a hash of its UTF-16 code units in base 36, the panel's text
// hash), a word's two-character code, a scene's fingerprint, and where a
// scene's edges and Bird's Eye's places are in the text now. Nothing here is
// stored as text: records keep codes and counts only.

// 92 printable ASCII characters: "!" to "~" without the double quote and the backslash.
const WORD_CODE_CHARS = Array.from({ length: 94 }, (_, i) => String.fromCharCode(33 + i))
  .filter((c) => c !== '"' && c !== '\\').join('');
const WORD_CODES = WORD_CODE_CHARS.length * WORD_CODE_CHARS.length;
const SCENE_SAMPLE = 8;
const SCENE_SNAP = 3;
const SCENE_CHANGED_SHARE = 0.25;
const DRAWN_BREAK_SNAP = 8;
const HAS_LETTER_OR_DIGIT = /[\p{L}\p{N}]/u;

function paragraphCode(s) {
  return textHash(s);
}

// A word's code as a number from 0 to 8,463 (the word as written: a capital or a comma counts).
function wordCodeValue(word) {
  return textHashValue(word) % WORD_CODES;
}

function wordCode(word) {
  const n = wordCodeValue(word);
  return WORD_CODE_CHARS[Math.floor(n / WORD_CODE_CHARS.length)] + WORD_CODE_CHARS[n % WORD_CODE_CHARS.length];
}

// A line's words as white-space pieces holding a letter or digit: [start, end) pairs.
function wordPieces(line) {
  const spans = [];
  const re = /\S+/g;
  for (let m = re.exec(line); m !== null; m = re.exec(line)) {
    if (HAS_LETTER_OR_DIGIT.test(m[0])) spans.push(m.index, m.index + m[0].length);
  }
  return spans;
}

const lineWordPieces = paragraphMemo(wordPieces);

const lineWordCodes = paragraphMemo((line) => {
  const spans = lineWordPieces(line);
  let out = '';
  for (let i = 0; i < spans.length; i += 2) out += wordCode(line.slice(spans[i], spans[i + 1]));
  return out;
});

// A text as word codes: each line's words' codes run together, lines without
// words left out, lines joined by one space.
function wordCodeString(text) {
  const lines = [];
  for (const line of String(text).split('\n')) {
    const codes = lineWordCodes(line);
    if (codes !== '') lines.push(codes);
  }
  return lines.join(' ');
}

// ---- paragraphs ----

const paragraphLine = paragraphMemo((line) => {
  const collapsed = line.replace(/\s+/g, ' ').trim();
  return { collapsed, code: paragraphCode(collapsed), words: countManuscriptWords(line) };
});

// The text's paragraphs (lines with a letter or digit), each {start (its
// first word's position), at (its first character), code, line (white space
// collapsed; in memory only), brk (a break line came just before it)}.
// Kept for the last text.
const paragraphCodes = latestAnswer((text) => {
  const list = [];
  let words = 0;
  let at = 0;
  let brk = false;
  for (const raw of text.split('\n')) {
    if (HAS_LETTER_OR_DIGIT.test(raw)) {
      const p = paragraphLine(raw);
      list.push({ start: words, at, code: p.code, line: p.collapsed, brk });
      words += p.words;
      brk = false;
    } else if (raw.trim() !== '') {
      brk = true;
    }
    at += raw.length + 1;
  }
  return list;
});

// The index of the first paragraph starting at or after word `pos` (the count when none).
function paragraphIndexAt(paras, pos) {
  let lo = 0;
  let hi = paras.length;
  while (lo < hi) {
    const mid = (lo + hi) >>> 1;
    if (paras[mid].start < pos) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

// The headings as the lower-case lines they are written as (a set already made is kept).
function headingKeys(headings) {
  if (headings instanceof Set) return headings;
  return new Set((Array.isArray(headings) ? headings : []).filter((h) => typeof h === 'string')
    .map((h) => h.replace(/\s+/g, ' ').trim().toLowerCase()).filter((h) => h !== ''));
}

// A paragraph where a scene may start: after a break line, or a heading's
// line; the text's end too, where a range already ends there.
function isSceneEdge(paras, i, keys) {
  if (i >= paras.length) return true;
  return paras[i].brk || keys.has(paras[i].line.toLowerCase());
}

// Index i moved to the nearest paragraph where `fits` holds within `reach`
// paragraphs, before then after at each distance, never below `lowest` nor
// past `highest`; null when none is that near.
function nearestParagraph(i, fits, reach, lowest, highest) {
  if (fits(i)) return i;
  for (let d = 1; d <= reach; d++) {
    if (i - d >= lowest && fits(i - d)) return i - d;
    if (i + d <= highest && fits(i + d)) return i + d;
  }
  return null;
}

// The paragraph codes of a scene [start, end) in words (end null: to the
// text's end), each edge moved to a scene edge within 3 paragraphs. A caller
// going through many scenes of one text passes its paragraphs (and the
// headings as headingKeys made them) once: looking a long text up again is a
// comparison of the whole text.
function sceneParagraphCodes(text, start, end, headings, paras = paragraphCodes(text)) {
  const keys = headingKeys(headings);
  const edge = (i) => isSceneEdge(paras, i, keys);
  const from = paragraphIndexAt(paras, start);
  const to = typeof end === 'number' ? paragraphIndexAt(paras, end) : paras.length;
  const s = nearestParagraph(from, edge, SCENE_SNAP, 0, Math.max(0, paras.length - 1));
  const first = s === null ? from : s;
  const e = nearestParagraph(to, edge, SCENE_SNAP, first, paras.length - 1);
  const last = e === null || e <= first ? to : e;
  return paras.slice(first, Math.max(first, last)).map((p) => p.code);
}

// Where a chapter heading's line is now: the nearest paragraph holding it
// within 3 paragraphs of `pos` (before first), as a word position; else pos.
function headingStart(text, pos, heading, paras = paragraphCodes(text)) {
  const key = headingKeys([heading]);
  if (paras.length === 0 || key.size === 0) return pos;
  const i = nearestParagraph(Math.min(paragraphIndexAt(paras, pos), paras.length - 1),
    (k) => k < paras.length && key.has(paras[k].line.toLowerCase()), SCENE_SNAP, 0, paras.length - 1);
  return i === null ? pos : paras[i].start;
}

// How many break lines the text has, counted once per paragraph list.
const writtenBreaksOf = new WeakMap();

function writtenBreaks(paras) {
  let n = writtenBreaksOf.get(paras);
  if (n === undefined) {
    n = 0;
    for (const p of paras) if (p.brk) n += 1;
    writtenBreaksOf.set(paras, n);
  }
  return n;
}

// The paragraph start nearest word `pos` within 8 words (the earlier on a tie), or null.
function drawnBreakStart(paras, pos) {
  const i = paragraphIndexAt(paras, pos);
  let best = null;
  for (const k of [i - 1, i]) {
    if (k < 0 || k >= paras.length) continue;
    const d = Math.abs(paras[k].start - pos);
    if (d <= DRAWN_BREAK_SNAP && (best === null || d < Math.abs(best - pos))) best = paras[k].start;
  }
  return best;
}

// Where the scene after a break starts now: with no break lines written in
// the text (breaks drawn as lines), the nearest paragraph start within 8
// words; else the paragraph after a break line within 3 paragraphs.
function breakSceneStart(text, pos, paras = paragraphCodes(text)) {
  if (paras.length === 0) return pos;
  if (writtenBreaks(paras) === 0) {
    const at = drawnBreakStart(paras, pos);
    return at === null ? pos : at;
  }
  const i = nearestParagraph(Math.min(paragraphIndexAt(paras, pos), paras.length - 1),
    (k) => k < paras.length && paras[k].brk, SCENE_SNAP, 0, paras.length - 1);
  return i === null ? pos : paras[i].start;
}

// A scene's word range {start, end} with both ends moved to the nearest
// scene edge within 3 paragraphs (a start of 0 stays); unchanged when that
// would leave it empty.
function snapSceneRange(text, range, headings, paras = paragraphCodes(text)) {
  const keys = headingKeys(headings);
  const edge = (i) => isSceneEdge(paras, i, keys);
  const startOf = (i) => (i >= paras.length ? countWords(text) : paras[i].start);
  const snap = (pos) => {
    const i = nearestParagraph(paragraphIndexAt(paras, pos), edge, SCENE_SNAP, 0, paras.length - 1);
    return i === null ? pos : startOf(i);
  };
  const start = range.start > 0 ? snap(range.start) : range.start;
  const end = typeof range.end === 'number' ? snap(range.end) : range.end;
  if (typeof end === 'number' && end <= start) return { ...range };
  return { ...range, start, end };
}

// Whether Bird's Eye's places [{start (word), heading, brk}] still fit the text.
function placesFitText(text, places) {
  const paras = paragraphCodes(text);
  if (paras.length === 0) return true;
  const written = writtenBreaks(paras);
  const list = Array.isArray(places) ? places : [];
  const breaksHeld = list.filter((p) => p && p.brk).length;
  const lines = new Set(paras.map((p) => p.line.toLowerCase()));
  const near = (pos, fits) => nearestParagraph(Math.min(paragraphIndexAt(paras, pos), paras.length - 1),
    (k) => k < paras.length && fits(paras[k]), SCENE_SNAP, 0, paras.length - 1) !== null;
  return list.every((place) => {
    if (!place || !(place.start > 0)) return true;
    if (place.brk) {
      const drawn = drawnBreakStart(paras, place.start) !== null;
      if (written === 0) return drawn;
      if (near(place.start, (p) => p.brk)) return true;
      return breaksHeld > written && drawn;
    }
    const key = headingKeys([place.heading]);
    const heading = [...key][0];
    if (heading === undefined || !lines.has(heading)) return true;
    return near(place.start, (p) => p.line.toLowerCase() === heading);
  });
}

// ---- scene fingerprints ----

// {h: the code of all the scene's paragraph codes, n: how many, p: up to 8 of them spread through it}.
function sceneSnapshot(codes) {
  const n = codes.length;
  const k = Math.min(SCENE_SAMPLE, n);
  const p = [];
  for (let i = 0; i < k; i++) p.push(codes[Math.floor((i * n) / k)]);
  return { h: paragraphCode(codes.join(' ')), n, p };
}

function usableSnapshot(saved) {
  return Boolean(saved) && typeof saved.h === 'string' && typeof saved.n === 'number' && Array.isArray(saved.p);
}

// Whether a scene changed enough to be looked at again since its
// fingerprint: null for no, else {n, was, changed, added, cut, about}.
function sceneChange(saved, codes) {
  if (!usableSnapshot(saved)) return null;
  const now = sceneSnapshot(codes);
  if (now.h === saved.h) return null;
  const here = new Set(codes);
  const sample = saved.p.length;
  const gone = saved.p.filter((c) => !here.has(c)).length;
  let share = 0;
  if (sample > 0) share = gone / sample;
  else if (codes.length > 0) share = 1;
  const was = saved.n;
  const added = Math.max(0, codes.length - was);
  const cut = Math.max(0, was - codes.length);
  if (added === 0 && cut === 0 && share <= SCENE_CHANGED_SHARE) return null;
  return { n: codes.length, was, changed: Math.max(0, Math.round(share * was) - cut), added, cut, about: was > sample };
}

// Which candidate scene {key, codes} a lost tick's scene became: the one
// holding more than half of its sample with no other holding even half as
// many; else null.
function matchLostTick(saved, candidates) {
  if (!usableSnapshot(saved) || saved.p.length === 0) return null;
  let best = null;
  let bestHits = 0;
  let second = 0;
  for (const c of Array.isArray(candidates) ? candidates : []) {
    const here = new Set(c && Array.isArray(c.codes) ? c.codes : []);
    const hits = saved.p.filter((code) => here.has(code)).length;
    if (hits > bestHits) {
      second = bestHits;
      best = c;
      bestHits = hits;
    } else if (hits > second) second = hits;
  }
  if (!best || bestHits * 2 <= saved.p.length || second * 2 >= bestHits) return null;
  return best.key;
}
