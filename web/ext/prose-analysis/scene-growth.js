'use strict';
// Which scenes grew on which day, and what changed between two snapshots of
// the scene list. A snapshot is [[key, label, words], ...] in book order (never
// the scenes' text); a log is day ("YYYY-MM-DD") -> snapshot.

function sceneSnapshotMap(snapshot) {
  const map = new Map();
  for (const row of Array.isArray(snapshot) ? snapshot : []) {
    if (Array.isArray(row) && typeof row[0] === 'string') map.set(row[0], { key: row[0], label: String(row[1] ?? ''), words: Number(row[2]) || 0 });
  }
  return map;
}

// Per day after the first, the scenes with more words than the day before (a
// new scene with all its words): day -> [{key, label, by}]; days without growth left out.
function sceneGrowthByDay(log) {
  const days = Object.keys(log && typeof log === 'object' ? log : {}).sort();
  const out = {};
  for (let i = 1; i < days.length; i++) {
    const before = sceneSnapshotMap(log[days[i - 1]]);
    const grew = [];
    for (const scene of sceneSnapshotMap(log[days[i]]).values()) {
      const by = scene.words - (before.has(scene.key) ? before.get(scene.key).words : 0);
      if (by > 0) grew.push({ key: scene.key, label: scene.label, by });
    }
    if (grew.length > 0) out[days[i]] = grew;
  }
  return out;
}

// The indexes of a longest strictly increasing run of `values` (in order), in O(n log n).
function longestIncreasing(values) {
  const tails = []; // tails[k]: index of the smallest last value of a run of k + 1
  const back = new Array(values.length).fill(-1);
  for (let i = 0; i < values.length; i++) {
    let lo = 0;
    let hi = tails.length;
    while (lo < hi) {
      const mid = (lo + hi) >>> 1;
      if (values[tails[mid]] < values[i]) lo = mid + 1;
      else hi = mid;
    }
    if (lo > 0) back[i] = tails[lo - 1];
    tails[lo] = i;
  }
  const run = [];
  for (let i = tails.length > 0 ? tails[tails.length - 1] : -1; i >= 0; i = back[i]) run.push(i);
  return run.reverse();
}

// What changed from one snapshot to the next: added and cut scenes, the
// scenes moved out of their old order (only those outside the longest run
// still in order, so moving one scene names that one) and those that grew or
// shrank, with by how much.
function sceneChanges(before, after) {
  const old = sceneSnapshotMap(before);
  const now = sceneSnapshotMap(after);
  const oldPlace = new Map([...old.keys()].map((key, i) => [key, i]));
  const plain = ({ key, label }) => ({ key, label });
  const added = [];
  const kept = [];
  const grew = [];
  const shrank = [];
  for (const scene of now.values()) {
    if (!old.has(scene.key)) {
      added.push(plain(scene));
      continue;
    }
    kept.push(scene);
    const by = scene.words - old.get(scene.key).words;
    if (by > 0) grew.push({ ...plain(scene), by });
    else if (by < 0) shrank.push({ ...plain(scene), by: -by });
  }
  const cut = [...old.values()].filter((s) => !now.has(s.key)).map(plain);
  const inOrder = new Set(longestIncreasing(kept.map((s) => oldPlace.get(s.key))));
  const moved = kept.filter((_, i) => !inOrder.has(i)).map(plain);
  return { added, cut, moved, grew, shrank };
}
