'use strict';
// The small companions of a document's item: the summary of today's
// paragraph codes (`pt`: start of today, a later read, the last day worked
// on; never the words) and the day each scene was last worked on (`sd`);
// their checks, their merges, and what a pull writes of them.

const SYNC_PARAS_MAX = 30000;
const SYNC_PARAS_EVERY_MS = 1800000;
const SYNC_SCENE_KEY_MAX = 200;
const SYNC_PARAS_KEY = 'parasToday_';
const SYNC_DRIVE_KEY = 'parasDrive_';
const SYNC_DAYS_KEY = 'sceneDays_';

// A read of the paragraphs {d, h, t}; withTime: it needs a non-zero t and
// keeps it, else it is kept without one.
function syncParasRead(v, withTime) {
  if (!syncIsObj(v) || typeof v.d !== 'string' || !SYNC_DAY_KEY.test(v.d) || !Array.isArray(v.h)) return undefined;
  const h = v.h.filter((c) => typeof c === 'string' && TICK_CODE.test(c)).slice(0, SYNC_PARAS_MAX);
  if (!withTime) return { d: v.d, h };
  return syncNum(v.t) !== 0 ? { d: v.d, h, t: v.t } : undefined;
}

// A summary {b, l, p} made of the members that pass, or undefined.
function syncParasOf(b, l, p) {
  const out = {};
  if (b) out.b = b;
  if (l) out.l = l;
  if (p) out.p = p;
  return Object.keys(out).length > 0 ? out : undefined;
}

function syncCleanParas(v) {
  if (!syncIsObj(v)) return undefined;
  return syncParasOf(syncParasRead(v.b, true), syncParasRead(v.l, true), syncParasRead(v.p, false));
}

// This device's summary from its paragraph record (`parasToday_`), given the
// file's summary: a latest read less than 30 minutes newer than the file's
// of the same day leaves the file's, so the file does not change every round.
function syncLocalParas(record, filePt) {
  if (!syncIsObj(record)) return undefined;
  let l = syncParasRead(record.last, true);
  const theirs = filePt && filePt.l;
  if (l && theirs && theirs.d === l.d && l.t > theirs.t && l.t - theirs.t < SYNC_PARAS_EVERY_MS) l = theirs;
  return syncParasOf(syncParasRead(record.base, true), l, syncParasRead(record.prev, false));
}

function syncLaterRead(a, b) {
  if (!a || !b) return a || b;
  if (a.t !== b.t) return a.t > b.t ? a : b;
  return syncCanon(a) >= syncCanon(b) ? a : b;
}

// Two summaries as one: the later start and later read; the later last
// day, and on the same day every code either side has.
function syncMergeParas(a, b) {
  if (!a || !b) return a || b;
  let p = a.p || b.p;
  if (a.p && b.p && a.p.d !== b.p.d) p = a.p.d > b.p.d ? a.p : b.p;
  else if (a.p && b.p) p = { d: a.p.d, h: [...new Set([...a.p.h, ...b.p.h])].sort().slice(0, SYNC_PARAS_MAX) };
  return syncParasOf(syncLaterRead(a.b, b.b), syncLaterRead(a.l, b.l), p);
}

// Scene days {since, s}, or undefined when `s` is not a plain object.
function syncCleanDays(v) {
  if (!syncIsObj(v) || !syncIsObj(v.s)) return undefined;
  const s = {};
  for (const key of syncKeys(v.s)) {
    const day = v.s[key];
    if (key.length <= SYNC_SCENE_KEY_MAX && typeof day === 'string' && SYNC_DAY_KEY.test(day)) s[key] = day;
  }
  return { since: typeof v.since === 'string' && SYNC_DAY_KEY.test(v.since) ? v.since : '', s };
}

// Two sides' scene days: each scene's later day, and the earlier start.
function syncMergeDays(a, b) {
  if (!a || !b) return a || b;
  const s = { ...a.s };
  for (const key of Object.keys(b.s)) if (!Object.hasOwn(s, key) || b.s[key] > s[key]) s[key] = b.s[key];
  const starts = [a.since, b.since].filter((d) => d !== '').sort();
  return { since: starts.length > 0 ? starts[0] : '', s };
}

// The companions kept for a document: the other devices' summary and the
// scene days, each the merge of what is stored (cleaned; `stored(key)`) and
// the item's. Answers the keys that change, with their new values.
function syncCompanionWrites(docKey, stored, item) {
  const writes = {};
  const driveKey = SYNC_DRIVE_KEY + docKey;
  if (item.pt !== undefined) {
    const was = stored(driveKey);
    const drive = syncMergeParas(syncCleanParas(was), item.pt);
    if (!syncSame(drive, was)) writes[driveKey] = drive;
  }
  const daysKey = SYNC_DAYS_KEY + docKey;
  if (item.sd !== undefined) {
    const was = stored(daysKey);
    const days = syncMergeDays(syncCleanDays(was), item.sd);
    if (!syncSame(days, was)) writes[daysKey] = days;
  }
  return writes;
}

// The item's companions as this device sends them: its summary merged with
// what the other devices sent, and its scene days merged with the file's.
function syncCompanionsOut(docKey, local, fileItem) {
  const theirs = syncIsObj(fileItem) ? fileItem : {};
  const pt = syncMergeParas(syncLocalParas(local[SYNC_PARAS_KEY + docKey], syncCleanParas(theirs.pt)), syncCleanParas(local[SYNC_DRIVE_KEY + docKey]));
  const sd = syncMergeDays(syncCleanDays(local[SYNC_DAYS_KEY + docKey]), syncCleanDays(theirs.sd));
  return { pt, sd };
}
