'use strict';
// A character sheet's rules over plain values: family links in words, a
// typed family link, other names added and removed, the colour dot of an
// eye or hair colour, how numbers and the point-of-view share read, the
// longest time away, and the death the book suggests.

const ALIAS_MAX_CHARS = 40;
const ALIASES_KEPT = 20;
const FAMILY_LINKS_KEPT = 200;
const NOT_FAMILY_KEPT = 200;
const NOT_DEATH_KEPT = 20;
const AWAY_SHOWN_FROM = 1000;
const POV_LABELS_LISTED = 4;
const DEATH_SHOW_BEFORE = 10;
const DEATH_SHOW_AFTER = 30;

const LOOKS_DOTS = Object.freeze({
  brown: '#795548', blue: '#42a5f5', green: '#43a047', grey: '#9e9e9e', gray: '#9e9e9e', hazel: '#a1887f', amber: '#ffb300',
  violet: '#7e57c2', blond: '#f3d36b', blonde: '#f3d36b', fair: '#f3d36b', yellow: '#f3d36b', golden: '#e6b422', flaxen: '#eedc82',
  raven: '#212121', black: '#212121', chestnut: '#8d4b2a', mousy: '#a0906e', mousey: '#a0906e', sandy: '#d8b47a', red: '#d84315',
  ginger: '#e8692d', auburn: '#a0412d', copper: '#c46b2f', silver: '#c0c0c0', white: '#f5f5f5', dark: '#4e342e',
});

function sheetLinks(links) {
  return links && typeof links === 'object' ? links : {};
}

// The dot beside an eye or hair colour, by the colour's last word, or null.
function looksDot(value) {
  const words = String(value).toLowerCase().split(/[\s-]+/u).filter(Boolean);
  const last = words[words.length - 1];
  return last !== undefined && Object.hasOwn(LOOKS_DOTS, last) ? LOOKS_DOTS[last] : null;
}

// A family link's key.
function familyKey(link) {
  return `${link.who}|${link.role}|${link.of}`;
}

// The links where the character is either side, in words: as `who`
// "<of>’s <role>", as `of` "<who>’s <inverse>" by the character's gender.
function familyWords(name, links, gender) {
  const out = [];
  for (const link of Array.isArray(sheetLinks(links).family) ? links.family : []) {
    if (!link || typeof link !== 'object') continue;
    if (link.who === name) out.push({ key: familyKey(link), text: `${link.of}\u2019s ${link.role}`, link });
    else if (link.of === name) out.push({ key: familyKey(link), text: `${link.who}\u2019s ${familyInverse(link.role, gender) || link.role}`, link });
  }
  return out;
}

