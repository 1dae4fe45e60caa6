'use strict';
// Bird's Eye's grid of passes on the Edit tab: a row per chapter (opening to
// its scenes), a column per pass, each box a button the writer ticks; boxes
// fill as a pass's checks find less, and a ticked box whose scene changed a
// lot is marked. The rules are in ticks.js; this draws them from the shown
// record and the text the checks read. Every label goes in as text.

const EG_PASS_SHORT = Object.freeze(['', 'Structure', 'Scenes', 'Sentences', 'Words', 'Proofing']);
const EG_PASSES = Object.freeze([1, 2, 3, 4, 5]);
const EG_READING = 'Reading your document\u2026';
const EG_FIT_WAIT = 'Your chapters and scenes have moved since the last scan (you wrote earlier in the book), so the boxes wait for the next one (a click on one scans first). ';

let egOpen = new Set(); // the chapters opened, by key
let egAsk = null; // the marked box clicked: {key, pass, c, s, label, text}
let egLastFollowed = ''; // the line of ticks that followed their scenes, said once
let egLastSweepTicked = 0;
let egLastAutoTick = null; // {doc, pass, label, n} the green checks' last tick from the report
let egGreenShare = {}; // scene key -> pass -> {fill, changed, base, left}
let egPassWorst = null; // pass 2-5 -> the worst light over every scene, once a sweep ran
let egScanFit = null; // {doc, text, sig}: what the last Scan now read and made
let egFitKept = null;
let egFocus = null; // the control to focus after the next draw
let egBadgesNoted = {};
let egMemo = { text: null, codes: new Map(), changes: new Map() };

function egPassShort(pass) {
  return EG_PASS_SHORT[pass] || '';
}

function egPlural(n, one, many) {
  return `${fmtNum(n)} ${n === 1 ? one : many}`;
}

// ---- the model: rows, fit, codes ----

function egRecord() {
  return typeof docValues === 'object' && docValues ? docValues : {};
}

function egTicks() {
  const t = egRecord().sceneTicks;
  return t && typeof t === 'object' ? t : {};
}

function egUnticked() {
  const u = egRecord().untickedByHand;
  return Array.isArray(u) ? u : [];
}

function egTotal() {
  const n = totalAsNumber(shownTotal);
  return typeof n === 'number' && Number.isFinite(n) ? n : 0;
}

function egMarkers() {
  const m = egRecord().chapterMarkers;
  return Array.isArray(m) ? m : [];
}

// What the last Scan now read and made: the places then fit that text.
function noteScanFit(text, markers) {
  egScanFit = { doc: currentDocKey, text, sig: markersSig(markers === undefined ? egMarkers() : markers) };
}

// Words read again and again from one text are kept until the text changes.
// The checks read the book again every half minute and may bring the same
// words as a new string: the memo then holds the newest one, so the next
// look-up is the same string (a quick comparison), not another whole text.
function egFromText(text) {
  if (egMemo.text !== text) egMemo = { text, codes: new Map(), changes: new Map() };
  else egMemo.text = text;
  return egMemo;
}

function egHeadings(chapters) {
  const out = [];
  for (const ch of chapters) {
    if (ch.doc) continue;
    out.push(ch.statsLabel || ch.label);
    for (const sc of ch.scenes || []) if (sc.kind === 'heading' && sc.heading) out.push(sc.heading);
  }
  return out;
}

// A chapter's or scene's paragraph codes in the text read (its paragraphs
// and the headings looked up once, not per scene).
function egCodesOf(text, chapters, memo) {
  let paras = null;
  let headings = null;
  return (item) => {
    const start = typeof item.start === 'number' ? item.start : 0;
    const end = typeof item.end === 'number' ? item.end : null;
    const at = `${start}|${end}`;
    if (!memo.codes.has(at)) {
      if (paras === null) {
        paras = paragraphCodes(text);
        headings = headingKeys(egHeadings(chapters));
      }
      memo.codes.set(at, sceneParagraphCodes(text, start, end, headings, paras));
    }
    return memo.codes.get(at);
  };
}

// The grid now: {text, total, chapters, fits, memo (what is kept for the text), codesOf}.
function egModel() {
  const text = textForKeys();
  const total = egTotal();
  const chapters = gridChapters(proseBookParts(), total, text);
  const got = gridFitsText({ doc: currentDocKey, text, sig: markersSig(egMarkers()), total, chapters }, egScanFit, egFitKept);
  egFitKept = got.kept;
  const memo = text === null ? null : egFromText(text);
  const codesOf = text === null ? () => [] : egCodesOf(text, chapters, memo);
  return { text, total, chapters, fits: got.fits, memo, codesOf, single: chapters.length === 1 && chapters[0].doc === true };
}

function egGridKeys(m) {
  const keys = new Set();
  for (const ch of m.chapters) {
    if (ch.key) keys.add(ch.key);
    for (const sc of ch.scenes || []) if (sc.key) keys.add(sc.key);
  }
  return keys;
}

function egTickOf(key, pass) {
  const byPass = key ? egTicks()[key] : null;
  return byPass && typeof byPass === 'object' && byPass[pass] ? byPass[pass] : null;
}

