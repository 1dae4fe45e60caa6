'use strict';
// The book's places: the place names it uses (placeCandidates), every mention
// of the writer's places (mentionsOf, placeFindings, also the Places card's
// locator), where each chapter or scene is set (placesByPart, with the
// writer's nesting cleaned by placeInside) and the scenery of a stretch of
// text (landscapeOf). Hints, not rules: every rule is a pattern with a
// measured threshold, and a part with no clear place is left without one.

// The where-words before a place name, first letter either case, and the
// words of someone's own place: pieces of the search pattern, which a rules
// file may replace.
let PLACE_WHERE = placeWordsPattern([
  'in', 'at', 'into', 'inside', 'outside', 'through', 'across', 'near', 'beyond', 'around', 'throughout', 'within',
  'toward', 'towards', 'reached', 'entered', 'reaching', 'entering', 'visited', 'visiting', 'left', 'leaving', 'to', 'from',
]);
let PLACE_OWN = [
  'flat', 'house', 'home', 'room', 'apartment', 'office', 'shop', 'farm', 'cottage', 'cabin', 'castle', 'palace', 'tower',
  'study', 'kitchen', 'bedroom', 'estate', 'manor', 'mansion', 'tavern', 'inn', 'camp', 'village', 'garden', 'chambers',
].join('|');
// The where-words that can lead to someone's own place ("in Ada’s flat").
const PLACE_OWN_WHERE = placeWordsPattern(['in', 'at', 'into', 'to', 'from', 'inside', 'outside', 'near']);
let PLACE_NOT = new Set([
  'Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday', 'Sunday',
  'January', 'February', 'March', 'April', 'May', 'June', 'July', 'August', 'September', 'October', 'November', 'December',
  'Christmas', 'Easter', 'God', 'I', 'Mr', 'Mrs', 'Ms', 'Miss', 'Dr', 'Sir', 'Lady', 'Lord', 'Chapter', 'Part', 'Book',
  'English', 'French', 'German',
]);
// A candidate's sightings must be at least this share of all its mentions.
let PLACE_SHARE = 0.25;
// A mention inside dialogue scores this share of its points.
let PLACE_DIALOGUE = 0.25;
let PLACE_LANDS = {
  desert: 'sand dunes heat sands sandy dune desert deserts scorching scorched dust dusty arid barren oasis',
  mountain: 'stone rock peaks stones rocks rocky peak cliff cliffs ledge ledges mountain mountains slope slopes cave caves crag crags summit boulders boulder',
  forest: 'trees leaves branches tree forest forests leaf branch bark moss canopy undergrowth woods trunk trunks foliage glade clearing',
  town: 'streets houses roofs street house alley alleys market square tavern shop shops roof city town lane lanes inn',
  water: 'sea waves shore river lake beach boat ship harbour harbor deck sail',
  moor: 'moor bog heath moors moorland bogs mire heather tor tors',
};
// A place's landscape by a word of its name.
let PLACE_LAND_NAME = {
  mountain: ['mountain', 'mountains', 'mount', 'peak', 'peaks', 'hill', 'hills', 'cliff', 'cliffs'],
  forest: ['forest', 'wood', 'woods', 'grove'],
  desert: ['desert', 'sands', 'wastes', 'dunes'],
  town: ['city', 'town', 'village', 'street', 'square'],
  water: ['lake', 'sea', 'river', 'bay', 'harbour', 'harbor', 'pond'],
  moor: ['moor', 'mire', 'heath', 'tor'],
};
// The commonest function words, left out of the words landscape rates are
// measured against.
let PLACE_PLAIN_WORDS = new Set(('the and was his her that had with for not but you they she him were from have this what all '
  + 'there would could been one their out them when into then about like just did your said back down over only more than even '
  + 'some who its our very how too any can will much other also now still before after through again where here off why way '
  + 'well each those these such own most does being because while upon whom which shall should might must may onto').split(' '));

