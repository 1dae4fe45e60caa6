'use strict';
// What the book itself says of its people's other names and family links,
// offered on the character sheets for the writer to add: "her captain, Ardo"
// (twice), "She was known as Red", "my mother is called Bess" in a line Tom
// says, "Tom’s sister, Anna". Nothing here is added by itself.

// A tracked name's first word as the text writes it.
const LINK_NAME = "[A-Z\u00c0-\u00de][\\p{L}'\u2019-]*";
const LINK_POSS = "(?:[Mm]y|[Hh]is|[Hh]er|[Tt]heir|[Oo]ur|[Yy]our|[A-Z\u00c0-\u00de][\\p{L}-]*['\u2019]s)";
// Words that never stand for another name ("known as the Duke" is no name).
const LINK_NOT_OTHER = new Set(['The', 'A', 'An', 'Mr', 'Mrs', 'Ms', 'Miss', 'Dr', 'Sir', 'Lady', 'Lord']);
// The roles of each gender, for placing a he or she.
const LINK_ROLES_SHE = new Set(['mother', 'sister', 'wife', 'daughter', 'grandmother', 'aunt', 'niece', 'stepmother',
  'stepdaughter', 'granddaughter']);
const LINK_ROLES_HE = new Set(['father', 'brother', 'husband', 'son', 'grandfather', 'uncle', 'nephew', 'stepfather', 'stepson',
  'grandson']);

// The patterns made from the lists in use.
const linkPatterns = keptForRules(() => {
  // An other-name role may be written as a title ("their Captain").
  const alias = ALIAS_ROLES.replace(/(^|\|)([a-z])/g, (m, bar, c) => `${bar}[${c.toUpperCase()}${c}]`);
  const family = familyWordsPattern();
  const tail = '(?![\\p{L}\\p{N}])';
  return {
    aliasSure: new RegExp(`(?<![\\p{L}])${LINK_POSS}\\s+(${alias})\\s+(?:is|was|had\\s+been)\\s+(?:(?:called|named)\\s+)?(${LINK_NAME})${tail}`, 'gu'),
    aliasApposed: new RegExp(`(?<![\\p{L}])${LINK_POSS}\\s+(${alias})\\s*[,\u2014\u2013]?\\s*(${LINK_NAME})${tail}`, 'gu'),
    aliasNamed: new RegExp(`(?<![\\p{L}])(${LINK_NAME}),\\s+${LINK_POSS}\\s+(${alias})${tail}`, 'gu'),
    knownAs: new RegExp(`(?<![\\p{L}])(He|She|${LINK_NAME})\\s+(?:was|is|had\\s+been|has\\s+been)\\s+(?:(?:also|once|always)\\s+)?`
      + `(?:known\\s+(?:to\\s+[\\p{L}'\u2019-]+\\s+)?as|called|named|nicknamed)\\s+(${LINK_NAME})${tail}`, 'gu'),
    placing: new RegExp(`(?<![\\p{L}])(?:(?:[Mm]y|[Yy]our|[Hh]is|[Hh]er|[Tt]heir|[Oo]ur)\\s+(${family})|(${LINK_NAME}))${tail}`, 'gu'),
    myRoleIs: new RegExp(`(?<![\\p{L}])[Mm]y\\s+(${family})\\s+(?:is|was)\\s+(?:(?:called|named)\\s+)?(${LINK_NAME})${tail}`, 'gu'),
    isMyRole: new RegExp(`(?<![\\p{L}])(${LINK_NAME})\\s+(?:is|was)\\s+my\\s+(${family})${tail}`, 'gu'),
    ownersRole: new RegExp(`(?<![\\p{L}])(${LINK_NAME})['\u2019]s\\s+(${family})(?:,\\s+|\\s+(?:is|was)\\s+)(${LINK_NAME})${tail}`, 'gu'),
    roleOfOwner: new RegExp(`(?<![\\p{L}])(${LINK_NAME}),\\s+(${LINK_NAME})['\u2019]s\\s+(${family})${tail}`, 'gu'),
    // Set off by a comma, the name must close its phrase: "his son, Emma,
    // and Harriet" is a list and "her sister, Elinor was" a new clause.
    pronounRole: new RegExp(`(?<![\\p{L}])(?:[Hh]is|[Hh]er) (${family})(?: |, (?=${LINK_NAME}(?:[.;!?—)]|,(?! (?:and|or|but|nor) ))))(${LINK_NAME})${tail}`, 'gu'),
  };
});

