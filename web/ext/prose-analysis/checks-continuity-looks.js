'use strict';
// Characters' looks as the narration gives them (eyes, hair, build, marks),
// and the continuity check's looks slips: eyes, hair, hair length, height or
// writing hand that change without the text saying so.

// Colours and the colours each agrees with.
let EYE_COLOURS = {
  brown: ['brown'], blue: ['blue'], green: ['green'], grey: ['grey', 'blue', 'green'], gray: ['grey', 'blue', 'green'],
  hazel: ['hazel', 'brown', 'green'], amber: ['amber', 'brown', 'hazel'], black: ['black', 'brown'], violet: ['violet', 'blue'],
};
let HAIR_COLOURS = {
  black: ['black'], raven: ['black'], blond: ['blond'], blonde: ['blond'], fair: ['blond'], golden: ['blond'], flaxen: ['blond'],
  yellow: ['blond'], brown: ['brown'], chestnut: ['brown', 'auburn'], mousy: ['brown', 'blond'], mousey: ['brown', 'blond'],
  red: ['red'], ginger: ['red'], auburn: ['auburn', 'red', 'brown'], copper: ['red', 'auburn'], grey: ['grey', 'white'],
  gray: ['grey', 'white'], silver: ['grey', 'white'], white: ['white', 'grey'], sandy: ['blond', 'red', 'brown'],
};
// The wide reading (the character sheets) also takes "dark" as a colour.
const LOOKS_WIDE_DARK = ['dark', 'brown', 'black'];
// Words that only shade a colour.
let COLOUR_SHADES = new Set(('dark light pale deep bright ice icy sky steel steely warm clear piercing startling brilliant vivid '
  + 'soft muddy dull rich jet inky dirty strawberry ash platinum honey iron snow snowy pure sea emerald electric faded washed-out '
  + 'smoky cornflower baby golden').split(' '));
let HAIR_TEXTURES = {
  curly: 'curly', curling: 'curly', curled: 'curly', 'tightly-curled': 'curly', coily: 'curly', ringleted: 'curly', wavy: 'wavy',
  straight: 'straight', 'poker-straight': 'straight', 'dead-straight': 'straight', frizzy: 'frizzy', frizzed: 'frizzy',
};
let HAIR_LENGTHS = {
  long: ['long'], 'waist-length': ['long'], short: ['short'], cropped: ['short'], 'close-cropped': ['short'],
  'chin-length': ['short'], 'cropped-short': ['short'], 'shoulder-length': ['long', 'short'],
};
let BUILD_WORDS = {
  tall: ['tall'], short: ['short'], stocky: ['stocky'], slim: ['slim'], slender: ['slim'], thin: ['thin'], skinny: ['thin'],
  wiry: ['thin'], lanky: ['tall', 'thin'], plump: ['plump'], stout: ['plump'], portly: ['plump'], petite: ['short', 'slim'],
  'broad-shouldered': ['broad'], burly: ['broad'], muscular: ['broad'], 'heavy-set': ['broad'], heavyset: ['broad'],
};
let MARK_WORDS = new Set(['scar', 'beard', 'moustache', 'mustache', 'freckles', 'tattoo', 'birthmark', 'goatee', 'sideburns', 'stubble']);
let OTHER_WORDS = new Set(['glasses', 'spectacles', 'limp']);
let LOOKS_ADJECTIVES = new Set(('big large small wide narrow kind cold hard sharp keen sad gentle shrewd thick thin fine straight wild '
  + 'lank wet neat beautiful lovely pretty handsome striking unusual odd old young serious quick calm mild grave soft long short '
  + 'lustrous luminous enormous huge tiny great glorious famous usual familiar intelligent innocent clever patient quiet restless '
  + 'brilliant fierce fiery lively pleasant mischievous expressive').split(' '));
const LOOKS_FEATURE_NAMES = Object.freeze({ eyes: 'eyes', hair: 'hair', length: 'hair length', texture: 'hair texture', height: 'height', hand: 'hand' });

