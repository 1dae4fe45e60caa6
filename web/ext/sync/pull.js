'use strict';
// One copy of the sync file merged into the local storage area: the
// settings, the ignored findings, the manuscripts, the tombstones and the
// documents' records, then one write, after a second look at what the
// writer changed meanwhile.

// Whether a value read again is the one read before: the area gives back
// what it stores in the order it stores it, so the JSON texts tell.
function syncUnchanged(a, b) {
  return JSON.stringify(a) === JSON.stringify(b);
}

// The area's get as a promise, whichever way the area answers.
function syncGet(area, keys) {
  return new Promise((resolve) => {
    const answer = area.get(keys, resolve);
    if (answer && typeof answer.then === 'function') answer.then(resolve);
  });
}

function syncRemove(area, keys) {
  return new Promise((resolve) => {
    const answer = area.remove(keys, resolve);
    if (answer && typeof answer.then === 'function') answer.then(resolve);
  });
}

function syncSet(area, items) {
  return new Promise((resolve) => {
    const answer = area.set(items, resolve);
    if (answer && typeof answer.then === 'function') answer.then(resolve);
  });
}

// The ignores item of a file: its own `prose` item, or, in a copy from an
// older version, the ignores kept inside its settings.
function syncProseItem(file) {
  if (syncIsObj(file.prose)) return file.prose;
  const rs = file.settings;
  if (syncIsObj(rs) && syncIsObj(rs.v) && Object.hasOwn(rs.v, 'proseIgnores')) return { u: rs.u, v: rs.v.proseIgnores };
  return null;
}

function syncPullProse(local, meta, item, writes) {
  const rv = item.v;
  const ru = syncTime(item.u);
  const lu = syncTime(meta.proseU);
  if (!syncIsObj(rv)) return;
  if (syncIsObj(item.t)) {
    const merged = syncMergeProse(local.proseIgnores, meta.proseT, lu, rv, item.t, ru);
    const mine = local.proseIgnores;
    if (!syncIsObj(mine) || !syncSame(syncSortedParts(mine), syncSortedParts(merged.value))) writes.proseIgnores = merged.value;
    if (!syncSame(merged.times, syncIsObj(meta.proseT) ? meta.proseT : {})) meta.proseT = merged.times;
  } else if (ru > lu && !syncSame(rv, local.proseIgnores)) {
    writes.proseIgnores = rv;
  }
  if (ru > lu) meta.proseU = ru;
}

function syncPullManuscripts(local, meta, file, writes, now) {
  const item = file.manuscripts;
  const list = syncManuscriptList(item, file);
  if (list === undefined) return;
  const ru = syncTime(item.u);
  const rmu = syncIsObj(item.mu) ? item.mu : undefined;
  const deleted = syncLiveTombstones(now, meta.msDeleted, item.del);
  let lmu;
  if (syncIsObj(meta.msU)) lmu = meta.msU;
  else if (rmu) lmu = {};
  const mine = Array.isArray(local.manuscripts) ? local.manuscripts : [];
  const merged = syncMergeManuscripts(mine, meta.manuscriptsU, list, ru, deleted, lmu, rmu);
  if (!syncSame(merged, mine) && !(!Array.isArray(local.manuscripts) && merged.length === 0)) writes.manuscripts = merged;
  if (!syncSame(deleted, syncIsObj(meta.msDeleted) ? meta.msDeleted : {})) meta.msDeleted = deleted;
  const times = syncMergeMsTimes(merged, mine, meta.manuscriptsU, lmu, list, ru, rmu);
  if (times !== undefined && !syncSame(times, meta.msU)) meta.msU = times;
  if (ru > syncTime(meta.manuscriptsU)) meta.manuscriptsU = ru;
}

// Puts back the times that came with a write the writer's own change
// overtook while the merge ran.
function syncRestore(meta, before, key, inner) {
  const was = syncIsObj(before) ? before[key] : undefined;
  if (inner === undefined) {
    if (was === undefined) delete meta[key];
    else meta[key] = was;
    return;
  }
  const map = syncIsObj(meta[key]) ? { ...meta[key] } : {};
  if (syncIsObj(was) && was[inner] !== undefined) map[inner] = was[inner];
  else delete map[inner];
  meta[key] = map;
}