// Tracked names by their first word; a first word two names share is no one's.
function linkFirstWords(names) {
  const list = Array.isArray(names) ? names : names && typeof names === 'object' ? Object.keys(names) : [];
  const byWord = new Map();
  for (const name of list) {
    if (typeof name !== 'string' || name.trim() === '') continue;
    const first = name.trim().split(/\s+/)[0];
    byWord.set(first, byWord.has(first) && byWord.get(first) !== name ? null : name);
  }
  return (word) => {
    const name = byWord.get(String(word).replace(/['\u2019]s$/, ''));
    return name === undefined ? null : name;
  };
}

// Every match of a global pattern, overlapping starts allowed.
function linkMatches(pattern, text, work) {
  pattern.lastIndex = 0;
  for (let m = pattern.exec(text); m !== null; m = pattern.exec(text)) {
    pattern.lastIndex = m.index + 1;
    work(m);
  }
}

// Where a group of a match starts (its text found after the match's start).
function linkGroupStart(m, group) {
  return m.index + m[0].lastIndexOf(m[group]);
}

// A tracked person's gender: the writer's, else the book's.
function linkGenderOf(text, genders) {
  const chosen = genders && typeof genders === 'object' ? genders : {};
  let cast = null;
  return (name) => {
    const first = name.split(/\s+/)[0];
    for (const key of [name, first]) {
      if (chosen[key] === 'm' || chosen[key] === 'f' || chosen[key] === 'x') return chosen[key];
    }
    if (cast === null) cast = continuityCast(text, withoutDialogue(text), chosen);
    return cast.gender(name) || cast.gender(first);
  };
}

// Where a he or she's search for the one named last starts: the quote's start
// inside a quote, else the paragraph's.
function linkSearchStart(text, quotes, at) {
  const q = familyQuoteAt(quotes, at);
  if (q >= 0) return quotes[q].start;
  return text.lastIndexOf('\n', at - 1) + 1;
}

// Who a he or she at `at` is: the nearest candidate before it decides, even
// when it cannot be placed.
function linkPlacePronoun(text, at, pronoun, context) {
  const { quotes, nameOf, genderOf, links } = context;
  const gender = pronoun === 'He' ? 'm' : 'f';
  const from = linkSearchStart(text, quotes, at);
  const stretch = text.slice(from, at);
  let nearest = null;
  linkMatches(linkPatterns().placing, stretch, (m) => {
    if (m[1] !== undefined) nearest = { role: familyRoleOf(m[1]) };
    else if (nameOf(m[2]) !== null) nearest = { name: nameOf(m[2]) };
  });
  if (nearest === null) return null;
  if (nearest.name !== undefined) return genderOf(nearest.name) === gender ? nearest.name : null;
  const fits = gender === 'f' ? LINK_ROLES_SHE.has(nearest.role) : LINK_ROLES_HE.has(nearest.role);
  if (!fits) return null;
  const whos = new Set(links.filter((l) => l.role === nearest.role).map((l) => l.who));
  if (whos.size !== 1) return null;
  const [who] = whos;
  return nameOf(who.split(/\s+/)[0]) === who ? who : null;
}

// Name → other names the book gives, [{word, start, end}]. opts: {genders, family}.
function aliasSuggestions(text, names, opts) {
  const body = typeof text === 'string' ? text : '';
  const o = opts || {};
  const nameOf = linkFirstWords(names);
  const patterns = linkPatterns();
  // "<name>\u0000<word>" → {name, word, start, end, count, sure}.
  const seen = new Map();
  const note = (name, word, start, sure) => {
    if (name === null) return;
    const key = `${name}\u0000${word}`;
    const entry = seen.get(key);
    if (entry) {
      entry.count++;
      entry.sure = entry.sure || sure;
    } else {
      seen.set(key, { name, word, start, end: start + word.length, count: 1, sure });
    }
  };
  const role = (m, group, nameGroup, sure) => {
    const word = m[group].toLowerCase();
    if (familyRoleOf(word) !== null) return;
    note(nameOf(m[nameGroup]), word, linkGroupStart(m, group), sure);
  };
  linkMatches(patterns.aliasSure, body, (m) => role(m, 1, 2, true));
  linkMatches(patterns.aliasApposed, body, (m) => role(m, 1, 2, false));
  linkMatches(patterns.aliasNamed, body, (m) => role(m, 2, 1, false));
  const context = {
    quotes: dialogueQuotes(body).ranges,
    nameOf,
    genderOf: linkGenderOf(body, o.genders),
    links: familyLinksOf(o.family),
  };
  linkMatches(patterns.knownAs, body, (m) => {
    const other = m[2];
    if (LINK_NOT_OTHER.has(other) || nameOf(other) !== null) return;
    const name = m[1] === 'He' || m[1] === 'She' ? linkPlacePronoun(body, m.index, m[1], context) : nameOf(m[1]);
    note(name, other, linkGroupStart(m, 2), true);
  });
  // Per word, among the sure ones and those seen twice: the sure one, then
  // the most seen, then the first.
  const best = new Map();
  for (const entry of seen.values()) {
    if (!entry.sure && entry.count < 2) continue;
    const held = best.get(entry.word);
    const better = !held || (entry.sure !== held.sure ? entry.sure
      : entry.count !== held.count ? entry.count > held.count : entry.start < held.start);
    if (better) best.set(entry.word, entry);
  }
  const out = {};
  for (const { name, word, start, end } of [...best.values()].sort((a, b) => a.start - b.start)) {
    (out[name] ||= []).push({ word, start, end });
  }
  return out;
}

// Family links the book states, [{who, role, of, start, end}] by place: the
// first per (who, of) pair. opts: {genders, chapters, family, said, notSaid, narrator}.
function familySuggestions(text, names, opts) {
  const body = typeof text === 'string' ? text : '';
  const o = opts || {};
  const nameOf = linkFirstWords(names);
  const patterns = linkPatterns();
  const found = [];
  const add = (who, roleWord, of, m) => {
    const role = familyRoleOf(roleWord);
    if (who === null || of === null || role === null || who === of) return;
    found.push({ who, role, of, start: m.index, end: m.index + m[0].length });
  };
  const tracked = Array.isArray(names) ? names : names && typeof names === 'object' ? Object.keys(names) : [];
  const spoken = dialogueSpeakers(body, speakerWho(tracked), o);
  // In a line: "my mother is Bess" and "Bess is my mother" said by Tom.
  spoken.quotes.forEach((q, i) => {
    const line = body.slice(q.start, q.end);
    const speaker = spoken.speaker(i);
    if (typeof speaker !== 'string') return;
    const shifted = (m) => ({ index: m.index + q.start, 0: m[0] });
    linkMatches(patterns.myRoleIs, line, (m) => add(nameOf(m[2]), m[1], speaker, shifted(m)));
    linkMatches(patterns.isMyRole, line, (m) => add(nameOf(m[1]), m[2], speaker, shifted(m)));
  });
  // Anywhere: "Tom’s sister, Anna", "Tom’s sister was Anna", "Anna, Tom’s sister".
  linkMatches(patterns.ownersRole, body, (m) => add(nameOf(m[3]), m[2], nameOf(m[1]), m));
  linkMatches(patterns.roleOfOwner, body, (m) => add(nameOf(m[1]), m[3], nameOf(m[2]), m));
  // In the narration: "his sister, Anna" where his is Tom.
  linkMatches(patterns.pronounRole, withoutDialogue(body), (m) => {
    const a = spoken.whoAt.get(m.index);
    if (a) add(nameOf(m[2]), m[1], a.who, m);
  });
  found.sort((a, b) => a.start - b.start);
  const pairs = new Set();
  return found.filter((link) => {
    const pair = `${link.who}\u0000${link.of}`;
    if (pairs.has(pair)) return false;
    pairs.add(pair);
    return true;
  });
}
