'use strict';
// Small helpers shared by the panel's scripts: text keys and hashes, day
// arithmetic, trimming day maps, short number and time texts, and ids.

const UTIL_TITLE_MAX = 80;
const UTIL_DAY_MS = 24 * 60 * 60 * 1000;

function textHash(text) {
  return textHashValue(text).toString(36);
}

// The same hash as a number (0 to 2^32 - 1).
function textHashValue(text) {
  const s = String(text);
  let h = 0x811c9dc5;
  for (let i = 0; i < s.length; i++) {
    h ^= s.charCodeAt(i);
    h = Math.imul(h, 0x01000193) >>> 0;
  }
  return h;
}

function keyText(text) {
  return String(text).toLowerCase().replace(/[^\p{L}\p{N}]+/gu, ' ').trim();
}

function dayStr(d) {
  return localDateStr(d);
}

// [year, month (1-12), day] of a day key, or null for anything else.
function utilDayParts(key) {
  const m = typeof key === 'string' ? /^(\d{4})-(\d{2})-(\d{2})$/.exec(key) : null;
  return m ? [Number(m[1]), Number(m[2]), Number(m[3])] : null;
}

// Noon to noon, so a daylight-saving change between the two days (a 23 or
// 25 hour day) still rounds to whole days.
function daysBetween(a, b) {
  const pa = utilDayParts(a);
  const pb = utilDayParts(b);
  if (!pa || !pb) return NaN;
  const noonA = new Date(pa[0], pa[1] - 1, pa[2], 12);
  const noonB = new Date(pb[0], pb[1] - 1, pb[2], 12);
  return Math.round((noonB - noonA) / UTIL_DAY_MS);
}

function dayDiff(a, b) {
  const pa = utilDayParts(a);
  const pb = utilDayParts(b);
  if (!pa || !pb) return NaN;
  return Math.round((Date.UTC(pb[0], pb[1] - 1, pb[2]) - Date.UTC(pa[0], pa[1] - 1, pa[2])) / UTIL_DAY_MS);
}

function trackingKey(docKey) {
  return 'tabState_' + docKey;
}

// Day keys sort as their dates, so the first keys in order are the oldest.
function trimHistory(map, max) {
  const keep = max === undefined ? 14 : max;
  const days = Object.keys(map).sort();
  for (let i = 0; i < days.length - keep; i++) delete map[days[i]];
  return map;
}

function roundWords(n) {
  return n >= 1000 ? Math.round(n / 100) * 100 : n;
}

// The web view's first language when it is an English one, else British English.
function englishLocale(languages) {
  const first = Array.isArray(languages) && typeof languages[0] === 'string' ? languages[0] : '';
  return /^en(?:-|$)/i.test(first) ? first : 'en-GB';
}

// The language the panel writes its numbers and dates in.
const UI_LOCALE = englishLocale(globalThis.navigator ? globalThis.navigator.languages : undefined);

// The panel's number formatter, made once: making one costs far more than using it.
let utilNumberFormat = null;

// A whole number as the panel shows it ("10,050").
function fmtNum(n) {
  const value = typeof n === 'number' && Number.isFinite(n) ? Math.round(n) : 0;
  if (utilNumberFormat === null) {
    try {
      utilNumberFormat = new Intl.NumberFormat(UI_LOCALE);
    } catch (e) {
      utilNumberFormat = new Intl.NumberFormat('en-GB');
    }
  }
  return utilNumberFormat.format(value);
}

function fmtAgo(time) {
  if (typeof time !== 'number' || !Number.isFinite(time) || time <= 0) return 'never';
  const elapsed = Date.now() - time;
  if (elapsed < 60 * 1000) return 'just now';
  const minutes = Math.round(elapsed / 60000);
  if (minutes < 60) return `${minutes} min ago`;
  // Each unit is rounded once from the time itself, never from a rounded smaller unit.
  const hours = Math.round(elapsed / 3600000);
  if (hours < 48) return `${hours} h ago`;
  return `${Math.round(elapsed / 86400000)} days ago`;
}

function utilPad2(n) {
  return String(n).padStart(2, '0');
}

// The sprint clock's "m:ss" (ext/stats).
function formatSprintTime(ms) {
  return sprintClock(ms);
}

function sprintTimeOfDay(ms) {
  const d = ms === undefined ? new Date() : new Date(ms);
  return `${utilPad2(d.getHours())}:${utilPad2(d.getMinutes())}`;
}

function utilMakeId(prefix) {
  return prefix + Date.now() + Math.floor(Math.random() * 1000);
}

function makeReminderId() {
  return utilMakeId('r');
}

// A marker id, "mk" + the time in ms + a number from 0 to 999. A scan makes
// all its markers in one millisecond, so with `taken` (the ids in use, which
// gains the new one) the number steps on past every id already taken.
function makeMarkerId(taken) {
  const ids = taken && typeof taken.has === 'function' && typeof taken.add === 'function' ? taken : new Set();
  const stem = `mk${Date.now()}`;
  let n = Math.floor(Math.random() * 1000);
  while (ids.has(`${stem}${n}`)) n += 1;
  ids.add(`${stem}${n}`);
  return `${stem}${n}`;
}

// The same places give the same text whatever the markers' order.
function markersSig(markers) {
  const entries = (Array.isArray(markers) ? markers : [])
    .filter((m) => m && typeof m === 'object')
    .map((m) => [m.type, m.label, m.toEnd === true ? 'end' : m.wordCount, m.symbol === true])
    .map((entry) => JSON.stringify(entry))
    .sort();
  return '[' + entries.join(',') + ']';
}

function cleanDocTitle(title) {
  if (typeof title !== 'string') return '';
  return Array.from(title.trim()).slice(0, UTIL_TITLE_MAX).join('');
}

// The docKeys of every document the program tracks, found or missing, as the bridge knows them.
function trackedDocKeys() {
  return typeof window.__quilmoTrackedDocKeys === 'function' ? window.__quilmoTrackedDocKeys() : [];
}