// Drops each write of a setting, the ignores or the manuscript list that the
// writer changed after the first read, with the times that came with it.
function syncDropOvertaken(writes, meta, local, before, current) {
  for (const key of SYNC_SETTINGS_KEYS) {
    if (!Object.hasOwn(writes, key) || syncSame(current[key], local[key])) continue;
    delete writes[key];
    syncRestore(meta, before, 'setU', key);
  }
  if (Object.hasOwn(writes, 'proseIgnores') && !syncSame(current.proseIgnores, local.proseIgnores)) {
    delete writes.proseIgnores;
    syncRestore(meta, before, 'proseT');
    syncRestore(meta, before, 'proseU');
  }
  if (Object.hasOwn(writes, 'manuscripts') && !syncSame(current.manuscripts, local.manuscripts)) {
    delete writes.manuscripts;
    for (const key of ['msU', 'msDeleted', 'manuscriptsU']) syncRestore(meta, before, key);
  }
}

// The badges and the best sprint merged in; answers what a re-merge needs.
function syncPullAch(local, file, writes, now) {
  const item = file.ach;
  if (!syncIsObj(item)) return null;
  const theirs = syncCleanAch(item.a);
  const sprint = syncIsObj(item.sp) && typeof item.sp.words === 'number' ? item.sp : null;
  const ach = syncAchWrite(local.achievements, theirs, now);
  if (ach) writes.achievements = ach;
  const best = syncMergeSprint(local.sprintRecord, sprint);
  if (best && !syncSame(best, local.sprintRecord)) writes.sprintRecord = best;
  return { theirs, sprint };
}

// The achievements to write, with syncedAt, or null when the merge changes nothing.
function syncAchWrite(mine, theirs, now) {
  const merged = syncMergeAch(mine, theirs);
  if (!merged) return null;
  const { syncedAt: _mergedAt, ...stored } = syncIsObj(mine) ? mine : {};
  return syncIsObj(mine) && syncSame(merged, stored) ? null : { ...merged, syncedAt: now };
}

// Each document's item merged into its record (`tabState_<k>`), its
// markers' time into `meta.mk`, and its companions, letting the page run
// between documents; answers what the re-merge needs: {merges: docKey ->
// {item, lmu}, companions: key -> item}.
async function syncPullDocs(local, meta, file, writes, now) {
  const merges = {};
  const companions = {};
  const stored = (key) => (Object.hasOwn(writes, key) ? writes[key] : local[key]);
  const pace = syncPacer();
  for (const name of syncKeys(file)) {
    await pace();
    if (!name.startsWith('d_')) continue;
    const item = syncCleanDocItem(file[name]);
    if (!item || syncDocGone(meta.docDeleted, item.k, item.u, item.s)) continue;
    const key = SYNC_DOC_PREFIX + item.k;
    const record = stored(key);
    const lmu = syncIsObj(meta.mk) && typeof meta.mk[item.k] === 'number' ? meta.mk[item.k] : undefined;
    const merged = syncMergeDoc(record, item, lmu);
    if (syncDocChanged(merged, record)) {
      writes[key] = { ...merged, syncedAt: now };
      merges[item.k] = { item, lmu };
    }
    const { time } = syncPickMarkers(record, item, lmu, !syncIsObj(record));
    if (time !== lmu) meta.mk = { ...(syncIsObj(meta.mk) ? meta.mk : {}), [item.k]: time };
    const more = syncCompanionWrites(item.k, stored, item);
    for (const k of Object.keys(more)) companions[k] = item;
    Object.assign(writes, more);
  }
  return { merges, companions };
}

// The companions the pull is about to write, merged again from what they
// are now when the panel wrote them meanwhile.
function syncRemergeCompanions(current, local, writes, companions) {
  for (const key of Object.keys(companions)) {
    if (syncUnchanged(current[key], local[key])) continue;
    const docKey = key.slice(key.indexOf('_') + 1);
    const again = syncCompanionWrites(docKey, (k) => current[k], companions[key]);
    if (Object.hasOwn(again, key)) writes[key] = again[key];
    else delete writes[key];
  }
}

