'use strict';
// The panel: its hold on the shown document's record (loading it when a
// document is shown, taking in a record another computer changed, saving it
// back, the one-time shifts of today's start), so that one document's values
// are never stored under another document's key; the counting flow from a
// change of the document to today's numbers, and the Today cards and trend graph.

// ---- the shown document's state ----

let currentDocKey = null; // the shown document's docKey
let loadedStateKey = null; // the docKey whose record is in memory; null while a switch runs
let todayStr = ''; // the panel's today (a day key)
let currentMode = 'write'; // the tab the document is on: "write" or "edit"
let countFresh = false; // a count came in for the shown document since its record was loaded
let countAt = 0; // when the last count of the shown document came in (ms)
let writeStart = null; // today's Write start {date, value, from?}, or null
let editStart = null; // today's Edit start, the same
let docValues = null; // every other value of the record, as readDocState gives them; null before a first load
let shownTotal = ''; // the total as shown: a count or a status text
let popupLastTotal = ''; // the last count shown, as shown ("5,300"): what the record keeps
let noteMarks = null; // the notes setting (cleanNoteMarks) once it has been read
let onPlanTab = false; // the Plan tab is showing; words keep counting as on the tab before it
let fetchSeq = 0; // raised by every count started; only the newest count's result is used
let switchingDoc = 0; // counts running; a count for typing elsewhere waits while above 0
let lastSavedTitle = null; // the title at the last save by handleNewTotal, or as the record was loaded
let selectionUnreadable = true; // no selection can be read on this host

// What the cards do around a load; each card puts its own function here.
const docLoadHooks = {
  leave() {}, // the shown document is about to go: what was typed for it (a goal box) is committed first
  forget() {}, // another document is coming in: drop the finding bar, the scanned text, the character scan, the chapter segments and the scan status
  noteEditingDays() {}, // editActivityHistory from the editing streak's days
  async loadManuscript() {}, // the shown document's manuscript, read before the record is drawn
  draw() {}, // draw every card that shows the document and recompute its numbers
};

let popupLoadSeq = 0; // raised by every load; only the newest load's read is taken
let popupLoadKey = null; // the docKey of the last load started
let popupSigs = { sync: '', goals: '', parts: {} }; // the signatures at the last load or save
let popupSyncedAt; // the syncedAt of the last record taken in

// What sync's last-writer-wins times stand for.
const POPUP_SYNC_FIELDS = [
  'dailyGoal', 'totalWordGoal', 'finalGoal', 'chapterMarkers', 'chapterTargetWords', 'trackedCharacters',
  'characterDeaths', 'characterGenders', 'characterLinks', 'sceneTicks', 'fullPasses', 'structurePlan',
  'trackedPlaces', 'placeDetails', 'storyThreads', 'glossary', 'storyPlan', 'bookSettings',
];
const POPUP_GOAL_FIELDS = ['dailyGoal', 'totalWordGoal', 'finalGoal'];
const POPUP_PART_FIELDS = Object.freeze({
  tp: 'trackedPlaces', pd: 'placeDetails', tc: 'trackedCharacters', cd: 'characterDeaths',
  cg: 'characterGenders', cl: 'characterLinks', sp: 'structurePlan', th: 'storyThreads',
  gl: 'glossary', pl: 'storyPlan', bs: 'bookSettings',
});
// The values a load and a record changed elsewhere both take.
const POPUP_SHARED_FIELDS = [
  'dailyGoal', 'totalWordGoal', 'finalGoal',
  'history', 'historyAt', 'writeActivityHistory', 'editHistory', 'reviseHistory', 'editActivityHistory',
  'sceneTicks', 'fullPasses', 'untickedByHand', 'ticksGone', 'records', 'chapterMarkers',
  'openChapterLabel', 'chapterTargetWords',
  'trackedCharacters', 'characterDeaths', 'characterGenders', 'characterLinks',
  'wholePostCounted', 'countRuleV2', 'docsTabsCounted', 'countShifts', 'notesSig', 'jumps',
  'structurePlan', 'trackedPlaces', 'placeDetails', 'storyThreads', 'glossary', 'storyPlan', 'bookSettings',
  'updatedAt', 'goalsUpdatedAt', 'partsUpdatedAt',
];
// The values only a load takes; a record changed elsewhere has its own rules for them.
const POPUP_LOAD_FIELDS = ['checkBaseline', 'lastProseAnalysisResult', 'lastScanAt', 'docTitle', 'manualSelectedWords'];

// ---- pure pieces ----

function popupIsNum(v) {
  return typeof v === 'number' && Number.isFinite(v);
}

// A last-writer-wins time moves past every time seen, whatever this
// computer's clock says, so a clock ahead elsewhere never outvotes this edit.
function popupLaterTime(old, now) {
  return Math.max(now, (popupIsNum(old) ? old : 0) + 1);
}

function popupSyncSig(values) {
  return JSON.stringify(POPUP_SYNC_FIELDS.map((name) => values[name]));
}

function popupGoalsSig(values) {
  return JSON.stringify(POPUP_GOAL_FIELDS.map((name) => values[name]));
}

function popupPartSigs(values) {
  const sigs = {};
  for (const [code, name] of Object.entries(POPUP_PART_FIELDS)) sigs[code] = String(JSON.stringify(values[name]));
  return sigs;
}

// A character scan keeps only the candidates that have a name.
function popupNamedCandidates(scan) {
  if (!scan || !Array.isArray(scan.candidates)) return scan;
  const named = scan.candidates.filter((c) => c && typeof c.name === 'string' && c.name.trim() !== '');
  return named.length === scan.candidates.length ? scan : { ...scan, candidates: named };
}

function popupLoaded() {
  return currentDocKey !== null && loadedStateKey === currentDocKey && docValues !== null;
}

// ---- the panel's today ----

function refreshTodayStr() {
  todayStr = localDateStr();
  return todayStr;
}

// A document that already has a count for tomorrow keeps recording on that day.
function keepLaterDay(map) {
  todayStr = recordingDay(map, todayStr);
  return todayStr;
}

// ---- loading, taking in and saving the record ----