// Points: a scenery rate that names a landscape, for a place from the parts
// set there and for a part with no place.
const PLACE_LAND_RATE = 3;
const PLACE_GUESS_LAND_RATE = 5;
// A heading is a first line of at most this many words.
const PLACE_HEADING_WORDS = 12;
// How far the phrases before and after a mention are looked for.
const PLACE_PHRASE_REACH = 25;
const PLACE_AFAR_BEFORE_REACH = 80;
const PLACE_AFAR_AFTER_REACH = 25;

// Each landscape word's landscape, made from the lists in use.
const placeLandWords = keptForRules(() => new Map(Object.entries(PLACE_LANDS)
  .flatMap(([land, words]) => String(words).split(/\s+/).filter(Boolean).map((w) => [w.toLowerCase(), land]))));
const PLACE_APOSTROPHE = "['\u2019]";
const PLACE_NOT_WORD = /[\p{L}\p{N}]/u;

// The phrases around a mention, search patterns a rules file may replace:
// going away, being there and leaving (each with an optional "the", right
// before the mention), seen from afar (earlier in its sentence, or just
// after it) and a sentence that looks back.
// A phrase (with an optional "the") that ends right where a mention starts.
function placePhraseBefore(words) {
  return new RegExp(`(?:^|[^\\p{L}\\p{N}'\u2019])(?:${words})\\s+(?:the\\s+)?$`, 'iu');
}
let PLACE_AWAY = placePhraseBefore('to|toward|towards|from|left|leaving|fled|flee|reach|beyond|since|back\\s+(?:in|at|to)'
  + '|(?:journeys?|flight|trip|ride|walk|trek|march|voyage|crossing)\\s+(?:over|across|through|into|in|to|from)');
