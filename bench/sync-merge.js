'use strict';
// Times a whole sync round's merging on a big sync file: two devices' copies
// of a 300-document file (14 days of history, 90 activity days, records,
// jumps and ticks for 60 scenes x 5 passes in every record, with manuscripts,
// ignores and badges), the second device having changed a third of the
// documents. Measured: pull of the other device's copy + buildPush + the
// canonical comparison of the file to write, the longest stretch of it
// between two moments it lets the page run, and the canonical text of the
// whole file next to fast-json-stable-stringify (npm) on the same object.
// Targets in jsc, the web view's engine: the whole merge within 300 ms, no
// stretch over 50 ms, and the canonical text no slower than the peer. The
// peer's time is the run's anchor: on a loaded machine every time grows
// alike, and the merge's ratio to it says more than its milliseconds.
// Run: node bench/sync-merge.js

const fs = require('node:fs');
const { JSC, jscInstalled, runInNode, runInJsc } = require('./page-engines.js');

const DOCS = 300;
const RUNS = 5;
const MERGE_TARGET_MS = 300;
const STRETCH_TARGET_MS = 50;
const { SYNC_SCRIPTS: SCRIPTS } = require('../tests/panel/sync-page.js');
const PEER = fs.readFileSync(require.resolve('fast-json-stable-stringify'), 'utf8');

function dayKey(i) {
  const d = new Date(Date.UTC(2026, 5, 15) - i * 86400000);
  return d.toISOString().slice(0, 10);
}

// One device's local area.
function area(changedEvery) {
  const local = { syncMeta: { settingsU: 5, setU: { trackWriting: 5 }, proseU: 5, proseT: {}, manuscriptsU: 5, msU: {} } };
  local.trackWriting = true;
  local.timeGoal = { minutes: 30 };
  local.proseIgnores = { checks: ['adverbs'], on: [], items: { cliches: Array.from({ length: 150 }, (_, i) => `k${i}`) } };
  local.manuscripts = Array.from({ length: 10 }, (_, m) => ({ id: `m${m}`, name: `Book ${m}`, dailyGoal: 1000, docKeys: Array.from({ length: 30 }, (_, i) => `doc${m * 30 + i}`) }));
  for (const m of local.manuscripts) local.syncMeta.msU[m.id] = 5;
  local.achievements = { stats: { sprintsCompleted: 40, days: Object.fromEntries(Array.from({ length: 300 }, (_, i) => [dayKey(i), 500 + i])) }, earned: { words1k: { date: dayKey(200), seen: true } } };
  for (let d = 0; d < DOCS; d++) {
    const changed = changedEvery > 0 && d % changedEvery === 0;
    const history = {};
    const historyAt = {};
    for (let i = 13; i >= 0; i--) {
      history[dayKey(i)] = 1000 * d + (14 - i) * 250 + (changed && i === 0 ? 77 : 0);
      historyAt[dayKey(i)] = Date.UTC(2026, 5, 15) - i * 86400000 + (changed ? 5 : 0);
    }
    const ticks = {};
    for (let s = 0; s < 60; s++) {
      ticks[`scene${s}`] = Object.fromEntries([1, 2, 3, 4, 5].map((p) => [String(p), { d: dayKey(p), w: 100 + s, at: 1000 + s * 10 + p }]));
    }
    local[`tabState_doc${d}`] = {
      updatedAt: Date.UTC(2026, 5, 15) + (changed ? 1000 : 0), lastScanAt: Date.UTC(2026, 5, 15), docTitle: `Chapter ${d}`,
      dailyGoal: changed ? 1500 : 1000, history, historyAt,
      editHistory: Object.fromEntries(Object.keys(history).map((k) => [k, 50])),
      writeActivityHistory: Object.fromEntries(Array.from({ length: 90 }, (_, i) => [dayKey(i), true])),
      records: { bestWriteDayWords: 2000, bestWriteDayDate: dayKey(3), bestWriteDayPrev: 1500, longestWriteStreak: 30, longestWriteStreakDate: dayKey(1) },
      jumps: { [dayKey(2)]: [{ w: 400, at: 7, t: 9, ok: true }] },
      // As the panel saves a record: every field, the empty ones too.
      sceneTicks: ticks, ticksGone: {}, untickedByHand: [], fullPasses: [], chapterMarkers: [], reviseHistory: {},
      mode: 'write', lastKnownTotal: String(history[dayKey(0)]),
      glossary: d % 30 === 0 ? Array.from({ length: 500 }, (_, i) => ({ word: `term${i}`, def: 'A word the book uses in its own way.', accepted: true })) : [],
      storyPlan: d % 30 === 0 ? { scenes: Array.from({ length: 1000 }, (_, i) => ({ id: `s${i}`, title: `Scene ${i}`, words: 900 })) } : undefined,
    };
  }
  return local;
}

