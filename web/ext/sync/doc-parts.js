'use strict';
// The book parts of a document's record (places, characters, the structure,
// threads, glossary, plan and book settings): each travels as its own member
// of the document's item, on its own time. What comes in is cut to the
// sync's limits and then read as the panel reads the record, so what a merge
// writes is what the panel keeps; this device's own value is compared after
// the same cleaning, and sent so cleaned.

const SYNC_PLACE_DETAILS_MAX = 60000;
const SYNC_LINKS_MAX = 50000;
const SYNC_THREADS_MAX = 120000;

// A part that fails its check on the way in: this device's value and time
// stand. (In a cleaned item it is held as null, which no readable part is.)
const SYNC_UNREADABLE = null;

// A text of min to max characters (a text no longer in UTF-16 units is
// known to fit without counting).
function syncIsText(v, min, max) {
  return typeof v === 'string' && v.length >= min && (v.length <= max || dstateChars(v) <= max);
}

// A text of at most `max` characters, else ''.
function syncTextOr(v, max) {
  return syncIsText(v, 0, max) ? v : '';
}

function syncTexts(list, min, max, keep) {
  return list.filter((s) => syncIsText(s, min, max)).slice(0, keep);
}

// Of the first `keep` keys of a map, those of at most `keyMax` characters
// for which `clean` gives a value.
function syncFirstEntries(map, keep, keyMax, clean) {
  const out = {};
  for (const k of syncKeys(map).slice(0, keep)) {
    if (dstateChars(k) > keyMax) continue;
    const value = clean(map[k]);
    if (value !== undefined) out[k] = value;
  }
  return out;
}

function syncFilled(v) {
  if (Array.isArray(v)) return v.length > 0;
  if (syncIsObj(v)) return Object.keys(v).length > 0;
  return typeof v === 'string' ? v !== '' : v !== undefined && v !== null;
}

function syncDeath(v) {
  if (syncIsText(v, 0, 200)) return v;
  if (!syncIsObj(v) || !syncIsText(v.chapter, 0, 200)) return undefined;
  return syncIsText(v.scene, 0, 200) ? { chapter: v.chapter, scene: v.scene } : v.chapter;
}

function syncThreads(v) {
  const out = {
    ok: syncTexts(Array.isArray(v.ok) ? v.ok : [], 1, 60, 200),
    plans: (Array.isArray(v.plans) ? v.plans : [])
      .filter((p) => syncIsObj(p) && syncIsText(p.word, 1, 60))
      .slice(0, 200)
      .map((p) => ({ word: p.word, setup: syncTextOr(p.setup, 200), payoff: syncTextOr(p.payoff, 200) })),
  };
  if (JSON.stringify(v).length <= SYNC_THREADS_MAX) {
    if (syncIsObj(v.paid)) out.paid = v.paid;
    if (syncIsObj(v.notPaid)) out.notPaid = v.notPaid;
  }
  return out;
}

function syncGlossaryEntry(e) {
  const out = { word: e.word, def: typeof e.def === 'string' ? dstateCut(e.def, 1000) : '', accepted: e.accepted === true };
  if (Array.isArray(e.also) && e.also.length > 0) out.also = syncTexts(e.also, 1, 60, 10);
  return out;
}

function syncPlanNumber(v) {
  return typeof v === 'number' && v > 0 && Number.isFinite(v) ? v : null;
}

function syncPlanScene(s) {
  const out = {
    id: s.id,
    title: s.title,
    chapter: syncTextOr(s.chapter, 200),
    pov: syncTextOr(s.pov, 60),
    place: syncTextOr(s.place, 60),
    day: syncPlanNumber(s.day),
    words: syncPlanNumber(s.words),
    chars: syncTexts(Array.isArray(s.chars) ? s.chars : [], 1, 60, 30),
    beat: syncTextOr(s.beat, 40),
    notes: syncTextOr(s.notes, 2000),
  };
  // The writer's own mark that a planned scene is written.
  if (s.done === true) out.done = true;
  return out;
}

