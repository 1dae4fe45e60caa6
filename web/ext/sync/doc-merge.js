'use strict';
// A document's item merged into this device's record: counting marks,
// jumps, goals and title, the markers with the book parts and ticks,
// history, the edit and revision days, activity, records, then today's
// starts and the times.

const SYNC_AHEAD_MS = 600000;
const SYNC_RECORD_TRIPLES = Object.freeze([
  ['bestWriteDayWords', 'bestWriteDayDate', 'bestWriteDayPrev'],
  ['bestEditDayWords', 'bestEditDayDate', 'bestEditDayPrev'],
  ['mostRevisedDayWords', 'mostRevisedDayDate', 'mostRevisedDayPrev'],
  ['mostRemovedDayWords', 'mostRemovedDayDate', 'mostRemovedDayPrev'],
  ['longestWriteStreak', 'longestWriteStreakDate', 'longestWriteStreakPrev'],
  ['longestEditStreak', 'longestEditStreakDate', 'longestEditStreakPrev'],
]);
const SYNC_SCANNING = Object.freeze(['Scanning\u2026', 'Scanning...']);

// Two histories (day -> total) with their count times as one, the newest 14
// days: {history, historyAt}. A count time from a clock running ahead (more
// than 10 minutes past now) proves nothing.
function syncMergeHistory(lh, lha, ls, rh, rha, rs, now) {
  const l = syncDayNumbers(lh);
  const r = syncDayNumbers(rh);
  const lAt = syncDayNumbers(lha);
  const rAt = syncDayNumbers(rha);
  const usable = (t) => t !== undefined && syncTime(t) !== 0 && t <= now + SYNC_AHEAD_MS;
  const days = [...new Set([...Object.keys(l), ...Object.keys(r)])].sort().slice(-SYNC_HISTORY_MAX);
  const latest = days[days.length - 1];
  const history = {};
  const historyAt = {};
  for (const day of days) {
    const inL = Object.hasOwn(l, day);
    const inR = Object.hasOwn(r, day);
    let side;
    if (!inR) side = 'l';
    else if (!inL) side = 'r';
    else if (usable(lAt[day]) && usable(rAt[day]) && lAt[day] !== rAt[day]) side = lAt[day] > rAt[day] ? 'l' : 'r';
    else if (day === latest && syncNum(ls) !== syncNum(rs)) side = syncNum(ls) > syncNum(rs) ? 'l' : 'r';
    else if (l[day] !== r[day]) side = l[day] > r[day] ? 'l' : 'r';
    else side = 'tie';
    if (side === 'tie') {
      history[day] = l[day];
      const at = syncTieTime(lAt[day], rAt[day], usable);
      if (at !== undefined) historyAt[day] = at;
    } else {
      history[day] = side === 'l' ? l[day] : r[day];
      const at = side === 'l' ? lAt[day] : rAt[day];
      if (at !== undefined) historyAt[day] = at;
    }
  }
  return { history, historyAt };
}

// The count time kept when both sides counted the same: the later usable
// one, else the greater canonical text, so either device keeps the same.
function syncTieTime(a, b, usable) {
  const ua = usable(a);
  const ub = usable(b);
  if (ua && ub) return Math.max(a, b);
  if (ua || ub) return ua ? a : b;
  if (a === undefined || b === undefined) return a === undefined ? b : a;
  return syncCanon(a) >= syncCanon(b) ? a : b;
}

// The reset a record put back by hand left, when it is one.
function syncResetOf(records, name) {
  const reset = syncIsObj(records) ? records[name + 'Reset'] : undefined;
  return syncIsObj(reset) && syncNum(reset.at) !== 0 ? reset : null;
}

// Two sides' records (best days, streaks), each triple from the side that
// holds the better one; a reset by hand on either side is not undone by the
// other's older number. ta, tb: the sides' lastScanAt.
function syncMergeRecords(a, b, ta, tb) {
  const ra = syncIsObj(a) ? a : {};
  const rb = syncIsObj(b) ? b : {};
  const out = {};
  const named = new Set();
  for (const [V, D, P] of SYNC_RECORD_TRIPLES) {
    for (const k of [V, D, P, P + 'Date', V + 'Reset']) named.add(k);
    const resetA = syncResetOf(ra, V);
    const resetB = syncResetOf(rb, V);
    let reset = resetA || resetB;
    if (resetA && resetB && resetA.at !== resetB.at) reset = syncNum(resetA.at) > syncNum(resetB.at) ? resetA : resetB;
    else if (resetA && resetB) reset = syncCanon(resetA) >= syncCanon(resetB) ? resetA : resetB;
    if (reset) out[V + 'Reset'] = reset;
    const valueOf = (side, ownReset) => {
      const v = syncNum(side[V]);
      if (reset && v === reset.from && !(ownReset && ownReset.at === reset.at)) return 0;
      return v;
    };
    const va = valueOf(ra, resetA);
    const vb = valueOf(rb, resetB);
    if (va === 0 && vb === 0) continue;
    let winner;
    const sameDay = va !== 0 && vb !== 0 && ra[D] && ra[D] === rb[D] && syncNum(ra[P]) === syncNum(rb[P]);
    if (sameDay && syncNum(ta) !== 0 && syncNum(tb) !== 0 && ta !== tb) winner = ta > tb ? ra : rb;
    else if (va !== vb) winner = va > vb ? ra : rb;
    else {
      const da = typeof ra[D] === 'string' ? ra[D] : '';
      const db = typeof rb[D] === 'string' ? rb[D] : '';
      if (da !== db) winner = da > db ? ra : rb;
      else winner = syncCanon(ra) >= syncCanon(rb) ? ra : rb;
    }
    for (const k of [V, D, P, P + 'Date']) if (winner[k] !== undefined) out[k] = winner[k];
  }
  // Anything else a newer panel keeps there: the greater canonical text.
  for (const k of new Set([...syncKeys(ra), ...syncKeys(rb)])) {
    if (named.has(k)) continue;
    if (!Object.hasOwn(rb, k)) out[k] = ra[k];
    else if (!Object.hasOwn(ra, k)) out[k] = rb[k];
    else out[k] = syncCanon(ra[k]) >= syncCanon(rb[k]) ? ra[k] : rb[k];
  }
  return out;
}

