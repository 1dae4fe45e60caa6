'use strict';
// The per-document record: its key, every field with its kind and how it is
// cleaned when read, the stored caches' type templates, and the cleaning of a
// backup's records. Pure functions; stored data may hold anything.

const GOAL_MAX = 10000000;
const DAY_RE = /^\d{4}-\d{2}-\d{2}$/;
const TICK_CODE = /^[0-9a-z]{1,8}$/;
const TICKS_GONE_MAX = 2000;
const FULL_LIGHTS = Object.freeze(['green', 'orange', 'red']);
const MS_LIGHTS = Object.freeze(['green', 'orange', 'red', 'none']);
// Each marker field with its type; every one may also be null.
const MARKER_PARTS = Object.freeze({
  id: 'string', type: 'string', label: 'string', source: 'string', fa: 'string', fb: 'string',
  date: 'day', toEnd: 'boolean', wordCount: 'number',
});
// The day maps a backup may bring, with the values each may hold.
const IMPORT_DAY_MAPS = Object.freeze({
  history: 'number', historyAt: 'number', editHistory: 'number', reviseHistory: 'number',
  writeActivityHistory: 'number or boolean', editActivityHistory: 'number or boolean',
});

const DSTATE_GOAL_DEFAULTS = Object.freeze({ dailyGoal: 1000, totalWordGoal: 80000, finalGoal: 1000 });
// Every record with a day from here on was counted under the current word rule.
const DSTATE_RULE_V2_FROM = '2026-10-01';
const DSTATE_TICK_PASSES = ['1', '2', '3', '4', '5'];
const DSTATE_BASELINE_PASSES = ['2', '3', '4', '5'];
const DSTATE_STRUCTURE_IDS = Object.freeze(['threeActs', 'saveTheCat', 'heroJourney', 'storyCircle']);
const DSTATE_LINE_CODE = /^[0-9a-z]{1,13}$/;
const DSTATE_ROLE = /^[a-z-]{2,20}$/;
const DSTATE_PART_CODE = /^[a-z]{2}$/;

// ---- small pieces shared by the functions below ----

function dstateIsObject(v) {
  return v !== null && typeof v === 'object' && !Array.isArray(v);
}

function dstateIsNum(v) {
  return typeof v === 'number' && Number.isFinite(v);
}

function dstateIsDay(v) {
  return typeof v === 'string' && DAY_RE.test(v);
}

function dstateNonBlank(v) {
  return typeof v === 'string' && v.trim() !== '';
}

// Lengths and cuts count characters, so a cut never splits one in two.
function dstateChars(text) {
  return text.length <= 1 ? text.length : Array.from(text).length;
}

function dstateCut(text, max) {
  return text.length <= max ? text : Array.from(text).slice(0, max).join('');
}

function dstateName(v, max) {
  return dstateNonBlank(v) && dstateChars(v) <= max;
}

// A stored object's keys, less "__proto__": a record from a file or another
// computer may carry it, and copied over by assignment it would become the
// copy's prototype.
function dstateKeys(obj) {
  return Object.keys(obj).filter((k) => k !== '__proto__');
}

// A stored value as a new one, the same to the bottom but for "__proto__" keys.
function dstateCopy(v) {
  if (Array.isArray(v)) return v.map(dstateCopy);
  if (v === null || typeof v !== 'object') return v;
  const out = {};
  for (const k of dstateKeys(v)) out[k] = dstateCopy(v[k]);
  return out;
}

// A stored object as such a copy, or {} for anything else.
function dstateMap(v) {
  return dstateIsObject(v) ? dstateCopy(v) : {};
}

function dstateTexts(v) {
  return Array.isArray(v) ? v.filter((s) => typeof s === 'string') : [];
}

// The tracked characters and words: the first 200 texts of 1 to 80
// characters, the limits sync carries, so no record can make the matrix
// build thousands of patterns.
function dstateTrackedNames(v) {
  return dstateTexts(v).filter((s) => s.length >= 1 && s.length <= 80).slice(0, 200);
}

// Up to `max` entries of a stored map, each kept when `clean` gives something
// other than undefined for it.
function dstateMapOf(v, max, clean) {
  const out = {};
  if (!dstateIsObject(v)) return out;
  let n = 0;
  for (const k of dstateKeys(v)) {
    if (n >= max) break;
    const value = clean(v[k], k);
    if (value === undefined) continue;
    out[k] = value;
    n++;
  }
  return out;
}

// Distinct trimmed non-blank texts of at most `max` characters, the first `keep`.
function dstateTrimmedNames(v, max, keep) {
  const seen = new Set();
  for (const s of Array.isArray(v) ? v : []) {
    if (typeof s !== 'string') continue;
    const name = s.trim();
    if (name !== '' && dstateChars(name) <= max) seen.add(name);
    if (seen.size >= keep) break;
  }
  return [...seen];
}

// ---- the key, goals and today's starts ----

function getDocKeyForTab(address) {
  try {
    const url = new URL(address);
    return 'url:' + url.origin + url.pathname;
  } catch (e) {
    return 'url:' + address;
  }
}

function cleanGoal(value) {
  let n;
  if (typeof value === 'number') n = value;
  else if (typeof value === 'string' && value.trim() !== '') n = Number(value.trim());
  else return null;
  if (!Number.isFinite(n) || n <= 0) return null;
  return Math.min(GOAL_MAX, Math.max(1, Math.round(n)));
}

function todayStartOf(record, mode, today) {
  const rec = dstateIsObject(record) ? record : {};
  const prefix = mode === 'edit' ? 'edit' : 'write';
  const date = rec[prefix + 'StartDate'];
  const value = rec[prefix + 'StartValue'];
  const from = rec[prefix + 'StartFrom'];
  if (date !== today || !dstateIsDay(date) || !dstateIsNum(value)) return null;
  return typeof from === 'string' ? { date, value, from } : { date, value };
}