function syncPlan(v) {
  const scenes = (Array.isArray(v.scenes) ? v.scenes : [])
    .filter((s) => syncIsObj(s) && syncIsText(s.title, 1, 200) && syncIsText(s.id, 1, 40))
    .slice(0, 1000)
    .map(syncPlanScene);
  const match = {};
  for (const k of syncKeys(v.match).slice(0, 1000)) if (syncIsText(v.match[k], 0, 199)) match[k] = v.match[k];
  return { scenes, match };
}

// Each part: its code in the item, the record's field, the kind a value
// must have to be read (`array`), the sync's own cut (`cut`: the value, or
// SYNC_UNREADABLE), the panel's reading of the field (`read`), and when the
// value is worth sending (`sent`). The panel's readers are looked up when
// called, as the panel's scripts load after this one.
const SYNC_DOC_PARTS = Object.freeze([
  {
    code: 'tp', field: 'trackedPlaces', array: true,
    cut: (v) => syncTexts(v, 1, 60, 200), read: (v) => cleanPlaces(v), sent: (v) => v.length > 0,
  },
  {
    code: 'pd', field: 'placeDetails', array: false,
    cut: (v) => (JSON.stringify(v).length > SYNC_PLACE_DETAILS_MAX ? SYNC_UNREADABLE : v),
    read: (v) => cleanPlaceDetails(v),
    sent: (v) => ['inside', 'also', 'set'].some((k) => syncFilled(v[k])),
  },
  {
    code: 'tc', field: 'trackedCharacters', array: true,
    cut: (v) => syncTexts(v, 1, 80, 200), read: (v) => dstateTrackedNames(v), sent: (v) => v.length > 0,
  },
  {
    code: 'cd', field: 'characterDeaths', array: false,
    cut: (v) => syncFirstEntries(v, 200, 80, syncDeath), read: (v) => dstateMap(v), sent: syncFilled,
  },
  {
    code: 'cg', field: 'characterGenders', array: false,
    cut: (v) => syncFirstEntries(v, 200, 80, (g) => (syncIsText(g, 0, 20) ? g : undefined)),
    read: (v) => cleanCharacterGenders(v), sent: syncFilled,
  },
  {
    code: 'cl', field: 'characterLinks', array: false,
    cut: (v) => (JSON.stringify(v).length > SYNC_LINKS_MAX ? SYNC_UNREADABLE : v),
    read: (v) => cleanCharacterLinks(v), sent: (v) => Object.values(v).some(syncFilled),
  },
  {
    code: 'sp', field: 'structurePlan', array: false,
    cut: (v) => ({ id: syncTextOr(v.id, 39), marks: syncFirstEntries(v.marks, 100, 39, (m) => (syncIsText(m, 0, 199) ? m : undefined)) }),
    // "None" picked keeps the beats marked, so a plan with marks travels too.
    read: (v) => cleanStructurePlan(v), sent: (v) => v.id !== '' || syncFilled(v.marks),
  },
  {
    code: 'th', field: 'storyThreads', array: false,
    cut: syncThreads, read: (v) => cleanStoryThreads(v),
    sent: (v) => ['ok', 'plans', 'paid', 'notPaid'].some((k) => syncFilled(v[k])),
  },
  {
    code: 'gl', field: 'glossary', array: true,
    cut: (v) => v.filter((e) => syncIsObj(e) && syncIsText(e.word, 1, 60)).slice(0, 500).map(syncGlossaryEntry),
    read: (v) => cleanGlossary(v), sent: (v) => v.length > 0,
  },
  {
    code: 'pl', field: 'storyPlan', array: false,
    cut: syncPlan, read: (v) => dstateStoryPlan(v), sent: (v) => syncIsObj(v) && Array.isArray(v.scenes) && v.scenes.length > 0,
  },
  {
    code: 'bs', field: 'bookSettings', array: false,
    cut: (v) => ({ setIn: Number.isFinite(v.setIn) ? v.setIn : null, readers: typeof v.readers === 'number' ? v.readers : null }),
    read: (v) => cleanBookSettings(v), sent: (v) => syncNum(v.setIn) !== 0 || syncNum(v.readers) !== 0,
  },
].map(Object.freeze));

