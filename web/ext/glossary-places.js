'use strict';
// The rules of the Places and Glossary cards, over plain values: which
// chapters a setting applies to, the line of places one lies inside, the
// places a place may be put inside (never making a circle), a place typed in,
// the reasons a chapter's place is given, a pasted glossary, a word added to
// the glossary, forms merged into their word's entry, and the entries' texts.

const GLOSSARY_WORD_MAX = 60;
const GLOSSARY_SENTENCE_MAX = 220;
const PLACE_ALSO_MAX = 300;

// ---- places ----

// The options placesByPart reads a book's chapters with: the writer's
// inside and other names, guesses on, and the chapters set by hand (by
// position) whose setting is "none" or a place still tracked.
function placeOpts(labels, more) {
  const m = more || {};
  const details = m.details || {};
  const tracked = Array.isArray(m.tracked) ? m.tracked : [];
  const given = details.set || {};
  const set = {};
  (Array.isArray(labels) ? labels : []).forEach((label, i) => {
    const place = Object.hasOwn(given, label) ? given[label] : undefined;
    if (place === 'none' || tracked.includes(place)) set[i] = place;
  });
  return { inside: details.inside || {}, also: details.also || {}, guess: true, set };
}

// The place, then each place it lies inside, until none or a repeat.
function placeLineIn(inside, place) {
  const map = inside || {};
  const line = [place];
  let at = place;
  while (Object.hasOwn(map, at)) {
    at = map[at];
    if (line.includes(at)) break;
    line.push(at);
  }
  return line;
}

// The places `place` may be put inside: every other tracked place that does
// not already lie inside it, so no circle can be made.
function placeInsideChoices(tracked, inside, place) {
  return (Array.isArray(tracked) ? tracked : []).filter((p) => p !== place && !placeLineIn(inside, p).includes(place));
}

// A place typed in: trimmed, a leading "the " (any case) taken off; '' for nothing.
function placeTyped(text) {
  return String(text || '').trim().replace(/^the\s+/iu, '').trim();
}

// Other names typed with commas: trimmed, non-empty, each once.
function placeAlsoTyped(text) {
  const names = String(text || '').slice(0, PLACE_ALSO_MAX).split(',').map((s) => s.trim()).filter((s) => s !== '');
  return [...new Set(names)];
}

// Why a chapter's place is what it is, for its select's tooltip.
function placeReason(result) {
  const r = result || {};
  if (r.set) return 'You set this by hand';
  if (!r.main) return 'No place is clear from this chapter';
  if (r.guess === 'landscape') {
    const land = r.landscape;
    const words = String(PLACE_LANDS[land] || '').split(/\s+/u).filter(Boolean).slice(0, 3).join(', ');
    return `A guess, by the scenery: its ${land} words (${words}\u2026) fit ${r.main}, the only ${land} place it mentions`;
  }
  if (r.guess === 'before') return 'A guess: where the last chapter ended, and nothing here says otherwise';
  return 'Named in this chapter';
}

// The first option of a chapter's select: what the chapter's place is now.
function placeShownAnswer(result) {
  const r = result || {};
  if (r.set) return r.main || 'No place';
  if (!r.main) return 'No clear place';
  return r.guess ? `${r.main}?` : r.main;
}

// ---- the glossary ----

// A word as the glossary keeps it: trimmed, white space collapsed, cut to 60.
function glossaryCleanWord(word) {
  return [...String(word || '').replace(/\s+/gu, ' ').trim()].slice(0, GLOSSARY_WORD_MAX).join('').trim();
}

// The word to add, or null when it is refused: empty, without a letter or
// digit, or already in the glossary ignoring case.
function glossaryWordToAdd(list, word) {
  const w = glossaryCleanWord(word);
  if (w === '' || !/[\p{L}\p{N}]/u.test(w)) return null;
  const lower = w.toLowerCase();
  if ((Array.isArray(list) ? list : []).some((e) => e && typeof e.word === 'string' && e.word.toLowerCase() === lower)) return null;
  return w;
}

// Every word and every form of a glossary, flattened.
function glossaryWords(glossary) {
  const out = [];
  for (const e of Array.isArray(glossary) ? glossary : []) {
    if (!e || typeof e.word !== 'string') continue;
    out.push(e.word);
    for (const a of Array.isArray(e.also) ? e.also : []) if (typeof a === 'string') out.push(a);
  }
  return out;
}

// A pasted glossary: one word a line, then a colon (or an en dash, em dash or
// hyphen with spaces around it) and its meaning; a line without one is a word
// with no meaning. [{word, def}]
function glossaryPasted(text) {
  const out = [];
  for (const raw of String(text || '').split(/\r?\n/u)) {
    const line = raw.trim();
    if (line === '') continue;
    const m = /^(.+?)(?:\s*:\s*|\s+[\u2013\u2014-]\s+)(.*)$/u.exec(line);
    out.push(m ? { word: m[1].trim(), def: m[2].trim() } : { word: line, def: '' });
  }
  return out;
}

// Forms found for words in the glossary merged into one entry per word:
// found is [{word, also}] (the word and its other forms as the book uses
// them). The entries that are forms of one found word become that word's
// entry with its forms, keeping an accepted entry's meaning, else the main
// word's; an entry that already has forms of its own other than the found
// ones is the writer's and left alone. {list, changed}
function glossaryWithForms(glossary, found) {
  let list = Array.isArray(glossary) ? glossary.slice() : [];
  let changed = false;
  for (const f of Array.isArray(found) ? found : []) {
    const also = Array.isArray(f && f.also) ? f.also.filter((a) => typeof a === 'string' && a !== '') : [];
    if (!f || typeof f.word !== 'string' || also.length === 0) continue;
    const forms = [f.word, ...also].map((w) => w.toLowerCase());
    const group = list.filter((e) => forms.includes(e.word.toLowerCase()));
    if (group.length === 0) continue;
    const main = group.find((e) => e.word.toLowerCase() === f.word.toLowerCase()) || group[0];
    const own = Array.isArray(main.also) ? main.also : [];
    const sameForms = own.length === also.length && own.every((a) => also.some((b) => b.toLowerCase() === a.toLowerCase()));
    if (own.length > 0 && !sameForms) continue;
    if (group.length === 1 && sameForms && main.word.toLowerCase() === f.word.toLowerCase()) continue;
    const keeper = group.find((e) => e.accepted && e.def) || main;
    const merged = { word: main.word.toLowerCase() === f.word.toLowerCase() ? main.word : f.word, def: keeper.def, accepted: keeper.accepted === true, also };
    const at = list.indexOf(group[0]);
    list = list.filter((e) => !group.includes(e));
    list.splice(Math.min(at, list.length), 0, merged);
    changed = true;
  }
  return { list, changed };
}

// An entry's state in its folded row.
function glossaryStateText(entry, suggestion) {
  if (entry.accepted) return '\u2713 Yours';
  return entry.def || suggestion ? 'Suggested' : 'No meaning yet';
}

// A book sentence as the opened entry quotes it: past 220 characters, the first 218 and "…".
function glossarySentenceShown(sentence) {
  const chars = [...String(sentence || '')];
  return chars.length > GLOSSARY_SENTENCE_MAX ? `${chars.slice(0, GLOSSARY_SENTENCE_MAX - 2).join('')}\u2026` : chars.join('');
}

// Whether a found word is in the glossary: the word or one of an entry's forms, ignoring case.
function glossaryHas(glossary, word) {
  const lower = String(word || '').toLowerCase();
  return glossaryWords(glossary).some((w) => w.toLowerCase() === lower);
}