// Per day the larger value of two day maps.
function syncLargerPerDay(a, b) {
  const out = syncDayNumbers(a);
  const other = syncDayNumbers(b);
  for (const day of Object.keys(other)) if (!Object.hasOwn(out, day) || other[day] > out[day]) out[day] = other[day];
  return out;
}

function syncDaysMarked(record, days) {
  const out = {};
  for (const day of syncKeys(record)) out[day] = true;
  for (const day of days) out[day] = true;
  return out;
}

// Whether a merged record differs from the record it was made from: only
// the fields the merge replaced are compared.
function syncDocChanged(merged, record) {
  if (!syncIsObj(record)) return true;
  for (const k of new Set([...Object.keys(merged), ...Object.keys(record)])) {
    if (!syncSame(merged[k], record[k])) return true;
  }
  return false;
}

// This device's record (or none) with a cleaned item merged in. lmu: the
// document's markers' time in syncMeta (or none).
function syncMergeDoc(record, item, lmu) {
  const isNew = !syncIsObj(record);
  const l = isNew ? {} : record;
  // Fields the merge does not decide stay the record's own (shared, never
  // changed in place), so a big record costs no copy.
  const out = { ...l };
  const lu = syncTime(l.updatedAt);
  const ls = syncTime(l.lastScanAt);
  const ru = item.u;
  const rs = item.s;

  if (item.cr || isNew) out.countRuleV2 = true;
  if (item.dt || isNew) out.docsTabsCounted = true;
  if (syncIsObj(item.cs) || isNew) out.countShifts = { ...(item.cs || {}), ...(syncIsObj(l.countShifts) ? l.countShifts : {}) };

  if (syncIsObj(l.jumps) || syncIsObj(item.j)) {
    const jumps = syncMergeJumps(l.jumps, item.j);
    if (Object.keys(jumps).length > 0) out.jumps = jumps;
    else delete out.jumps;
  }

  const lg = syncGoalsOf(l);
  const lt = typeof l.docTitle === 'string' ? l.docTitle : '';
  const rg = item.g || [...SYNC_GOAL_DEFAULTS];
  const rt = typeof item.t === 'string' ? item.t : '';
  const lgu = syncTime(l.goalsUpdatedAt);
  const rgu = syncTime(item.gu);
  const itemGreater = syncCanon([rg, rt]) > syncCanon([lg, lt]);
  let takeGoals;
  if (isNew) takeGoals = true;
  else if ((lgu !== 0 || rgu !== 0) && lgu !== rgu) takeGoals = rgu > lgu;
  else if (ru !== lu) takeGoals = ru > lu;
  else takeGoals = itemGreater;
  if (takeGoals) [out.dailyGoal, out.totalWordGoal, out.finalGoal] = rg;
  if (rt !== '' && (isNew || ru > lu || (ru === lu && itemGreater))) out.docTitle = rt;

  const ticksMerged = syncMergeMarks(out, l, item, lmu, isNew);

  const now = Date.now();
  const today = localDateStr();
  const { history, historyAt } = syncMergeHistory(l.history, l.historyAt, ls, item.h, item.ha, rs, now);
  out.history = history;
  out.historyAt = historyAt;
  out.editHistory = syncLargerPerDay(l.editHistory, item.e);
  if (ticksMerged) syncRecountEdits(out, today);
  out.reviseHistory = syncLargerPerDay(l.reviseHistory, item.v);
  out.writeActivityHistory = syncDaysMarked(l.writeActivityHistory, item.a);
  if (syncIsObj(l.editActivityHistory) || item.ea !== undefined) out.editActivityHistory = syncDaysMarked(l.editActivityHistory, item.ea || []);
  out.records = syncMergeRecords(l.records, item.r, ls, rs);

  startFromSynced(out, today);

  out.updatedAt = Math.max(lu, ru);
  if (lgu !== 0 || rgu !== 0) out.goalsUpdatedAt = Math.max(lgu, rgu);
  out.lastScanAt = Math.max(ls, rs);
  if (out.mode === undefined) out.mode = 'write';
  const days = Object.keys(history).sort();
  if ((out.lastKnownTotal === undefined || SYNC_SCANNING.includes(out.lastKnownTotal)) && days.length > 0) {
    out.lastKnownTotal = String(history[days[days.length - 1]]);
  }
  return out;
}