function useDocValues(values) {
  if (docValues === null) docValues = {};
  for (const name of POPUP_SHARED_FIELDS) docValues[name] = values[name];
  docValues.lastCharacterScanResult = popupNamedCandidates(values.lastCharacterScanResult);
  popupSigs.goals = popupGoalsSig(docValues);
  popupSigs.parts = popupPartSigs(docValues);
}

function popupTakeLoaded(docKey, stored) {
  // The later day first, so a start already made on it is read as today's.
  keepLaterDay(stored && stored.history);
  const values = readDocState(stored, todayStr);
  loadedStateKey = docKey;
  currentMode = values.mode;
  writeStart = values.writeStart;
  editStart = values.editStart;
  docValues = {};
  useDocValues(values);
  docLoadHooks.noteEditingDays();
  for (const name of POPUP_LOAD_FIELDS) docValues[name] = values[name];
  // The stored title is the last one saved: the same count with the same
  // title after a reload or a restart writes nothing.
  lastSavedTitle = docValues.docTitle;
  popupSigs.sync = popupSyncSig(docValues); // loading alone is no edit
  popupSyncedAt = stored ? stored.syncedAt : undefined;
  shownTotal = values.lastKnownTotal === '' ? 'Scanning\u2026' : String(values.lastKnownTotal);
  popupLastTotal = totalAsNumber(shownTotal) === null ? '' : fmtNum(totalAsNumber(shownTotal));
  countFresh = false;
  docLoadHooks.draw();
}

// Resolves true once the record is in the panel, or false when another load
// or document took over while the record was being read.
async function loadTrackingStateForDoc(docKey) {
  if (docKey !== currentDocKey) docLoadHooks.leave();
  const seq = ++popupLoadSeq;
  if (docKey !== popupLoadKey) docLoadHooks.forget();
  popupLoadKey = docKey;
  currentDocKey = docKey;
  // Until the record is in, nothing is saved or counted for any document.
  loadedStateKey = null;
  countFresh = false;
  if (!todayStr) refreshTodayStr();
  chrome.storage.local.set({ lastTrackedDocKey: docKey });
  const key = trackingKey(docKey);
  const got = await chrome.storage.local.get(key);
  await docLoadHooks.loadManuscript();
  if (seq !== popupLoadSeq || currentDocKey !== docKey) return false;
  popupTakeLoaded(docKey, got ? got[key] : undefined);
  return true;
}

// The shown document's record changed in storage (docKey: whose record it
// is). Answers "record" when a record merged from elsewhere was taken in,
// "goals" when only newer goals were, else null.
function popupTakeChangedRecord(docKey, stored) {
  if (!popupLoaded() || docKey !== currentDocKey || stored === null || typeof stored !== 'object') return null;
  if (stored.syncedAt !== undefined && stored.syncedAt !== popupSyncedAt) {
    const values = readDocState(stored, todayStr);
    // Its starts for today, so the old ones in memory are not written back.
    if (values.writeStart) writeStart = values.writeStart;
    if (values.editStart) editStart = values.editStart;
    useDocValues(values);
    docLoadHooks.noteEditingDays();
    if (values.lastProseAnalysisResult) docValues.lastProseAnalysisResult = values.lastProseAnalysisResult;
    if (values.docTitle) docValues.docTitle = values.docTitle;
    docValues.lastScanAt = Math.max(docValues.lastScanAt, values.lastScanAt);
    popupSigs.sync = popupSyncSig(docValues);
    popupSyncedAt = stored.syncedAt;
    docLoadHooks.draw();
    return 'record';
  }
  if (!popupIsNum(stored.goalsUpdatedAt) || stored.goalsUpdatedAt <= docValues.goalsUpdatedAt) return null;
  // Goals taken from elsewhere are no edit here, unless an edit is waiting to be saved anyway.
  const edited = popupSyncSig(docValues) !== popupSigs.sync;
  for (const name of POPUP_GOAL_FIELDS) docValues[name] = cleanGoal(stored[name]) ?? docValues[name];
  docValues.goalsUpdatedAt = stored.goalsUpdatedAt;
  popupSigs.goals = popupGoalsSig(docValues);
  if (!edited) popupSigs.sync = popupSyncSig(docValues);
  docLoadHooks.draw();
  return 'goals';
}

// Resolves true when the record was written, false when nothing may be
// saved now (no document shown, or its record not in yet).
function saveState() {
  if (!popupLoaded()) return Promise.resolve(false);
  const docKey = currentDocKey;
  const now = Date.now();
  const sigs = { sync: popupSyncSig(docValues), goals: popupGoalsSig(docValues), parts: popupPartSigs(docValues) };
  if (sigs.sync !== popupSigs.sync) docValues.updatedAt = popupLaterTime(docValues.updatedAt, now);
  if (sigs.goals !== popupSigs.goals) docValues.goalsUpdatedAt = popupLaterTime(docValues.goalsUpdatedAt, now);
  for (const code of Object.keys(sigs.parts)) {
    if (sigs.parts[code] === popupSigs.parts[code]) continue;
    const at = docValues.partsUpdatedAt;
    docValues.partsUpdatedAt = { ...at, [code]: popupLaterTime(at[code], now) };
  }
  popupSigs = sigs;
  // The total as the card shows it; a status text ("Can’t read this page") is no total.
  if (totalAsNumber(shownTotal) !== null) popupLastTotal = fmtNum(totalAsNumber(shownTotal));
  const record = docStateRecord({
    ...docValues, mode: currentMode, writeStart, editStart, lastKnownTotal: popupLastTotal,
  });
  if (!record.goalsUpdatedAt) delete record.goalsUpdatedAt;
  if (Object.keys(record.partsUpdatedAt).length === 0) delete record.partsUpdatedAt;
  return chrome.storage.local.set({ [trackingKey(docKey)]: record }).then(() => true);
}

// ---- one-time shifts of today's start ----