// Words never part of the adjectives before eyes or hair.
const LOOKS_NOT_ADJ = new Set(['his', 'her', 'their', 'its', 'the', 'a', 'an', 'and', 'with', 'of', 'in', 'on', 'at', 'to', 'my', 'your']);
const LOOKS_NOUNS = 'eyes|hair|scars?|beard|moustache|mustache|freckles|tattoo|birthmark|goatee|sideburns|stubble|glasses|spectacles|limp';
const LOOKS_SAME_NOUN = { mustache: 'moustache', spectacles: 'glasses', scars: 'scar' };
const LOOKS_SCAR_PLACES = 'chin|cheek|forehead|neck|lip|jaw|brow|eyebrow|temple|hand|arm|wrist|nose|throat|face|back|shoulder|chest|knee|leg|ear|eye|scalp|head';
// Words that say a look changed, in the look, its sentence or the one before.
let LOOKS_CHANGE = '\\b(?:dyed|dyes?|dyeing|bleach\\w*|tint\\w*|highlights|cuts?|haircut|trimm(?:ed|ing)|shav(?:ed|es|ing|en)|shave|grown|grew|growing|grow|regrown|(?:gone|turned|turning|going)\\s+(?:grey|gray|white)|greying|graying|whitening|now|wig|contacts|lenses|colou?red|colou?ring|hairdresser|barber|salon|years|aged|older|disguis(?:es?|ed))\\b';
// Words earlier in a paragraph that say time has passed.
let LOOKS_TIME_PASSED = '\\b(?:years|aged|older)\\b';
const LOOKS_EYE_NOT_AFTER = /\b(?:into|at|in|on|to|from|met|meet|meeting|held|holding|caught|catching|searched|searching|studied|studying|avoided|avoiding|of)\s+$/i;
const LOOKS_BUILD_SHAPE = 'tall|short|stocky|slim|slender|thin|skinny|lanky|wiry|plump|stout|portly|petite|broad-shouldered|burly|muscular|heavy-set|heavyset|left-handed|right-handed|freckled|bearded|clean-shaven|bald';

const LOOKS_NONE = Object.freeze({ named: Object.freeze([]), looks: Object.freeze([]), opensWith: null });

// Whether a word may stand before eyes or hair.
function looksAdjective(word) {
  const w = String(word).toLowerCase();
  if (LOOKS_NOT_ADJ.has(w)) return false;
  if (Object.hasOwn(EYE_COLOURS, w) || Object.hasOwn(HAIR_COLOURS, w) || COLOUR_SHADES.has(w) || Object.hasOwn(HAIR_LENGTHS, w)
    || Object.hasOwn(HAIR_TEXTURES, w) || LOOKS_ADJECTIVES.has(w) || w === 'dark') return true;
  if (w.includes('-')) return true;
  return /^\p{L}{3,}(?:ed|y|ing|ish|ful|less|ous|ent|ant|ive|ic|ly)$/u.test(w);
}

