'use strict';
// The Characters card's rules over plain values: the stored links read as
// aliases, family and deaths, what a typed entry becomes, the book's words
// as tokens, and the matrix's columns (one per chapter, or per scene).

const TRACK_TYPED_MAX = 60;
const OPEN_CHAPTER_FALLBACK = 'Since last marker';

function charactersIsMap(v) {
  return v !== null && typeof v === 'object' && !Array.isArray(v);
}

// A typed entry as it is tracked: trimmed, inner white space one space, at
// most 60 characters; null when it holds no letter or digit.
function typedTrackEntry(typed) {
  const entry = String(typeof typed === 'string' ? typed : '').trim().replace(/\s+/gu, ' ').slice(0, TRACK_TYPED_MAX).trim();
  return /[\p{L}\p{N}]/u.test(entry) ? entry : null;
}

function aliasesOf(name, characterLinks) {
  const aliases = charactersIsMap(characterLinks) && charactersIsMap(characterLinks.aliases) ? characterLinks.aliases : {};
  return Object.hasOwn(aliases, name) && Array.isArray(aliases[name]) ? aliases[name].filter((s) => typeof s === 'string') : [];
}

function familyLinksFor(name, characterLinks) {
  const family = charactersIsMap(characterLinks) && Array.isArray(characterLinks.family) ? characterLinks.family : [];
  return family.filter((l) => charactersIsMap(l) && l.who === name);
}

// A stored death as {chapter, scene|null}, or null when it names no chapter.
function getDeath(name, characterDeaths) {
  if (!charactersIsMap(characterDeaths) || !Object.hasOwn(characterDeaths, name)) return null;
  const d = characterDeaths[name];
  if (typeof d === 'string') return d.trim() === '' ? null : { chapter: d, scene: null };
  if (!charactersIsMap(d) || typeof d.chapter !== 'string' || d.chapter.trim() === '') return null;
  return { chapter: d.chapter, scene: typeof d.scene === 'string' && d.scene !== '' ? d.scene : null };
}

// The memo key of the book's death suggestions: names, aliases, family and genders.
function deathKey(names, characterLinks, characterGenders) {
  const list = Array.isArray(names) ? names : [];
  const family = charactersIsMap(characterLinks) && Array.isArray(characterLinks.family) ? characterLinks.family : [];
  return JSON.stringify([list, list.map((n) => aliasesOf(n, characterLinks)), family,
    charactersIsMap(characterGenders) ? characterGenders : {}]);
}

// ---- the book's words ----

let charactersTokensKept = { text: null, tokens: null };

// The book's words by the counting rule (split on white space, en and em
// dashes; Chinese and Japanese characters each a word), as texts, with
// `tokens.glued[i]` true where word i was split out of the same piece as the
// word before it. Kept for the last text.
function wordTokens(text) {
  const source = typeof text === 'string' ? text : '';
  if (charactersTokensKept.text === source) return charactersTokensKept.tokens;
  const ends = [];
  const starts = manuscriptWordStarts(source, ends);
  const tokens = new Array(starts.length);
  const glued = new Array(starts.length);
  for (let i = 0; i < starts.length; i++) {
    tokens[i] = source.slice(starts[i], ends[i]);
    glued[i] = i > 0 && starts[i] === ends[i - 1];
  }
  tokens.glued = glued;
  charactersTokensKept = { text: source, tokens };
  return tokens;
}

function tokenEnd(tokens, end) {
  return Math.min(typeof end === 'number' ? end : tokens.length, tokens.length);
}

// Words start to end rejoined: a space between words, none inside a piece.
function tokenText(tokens, start, end) {
  const glued = tokens.glued || [];
  const last = tokenEnd(tokens, end);
  let out = '';
  for (let i = Math.max(0, start); i < last; i++) out += (i > start && !glued[i] ? ' ' : '') + tokens[i];
  return out;
}

// ---- the matrix's columns ----

function openChapterName(record) {
  const label = record && typeof record.openChapterLabel === 'string' ? record.openChapterLabel.trim() : '';
  return label || OPEN_CHAPTER_FALLBACK;
}

function chapterColumnLabel(chapter, record) {
  return chapter.open ? openChapterName(record) : chapter.label;
}

// Each chapter's label, whether it is the open one, and its text.
function buildChapterTextSegments(text) {
  const tokens = wordTokens(text);
  return buildChapterSegments(tokens.length).map((ch) => ({
    label: chapterColumnLabel(ch, docValues),
    open: ch.open === true,
    text: tokenText(tokens, ch.start, tokenEnd(tokens, ch.end)),
  }));
}

// The matrix's columns as word ranges for a book of `total` words: each
// chapter's scenes, or the chapter itself when it has none (ends capped at
// the total). {label, chapter, isScene, start, end, words}.
function matrixColumnRanges(total) {
  const columns = [];
  const column = (label, chapter, isScene, from, to) => {
    const start = Math.min(from, total);
    const end = Math.max(start, Math.min(to, total));
    columns.push({ label, chapter, isScene, start, end, words: end - start });
  };
  for (const ch of buildChapterSegments(total)) {
    const chapter = chapterColumnLabel(ch, docValues);
    const scenes = buildSceneSubSegments(ch);
    if (scenes.length === 0) column(chapter, chapter, false, ch.start, ch.end);
    for (const scene of scenes) column(scene.label, chapter, true, scene.start, scene.end);
  }
  return columns;
}

// The matrix's columns with their texts and word starts.
function buildManuscriptSegments(text) {
  const tokens = wordTokens(text);
  return matrixColumnRanges(tokens.length).map((c) => ({
    ...c, text: tokenText(tokens, c.start, c.end), starts: tokenStarts(tokens, c.start, c.end),
  }));
}

// ---- one entry's pattern ----

// The pattern for one tracked entry, with its other names from the shown
// record unless opts.noAliases (see trackPatternFor).
function trackPattern(name, opts) {
  const o = opts || {};
  const links = typeof docValues === 'object' && docValues ? docValues.characterLinks : null;
  const aliases = Array.isArray(o.aliases) ? o.aliases : aliasesOf(String(name).trim(), links);
  return trackPatternFor(name, aliases, o.noAliases === true);
}