function shiftTodayStart(delta, newTotal) {
  if (!popupLoaded() || !popupIsNum(delta) || delta === 0) return false;
  const history = docValues.history;
  if (Object.keys(history).length === 0) return false;
  if (writeStart && writeStart.date === todayStr) {
    // A start set by a rule carries no from-day, so sync never moves it.
    writeStart = { date: todayStr, value: writeStart.value + delta };
    return true;
  }
  if (priorDayIn(history, todayStr) === '') return false;
  writeStart = { date: todayStr, value: baselineFromHistory(history, todayStr, newTotal) + delta };
  return true;
}

// shift: {key, before}, the same text's count under the earlier rule.
function applyCountShift(shift, newTotal) {
  if (!popupLoaded() || !shift || typeof shift !== 'object' || !popupIsNum(newTotal)) return false;
  const { key, before } = shift;
  if (typeof key !== 'string' || key === '' || key === '__proto__' || !popupIsNum(before)) return false;
  const done = docValues.countShifts;
  if (Object.hasOwn(done, key) && done[key] === true) return false;
  docValues.countShifts = { ...done, [key]: true };
  shiftTodayStart(newTotal - before, newTotal);
  return true;
}

// Answers whether the notes setting changed today's start or totals.
function applyNotesShift(counts, total) {
  if (!popupLoaded() || noteMarks === null || !counts || !popupIsNum(total)) return false;
  if (!popupIsNum(counts.raw) || !popupIsNum(counts.noted)) return false;
  const record = { history: docValues.history, jumps: docValues.jumps, notesSig: docValues.notesSig };
  if (writeStart) {
    record.writeStartDate = writeStart.date;
    record.writeStartValue = writeStart.value;
    if (writeStart.from !== undefined) record.writeStartFrom = writeStart.from;
  }
  if (!applyNoteMarks(record, noteMarks, { raw: counts.raw, noted: counts.noted, total }, todayStr)) return false;
  docValues.history = record.history;
  docValues.jumps = record.jumps;
  docValues.notesSig = typeof record.notesSig === 'string' ? record.notesSig : '';
  // The start is whatever the record's three start fields now say, on whichever day.
  writeStart = todayStartOf(record, 'write', record.writeStartDate);
  return true;
}

// ---- today's numbers: pure pieces ----

const SESSIONS_KEY = 'writingSessions';
const POPUP_SESSIONS_KEPT = 30;
const POPUP_ACTIVITY_DAYS = 400;
const POPUP_TITLE_MAX = 80;
const POPUP_BAR_WIDTH = 290;
const POPUP_DAY_TICK_MS = 60 * 1000;
// Status texts shown while a read is in flight, and those after which Retry shows.
const PASSING_TOTAL_STATES = Object.freeze(['Connecting\u2026', 'Scanning\u2026', 'Scanning page\u2026']);
const RETRYABLE_TOTAL_STATES = Object.freeze(['Can\u2019t read this page']);
const POPUP_NO_TAB = 'No document yet'; // nothing tracked, so nothing to count
const POPUP_NO_DOCUMENT = 'No document here';
const POPUP_UNREAD = 'Can\u2019t read this page';
const POPUP_EDIT_NO_PASSES = 'Tick a scene in Bird\u2019s Eye below when a pass is done on it.';

function popupBarFill(pct) {
  return Math.min(POPUP_BAR_WIDTH, Math.max(0, (popupIsNum(pct) ? pct : 0) / 100 * POPUP_BAR_WIDTH));
}

function popupPctText(pct) {
  return (popupIsNum(pct) ? pct : 0).toFixed(2) + '%';
}

function popupMinutes(n) {
  return `${fmtNum(n)} minute${n === 1 ? '' : 's'}`;
}

// The Write tab's numbers. total: the shown total (null when not counted);
// start: today's start; held: words of today's jumps not counted; goal and
// totalGoal: the daily and the total word goal; timeGoal (0 for none) and
// minutes: the daily time goal and today's minutes.
function writeMetrics({ total, start, held, goal, totalGoal, timeGoal = 0, minutes = 0 }) {
  const counted = popupIsNum(total);
  const dailyGoal = Math.max(1, goal);
  const wordsToday = counted ? Math.max(0, total - start - held) : 0;
  const timed = popupIsNum(timeGoal) && timeGoal > 0;
  const pct = Math.max(wordsToday / dailyGoal * 100, timed ? minutes / timeGoal * 100 : 0);
  const met = wordsToday >= dailyGoal || (timed && minutes >= timeGoal);
  const wordsLeft = Math.max(0, dailyGoal - wordsToday);
  let insight;
  if (met) insight = { icon: '\u{1F389}', bold: 'Daily goal reached!', text: ' Keep the momentum going.' };
  else if (timed) {
    const left = Math.max(0, Math.ceil(timeGoal - minutes));
    insight = { text: `${fmtNum(wordsLeft)} words or ${popupMinutes(left)} left to reach your daily goal!` };
  } else insight = { text: `${fmtNum(wordsLeft)} words left to reach your daily session goal!` };
  const overallPct = counted ? total / Math.max(1, totalGoal) * 100 : 0;
  return {
    counted,
    wordsToday,
    startAt: counted ? Math.max(0, total - wordsToday - held) : null,
    pct,
    pctText: popupPctText(pct),
    fill: popupBarFill(pct),
    met,
    insight,
    overallPct,
    overallText: popupPctText(overallPct),
    overallFill: popupBarFill(overallPct),
  };
}

// The question about words that came in at once: asked (today's words not
// answered yet) and kept (words answered "No").
function jumpAskText(asked, kept) {
  if (asked > 0) return { text: `${fmtNum(asked)} words came in at once. Count them as written today?`, ask: true };
  if (kept > 0) return { text: `${fmtNum(kept)} words that came in at once aren\u2019t counted today.`, ask: false };
  return null;
}

// The latest sessions by their last change.
function popupKeepSessions(sessions) {
  const entries = Object.entries(sessions).filter(([, s]) => s && typeof s === 'object');
  entries.sort((a, b) => (popupIsNum(b[1].at) ? b[1].at : 0) - (popupIsNum(a[1].at) ? a[1].at : 0));
  return Object.fromEntries(entries.slice(0, POPUP_SESSIONS_KEPT));
}