let PLACE_HERE = placePhraseBefore('in|at|into|inside|within|through|across|over|entered|around|near|above|below|reached|arrived\\s+(?:at|in)');
let PLACE_LEAVE = placePhraseBefore("left|leaving|leave|fled|out\\s+of|away\\s+from|departed");
let PLACE_SEEN = /(?:^|[^\p{L}])(?:see|saw|seen|seeing|spots?|spotted|glimpses?|glimpsed|make\s+out|made\s+out|in\s+front|ahead|behind\s+(?:them|him|her|us|me)|in\s+the\s+distance|on\s+the\s+horizon)(?![\p{L}])/iu;
let PLACE_SEEN_AFTER = /(?:^|[^\p{L}])(?:looms?|loomed|looming|grew|in\s+the\s+distance|on\s+the\s+horizon|ahead|far\s+away|far\s+off|behind)(?![\p{L}])/iu;
let PLACE_BEFORE = /(?:^|[^\p{L}])(?:had|used\s+to)(?![\p{L}])|\p{L}['\u2019]d(?![\p{L}])/iu;

// Words as a pattern piece, each word's first letter either case.
function placeWordsPattern(words) {
  return words.map((w) => `[${w[0].toUpperCase()}${w[0]}]${w.slice(1)}`).join('|');
}

// A capitalised word, which may end in "’s"; a run of one to four of them,
// the later ones after "of" or "of the" when they like.
const PLACE_CAP = `\\p{Lu}[\\p{L}\\p{M}\\-]*(?:${PLACE_APOSTROPHE}s)?`;
const PLACE_RUN = `${PLACE_CAP}(?:\\s+(?:of\\s+(?:the\\s+)?)?${PLACE_CAP}){0,3}`;
// Someone's own place first (group 1 the where-word, 2 the place), then a
// where-word, an optional "the" and a run (3, 4 and 5).
const placeSightingPattern = keptForRules(() => new RegExp(
  `\\b(?:(${PLACE_OWN_WHERE})\\s+(\\p{Lu}[\\p{L}\\p{M}\\-]*${PLACE_APOSTROPHE}s\\s+(?:${PLACE_OWN}))(?![\\p{L}\\p{N}])`
  + `|(${PLACE_WHERE})\\s+(?:(the|The)\\s+)?(${PLACE_RUN})(?![\\p{L}\\p{N}]))`,
  'gu',
));
const PLACE_WEAK_WITHOUT_THE = new Set(['at', 'near', 'around', 'toward', 'towards', 'left', 'leaving']);
const PLACE_ENDS_IN_S = new RegExp(`${PLACE_APOSTROPHE}s$`, 'u');

// A name as a pattern: its words joined by any white space, each apostrophe
// either kind, regular-expression characters taken literally.
function placeNamePattern(name) {
  return String(name).trim().split(/\s+/).map((w) => proseRegExpEscape(w).replace(/['\u2019]/g, PLACE_APOSTROPHE)).join('\\s+');
}

function placeWholeAt(text, start, end) {
  return (start === 0 || !PLACE_NOT_WORD.test(text[start - 1])) && (end >= text.length || !PLACE_NOT_WORD.test(text[end]));
}

// Whole-word matches of a pattern, as written, within [from, to): the
// pattern holds no look-behind (the web view's engine would then run it
// without its compiler), so the letter before is checked here.
function placeWholeMatches(text, re, from = 0, to = text.length, each) {
  re.lastIndex = from;
  for (let m = re.exec(text); m !== null && m.index < to; m = re.exec(text)) {
    const end = m.index + m[0].length;
    if (m[0] === '') {
      re.lastIndex++;
      continue;
    }
    if (end > to || !placeWholeAt(text, m.index, end)) {
      re.lastIndex = m.index + 1;
      continue;
    }
    each(m, end);
  }
}

// Every whole-word mention of a name, as written: [{start, end}].
function mentionsOf(text, name) {
  const found = [];
  if (typeof text !== 'string' || typeof name !== 'string' || name.trim() === '') return found;
  placeWholeMatches(text, new RegExp(placeNamePattern(name), 'gu'), 0, text.length, (m, end) => found.push({ start: m.index, end }));
  return found;
}

function placeCollapse(name) {
  return name.replace(/\s+/g, ' ');
}

// Whether a candidate name is left out: a word that is never a place, a
// tracked person (for the where-word form), too short or all capitals.
function placeNameLeftOut(name, people, own) {
  const first = name.split(' ')[0];
  if (PLACE_NOT.has(first) || PLACE_NOT.has(name)) return true;
  if (!own && (people.has(name) || people.has(first))) return true;
  return name.length < 3 || name === name.toUpperCase();
}

// Where each capitalised word stands, so a name's whole-word mentions are
// counted without a search of the whole text per name.
function placeCapitalIndex(text) {
  const index = new Map();
  const re = /\p{Lu}[\p{L}\p{M}]*/gu;
  for (let m = re.exec(text); m !== null; m = re.exec(text)) {
    if (m.index > 0 && PLACE_NOT_WORD.test(text[m.index - 1])) continue;
    const list = index.get(m[0]);
    if (list === undefined) index.set(m[0], [m.index]);
    else list.push(m.index);
  }
  return index;
}

function placeMentionCount(text, index, name) {
  const first = (name.match(/^[\p{L}\p{M}]+/u) || [''])[0];
  const starts = index.get(first) || [];
  if (first === name) return starts.filter((s) => placeWholeAt(text, s, s + name.length)).length;
  const re = new RegExp(placeNamePattern(name), 'uy');
  let count = 0;
  for (const s of starts) {
    re.lastIndex = s;
    const m = re.exec(text);
    if (m !== null && placeWholeAt(text, s, s + m[0].length)) count++;
  }
  return count;
}

function placeCandidatesOf(text, peopleList) {
  const people = new Set(peopleList);
  const seen = new Map();
  const sightings = placeSightingPattern();
  sightings.lastIndex = 0;
  for (let m = sightings.exec(text); m !== null; m = sightings.exec(text)) {
    const own = m[1] !== undefined;
    const where = own ? m[1] : m[3];
    let name = placeCollapse(own ? m[2] : m[5]);
    if (!own) {
      // "into Ada’s eyes", "on the creature’s back": someone's, not somewhere.
      if (PLACE_ENDS_IN_S.test(name)) {
        if (/^\s+\p{L}/u.test(text.slice(m.index + m[0].length, m.index + m[0].length + 2))) continue;
        name = name.replace(PLACE_ENDS_IN_S, '');
      }
    }
    if (placeNameLeftOut(name, people, own)) continue;
    const lower = where.toLowerCase();
    const weak = !own && (lower === 'to' || lower === 'from' || where[0] !== lower[0]
      || (m[4] === undefined && PLACE_WEAK_WITHOUT_THE.has(lower)));
    const sighting = seen.get(name) || { strong: 0, weak: 0 };
    if (weak) sighting.weak++;
    else sighting.strong++;
    seen.set(name, sighting);
  }
  const index = placeCapitalIndex(text);
  const kept = [];
  for (const [name, { strong, weak }] of seen) {
    const count = strong + weak;
    if (strong === 0 || count < 2) continue;
    if (count < PLACE_SHARE * placeMentionCount(text, index, name)) continue;
    kept.push({ name, count });
  }
  return kept.sort((a, b) => b.count - a.count || (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
}

const placeCandidatesKept = keptAnswers(placeCandidatesOf, (people) => JSON.stringify(people || []), 1);

// The place names the book uses, with how often each is seen as a place:
// [{name, count}], most seen first. Kept for the last text and people; the
// list and its entries are the caller's own.
function placeCandidates(text, people) {
  if (typeof text !== 'string') return [];
  const list = Array.isArray(people) ? people.filter((p) => typeof p === 'string') : [];
  return placeCandidatesKept(text, list).map((c) => ({ ...c }));
}

// One matcher for every name of the places, longest first, each name
// answering for its place.
function placeMatcher(places, also) {
  const owner = new Map();
  for (const place of places || []) {
    if (typeof place !== 'string' || place.trim() === '') continue;
    if (!owner.has(place)) owner.set(place, place);
    const others = also && Object.hasOwn(also, place) && Array.isArray(also[place]) ? also[place] : [];
    for (const other of others) if (typeof other === 'string' && other.trim() !== '' && !owner.has(other)) owner.set(other, place);
  }
  if (owner.size === 0) return null;
  const names = [...owner.keys()].sort((a, b) => b.length - a.length);
  const patterns = names.map(placeNamePattern);
  const byWritten = new Map();
  // A mention's owner: by its words with white space made single.
  for (const name of names) byWritten.set(placeCollapse(name.trim()).replace(/\u2019/g, "'"), owner.get(name));
  return {
    re: new RegExp(patterns.map((p) => `(?:${p})`).join('|'), 'gu'),
    placeOf: (written) => byWritten.get(placeCollapse(written).replace(/\u2019/g, "'")),
  };
}

// The mentions of the places within [from, to): [{start, end, place}], in
// order; a mention inside a longer one goes with the longer.
function placeMentionsIn(text, matcher, from, to) {
  const found = [];
  if (matcher === null) return found;
  placeWholeMatches(text, matcher.re, from, to, (m, end) => {
    const place = matcher.placeOf(m[0]);
    if (place !== undefined) found.push({ start: m.index, end, place });
    matcher.re.lastIndex = end;
  });
  return found;
}

// Every mention of each place and its other names, as findings keyed by the
// place. Also the Places card's locator, called as (text, opts) with
// opts.places and opts.placeAlso.
function placeFindings(text, places, also) {
  if (typeof text !== 'string') return [];
  let names = places;
  let others = also;
  if (!Array.isArray(places) && places !== null && typeof places === 'object') {
    names = places.places;
    others = places.placeAlso;
  }
  if (!Array.isArray(names)) return [];
  return placeMentionsIn(text, placeMatcher(names, others), 0, text.length)
    .map((m) => ({ start: m.start, end: m.end, kind: 'word', keys: [m.place] }));
}

// The writer's nesting (child → parent) kept only where both are tracked,
// a place is never inside itself and no chain goes round in a circle (the
// link that would close one is dropped).
function placeInside(places, given) {
  const tracked = new Set(Array.isArray(places) ? places : []);
  const inside = {};
  if (given === null || typeof given !== 'object') return inside;
  const parentOf = (p) => (Object.hasOwn(inside, p) ? inside[p] : undefined);
  for (const [child, parent] of Object.entries(given)) {
    if (!tracked.has(child) || !tracked.has(parent) || child === parent) continue;
    let up = parent;
    let circle = false;
    for (let steps = 0; up !== undefined && steps <= tracked.size; steps++) {
      if (up === child) {
        circle = true;
        break;
      }
      up = parentOf(up);
    }
    if (!circle) inside[child] = parent;
  }
  return inside;
}

function placeAncestors(inside, place) {
  const out = [];
  for (let up = inside[place]; up !== undefined && !out.includes(up); up = inside[up]) out.push(up);
  return out;
}

// The place every other tracked place lies inside, or null.
function placeWorld(places, inside) {
  if (places.length < 2) return null;
  for (const world of places) {
    if (places.every((p) => p === world || placeAncestors(inside, p).includes(world))) return world;
  }
  return null;
}

// The scenery of a stretch of text: per landscape, its words per 1,000 of
// the text's words (lower-cased, of three letters or more, without
// apostrophes, the commonest function words left out), highest first;
// landscapes it never touches are left out.
function landscapeOf(text) {
  const counts = new Map();
  const landWords = placeLandWords();
  let words = 0;
  const re = /\p{L}+(?:['\u2019]\p{L}+)*/gu;
  for (let m = re.exec(String(text)); m !== null; m = re.exec(text)) {
    const word = m[0].toLowerCase();
    if (word.length < 3 || word.includes("'") || word.includes('\u2019') || PLACE_PLAIN_WORDS.has(word)) continue;
    words++;
    const land = landWords.get(word);
    if (land !== undefined) counts.set(land, (counts.get(land) || 0) + 1);
  }
  if (words === 0) return [];
  const order = Object.keys(PLACE_LANDS);
  return [...counts].map(([land, n]) => [land, (n * 1000) / words])
    .sort((a, b) => b[1] - a[1] || order.indexOf(a[0]) - order.indexOf(b[0]));
}

// The top landscape when it leads clearly: at least `least` per 1,000 and
// `lead` times the second.
function placeClearLandscape(rates, least, lead) {
  if (rates.length === 0 || rates[0][1] < least) return null;
  if (rates.length > 1 && rates[0][1] < lead * rates[1][1]) return null;
  return rates[0][0];
}

function placeLandscapeByName(place) {
  const words = place.toLowerCase().split(/[^\p{L}]+/u);
  for (const [land, names] of Object.entries(PLACE_LAND_NAME)) if (names.some((n) => words.includes(n))) return land;
  return null;
}

// The sentence around a place: where it starts.
function placeSentenceStart(text, at, floor) {
  for (let i = at - 1; i >= floor; i--) {
    const c = text[i];
    if (c === '\n' || ((c === '.' || c === '!' || c === '?') && /\s/.test(text[i + 1] || ' '))) return i + 1;
  }
  return floor;
}

function placeSentenceEnd(text, at, ceiling) {
  for (let i = at; i < ceiling; i++) {
    const c = text[i];
    if (c === '\n' || c === '.' || c === '!' || c === '?') return i + 1;
  }
  return ceiling;
}

function placeInDialogue(ranges, at) {
  let low = 0;
  let high = ranges.length - 1;
  while (low <= high) {
    const mid = (low + high) >> 1;
    if (ranges[mid].end <= at) low = mid + 1;
    else if (ranges[mid].start > at) high = mid - 1;
    else return true;
  }
  return false;
}

// A mention's points and whether it puts the characters there.
function placeScore(text, mention, part, dialogue) {
  const before = text.slice(Math.max(part.start, mention.start - PLACE_PHRASE_REACH), mention.start);
  const spoken = placeInDialogue(dialogue, mention.start);
  const sentenceStart = placeSentenceStart(text, mention.start, part.start);
  const sentence = text.slice(sentenceStart, placeSentenceEnd(text, mention.end, part.end));
  const looksBack = PLACE_BEFORE.test(sentence);
  let points = 1;
  let there = false;
  if (PLACE_AWAY.test(before)) points = 0;
  else if (PLACE_HERE.test(before)) {
    points = 2;
    there = true;
  }
  const earlier = text.slice(Math.max(sentenceStart, mention.start - PLACE_AFAR_BEFORE_REACH), mention.start);
  const after = text.slice(mention.end, Math.min(part.end, mention.end + PLACE_AFAR_AFTER_REACH));
  if (PLACE_SEEN.test(earlier) || PLACE_SEEN_AFTER.test(after)) points = Math.min(points, 0.5);
  if (looksBack) points = Math.min(points, 0.5);
  if (spoken) points *= PLACE_DIALOGUE;
  return { points, there: there && !spoken && !looksBack, leaving: !spoken && PLACE_LEAVE.test(before) };
}

// A part's heading: its first line with words when it has 12 words or fewer
// and the part goes on after it (a part of one short line is all text).
function placeHeading(text, part) {
  let start = part.start;
  while (start < part.end && /\s/.test(text[start])) start++;
  const end = text.indexOf('\n', start);
  if (end < 0 || end >= part.end || !/\S/.test(text.slice(end, part.end))) return null;
  const words = text.slice(start, end).match(/\S+/g) || [];
  return words.length > 0 && words.length <= PLACE_HEADING_WORDS ? { start, end } : null;
}

// The points winner: flat when one place leads clearly, else by the
// writer's nesting.
function placeWinner(points, places, inside, world) {
  const ranked = places.filter((p) => (points.get(p) || 0) > 0).sort((a, b) => points.get(b) - points.get(a));
  if (ranked.length === 0) return null;
  const top = points.get(ranked[0]);
  const second = ranked.length > 1 ? points.get(ranked[1]) : 0;
  if (top >= 2 && top >= 1.5 * second) return ranked[0];
  const total = new Map(places.map((p) => [p, points.get(p) || 0]));
  for (const p of places) {
    for (const up of placeAncestors(inside, p)) if (up !== world) total.set(up, total.get(up) + (points.get(p) || 0));
  }
  const candidates = places.filter((p) => p !== world).sort((a, b) => total.get(b) - total.get(a));
  if (candidates.length === 0) return null;
  const head = candidates[0];
  const line = new Set([head, ...placeAncestors(inside, head)]);
  const below = (p) => placeAncestors(inside, p).includes(head);
  const outside = candidates.filter((p) => !line.has(p) && !below(p)).map((p) => total.get(p));
  const bestOutside = outside.length > 0 ? Math.max(...outside) : 0;
  if (total.get(head) < 3 || total.get(head) < 2 * bestOutside) return null;
  let at = head;
  for (;;) {
    const children = places.filter((p) => inside[p] === at).sort((a, b) => total.get(b) - total.get(a));
    if (children.length === 0) return at;
    const best = total.get(children[0]);
    const sibling = children.length > 1 ? total.get(children[1]) : 0;
    if (best >= 3 && best >= 2 * sibling && best >= 2 * (points.get(at) || 0)) at = children[0];
    else return at;
  }
}

// Each place's landscape: by its name, else from the parts clearly set
// there, else the nearest place it lies inside that has one.
function placeLandscapes(text, places, parts, results, inside) {
  const own = new Map();
  for (const place of places) {
    const byName = placeLandscapeByName(place);
    if (byName !== null) {
      own.set(place, byName);
      continue;
    }
    const set = parts.filter((part, i) => results[i].main === place && results[i].guess === undefined);
    if (set.length === 0) continue;
    const sums = new Map();
    for (const part of set) for (const [land, rate] of landscapeOf(text.slice(part.start, part.end))) sums.set(land, (sums.get(land) || 0) + rate);
    const order = Object.keys(PLACE_LANDS);
    const rates = [...sums].map(([land, sum]) => [land, sum / set.length])
      .sort((a, b) => b[1] - a[1] || order.indexOf(a[0]) - order.indexOf(b[0]));
    const land = placeClearLandscape(rates, PLACE_LAND_RATE, 2);
    if (land !== null) own.set(place, land);
  }
  const lands = new Map();
  for (const place of places) {
    const chain = [place, ...placeAncestors(inside, place)];
    const from = chain.find((p) => own.has(p));
    if (from !== undefined) lands.set(place, own.get(from));
  }
  return lands;
}

// A part with no place yet, set by its scenery: the one place it mentions
// whose landscape is the part's own clear one (never a town).
function placesByLandscape(text, places, parts, results, inside) {
  let lands = null;
  parts.forEach((part, i) => {
    const result = results[i];
    if (result.main !== null || result.set) return;
    const land = placeClearLandscape(landscapeOf(text.slice(part.start, part.end)), PLACE_GUESS_LAND_RATE, 1.5);
    if (land === null || land === 'town') return;
    if (lands === null) lands = placeLandscapes(text, places, parts, results, inside);
    const fits = Object.keys(result.counts).filter((p) => lands.get(p) === land);
    const widest = fits.filter((p) => !placeAncestors(inside, p).some((up) => fits.includes(up)));
    if (widest.length !== 1) return;
    result.main = widest[0];
    result.guess = 'landscape';
    result.landscape = land;
  });
}

// Where each part (a character range {start, end}) is set: per part
// {counts: {place: mentions}, main: place or null, set?, guess?, landscape?}.
// opts: also (place → other names), inside (child → parent), set (part
// index → place or 'none'), guess (chapters only).
function placesByPart(text, places, parts, opts) {
  const o = opts || {};
  const tracked = (Array.isArray(places) ? places : []).filter((p) => typeof p === 'string' && p.trim() !== '');
  const list = Array.isArray(parts) ? parts : [];
  if (typeof text !== 'string') return list.map(() => ({ counts: {}, main: null }));
  const inside = placeInside(tracked, o.inside);
  const world = placeWorld(tracked, inside);
  const matcher = placeMatcher(tracked, o.also);
  const dialogue = dialogueQuotes(text).ranges;
  const setting = o.set && typeof o.set === 'object' ? o.set : {};
  const results = [];
  let lastEnd = null;
  list.forEach((range, i) => {
    const part = { start: Math.max(0, range.start), end: Math.min(text.length, range.end) };
    const mentions = placeMentionsIn(text, matcher, part.start, part.end);
    const heading = placeHeading(text, part);
    const counts = {};
    const points = new Map();
    let headingPlace = null;
    let current = null;
    for (const mention of mentions) {
      counts[mention.place] = (counts[mention.place] || 0) + 1;
      if (heading !== null && mention.start < heading.end && mention.end > heading.start) {
        if (headingPlace === null) headingPlace = mention.place;
        continue;
      }
      const score = placeScore(text, mention, part, dialogue);
      points.set(mention.place, (points.get(mention.place) || 0) + score.points);
      if (score.leaving && mention.place === current) current = null;
      else if (score.there) current = mention.place;
    }
    const result = { counts, main: null };
    const said = Object.hasOwn(setting, i) ? setting[i] : undefined;
    if (said === 'none' || tracked.includes(said)) {
      result.main = said === 'none' ? null : said;
      result.set = true;
    } else if (headingPlace !== null) {
      result.main = headingPlace;
    } else {
      result.main = placeWinner(points, tracked, inside, world);
    }
    if (o.guess && result.main === null && !result.set && lastEnd !== null && counts[lastEnd] > 0) {
      const here = points.get(lastEnd) || 0;
      if (![...points].some(([p, n]) => p !== lastEnd && n > here)) {
        result.main = lastEnd;
        result.guess = 'before';
      }
    }
    lastEnd = result.set ? result.main : current !== null ? current : result.guess === undefined ? result.main : null;
    results.push(result);
  });
  if (o.guess) placesByLandscape(text, tracked, list, results, inside);
  return results;
}