const looksPatterns = keptForRules(() => {
  const name = `(?:(?:${CONT_TITLE_WORDS})\\.?\\s+)?(${CAST_NAME})`;
  // The fewest words before the noun: "green eyes and a scar" reads as green eyes.
  const adjs = "((?:[a-z][a-z-]*(?:,?\\s+(?:and\\s+)?)){0,4}?)";
  const build = `(?:(?:quite|very|rather|unusually|so|too|fairly|pretty|extremely|tall\\s+and|short\\s+and)\\s+)?(${LOOKS_BUILD_SHAPE})\\b(?!-|\\s+(?:of|for|on|with|enough|to|in|by|at)\\b)`;
  return {
    // What may follow another name of a character ("the Captain", "his
    // father") to give a look, each with the same groups as the name's shapes.
    tails: [
      ['own', new RegExp(`^['\u2019]s\\s+()${adjs}(${LOOKS_NOUNS})\\b`, 'u')],
      ['had', new RegExp(`^\\s+(?:had|has|wore|wears|sported|sports)\\s+(?:an?\\s+)?(?:pair\\s+of\\s+)?()${adjs}(${LOOKS_NOUNS})\\b`, 'u')],
      ['with', new RegExp(`^,?\\s+with\\s+(?:his|her|their|a|an)\\s+()${adjs}(${LOOKS_NOUNS})\\b`, 'u')],
      ['were', new RegExp(`^['\u2019]s\\s+()(eyes|hair)\\s+(?:was|were|is|are)\\s+(?:(?:a|an|now)\\s+)?([a-z][a-z-]*(?:\\s+[a-z][a-z-]*){0,2})`, 'u')],
      ['build', new RegExp(`^\\s+(?:was|is)\\s+()${build}`, 'u')],
      ['limp', new RegExp('^\\s+(?:limped|limps)\\b', 'u')],
    ],
    own: new RegExp(`(?<![\\p{L}])${name}['\u2019]s\\s+${adjs}(${LOOKS_NOUNS})\\b`, 'gu'),
    had: new RegExp(`(?<![\\p{L}])${name}\\s+(?:had|has|wore|wears|sported|sports)\\s+(?:an?\\s+)?(?:pair\\s+of\\s+)?${adjs}(${LOOKS_NOUNS})\\b`, 'gu'),
    with: new RegExp(`(?<![\\p{L}])${name},?\\s+with\\s+(?:his|her|their|a|an)\\s+${adjs}(${LOOKS_NOUNS})\\b`, 'gu'),
    were: new RegExp(`(?<![\\p{L}])${name}['\u2019]s\\s+(eyes|hair)\\s+(?:was|were|is|are)\\s+(?:(?:a|an|now)\\s+)?([a-z][a-z-]*(?:\\s+[a-z][a-z-]*){0,2})`, 'gu'),
    eyed: new RegExp(`(?<![\\p{L}-])([a-z]+(?:-[a-z]+)?)-(eyed|haired)\\s+${name}(?![\\p{L}])`, 'gu'),
    build: new RegExp(`(?<![\\p{L}])${name}\\s+(?:was|is)\\s+${build}`, 'gu'),
    limp: new RegExp(`(?<![\\p{L}])${name}\\s+(?:limped|limps)\\b`, 'gu'),
    opener: new RegExp(`^[\\s"'\u201c\u2018]*${name}(?![\\p{L}'\u2019])`, 'u'),
    pronounLook: new RegExp(`\\b(his|her)\\s+${adjs}(${LOOKS_NOUNS})\\b`, 'gi'),
    dyed: /\b(his|her)\s+hair\s+(?:dyed|coloured|colored|bleached|tinted)\s+([a-z][a-z-]*(?:\s+[a-z][a-z-]*)?)/gi,
    pronounWere: /\b(his|her)\s+(eyes|hair)\s+(?:was|were|is|are)\s+(?:(?:a|an|now)\s+)?([a-z][a-z-]*(?:\s+[a-z][a-z-]*){0,2})/gi,
    opensWith: /^[\s"'\u201c\u2018]*(His|Her)(?![\p{L}])/u,
    unnamedHe: new RegExp(`(?<![\\p{L}])(?:${CONT_NOUNS_HE})(?![\\p{L}])`, 'iu'),
    unnamedShe: new RegExp(`(?<![\\p{L}])(?:${CONT_NOUNS_SHE})(?![\\p{L}])`, 'iu'),
    unnamedAny: new RegExp(`(?<![\\p{L}])(?:${CONT_NOUNS_ANY})(?![\\p{L}])`, 'iu'),
    // A sentence without one of these words gives no look.
    any: new RegExp(`(?:${LOOKS_NOUNS}|limped|limps|eyed|haired|${LOOKS_BUILD_SHAPE})(?![\\p{L}])`, 'iu'),
    change: new RegExp(LOOKS_CHANGE, 'i'),
    timePassed: new RegExp(LOOKS_TIME_PASSED, 'i'),
    names: new RegExp(`(?<![\\p{L}])${name}(?![\\p{L}'\u2019])`, 'gu'),
  };
});

// The colour a run of words says, from its last word back: a hyphenated
// colour of colours and shades, or a colour with an optional shade before it.
// {value, base} or null.
function looksColour(words, table, wide) {
  const colourOf = (w) => (Object.hasOwn(table, w) ? table[w] : wide && w === 'dark' ? LOOKS_WIDE_DARK : null);
  for (let i = words.length - 1; i >= 0; i--) {
    const w = words[i].toLowerCase();
    if (w.includes('-')) {
      const parts = w.split('-');
      const bases = parts.map(colourOf);
      if (bases.some(Boolean) && parts.every((p, k) => bases[k] || COLOUR_SHADES.has(p))) {
        return { value: w, base: [...new Set(bases.filter(Boolean).flat())] };
      }
      continue;
    }
    const base = colourOf(w);
    if (!base) continue;
    if (w === 'dark' && i > 0 && colourOf(words[i - 1].toLowerCase()) === null && !COLOUR_SHADES.has(words[i - 1].toLowerCase())) {
      return { value: w, base };
    }
    const shade = i > 0 && COLOUR_SHADES.has(words[i - 1].toLowerCase()) ? `${words[i - 1].toLowerCase()} ` : '';
    return { value: `${shade}${w}`, base };
  }
  return null;
}

// What a run of adjectives before a noun says: [{feature, value, base}].
function looksTake(words, noun, after, wide) {
  const n = noun.toLowerCase();
  const out = [];
  if (n === 'eyes') {
    const c = looksColour(words, EYE_COLOURS, wide);
    if (c) out.push({ feature: 'eyes', ...c });
  } else if (n === 'hair') {
    const c = looksColour(words, HAIR_COLOURS, wide);
    if (c) out.push({ feature: 'hair', ...c });
    for (const w of words.map((x) => x.toLowerCase())) {
      if (Object.hasOwn(HAIR_LENGTHS, w)) out.push({ feature: 'length', value: w, base: HAIR_LENGTHS[w] });
      if (Object.hasOwn(HAIR_TEXTURES, w)) out.push({ feature: 'texture', value: HAIR_TEXTURES[w], base: [HAIR_TEXTURES[w]] });
    }
  } else {
    let value = Object.hasOwn(LOOKS_SAME_NOUN, n) ? LOOKS_SAME_NOUN[n] : n;
    if (value === 'scar') {
      const where = new RegExp(`^\\s+(?:on|across|over|down|along|above|below|under|beside)\\s+(?:(?:his|her|their|my|the|a|an|one)\\s+)?(?:[a-z]+\\s+)?(${LOOKS_SCAR_PLACES})\\b`, 'i').exec(after);
      if (where) value = `scar (${where[1].toLowerCase()})`;
    }
    out.push({ feature: OTHER_WORDS.has(n) || n === 'spectacles' ? 'other' : 'marks', value, base: [value] });
  }
  return out;
}

// The adjectives of a run, or null when one of them is not an adjective.
function looksWords(run) {
  const words = String(run || '').split(/[\s,]+/).filter((w) => w && w !== 'and');
  return words.every(looksAdjective) ? words : null;
}

// What a build word says: [{feature, value, base}].
function looksBuild(word) {
  const w = word.toLowerCase();
  if (/-handed$/.test(w)) return [{ feature: 'hand', value: w.replace(/-handed$/, ''), base: [w.replace(/-handed$/, '')] }];
  if (w === 'freckled') return [{ feature: 'marks', value: 'freckles', base: ['freckles'] }];
  if (w === 'bearded') return [{ feature: 'marks', value: 'beard', base: ['beard'] }];
  if (w === 'clean-shaven' || w === 'bald') return [{ feature: 'marks', value: w, base: [w] }];
  const out = [{ feature: 'build', value: w, base: BUILD_WORDS[w] || [w] }];
  if (w === 'tall' || w === 'short') out.push({ feature: 'height', value: w, base: [w] });
  return out;
}

// The looks one sentence's text gives before the cast is asked, kept by the
// text: {named: [{word, feature, value, base, start, end}], looks (his or her
// looks: [{pronoun, reads}]), opensWith ('his', 'her' or null)}.
const looksRawSentence = paragraphMemo((key) => {
  const wide = key[0] === '1';
  const told = key.slice(2);
  const p = looksPatterns();
  if (!p.any.test(told)) return LOOKS_NONE;
  const out = [];
  const add = (m, word, reads) => {
    for (const r of reads) out.push({ word, ...r, start: m.index, end: m.index + m[0].length });
  };
  const adjShapes = [p.own, p.had, p.with];
  for (const re of adjShapes) {
    re.lastIndex = 0;
    for (let m = re.exec(told); m !== null; m = re.exec(told)) {
      const words = looksWords(m[2]);
      if (words === null) continue;
      add(m, m[1], looksTake(words, m[3], told.slice(m.index + m[0].length), wide));
    }
  }
  p.were.lastIndex = 0;
  for (let m = p.were.exec(told); m !== null; m = p.were.exec(told)) {
    const reads = looksWereReads(told, m, m[2], m[3], wide);
    if (reads !== null) add(m, m[1], reads);
  }
  p.eyed.lastIndex = 0;
  for (let m = p.eyed.exec(told); m !== null; m = p.eyed.exec(told)) {
    add(m, m[3], looksTake([m[1]], m[2] === 'eyed' ? 'eyes' : 'hair', '', wide));
  }
  p.build.lastIndex = 0;
  for (let m = p.build.exec(told); m !== null; m = p.build.exec(told)) add(m, m[1], looksBuild(m[2]));
  p.limp.lastIndex = 0;
  for (let m = p.limp.exec(told); m !== null; m = p.limp.exec(told)) add(m, m[1], [{ feature: 'other', value: 'limp', base: ['limp'] }]);
  const looks = [];
  const lookOf = (m, pronoun, reads) => {
    if (reads.length > 0) looks.push({ pronoun: pronoun.toLowerCase(), at: m.index, reads: reads.map((r) => ({ ...r, start: m.index, end: m.index + m[0].length })) });
  };
  p.pronounLook.lastIndex = 0;
  for (let m = p.pronounLook.exec(told); m !== null; m = p.pronounLook.exec(told)) {
    if (m[3].toLowerCase() === 'eyes' && LOOKS_EYE_NOT_AFTER.test(told.slice(0, m.index))) continue;
    const words = looksWords(m[2]);
    if (words !== null) lookOf(m, m[1], looksTake(words, m[3], told.slice(m.index + m[0].length), wide));
  }
  if (wide) {
    p.pronounWere.lastIndex = 0;
    for (let m = p.pronounWere.exec(told); m !== null; m = p.pronounWere.exec(told)) {
      const reads = looksWereReads(told, m, m[2], m[3], wide);
      if (reads !== null) lookOf(m, m[1], reads);
    }
  }
  if (p.change.test(told)) {
    p.dyed.lastIndex = 0;
    for (let m = p.dyed.exec(told); m !== null; m = p.dyed.exec(told)) lookOf(m, m[1], looksTake(m[2].split(/\s+/), 'hair', '', wide));
  }
  const opens = p.opensWith.exec(told);
  return { named: out, looks, opensWith: opens === null ? null : opens[1].toLowerCase() };
});

// "… eyes/hair was/were <up to three words>": the colour said, or null when
// none is, or when the words go on with with, from, in, under or after
// ("blue with cold").
function looksWereReads(told, m, noun, run, wide) {
  const words = run.split(/\s+/);
  const table = noun.toLowerCase() === 'eyes' ? EYE_COLOURS : HAIR_COLOURS;
  let last = -1;
  words.forEach((w, i) => {
    if (Object.hasOwn(table, w.toLowerCase()) || w.split('-').some((x) => Object.hasOwn(table, x))) last = i;
  });
  if (last < 0) return null;
  const next = last + 1 < words.length ? words[last + 1] : (/^\s+(\p{L}+)/u.exec(told.slice(m.index + m[0].length)) || [])[1];
  if (next && /^(?:with|from|in|under|after)$/i.test(next)) return null;
  return looksTake(words.slice(0, last + 1), noun, '', wide);
}

// Who a sentence names and mentions, kept by its text: {opener (the name
// opening it, or null), names ([{word, at}]), unnamed ({m, f}: an unnamed man
// or woman mentioned; a stranger or a child counts as both)}.
const looksSentencePeople = paragraphMemo((told) => {
  const p = looksPatterns();
  const opener = p.opener.exec(told);
  const openerAt = opener === null ? -1 : opener.index + opener[0].length - opener[1].length;
  const names = [];
  p.names.lastIndex = 0;
  for (let m = p.names.exec(told); m !== null; m = p.names.exec(told)) names.push({ word: m[1], at: m.index + m[0].length - m[1].length });
  const any = p.unnamedAny.test(told);
  return {
    opener: opener === null ? null : { word: opener[1], at: openerAt },
    names,
    unnamed: { m: any || p.unnamedHe.test(told), f: any || p.unnamedShe.test(told) },
  };
});

// The cast key and gender of a name word, or null when it is no one.
function looksPerson(cast, word) {
  if (!cast.isName(word)) return null;
  const key = cast.keyOf(word, '');
  return key === null ? null : { key, gender: cast.gender(key) };
}

// Whether someone other than `key` who could be meant (of `gender`, or of
// unknown gender) is named among a sentence's names, leaving out the place `skip`.
function looksOtherNamed(cast, names, key, gender, skip) {
  return names.some(({ word, at }) => {
    if (at === skip || !cast.isName(word)) return false;
    const k = cast.keyOf(word, '');
    if (k === key) return false;
    const g = k === null ? null : cast.gender(k);
    return g === gender || g === null || g === 'x';
  });
}

// His or her looks given to `word`: the reads whose pronoun fits its gender.
function looksGiven(looks, word, gender, at) {
  const out = [];
  for (const look of looks) {
    if ((look.pronoun === 'his' ? 'm' : 'f') !== gender) continue;
    for (const r of look.reads) out.push({ word, ...r, start: r.start + at, end: r.end + at });
  }
  return out;
}

// The looks one sentence gives: [{word, feature, value, base, start, end}].
// His or her looks belong to the name opening the sentence when the pronoun
// fits its gender and no one else who could be meant is named there; in a
// sentence His or Her opens, to the name opening the sentence before in the
// same paragraph on the same terms, with no unnamed man or woman who could be
// meant in either. The looks left are handed to `rest` (the wide reading).
function looksInSentence(told, at, cast, wide, before, rest) {
  const raw = looksRawSentence(`${wide ? 1 : 0}\u0000${told}`);
  const out = raw.named.map((r) => ({ ...r, start: r.start + at, end: r.end + at }));
  if (raw.looks.length === 0) return out;
  const people = looksSentencePeople(told);
  const o = people.opener;
  const subject = o === null ? null : looksPerson(cast, o.word);
  if (subject !== null) {
    if (!looksOtherNamed(cast, people.names, subject.key, subject.gender, o.at)) {
      out.push(...looksGiven(raw.looks, o.word, subject.gender, at));
      return out;
    }
  } else if (raw.opensWith !== null && before !== '') {
    const earlier = looksSentencePeople(before);
    const e = earlier.opener;
    const named = e === null ? null : looksPerson(cast, e.word);
    const gender = raw.opensWith === 'his' ? 'm' : 'f';
    if (named !== null && named.gender === gender && !earlier.unnamed[gender] && !people.unnamed[gender]
      && !looksOtherNamed(cast, earlier.names, named.key, gender, e.at) && !looksOtherNamed(cast, people.names, named.key, gender, -1)) {
      out.push(...looksGiven(raw.looks, e.word, gender, at));
      return out;
    }
  }
  if (rest) rest(raw.looks, at);
  return out;
}

// Every look the narration gives a named character, in story order:
// [{name, feature, value, base, start, end, changed, mixed}]. opts: {wide,
// genders, chapters, names, aliases, family}; the wide reading (the character
// sheets) also takes "dark" as a colour, his or her looks where who's who is
// sure of the person, and looks given through the writer's other names and
// family links of the tracked names.
function looksMentions(text, opts) {
  const o = opts || {};
  const wide = Boolean(o.wide);
  const body = typeof text === 'string' ? text : '';
  const narration = withoutDialogue(body);
  const cast = continuityCast(body, narration, o.genders);
  const sentences = sentenceSpans(narration);
  const p = looksPatterns();
  const out = [];
  const seen = new Set();
  const note = (name, r, s, before) => {
    const id = `${name}|${r.feature}|${r.value}|${r.end}`;
    if (seen.has(id)) return;
    seen.add(id);
    const told = narration.slice(s.start, s.end);
    const earlier = narration.slice(s.paragraph, s.start);
    const changed = p.change.test(told) || p.change.test(before) || p.timePassed.test(earlier);
    out.push({ name, feature: r.feature, value: r.value, base: r.base, start: r.start, end: r.end, changed, mixed: cast.mixed(name) });
  };
  const sure = wide ? looksSurePronouns(body, cast, o) : null;
  sentences.forEach((s, i) => {
    const told = narration.slice(s.start, s.end);
    const before = i > 0 && sentences[i - 1].paragraph === s.paragraph ? narration.slice(sentences[i - 1].start, sentences[i - 1].end) : '';
    const rest = sure === null ? null : (looks, at) => {
      for (const look of looks) {
        const who = sure.get(look.at + at);
        if (who === undefined || who.gender !== (look.pronoun === 'his' ? 'm' : 'f')) continue;
        for (const r of look.reads) note(who.key, { ...r, start: r.start + at, end: r.end + at }, s, before);
      }
    };
    for (const r of looksInSentence(told, s.start, cast, wide, before, rest)) {
      if (castStopName(r.word) || !cast.isName(r.word)) continue;
      const name = cast.keyOf(r.word, '');
      if (name !== null) note(name, r, s, before);
    }
  });
  if (wide) {
    for (const r of looksByOtherNames(body, narration, sentences, cast, o)) {
      const s = sentences[r.sentence];
      const before = r.sentence > 0 && sentences[r.sentence - 1].paragraph === s.paragraph
        ? narration.slice(sentences[r.sentence - 1].start, sentences[r.sentence - 1].end) : '';
      note(r.name, r, s, before);
    }
  }
  return out.sort((a, b) => a.start - b.start);
}

// Whether two looks agree: their bases share a value.
function looksAgree(a, b) {
  return a.base.some((x) => b.base.includes(x));
}

// The looks slips: per name and feature among eyes, hair, length, height and
// hand, every mention that disagrees with the usual. opts: {chapters, genders}.
function continuityLooksFindings(text, opts) {
  const o = opts || {};
  const body = typeof text === 'string' ? text : '';
  const chapters = continuityChapters(body, o.chapters);
  const groups = new Map();
  for (const m of looksMentions(body, { genders: o.genders })) {
    if (!Object.hasOwn(LOOKS_FEATURE_NAMES, m.feature) || m.feature === 'texture') continue;
    const key = `looks:${m.name}:${m.feature}`;
    if (!groups.has(key)) groups.set(key, []);
    groups.get(key).push(m);
  }
  const found = [];
  for (const [key, list] of groups) {
    const slips = [];
    if (list.some((m) => m.changed)) {
      let usual = list[0];
      for (const m of list.slice(1)) {
        if (looksAgree(usual, m)) continue;
        if (m.changed) usual = m;
        else slips.push([usual, m]);
      }
    } else {
      const counts = list.map((m) => list.filter((x) => looksAgree(x, m)).length);
      const most = Math.max(...counts);
      const usual = list[counts.indexOf(most)];
      for (const m of list) if (!looksAgree(usual, m)) slips.push([usual, m]);
    }
    for (const [usual, m] of slips) {
      const featureName = LOOKS_FEATURE_NAMES[m.feature];
      const was = chapterAt(chapters, usual.start);
      const now = chapterAt(chapters, m.start);
      const note = was !== null && now !== null && was !== now
        ? `${m.name}\u2019s ${featureName}: ${usual.value} in ${was}, ${m.value} in ${now}. Was this meant to change?`
        : `${m.name}\u2019s ${featureName}: ${usual.value} earlier, ${m.value} here. Was this meant to change?`;
      found.push({
        start: m.start, end: m.end, kind: 'word', keys: [key], note,
        label: `${m.name}\u2019s ${featureName}: ${usual.value}, ${m.value}`, name: m.name, what: m.feature, value: m.value,
      });
    }
  }
  return found.sort((a, b) => a.start - b.start);
}
