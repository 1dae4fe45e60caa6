'use strict';
// The character sheets' wider reading of looks: his or her looks wherever
// who's who is sure whose they are, and looks given through the writer's
// other names of a character and the family links that name them ("the
// Captain had a scar", "his father’s dark eyes", "His father leaned in, his
// dark eyes shining").

// Pronoun start → {key, gender} for every his or her who's who is sure of.
function looksSurePronouns(body, cast, o) {
  const sure = new Map();
  for (const a of whoIsWho(body, { cast, chapters: o.chapters, genders: o.genders })) {
    if (a.level === 'sure' && typeof a.who === 'string' && (a.gender === 'm' || a.gender === 'f')) {
      sure.set(a.start, { key: a.who, gender: a.gender });
    }
  }
  return sure;
}

// The places each tracked name's other names and family links name them:
// name → [{start, end}], the name itself left out (its looks are read as a name's).
function looksOtherNamePlaces(body, o) {
  const names = (Array.isArray(o.names) ? o.names : []).filter((n) => typeof n === 'string' && n.trim() !== '');
  const aliases = o.aliases && typeof o.aliases === 'object' ? o.aliases : {};
  const family = familyLinksOf(o.family).length > 0 ? familyMentions(body, o.family, { ...o, names }) : {};
  const places = new Map();
  for (const name of names) {
    const own = Object.hasOwn(aliases, name) && Array.isArray(aliases[name]) ? aliases[name] : [];
    const list = own.length > 0 ? aliasPlaces(body, name, own).filter((p) => !p.named) : [];
    for (const p of family[name] || []) if (!list.some((x) => x.start === p.start)) list.push(p);
    if (list.length > 0) places.set(name, list.sort((a, b) => a.start - b.start));
  }
  return places;
}

// The index of the sentence holding `at` among sorted sentence spans, or -1.
function looksSentenceAt(sentences, at) {
  let lo = 0;
  let hi = sentences.length - 1;
  while (lo <= hi) {
    const mid = (lo + hi) >> 1;
    if (sentences[mid].end <= at) lo = mid + 1;
    else if (sentences[mid].start > at) hi = mid - 1;
    else return mid;
  }
  return -1;
}

// What follows one place of another name: the looks its tails give.
function looksAfterPlace(narration, place) {
  const after = narration.slice(place.end, place.end + 160);
  const out = [];
  for (const [shape, re] of looksPatterns().tails) {
    const m = re.exec(after);
    if (m === null) continue;
    let reads;
    if (shape === 'build') reads = looksBuild(m[2]);
    else if (shape === 'limp') reads = [{ feature: 'other', value: 'limp', base: ['limp'] }];
    else if (shape === 'were') reads = looksWereReads(after, m, m[2], m[3], true) || [];
    else {
      const words = looksWords(m[2]);
      reads = words === null ? [] : looksTake(words, m[3], after.slice(m[0].length), true);
    }
    for (const r of reads) out.push({ ...r, start: place.start, end: place.end + m[0].length });
  }
  return out;
}

// His or her looks later in a sentence another name opens, when no one else
// who could be meant is named there; when the opening words themselves are a
// his or her of the same gender ("His father"), only looks after a comma.
function looksInOpenedSentence(narration, sentence, place, gender, cast) {
  const told = narration.slice(sentence.start, sentence.end);
  const lead = /^[\s"'\u201c\u2018]*/.exec(told)[0].length;
  if (sentence.start + lead !== place.start) return [];
  const raw = looksRawSentence(`1\u0000${told}`);
  if (raw.looks.length === 0) return [];
  const people = looksSentencePeople(told);
  const inPlace = (at) => at + sentence.start >= place.start && at + sentence.start < place.end;
  const named = people.names.filter(({ at }) => !inPlace(at));
  if (looksOtherNamed(cast, named, null, gender, -1)) return [];
  const opening = narration.slice(place.start, place.end);
  const sameLead = new RegExp(`^${gender === 'm' ? '[Hh]is' : '[Hh]er'}\\s`).test(opening);
  const comma = told.indexOf(',', place.end - sentence.start);
  const from = sameLead ? (comma < 0 ? Infinity : comma) : place.end - sentence.start;
  return looksGiven(raw.looks.filter((l) => l.at >= from), null, gender, sentence.start);
}

// Every look given through another name or a family link of a tracked name:
// [{name, feature, value, base, start, end, sentence}].
function looksByOtherNames(body, narration, sentences, cast, o) {
  const places = looksOtherNamePlaces(body, o);
  const chosen = o.genders && typeof o.genders === 'object' ? o.genders : {};
  const out = [];
  for (const [name, list] of places) {
    const first = name.split(/\s+/)[0];
    const g = chosen[name] || chosen[first] || cast.gender(name) || cast.gender(first);
    for (const place of list) {
      const sentence = looksSentenceAt(sentences, place.start);
      if (sentence < 0) continue;
      for (const r of looksAfterPlace(narration, place)) out.push({ name, ...r, sentence });
      if (g !== 'm' && g !== 'f') continue;
      for (const r of looksInOpenedSentence(narration, sentences[sentence], place, g, cast)) out.push({ ...r, name, sentence });
    }
  }
  return out;
}