// The scan's answer with the largest total (the first on a tie), or null.
function popupBestScan(results) {
  let best = null;
  for (const frame of Array.isArray(results) ? results : []) {
    const answer = frame ? frame.result : null;
    if (!answer || !popupIsNum(answer.total)) continue;
    if (best === null || answer.total > best.total) best = answer;
  }
  return best;
}

// ---- the trend graph: pure pieces ----

function trendGeom() {
  return { width: 290, height: 74, left: 28, right: 4, top: 4, bottom: 18 };
}

function trendPlotWidth(g) {
  return g.width - g.left - g.right;
}

function trendBarCenter(i, n, g) {
  return g.left + (trendPlotWidth(g) / n) * (i + 0.5);
}

function trendBarWidth(n, g) {
  return Math.min(trendPlotWidth(g) / n * 0.62, 24);
}

function trendDrawable(map, bars) {
  return Object.keys(map || {}).length >= 2 && bars.some((b) => b.total !== null);
}

function trendNoteText(map) {
  return Object.keys(map || {}).length >= 2
    ? 'Quillbrook hasn\u2019t seen this document in the last 7 days.'
    : 'Check back after a few tracked sessions to see your trend line.';
}

// The axis starts near the lowest bar's start, not at 0, so a day's words on
// a long book are visible.
function trendBarScale(bars) {
  const seen = bars.filter((b) => b.total !== null);
  const lo = Math.min(...seen.map((b) => b.total - b.added));
  const hi = Math.max(...seen.map((b) => b.total));
  const span = Math.max(hi - lo, hi * 0.05, 10);
  const unit = 10 ** Math.floor(Math.log10(span));
  const min = Math.max(0, Math.floor((lo - span * 0.5) / unit) * unit);
  const max = Math.max(Math.ceil(hi / unit) * unit, min + unit);
  return { min, max };
}

function trendY(value, scale, g) {
  const plot = g.height - g.top - g.bottom;
  return g.top + plot * (1 - (value - scale.min) / (scale.max - scale.min));
}

function formatTrendAxisValue(v) {
  return v >= 1000 ? (v / 1000).toFixed(1) + 'k' : String(Math.round(v));
}

// Every shape of the graph as plain boxes: {kind, x, y, width, height} with
// kind "base" (a seen day up to its start), "cap" (the words added), "slot"
// (a day not seen), "hover" (a column's area); and the axis line.
function trendShapes(bars, g) {
  const scale = trendBarScale(bars);
  const axis = g.height - g.bottom;
  const n = bars.length;
  const width = trendBarWidth(n, g);
  const column = trendPlotWidth(g) / n;
  const shapes = [];
  bars.forEach((bar, i) => {
    const center = trendBarCenter(i, n, g);
    const x = center - width / 2;
    if (bar.total === null) {
      shapes.push({ kind: 'slot', i, x, y: axis - 6, width, height: 6 });
    } else {
      const startY = trendY(bar.total - bar.added, scale, g);
      shapes.push({ kind: 'base', i, x, y: startY, width, height: Math.max(0, axis - startY) });
      if (bar.added > 0) {
        const topY = Math.min(trendY(bar.total, scale, g), startY - 2);
        shapes.push({ kind: 'cap', i, x, y: topY, width, height: startY - topY });
      }
    }
    shapes.push({ kind: 'hover', i, x: center - column / 2, y: 0, width: column, height: g.height });
  });
  return { scale, axis, shapes };
}

// ---- reading the count ----

// "Total words": the count as shown, or its status text. A document in a
// manuscript shows the book's total on the Write tab, as the card's title
// names the book.
function popupDrawTotal() {
  const n = totalAsNumber(shownTotal);
  const ms = n !== null && popupLoaded() && currentMode !== 'edit' ? metricsHooks.manuscript() : null;
  popupText('txtTotal', n === null ? shownTotal : fmtNum(ms ? ms.total : n));
  popupShow('btnRefresh', RETRYABLE_TOTAL_STATES.includes(shownTotal));
}

function popupShowTotal(text) {
  shownTotal = text;
  popupDrawTotal();
}

async function fetchWordCount() {
  switchingDoc += 1;
  try {
    await fetchWordCountNow();
  } finally {
    switchingDoc -= 1;
  }
}

async function fetchWordCountNow() {
  refreshTodayStr();
  const seq = ++fetchSeq;
  const tabs = await chrome.tabs.query({ active: true, currentWindow: true });
  const tab = Array.isArray(tabs) ? tabs[0] : undefined;
  if (!tab) {
    if (seq === fetchSeq) {
      popupShowTotal(POPUP_NO_TAB);
      calculateMetrics();
    }
    return;
  }
  const docKey = getDocKeyForTab(tab.url);
  // A record whose load was overtaken is read again, or no count could land.
  if (docKey !== currentDocKey || loadedStateKey !== docKey) {
    await loadTrackingStateForDoc(docKey); // marks the count not fresh
    if (seq !== fetchSeq) return;
  }
  const title = cleanDocTitle(tab.title);
  if (title && popupLoaded()) docValues.docTitle = title;
  await fetchFromGenericEditor(tab, seq);
}

async function fetchFromGenericEditor(tab, seq) {
  const newest = () => seq === fetchSeq;
  if (newest() && totalAsNumber(shownTotal) === null) popupShowTotal('Scanning page\u2026');
  let results;
  try {
    results = await chrome.scripting.executeScript({
      target: { tabId: tab.id },
      func: scrapeWordCountInPage,
      args: [cleanNoteMarks(noteMarks)],
    });
  } catch (e) {
    if (!newest()) return;
    popupShowTotal(POPUP_UNREAD);
    // The cards show a document not counted yet as unread, not the last one's numbers.
    if (!countFresh) calculateMetrics();
    return;
  }
  const best = popupBestScan(results);
  // The shown document changed while it was read: that count is another
  // document's, and the count the change started files it there.
  if (best && typeof best.url === 'string' && best.url !== tab.url) return;
  if (!best) {
    if (newest()) {
      popupShowTotal(POPUP_NO_DOCUMENT);
      calculateMetrics();
    }
    return;
  }
  if (!newest()) return;
  const title = cleanDocTitle(best.title);
  if (title && popupLoaded()) docValues.docTitle = Array.from(title).slice(0, POPUP_TITLE_MAX).join('');
  const counts = best.noteCounts && popupIsNum(best.noteCounts.raw) ? best.noteCounts : null;
  applyCountShift(best.countShift, counts ? counts.raw : best.total);
  selectionUnreadable = true;
  popupShowTotal(String(best.total));
  handleNewTotal(best.total, counts);
}

