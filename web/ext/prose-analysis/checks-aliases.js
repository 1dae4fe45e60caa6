'use strict';
// A character's other names: the pattern that finds them, and every place a
// tracked character is named (by name, other name or family link). Names and
// other names are the writer's: each is taken literally, and each name's
// pattern is built on its own, so one bad entry never hides the others.

let ALIAS_ROLES = 'mother|father|mom|mum|mama|mamma|momma|mommy|mummy|dad|daddy|papa|pa|ma|sister|brother|wife|husband|son'
  + '|daughter|grandmother|grandfather|grandma|grandpa|granny|gran|aunt|uncle|cousin|niece|nephew|stepmother|stepfather|master'
  + '|mistress|teacher|mentor|captain|king|queen|prince|princess|lord|lady|boss|commander|general|chief|elder';

// Someone else holds the title after these words ("the new Captain").
const ALIAS_NOT_AFTER = '(?<!(?:^|[^\\p{L}\\p{N}])(?:[Nn]ew|[Nn]ext|[Ii]ncoming|[Ff]uture|[Aa]cting|[Ss]ucceeding)\\s+)';
const ALIAS_EDGE_BEFORE = '(?<![\\p{L}\\p{N}])';
const ALIAS_EDGE_AFTER = '(?![\\p{L}\\p{N}])';
const ALIAS_OWNER = "(?:[Mm]y|[Hh]is|[Hh]er|[Tt]heir|[Oo]ur|[Yy]our|[Tt]he|\\p{Lu}[\\p{L}\\p{M}'\u2019-]*['\u2019]s)\\s+";

// A text taken literally, its spaces matching any white space.
function aliasLiteral(text) {
  return familyLiteral(text).replace(/\s+/g, '\\s+');
}

// A small-letter text whose letters match either case.
function aliasAnyCase(text) {
  return aliasLiteral(text).replace(/\p{L}/gu, (c) => (c.toLowerCase() === c.toUpperCase() ? c : `[${c.toUpperCase()}${c.toLowerCase()}]`));
}

// A pattern source matching any of the other names, whole words. A typed
// leading "the " is taken off and allowed back even with opts.the false.
function aliasPattern(words, opts) {
  const o = opts || {};
  const forms = [];
  for (const raw of Array.isArray(words) ? words : [words]) {
    if (typeof raw !== 'string') continue;
    let word = raw.trim().replace(/\s+/g, ' ');
    const typedThe = /^the\s/i.test(word);
    if (typedThe) word = word.slice(4).trim();
    if (word === '') continue;
    const literal = aliasLiteral(word);
    if (/\p{Lu}/u.test(word)) {
      const the = o.the === false && !typedThe ? '' : '(?:[Tt]he\\s+)?';
      forms.push(`${the}${ALIAS_NOT_AFTER}${literal}`);
    } else {
      const first = word[0];
      const rest = aliasLiteral(word.slice(1));
      const letter = first.toLowerCase() === first.toUpperCase() ? familyLiteral(first) : `[${first.toUpperCase()}${first.toLowerCase()}]`;
      forms.push(`(?:${ALIAS_OWNER})?${ALIAS_NOT_AFTER}${letter}${rest}`);
    }
  }
  if (forms.length === 0) return null;
  return `${ALIAS_EDGE_BEFORE}(?:${forms.join('|')})${ALIAS_EDGE_AFTER}`;
}

const ALIAS_LETTER_BEFORE = /[\p{L}\p{N}]/u;
const ALIAS_NEW_BEFORE = /(?:^|[^\p{L}\p{N}])(?:new|next|incoming|future|acting|succeeding)\s+$/iu;
const ALIAS_THE_BEFORE = /(?:^|[^\p{L}\p{N}])([Tt]he\s+)$/u;
const ALIAS_OWNER_BEFORE = new RegExp(`(?:^|[^\\p{L}\\p{N}])(${ALIAS_OWNER})$`, 'u');