// Runs in either engine with the page's functions as globals.
function timeMerge(localA, localB, peerSource, runs, now) {
  const module = { exports: null };
  new Function('module', peerSource)(module);
  const peer = module.exports;
  const copy = (v) => JSON.parse(JSON.stringify(v));
  // An area that keeps its values as JSON texts, as the bridge does, and
  // answers at once.
  const makeArea = (data) => ({
    get(keys) {
      const names = keys === null || keys === undefined ? Object.keys(data) : [].concat(keys);
      const out = {};
      for (const k of names) if (Object.hasOwn(data, k)) out[k] = JSON.parse(data[k]);
      return Promise.resolve(out);
    },
    set(items) {
      for (const k of Object.keys(items)) data[k] = JSON.stringify(items[k]);
      return Promise.resolve();
    },
  });
  const texts = Object.fromEntries(Object.entries(localA).map(([k, v]) => [k, JSON.stringify(v)]));
  // jsc's shell runs the promises' reactions only when asked.
  // eslint-disable-next-line no-undef
  const drain = typeof drainMicrotasks === 'function' ? drainMicrotasks : null;
  // Each time the merge lets the page run, the stretch since the last one.
  let mark = 0;
  let longest = 0;
  syncYieldToPage = () => {
    const t = now();
    longest = Math.max(longest, t - mark);
    mark = t;
    return Promise.resolve();
  };
  const merges = [];
  const stretches = [];
  const results = [];
  let fileB;
  const one = async () => {
    const data = { ...texts };
    const remote = copy(fileB);
    const t0 = now();
    mark = t0;
    longest = 0;
    await syncPull(makeArea(data), remote);
    const push = await syncBuildPush(await makeArea(data).get(null), remote);
    const file = syncFileToWrite(remote, push);
    const differs = syncFileChanged(remote, file);
    const t1 = now();
    merges.push(t1 - t0);
    stretches.push(Math.max(longest, t1 - mark));
    results.push(differs);
  };
  let chain = syncBuildPush(localB, {}).then((push) => {
    fileB = copy(push.out);
  });
  for (let i = 0; i < runs; i++) chain = chain.then(one);
  const finish = () => {
    const canons = [];
    const peers = [];
    for (let i = 0; i < runs; i++) {
      let t0 = now();
      const a = syncCanon(fileB);
      canons.push(now() - t0);
      t0 = now();
      const b = peer(fileB);
      peers.push(now() - t0);
      if (a.length !== b.length) throw new Error('the two canonical texts differ in length');
    }
    const median = (xs) => xs.slice().sort((x, y) => x - y)[Math.floor(xs.length / 2)];
    return {
      merge: median(merges), stretch: median(stretches), canon: median(canons), peer: median(peers), bytes: JSON.stringify(fileB).length, wrote: results[0],
    };
  };
  if (drain) {
    drain();
    return finish();
  }
  return chain.then(finish);
}

function report(engine, r, withTargets) {
  console.log(`${engine}: ${DOCS} documents, a ${(r.bytes / 1048576).toFixed(1)} MiB file, median of ${RUNS} runs`);
  const over = withTargets && r.merge > MERGE_TARGET_MS ? '  OVER' : '';
  console.log(`  pull + buildPush + comparing the file  ${r.merge.toFixed(1).padStart(8)} ms  (target ${MERGE_TARGET_MS} ms${over}; ${(r.merge / r.peer).toFixed(1)} x the peer below)`);
  const long = withTargets && r.stretch > STRETCH_TARGET_MS ? '  OVER' : '';
  console.log(`  longest stretch without a yield        ${r.stretch.toFixed(1).padStart(8)} ms  (target ${STRETCH_TARGET_MS} ms${long})`);
  const ratio = r.canon / r.peer;
  const slower = withTargets && ratio > 1 ? '  SLOWER' : '';
  console.log(`  syncCanon of the whole file            ${r.canon.toFixed(1).padStart(8)} ms`);
  console.log(`  fast-json-stable-stringify             ${r.peer.toFixed(1).padStart(8)} ms  (ratio ${ratio.toFixed(2)}${slower})`);
}

async function main() {
  const a = area(0);
  const b = area(3);
  report('node', await runInNode(SCRIPTS, timeMerge, [a, b, PEER, RUNS]), false);
  if (jscInstalled()) report('jsc', runInJsc(SCRIPTS, timeMerge, [a, b, PEER, RUNS]), true);
  else console.log(`jsc: not installed (${JSC}), skipped`);
}

main().catch((e) => {
  console.error(e);
  process.exitCode = 1;
});