function handleNewTotal(total, noteCounts) {
  if (!popupLoaded() || !popupIsNum(total)) return;
  refreshTodayStr();
  keepLaterDay(docValues.history);
  countFresh = true;
  countAt = Date.now();
  const shifted = applyNotesShift(noteCounts, total);
  const today = todayStr;
  const onEdit = currentMode === 'edit';
  const startsSet = Boolean(writeStart && writeStart.date === today)
    && (!onEdit || Boolean(editStart && editStart.date === today));
  if (docValues.history[today] === total && startsSet && docValues.docTitle === lastSavedTitle) {
    // The page reports often: an unchanged count writes nothing.
    calculateMetrics();
    if (shifted) saveState();
    return;
  }
  lastSavedTitle = docValues.docTitle;
  const history = docValues.history;
  if (!writeStart || writeStart.date !== today) {
    writeStart = { date: today, value: baselineFromHistory(history, today, total), from: priorDayIn(history, today) };
  }
  if (onEdit && (!editStart || editStart.date !== today)) {
    const edits = docValues.editHistory;
    editStart = { date: today, value: baselineFromHistory(edits, today, total), from: priorDayIn(edits, today) };
  }
  const now = Date.now();
  if (!onEdit) {
    const record = { history, historyAt: docValues.historyAt, jumps: docValues.jumps, lastScanAt: docValues.lastScanAt };
    if (noteJumps(record, today, total, now, writeStart.value)) docValues.jumps = record.jumps;
  }
  docValues.lastScanAt = popupLaterTime(docValues.lastScanAt, now);
  docValues.history = trimHistory({ ...history, [today]: total });
  docValues.historyAt = noteDayCounted(docValues, docValues.history, today, docValues.lastScanAt);
  if (!onEdit) popupNoteWriteActivity(popupWriteNumbers(total).wordsToday);
  // The count is stored first; what the redraw stores joins the same save.
  saveState();
  calculateMetrics();
  drawTrendChart();
}

// ---- what later cards add to a recompute ----

// Each card that adds to Today's numbers or draws from them puts its own function here.
const metricsHooks = {
  manuscript() { return null; }, // the shown document's manuscript summary {id, name, total, wordsToday, history, dailyGoal, goal}, when it is in one
  manuscriptStored() { return null; }, // that manuscript as stored (its dueDate, writeDays), when it is in one
  timeToday() { return { timeGoal: 0, minutes: 0 }; }, // the daily time goal (0 for none) and today's minutes
  editNumbers() { return null; }, // the Edit tab's numbers from the ticks {editedToday, bookPct, bookPctText, passLine}
  drawn() {}, // streak, records, estimate, badges, moments and share take the numbers shown
};

// ---- drawing today's cards ----

function popupText(id, text) {
  const el = document.getElementById(id);
  if (el) el.textContent = text;
  return el;
}

function popupShow(id, shown) {
  const el = document.getElementById(id);
  if (el) el.hidden = !shown;
  return el;
}

function popupBar(id, fill) {
  const el = document.getElementById(id);
  if (el) el.setAttribute('width', String(fill));
}

let popupAddingTimeGoal = false; // the writer opened the time goal box

function popupWriteNumbers(total) {
  const ms = metricsHooks.manuscript();
  const time = metricsHooks.timeToday();
  const held = heldWords({ jumps: docValues.jumps }, todayStr);
  const start = writeStart && writeStart.date === todayStr ? writeStart.value : total;
  const own = writeMetrics({ total, start, held, goal: docValues.dailyGoal, totalGoal: docValues.totalWordGoal, ...time });
  if (!ms) {
    return {
      ...own, held, label: docValues.docTitle || 'This document', total, totalGoal: docValues.totalWordGoal, time,
      sessionKey: currentDocKey,
    };
  }
  // A manuscript's numbers are the book's, counted over its documents.
  const shown = writeMetrics({
    total: ms.total, start: ms.total - ms.wordsToday, held: 0,
    goal: ms.dailyGoal, totalGoal: ms.goal, ...time,
  });
  return {
    ...shown, held: 0, label: ms.name || 'This manuscript', total: ms.total, totalGoal: ms.goal, time,
    sessionKey: 'ms:' + ms.id, own,
  };
}

function popupDrawInsight(insight) {
  const line = document.getElementById('insightLine');
  if (!line) return;
  line.replaceChildren();
  if (insight.icon) line.append(insight.icon + ' ');
  if (insight.bold) {
    const bold = document.createElement('strong');
    bold.textContent = insight.bold;
    line.append(bold);
  }
  line.append(insight.text);
}

// The first words of a day show in the streak at once.
function popupNoteWriteActivity(wordsToday) {
  if (wordsToday > 0 && docValues.writeActivityHistory[todayStr] !== true) {
    docValues.writeActivityHistory = trimHistory({ ...docValues.writeActivityHistory, [todayStr]: true }, POPUP_ACTIVITY_DAYS);
  }
}

function popupCalculateWrite() {
  const total = totalAsNumber(shownTotal);
  const m = popupWriteNumbers(total);
  popupNoteWriteActivity(m.wordsToday);
  const timed = m.time.timeGoal > 0 || popupAddingTimeGoal;
  popupShow('timeRow', timed);
  popupShow('btnAddTimeGoal', !timed);
  popupText('txtTimeToday', popupMinutes(m.time.minutes));
  popupText('txtWordsToday', m.counted ? fmtNum(m.wordsToday) : '\u2013');
  popupText('txtToday', m.counted ? fmtNum(m.wordsToday) : '\u2013');
  popupText('startLine', m.counted ? `${m.label} started today at ${fmtNum(m.startAt)} words` : '');
  popupText('txtDailyPct', m.pctText);
  popupBar('dailyBarFill', m.fill);
  popupDrawInsight(m.insight);
  popupShow('txtOverallPct', true);
  popupText('txtOverallPct', m.overallText);
  popupBar('overallBarFill', m.overallFill);
  popupText('overallCaption', m.counted ? `${fmtNum(m.total)} of ${fmtNum(Math.max(1, m.totalGoal))} words` : '');
  renderJumpAsk();
  renderSession(m.sessionKey, m.wordsToday);
  return m;
}