// The document records the pull is about to write, looked at again: one
// removed meanwhile is not written, one changed meanwhile is merged again
// from what it is now.
function syncRemergeDocs(current, local, writes, merges, now) {
  for (const docKey of Object.keys(merges)) {
    const key = SYNC_DOC_PREFIX + docKey;
    if (syncUnchanged(current[key], local[key])) continue;
    if (current[key] === undefined) {
      delete writes[key];
      continue;
    }
    const { item, lmu } = merges[docKey];
    writes[key] = { ...syncMergeDoc(current[key], item, lmu), syncedAt: syncStampAfter(now) };
  }
}

// The badges and best sprint, when the panel changed them while the merge
// waited, merged again from what they are now.
function syncRemergeAch(current, local, writes, achMerge, now) {
  const keys = ['achievements', 'sprintRecord'].filter((k) => Object.hasOwn(writes, k));
  if (!achMerge || keys.length === 0) return;
  if (keys.includes('achievements') && !syncUnchanged(current.achievements, local.achievements)) {
    const ach = syncAchWrite(current.achievements, achMerge.theirs, syncStampAfter(now));
    if (ach) writes.achievements = ach;
    else delete writes.achievements;
  }
  if (keys.includes('sprintRecord') && !syncSame(current.sprintRecord, local.sprintRecord)) {
    const best = syncMergeSprint(current.sprintRecord, achMerge.sprint);
    if (best && !syncSame(best, current.sprintRecord)) writes.sprintRecord = best;
    else delete writes.sprintRecord;
  }
}

// What a merge writes again for keys whose value it overwrote unseen (a
// panel save that landed between its last read and its write; `was`: key ->
// the value overwritten): a record or the companions merged again from that
// value, the badges and best sprint likewise, and the writer's own settings,
// ignores and list put back, with their times. A key that was not there is
// removed again (undefined).
function syncRepairs(was, pull, meta, before) {
  const out = {};
  for (const key of Object.keys(was)) {
    const value = was[key];
    if (value === undefined) out[key] = undefined;
    else if (key.startsWith(SYNC_DOC_PREFIX) && pull.merges[key.slice(SYNC_DOC_PREFIX.length)]) {
      const { item, lmu } = pull.merges[key.slice(SYNC_DOC_PREFIX.length)];
      out[key] = { ...syncMergeDoc(value, item, lmu), syncedAt: syncStampAfter(value.syncedAt) };
    } else if (pull.companions[key]) {
      const again = syncCompanionWrites(key.slice(key.indexOf('_') + 1), () => value, pull.companions[key]);
      out[key] = Object.hasOwn(again, key) ? again[key] : value;
    } else if (key === 'achievements' && pull.ach) {
      out[key] = syncAchWrite(value, pull.ach.theirs, syncStampAfter(value.syncedAt)) || value;
    } else if (key === 'sprintRecord' && pull.ach) {
      out[key] = syncMergeSprint(value, pull.ach.sprint);
    } else {
      out[key] = value;
      if (key === 'proseIgnores') for (const k of ['proseT', 'proseU']) syncRestore(meta, before, k);
      else if (key === 'manuscripts') for (const k of ['msU', 'msDeleted', 'manuscriptsU']) syncRestore(meta, before, k);
      else syncRestore(meta, before, 'setU', key);
    }
  }
  return out;
}

