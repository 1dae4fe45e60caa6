'use strict';
// `syncMeta` joined: when a merge is about to write this device's time
// stamps while the writer's edits stamped others meanwhile, both are kept.

// Without missing members, here and one level down, so a key this round left
// unset never hides one stamped meanwhile.
function syncWithoutMissing(ours) {
  const out = {};
  for (const key of syncKeys(ours)) {
    const v = ours[key];
    if (v === undefined) continue;
    if (syncIsObj(v)) {
      const inner = {};
      for (const k of syncKeys(v)) if (v[k] !== undefined) inner[k] = v[k];
      out[key] = inner;
    } else {
      out[key] = v;
    }
  }
  return out;
}

// `mine` (syncMeta as it is now) overlaid by `ours` (this round's), keeping
// the later number and both maps' entries wherever both have one.
function syncLaterMeta(mine, ours) {
  const now = syncIsObj(mine) ? mine : {};
  const round = syncWithoutMissing(ours);
  const out = { ...now, ...round };
  for (const key of syncKeys(now)) {
    const m = now[key];
    const o = round[key];
    if (o === undefined) out[key] = m;
    else if (typeof m === 'number' && typeof o === 'number') out[key] = Math.max(m, o);
    else if (syncIsObj(m) && syncIsObj(o)) {
      const joined = { ...m, ...o };
      for (const k of syncKeys(m)) {
        if (typeof m[k] === 'number' && typeof o[k] === 'number') joined[k] = Math.max(m[k], o[k]);
      }
      out[key] = joined;
    }
  }
  return out;
}
