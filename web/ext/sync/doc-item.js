'use strict';
// A document's record (`tabState_<docKey>`) as one item of the sync file:
// built from the record, and checked for shape on the way in.

const SYNC_HISTORY_MAX = 14;
const SYNC_ACTIVITY_MAX = 90;
const SYNC_JUMP_DAYS = 14;
const SYNC_JUMPS_PER_DAY = 50;
const SYNC_SHIFTS_MAX = 20;
const SYNC_SHIFT_KEY_MAX = 40;
const SYNC_GOAL_DEFAULTS = Object.freeze([1000, 80000, 1000]);

// A day map's newest days, cleaned.
function syncNewestDays(map, count) {
  const days = syncDayNumbers(map);
  const keep = Object.keys(days).sort().slice(-count);
  const out = {};
  for (const day of keep) out[day] = days[day];
  return out;
}

// The day keys of a map (an activity record) or of an array, sorted, the newest `count`.
function syncActivityDays(days, count) {
  const list = Array.isArray(days) ? days : syncKeys(days);
  return [...new Set(list.filter((d) => typeof d === 'string' && SYNC_DAY_KEY.test(d)))].sort().slice(-count);
}

function syncGoalsOf(record) {
  return ['dailyGoal', 'totalWordGoal', 'finalGoal'].map((name, i) => {
    const n = record[name];
    return typeof n === 'number' && Number.isFinite(n) && n !== 0 ? n : SYNC_GOAL_DEFAULTS[i];
  });
}

function syncNonEmpty(v) {
  return syncIsObj(v) && Object.keys(v).length > 0;
}

// The item of one document's record. options: the markers' time `mu`
// (else the record's updatedAt), and the companions `pt` and `sd` (scene
// days are sent when they name a scene).
function syncBuildDocItem(docKey, record, options = {}) {
  const r = syncIsObj(record) ? record : {};
  const h = syncNewestDays(r.history, SYNC_HISTORY_MAX);
  const at = syncDayNumbers(r.historyAt);
  const ha = {};
  for (const day of Object.keys(h)) if (Object.hasOwn(at, day)) ha[day] = at[day];
  const item = {
    k: docKey,
    u: syncNum(r.updatedAt),
    s: syncNum(r.lastScanAt),
    t: typeof r.docTitle === 'string' ? r.docTitle : '',
    g: syncGoalsOf(r),
    h,
    e: syncNewestDays(r.editHistory, SYNC_HISTORY_MAX),
    v: syncNewestDays(r.reviseHistory, SYNC_HISTORY_MAX),
    ha,
    a: syncActivityDays(r.writeActivityHistory, SYNC_ACTIVITY_MAX),
    r: syncIsObj(r.records) ? r.records : {},
  };
  if (syncIsObj(r.editActivityHistory)) item.ea = syncActivityDays(r.editActivityHistory, SYNC_ACTIVITY_MAX);
  if (r.countRuleV2) item.cr = 1;
  if (r.docsTabsCounted) item.dt = 1;
  if (syncNonEmpty(r.countShifts)) item.cs = r.countShifts;
  if (syncNonEmpty(r.jumps)) item.j = r.jumps;
  if (syncNum(r.goalsUpdatedAt) !== 0) item.gu = r.goalsUpdatedAt;
  item.m = cleanMarkers(r.chapterMarkers);
  item.x = syncCleanTicks(r.sceneTicks);
  item.f = cleanFullPasses(r.fullPasses);
  item.ub = syncCleanUnticked(r.untickedByHand);
  item.xg = syncCleanGone(r.ticksGone);
  syncBuildParts(item, r);
  item.mu = typeof options.mu === 'number' ? options.mu : syncNum(r.updatedAt);
  if (options.pt !== undefined) item.pt = options.pt;
  if (options.sd !== undefined && Object.keys(options.sd.s).length > 0) item.sd = options.sd;
  return item;
}