function popupCalculateEdit() {
  const total = totalAsNumber(shownTotal);
  const ticks = metricsHooks.editNumbers() || { editedToday: 0, bookPct: 0, bookPctText: '0%', passLine: POPUP_EDIT_NO_PASSES };
  popupShow('timeRow', false);
  popupShow('btnAddTimeGoal', false);
  popupShow('jumpAsk', false);
  popupShow('sessionRow', false);
  popupText('txtWordsToday', fmtNum(ticks.editedToday));
  popupText('txtToday', fmtNum(ticks.editedToday));
  popupText('txtDailyPct', ticks.bookPctText);
  popupBar('dailyBarFill', popupBarFill(ticks.bookPct));
  popupDrawInsight({ text: `Whole book: ${ticks.bookPctText} edited, all five passes` });
  popupText('startLine', ticks.passLine);
  const finalPct = totalAsNumber(total) === null ? 0 : total / Math.max(1, docValues.finalGoal) * 100;
  popupShow('txtOverallPct', false);
  popupBar('overallBarFill', popupBarFill(finalPct));
  popupText('overallCaption', `${popupPctText(finalPct)} of Final Goal`);
  return { ...ticks, total, finalPct };
}

function calculateMetrics() {
  if (onPlanTab) return;
  popupDrawTotal();
  if (!popupLoaded()) {
    popupText('currentDocTitle', '');
    return;
  }
  const ms = currentMode === 'edit' ? null : metricsHooks.manuscript();
  popupText('currentDocTitle', ms ? ms.name || 'This manuscript' : docValues.docTitle);
  const numbers = currentMode === 'edit' ? popupCalculateEdit() : popupCalculateWrite();
  metricsHooks.drawn({ mode: currentMode, ...numbers });
  proseCardsRecomputed();
}

// ---- words that came in at once ----

function renderJumpAsk() {
  if (!popupLoaded() || currentMode !== 'write') {
    popupShow('jumpAsk', false);
    return;
  }
  const record = { jumps: docValues.jumps };
  const asked = askedWords(record, todayStr);
  const question = jumpAskText(asked, heldWords(record, todayStr) - asked);
  popupShow('jumpAsk', question !== null);
  if (!question) return;
  popupText('jumpAskText', question.text);
  popupShow('btnJumpYes', question.ask);
  popupShow('btnJumpNo', question.ask);
  popupShow('btnJumpCount', !question.ask);
}

function answerJump(ok) {
  if (!popupLoaded()) return;
  const record = { jumps: docValues.jumps };
  if (!answerJumps(record, todayStr, ok, Date.now())) return;
  docValues.jumps = record.jumps;
  calculateMetrics();
  saveState();
}

// ---- the writing session row ----

let popupSessions = null; // session key -> writing session, once read
let popupSessionsReading = null;
let popupSessionShown = null; // {key, words}: what the row shows

function popupStoreSessions() {
  popupSessions = popupKeepSessions(popupSessions);
  return chrome.storage.local.set({ [SESSIONS_KEY]: popupSessions });
}

function renderSession(key, words) {
  popupSessionShown = { key, words };
  if (popupSessions === null) {
    // Read once; the row stays hidden until then.
    popupShow('sessionRow', false);
    if (!popupSessionsReading) {
      popupSessionsReading = chrome.storage.local.get(SESSIONS_KEY).then((got) => {
        const stored = got ? got[SESSIONS_KEY] : undefined;
        popupSessions = stored && typeof stored === 'object' && !Array.isArray(stored) ? stored : {};
        if (popupSessionShown) renderSession(popupSessionShown.key, popupSessionShown.words);
      });
    }
    return;
  }
  const now = Date.now();
  const old = Object.hasOwn(popupSessions, key) ? popupSessions[key] : undefined;
  let session = old;
  if (countFresh) {
    session = sessionStep(old, words, todayStr, now);
    if (!old || session.at !== old.at || session.day !== old.day) {
      popupSessions = { ...popupSessions, [key]: session };
      popupStoreSessions();
    }
  }
  const sessionCount = sessionWords(session, now);
  popupShow('sessionRow', sessionCount > 0 || words > 0);
  popupText('txtSession', fmtNum(sessionCount));
}

function popupRestartSession() {
  if (!popupSessionShown || popupSessions === null) return;
  const { key, words } = popupSessionShown;
  popupSessions = { ...popupSessions, [key]: sessionRestart(words, todayStr, Date.now()) };
  popupStoreSessions();
  renderSession(key, words);
}

// ---- the trend graph ----

const POPUP_SVG = 'http://www.w3.org/2000/svg';
let popupTrendOn = true; // the Trend graph setting

function popupSvg(name, attrs, parent) {
  const el = document.createElementNS(POPUP_SVG, name);
  for (const [k, v] of Object.entries(attrs)) el.setAttribute(k, String(v));
  if (parent) parent.appendChild(el);
  return el;
}

function popupDayDate(day, options) {
  const [y, m, d] = day.split('-').map(Number);
  return new Intl.DateTimeFormat(UI_LOCALE, options).format(new Date(y, m - 1, d, 12));
}

function popupShortDate(day) {
  return popupDayDate(day, { month: 'short', day: 'numeric' });
}

function popupTrendCardLines(bar) {
  const date = popupDayDate(bar.date, { weekday: 'short', month: 'short', day: 'numeric' });
  if (bar.total === null) return [date, 'Quillbrook didn\u2019t see it this day', 'Words from then are in the next bar'];
  const added = bar.since
    ? `+${fmtNum(bar.added)} added since ${popupShortDate(bar.since)}`
    : `+${fmtNum(bar.added)} added that day`;
  return [date, `${fmtNum(bar.total)} total words`, added];
}

