'use strict';
// The ignored findings (`proseIgnores`) taken apart into parts, each a
// string, merged part by part on each part's own time, and put together again.

const SYNC_PROSE_FORGET_MS = 7776000000;
const SYNC_PROSE_CODE = /^[0-9a-z]{1,8}$/;
const SYNC_PROSE_ITEMS_MAX = 200;
const SYNC_PROSE_HERE_MAX = 500;

// The parts of an ignores value, in the value's own order: "c|<check>"
// (turned off), "o|<check>" (turned on), "i|<check>|<key>" (one finding
// ignored), "h|<check>|<code>" (ignored in one place).
function syncProseParts(v) {
  const parts = [];
  if (!syncIsObj(v)) return parts;
  const strings = (list) => (Array.isArray(list) ? list.filter((s) => typeof s === 'string') : []);
  for (const check of strings(v.checks)) parts.push('c|' + check);
  for (const check of strings(v.on)) parts.push('o|' + check);
  for (const check of syncKeys(v.items)) for (const key of strings(v.items[check])) parts.push(`i|${check}|${key}`);
  for (const check of syncKeys(v.here)) {
    for (const code of strings(v.here[check])) if (SYNC_PROSE_CODE.test(code)) parts.push(`h|${check}|${code}`);
  }
  return parts;
}

// The value rebuilt from its present parts, oldest first (a part with no time
// first; equal times in the parts' text order, so both devices build the same
// lists); each check keeps its newest 200 ignored findings and 500 places.
function syncProseFromParts(parts, times) {
  const t = (p) => syncTime(syncIsObj(times) ? times[p] : 0);
  const sorted = [...new Set(parts)].sort((a, b) => t(a) - t(b) || (a < b ? -1 : a > b ? 1 : 0));
  const out = { checks: [], items: {}, on: [] };
  let here = null;
  for (const part of sorted) {
    const kind = part.slice(0, 2);
    const rest = part.slice(2);
    if (kind === 'c|') out.checks.push(rest);
    else if (kind === 'o|') out.on.push(rest);
    else if (kind === 'i|' || kind === 'h|') {
      const bar = rest.indexOf('|');
      if (bar < 0) continue;
      const check = rest.slice(0, bar);
      if (check === '__proto__') continue;
      const map = kind === 'i|' ? out.items : (here ??= {});
      (map[check] ??= []).push(rest.slice(bar + 1));
    }
  }
  for (const check of Object.keys(out.items)) out.items[check] = out.items[check].slice(-SYNC_PROSE_ITEMS_MAX);
  if (here) {
    for (const check of Object.keys(here)) here[check] = here[check].slice(-SYNC_PROSE_HERE_MAX);
    out.here = here;
  }
  return out;
}

// Merges two ignores part by part: {value, times}. lu and ru are the two
// sides' whole times, which decide a part neither side has a time for.
function syncMergeProse(lv, lt, lu, rv, rt, ru) {
  const lTimes = syncIsObj(lt) ? lt : {};
  const rTimes = syncIsObj(rt) ? rt : {};
  const inL = new Set(syncProseParts(lv));
  const inR = new Set(syncProseParts(rv));
  const names = new Set([...inL, ...inR, ...syncKeys(lTimes), ...syncKeys(rTimes)]);
  const present = [];
  const times = {};
  for (const part of names) {
    const tl = syncTime(lTimes[part]);
    const tr = syncTime(rTimes[part]);
    let on;
    if (tl !== tr) on = tl > tr ? inL.has(part) : inR.has(part);
    else if (tl !== 0) on = inL.has(part) || inR.has(part);
    else if (ru !== lu) on = ru > lu ? inR.has(part) : inL.has(part);
    else on = inL.has(part) || inR.has(part);
    if (on) present.push(part);
    if (tl !== 0 || tr !== 0) times[part] = Math.max(tl, tr);
  }
  return { value: syncProseFromParts(present, times), times };
}

function syncSortedParts(v) {
  return [...new Set(syncProseParts(v))].sort();
}

// The times after the writer changed the ignores from `before` to `after`:
// each part added or removed is stamped after its old time, and the times of
// parts gone for more than 90 days are forgotten.
function syncProseStamp(before, after, proseT, now) {
  const times = syncIsObj(proseT) ? { ...proseT } : {};
  const was = new Set(syncProseParts(before));
  const is = new Set(syncProseParts(after));
  for (const part of new Set([...was, ...is])) {
    if (was.has(part) !== is.has(part)) times[part] = syncStampAfter(times[part]);
  }
  for (const part of Object.keys(times)) {
    if (!is.has(part) && syncTime(times[part]) < now - SYNC_PROSE_FORGET_MS) delete times[part];
  }
  return times;
}