// Writes a merge's values with syncMeta (`pulledAt` moved on). With `hear`
// (pulledAt -> the change event of the write that stored it), the write's
// own event tells whether a save landed unseen just before it (the value it
// replaced is not the one last read); then what it overwrote is merged again
// and written again, a few times at most.
async function syncWriteMerge(area, writes, meta, seen, pull, before, hear) {
  let toWrite = writes;
  let stored = syncIsObj(seen.syncMeta) ? seen.syncMeta : {};
  let out = meta;
  for (let round = 0; round < 3; round++) {
    out = { ...out, pulledAt: syncStampAfter(stored.pulledAt) };
    const heard = hear ? hear(out.pulledAt) : null;
    const gone = Object.keys(toWrite).filter((k) => toWrite[k] === undefined);
    if (gone.length > 0) await syncRemove(area, gone);
    await syncSet(area, { ...toWrite, syncMeta: out });
    const changes = heard ? await heard : null;
    if (!changes) return;
    const was = {};
    for (const key of Object.keys(toWrite)) {
      const change = changes[key];
      if (change && !syncUnchanged(change.oldValue, seen[key])) was[key] = change.oldValue;
    }
    const metaChange = changes.syncMeta;
    const metaWas = metaChange ? metaChange.oldValue : undefined;
    const metaSlipped = metaChange && !syncUnchanged(metaWas, seen.syncMeta);
    if (Object.keys(was).length === 0 && !metaSlipped) return;
    const wrote = { ...toWrite, syncMeta: out };
    const times = syncCopy(out);
    toWrite = syncRepairs(was, pull, times, before);
    out = metaSlipped && syncIsObj(metaWas) ? syncLaterMeta(metaWas, times) : times;
    stored = wrote.syncMeta;
    seen = { ...seen, ...wrote };
  }
}

// Merges one copy of the file into the area: true when it wrote anything.
// Every write of a merge carries syncMeta, and syncMeta then always changes
// (`pulledAt`), which is how the change listener and the panel tell a merge
// from the writer's own edit. hear: see syncWriteMerge.
async function syncPull(area, file, hear) {
  if (!syncIsObj(file)) return false;
  const now = Date.now();
  const local = await syncGet(area, null);
  const before = syncIsObj(local.syncMeta) ? local.syncMeta : {};
  const meta = syncCopy(before);
  const writes = {};
  if (syncIsObj(file.settings)) Object.assign(writes, syncMergeSettings(local, meta, file.settings));
  const prose = syncProseItem(file);
  if (prose) syncPullProse(local, meta, prose, writes);
  syncPullManuscripts(local, meta, file, writes, now);
  // A tombstone from the file for a record changed here after the removal
  // is not taken: that record is live here, as its own write made it.
  const docDeleted = syncLiveTombstones(now, meta.docDeleted, file.docDel);
  for (const docKey of Object.keys(docDeleted)) {
    const record = local[SYNC_DOC_PREFIX + docKey];
    const mine = syncIsObj(meta.docDeleted) && Object.hasOwn(meta.docDeleted, docKey);
    if (!mine && syncIsObj(record) && !syncDocGone(docDeleted, docKey, record.updatedAt, record.lastScanAt)) delete docDeleted[docKey];
  }
  if (!syncSame(docDeleted, syncIsObj(meta.docDeleted) ? meta.docDeleted : {})) meta.docDeleted = docDeleted;
  const achMerge = syncPullAch(local, file, writes, now);
  const { merges, companions } = await syncPullDocs(local, meta, file, writes, now);
  if (Object.keys(writes).length === 0 && syncSame(meta, before)) return false;

  // The reads above let the page run: look again at what the writer may
  // have changed meanwhile, in one read, with nothing awaited between it and
  // the write, so no change can slip in between.
  const again = [
    ...SYNC_SETTINGS_KEYS, 'proseIgnores', 'manuscripts', 'achievements', 'sprintRecord',
    ...Object.keys(merges).map((k) => SYNC_DOC_PREFIX + k), ...Object.keys(companions),
  ].filter((k) => Object.hasOwn(writes, k));
  const current = await syncGet(area, [...again, 'syncMeta']);
  syncDropOvertaken(writes, meta, local, before, current);
  syncRemergeDocs(current, local, writes, merges, now);
  syncRemergeCompanions(current, local, writes, companions);
  syncRemergeAch(current, local, writes, achMerge, now);
  const stored = syncIsObj(current.syncMeta) ? current.syncMeta : {};
  let out = syncSame(stored, before) ? meta : syncLaterMeta(stored, meta);
  const { pulledAt: _was, ...storedTimes } = stored;
  const { pulledAt: _ours, ...outTimes } = out;
  if (Object.keys(writes).length === 0 && syncSame(outTimes, storedTimes)) return false;
  const seen = { ...current };
  for (const key of Object.keys(writes)) if (!Object.hasOwn(seen, key)) seen[key] = local[key];
  await syncWriteMerge(area, writes, out, seen, { merges, companions, ach: achMerge }, before, hear);
  return true;
}