// ---- cleaners of the record's fields ----

function cleanTickSnap(tick) {
  if (!dstateIsObject(tick)) return null;
  if (typeof tick.h !== 'string' || !TICK_CODE.test(tick.h) || !dstateIsNum(tick.n) || !Array.isArray(tick.p)) return null;
  return {
    h: tick.h,
    n: Math.max(0, Math.round(tick.n)),
    p: tick.p.filter((c) => typeof c === 'string' && TICK_CODE.test(c)).slice(0, 8),
  };
}

function dstateTick(tick) {
  if (!dstateIsObject(tick) || !dstateIsDay(tick.d) || !dstateIsNum(tick.w)) return undefined;
  const out = { d: tick.d, w: Math.max(0, tick.w) };
  if (dstateIsNum(tick.at)) out.at = tick.at;
  if (tick.a === 1 || tick.a === true) out.a = 1;
  const snap = cleanTickSnap(tick);
  if (snap) Object.assign(out, snap);
  return out;
}

// Per scene, the passes named in `passes`, each cleaned by `clean`; scenes
// left with no pass are dropped.
function dstateScenePasses(v, passes, clean) {
  return dstateMapOf(v, Infinity, (scene) => {
    if (!dstateIsObject(scene)) return undefined;
    const kept = {};
    for (const pass of passes) {
      if (!Object.hasOwn(scene, pass)) continue;
      const value = clean(scene[pass]);
      if (value !== undefined) kept[pass] = value;
    }
    return Object.keys(kept).length > 0 ? kept : undefined;
  });
}

function cleanSceneTicks(v) {
  return dstateScenePasses(v, DSTATE_TICK_PASSES, dstateTick);
}

function cleanCheckBaseline(v) {
  return dstateScenePasses(v, DSTATE_BASELINE_PASSES, (n) => (Number.isInteger(n) && n >= 0 ? n : undefined));
}

function cleanTicksGone(v) {
  const gone = dstateMapOf(v, Infinity, (at) => (dstateIsNum(at) ? at : undefined));
  const keys = Object.keys(gone);
  if (keys.length <= TICKS_GONE_MAX) return gone;
  const newest = keys.sort((a, b) => gone[b] - gone[a]).slice(0, TICKS_GONE_MAX);
  const out = {};
  for (const k of newest) out[k] = gone[k];
  return out;
}

function cleanFullPasses(v) {
  const passes = [];
  for (const pass of Array.isArray(v) ? v : []) {
    if (!dstateIsObject(pass) || !dstateIsDay(pass.d)) continue;
    const out = { d: pass.d, w: dstateIsNum(pass.w) ? pass.w : 0 };
    if (dstateIsObject(pass.l)) {
      out.l = dstateMapOf(pass.l, Infinity, (light, id) => (
        dstateChars(id) < 40 && FULL_LIGHTS.includes(light) ? light : undefined));
    }
    passes.push(out);
  }
  return passes.slice(-50);
}

function dstateFamilyLinks(v) {
  const links = [];
  for (const link of Array.isArray(v) ? v : []) {
    if (links.length >= 200) break;
    if (!dstateIsObject(link)) continue;
    const { who, role, of } = link;
    if (!dstateName(who, 60) || !dstateName(of, 60) || who === of) continue;
    if (typeof role !== 'string' || !DSTATE_ROLE.test(role)) continue;
    links.push({ who, role, of });
  }
  return links;
}

// The last `max` entries of a map, in their stored order.
function dstateLastEntries(map, max) {
  const keys = Object.keys(map);
  if (keys.length <= max) return map;
  const out = {};
  for (const k of keys.slice(-max)) out[k] = map[k];
  return out;
}

function cleanCharacterLinks(v) {
  const src = dstateIsObject(v) ? v : {};
  const nameLists = (map, max) => dstateMapOf(map, 200, (list, name) => (
    dstateName(name, 60) && Array.isArray(list) ? dstateTrimmedTexts(list, max, 20) : undefined));
  const out = {
    aliases: nameLists(src.aliases, 40),
    notDeath: dstateMapOf(src.notDeath, 200, (list, name) => (
      dstateName(name, 60) && Array.isArray(list) ? dstateTexts(list).map(cutDeathSentence).filter((t) => t !== '').slice(-20) : undefined)),
    family: dstateFamilyLinks(src.family),
    notFamily: dstateTexts(src.notFamily).filter((s) => dstateChars(s) <= 140).slice(-200),
  };
  const said = dstateLastEntries(dstateMapOf(src.said, Infinity, (name, code) => (
    DSTATE_LINE_CODE.test(code) && dstateNonBlank(name) ? name : undefined)), 1000);
  if (Object.keys(said).length > 0) out.said = said;
  const notSaid = dstateLastEntries(dstateMapOf(src.notSaid, Infinity, (names, code) => (
    DSTATE_LINE_CODE.test(code) && Array.isArray(names)
      ? dstateTexts(names).filter(dstateNonBlank).slice(-10) : undefined)), 1000);
  if (Object.keys(notSaid).length > 0) out.notSaid = notSaid;
  if (dstateNonBlank(src.narrator)) out.narrator = src.narrator;
  return out;
}

// A turned-down death sentence as it is kept and compared: trimmed, cut to
// 300 characters (a longer one is cut, never dropped, so it stays turned down).
function cutDeathSentence(text) {
  return typeof text === 'string' ? dstateCut(text.trim(), 300).trim() : '';
}

