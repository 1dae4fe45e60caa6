'use strict';
// Each tracked character's looks for their sheet (eyes, hair, build, marks and
// the rest, with how often and in which chapters each is said, and which the
// continuity check found said two ways), the looks most of a cast shares, and
// the places one look is said (the sheet's chips step through them).

// A group needs this many people described, and this share of them alike.
let LOOKALIKE_LINES = { least: 3, share: 0.75 };
// The sheet's lines in order, and the features each holds (height is on none).
const LOOKS_SHEET_LINES = Object.freeze([
  Object.freeze({ id: 'eyes', title: 'Eyes', features: Object.freeze(['eyes']) }),
  Object.freeze({ id: 'hair', title: 'Hair', features: Object.freeze(['hair', 'length', 'texture']) }),
  Object.freeze({ id: 'build', title: 'Build', features: Object.freeze(['build']) }),
  Object.freeze({ id: 'marks', title: 'Marks', features: Object.freeze(['marks']) }),
  Object.freeze({ id: 'other', title: 'Other', features: Object.freeze(['other', 'hand']) }),
]);

// A look's key: "<name>|<feature>|<value>".
function looksKey(name, feature, value) {
  return `${name}|${feature}|${value}`;
}

// A tracked name as looks are matched to it: full stops out, a leading
// "Mister" as "Mr", white space collapsed.
function looksTrackedForm(tracked) {
  return String(tracked).replace(/\./g, '').replace(/\s+/g, ' ').trim().replace(/^Mister(?= |$)/, 'Mr');
}

// Whether a look's name is the tracked name: the same, or (not exact, and the
// name one word) one of the tracked name's words. "Mr Tom" takes Tom's looks;
// Mr Morel's never go to Mrs Morel.
function looksNameIs(tracked, name, exact) {
  const own = looksTrackedForm(tracked);
  const said = String(name).replace(/\s+/g, ' ').trim();
  if (own === '' || said === '') return false;
  if (own === said) return true;
  return !exact && !said.includes(' ') && own.split(' ').includes(said);
}

// The tracked name a look belongs to: the first whose name it is, or none.
function looksOwner(names, lookName) {
  if (names.length === 0) return lookName;
  const exact = lookName.includes(' ');
  const owner = names.find((tracked) => looksNameIs(tracked, lookName, exact));
  return owner === undefined ? null : owner;
}

// Every look of a character's sheet said in the book, by owner:
// [{owner, look}] in story order.
function characterLookMentions(text, o) {
  const names = (Array.isArray(o.names) ? o.names : []).filter((n) => typeof n === 'string' && n.trim() !== '');
  const looks = looksMentions(text, {
    wide: true, genders: o.genders, chapters: o.chapters, names, aliases: o.aliases, family: o.family,
  });
  const out = [];
  for (const look of looks) {
    const owner = looksOwner(names, look.name);
    if (owner !== null) out.push({ owner, look });
  }
  return out;
}

const LOOKS_COLOUR_FEATURES = new Set(['eyes', 'hair']);

// Name → sheet {lines: [{id, title, values: [{value, feature, base, count,
// key, chapters, slip}]}]}, the lines holding values in sheet order; within
// a line colours first, then the most said. opts: {names, chapters, genders,
// aliases, family}.
function characterLooks(text, opts) {
  const body = typeof text === 'string' ? text : '';
  const o = opts || {};
  const names = (Array.isArray(o.names) ? o.names : []).filter((n) => typeof n === 'string' && n.trim() !== '');
  const chapters = continuityChapters(body, o.chapters);
  const lineOf = new Map(LOOKS_SHEET_LINES.flatMap((line) => line.features.map((f) => [f, line])));
  // owner → line id → value key → entry
  const byOwner = new Map();
  for (const { owner, look } of characterLookMentions(body, o)) {
    const line = lineOf.get(look.feature);
    if (line === undefined) continue;
    if (!byOwner.has(owner)) byOwner.set(owner, new Map());
    const lines = byOwner.get(owner);
    if (!lines.has(line.id)) lines.set(line.id, new Map());
    const values = lines.get(line.id);
    const key = looksKey(owner, look.feature, look.value);
    if (!values.has(key)) {
      values.set(key, { value: look.value, feature: look.feature, base: [...look.base], count: 0, key, chapters: [], slip: false });
    }
    const entry = values.get(key);
    entry.count++;
    const chapter = chapterAt(chapters, look.start);
    if (chapter !== null && !entry.chapters.includes(chapter)) entry.chapters.push(chapter);
  }
  for (const slip of continuityLooksFindings(body, { chapters: o.chapters, genders: o.genders })) {
    const owner = looksOwner(names, slip.name);
    const lines = owner === null ? undefined : byOwner.get(owner);
    const line = lineOf.get(slip.what);
    const values = lines && line ? lines.get(line.id) : undefined;
    if (values) for (const entry of values.values()) if (entry.feature === slip.what) entry.slip = true;
  }
  const sheets = {};
  for (const [owner, lines] of byOwner) {
    sheets[owner] = {
      lines: LOOKS_SHEET_LINES.filter((line) => lines.has(line.id)).map((line) => ({
        id: line.id,
        title: line.title,
        values: [...lines.get(line.id).values()].sort((a, b) => Number(LOOKS_COLOUR_FEATURES.has(b.feature))
          - Number(LOOKS_COLOUR_FEATURES.has(a.feature)) || b.count - a.count),
      })),
    };
  }
  return sheets;
}

