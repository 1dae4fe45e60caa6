'use strict';
// The sweep of every scene after each read on the Edit tab: each scene's
// report (from the workers, else made here one scene at a time), rated with
// the writer's ignores, gives each pass's progress in the grid, the pass's
// worst light over the book, and, with the setting on, a green checks' tick
// where a pass is all green. It runs in slices of at most 30 ms with a yield
// between, and a newer read, scan or document stops it.

const EG_SLICE_MS = 30;

let egSweepGen = 0;
let egSweepOf = null; // {key, text, done}: what the running or last finished sweep read

// What a sweep's answers follow besides the text: the document, the markers,
// the checks' options, the writer's ignores and the setting.
function egSweepKey() {
  return JSON.stringify([currentDocKey, markersSig(egMarkers()), proseSignatureNow(), proseIgnores, egAutoTick]);
}

// Each scene with a key, its range snapped to its own edges.
function egSweepItems(m) {
  const headings = headingKeys(egHeadings(m.chapters));
  const paras = paragraphCodes(m.text);
  const items = [];
  for (const ch of m.chapters) {
    for (const sc of ch.scenes) {
      if (!sc.key) continue;
      const range = snapSceneRange(m.text, { start: sc.start, end: typeof sc.end === 'number' ? sc.end : null }, headings, paras);
      items.push({ scene: sc, range });
    }
  }
  return items;
}

// One scene's report rated: per pass 2 to 5 its checks not off and their lights.
function egSweepLights(report, range) {
  const shown = applyProseIgnores(report, proseIgnoresShown(), hereDropped(range));
  const rated = rateProse(shown);
  const out = {};
  for (const pass of [2, 3, 4, 5]) {
    const ids = [];
    const lights = {};
    for (const check of PROSE_CHECKS) {
      if (check.pass !== pass || proseCheckOff(check.id, proseIgnores) || !rated[check.id]) continue;
      ids.push(check.id);
      lights[check.id] = rated[check.id].light;
    }
    out[pass] = { ids, lights };
  }
  return out;
}

// The check on screen first, so the report the writer waits for comes first.
function egCheckOnScreen() {
  const info = proseInfoNow();
  const job = info.range ? ensureScopeResult(info.range) : ensureBookResult();
  return Promise.resolve(job).catch(() => null);
}

// A read that brings the same text as the sweep running or last finished
// (the checks read again every half minute) leaves it be; anything else
// starts it again.
async function sweepScenes() {
  const text = textForKeys();
  const key = egSweepKey();
  if (egSweepOf && text !== null && egSweepOf.text === text && egSweepOf.key === key) return;
  const gen = ++egSweepGen;
  egSweepOf = null;
  if (!popupLoaded() || currentMode !== 'edit' || onPlanTab || text === null) return;
  const m = egModel();
  if (!m.fits || m.single) return;
  egSweepOf = { text, key };
  try {
    await egSweep(gen, text, m);
  } catch (error) {
    if (gen === egSweepGen) egSweepOf = null;
    throw error;
  }
}

async function egSweep(gen, text, m) {
  const docKey = currentDocKey;
  const current = () => gen === egSweepGen && currentDocKey === docKey && textForKeys() === text;
  await egCheckOnScreen();
  if (!current()) return;
  const items = egSweepItems(m);
  const options = proseOptionsNow();
  const handed = bookIsCurrent() ? proseStoredReport() : proseBookPartsCurrent() ? bookParts.result : null;
  const away = await Promise.resolve(analyzeScenesAway(text, items.map((x) => x.range), options, handed)).catch(() => null);
  if (!current()) return;
  const reports = Array.isArray(away) && away.length === items.length ? away : null;
  const worst = { 2: [], 3: [], 4: [], 5: [] };
  const unticked = egUnticked();
  let ticked = 0;
  let baseChanged = false;
  let i = 0;
  while (i < items.length) {
    const started = performance.now();
    do {
      const { scene, range } = items[i];
      let report = reports ? reports[i] : null;
      const madeHere = !report;
      if (madeHere) report = analyzeProseScope(text, range, options, proseBookBase());
      const byPass = egSweepLights(report, range);
      for (const pass of [2, 3, 4, 5]) {
        const { ids, lights } = byPass[pass];
        if (egTakeProgress(scene.key, pass, ids, lights)) baseChanged = true;
        for (const id of ids) worst[pass].push(lights[id]);
        const when = { on: egAutoTick, editTab: true, read: true, checked: true, fits: true };
        if (greenTickKeys(when, pass, [scene], ids, lights, [], egTicks(), unticked).length > 0) {
          egSetTick(scene.key, pass, scene.words, true, true, egSnapFor(m, scene));
          ticked += 1;
        }
      }
      i += 1;
      // A scene made here may itself take a slice: one per slice.
      if (madeHere) break;
    } while (i < items.length && performance.now() - started < EG_SLICE_MS);
    await proseBreak();
    if (!current()) return;
  }
  egPassWorst = Object.fromEntries([2, 3, 4, 5].map((p) => [p, proseWorstLight(worst[p])]));
  egLastSweepTicked = ticked;
  if (ticked > 0) ticksChanged(false);
  else {
    if (baseChanged) saveState();
    renderEditGrid();
  }
}