// Trimmed non-blank texts of at most `max` characters, the first `keep`
// (repeats kept: an alias list is the writer's own order).
function dstateTrimmedTexts(list, max, keep) {
  return list
    .filter((s) => typeof s === 'string')
    .map((s) => s.trim())
    .filter((s) => s !== '' && dstateChars(s) <= max)
    .slice(0, keep);
}

function cleanCharacterGenders(v) {
  return dstateMapOf(v, 200, (g, name) => (dstateName(name, 60) && ['m', 'f', 'x'].includes(g) ? g : undefined));
}

// No structure picked ("None") keeps the beats marked, so picking one again
// finds them; an id this program does not know reads as none with no marks.
function cleanStructurePlan(v) {
  if (dstateIsObject(v) && (v.id === '' || DSTATE_STRUCTURE_IDS.includes(v.id))) return { id: v.id, marks: dstateMap(v.marks) };
  return { id: '', marks: {} };
}

function cleanPlaces(v) {
  return dstateTrimmedNames(v, 60, Infinity);
}

function cleanPlaceDetails(v) {
  const src = dstateIsObject(v) ? v : {};
  return {
    inside: dstateMapOf(src.inside, 200, (outer, place) => (
      dstateName(place, 60) && dstateName(outer, 60) && outer !== place ? outer : undefined)),
    also: dstateMapOf(src.also, 200, (names, place) => (
      dstateName(place, 60) && Array.isArray(names) ? dstateTrimmedNames(names, 60, 20) : undefined)),
    set: dstateMapOf(src.set, 500, (place, label) => (
      label !== '' && dstateChars(label) <= 200 && dstateName(place, 60) ? place : undefined)),
  };
}

function cleanStoryThreads(v) {
  const src = dstateIsObject(v) ? v : {};
  const ok = [...new Set(dstateTexts(src.ok).map((s) => dstateCut(s.trim(), 60)).filter((s) => s !== ''))].slice(0, 200);
  const plans = (Array.isArray(src.plans) ? src.plans : [])
    .filter((p) => dstateIsObject(p) && dstateNonBlank(p.word))
    .slice(0, 200)
    .map((p) => ({
      word: dstateCut(p.word, 60),
      setup: typeof p.setup === 'string' ? dstateCut(p.setup, 200) : '',
      payoff: typeof p.payoff === 'string' ? dstateCut(p.payoff, 200) : '',
    }));
  const out = { ok, plans };
  const paid = dstateMapOf(src.paid, 100, (s, word) => (
    dstateNonBlank(word) && typeof s === 'string' ? dstateCut(s, 240) : undefined));
  if (Object.keys(paid).length > 0) out.paid = paid;
  const notPaid = dstateMapOf(src.notPaid, 100, (list, word) => (
    dstateNonBlank(word) && Array.isArray(list) ? dstateTexts(list).slice(-20).map((s) => dstateCut(s, 240)) : undefined));
  if (Object.keys(notPaid).length > 0) out.notPaid = notPaid;
  return out;
}

function cleanGlossary(v) {
  const entries = [];
  const seen = new Set();
  for (const e of Array.isArray(v) ? v : []) {
    if (entries.length >= 500) break;
    if (!dstateIsObject(e) || typeof e.word !== 'string') continue;
    const word = dstateCut(e.word.replace(/\s+/g, ' ').trim(), 60);
    if (word === '' || seen.has(word.toLowerCase())) continue;
    seen.add(word.toLowerCase());
    entries.push({
      word,
      def: typeof e.def === 'string' ? dstateCut(e.def, 1000) : '',
      accepted: e.accepted === true,
      also: dstateTexts(e.also).filter((s) => dstateChars(s) <= 60).slice(0, 10),
    });
  }
  return entries;
}

function cleanBookSettings(v) {
  const src = dstateIsObject(v) ? v : {};
  return {
    setIn: Number.isInteger(src.setIn) && src.setIn >= 1000 && src.setIn <= 2100 ? src.setIn : null,
    readers: [1, 2, 3].includes(src.readers) ? src.readers : null,
  };
}

function cleanPartsAt(v) {
  return dstateMapOf(v, Infinity, (at, code) => (DSTATE_PART_CODE.test(code) && dstateIsNum(at) ? at : undefined));
}

function dstateHasType(value, type) {
  if (value === null) return true;
  if (type === 'day') return dstateIsDay(value);
  if (type === 'number') return dstateIsNum(value);
  return typeof value === type;
}

function cleanMarkers(v) {
  const markers = [];
  for (const m of Array.isArray(v) ? v : []) {
    if (!dstateIsObject(m)) continue;
    markers.push(dstateMapOf(m, Infinity, (value, field) => (
      Object.hasOwn(MARKER_PARTS, field) && !dstateHasType(value, MARKER_PARTS[field]) ? undefined : dstateCopy(value))));
  }
  return markers;
}

// The plan outline is cleaned by the plan's own cleaner; the page loads it
// before this script.
function dstateStoryPlan(v) {
  if (typeof cleanPlan === 'function') return cleanPlan(v);
  return dstateIsObject(v) ? dstateMap(v) : null;
}

// ---- stored caches: type templates ----

// Writes a template's object with its required parts marked by a trailing
// "*" in their names: {"total*": 0} is {"!": ["total"], total: 0}.
function dstateShape(fields) {
  const shape = { '!': [] };
  for (const [name, template] of Object.entries(fields)) {
    const required = name.endsWith('*');
    const key = required ? name.slice(0, -1) : name;
    if (required) shape['!'].push(key);
    shape[key] = template;
  }
  return shape;
}

const DSTATE_NUMS = { '*': 0 };
const DSTATE_TEXTS = { '*': '' };
const DSTATE_FLAGS = { '*': false };
const DSTATE_PAIRS = [['', 0]];
const DSTATE_TEXT_LIST = [''];

