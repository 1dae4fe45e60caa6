'use strict';
// This device's copy of the shared items, built from the local area and the
// file as it stands: what to write, which of the file's items to drop, and
// syncMeta when a whole time had to be stamped first.

const SYNC_STALE_DOC_DAYS = 60;

// The local midnight that starts a day key's day.
function syncDayStart(day) {
  const [y, m, d] = day.split('-').map(Number);
  return new Date(y, m - 1, d).getTime();
}

// Whether a document's item in the file has had no day counted for more
// than 60 days (an item without days is as old as can be).
function syncStaleDocItem(item, now) {
  const days = Object.keys(syncDayNumbers(syncIsObj(item) ? item.h : null)).sort();
  if (days.length === 0) return true;
  return now - syncDayStart(days[days.length - 1]) > SYNC_STALE_DOC_DAYS * SYNC_DAY_MS;
}

// Whether a tombstone covers a copy of a document changed at `u` and
// scanned at `s`: one changed or scanned after the removal is live again.
function syncDocGone(tombstones, docKey, u, s) {
  if (!syncIsObj(tombstones) || !Object.hasOwn(tombstones, docKey)) return false;
  const t = syncTime(tombstones[docKey]);
  return t !== 0 && t >= Math.max(syncTime(u), syncTime(s));
}

function syncWholeTime(meta, key) {
  if (syncTime(meta[key]) !== 0) return false;
  meta[key] = syncStampAfter();
  return true;
}

// This device's items (`out`), the file's items to drop (`remove`) and
// syncMeta when a whole time was stamped (`meta`, else null), letting the
// page run between documents.
async function syncBuildPush(local, remote) {
  const now = Date.now();
  const meta = syncIsObj(local.syncMeta) ? syncCopy(local.syncMeta) : {};
  let stamped = false;
  const out = {};

  const values = {};
  for (const key of SYNC_SETTINGS_KEYS) if (local[key] !== undefined) values[key] = local[key];
  if (Object.keys(values).length > 0) {
    stamped = syncWholeTime(meta, 'settingsU') || stamped;
    out.settings = { u: meta.settingsU, v: values, t: syncIsObj(meta.setU) ? { ...meta.setU } : {} };
  }

  if (syncIsObj(local.proseIgnores)) {
    stamped = syncWholeTime(meta, 'proseU') || stamped;
    // Sent as rebuilt from its parts: two devices holding the same parts in
    // another order (or with an empty list more) then send the same item,
    // rather than writing their own forms over each other's for ever.
    const t = syncIsObj(meta.proseT) ? { ...meta.proseT } : {};
    out.prose = { u: meta.proseU, v: syncProseFromParts(syncProseParts(local.proseIgnores), t), t };
  }

  if (Array.isArray(local.manuscripts)) {
    stamped = syncWholeTime(meta, 'manuscriptsU') || stamped;
    const item = { u: meta.manuscriptsU, list: local.manuscripts };
    const del = syncLiveTombstones(now, meta.msDeleted);
    if (Object.keys(del).length > 0) item.del = del;
    if (syncIsObj(meta.msU)) {
      item.mu = {};
      for (const m of local.manuscripts) {
        const id = syncIsObj(m) ? m.id : undefined;
        if (typeof id === 'string' && Object.hasOwn(meta.msU, id)) item.mu[id] = meta.msU[id];
      }
    }
    out.manuscripts = item;
  }

  if (local.achievements !== undefined || local.sprintRecord !== undefined) {
    let a = null;
    if (syncIsObj(local.achievements)) {
      const { syncedAt: _mergedAt, ...rest } = local.achievements;
      a = rest;
    }
    out.ach = { a, sp: local.sprintRecord === undefined ? null : local.sprintRecord };
  }

  const docDel = syncLiveTombstones(now, meta.docDeleted);
  if (Object.keys(docDel).length > 0) out.docDel = docDel;

  const pace = syncPacer();
  for (const key of Object.keys(local)) {
    if (!key.startsWith(SYNC_DOC_PREFIX)) continue;
    await pace();
    const record = local[key];
    const docKey = key.slice(SYNC_DOC_PREFIX.length);
    if (!syncIsObj(record) || Object.keys(syncDayNumbers(record.history)).length === 0) continue;
    if (syncDocGone(docDel, docKey, record.updatedAt, record.lastScanAt)) continue;
    const name = syncDocKey(docKey);
    const mk = syncIsObj(meta.mk) ? meta.mk[docKey] : undefined;
    const { pt, sd } = syncCompanionsOut(docKey, local, syncIsObj(remote) ? remote[name] : undefined);
    out[name] = syncBuildDocItem(docKey, record, { mu: typeof mk === 'number' ? mk : syncNum(record.updatedAt), pt, sd });
  }

  const remove = [];
  for (const name of syncKeys(remote)) {
    if (Object.hasOwn(out, name)) continue;
    if (name.startsWith('msl_')) remove.push(name);
    else if (name.startsWith('d_')) {
      const item = remote[name];
      const gone = syncIsObj(item) && syncDocGone(docDel, item.k, item.u, item.s);
      if (gone || syncStaleDocItem(item, now)) remove.push(name);
    }
  }
  return { out, remove, meta: stamped ? meta : null };
}

// Whether the file to write differs from what the place holds, item by item.
function syncFileChanged(remote, file) {
  const held = syncIsObj(remote) ? remote : {};
  for (const name of new Set([...Object.keys(held), ...Object.keys(file)])) {
    if (!syncSame(held[name], file[name])) return true;
  }
  return false;
}

// The file to write: what the place holds, overlaid by this device's items,
// less the items to drop.
function syncFileToWrite(remote, push) {
  const file = { ...(syncIsObj(remote) ? remote : {}), ...push.out };
  for (const name of push.remove) delete file[name];
  return file;
}