function popupShowTrendCard(svg, bar, center, g) {
  popupHideTrendCard(svg);
  const card = popupSvg('g', { class: 'trend-card' }, svg);
  const box = popupSvg('rect', { x: 0, y: 2, rx: 3, height: 0, width: 0 }, card);
  const lines = popupTrendCardLines(bar);
  const texts = lines.map((line, i) => {
    const text = popupSvg('text', { x: 0, y: 12 + i * 9, class: i === 0 ? 'trend-card-date' : '' }, card);
    text.textContent = line;
    return text;
  });
  const width = Math.max(...texts.map((t) => t.getComputedTextLength())) + 10;
  // Over the bar's centre, held 2 units inside the graph's edges.
  const x = Math.min(Math.max(2, center - width / 2), g.width - 2 - width);
  box.setAttribute('x', String(x));
  box.setAttribute('width', String(width));
  box.setAttribute('height', String(lines.length * 9 + 6));
  for (const t of texts) t.setAttribute('x', String(x + 5));
}

function popupHideTrendCard(svg) {
  for (const old of svg.querySelectorAll('.trend-card')) old.remove();
}

function drawTrendChart() {
  const svg = document.getElementById('trendChart');
  const note = document.getElementById('trendNote');
  if (!svg || !note) return;
  popupShow('trendBox', popupTrendOn);
  svg.replaceChildren();
  if (!popupLoaded()) {
    popupShow('trendWrap', false);
    note.hidden = true;
    return;
  }
  const ms = currentMode === 'write' ? metricsHooks.manuscript() : null;
  const map = ms && ms.history ? ms.history : docValues.history;
  const bars = trendDays(map, todayStr);
  if (!trendDrawable(map, bars)) {
    popupShow('trendWrap', false);
    note.hidden = false;
    note.textContent = trendNoteText(map);
    return;
  }
  popupShow('trendWrap', true);
  note.hidden = true;
  const g = trendGeom();
  const { scale, axis, shapes } = trendShapes(bars, g);
  popupSvg('line', { class: 'trend-axis', x1: g.left, x2: g.width - g.right, y1: axis, y2: axis }, svg);
  const label = (text, attrs) => {
    popupSvg('text', { class: 'trend-label', ...attrs }, svg).textContent = text;
  };
  label(formatTrendAxisValue(scale.max), { x: g.left - 4, y: g.top + 6, 'text-anchor': 'end' });
  label(formatTrendAxisValue(scale.min), { x: g.left - 4, y: axis, 'text-anchor': 'end' });
  label(popupShortDate(bars[0].date), { x: trendBarCenter(0, bars.length, g), y: g.height - 4, 'text-anchor': 'middle' });
  label(popupShortDate(bars[bars.length - 1].date), {
    x: trendBarCenter(bars.length - 1, bars.length, g), y: g.height - 4, 'text-anchor': 'middle',
  });
  for (const s of shapes) {
    const rect = popupSvg('rect', { class: 'trend-' + s.kind, x: s.x, y: s.y, width: s.width, height: s.height }, svg);
    rect.dataset.day = bars[s.i].date;
    if (s.kind === 'base' || s.kind === 'cap') rect.setAttribute('rx', '1.5');
    if (s.kind !== 'hover') continue;
    const center = trendBarCenter(s.i, bars.length, g);
    rect.addEventListener('mouseenter', () => popupShowTrendCard(svg, bars[s.i], center, g));
    rect.addEventListener('mouseleave', () => popupHideTrendCard(svg));
  }
}

// ---- tabs ----

function popupGoalBox(id, value) {
  const input = document.getElementById(id);
  if (!input) return;
  // The writer's typing is never overwritten.
  if (document.activeElement !== input) input.value = String(value);
  sizeGoalInput(input);
}

function updateModeUI() {
  applyTabLayout();
  const tab = viewTab(onPlanTab, currentMode);
  for (const [id, name] of [['btnPlan', 'plan'], ['btnWrite', 'write'], ['btnEdit', 'edit']]) {
    const button = document.getElementById(id);
    button.classList.toggle('active', tab === name);
    button.setAttribute('aria-pressed', String(tab === name));
  }
  const edit = currentMode === 'edit';
  popupText('primaryTitleText', edit ? 'Today\u2019s Editing' : 'Today\u2019s Progress');
  popupShow('infoTip24', !edit);
  popupText('lblWordsToday', edit ? 'Number of Edited Words:' : 'Words Written Today:');
  popupText('lblDailyGoal', edit ? 'Final Project Goal Target:' : 'Daily Session Goal:');
  popupText('lblToday', edit ? 'Edited today' : 'Words today');
  popupShow('totalGoalLine', !edit);
  const values = docValues || {};
  const ms = edit ? null : metricsHooks.manuscript();
  popupGoalBox('dailyGoalInput', edit ? values.finalGoal || 1000 : (ms ? ms.dailyGoal : values.dailyGoal) || 1000);
  popupGoalBox('totalGoalInput', (ms ? ms.goal : values.totalWordGoal) || 80000);
  // The title's fold button follows the title's new words.
  applyFolds(document.getElementById('trackerSection'));
}

function popupShowTab(tab) {
  if (tab === 'plan') {
    if (onPlanTab) return;
    onPlanTab = true;
    updateModeUI();
    proseCardsRecomputed();
    return;
  }
  if (!onPlanTab && currentMode === tab) return;
  onPlanTab = false;
  currentMode = tab;
  popupRedraw();
  if (typeof refreshShareIfOpen === 'function') refreshShareIfOpen();
  saveState();
}

let popupTracking = { trackWriting: true, trackEditing: true }; // the Settings boxes "Write tab" and "Edit tab"

// Which tab buttons show: Edit's when ticked, Write's when ticked or when Edit's is not.
function popupTabsShown() {
  const edit = popupTracking.trackEditing !== false;
  return { edit, write: popupTracking.trackWriting !== false || !edit };
}

