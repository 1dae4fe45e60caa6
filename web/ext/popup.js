'use strict';
// The panel: its hold on the shown document's record (loading it when a
// document is shown, taking in a record another computer changed, saving it
// back, the one-time shifts of today's start), so that one document's values
// are never stored under another document's key.

// ---- the shown document's state ----

let currentDocKey = null; // the shown document's docKey
let loadedStateKey = null; // the docKey whose record is in memory; null while a switch runs
let todayStr = ''; // the panel's today (a day key)
let currentMode = 'write'; // the tab the document is on: "write" or "edit"
let countFresh = false; // a count came in for the shown document since its record was loaded
let writeStart = null; // today's Write start {date, value, from?}, or null
let editStart = null; // today's Edit start, the same
let docValues = null; // every other value of the record, as readDocState gives them; null before a first load
let shownTotal = ''; // the total as shown: a count or a status text
let noteMarks = null; // the notes setting (cleanNoteMarks) once it has been read

// What the cards do around a load; each card puts its own function here.
const docLoadHooks = {
  forget() {}, // another document is coming in: drop the finding bar, the scanned text, the character scan, the chapter segments and the scan status
  noteEditingDays() {}, // editActivityHistory from the editing streak's days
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
  popupSigs.sync = popupSyncSig(docValues); // loading alone is no edit
  popupSyncedAt = stored ? stored.syncedAt : undefined;
  shownTotal = values.lastKnownTotal === '' ? 'Scanning\u2026' : String(values.lastKnownTotal);
  countFresh = false;
  docLoadHooks.draw();
}

// Resolves true once the record is in the panel, or false when another load
// or document took over while the record was being read.
async function loadTrackingStateForDoc(docKey) {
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
  const record = docStateRecord({ ...docValues, mode: currentMode, writeStart, editStart, lastKnownTotal: shownTotal });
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