// The entry most checks give: findings by key, with what goes instead and
// how each is shown where the check fixes things.
const DSTATE_COUNTED = dstateShape({ 'total*': 0, 'items*': DSTATE_NUMS });
const DSTATE_LABELLED = dstateShape({ 'total*': 0, 'items*': DSTATE_NUMS, 'labels*': DSTATE_TEXTS });
const DSTATE_FIXED = dstateShape({
  'total*': 0, 'items*': DSTATE_NUMS, 'others*': DSTATE_TEXTS, 'labels*': DSTATE_TEXTS,
});
const DSTATE_FIXED_EXACT = dstateShape({
  'total*': 0, 'items*': DSTATE_NUMS, 'others*': DSTATE_TEXTS, 'labels*': DSTATE_TEXTS, 'exact*': false,
});
const DSTATE_MARK_STYLE = dstateShape({
  'total*': 0, 'items*': DSTATE_NUMS, 'others*': DSTATE_TEXTS, 'labels*': DSTATE_TEXTS,
  'exact*': false, style: '', 'used*': 0,
});
const DSTATE_SINGLE_FIXES = dstateShape({
  'total*': 0, 'items*': DSTATE_NUMS, 'others*': DSTATE_TEXTS, 'single*': DSTATE_FLAGS,
});
const DSTATE_SENSES = dstateShape({ 'sight*': 0, 'sound*': 0, 'smell*': 0, 'touch*': 0, 'taste*': 0 });

// A check that could not run (its data could not be read) keeps why in its
// entry, so a stored report shows it not rated with the reason.
const DSTATE_UNAVAILABLE = dstateShape({ 'unavailable*': '' });

// A stored report's checks may each be missing or null, or say why they could
// not run: a check without its entry shows as not rated, and the rest of the
// report still shows. Only the numbers at its top are required.
function dstateChecksOptional(shape) {
  const out = { ...shape, '!': shape['!'].filter((key) => !dstateIsObject(shape[key])) };
  for (const key of Object.keys(shape)) {
    if (key !== '!' && dstateIsObject(shape[key])) out[key] = { '?': shape[key], '|': DSTATE_UNAVAILABLE };
  }
  return out;
}

const PROSE_RESULT_SHAPE = dstateChecksOptional(dstateShape({
  'wordCount*': 0,
  'narrativeWords*': 0,
  'sentenceCount*': 0,
  'avgSentenceLength*': 0,
  'adverbs*': dstateShape({ 'total*': 0, 'per1000*': 0, 'top*': DSTATE_PAIRS, 'tries*': DSTATE_NUMS }),
  'passive*': dstateShape({ 'total*': 0, 'per1000*': 0, 'examples*': DSTATE_TEXT_LIST, 'top*': DSTATE_PAIRS }),
  'filterWords*': dstateShape({
    'total*': 0, 'per1000*': 0, 'top*': DSTATE_PAIRS, 'forms*': { '*': DSTATE_TEXT_LIST },
  }),
  'cliches*': dstateShape({ 'total*': 0, 'examples*': DSTATE_PAIRS }),
  'repeatedWords*': dstateShape({
    'total*': 0, 'top*': [{ word: '', count: 0, examples: DSTATE_TEXT_LIST, forms: DSTATE_TEXT_LIST }],
  }),
  'readability*': dstateShape({
    'fleschReadingEase*': 0, 'fleschKincaidGrade*': 0, 'label*': '', readingAge: 0,
  }),
  'dialogue*': dstateShape({
    'dialogueWordCount*': 0, 'narrativeWordCount*': 0, 'dialoguePct*': 0, 'narrativePct*': 0, 'quoteSpanCount*': 0,
  }),
  'sentenceStarts*': dstateShape({
    'runs*': 0, 'sentences*': 0, 'items*': DSTATE_NUMS, 'examples*': [{ word: '', length: 0, sample: '' }],
  }),
  'rhythm*': dstateShape({
    'sentences*': 0, 'mean*': 0, 'spread*': 0, 'flatRuns*': 0, 'longSentences*': 0, 'longPct*': 0,
    'examples*': [{ length: 0, sample: '' }], 'longest*': [{ words: 0, sample: '' }],
  }),
  'paragraphs*': dstateShape({
    'count*': 0, 'avgWords*': 0, 'long*': 0, 'longPct*': 0, 'examples*': [{ words: 0, sample: '' }],
  }),
  'dialogueTags*': dstateShape({
    'lines*': 0, 'tags*': 0, 'flagged*': 0, 'bookisms*': DSTATE_NUMS, 'adverbTags*': DSTATE_NUMS,
  }),
  'tensePov*': dstateShape({ tense: '', pov: '', 'drift*': [{ kind: '', sample: '', start: 0 }] }),
  'telling*': DSTATE_COUNTED,
  'weak*': DSTATE_COUNTED,
  'uncommon*': DSTATE_COUNTED,
  'stage*': DSTATE_COUNTED,
  'punctuation*': DSTATE_COUNTED,
  'crutch*': dstateShape({
    'total*': 0, 'items*': DSTATE_NUMS, 'forms*': { '*': DSTATE_TEXT_LIST }, 'words*': 0,
  }),
  'senses*': dstateShape({
    'counts*': DSTATE_SENSES, 'shares*': DSTATE_SENSES, 'total*': 0, 'used*': 0, 'body*': 0, 'bodyShare*': 0,
  }),
  'pacing*': dstateShape({
    'chapters*': [{ label: '', words: 0, avgSentence: 0, dialoguePct: 0, avgParagraph: 0 }],
    'outliers*': [{ label: '', reasons: DSTATE_TEXT_LIST }],
    bookSentence: 0,
    bookDialogue: 0,
  }),
  'spelling*': dstateShape({
    'total*': 0, 'items*': DSTATE_NUMS, 'others*': DSTATE_TEXTS,
    'style*': dstateShape({ ize: '', usuk: '' }), 'counted*': 0,
  }),
  'nameSlips*': DSTATE_FIXED,
  'twoWays*': DSTATE_FIXED,
  'doubled*': DSTATE_FIXED,
  'quoteMarks*': dstateShape({
    'total*': 0, 'items*': DSTATE_NUMS, 'others*': DSTATE_TEXTS, 'labels*': DSTATE_TEXTS,
    'replaceMap*': DSTATE_TEXTS, 'exact*': false, style: '', 'used*': 0,
  }),
  'ellipses*': DSTATE_MARK_STYLE,
  'dashes*': DSTATE_MARK_STYLE,
  'spacing*': DSTATE_FIXED_EXACT,
  'chicago*': DSTATE_FIXED_EXACT,
  'unfinished*': DSTATE_LABELLED,
  'continuity*': DSTATE_LABELLED,
  'inclusive*': DSTATE_LABELLED,
  'duplicates*': dstateShape({
    'total*': 0, 'items*': DSTATE_NUMS, 'labels*': DSTATE_TEXTS, 'copies*': DSTATE_NUMS,
  }),
  'headHops*': dstateShape({
    'total*': 0, 'items*': DSTATE_NUMS, 'labels*': DSTATE_TEXTS, 'scenes*': 0, 'hopScenes*': 0, 'omniscient*': false,
  }),
  'soundAlike*': DSTATE_SINGLE_FIXES,
  'grammar*': DSTATE_SINGLE_FIXES,
  'spellCheck*': DSTATE_SINGLE_FIXES,
  'oneOrTwo*': DSTATE_SINGLE_FIXES,
  'dialogueQuotes*': dstateShape({
    'total*': 0, 'items*': DSTATE_NUMS, 'others*': DSTATE_TEXTS, 'labels*': DSTATE_TEXTS,
    'pair*': false, style: '', 'doubles*': 0, 'singles*': 0,
  }),
  'dialoguePunct*': dstateShape({
    'total*': 0, 'items*': DSTATE_NUMS, 'others*': DSTATE_TEXTS, 'labels*': DSTATE_TEXTS,
    'exact*': false, 'single*': DSTATE_FLAGS,
  }),
  'monologues*': dstateShape({ 'total*': 0, 'items*': DSTATE_NUMS, 'words*': DSTATE_NUMS }),
  'whiteRoom*': dstateShape({ 'total*': 0, 'items*': DSTATE_NUMS, 'sizes*': DSTATE_NUMS, 'pct*': 0, 'words*': 0 }),
  'abstract*': dstateShape({ 'total*': 0, 'items*': DSTATE_NUMS, 'words*': { '*': DSTATE_TEXT_LIST } }),
  'toneSlips*': dstateShape({ 'total*': 0, 'items*': DSTATE_NUMS, 'tone*': '' }),
  olderWords: { total: 0, items: DSTATE_NUMS, readers: 0, age: 0, words: 0 },
  outOfTime: { total: 0, items: DSTATE_NUMS, came: DSTATE_NUMS, setIn: 0 },
  'chapterOpenings*': dstateShape({ 'total*': 0, 'items*': DSTATE_NUMS, 'chapters*': 0 }),
  'ingOpeners*': dstateShape({ 'total*': 0, 'items*': DSTATE_NUMS, 'sentences*': 0 }),
  scannedAt: 0,
}));