// A typed "<name>’s <family word>" as a link {who: the sheet's character,
// role, of}, or null: the name a tracked name or its first word (any case),
// not the sheet's own, and the word a family word.
function familyFromTyped(typed, sheetName, tracked) {
  const m = /^\s*(.+?)['\u2019]s?\s+(\p{L}+)\s*$/u.exec(String(typed));
  if (!m) return null;
  const role = familyRoleOf(m[2]);
  if (role === null) return null;
  const said = m[1].trim().toLowerCase();
  const of = (Array.isArray(tracked) ? tracked : []).find((n) => !isTrackedWord(n)
    && (n.toLowerCase() === said || n.split(/\s+/u)[0].toLowerCase() === said));
  if (of === undefined || of === sheetName) return null;
  return { who: sheetName, role, of };
}

// The links with an alias added for `name`, or null when it is not taken:
// empty, over 40 characters, the name itself, already there (any case), or
// a 21st.
function linksWithAlias(links, name, typed) {
  const word = String(typeof typed === 'string' ? typed : '').trim().replace(/\s+/gu, ' ');
  const now = aliasesOf(name, links);
  const same = (a, b) => a.toLowerCase() === b.toLowerCase();
  if (word === '' || [...word].length > ALIAS_MAX_CHARS || same(word, name) || now.some((a) => same(a, word))) return null;
  if (now.length >= ALIASES_KEPT) return null;
  const l = sheetLinks(links);
  return { ...l, aliases: { ...(l.aliases || {}), [name]: [...now, word] } };
}

// The links without one alias of `name`; an empty list removes the entry.
function linksWithoutAlias(links, name, alias) {
  const l = sheetLinks(links);
  const left = aliasesOf(name, l).filter((a) => a !== alias);
  const aliases = { ...(l.aliases || {}) };
  if (left.length > 0) aliases[name] = left;
  else delete aliases[name];
  return { ...l, aliases };
}

// The links after a family change: `remove` (a key) taken out, `add` (a
// link) put in unless its key is there, 200 kept; `no` (a key) turned down,
// the last 200 kept.
function changeFamily(links, add, remove, no) {
  const l = sheetLinks(links);
  let family = (Array.isArray(l.family) ? l.family : []).filter((x) => x && familyKey(x) !== remove);
  if (add && !family.some((x) => familyKey(x) === familyKey(add))) family = [...family, add];
  let notFamily = Array.isArray(l.notFamily) ? l.notFamily : [];
  if (no) notFamily = [...notFamily.filter((k) => k !== no), no].slice(-NOT_FAMILY_KEPT);
  return { ...l, family: family.slice(0, FAMILY_LINKS_KEPT), notFamily };
}

// The links with a death sentence turned down for `name` (the last 20 kept), or offered again.
function linksWithNotDeath(links, name, sentence, on) {
  const l = sheetLinks(links);
  const said = cutDeathSentence(sentence);
  const now = (l.notDeath && Array.isArray(l.notDeath[name]) ? l.notDeath[name] : []).filter((s) => cutDeathSentence(s) !== said);
  const list = on ? [...now, said].slice(-NOT_DEATH_KEPT) : now;
  const notDeath = { ...(l.notDeath || {}) };
  if (list.length > 0) notDeath[name] = list;
  else delete notDeath[name];
  return { ...l, notDeath };
}

// A voice number: 0, one decimal under 10, else whole.
function voiceNumber(n) {
  if (typeof n !== 'number' || !Number.isFinite(n) || n === 0) return '0';
  return n < 10 ? n.toFixed(1) : String(Math.round(n));
}

// The "POV ★" line for the shown columns where the character is the point
// of view: {text, title}, or null when never.
function povSheetText(stars, columns) {
  if (stars.length === 0 || columns.length === 0) return null;
  const scenes = columns.filter((c) => c.isScene).length;
  const kind = scenes === columns.length ? 'scenes' : scenes > 0 ? 'parts' : 'chapters';
  const pct = Math.round((100 * stars.length) / columns.length);
  const chapters = [...new Set(stars.map((s) => chapterShort(s.chapter)))];
  const where = chapters.length <= POV_LABELS_LISTED ? `: ${chapters.join(', ')}` : `, in ${chapters.length} chapters`;
  const guesses = stars.filter((s) => s.how === 'mentions').length;
  const guess = guesses === stars.length ? ' (a guess)' : '';
  let title = `${stars.length} of ${columns.length} ${kind}`;
  if (guesses === stars.length) title += '; all by mentions, a guess';
  else if (guesses > 0) title += `; ${guesses} by mentions, a guess`;
  return { text: `${pct}% of the ${kind}${where}${guess}`, title };
}

// The longest stretch between two different columns ending before the death
// column, from 1,000 words: "<n> words at most, in <chapter>" or "… <from> → <to>".
function awayText(gaps, columns, deathCol) {
  let best = null;
  for (const g of gaps) {
    if (g.from === g.to || (deathCol >= 0 && g.to >= deathCol)) continue;
    if (best === null || g.words > best.words) best = g;
  }
  if (best === null || best.words < AWAY_SHOWN_FROM) return null;
  const from = chapterShort(columns[best.from].chapter);
  const to = chapterShort(columns[best.to].chapter);
  const words = `${fmtNum(roundWords(best.words))} words at most`;
  return from === to ? `${words}, in ${from}` : `${words}, ${from} \u2192 ${to}`;
}

// The death the book suggests for `name`: the first place whose sentence is
// not turned down, in the column holding it. places: [{start, end, said}]
// (text offsets); starts: the book's word starts; columns: [{label,
// chapter, isScene, start, end}] in words. {chapter, scene, said, range} or null.
function deathGuessFor(name, data) {
  const d = data || {};
  const turned = new Set((Array.isArray(d.notDeath) ? d.notDeath : []).map(cutDeathSentence));
  const place = (Array.isArray(d.places) ? d.places : []).find((p) => !turned.has(cutDeathSentence(p.said)));
  if (!place || !Array.isArray(d.starts) || !Array.isArray(d.columns)) return null;
  const first = wordIndexAt(d.starts, place.start);
  const last = Math.max(first, wordIndexAt(d.starts, Math.max(place.start, place.end - 1)));
  const col = d.columns.find((c) => first >= c.start && first < c.end);
  if (!col) return null;
  return {
    chapter: col.chapter, scene: col.isScene ? col.label : null, said: place.said,
    range: { start: Math.max(col.start, first - DEATH_SHOW_BEFORE), end: Math.min(col.end, last + 1 + DEATH_SHOW_AFTER) },
  };
}