// A colour value's base colour: its last word through the wide colour table.
function looksBaseColour(value, table) {
  const words = String(value).toLowerCase().split(/[\s-]+/);
  const last = words[words.length - 1];
  if (Object.hasOwn(table, last)) return table[last][0];
  return last === 'dark' ? LOOKS_WIDE_DARK[0] : null;
}

// One person's looks per feature for comparing with others: {hair, eyes,
// build}, each a set of base values.
function looksForLikeness(sheet) {
  const out = { hair: new Set(), eyes: new Set(), build: new Set() };
  for (const line of sheet && Array.isArray(sheet.lines) ? sheet.lines : []) {
    for (const feature of ['eyes', 'hair']) {
      const first = line.values.find((v) => v.feature === feature);
      if (first === undefined || out[feature].size > 0) continue;
      const base = looksBaseColour(first.value, feature === 'eyes' ? EYE_COLOURS : HAIR_COLOURS);
      if (base !== null) out[feature].add(base);
    }
    for (const v of line.values) if (v.feature === 'build') for (const b of v.base) out.build.add(b);
  }
  return out;
}

// Looks most of the cast, its women or its men share: [{feature, value, who
// ('all', 'f' or 'm'), names, of}] (of: how many of the group are described).
function castLookalikes(sheets, genderOf) {
  const people = Object.entries(sheets && typeof sheets === 'object' ? sheets : {})
    .map(([name, sheet]) => ({ name, looks: looksForLikeness(sheet), gender: typeof genderOf === 'function' ? genderOf(name) : null }));
  const found = [];
  for (const [who, members] of [['all', people], ['f', people.filter((p) => p.gender === 'f')], ['m', people.filter((p) => p.gender === 'm')]]) {
    for (const feature of ['hair', 'eyes', 'build']) {
      const described = members.filter((p) => p.looks[feature].size > 0);
      if (described.length < LOOKALIKE_LINES.least) continue;
      const values = new Set(described.flatMap((p) => [...p.looks[feature]]));
      for (const value of values) {
        const names = described.filter((p) => p.looks[feature].has(value)).map((p) => p.name);
        if (names.length >= LOOKALIKE_LINES.least && names.length >= LOOKALIKE_LINES.share * described.length) {
          found.push({ feature, value, who, names, of: described.length });
        }
      }
    }
  }
  const same = (a, b) => a.feature === b.feature && a.value === b.value;
  return found.filter((f) => (f.who === 'all'
    ? !found.some((g) => g.who !== 'all' && same(f, g) && g.names.length >= f.names.length)
    : !found.some((g) => g.who === 'all' && same(f, g) && g.names.length > f.names.length)));
}

// The places each look is said: findings of kind word keyed by the look's key
// (the sheet chips step through them). opts as characterLooks's.
function looksLocator(text, opts) {
  const body = typeof text === 'string' ? text : '';
  return characterLookMentions(body, opts || {}).map(({ owner, look }) => ({
    start: look.start, end: look.end, kind: 'word', keys: [looksKey(owner, look.feature, look.value)],
  }));
}