const DSTATE_NUM_LISTS = { '*': [0] };

const SCAN_RESULT_SHAPE = {
  segmentLabels: DSTATE_TEXT_LIST,
  segmentChapters: DSTATE_TEXT_LIST,
  segmentWords: [0],
  segmentRanges: [{ start: 0, end: 0 }],
  countsByName: DSTATE_NUM_LISTS,
  thoughtsByName: DSTATE_NUM_LISTS,
  clearThoughtsByName: DSTATE_NUM_LISTS,
  spotsByName: { '*': [{ '?': [0] }] },
  candidates: [dstateShape({ 'name*': '', count: 0, dialogueScore: 0 })],
  chapterDialogueStats: {
    '*': { dialogueWordCount: 0, narrativeWordCount: 0, dialoguePct: 0, narrativePct: 0, quoteSpanCount: 0 },
  },
  chapterStyleStats: {
    '!': [],
    '*': dstateShape({
      'adverbPer1000*': 0,
      'passivePer1000*': 0,
      shape: dstateShape({
        words: 0, mood: 0, move: 0, avgSentence: 0, 'modes*': { '!': [], '*': 0 }, events: DSTATE_NUMS,
      }),
    }),
  },
  places: [{ name: '', count: 0 }],
  threads: {
    '?': dstateShape({
      'terms*': [{ name: '', count: 0, share: 0, w: 0 }],
      'things*': [dstateShape({ word: '', count: 0, 'moments*': [{ said: '', w: 0 }] })],
    }),
  },
  chaptersAt: 0,
  placesAt: 0,
  scannedAt: 0,
};

// ---- stored caches: checks ----

// A part no template names: a plain value, never an object or a list.
function dstateFitsPlain(value, isItem) {
  if (value === null) return !isItem;
  return dstateIsNum(value) || typeof value === 'string' || typeof value === 'boolean';
}

