'use strict';
// Finding a tracked character (or word) in the text: the pattern for one
// entry, and every mention of the tracked entries as book word positions,
// which the presence matrix counts per chapter and scene. The writer's entry
// is taken literally, whatever characters it holds.

// A tracked word is typed in small letters: found however it is capitalised,
// and never a point-of-view character, a death or a sheet.
function isTrackedWord(name) {
  return typeof name === 'string' && /^\p{Ll}/u.test(name);
}

const TRACK_EDGE_CHAR = /^[\p{L}\p{M}\p{N}_]$/u;
const TRACK_CJK_CHAR = /^[\p{Script=Han}\p{Script=Hiragana}\p{Script=Katakana}]$/u;
const TRACK_PATTERNS_KEPT = 500;
let trackPatternsMade = new Map();

function trackNeedsEdge(char) {
  return char !== undefined && TRACK_EDGE_CHAR.test(char) && !TRACK_CJK_CHAR.test(char);
}

function trackWordSource(word) {
  const bare = word.endsWith('.') ? word.slice(0, -1) : word;
  if (TITLE_ABBREVIATIONS.has(bare)) return `${familyLiteral(bare)}\\.?`;
  return familyLiteral(word);
}

// The pattern source of one entry without its other names.
function trackEntrySource(entry, word) {
  const chars = [...entry];
  const words = entry.split(/\s+/u);
  let source = words.map(trackWordSource).join('\\s+');
  if (trackNeedsEdge(chars[0])) source = `(?<![\\p{L}\\p{M}\\p{N}_])${source}`;
  if (trackNeedsEdge(chars[chars.length - 1])) source += '(?![\\p{L}\\p{M}\\p{N}_])';
  if (!word) source += `(?!\\s+(?:${PLACE_NAME_WORDS})(?![\\p{L}]))`;
  return source;
}

// A global pattern for one tracked entry: its words with any white space
// between them, a title abbreviation with or without its full stop, whole
// words only (no edge for Chinese or Japanese script), a name never where a
// place-name word follows it ("Ash Manor"), a tracked word in any case, and
// with aliases given (and not noAliases) the name's other names too.
function trackPatternFor(name, aliases, noAliases) {
  const entry = String(name).trim();
  if (entry === '') return null;
  const word = isTrackedWord(entry);
  const others = !word && !noAliases && Array.isArray(aliases) && aliases.length > 0 ? aliases : [];
  const key = JSON.stringify([entry, others, PLACE_NAME_WORDS]);
  const made = trackPatternsMade.get(key);
  if (made) {
    made.lastIndex = 0;
    return made;
  }
  let source = trackEntrySource(entry, word);
  const alias = others.length > 0 ? aliasPattern(others) : null;
  if (alias) source = `(?:${source})|(?:${alias})`;
  const pattern = new RegExp(source, word ? 'giu' : 'gu');
  if (trackPatternsMade.size >= TRACK_PATTERNS_KEPT) trackPatternsMade = new Map();
  trackPatternsMade.set(key, pattern);
  return pattern;
}

// The index of the last word starting at or before `offset` (starts sorted), or -1.
function wordIndexAt(starts, offset) {
  return proseWordIndexAt(starts, offset);
}

// Where each entry is mentioned in the book, as word positions of the
// counting rule: entries [{name, aliases}] -> per entry {all, named, told}:
// every mention (name or other name), the mentions by the entry itself, and
// those of `all` in narration (outside dialogue). Sorted, no repeats.
// Family links (`family`, {who, role, of}) add where a link names the entry
// ("Tom's mother") to `all`.
function trackedMentions(text, entries, family) {
  const starts = manuscriptWordStarts(text);
  const told = withoutDialogue(text);
  const list = Array.isArray(entries) ? entries : [];
  const links = familyLinksOf(family);
  const kin = links.length > 0 ? familyMentions(text, links, { names: list.map((e) => e && e.name) }) : {};
  const positions = (pattern, source) => {
    const out = [];
    if (!pattern) return out;
    pattern.lastIndex = 0;
    for (let m = pattern.exec(source); m !== null; m = pattern.exec(source)) {
      if (m[0] === '') {
        pattern.lastIndex++;
        continue;
      }
      const at = wordIndexAt(starts, m.index);
      if (at >= 0 && out[out.length - 1] !== at) out.push(at);
    }
    return out;
  };
  return list.map((e) => {
    const name = e && typeof e.name === 'string' ? e.name : '';
    const all = positions(trackPatternFor(name, e && e.aliases, false), text);
    const named = positions(trackPatternFor(name, null, true), text);
    const byKin = (Object.hasOwn(kin, name) ? kin[name] : []).map((p) => wordIndexAt(starts, p.start)).filter((w) => w >= 0);
    const joined = byKin.length > 0 ? [...new Set([...all, ...byKin])].sort((a, b) => a - b) : all;
    return { all: joined, named, told: positions(trackPatternFor(name, e && e.aliases, false), told) };
  });
}

// Whose thoughts each part of the book tells, the parts given as word ranges
// of the counting rule: per part {thinker: {clear, all}}, or null when the
// checks that read it are not loaded.
function thoughtsByWordRanges(text, ranges, genders) {
  if (!proseFunction('thoughtsBySegment')) return null;
  const starts = manuscriptWordStarts(text);
  const at = (w) => (w < starts.length ? starts[w] : text.length);
  const segments = (Array.isArray(ranges) ? ranges : []).map((r) => ({ start: at(r.start), end: at(r.end) }));
  return thoughtsBySegment(segments, text, { genders });
}
