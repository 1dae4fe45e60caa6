'use strict';
// The grid's clicks (open and close, a pass's checks, Scan now, a box, the
// change note, forgetting lost ticks, the green checks' marked ticks), the
// green checks ticking the scene the report shows, next up's button, and the
// grid's start: its hooks into the report, the cards and a document's load.

let egAutoTick = true; // the setting autoTickGreen

function egShape(m) {
  return JSON.stringify(m.chapters.map((ch) => [ch.label, ch.scenes.length]));
}

// ---- a box ----

function egAskFor(m, ch, c, s, key, pass, change) {
  const kind = ch.doc ? 'document' : s >= 0 ? 'scene' : 'chapter';
  egAsk = { key, pass, c, s, label: egItemLabel(ch, s), text: egChangeLine(m, change, kind, key, pass) };
  renderEditGrid();
}

function egSceneClick(m, ch, c, s, pass) {
  const sc = ch.scenes[s];
  if (!sc || !sc.key) return;
  const on = !isTicked(egTicks(), sc.key, pass);
  if (!on) {
    const change = egChange(m, sc, sc.key, pass);
    if (change) {
      egAskFor(m, ch, c, s, sc.key, pass, change);
      return;
    }
  }
  egAsk = null;
  egSetTick(sc.key, pass, sc.words, on, false, on ? egSnapFor(m, sc) : null);
  egNoteHand(m, sc.key, pass, on);
  ticksChanged(on);
  if (on) followTick(pass, c, s);
}

function egChapterOneClick(m, ch, c) {
  if (!ch.key) return;
  const on = !chapterDone(egTicks(), ch, 1);
  if (!on && isTicked(egTicks(), ch.key, 1)) {
    const change = egChange(m, ch, ch.key, 1);
    if (change) {
      egAskFor(m, ch, c, -1, ch.key, 1, change);
      return;
    }
  }
  egAsk = null;
  egSetTick(ch.key, 1, ch.words, on, false, on ? egSnapFor(m, ch) : null);
  if (!on) for (const sc of ch.scenes) if (sc.key && sc.key !== ch.key) egSetTick(sc.key, 1, 0, false, false, null);
  egNoteHand(m, ch.key, 1, on);
  ticksChanged(on);
}

// A chapter's box of passes 2 to 5: the scenes not ticked yet are ticked
// (the others keep their day and fingerprint); when all are, all go.
function egChapterPassClick(m, ch, pass) {
  if (egChangedScenes(m, ch, pass).length > 0) {
    egOpen.add(ch.key);
    renderEditGrid();
    return;
  }
  const keyed = ch.scenes.filter((sc) => sc.key);
  if (keyed.length === 0) return;
  const on = keyed.some((sc) => !isTicked(egTicks(), sc.key, pass));
  egAsk = null;
  for (const sc of keyed) {
    if (isTicked(egTicks(), sc.key, pass) === on) continue;
    egSetTick(sc.key, pass, sc.words, on, false, on ? egSnapFor(m, sc) : null);
    egNoteHand(m, sc.key, pass, on);
  }
  ticksChanged(on);
}

function egBoxAct(m, c, s, pass) {
  const ch = m.chapters[c];
  if (!ch) return;
  if (pass === 1) {
    egChapterOneClick(m, ch, c);
    return;
  }
  if (s >= 0 || ch.scenes.length === 1) egSceneClick(m, ch, c, Math.max(0, s), pass);
  else egChapterPassClick(m, ch, pass);
}

// While the places don't fit the text, Scan now runs first; the click is
// made again only on the same document and grid, the places fitting now.
async function egBoxClick(el) {
  const c = Number(el.dataset.c);
  const s = Number(el.dataset.s);
  const pass = Number(el.dataset.pass);
  let m = egModel();
  if (m.text !== null && !m.fits) {
    const doc = currentDocKey;
    const shape = egShape(m);
    const button = document.getElementById('btnScanHeadings');
    if (!proseFunction('scanEverything') || (button && button.disabled)) return;
    await proseCallIf('scanEverything');
    m = egModel();
    if (currentDocKey !== doc || !m.fits || egShape(m) !== shape) {
      renderEditGrid();
      return;
    }
  }
  egBoxAct(m, c, s, pass);
}

// ---- the notes' links ----

function egAskKeep() {
  const ask = egAsk;
  egAsk = null;
  if (!ask) return;
  const m = egModel();
  const ch = m.chapters[ask.c];
  const item = ch && ask.s >= 0 ? ch.scenes[ask.s] : ch;
  const snap = item ? egSnapFor(m, item) : null;
  if (snap) {
    egRecord().sceneTicks = keepTick(egTicks(), ask.key, ask.pass, snap);
    saveState();
  }
  renderEditGrid();
}