// A mode whose tab is switched off (stored with a record, say) moves to the other tab.
function popupLeaveHiddenTab() {
  if (popupTabsShown()[currentMode]) return false;
  currentMode = currentMode === 'edit' ? 'write' : 'edit';
  return true;
}

function applyTrackingVisibility() {
  const shown = popupTabsShown();
  popupShow('btnWrite', shown.write);
  popupShow('btnEdit', shown.edit);
  if (popupLeaveHiddenTab()) popupRedraw();
}

function popupRedraw() {
  updateModeUI();
  calculateMetrics();
  drawTrendChart();
}

// ---- start ----

function popupCount() {
  fetchWordCount().catch((e) => console.error(e));
}

function popupTakeSettings(got) {
  popupTracking = { trackWriting: got.trackWriting !== false, trackEditing: got.trackEditing !== false };
  popupTrendOn = got.trackTrend !== false;
}

function popupOnStorageChanged(changes, area) {
  if (area !== 'local') return;
  if (changes.noteMarks) {
    const marks = cleanNoteMarks(changes.noteMarks.newValue);
    if (JSON.stringify(marks) !== JSON.stringify(noteMarks)) {
      noteMarks = marks;
      popupCount();
    }
  }
  if (changes.foldedCards) viewsTakeFolds(changes.foldedCards.newValue);
  if (changes.trackWriting || changes.trackEditing || changes.trackTrend) {
    chrome.storage.local.get(['trackWriting', 'trackEditing', 'trackTrend']).then((got) => {
      popupTakeSettings(got);
      applyTrackingVisibility();
      drawTrendChart();
    });
  }
  if (changes.interfaceMode) viewsMarkMode(changes.interfaceMode.newValue === 'popup' ? 'popup' : 'sidebar');
  const key = currentDocKey ? trackingKey(currentDocKey) : null;
  if (key && changes[key]) popupTakeChangedRecord(currentDocKey, changes[key].newValue);
}

function popupWire() {
  for (const [id, tab] of [['btnPlan', 'plan'], ['btnWrite', 'write'], ['btnEdit', 'edit']]) {
    document.getElementById(id).addEventListener('click', () => popupShowTab(tab));
  }
  document.getElementById('btnRefresh').addEventListener('click', popupCount);
  document.getElementById('btnJumpYes').addEventListener('click', () => answerJump(true));
  document.getElementById('btnJumpNo').addEventListener('click', () => answerJump(false));
  document.getElementById('btnJumpCount').addEventListener('click', () => answerJump(true));
  document.getElementById('btnSessionRestart').addEventListener('click', popupRestartSession);
  document.getElementById('btnAddTimeGoal').addEventListener('click', () => {
    popupAddingTimeGoal = true;
    calculateMetrics();
    document.getElementById('timeGoalInput').focus({ preventScroll: true });
  });
  document.getElementById('timeGoalInput').addEventListener('blur', () => {
    popupAddingTimeGoal = false;
    calculateMetrics();
  });
  chrome.tabs.onActivated.addListener(popupCount);
  chrome.tabs.onUpdated.addListener((tabId, info) => {
    if (info && info.status === 'complete') popupCount();
  });
  chrome.storage.onChanged.addListener(popupOnStorageChanged);
  // Within a minute of midnight the next count begins the new day.
  let clockDay = localDateStr();
  setInterval(() => {
    refreshTodayStr();
    // A document already counting on a later day keeps that day.
    if (popupLoaded()) keepLaterDay(docValues.history);
    const day = localDateStr();
    if (day === clockDay) return;
    clockDay = day;
    popupCount();
  }, POPUP_DAY_TICK_MS);
}

async function popupStart() {
  docLoadHooks.draw = () => {
    popupLeaveHiddenTab();
    popupRedraw();
  };
  refreshTodayStr();
  viewsInitLayout();
  viewsInitMenu();
  viewsInitPanels();
  themesInitSwatches();
  viewsInitGoalInputs();
  initInfoTooltips();
  holdStill();
  popupWire();
  proseStart().catch((e) => console.error(e));
  proseReportStart().catch((e) => console.error(e));
  findingsStart();
  todaysWordsStart();
  todaysSlipsStart().catch((e) => console.error(e));
  popupShowTotal('Connecting\u2026');
  const got = await chrome.storage.local.get([
    'noteMarks', 'sectionOrder', 'foldedCards', 'interfaceMode', 'trackWriting', 'trackEditing', 'trackTrend',
    'theme', 'walkthroughSeen', 'autoTickGreen', 'writingReminders', 'sprintState', 'sprintAutoFocus',
    'matrixIncludeScenes', 'characterGapWords', 'characterGapLine', 'shareOptions',
  ]);
  applyTheme(got.theme);
  popupTakeSettings(got);
  await progressCardsStart();
  msCheckStart();
  birdsEyeStart().catch((e) => console.error(e));
  editGridStart(got);
  settingsStart(got);
  rulesSwitchStart();
  remindersCardStart(got.writingReminders);
  planCardsStart();
  bibleCardStart();
  quickBarStart();
  sprintStart(got);
  applyTrackingVisibility();
  viewsTakeLayout(got.sectionOrder, got.foldedCards);
  applyTabLayout();
  viewsCustomiseLabel();
  viewsInitInterfaceMode(got.interfaceMode);
  currentManuscriptStart();
  manuscriptsPanelStart();
  charactersSettingsTake(got);
  charactersCardStart();
  notebookCardsStart().catch((e) => console.error(e));
  if (typeof shareStart === 'function') shareStart(got);
  if (typeof challengeStart === 'function') challengeStart();
  popupRedraw();
  // The notes setting comes first: a count before it would move today's start for nothing.
  noteMarks = cleanNoteMarks(got.noteMarks);
  popupCount();
  walkthroughWire(got.walkthroughSeen === true);
  if (typeof newsStart === 'function') newsStart().catch((e) => console.error(e));
}

// The page's content may have loaded already, and then its event never comes again.
if (typeof document !== 'undefined') {
  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', () => popupStart().catch((e) => console.error(e)), { once: true });
  } else {
    setTimeout(() => popupStart().catch((e) => console.error(e)), 0);
  }
}