function dstateFitsObject(value, template, isItem) {
  if (value === null) return !isItem && !Object.hasOwn(template, '!');
  if (!dstateIsObject(value)) return false;
  for (const key of template['!'] || []) {
    if (!Object.hasOwn(value, key) || value[key] === null || value[key] === undefined) return false;
  }
  for (const key of Object.keys(value)) {
    if (key === '__proto__') return false;
    const part = value[key];
    if (part === undefined) continue;
    let sub;
    if (key !== '!' && key !== '*' && key !== '?' && key !== '|' && Object.hasOwn(template, key)) sub = template[key];
    else if (Object.hasOwn(template, '*')) sub = template['*'];
    if (!cacheFits(part, sub, false)) return false;
  }
  return true;
}

// Whether a stored value fits its template: a number, text or flag for one of
// its type; a list for lists of the last item's template; an object for
// objects ("!" its required parts, "*" any other part's template); {"?": t}
// for null or t, and with "|": u, for u as well.
function cacheFits(value, template, isItem) {
  const item = isItem === true;
  if (template === undefined) return dstateFitsPlain(value, item);
  if (typeof template === 'number') return dstateIsNum(value) || (value === null && !item);
  if (typeof template === 'string' || typeof template === 'boolean') {
    return typeof value === typeof template || (value === null && !item);
  }
  if (Array.isArray(template)) {
    if (value === null) return !item;
    if (!Array.isArray(value)) return false;
    if (template.length === 0) return true;
    const last = template.length - 1;
    return value.every((v, i) => cacheFits(v, template[Math.min(i, last)], true));
  }
  if (Object.hasOwn(template, '?')) {
    return value === null || cacheFits(value, template['?'], item)
      || (Object.hasOwn(template, '|') && cacheFits(value, template['|'], item));
  }
  return dstateFitsObject(value, template, item);
}

// Objects already found to fit: the same stored object read again costs nothing.
const DSTATE_REPORTS_ACCEPTED = new WeakSet();
const DSTATE_SCANS_ACCEPTED = new WeakSet();

function proseResultFits(report) {
  if (!dstateIsObject(report)) return false;
  if (DSTATE_REPORTS_ACCEPTED.has(report)) return true;
  if (!cacheFits(report, PROSE_RESULT_SHAPE, false)) return false;
  DSTATE_REPORTS_ACCEPTED.add(report);
  return true;
}

function currentProseResult(report) {
  if (!dstateIsObject(report) || typeof PROSE_CHECKS_VERSION === 'undefined') return null;
  return report.checksVersion === PROSE_CHECKS_VERSION && proseResultFits(report) ? report : null;
}

const DSTATE_CHAPTER_STATS = ['chapterDialogueStats', 'chapterStyleStats'];

// The two chapter statistics, or null when they do not hold together; a
// chapter whose shape does not fit loses only its shape.
function dstateChapterStats(dialogue, style) {
  const entryShape = SCAN_RESULT_SHAPE.chapterStyleStats['*'];
  if (dialogue === undefined || style === undefined) return null;
  if (!cacheFits(dialogue, SCAN_RESULT_SHAPE.chapterDialogueStats, false) || !dstateIsObject(style)) return null;
  if (!Object.keys(dialogue || {}).every((chapter) => Object.hasOwn(style, chapter))) return null;
  let kept = style;
  for (const chapter of Object.keys(style)) {
    const entry = style[chapter];
    if (chapter === '__proto__' || !dstateIsObject(entry)) return null;
    const { shape, ...rest } = entry;
    if (!cacheFits(rest, entryShape, false)) return null;
    if (shape === undefined || cacheFits(shape, entryShape.shape, false)) continue;
    if (kept === style) kept = { ...style };
    kept[chapter] = rest;
  }
  return { dialogue, style: kept };
}

function cleanScan(scan) {
  if (!dstateIsObject(scan)) return null;
  if (DSTATE_SCANS_ACCEPTED.has(scan)) return scan;
  let out = scan;
  const set = (key, value) => {
    if (out === scan) out = { ...scan };
    if (value === undefined) delete out[key];
    else out[key] = value;
  };
  for (const key of Object.keys(scan)) {
    if (DSTATE_CHAPTER_STATS.includes(key) || scan[key] === undefined) continue;
    const template = Object.hasOwn(SCAN_RESULT_SHAPE, key) ? SCAN_RESULT_SHAPE[key] : undefined;
    if (key === '__proto__' || !cacheFits(scan[key], template, false)) set(key);
  }
  const dialogue = scan.chapterDialogueStats;
  const style = scan.chapterStyleStats;
  if (dialogue !== undefined || style !== undefined) {
    const stats = dstateChapterStats(dialogue, style);
    if (stats === null) {
      for (const key of DSTATE_CHAPTER_STATS) if (Object.hasOwn(scan, key)) set(key);
    } else if (stats.style !== style) {
      set('chapterStyleStats', stats.style);
    }
  }
  DSTATE_SCANS_ACCEPTED.add(out);
  return out;
}

function dstateSceneLogEntry(e) {
  return Array.isArray(e) && e.length === 3 && typeof e[0] === 'string' && typeof e[1] === 'string' && dstateIsNum(e[2]);
}

function cleanSceneLog(log) {
  return dstateMapOf(log, Infinity, (list, day) => (
    dstateIsDay(day) && Array.isArray(list) && list.every(dstateSceneLogEntry) ? list : undefined));
}

function dstateLight(v) {
  return MS_LIGHTS.includes(v) ? v : undefined;
}

