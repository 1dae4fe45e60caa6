'use strict';
// The manuscript list: its shape check, the list split into msl_ parts by
// older copies, the merge of two lists with tombstones and per-manuscript
// times, and the manuscripts the writer changed.

const SYNC_MS_PARTS_MAX = 999;

// A list as it comes in: members with a non-empty string id and an array of
// docKeys, the docKeys only strings.
function syncCleanManuscripts(list) {
  if (!Array.isArray(list)) return [];
  const out = [];
  for (const m of list) {
    if (!syncIsObj(m) || typeof m.id !== 'string' || m.id === '' || !Array.isArray(m.docKeys)) continue;
    out.push({ ...m, docKeys: m.docKeys.filter((k) => typeof k === 'string') });
  }
  return out;
}

// The list of the file's manuscripts item: its own `list`, or the JSON text
// of its msl_ parts joined; none when neither is whole.
function syncManuscriptList(item, file) {
  if (!syncIsObj(item)) return undefined;
  if (Array.isArray(item.list)) return item.list;
  const parts = item.parts;
  if (!Number.isInteger(parts) || parts < 1 || parts > SYNC_MS_PARTS_MAX) return undefined;
  let text = '';
  for (let n = 0; n < parts; n++) {
    const part = syncIsObj(file) ? file['msl_' + n] : undefined;
    if (!syncIsObj(part) || part.u !== item.u || typeof part.t !== 'string') return undefined;
    text += part.t;
  }
  try {
    const list = syncParseFile(text);
    return Array.isArray(list) ? list : undefined;
  } catch {
    return undefined;
  }
}

// A manuscript's time on one side: the side's list time when it keeps no
// per-manuscript times, else its time for the id (0 when none).
function syncMsTime(id, listTime, times) {
  if (!syncIsObj(times)) return syncTime(listTime);
  return Object.hasOwn(times, id) ? syncTime(times[id]) : 0;
}

// Two lists merged: the newer list's order first, removed manuscripts left
// out, each manuscript on both sides taken from the side that changed it
// later, and each docKey kept by the first manuscript that lists it.
function syncMergeManuscripts(a, au, b, bu, deleted, amu, bmu) {
  const la = syncCleanManuscripts(a);
  const lb = syncCleanManuscripts(b);
  const ta = syncTime(au);
  const tb = syncTime(bu);
  const aFirst = ta !== tb ? ta > tb : syncCanon(la) >= syncCanon(lb);
  const [first, second] = aFirst ? [la, lb] : [lb, la];
  const byId = (list) => new Map(list.map((m) => [m.id, m]).reverse());
  const inA = byId(la);
  const inB = byId(lb);
  const picked = [];
  const seen = new Set();
  for (const m of [...first, ...second]) {
    if (seen.has(m.id)) continue;
    seen.add(m.id);
    if (syncIsObj(deleted) && Object.hasOwn(deleted, m.id) && syncTime(deleted[m.id]) !== 0) continue;
    const ma = inA.get(m.id);
    const mb = inB.get(m.id);
    if (!ma || !mb) {
      picked.push(ma || mb);
      continue;
    }
    const sa = syncMsTime(m.id, ta, amu);
    const sb = syncMsTime(m.id, tb, bmu);
    if (sa !== sb) picked.push(sa > sb ? ma : mb);
    else picked.push(syncCanon(mb) > syncCanon(ma) ? mb : ma);
  }
  const taken = new Set();
  const merged = [];
  for (const m of picked) {
    const docKeys = m.docKeys.filter((k) => !taken.has(k));
    for (const k of docKeys) taken.add(k);
    if (docKeys.length > 0) merged.push({ ...m, docKeys });
  }
  return merged;
}

// The per-manuscript times of a merged list: none when neither side keeps
// them, else each manuscript's later time of the two sides.
function syncMergeMsTimes(merged, a, au, amu, b, bu, bmu) {
  if (!syncIsObj(amu) && !syncIsObj(bmu)) return undefined;
  const idsA = new Set(syncCleanManuscripts(a).map((m) => m.id));
  const idsB = new Set(syncCleanManuscripts(b).map((m) => m.id));
  const out = {};
  for (const m of merged) {
    const sa = idsA.has(m.id) ? syncMsTime(m.id, au, amu) : 0;
    const sb = idsB.has(m.id) ? syncMsTime(m.id, bu, bmu) : 0;
    out[m.id] = Math.max(sa, sb);
  }
  return out;
}

// The writer's change of the list: the ids new or changed, and the ids gone.
function syncMsChanges(before, after) {
  const old = new Map(syncCleanManuscripts(before).map((m) => [m.id, m]));
  const now = syncCleanManuscripts(after);
  const changed = now.filter((m) => !old.has(m.id) || !syncSame(old.get(m.id), m)).map((m) => m.id);
  const ids = new Set(now.map((m) => m.id));
  const gone = [...old.keys()].filter((id) => !ids.has(id));
  return { changed: [...new Set(changed)], gone };
}