// A ticked box's change since its tick (null when none, or not known).
function egChange(m, item, key, pass) {
  const tick = egTickOf(key, pass);
  if (!tick || m.text === null || !m.fits || !usableSnapshot(tick)) return null;
  const memo = m.memo;
  const at = `${key}|${pass}|${tick.h}|${tick.n}|${item.start}|${item.end}`;
  if (!memo.changes.has(at)) memo.changes.set(at, tickChange(tick, m.codesOf(item), m.fits));
  return memo.changes.get(at);
}

function egSnapFor(m, item) {
  return m.text === null ? null : sceneSnapFor(m.codesOf(item), m.fits);
}

function egItemLabel(ch, s) {
  if (ch.doc) return 'Document';
  const scenes = ch.scenes || [];
  return s >= 0 && scenes.length > 1 ? `${ch.label}, scene ${s + 1}` : ch.label;
}

function egChangeLine(m, change, kind, key, pass) {
  const tick = egTickOf(key, pass);
  return tickChangeText(kind, pass, tick ? tick.d : todayStr, todayStr, change, UI_LOCALE);
}

// ---- changing the ticks ----

function egSetTick(key, pass, words, on, swept, snap) {
  const r = egRecord();
  const next = setTick({ sceneTicks: egTicks(), ticksGone: r.ticksGone }, key, pass, words, on, swept, snap, todayStr, Date.now());
  r.sceneTicks = next.sceneTicks;
  r.ticksGone = next.ticksGone;
}

// The writer's own tick or untick of a box, kept from the green checks.
function egNoteHand(m, key, pass, on) {
  const r = egRecord();
  r.untickedByHand = keepUnticked(noteHandTick(r.untickedByHand, key, pass, on), m.text !== null && m.fits ? egGridKeys(m) : null);
}

// After ticks change: today's ticked words, the editing days and record, the
// badges, the record saved and the cards recomputed.
function ticksChanged(added) {
  if (!popupLoaded()) return;
  const r = egRecord();
  const m = egModel();
  const progress = tickProgress(m.chapters, egTicks(), todayStr);
  const edits = { ...(r.editHistory && typeof r.editHistory === 'object' ? r.editHistory : {}) };
  if (progress.today > 0) edits[todayStr] = progress.today;
  else delete edits[todayStr];
  r.editHistory = trimHistory(edits, 14);
  r.editActivityHistory = noteEditDays(r, todayStr);
  updateDayRecord('bestEditDayWords', 'bestEditDayDate', 'bestEditDayPrev', progress.today);
  if (added) noteEditSaved();
  saveState();
  calculateMetrics();
  proseCallIf('refreshShareIfOpen');
  renderEditGrid();
}

// ---- the Edit tab's numbers ----

function egEditNumbers() {
  if (!popupLoaded()) return null;
  const m = egModel();
  const ticks = egTicks();
  const n = editNumbers(m.chapters, ticks, egRecord().fullPasses, todayStr, paDayText, fullPassChange);
  const progress = tickProgress(m.chapters, ticks, todayStr);
  const days = {};
  for (const d of tickProgressByDay(ticks)) days[d.d] = d.words;
  return { ...n, estimate: { days, current: progress.ticked, goal: progress.all } };
}

// "Next up: <label> · <pass>" or "Every pass is ticked." m: the grid's model when the caller has it.
function renderNextUp(m) {
  const row = document.getElementById('nextUpRow');
  const label = document.getElementById('lblNextUp');
  if (!row || !label) return;
  const shown = popupLoaded() && currentMode === 'edit' && !onPlanTab;
  row.hidden = !shown;
  if (!shown) return;
  const next = findNextUp((m || egModel()).chapters, egTicks());
  label.textContent = next ? `Next up: ${next.label} \u00b7 ${egPassShort(next.pass)}` : 'Every pass is ticked.';
  const button = document.getElementById('btnToGrid');
  if (button) button.hidden = next === null;
}

// The last full pass line under the Edit tab's numbers, and next up.
function egAfterMetrics(numbers) {
  const line = document.getElementById('lblFullPass');
  if (line) {
    const edit = numbers && numbers.mode === 'edit' && typeof numbers.fullPassLine === 'string';
    line.hidden = !edit;
    line.textContent = edit ? numbers.fullPassLine : '';
  }
  renderEditGrid();
  writingDaysShown();
}

// ---- the badges ----

function egNoteBadges(chapters) {
  const counts = editBadgeCounts(chapters, egTicks());
  for (const [counter, value] of Object.entries(counts)) {
    if (value > 0 && egBadgesNoted[counter] !== value) {
      egBadgesNoted[counter] = value;
      noteMaxStat(counter, value);
    }
  }
}

// ---- ticks that follow their scene ----

function egFollow(m) {
  if (m.text === null || !m.fits || m.single) return;
  const r = egRecord();
  const got = followLostTicks(m.chapters, { sceneTicks: egTicks(), ticksGone: r.ticksGone }, egUnticked(), m.codesOf, Date.now());
  if (got.moves.length === 0) return;
  r.sceneTicks = got.state.sceneTicks;
  r.ticksGone = got.state.ticksGone;
  const line = followedTicksLine(got.moves);
  if (line) egLastFollowed = line;
  saveState();
}