function cleanMsCheck(stored, msId, docKeysNow) {
  if (!dstateIsObject(stored) || stored.msId !== msId) return null;
  const now = new Set(Array.isArray(docKeysNow) ? docKeysNow : []);
  const withDocKey = (list) => (Array.isArray(list) ? list : []).filter((e) => dstateIsObject(e) && typeof e.docKey === 'string');
  const text = (v) => (typeof v === 'string' ? v : '');
  const numOrNull = (v) => (dstateIsNum(v) ? v : null);
  const check = {
    msId,
    at: dstateIsNum(stored.at) ? stored.at : 0,
    words: dstateIsNum(stored.words) ? stored.words : 0,
    order: dstateTexts(stored.order),
    left: withDocKey(stored.left).map((e) => ({
      docKey: e.docKey,
      label: text(e.label),
      why: text(e.why),
      gone: e.gone === true || !now.has(e.docKey),
    })),
    docs: withDocKey(stored.docs).map((e) => {
      const doc = {
        docKey: e.docKey,
        label: text(e.label),
        words: dstateIsNum(e.words) ? e.words : 0,
        lights: dstateMapOf(e.lights, Infinity, (light, id) => (dstateChars(id) <= 40 ? dstateLight(light) : undefined)),
        dialoguePct: numOrNull(e.dialoguePct),
        adverbs: numOrNull(e.adverbs),
        passive: numOrNull(e.passive),
      };
      if (!now.has(e.docKey)) doc.gone = true;
      return doc;
    }),
    lights: dstateMapOf(stored.lights, Infinity, (light) => {
      if (!dstateIsObject(light)) return dstateLight(light);
      if (dstateLight(light.light) === undefined) return undefined;
      return { light: light.light, verdict: text(light.verdict) };
    }),
  };
  if (dstateIsNum(stored.ms)) check.ms = stored.ms;
  return check;
}

// ---- the record's fields ----

const dstateMode = (v) => (v === 'edit' ? 'edit' : 'write');
const dstateGoal = (name) => (v) => cleanGoal(v) ?? DSTATE_GOAL_DEFAULTS[name];
const dstateNumOr0 = (v) => (dstateIsNum(v) ? v : 0);
const dstateFlag = (v) => v === true;
const dstateTextOr = (fallback) => (v) => (typeof v === 'string' ? v : fallback);
const dstateStart = (start, part) => ({ start, part });

function dstateCountRuleV2(v, record) {
  if (v === true) return true;
  const history = dstateIsObject(record.history) ? record.history : {};
  return Object.keys(history).some((day) => dstateIsDay(day) && day >= DSTATE_RULE_V2_FROM);
}

function dstateLastKnownTotal(v) {
  return typeof v === 'string' || dstateIsNum(v) ? v : '';
}

// Every field of the record in its stored order, with its kind and how it is
// read: `read` (stored value, whole record) for a field of its own, `start`
// and `part` for the six fields of today's Write and Edit starts.
const DOC_FIELDS = Object.freeze([
  { name: 'mode', kind: 'device', read: dstateMode },
  { name: 'dailyGoal', kind: 'writer', read: dstateGoal('dailyGoal') },
  { name: 'totalWordGoal', kind: 'writer', read: dstateGoal('totalWordGoal') },
  { name: 'finalGoal', kind: 'writer', read: dstateGoal('finalGoal') },
  { name: 'writeStartDate', kind: 'device', ...dstateStart('write', 'date') },
  { name: 'writeStartValue', kind: 'device', ...dstateStart('write', 'value') },
  { name: 'writeStartFrom', kind: 'device', ...dstateStart('write', 'from') },
  { name: 'editStartDate', kind: 'device', ...dstateStart('edit', 'date') },
  { name: 'editStartValue', kind: 'device', ...dstateStart('edit', 'value') },
  { name: 'editStartFrom', kind: 'device', ...dstateStart('edit', 'from') },
  { name: 'history', kind: 'writer', read: dstateMap },
  { name: 'historyAt', kind: 'writer', read: dstateMap },
  { name: 'writeActivityHistory', kind: 'writer', read: dstateMap },
  { name: 'editHistory', kind: 'writer', read: dstateMap },
  { name: 'reviseHistory', kind: 'writer', read: dstateMap },
  { name: 'editActivityHistory', kind: 'writer', read: dstateMap },
  { name: 'sceneTicks', kind: 'writer', read: cleanSceneTicks },
  { name: 'fullPasses', kind: 'writer', read: cleanFullPasses },
  { name: 'untickedByHand', kind: 'writer', read: (v) => dstateTexts(v).slice(-500) },
  { name: 'ticksGone', kind: 'writer', read: cleanTicksGone },
  { name: 'checkBaseline', kind: 'device', read: cleanCheckBaseline },
  { name: 'records', kind: 'writer', read: dstateMap },
  { name: 'chapterMarkers', kind: 'writer', read: cleanMarkers },
  { name: 'openChapterLabel', kind: 'device', read: dstateTextOr(null) },
  { name: 'chapterTargetWords', kind: 'writer', read: dstateNumOr0 },
  { name: 'trackedCharacters', kind: 'writer', read: dstateTrackedNames },
  { name: 'characterDeaths', kind: 'writer', read: dstateMap },
  { name: 'characterGenders', kind: 'writer', read: cleanCharacterGenders },
  { name: 'characterLinks', kind: 'writer', read: cleanCharacterLinks },
  { name: 'wholePostCounted', kind: 'writer', read: dstateFlag },
  { name: 'countRuleV2', kind: 'writer', read: dstateCountRuleV2 },
  { name: 'docsTabsCounted', kind: 'writer', read: dstateFlag },
  { name: 'countShifts', kind: 'writer', read: dstateMap },
  { name: 'notesSig', kind: 'device', read: dstateTextOr('') },
  { name: 'jumps', kind: 'writer', read: dstateMap },
  { name: 'structurePlan', kind: 'writer', read: cleanStructurePlan },
  { name: 'trackedPlaces', kind: 'writer', read: cleanPlaces },
  { name: 'placeDetails', kind: 'writer', read: cleanPlaceDetails },
  { name: 'storyThreads', kind: 'writer', read: cleanStoryThreads },
  { name: 'glossary', kind: 'writer', read: cleanGlossary },
  { name: 'storyPlan', kind: 'writer', read: dstateStoryPlan },
  { name: 'bookSettings', kind: 'writer', read: cleanBookSettings },
  { name: 'lastCharacterScanResult', kind: 'cache', read: cleanScan },
  { name: 'lastProseAnalysisResult', kind: 'cache', read: currentProseResult },
  { name: 'docTitle', kind: 'cache', read: dstateTextOr('') },
  { name: 'updatedAt', kind: 'time', read: dstateNumOr0 },
  { name: 'goalsUpdatedAt', kind: 'time', read: dstateNumOr0 },
  { name: 'partsUpdatedAt', kind: 'time', read: cleanPartsAt },
  { name: 'lastScanAt', kind: 'time', read: dstateNumOr0 },
  { name: 'lastKnownTotal', kind: 'cache', read: dstateLastKnownTotal },
  { name: 'manualSelectedWords', kind: 'device', read: dstateNumOr0 },
].map(Object.freeze));

