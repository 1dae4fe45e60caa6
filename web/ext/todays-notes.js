'use strict';
// Notes today's words after every read of the shown document's text: the
// paragraphs worked on today and on the last day before (kept per document in
// the local area as paragraph codes), the words revised, removed and new
// (kept as word codes, saved at most every 30 s), today's revised words in
// the record with its two day records, and the revised line on the Today card.

let workedParts = null; // {doc, today: [ranges], last: {d, parts} or null}
let revisionsToday = null; // {doc, d, revised, removed, added}
let wordsSince = null; // {doc, d, c (codes at the start of the last day worked on), now}
let todaySinceCounts = null; // {since, counts}: the counts since last time, kept for that pair
let todayWordsCopy = null; // {doc, copy}: the latest word copy of the document read last
let todayWordsUnsaved = false; // that copy is not saved yet
let todayWordsTimer = null;
let todayWordsSavedAt = 0;
const todayParasPruned = {}; // doc -> the day its first read pruned other documents' codes

function todayNow() {
  return typeof todayStr === 'string' && todayStr !== '' ? todayStr : localDateStr();
}

// The shown document's day started at 0 words (it was made today).
function todayZeroStart(doc, today) {
  return doc === currentDocKey && typeof writeStart !== 'undefined' && Boolean(writeStart)
    && writeStart.date === today && writeStart.value === 0;
}

// ---- today's paragraphs ----

// Today's word ranges in the text and lastTime {d, parts} or null, noting
// the read in the document's paragraph record.
async function todaysParagraphs(text, doc) {
  const today = todayNow();
  const paras = todayParagraphList(text);
  const codes = paras.map((p) => p.code);
  const key = TODAY_PARAS_KEY + doc;
  const driveKey = TODAY_DRIVE_KEY + doc;
  const got = await chrome.storage.local.get([key, driveKey]);
  const had = cleanParasRecord(got[key]);
  const { record, newDay } = parasAfterRead(got[key], got[driveKey], codes, { today, now: Date.now(), zeroStart: todayZeroStart(doc, today) });
  const same = had && !newDay && JSON.stringify({ ...had, last: null }) === JSON.stringify({ ...record, last: null })
    && todaySameCodes(had.last.h, codes) && had.last.h.length === codes.length;
  if (!same) await chrome.storage.local.set({ [key]: record });
  if (newDay && todayParasPruned[doc] !== today) {
    todayParasPruned[doc] = today;
    const gone = parasKeysToPrune(await chrome.storage.local.get(null), doc, today);
    if (gone.length > 0) await chrome.storage.local.remove(gone);
  }
  return todayRangesFrom(paras, record, today);
}

// ---- revisions ----

function todaySaveWordsNow() {
  if (todayWordsTimer !== null) {
    clearTimeout(todayWordsTimer);
    todayWordsTimer = null;
  }
  if (!todayWordsCopy || !todayWordsUnsaved) return Promise.resolve();
  todayWordsUnsaved = false;
  todayWordsSavedAt = Date.now();
  return chrome.storage.local.set({ [TODAY_WORDS_KEY + todayWordsCopy.doc]: todayWordsCopy.copy });
}

function todaySaveWordsSoon() {
  if (todayWordsTimer !== null) return;
  const wait = Math.max(0, todayWordsSavedAt + WORDS_SAVE_MS - Date.now());
  todayWordsTimer = setTimeout(() => {
    todayWordsTimer = null;
    todaySaveWordsNow().catch((e) => console.error(e));
  }, wait);
}

// At the start of a day or a new copy: the document's read day noted and
// the copies no longer kept removed.
async function todayKeepCopies(doc, today) {
  const got = await chrome.storage.local.get(TODAY_DOCS_KEY);
  const { docs, drop } = wordsDocsKept(got[TODAY_DOCS_KEY], doc, today);
  await chrome.storage.local.set({ [TODAY_DOCS_KEY]: docs });
  if (drop.length > 0) await chrome.storage.local.remove(drop.map((k) => TODAY_WORDS_KEY + k));
}

