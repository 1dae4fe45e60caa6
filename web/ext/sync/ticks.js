'use strict';
// The Edit tab's ticks in the sync file: the ticked boxes (scene -> pass ->
// tick), the boxes taken off (`ticksGone`), those unticked by hand, and the
// full passes; their checks on the way in and their merge.

const SYNC_GONE_MAX = 2000;
const SYNC_UNTICKED_MAX = 500;
const SYNC_FULL_PASSES_MAX = 50;

// One tick as the panel keeps it; an automatic mark of any truthy kind is 1,
// and a time of 0 is no time.
function syncCleanTick(tick) {
  if (!syncIsObj(tick)) return undefined;
  const out = dstateTick(tick.a && tick.a !== 1 && tick.a !== true ? { ...tick, a: 1 } : tick);
  if (out && out.at === 0) delete out.at;
  return out;
}

const SYNC_TICK_FIELDS = new Set(['d', 'w', 'at', 'a', 'h', 'n', 'p']);

// Whether a tick is already as cleaning leaves it.
function syncTickIsClean(t) {
  if (!syncIsObj(t) || typeof t.d !== 'string' || !SYNC_DAY_KEY.test(t.d) || !(Number.isFinite(t.w) && t.w >= 0)) return false;
  for (const k in t) if (!SYNC_TICK_FIELDS.has(k)) return false;
  if (t.at !== undefined && !(Number.isFinite(t.at) && t.at !== 0)) return false;
  if (t.a !== undefined && t.a !== 1) return false;
  if (t.h === undefined && t.n === undefined && t.p === undefined) return true;
  return typeof t.h === 'string' && TICK_CODE.test(t.h) && Number.isInteger(t.n) && t.n >= 0 && Array.isArray(t.p) && t.p.length <= 8
    && t.p.every((c) => typeof c === 'string' && TICK_CODE.test(c));
}

// Whether ticks are already as cleaning leaves them (a record the panel saved).
function syncTicksAreClean(v) {
  if (!syncIsObj(v)) return false;
  for (const scene in v) {
    const passes = v[scene];
    if (scene === '__proto__' || !Object.hasOwn(v, scene) || !syncIsObj(passes)) return false;
    let any = false;
    for (const pass in passes) {
      if (!DSTATE_TICK_PASSES.includes(pass) || !syncTickIsClean(passes[pass])) return false;
      any = true;
    }
    if (!any) return false;
  }
  return true;
}

// Ticks cleaned; ticks already clean are answered as they are.
function syncCleanTicks(v) {
  return syncTicksAreClean(v) ? v : dstateScenePasses(v, DSTATE_TICK_PASSES, syncCleanTick);
}

// Box -> when its tick was taken off: non-zero times only, the newest 2000
// (on equal times, the boxes first in text order).
function syncCleanGone(v) {
  const out = {};
  const keys = syncKeys(v).filter((k) => syncNum(v[k]) !== 0);
  if (keys.length > SYNC_GONE_MAX) keys.sort((a, b) => v[b] - v[a] || (a < b ? -1 : a > b ? 1 : 0)).length = SYNC_GONE_MAX;
  for (const k of keys) out[k] = v[k];
  return out;
}

function syncCleanUnticked(v) {
  return (Array.isArray(v) ? v.filter((s) => typeof s === 'string') : []).slice(-SYNC_UNTICKED_MAX);
}

// A tick's time: when it was put, else the start of its day.
function syncTickTime(tick) {
  if (syncNum(tick.at) !== 0) return tick.at;
  return SYNC_DAY_KEY.test(tick.d) ? syncDayStart(tick.d) : 0;
}

