'use strict';
// Places in the text kept as codes of the words around them (Bird's Eye's
// markers): a place's anchor is the code of the 6 words from it and of the 6
// before it, and after the writer wrote earlier in the book each place is
// found again by those codes near where the writing before it moved it.
// Words follow the counting rule, as word positions do everywhere.

let PLACE_WORDS = 6;
let PLACE_NEAR = 400;

const lineWordCodeValues = paragraphMemo((line) => {
  const ends = [];
  const starts = manuscriptWordStarts(line, ends);
  const codes = new Uint16Array(starts.length);
  for (let i = 0; i < starts.length; i++) codes[i] = wordCodeValue(line.slice(starts[i], ends[i]));
  return codes;
});

// The whole text's word codes, kept for the latest text.
let placeCodesKept = { text: null, codes: null, stretches: null };
PROSE_MEMO_RESETS.push(() => {
  placeCodesKept = { text: null, codes: null, stretches: null };
});

// Every word's code (0 to 8,463) in a Uint16Array, in word order.
function manuscriptWordCodes(text) {
  if (placeCodesKept.text === text) return placeCodesKept.codes;
  const parts = [];
  let n = 0;
  for (const line of String(text).split('\n')) {
    const codes = lineWordCodeValues(line);
    if (codes.length > 0) {
      parts.push(codes);
      n += codes.length;
    }
  }
  const all = new Uint16Array(n);
  let at = 0;
  for (const codes of parts) {
    all.set(codes, at);
    at += codes.length;
  }
  placeCodesKept = { text: ownString(String(text)), codes: all, stretches: null };
  return all;
}

// The code of 6 word codes from `from`, the paragraph code of their two-character
// forms run together, as a number; -1 where 6 words are not there.
function stretchValue(codes, from) {
  if (from < 0 || from + PLACE_WORDS > codes.length) return -1;
  let h = 0x811c9dc5;
  for (let i = from; i < from + PLACE_WORDS; i++) {
    const c = codes[i];
    h ^= WORD_CODE_CHARS.charCodeAt(Math.floor(c / WORD_CODE_CHARS.length));
    h = Math.imul(h, 0x01000193) >>> 0;
    h ^= WORD_CODE_CHARS.charCodeAt(c % WORD_CODE_CHARS.length);
    h = Math.imul(h, 0x01000193) >>> 0;
  }
  return h;
}

function anchorOf(codes, at) {
  const fa = stretchValue(codes, at);
  const fb = stretchValue(codes, at - PLACE_WORDS);
  if (fa < 0 && fb < 0) return null;
  return { fa: fa < 0 ? null : fa.toString(36), fb: fb < 0 ? null : fb.toString(36) };
}

// A place's anchor {fa, fb} at word `at` (either null where 6 words are not
// there; null when neither is): from the whole text's codes when they are
// kept for this text, else from the 12 words around the place alone.
function placeAnchor(text, at) {
  if (placeCodesKept.text === text) return anchorOf(placeCodesKept.codes, at);
  const starts = bookWordStarts(text);
  const from = Math.max(0, at - PLACE_WORDS);
  const to = Math.min(starts.length, at + PLACE_WORDS);
  const codes = new Uint16Array(to - from);
  for (let i = from; i < to; i++) {
    const next = i + 1 < starts.length ? starts[i + 1] : text.length;
    const piece = text.slice(starts[i], next);
    const ends = [];
    manuscriptWordStarts(piece, ends);
    codes[i - from] = wordCodeValue(piece.slice(0, ends[0]));
  }
  const anchor = anchorOf(codes, at - from);
  // Past the words coded here, 6 words may still be missing from the text itself.
  if (anchor && at + PLACE_WORDS > starts.length) anchor.fa = null;
  if (anchor && at < PLACE_WORDS) anchor.fb = null;
  return anchor && (anchor.fa !== null || anchor.fb !== null) ? anchor : null;
}

// Every position of the text by the code of the 6 words from it, made once per text.
function placeStretches(codes) {
  if (placeCodesKept.codes === codes && placeCodesKept.stretches) return placeCodesKept.stretches;
  const index = new Map();
  for (let i = 0; i + PLACE_WORDS <= codes.length; i++) {
    const v = stretchValue(codes, i);
    const list = index.get(v);
    if (list) list.push(i);
    else index.set(v, [i]);
  }
  if (placeCodesKept.codes === codes) placeCodesKept.stretches = index;
  return index;
}

function anchorValue(code) {
  if (typeof code !== 'string' || code === '') return -1;
  const v = Number.parseInt(code, 36);
  return Number.isFinite(v) ? v : -1;
}

// The one nearest `guess` among positions, when strictly nearer than the next; else null.
function nearestOnly(positions, guess) {
  let best = null;
  let bestD = Infinity;
  let tie = false;
  for (const p of positions) {
    const d = Math.abs(p - guess);
    if (d < bestD) {
      best = p;
      bestD = d;
      tie = false;
    } else if (d === bestD && p !== best) tie = true;
  }
  return tie ? null : best;
}

// Where each place [{at (its last known word position), fa, fb}] is in the
// text now: a word position per place, in the places' order, or null where it
// cannot be found (it stays where it was).
function followPlaces(text, places) {
  const codes = manuscriptWordCodes(text);
  const list = Array.isArray(places) ? places : [];
  const out = list.map(() => null);
  const wants = list.map((p) => ({ fa: anchorValue(p && p.fa), fb: anchorValue(p && p.fb) }));
  const faAt = (want, pos) => want.fa >= 0 && stretchValue(codes, pos) === want.fa;
  const fbAt = (want, pos) => want.fb >= 0 && stretchValue(codes, pos - PLACE_WORDS) === want.fb;
  const fits = (want, pos) => (want.fa < 0 || faAt(want, pos)) && (want.fb < 0 || fbAt(want, pos));
  const order = list.map((_, i) => i).filter((i) => list[i] && typeof list[i].at === 'number')
    .sort((i, j) => list[i].at - list[j].at);
  let shift = 0;
  for (const i of order) {
    const at = list[i].at;
    const want = wants[i];
    if (want.fa < 0 && want.fb < 0) {
      out[i] = at;
      continue;
    }
    let found = faAt(want, at) || fbAt(want, at) ? at : null;
    const guess = at + shift;
    for (let d = 0; found === null && d <= PLACE_NEAR; d++) {
      const here = [guess - d, guess + d].filter((p, k) => p >= 0 && p <= codes.length && (k === 0 || d > 0) && fits(want, p));
      if (here.length === 1) found = here[0];
      else if (here.length > 1) break;
    }
    if (found === null) {
      const index = placeStretches(codes);
      const fromFa = want.fa >= 0 ? index.get(want.fa) || [] : [];
      const fromFb = want.fb >= 0 ? (index.get(want.fb) || []).map((p) => p + PLACE_WORDS) : [];
      const fbSet = new Set(fromFb);
      const both = fromFa.filter((p) => fbSet.has(p));
      found = nearestOnly(both.length > 0 ? both : [...fromFa, ...fromFb], guess);
    }
    if (found !== null) {
      out[i] = found;
      shift = found - at;
    }
  }
  return out;
}