// One name's places: the name as a whole word (letter case kept when it has a
// capital A to Z), and its other names as aliasPattern finds them. The
// search starts at the words themselves and looks at what stands before them
// afterwards, so a long book is read quickly. [{start, end, named}] by start,
// named: found by the name itself.
function aliasPlaces(text, name, aliases) {
  const trimmed = String(name).trim().replace(/\s+/g, ' ');
  if (trimmed === '') return [];
  const capitals = new Map();
  const smalls = [];
  for (const raw of Array.isArray(aliases) ? aliases : []) {
    if (typeof raw !== 'string') continue;
    let word = raw.trim().replace(/\s+/g, ' ');
    const typedThe = /^the\s/i.test(word);
    if (typedThe) word = word.slice(4).trim();
    if (word === '') continue;
    if (/\p{Lu}/u.test(word)) capitals.set(word, typedThe || capitals.get(word) === true);
    else smalls.push(word);
  }
  const longestFirst = (list) => [...list].sort((a, b) => b.length - a.length);
  const own = /[A-Z]/.test(trimmed) ? aliasLiteral(trimmed) : aliasAnyCase(trimmed);
  const capital = longestFirst(capitals.keys()).map(aliasLiteral).join('|');
  const small = longestFirst(smalls).map((w) => {
    const first = w[0];
    const letter = first.toLowerCase() === first.toUpperCase() ? familyLiteral(first) : `[${first.toUpperCase()}${first.toLowerCase()}]`;
    return `${letter}${aliasLiteral(w.slice(1))}`;
  }).join('|');
  let re;
  try {
    re = new RegExp(`(?:(${own})|(${capital || '(?!)'})|(${small || '(?!)'}))${ALIAS_EDGE_AFTER}`, 'gu');
  } catch {
    return [];
  }
  const out = [];
  for (let m = re.exec(text); m !== null; m = re.exec(text)) {
    if (m[0] === '') {
      re.lastIndex++;
      continue;
    }
    const at = m.index;
    if (at > 0 && ALIAS_LETTER_BEFORE.test(text[at - 1])) continue;
    const end = at + m[0].length;
    if (m[1] !== undefined) {
      out.push({ start: at, end, named: true });
      continue;
    }
    const before = text.slice(Math.max(0, at - 40), at);
    if (ALIAS_NEW_BEFORE.test(before)) continue;
    const lead = m[2] !== undefined ? ALIAS_THE_BEFORE.exec(before) : ALIAS_OWNER_BEFORE.exec(before);
    out.push({ start: lead ? at - lead[1].length : at, end, named: false });
  }
  return out;
}

// Every place a tracked character is named: findings of kind word keyed by
// the name, sorted. aliases: name → other names; opts.family: the links. As
// the report's locator it is called (text, opts) and reads opts.names,
// opts.aliases and opts.family.
function mentionFindings(text, names, aliases, opts) {
  if (!Array.isArray(names) && names !== null && typeof names === 'object' && aliases === undefined) {
    return mentionFindings(text, names.names, names.aliases, names);
  }
  const body = typeof text === 'string' ? text : '';
  const o = opts || {};
  const list = (Array.isArray(names) ? names : []).filter((n) => typeof n === 'string' && n.trim() !== '');
  if (body === '' || list.length === 0) return [];
  const otherNames = aliases && typeof aliases === 'object' ? aliases : {};
  const family = familyLinksOf(o.family).length > 0 ? familyMentions(body, o.family, { ...o, names: list }) : {};
  const out = [];
  for (const name of list) {
    const starts = new Set();
    for (const place of aliasPlaces(body, name, Object.hasOwn(otherNames, name) ? otherNames[name] : [])) {
      starts.add(place.start);
      out.push({ start: place.start, end: place.end, kind: 'word', keys: [name] });
    }
    for (const place of family[name] || []) {
      if (!starts.has(place.start)) out.push({ start: place.start, end: place.end, kind: 'word', keys: [name] });
    }
  }
  return out.sort((a, b) => a.start - b.start || a.end - b.end);
}

