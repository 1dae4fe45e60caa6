'use strict';
// What every sync rule shares: shape tests, the canonical text that every
// comparison and tie-break uses, time stamps that always move on, the name of
// a document's item in the file, and tombstones.

const SYNC_DAY_KEY = /^\d{4}-\d{2}-\d{2}$/;
const SYNC_DAY_MS = 86400000;
const SYNC_TOMBSTONE_DAYS = 90;
const SYNC_TOMBSTONE_MS = SYNC_TOMBSTONE_DAYS * SYNC_DAY_MS;
// A time from another device beyond this could no longer be passed by one
// more millisecond, and every later change would tie with it.
const SYNC_TIME_MAX = Number.MAX_SAFE_INTEGER - 1;
// A merge lets the page run at least this often, so the panel keeps
// answering while a big file merges.
const SYNC_SLICE_MS = 10;

// Lets the page run (its events, the panel's saves) before the merge goes on.
let syncYieldToPage = () => new Promise((resolve) => setTimeout(resolve, 0));

// A pacer for a long loop: `await pace()` after each step lets the page run
// once a slice's time has passed since it last did.
function syncPacer() {
  let since = Date.now();
  return async () => {
    if (Date.now() - since < SYNC_SLICE_MS) return;
    await syncYieldToPage();
    since = Date.now();
  };
}

function syncIsObj(v) {
  return v !== null && typeof v === 'object' && !Array.isArray(v);
}

function syncNum(v) {
  return typeof v === 'number' && Number.isFinite(v) ? v : 0;
}

// A time stamp as the rules count it: a whole number of ms from 0 up to
// SYNC_TIME_MAX, anything else 0.
function syncTime(v) {
  return Number.isInteger(v) && v >= 0 && v <= SYNC_TIME_MAX ? v : 0;
}

function syncCopy(v) {
  return v === undefined ? undefined : JSON.parse(JSON.stringify(v));
}

// The own keys of a map read from the file or the area, without the one key
// that would change an object's prototype when assigned back.
function syncKeys(map) {
  return syncIsObj(map) ? Object.keys(map).filter((k) => k !== '__proto__') : [];
}

// The file's text as an object; a __proto__ key anywhere is dropped, since
// the maps read from it are filled by assignment.
function syncParseFile(text) {
  return JSON.parse(text, (key, value) => (key === '__proto__' ? undefined : value));
}

// The canonical text: JSON with every object's keys sorted (UTF-16 order) and
// missing members left out of objects and written null in arrays, so key
// order and missing members never make two values differ.
function syncCanon(v) {
  if (v === undefined) return 'null';
  if (v === null || typeof v !== 'object') {
    const text = JSON.stringify(v);
    return text === undefined ? 'null' : text;
  }
  if (Array.isArray(v)) {
    let out = '[';
    for (let i = 0; i < v.length; i++) out += (i > 0 ? ',' : '') + syncCanon(v[i]);
    return out + ']';
  }
  const keys = Object.keys(v).sort();
  let out = '{';
  let first = true;
  for (const k of keys) {
    const member = v[k];
    if (member === undefined) continue;
    out += (first ? '' : ',') + JSON.stringify(k) + ':' + syncCanon(member);
    first = false;
  }
  return out + '}';
}

// Whether two values have the same canonical text. Equal JSON texts (the
// same keys in the same order) make equal canonical texts, and the engine
// writes JSON far faster, so only values whose JSON differs are written
// canonically.
function syncSame(a, b) {
  if (a === b || JSON.stringify(a) === JSON.stringify(b)) return true;
  return syncCanon(a) === syncCanon(b);
}

// Whether a's canonical text is at least b's.
function syncAtLeast(a, b) {
  return syncSame(a, b) || syncCanon(a) > syncCanon(b);
}

// A new time stamp: now, or one past the latest of the stamps it replaces,
// whichever is later, so a change made on a clock running behind still comes
// after the one it replaces.
function syncStampAfter(...times) {
  let t = Date.now();
  for (const v of times) t = Math.max(t, syncTime(v) + 1);
  return t;
}

// The name of a document's item in the file: "d_" and two 32-bit hashes of
// the docKey's UTF-16 code units in base 36.
function syncDocKey(docKey) {
  const key = String(docKey);
  let a = 5381;
  let b = 0x811c9dc5;
  for (let i = 0; i < key.length; i++) {
    const c = key.charCodeAt(i);
    a = (Math.imul(a, 33) ^ c) >>> 0;
    b = Math.imul(b ^ c, 16777619) >>> 0;
  }
  return 'd_' + a.toString(36) + b.toString(36);
}

// A day map cleaned: only day keys with finite numbers.
function syncDayNumbers(map) {
  const out = {};
  for (const k of syncKeys(map)) if (SYNC_DAY_KEY.test(k) && Number.isFinite(map[k])) out[k] = map[k];
  return out;
}

// Any number of id -> time maps joined into one: only the tombstones still
// live (made in the last 90 days), each at its latest time.
function syncLiveTombstones(now, ...maps) {
  const out = {};
  const since = now - SYNC_TOMBSTONE_MS;
  for (const map of maps) {
    for (const id of syncKeys(map)) {
      const t = syncTime(map[id]);
      if (t > since && !(t <= syncNum(out[id]))) out[id] = t;
    }
  }
  return out;
}