// The shown record's revised words today and its two day records.
function todayNoteRecord(doc, today, counts, dayWords, firstRead) {
  if (doc !== currentDocKey || !popupLoaded()) return;
  if (firstRead) forgetDayRecordDoc(doc);
  let changed = false;
  const history = { ...statsMap(docValues.reviseHistory) };
  if (history[today] !== dayWords) {
    history[today] = dayWords;
    docValues.reviseHistory = trimHistory(history, 14);
    docValues.editActivityHistory = noteEditDays(docValues, today);
    changed = true;
  }
  if (updateDocDayRecord('mostRevisedDayWords', 'mostRevisedDayDate', 'mostRevisedDayPrev', counts.revised, doc)) changed = true;
  if (updateDocDayRecord('mostRemovedDayWords', 'mostRemovedDayDate', 'mostRemovedDayPrev', counts.removed, doc)) changed = true;
  if (!changed) return;
  saveState();
  if (currentMode === 'edit' && !onPlanTab) calculateMetrics();
}

async function noteRevisions(text, doc) {
  const today = todayNow();
  const now = wordCodeString(text);
  if (todayWordsCopy && todayWordsCopy.doc !== doc) await todaySaveWordsNow();
  const key = TODAY_WORDS_KEY + doc;
  const got = await chrome.storage.local.get([key, TODAY_SUMS_KEY]);
  const stored = todayWordsCopy && todayWordsCopy.doc === doc ? todayWordsCopy.copy : got[key];
  const sums = got[TODAY_SUMS_KEY] && typeof got[TODAY_SUMS_KEY] === 'object' ? got[TODAY_SUMS_KEY] : {};
  const firstRead = cleanWordsCopy(stored) === null;
  const shown = doc === currentDocKey && popupLoaded();
  const carried = sums[doc] && sums[doc].d === today ? sums[doc] : null;
  const recordRevised = shown ? statsMap(docValues.reviseHistory)[today] : 0;
  const r = wordsAfterRead(stored, now, { today, carried, recordRevised });
  const changed = JSON.stringify(stored) !== JSON.stringify(r.copy);
  todayWordsCopy = { doc, copy: r.copy };
  if (changed) todayWordsUnsaved = true;
  revisionsToday = { doc, d: today, ...r.counts };
  wordsSince = r.since ? { doc, d: r.since.d, c: r.since.c, now } : null;
  const nextSums = wordsSumsWith(sums, doc, r.counts, today);
  if (JSON.stringify(nextSums) !== JSON.stringify(sums)) await chrome.storage.local.set({ [TODAY_SUMS_KEY]: nextSums });
  if (r.fresh) {
    await todaySaveWordsNow();
    await todayKeepCopies(doc, today);
  } else if (todayWordsUnsaved) {
    todaySaveWordsSoon();
  }
  todayNoteRecord(doc, today, r.counts, r.dayWords, firstRead);
  renderRevisedLine();
  return r.counts;
}

// ---- after every read ----

function todaySameRanges(a, b) {
  return JSON.stringify(a || null) === JSON.stringify(b || null);
}

// Notes today's paragraphs and revisions of the shown document's text;
// resolves to today's ranges (an empty or blank read is never the text).
async function noteWorked(text) {
  const doc = currentDocKey;
  if (!doc || typeof text !== 'string' || text.trim() === '') return [];
  const lines = text.split('\n');
  for (let at = 0; at < lines.length;) {
    at = todayCodeSlice(lines, at, TODAY_SLICE_MS, () => performance.now());
    if (at < lines.length) await proseBreak();
  }
  if (doc !== currentDocKey) return [];
  const [worked] = await Promise.all([
    todaysParagraphs(text, doc),
    noteRevisions(text, doc).catch((e) => console.error(e)),
  ]);
  if (doc !== currentDocKey) return worked.parts;
  const next = { doc, today: worked.parts, last: worked.lastTime };
  const moved = !workedParts || workedParts.doc !== doc || !todaySameRanges(workedParts.today, next.today)
    || !todaySameRanges(workedParts.last, next.last);
  workedParts = next;
  if (moved && currentMode === 'edit' && !onPlanTab) proseCallIf('renderEditGrid');
  // The scene days and the day's list of scenes follow every read.
  proseCallIf('writingDaysAfterRead');
  return worked.parts;
}