function egAskUntick() {
  const ask = egAsk;
  egAsk = null;
  if (!ask) return;
  const m = egModel();
  egSetTick(ask.key, ask.pass, 0, false, false, null);
  if (ask.pass >= 2) egNoteHand(m, ask.key, ask.pass, false);
  const ch = m.chapters[ask.c];
  if (ask.pass === 1 && ask.s < 0 && ch) {
    for (const sc of ch.scenes) if (sc.key && sc.key !== ch.key) egSetTick(sc.key, 1, 0, false, false, null);
  }
  ticksChanged(false);
}

async function egForget() {
  const lost = egLostTicks(egModel());
  if (lost.length === 0) return;
  const n = lost.length;
  const sure = await window.confirm(`Forget ${fmtNum(n)} ${n === 1 ? 'tick' : 'ticks'} for scenes that aren\u2019t in the grid now?`);
  if (sure !== true) return;
  for (const t of lost) egSetTick(t.key, t.pass, 0, false, false, null);
  ticksChanged(false);
}

// The green checks' marked ticks go (not as the writer's); the sweep ticks
// again where every check is still green.
function egUntickAuto() {
  const marked = egMarked(egModel()).filter((x) => x.auto);
  for (const x of marked) egSetTick(x.key, x.pass, 0, false, false, null);
  ticksChanged(false);
  egSweepOf = null;
  sweepScenes();
}

const EG_ACTIONS = {
  'open-all'() {
    for (const ch of egModel().chapters) if (ch.key) egOpen.add(ch.key);
    renderEditGrid();
  },
  'close-all'() {
    egOpen = new Set();
    renderEditGrid();
  },
  open(el) {
    const ch = egModel().chapters[Number(el.dataset.c)];
    if (!ch || !ch.key) return;
    if (egOpen.has(ch.key)) egOpen.delete(ch.key);
    else egOpen.add(ch.key);
    renderEditGrid();
  },
  pass(el) {
    const pass = Number(el.dataset.pass);
    Object.assign(proseView, pass >= 2 ? { pass, back: pass } : { pass });
    setProseScope();
    renderEditGrid();
  },
  scan: () => proseCallIf('scanEverything'),
  forget: () => egForget(),
  'untick-auto': () => egUntickAuto(),
  'ask-keep': () => egAskKeep(),
  'ask-untick': () => egAskUntick(),
  box: (el) => egBoxClick(el),
};

function onGridClick(event) {
  const el = event.target instanceof Element ? event.target.closest('[data-eg]') : null;
  if (!el || el.disabled || !popupLoaded()) return;
  const act = EG_ACTIONS[el.dataset.eg];
  if (!act) return;
  egLastFollowed = '';
  egFocus = egFocusKey(el);
  Promise.resolve(act(el)).catch((e) => console.error(e)).finally(() => {
    egFocus = null;
  });
}

// ---- the checks moving on ----

// Ticking the scene and pass the checks show moves them to the next scene
// to do in that pass.
function followTick(pass, c, s) {
  const info = proseInfoNow();
  if (proseView.pass !== pass || info.kind !== 'scene' || info.c !== c || info.s !== s) return;
  const m = egModel();
  const order = [];
  m.chapters.forEach((ch, ci) => ch.scenes.forEach((sc, si) => order.push({ c: ci, s: si, key: sc.key })));
  const at = order.findIndex((x) => x.c === c && x.s === s);
  const next = order.slice(at + 1).find((x) => x.key && !isTicked(egTicks(), x.key, pass));
  if (!next) return;
  Object.assign(proseView, { c: next.c, s: next.s });
  setProseScope();
}

function egToGrid() {
  const next = findNextUp(egModel().chapters, egTicks());
  if (next) {
    const chapters = proseBookParts();
    if (next.pass === 1 || chapters.length === 0) Object.assign(proseView, { pass: next.pass });
    else Object.assign(proseView, { pass: next.pass, back: next.pass, scope: 'scene', c: next.c, s: next.s });
    setProseScope();
  }
  jumpToDetailsSection('editGrid', 'birdsEyeBox');
}

// ---- the green checks, from the report ----

// The checks of a pass the report rates now (not ignored), with their lights.
function egPassLights(pass, checks) {
  const ids = [];
  const lights = {};
  for (const c of checks) {
    if (c.pass !== pass || c.ignored || c.hidden || !c.light) continue;
    ids.push(c.id);
    lights[c.id] = c.light.light;
  }
  return { ids, lights };
}

