'use strict';
// Time stamps for the writer's own changes, read off the local area's change
// events. A write that carries syncMeta is a merge and stamps nothing of the
// settings, the list or the ignores.

const SYNC_SHARED_KEYS = Object.freeze([...SYNC_SETTINGS_KEYS, 'proseIgnores', 'manuscripts', 'achievements', 'sprintRecord']);
const SYNC_DOC_PREFIX = 'tabState_';

// The places a change asks to write, with the local key that turns each on.
const SYNC_PLACE_KEYS = Object.freeze(SYNC_PLACES.map((p) => [p.place, p.onKey]));

function syncIsMerge(changes) {
  return Object.hasOwn(changes, 'syncMeta');
}

// Whether a change holds an edit of the settings or of the manuscript list.
function syncHoldsEdit(changes) {
  if (syncIsMerge(changes)) return false;
  return Object.hasOwn(changes, 'manuscripts') || SYNC_SETTINGS_KEYS.some((k) => Object.hasOwn(changes, k));
}

function syncHoldsShared(changes) {
  return Object.keys(changes).some((k) => k.startsWith(SYNC_DOC_PREFIX) || SYNC_SHARED_KEYS.includes(k));
}

// syncMeta after the writer's edit of settings or the manuscript list.
function syncStampEdit(meta, changes) {
  const out = syncCopy(meta);
  const settings = SYNC_SETTINGS_KEYS.filter((k) => Object.hasOwn(changes, k));
  if (settings.length > 0) {
    out.settingsU = syncStampAfter(out.settingsU);
    const setU = syncIsObj(out.setU) ? out.setU : {};
    for (const key of settings) setU[key] = syncStampAfter(setU[key]);
    out.setU = setU;
  }
  if (Object.hasOwn(changes, 'manuscripts')) {
    const { oldValue, newValue } = changes.manuscripts;
    out.manuscriptsU = syncStampAfter(out.manuscriptsU);
    const { changed, gone } = syncMsChanges(oldValue, newValue);
    const msU = syncIsObj(out.msU) ? out.msU : {};
    for (const id of changed) msU[id] = syncStampAfter(msU[id]);
    out.msU = msU;
    if (gone.length > 0) {
      const deleted = syncIsObj(out.msDeleted) ? out.msDeleted : {};
      for (const id of gone) deleted[id] = syncStampAfter(msU[id], deleted[id]);
      out.msDeleted = deleted;
    }
  }
  return out;
}

// The document tombstones after a change: a record removed is tombstoned
// after its own times; a record written again is live again.
function syncDocTombstoneChanges(changes, docDeleted) {
  const out = syncIsObj(docDeleted) ? { ...docDeleted } : {};
  for (const key of Object.keys(changes)) {
    if (!key.startsWith(SYNC_DOC_PREFIX)) continue;
    const docKey = key.slice(SYNC_DOC_PREFIX.length);
    const { oldValue, newValue } = changes[key];
    if (newValue === undefined) {
      if (oldValue === undefined) continue;
      const old = syncIsObj(oldValue) ? oldValue : {};
      out[docKey] = syncStampAfter(old.updatedAt, old.lastScanAt);
    } else {
      delete out[docKey];
    }
  }
  return out;
}

// syncMeta after any change of the shared data: document tombstones, the
// markers' times and the ignores' part times.
function syncStampShared(meta, changes, now) {
  const out = syncCopy(meta);
  const docDeleted = syncDocTombstoneChanges(changes, out.docDeleted);
  if (!syncSame(docDeleted, syncIsObj(out.docDeleted) ? out.docDeleted : {})) out.docDeleted = docDeleted;
  const mk = syncMarkerChanges(changes, out.mk);
  if (mk !== undefined) out.mk = mk;
  if (Object.hasOwn(changes, 'proseIgnores') && !syncIsMerge(changes)) {
    const { oldValue, newValue } = changes.proseIgnores;
    out.proseU = syncStampAfter(out.proseU);
    out.proseT = syncProseStamp(oldValue, newValue, out.proseT, now);
  }
  return out;
}