const SYNC_PART_CODES = Object.freeze(SYNC_DOC_PARTS.map((p) => p.code));

// A part's value from the file as this device keeps it, or SYNC_UNREADABLE.
function syncPartIn(part, v) {
  if (part.array ? !Array.isArray(v) : !syncIsObj(v)) return SYNC_UNREADABLE;
  const cut = part.cut(v);
  return cut === SYNC_UNREADABLE ? SYNC_UNREADABLE : part.read(cut);
}

// A part of this device's record as it is sent (and compared), or
// undefined when it is empty. One too big for the sync's check is sent as
// the panel keeps it; the other devices leave it unread.
function syncPartOut(part, v) {
  if (v === undefined || v === null) return undefined;
  const value = syncPartIn(part, v);
  const out = value === SYNC_UNREADABLE && (part.array ? Array.isArray(v) : syncIsObj(v)) ? part.read(v) : value;
  return out !== SYNC_UNREADABLE && part.sent(out) ? out : undefined;
}

// Part code -> time, only the parts' codes with finite numbers.
function syncPartTimes(map) {
  const out = {};
  for (const code of SYNC_PART_CODES) {
    if (syncIsObj(map) && typeof map[code] === 'number' && Number.isFinite(map[code])) out[code] = map[code];
  }
  return out;
}

function syncBuildParts(item, record) {
  for (const part of SYNC_DOC_PARTS) {
    const value = syncPartOut(part, record[part.field]);
    if (value !== undefined) item[part.code] = value;
  }
  item.pu = syncPartTimes(record.partsUpdatedAt);
}

function syncCleanParts(out, item) {
  for (const part of SYNC_DOC_PARTS) {
    if (Object.hasOwn(item, part.code)) out[part.code] = syncPartIn(part, item[part.code]);
  }
  if (item.pu !== undefined) out.pu = syncPartTimes(item.pu);
}

// The book parts of a cleaned item taken into the merged record `out` (made
// from the record `l`). lmt, rmt: both sides' markers' times, the fallback
// times of an item from a version without part times.
function syncPickParts(out, l, item, lmt, rmt, isNew) {
  if (item.m === undefined) return;
  const current = item.pu !== undefined;
  const lpu = syncPartTimes(l.partsUpdatedAt);
  const rpu = current ? item.pu : {};
  const decided = {};
  for (const part of SYNC_DOC_PARTS) {
    const { code, field } = part;
    if (item[code] === SYNC_UNREADABLE) continue;
    const lv = syncPartOut(part, l[field]);
    const rv = item[code] !== undefined && part.sent(item[code]) ? item[code] : undefined;
    const timeOf = (pu, v, fallback) => (Object.hasOwn(pu, code) ? pu[code] : v === undefined ? 0 : fallback);
    const lt = timeOf(lpu, lv, current ? 1 : lmt);
    const rt = timeOf(rpu, rv, current ? 1 : rmt);
    if (!syncSame(lv, rv) && (isNew || rt > lt || (rt === lt && !syncAtLeast(lv, rv)))) {
      if (rv === undefined) delete out[field];
      else out[field] = rv;
    }
    if (lt !== 0 || rt !== 0 || Object.hasOwn(lpu, code) || Object.hasOwn(rpu, code)) decided[code] = Math.max(lt, rt);
  }
  if (Object.keys(decided).length === 0) return;
  const times = { ...(syncIsObj(l.partsUpdatedAt) ? l.partsUpdatedAt : {}), ...decided };
  if (!syncSame(times, l.partsUpdatedAt)) out.partsUpdatedAt = times;
}