// Both sides' ticks ({x, xg, ub}: sceneTicks, ticksGone, untickedByHand,
// each cleaned) as one: a box ticked on both keeps the later tick; a box
// ticked on one side stays unless the other took it off since, or it is the
// green checks' tick on a box the other unticked by hand. What comes out
// the same as a's is a's own object, so telling it unchanged costs nothing.
function syncMergeTicks(a, b) {
  const aHand = new Set(a.ub);
  const bHand = new Set(b.ub);
  let x = {};
  let fromB = false;
  let kept = 0;
  const put = (scene, pass, tick) => {
    if (!x[scene]) x[scene] = {};
    x[scene][pass] = tick;
    if (a.x[scene] && a.x[scene][pass] === tick) kept += 1;
    else fromB = true;
  };
  const keepsOne = (tick, box, otherGone, otherHand) => {
    const gone = syncNum(otherGone[box]);
    return !(gone !== 0 && gone >= syncTickTime(tick)) && !(tick.a && otherHand.has(box));
  };
  for (const scene of new Set([...Object.keys(a.x), ...Object.keys(b.x)])) {
    const pa = a.x[scene] || {};
    const pb = b.x[scene] || {};
    for (const pass of DSTATE_TICK_PASSES) {
      const ta = pa[pass];
      const tb = pb[pass];
      const box = scene + '|' + pass;
      if (ta && tb) {
        const da = syncTickTime(ta);
        const db = syncTickTime(tb);
        put(scene, pass, da !== db ? (da > db ? ta : tb) : syncAtLeast(ta, tb) ? ta : tb);
      } else if (ta) {
        if (keepsOne(ta, box, b.xg, bHand)) put(scene, pass, ta);
      } else if (tb && keepsOne(tb, box, a.xg, aHand)) {
        put(scene, pass, tb);
      }
    }
  }
  let aTicks = 0;
  for (const scene of Object.keys(a.x)) aTicks += Object.keys(a.x[scene]).length;
  if (!fromB && kept === aTicks) x = a.x;
  const joined = { ...a.xg };
  let raised = false;
  for (const k of Object.keys(b.xg)) {
    if (Object.hasOwn(joined, k) && !(b.xg[k] > joined[k])) continue;
    joined[k] = b.xg[k];
    raised = true;
  }
  const xg = raised ? syncCleanGone(joined) : a.xg;
  const byHand = (box) => {
    const cut = box.lastIndexOf('|');
    const tick = cut > 0 && x[box.slice(0, cut)] ? x[box.slice(0, cut)][box.slice(cut + 1)] : undefined;
    return tick !== undefined && !tick.a;
  };
  const ub = [...new Set([...a.ub, ...b.ub])]
    .filter((box) => !byHand(box))
    .sort((p, q) => syncNum(xg[p]) - syncNum(xg[q]) || (p < q ? -1 : p > q ? 1 : 0))
    .slice(-SYNC_UNTICKED_MAX);
  const sameUb = ub.length === a.ub.length && ub.every((box, i) => box === a.ub[i]);
  return { x, xg, ub: sameUb ? a.ub : ub };
}

// Both sides' full passes as one list: two equal passes on one side stay
// two; by day, then canonical text; the last 50.
function syncMergeFullPasses(mine, theirs) {
  const entries = (list) => (Array.isArray(list) ? list.filter((p) => syncIsObj(p) && typeof p.d === 'string') : []);
  const out = entries(mine);
  const unmatched = new Map();
  for (const p of out) {
    const c = syncCanon(p);
    unmatched.set(c, (unmatched.get(c) || 0) + 1);
  }
  for (const p of entries(theirs)) {
    const c = syncCanon(p);
    const n = unmatched.get(c) || 0;
    if (n > 0) unmatched.set(c, n - 1);
    else out.push(p);
  }
  const keyed = out.map((p) => [p.d, syncCanon(p), p]);
  keyed.sort((p, q) => (p[0] < q[0] ? -1 : p[0] > q[0] ? 1 : p[1] < q[1] ? -1 : p[1] > q[1] ? 1 : 0));
  return keyed.slice(-SYNC_FULL_PASSES_MAX).map((k) => k[2]);
}

// Today's editing words from the merged ticks: the words of every box
// ticked by hand today; none removes today's entry.
function syncRecountEdits(record, today) {
  let sum = 0;
  for (const scene of Object.keys(record.sceneTicks)) {
    const passes = record.sceneTicks[scene];
    for (const pass of Object.keys(passes)) {
      const tick = passes[pass];
      if (tick.d === today && !tick.a) sum += syncNum(tick.w);
    }
  }
  const edits = { ...record.editHistory };
  if (sum > 0) edits[today] = sum;
  else delete edits[today];
  record.editHistory = edits;
}
