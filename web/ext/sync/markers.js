'use strict';
// A document's chapter markers and what goes with them in a merge (the book
// parts and the ticks), and the markers' time this device keeps per document
// in syncMeta's `mk` as the writer edits.

// This device's markers' time: its entry in `mk`, else the record's updatedAt.
function syncMarkersTime(record, lmu) {
  return typeof lmu === 'number' ? lmu : syncNum(record.updatedAt);
}

// Whether to take a cleaned item's markers ({take, newer, time}): newer
// when the item's markers' time is later (or the document is new here, or
// on a tie the item's markers have the greater canonical text); taken when
// newer and different once both are cleaned alike. time: the new markers'
// time. An item without markers decides nothing.
function syncPickMarkers(record, item, lmu, isNew) {
  const l = syncIsObj(record) ? record : {};
  const lt = syncMarkersTime(l, lmu);
  if (item.m === undefined) return { take: false, newer: false, time: lt };
  const rt = item.mu !== undefined ? item.mu : item.u;
  const lm = cleanMarkers(l.chapterMarkers);
  const same = syncSame(lm, item.m);
  const newer = isNew || rt > lt || (rt === lt && !syncAtLeast(lm, item.m));
  return { take: newer && !same, newer, time: Math.max(lt, rt) };
}

// The markers, book parts and ticks of a cleaned item merged into `out`
// (made from the record `l`); answers whether the ticks were merged.
function syncMergeMarks(out, l, item, lmu, isNew) {
  const markers = syncPickMarkers(l, item, lmu, isNew);
  if (markers.take) out.chapterMarkers = item.m;
  else if (!Array.isArray(l.chapterMarkers)) out.chapterMarkers = [];

  const rmt = item.mu !== undefined ? item.mu : item.u;
  syncPickParts(out, l, item, syncMarkersTime(l, lmu), rmt, isNew);

  if (item.x !== undefined && item.xg !== undefined) {
    const mine = { x: syncCleanTicks(l.sceneTicks), xg: syncCleanGone(l.ticksGone), ub: syncCleanUnticked(l.untickedByHand) };
    const theirs = { x: item.x, xg: item.xg, ub: item.ub || [] };
    const ticks = syncMergeTicks(mine, theirs);
    out.sceneTicks = ticks.x;
    out.ticksGone = ticks.xg;
    out.untickedByHand = ticks.ub;
    out.fullPasses = syncMergeFullPasses(cleanFullPasses(l.fullPasses), item.f);
    return true;
  }
  if (markers.newer) {
    if (item.x !== undefined) out.sceneTicks = item.x;
    if (item.f !== undefined) out.fullPasses = item.f;
  }
  return false;
}

function syncMarkedParts(record) {
  return [record.chapterMarkers, record.sceneTicks, record.fullPasses];
}

// The markers' times after a change of the area (`mk`: docKey -> time), or
// undefined when none moves. An edit of a record (not a merge's write) that
// changes its markers, ticks or full passes moves the document's time to the
// record's new updatedAt; any other edit pins a document without a time at
// the record's old updatedAt, so a goal changed here does not make this
// device's older markers win over newer ones made elsewhere.
function syncMarkerChanges(changes, mk) {
  let out;
  for (const key of Object.keys(changes)) {
    if (!key.startsWith(SYNC_DOC_PREFIX)) continue;
    const { oldValue, newValue } = changes[key];
    if (!syncIsObj(oldValue) || !syncIsObj(newValue) || newValue.syncedAt !== undefined) continue;
    if (oldValue.updatedAt === newValue.updatedAt) continue;
    const docKey = key.slice(SYNC_DOC_PREFIX.length);
    const now = out || (syncIsObj(mk) ? mk : {});
    let time;
    if (!syncSame(syncMarkedParts(oldValue), syncMarkedParts(newValue))) {
      time = typeof newValue.updatedAt === 'number' ? newValue.updatedAt : Date.now();
    } else if (typeof now[docKey] !== 'number') {
      time = syncNum(oldValue.updatedAt);
    }
    if (time !== undefined && time !== now[docKey]) out = { ...now, [docKey]: time };
  }
  return out;
}