// An item read from the file, cleaned, or null when it is not one. Big maps
// are cut first, so an item with years of days costs what two weeks cost.
function syncCleanDocItem(item) {
  if (!syncIsObj(item) || typeof item.k !== 'string' || !syncIsObj(item.h)) return null;
  const out = {
    k: item.k,
    u: syncTime(item.u),
    s: syncTime(item.s),
    h: syncNewestDays(item.h, SYNC_HISTORY_MAX),
    e: syncNewestDays(item.e, SYNC_HISTORY_MAX),
    v: syncNewestDays(item.v, SYNC_HISTORY_MAX),
    ha: syncNewestDays(item.ha, SYNC_HISTORY_MAX),
    a: syncActivityDays(Array.isArray(item.a) ? item.a : [], SYNC_ACTIVITY_MAX),
    r: syncIsObj(item.r) ? item.r : {},
  };
  if (typeof item.t === 'string') out.t = item.t;
  if (Array.isArray(item.g) && item.g.length === 3 && item.g.every((n) => typeof n === 'number' && Number.isFinite(n) && n > 0)) out.g = item.g;
  if (item.ea !== undefined) out.ea = syncActivityDays(Array.isArray(item.ea) ? item.ea : [], SYNC_ACTIVITY_MAX);
  if (item.cr !== undefined) out.cr = item.cr ? 1 : 0;
  if (item.dt !== undefined) out.dt = item.dt ? 1 : 0;
  if (item.cs !== undefined) {
    out.cs = {};
    for (const key of syncKeys(item.cs).slice(0, SYNC_SHIFTS_MAX)) {
      if (key.length <= SYNC_SHIFT_KEY_MAX && item.cs[key] === true) out.cs[key] = true;
    }
  }
  if (item.j !== undefined) out.j = syncMergeJumps(item.j, undefined);
  if (item.gu !== undefined) out.gu = syncTime(item.gu);
  if (Array.isArray(item.m)) out.m = cleanMarkers(item.m);
  if (item.x !== undefined) out.x = syncCleanTicks(item.x);
  if (item.f !== undefined) out.f = cleanFullPasses(item.f);
  if (item.ub !== undefined) out.ub = syncCleanUnticked(item.ub);
  if (item.xg !== undefined) out.xg = syncCleanGone(item.xg);
  syncCleanParts(out, item);
  if (item.mu !== undefined) out.mu = syncTime(item.mu);
  const pt = syncCleanParas(item.pt);
  if (pt !== undefined) out.pt = pt;
  const sd = syncCleanDays(item.sd);
  if (sd !== undefined) out.sd = sd;
  return out;
}

// One jump entry reduced to what travels, or null when it holds no words.
function syncCleanJump(j) {
  if (!syncIsObj(j) || syncNum(j.at) === 0 || !(syncNum(j.w) > 0)) return null;
  const out = { w: j.w, at: j.at };
  if (syncNum(j.to) !== 0) out.to = j.to;
  if (typeof j.ok === 'boolean') out.ok = j.ok;
  if (syncNum(j.t) !== 0) out.t = j.t;
  return out;
}

// Two sides' jumps (day -> entries) as one: the last 14 days, an entry per
// moment found (`at`): the later answer, then the fewer words, then the
// greater canonical text; each day by `at`, its last 50.
function syncMergeJumps(a, b) {
  const days = [...new Set([...syncKeys(a), ...syncKeys(b)])].filter((d) => SYNC_DAY_KEY.test(d)).sort().slice(-SYNC_JUMP_DAYS);
  const out = {};
  for (const day of days) {
    const byAt = new Map();
    for (const side of [a, b]) {
      const list = syncIsObj(side) && Array.isArray(side[day]) ? side[day] : [];
      for (const raw of list) {
        const j = syncCleanJump(raw);
        if (!j) continue;
        const had = byAt.get(j.at);
        if (!had || syncJumpWins(j, had)) byAt.set(j.at, j);
      }
    }
    const list = [...byAt.values()].sort((x, y) => x.at - y.at).slice(-SYNC_JUMPS_PER_DAY);
    if (list.length > 0) out[day] = list;
  }
  return out;
}

function syncJumpWins(j, had) {
  const tj = syncNum(j.t);
  const th = syncNum(had.t);
  if (tj !== th) return tj > th;
  if (j.w !== had.w) return j.w < had.w;
  return syncCanon(j) > syncCanon(had);
}