// How far a scene's pass has come; the baseline kept only goes up.
function egTakeProgress(key, pass, ids, lights) {
  const r = egRecord();
  const base = r.checkBaseline && typeof r.checkBaseline === 'object' ? r.checkBaseline : {};
  const stored = base[key] ? base[key][pass] : undefined;
  const got = passProgress(stored, ids, lights);
  egGreenShare[key] = { ...(egGreenShare[key] || {}), [pass]: got };
  if (got.changed) {
    r.checkBaseline = base;
    base[key] = { ...(base[key] || {}), [pass]: got.base };
  }
  return got.changed;
}

// Ticks each scene in view whose pass is all green as the green checks'.
// scope: {pass, scenes, label}. Returns {label, pass, n} or null.
function autoTickIfGreen(scope, passChecks, lights, ignored) {
  const m = egModel();
  const when = { on: egAutoTick, editTab: currentMode === 'edit' && !onPlanTab, read: m.text !== null, checked: true, fits: m.fits };
  const keys = greenTickKeys(when, scope.pass, scope.scenes, passChecks, lights, ignored, egTicks(), egUnticked());
  if (keys.length === 0) return null;
  for (const sc of scope.scenes) {
    if (keys.includes(sc.key)) egSetTick(sc.key, scope.pass, sc.words, true, true, egSnapFor(m, sc));
  }
  return { label: scope.label, pass: scope.pass, n: keys.length };
}

function egAutoTickLine(st) {
  const last = egLastAutoTick;
  if (!last || last.doc !== currentDocKey || last.pass !== st.view.pass || last.label !== st.info.label) return;
  const done = document.getElementById('paDone');
  if (!done || !done.parentNode || done.parentNode.querySelector('.pa-autotick')) return;
  const more = last.n > 1 ? ` (${last.n} scenes)` : '';
  const line = egEl('p', { class: 'pa-autotick' }, `\u2713 Every check is green: ticked ${last.label} for ${egPassShort(last.pass)}${more}.`);
  done.after(line);
}

// After each report draw on the Edit tab: the scene's progress for this
// pass, the green checks' tick, and the grid drawn.
function egAfterReport(st) {
  if (!popupLoaded() || currentMode !== 'edit' || onPlanTab) return;
  const pass = st.view.pass;
  const info = st.info;
  if (typeof pass === 'number' && pass >= 2 && st.textRead && info.range && (info.kind === 'scene' || info.kind === 'chapter')) {
    const m = egModel();
    const ch = m.chapters[info.c];
    if (ch && !ch.doc && m.fits) {
      const scenes = info.kind === 'scene' ? [ch.scenes[info.s]].filter(Boolean) : ch.scenes;
      const { ids, lights } = egPassLights(pass, st.checks.values());
      const ignored = [...st.checks.values()].filter((c) => c.pass === pass && c.ignored).map((c) => c.id);
      let save = false;
      if (info.kind === 'scene' && scenes[0] && scenes[0].key) save = egTakeProgress(scenes[0].key, pass, ids, lights);
      const made = autoTickIfGreen({ pass, scenes, label: info.label }, ids, lights, ignored);
      if (made) {
        egLastAutoTick = { doc: currentDocKey, ...made };
        ticksChanged(false);
      } else if (save) saveState();
    }
  }
  egAutoTickLine(st);
  renderEditGrid();
}

// ---- start ----

function egForgetDocument() {
  egSweepGen += 1;
  egSweepOf = null;
  egOpen = new Set();
  egAsk = null;
  egLastFollowed = '';
  egLastSweepTicked = 0;
  egLastAutoTick = null;
  egGreenShare = {};
  egPassWorst = null;
  egFitKept = null;
  egBadgesNoted = {};
}

function editGridStart(got) {
  egAutoTick = !got || got.autoTickGreen !== false;
  chrome.storage.onChanged.addListener((changes, area) => {
    if (area === 'local' && changes.autoTickGreen) egAutoTick = changes.autoTickGreen.newValue !== false;
  });
  metricsHooks.editNumbers = egEditNumbers;
  const drawn = metricsHooks.drawn;
  metricsHooks.drawn = (numbers) => {
    drawn(numbers);
    egAfterMetrics(numbers);
  };
  const after = proseReportHooks.after;
  proseReportHooks.after = (st) => {
    after(st);
    egAfterReport(st);
  };
  const forget = docLoadHooks.forget;
  docLoadHooks.forget = () => {
    forget();
    egForgetDocument();
  };
  const grid = document.getElementById('editGrid');
  if (grid) grid.addEventListener('click', onGridClick);
  const toGrid = document.getElementById('btnToGrid');
  if (toGrid) toGrid.addEventListener('click', egToGrid);
}