// ---- what the checks, the report and the grid ask ----

function todayWorkedHere() {
  return workedParts && workedParts.doc === currentDocKey ? workedParts : null;
}

function todayParts() {
  const w = todayWorkedHere();
  return w ? w.today : null;
}

function lastWorkedDay() {
  const w = todayWorkedHere();
  return w && w.last ? w.last.d : null;
}

function sinceParts() {
  const w = todayWorkedHere();
  if (!w) return null;
  return todayMergedRanges(w.today, w.last ? w.last.parts : []);
}

function todayRevisions() {
  return revisionsToday && revisionsToday.doc === currentDocKey && revisionsToday.d === todayNow() ? revisionsToday : null;
}

// The words revised, removed and new since the start of the last day worked on.
function sinceRevisions() {
  if (!wordsSince || wordsSince.doc !== currentDocKey) return null;
  if (!todaySinceCounts || todaySinceCounts.since !== wordsSince) {
    todaySinceCounts = { since: wordsSince, counts: wordsSince.c === wordsSince.now ? { ...TODAY_NO_COUNTS } : revisionCounts(wordsSince.c, wordsSince.now) };
  }
  return todaySinceCounts.counts;
}

function todayScenesIn(ranges) {
  return scenesListed(ranges, proseBookParts());
}

function todaySummary() {
  const parts = todayParts() || [];
  return todaySummaryOf(parts, todayRevisions() || TODAY_NO_COUNTS, todayScenesIn(parts));
}

function lastWorkedDayName() {
  const d = lastWorkedDay();
  return d ? workedDayName(d, todayNow(), UI_LOCALE) : null;
}

function sinceSummary() {
  const name = lastWorkedDayName();
  if (!name) return '';
  const parts = sinceParts() || [];
  return sinceSummaryOf(name, parts, sinceRevisions() || TODAY_NO_COUNTS, todayScenesIn(parts));
}

function workedOn(scene) {
  return workedOnIn(todayWorkedHere(), scene);
}

// ---- the revised line ----

function renderRevisedLine() {
  const row = document.getElementById('editStatsRow');
  if (!row) return;
  const counts = todayRevisions() || TODAY_NO_COUNTS;
  const edit = currentMode === 'edit';
  row.hidden = !edit && !(counts.revised > 0 || counts.removed > 0 || counts.added > 0);
  row.classList.toggle('edit-stats-small', !edit);
  document.getElementById('lblRevisedN').textContent = fmtNum(counts.revised);
  document.getElementById('lblRemovedN').textContent = fmtNum(counts.removed);
  document.getElementById('lblAddedN').textContent = fmtNum(counts.added);
  const ticked = document.getElementById('lblRevisedToday');
  if (ticked) {
    ticked.hidden = !edit;
    if (edit) ticked.textContent = revisedTodayText(popupLoaded() ? ticksMadeToday(docValues.sceneTicks, todayNow()) : null);
  }
}

// ---- start ----

function todaysWordsStart() {
  proseReportHooks.daySummary = (info) => {
    if (!info || (info.kind !== 'today' && info.kind !== 'since')) return null;
    return (info.kind === 'today' ? todaySummary() : sinceSummary()) || null;
  };
  proseReportHooks.lastDay = lastWorkedDayName;
  const flush = () => todaySaveWordsNow().catch((e) => console.error(e));
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) flush();
  });
  window.addEventListener('pagehide', flush);
}