const DSTATE_FIELDS_BY_NAME = new Map(DOC_FIELDS.map((f) => [f.name, f]));

function readDocState(stored, today) {
  const record = dstateIsObject(stored) ? stored : {};
  const values = {};
  for (const field of DOC_FIELDS) {
    if (field.read) values[field.name] = field.read(record[field.name], record);
  }
  values.writeStart = todayStartOf(record, 'write', today);
  values.editStart = todayStartOf(record, 'edit', today);
  return values;
}

function docStateRecord(values) {
  const v = dstateIsObject(values) ? values : {};
  const record = {};
  for (const field of DOC_FIELDS) {
    let value;
    if (field.start) {
      const start = v[field.start + 'Start'];
      value = dstateIsObject(start) ? start[field.part] : undefined;
    } else {
      value = v[field.name];
    }
    if (value !== undefined) record[field.name] = value;
  }
  return record;
}

// ---- a backup's record ----

function dstateImportDayMap(v, allowed) {
  return dstateMapOf(v, Infinity, (value, day) => (
    dstateIsDay(day) && (dstateIsNum(value) || (allowed === 'number or boolean' && typeof value === 'boolean'))
      ? value : undefined));
}

function dstateImportRecords(v) {
  return dstateMapOf(v, Infinity, (value, name) => {
    if (name.endsWith('Date')) return dstateIsDay(value) ? value : undefined;
    if (name.endsWith('Reset')) {
      const fits = dstateIsObject(value) && dstateIsNum(value.at) && (value.from === undefined || dstateIsNum(value.from));
      return fits ? dstateCopy(value) : undefined;
    }
    return dstateIsNum(value) ? value : undefined;
  });
}

function dstateImportDeath(v) {
  if (typeof v === 'string') return v;
  const fits = dstateIsObject(v) && typeof v.chapter === 'string' && (v.scene === undefined || typeof v.scene === 'string');
  return fits ? dstateCopy(v) : undefined;
}

function dstateImportJump(j) {
  const optionalNum = (v) => v === undefined || dstateIsNum(v);
  return dstateIsObject(j) && dstateIsNum(j.w) && optionalNum(j.at) && optionalNum(j.to) && optionalNum(j.t)
    && (j.ok === undefined || typeof j.ok === 'boolean');
}

// One field of a backup's record as it is stored here; undefined leaves it out.
function dstateImportField(name, value, cleanedRecord) {
  const field = DSTATE_FIELDS_BY_NAME.get(name);
  if (field.start) {
    if (field.part === 'date') return dstateIsDay(value) ? value : undefined;
    if (field.part === 'value') return dstateIsNum(value) ? value : undefined;
    return typeof value === 'string' ? value : undefined;
  }
  if (Object.hasOwn(IMPORT_DAY_MAPS, name)) return dstateImportDayMap(value, IMPORT_DAY_MAPS[name]);
  switch (name) {
    case 'lastProseAnalysisResult': return currentProseResult(value) ?? undefined;
    case 'lastCharacterScanResult': return cleanScan(value) ?? undefined;
    case 'chapterMarkers': return cleanMarkers(value);
    case 'trackedCharacters': return dstateTrackedNames(value);
    case 'records': return dstateImportRecords(value);
    case 'characterDeaths': return dstateMapOf(value, Infinity, dstateImportDeath);
    case 'countShifts': return dstateMapOf(value, Infinity, (v) => (v === true ? true : undefined));
    case 'jumps':
      return dstateMapOf(value, Infinity, (list, day) => (
        dstateIsDay(day) && Array.isArray(list) && list.every(dstateImportJump) ? dstateCopy(list) : undefined));
    case 'chapterTargetWords': return dstateIsNum(value) && value >= 0 ? value : 0;
    case 'lastKnownTotal': return typeof value === 'string' || dstateIsNum(value) ? value : undefined;
    default:
      if (field.kind === 'time' && name !== 'partsUpdatedAt') return dstateIsNum(value) ? value : undefined;
      return cleanedRecord[name];
  }
}

function cleanImportedDoc(backup) {
  const source = dstateIsObject(backup) ? backup : {};
  const cleanedRecord = docStateRecord(readDocState(source, localDateStr()));
  const out = {};
  for (const name of dstateKeys(source)) {
    const value = source[name];
    let cleaned;
    if (value === null) cleaned = null;
    else if (!DSTATE_FIELDS_BY_NAME.has(name)) cleaned = dstateCopy(value); // a newer version's field
    else cleaned = dstateImportField(name, value, cleanedRecord);
    if (cleaned === undefined) continue;
    // What comes through unchanged is stored exactly as the backup has it.
    out[name] = JSON.stringify(cleaned) === JSON.stringify(value) ? value : cleaned;
  }
  return out;
}
