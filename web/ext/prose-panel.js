'use strict';
// The Edit tab checks the shown document: reading its text, running the
// checks (the whole book or a scope) in the workers, keeping the reports made
// so a long book is not checked again at every keystroke, re-checking as the
// writer writes and after each save, and the writer's ignores. Every step that
// waits tests afterwards that the document is still the shown one; a late
// answer for another document is dropped silently.

const PROSE_LIVE_MS = 15000;
const PROSE_STILL_MS = 30000;
const PROSE_SAVE_RETRY_MS = 500;

// ---- the checks' text and kept reports (memory only) ----

let lastProseText = null; // the text the checks last read
let proseTextDocKey = null; // the document that text belongs to
let lastProseItalic = [];
let lastFullTextItalic = [];
let lastFullTextHeadings = [];
let proseReadAt = 0; // when the text was read (ms since the epoch)
let proseReadTotal = null; // the total shown then
let prosePendingReadMs = 0; // the last read's time, for the next done line
let proseView = cleanProseView(undefined);
let proseIgnores = normalizeProseIgnores(undefined);
let paCheckBook = new Set(); // checks shown for the whole book on a scope ("Show them")
let proseRunSeq = 0;
let proseBusy = false;
let proseBook = { text: null, sig: null }; // what the whole report (docValues.lastProseAnalysisResult) was made from
let bookParts = null; // {text, sig, result}
let scopeMemo = null; // {text, key, result}
let bookJob = null; // {text, sig, promise}
let scopeJob = null; // {text, key, promise}
let proseDone = null; // {label, at, ms, readMs}
const proseAutoDocKey = new Set(); // documents whose first check ran since the panel opened
let proseRulesWait = null;
let proseAreaDocKey = null; // the document whose check the report area shows
let proseLiveTimer = null;
let proseSavesActedOn = null;

// ---- the stale rule ----

function proseFailure(message, flag) {
  const error = new Error(message);
  if (flag) error[flag] = true;
  return error;
}

function stillOn(docKey) {
  if (!docKey || docKey !== currentDocKey || loadedStateKey !== docKey) throw proseFailure(PROSE_STALE, 'stale');
}

// The checks' text when it is the shown document's, else null.
function textForKeys() {
  return lastProseText !== null && proseTextDocKey === currentDocKey ? lastProseText : null;
}

function proseTextRead() {
  return textForKeys() !== null;
}

const proseBreak = () => new Promise((resolve) => setTimeout(resolve, 0));

// ---- reading the text ----

async function getTrackedDocumentFullText() {
  lastFullTextItalic = [];
  lastFullTextHeadings = [];
  if (!currentDocKey) throw proseFailure(PROSE_NO_DOCUMENT);
  const tabs = await chrome.tabs.query({ active: true, currentWindow: true });
  const tab = Array.isArray(tabs) ? tabs[0] : undefined;
  if (!tab || !tab.url) throw proseFailure(PROSE_CANT_READ_YET, 'expected');
  const docKey = getDocKeyForTab(tab.url);
  if (docKey !== currentDocKey && loadedStateKey === currentDocKey) throw proseFailure(PROSE_CANT_READ_YET, 'expected');
  stillOn(docKey);
  const answers = await chrome.scripting.executeScript({ target: { tabId: tab.id }, func: scrapeFullTextInPage });
  let best = null;
  for (const frame of Array.isArray(answers) ? answers : []) {
    const got = frame ? frame.result : null;
    const answer = typeof got === 'string' ? { text: got } : got;
    if (answer && typeof answer.text === 'string' && (best === null || answer.text.length > best.text.length)) best = answer;
  }
  if (!best) throw proseFailure(PROSE_NO_TEXT_HERE);
  lastFullTextItalic = Array.isArray(best.italic) ? best.italic : [];
  lastFullTextHeadings = Array.isArray(best.headings) ? best.headings : [];
  stillOn(docKey);
  return best.text;
}

// ---- what the checks are given, from the shown record ----

function proseEditorFacts() {
  return { headings: lastFullTextHeadings, italic: lastProseItalic };
}

function proseRecord() {
  return docValues || {};
}

function proseOptionsNow() {
  return proseAnalysisOptions(proseRecord(), proseEditorFacts(), proseIgnores);
}

function proseSignatureNow() {
  return bookSignature(proseRecord(), proseEditorFacts(), PROSE_CHECKS_VERSION);
}

// The book's chapters and scenes from Bird's Eye, when it is loaded.
function proseBookParts() {
  const chapters = proseCallIf('buildChapterSegments', totalAsNumber(shownTotal) || 0);
  const scenesOf = proseFunction('buildSceneSubSegments');
  return proseParts(chapters || [], scenesOf, proseRecord().openChapterLabel);
}

function proseInfoNow() {
  return proseScopeInfo(proseView, proseBookParts(), proseCallIf('todayParts'), proseCallIf('sinceParts'));
}

function proseRangeForNow(checkId) {
  return proseRangeFor(checkId, {
    tab: currentMode, slipsRange: proseCallIf('slipsRange'), checked: proseInfoNow().range, book: [...paCheckBook],
    matrixRange: proseCallIf('mentionRange'),
  });
}

function proseOptsNow(checkId, range, extra) {
  const r = range === undefined ? proseRangeForNow(checkId) : range;
  return proseOpts(checkId, r, proseRecord(), proseEditorFacts(), proseIgnores, extra);
}

function proseRangeKeyNow() {
  return proseRangeKey(currentMode, proseCallIf('slipsRange'), proseView, paCheckBook);
}

function proseIgnoresShown() {
  return { ...proseIgnores, spellOwn: spellOwnWordsHere(proseRecord()) };
}

// ---- kept reports ----

function proseStoredReport() {
  return docValues && docValues.lastProseAnalysisResult ? docValues.lastProseAnalysisResult : null;
}

function bookIsCurrent() {
  return proseTextRead() && proseBook.text === lastProseText && proseBook.sig === proseSignatureNow() && proseStoredReport() !== null;
}

function proseScopeKey(range) {
  return JSON.stringify([range, proseEditorFacts().headings, isProseFinalDraft(), proseSignatureNow()]);
}

function proseBookPartsCurrent() {
  return bookParts !== null && bookParts.text === lastProseText && bookParts.sig === proseSignatureNow();
}

function scopeIsCurrent(range) {
  return (bookIsCurrent() || proseBookPartsCurrent()) && scopeMemo !== null && scopeMemo.text === lastProseText
    && scopeMemo.key === proseScopeKey(range);
}

function proseHasReport() {
  return proseStoredReport() !== null || proseTextRead();
}

// The whole report when current, else the book's parts made here for this text.
function proseBookBase() {
  if (bookIsCurrent()) return proseStoredReport();
  if (!proseBookPartsCurrent()) {
    bookParts = { text: lastProseText, sig: proseSignatureNow(), result: analyzeProseBookParts(lastProseText, proseOptionsNow()) };
  }
  return bookParts.result;
}

function proseScopedRaw(range) {
  if (!range) return proseStoredReport();
  if (scopeIsCurrent(range)) return scopeMemo.result;
  return analyzeProseScope(lastProseText, range, proseOptionsNow(), proseBookBase());
}

function shownCheckResult(check) {
  const shown = typeof lastShownRaw !== 'undefined' && lastShownRaw ? lastShownRaw : null;
  if (shown && shown[check] !== undefined) return shown[check];
  const book = proseStoredReport();
  return book ? book[check] : undefined;
}

function proseNoteDone(label, started, readMs) {
  proseDone = { label, at: Date.now(), ms: performance.now() - started + readMs, readMs };
}

function ensureBookResult() {
  if (!proseTextRead() || bookIsCurrent()) return Promise.resolve();
  const text = lastProseText;
  const sig = proseSignatureNow();
  if (bookJob && bookJob.text === text && bookJob.sig === sig) return bookJob.promise;
  const docKey = proseTextDocKey;
  const started = performance.now();
  const readMs = prosePendingReadMs;
  prosePendingReadMs = 0;
  const job = { text, sig, promise: null };
  const forget = () => {
    if (bookJob === job) bookJob = null;
  };
  job.promise = analyzeBookAway(text, proseOptionsNow()).then((report) => {
    forget();
    if (!report || lastProseText !== text || proseSignatureNow() !== sig || proseTextDocKey !== docKey
      || currentDocKey !== docKey || loadedStateKey !== docKey) return;
    proseNoteDone(PROSE_WHOLE_BOOK_LABEL, started, readMs);
    report.scannedAt = Date.now();
    docValues.lastProseAnalysisResult = report;
    proseBook = { text, sig };
    saveState();
    proseTakeLateParts(report);
  }, (error) => {
    forget();
    throw error;
  });
  bookJob = job;
  return job.promise;
}

// Grammar and the Spell check come later: put in together, saved and drawn once.
function proseTakeLateParts(report) {
  const late = proseLateParts(report);
  if (late.length === 0) return;
  Promise.all(late.map((p) => p.catch(() => null))).then((parts) => {
    if (proseStoredReport() !== report) return;
    let came = false;
    for (const part of parts) {
      if (!part || part[1] === null || part[1] === undefined) continue;
      report[part[0]] = part[1];
      came = true;
    }
    if (!came) return;
    saveState();
    proseDrawReport();
  });
}

function ensureScopeResult(range) {
  if (!proseTextRead() || scopeIsCurrent(range)) return Promise.resolve();
  const text = lastProseText;
  const key = proseScopeKey(range);
  if (scopeJob && scopeJob.text === text && scopeJob.key === key) return scopeJob.promise;
  const sig = proseSignatureNow();
  const options = proseOptionsNow();
  const label = proseInfoNow().label;
  const started = performance.now();
  const readMs = prosePendingReadMs;
  prosePendingReadMs = 0;
  const handed = bookIsCurrent() ? proseStoredReport() : proseBookPartsCurrent() ? bookParts.result : null;
  const current = () => lastProseText === text && proseSignatureNow() === sig;
  let made;
  if (!prosePagePool().failed && range) {
    const skip = [...new Set([...(options.skip || []), ...PROSE_LATE_KEYS])];
    const own = proseAway('scope-part', { type: 'part', text, range, options: { ...options, skip } },
      () => ({ checksVersion: PROSE_CHECKS_VERSION, report: proseScopePart(text, range, { ...options, skip }, null) }),
      (r) => proseVersionOk(r) && r.report !== null && typeof r.report === 'object');
    const fromBook = proseAway('scope', { type: 'scope', text, range, options, split: true, parts: handed },
      () => ({ book: proseScopeBook(text, range, options, proseBookBase()), parts: proseBookBase() }),
      (r) => r !== null && typeof r === 'object' && r.book && proseVersionOk(r.parts));
    made = Promise.all([own, fromBook]).then(([a, b]) => (a && b ? { report: { ...a.report, ...b.book }, parts: b.parts } : null));
  } else {
    made = proseAway('scope', { type: 'scope', text, range, options, parts: handed },
      () => ({ report: analyzeProseScope(text, range, options, proseBookBase()), parts: proseBookBase() }),
      (r) => r !== null && typeof r === 'object' && r.report && proseVersionOk(r.parts));
  }
  const job = { text, key, promise: null };
  job.promise = made.then((answer) => {
    if (scopeJob === job) scopeJob = null;
    if (!answer || !current()) return;
    if (!proseBookPartsCurrent() && !bookIsCurrent() && proseVersionOk(answer.parts)) bookParts = { text, sig, result: answer.parts };
    answer.report.scannedAt = Date.now();
    scopeMemo = { text, key, result: answer.report };
    proseNoteDone(label, started, readMs);
    if (range && !prosePagePool().failed) proseScopeLateParts(text, key, range, options);
  }, (error) => {
    if (scopeJob === job) scopeJob = null;
    throw error;
  });
  scopeJob = job;
  return job.promise;
}

// A scope's Grammar and Spell check, asked after its report; put in when they come.
function proseScopeLateParts(text, key, range, options) {
  const only = { ...options, only: [...PROSE_LATE_KEYS] };
  proseAway('slips', { type: 'part', text, range, options: only },
    () => ({ checksVersion: PROSE_CHECKS_VERSION, report: proseScopePart(text, range, only, null) }),
    (r) => proseVersionOk(r) && r.report !== null && typeof r.report === 'object')
    .then((answer) => {
      if (!answer || !scopeMemo || scopeMemo.text !== text || scopeMemo.key !== key) return;
      for (const late of PROSE_LATE_KEYS) if (answer.report[late] !== undefined) scopeMemo.result[late] = answer.report[late];
      proseDrawReport();
    }, (error) => logFailure('Prose analysis failed:', error));
}

// ---- the report area ----

function proseArea() {
  return document.getElementById('analysisResults');
}

// Messages: "Checking …", "No text found to analyse.", a failure.
function proseShowMessage(text) {
  const area = proseArea();
  if (!area) return;
  proseAreaDocKey = currentDocKey;
  const line = document.createElement('p');
  line.className = 'pa-message';
  line.textContent = text;
  area.replaceChildren(line);
}

function proseShowDone() {
  if (!proseDone) return;
  let done = document.getElementById('paDone');
  const area = proseArea();
  if (!done && area) {
    done = document.createElement('p');
    done.id = 'paDone';
    done.className = 'pa-done';
    area.appendChild(done);
  }
  if (done) done.textContent = proseDoneLine(proseDone, proseView.pass, UI_LOCALE);
  proseAreaDocKey = currentDocKey;
}

// The report of what the view checks now: settles once it is made (or dropped).
function proseMakeShown(info = proseInfoNow()) {
  return info.range ? ensureScopeResult(info.range) : ensureBookResult();
}

// Draws the report: the report card when it is loaded, else what is checked
// is made when needed and the done line shown.
function proseDrawReport() {
  if (proseFunction('renderAnalysisReport')) return proseCallIf('renderAnalysisReport');
  if (!proseTextRead()) return undefined;
  const info = proseInfoNow();
  const current = info.range ? scopeIsCurrent(info.range) : bookIsCurrent();
  if (current) {
    const area = proseArea();
    if (area && !document.getElementById('paDone')) area.replaceChildren();
    proseShowDone();
    return undefined;
  }
  proseShowMessage(`Checking ${info.label}\u2026`);
  const docKey = proseTextDocKey;
  return proseMakeShown(info).then(() => {
    if (docKey === currentDocKey && (info.range ? scopeIsCurrent(info.range) : bookIsCurrent())) proseDrawReport();
  }, (error) => {
    if (error && error.stale) return;
    logFailure('Prose analysis failed:', error);
    if (docKey === currentDocKey) proseShowMessage(`Could not analyse the document: ${failureText(error)}.`);
  });
}

// A stored report drawn when the text has not been read in this panel.
function proseDrawStored() {
  proseAreaDocKey = currentDocKey;
  if (proseFunction('renderStoredProseAnalysis')) proseCallIf('renderStoredProseAnalysis');
  else if (!proseTextRead()) {
    const area = proseArea();
    if (area) area.replaceChildren();
  }
}

// ---- failures ----

function countError(name, where) {
  if (typeof quillbrookTrack !== 'function') return;
  quillbrookTrack(name, String(where).replace(/[^A-Za-z0-9]/g, '').slice(0, 30));
}

function logFailure(what, error) {
  if (error && error.expected) return;
  console.error(`${what} ${failureText(error)}`);
  countError(String(what).startsWith('Manuscript') ? 'manuscript_failed' : 'scan_failed', failureReason(error));
}

// ---- running the checks ----

function askForRules() {
  const rules = typeof quilmoRules !== 'undefined' ? quilmoRules : null;
  proseRulesWait = rules && typeof rules.beforeScan === 'function'
    ? Promise.resolve().then(() => rules.beforeScan()).catch(() => {})
    : null;
  return proseRulesWait;
}

// Keeps a read as the checks' text of the document, with when it was read
// and the total shown before the read.
function proseTakeText(text, docKey, totalShown) {
  lastProseText = text;
  proseTextDocKey = docKey;
  lastProseItalic = lastFullTextItalic;
  proseReadAt = Date.now();
  proseReadTotal = totalShown;
}

// first: the document's automatic first run since the panel opened.
async function runProseAnalysis({ text, quiet = false, auto = false, first = false } = {}) {
  const run = ++proseRunSeq;
  const docKey = currentDocKey;
  const newest = () => run === proseRunSeq;
  const keptUp = quiet || (auto && proseHasReport());
  if (!keptUp) proseShowMessage(`Checking ${proseInfoNow().label}\u2026`);
  proseBusy = true;
  const totalShown = shownTotal;
  let read = false;
  // Saves made before the read are in the text it reads.
  const savesBefore = proseSavesNow();
  try {
    const started = performance.now();
    const got = typeof text === 'string' ? text : await getTrackedDocumentFullText();
    prosePendingReadMs = performance.now() - started;
    if (proseRulesWait) await proseRulesWait;
    stillOn(docKey);
    if (!newest()) return;
    if (!got || !got.trim()) {
      proseShowMessage('No text found to analyse.');
      return;
    }
    read = true;
    proseSavesActedOn = savesBefore;
    proseTakeText(got, docKey, totalShown);
    try {
      proseCallIf('noteWorked', got);
    } catch (e) {
      // Today's paragraphs are noted again at the next read.
    }
    await proseBreak();
    stillOn(docKey);
    if (!newest()) return;
    if (proseCallIf('placesAfterRead', got) === true) calculateMetrics();
    await proseBreak();
    stillOn(docKey);
    if (!newest()) return;
    await Promise.all([proseCallIf('threadsAway'), proseCallIf('glossaryAway')].map((p) => Promise.resolve(p).catch(() => null)));
    stillOn(docKey);
    if (!newest()) return;
    const info = proseInfoNow();
    const wasCurrent = info.range ? scopeIsCurrent(info.range) : bookIsCurrent();
    if (wasCurrent) proseNoteDone(info.label, started, prosePendingReadMs);
    proseDrawReport();
    proseCallIf('notebookCardsRedraw');
    proseCallIf('recountShownFinding');
    if (currentMode === 'edit' && !onPlanTab) {
      await proseBreak();
      stillOn(docKey);
      if (!newest()) return;
      calculateMetrics();
      proseCallIf('sweepScenes');
    }
    proseCallIf('resendMarksIfOn');
    if (!quiet && !auto) proseCallIf('noteProAnalysis');
  } catch (error) {
    if (!newest()) return;
    if (error && error.stale) {
      if (!keptUp) proseDrawStored();
      return;
    }
    logFailure('Prose analysis failed:', error);
    // A document whose editor isn't open yet: the next recompute of the cards tries again.
    if (!read && first) proseAutoDocKey.delete(docKey);
    if (auto && proseHasReport()) return;
    proseShowMessage(`Could not analyse the document: ${failureText(error)}.`);
  } finally {
    if (newest()) proseBusy = false;
  }
}

// "Scan again" where a check could not run: the book is checked afresh,
// nothing kept for this text reused, and the page's Grammar data read again
// if its last read failed.
function proseScanAgain() {
  askForRules();
  proseBook = { text: null, sig: null };
  bookParts = null;
  scopeMemo = null;
  grammarPageNeeds();
  return runProseAnalysis();
}

// Whether Bird's Eye's whole scan should run by itself for the shown
// document: Scan now is there and free, and the document was never scanned.
function proseWholeScanWanted() {
  const button = document.getElementById('btnScanHeadings');
  const record = proseRecord();
  return Boolean(proseFunction('scanEverything') && button && !button.disabled && !record.lastCharacterScanResult
    && !(record.chapterMarkers || []).some((m) => m && m.source === 'heading'));
}

// The first check of a document each time the panel opens. Its report never
// waits for Bird's Eye: a document never scanned is scanned by itself once
// this check's report is made, and the scan checks again only when it found
// new chapters or scenes.
async function ensureProseChecked() {
  if ((currentMode !== 'edit' && !onPlanTab) || !currentDocKey || !popupLoaded()) return;
  if (proseAutoDocKey.has(currentDocKey)) return;
  const docKey = currentDocKey;
  proseAutoDocKey.add(docKey);
  askForRules();
  await runProseAnalysis({ auto: true, first: true });
  // A first check that could not read is tried again at the next recompute, the scan with it.
  if (docKey !== currentDocKey || !proseAutoDocKey.has(docKey) || !proseTextRead()) return;
  await proseMakeShown().catch(() => {});
  if (docKey !== currentDocKey) return;
  if (proseWholeScanWanted()) proseCallIf('scanEverything', { auto: true });
}

// ---- checks as you write ----

function proseLiveApplies() {
  return currentMode === 'edit' && !onPlanTab && Boolean(currentDocKey) && proseTextRead();
}

function scheduleProseLive() {
  if (proseLiveTimer !== null || !proseLiveApplies()) return;
  proseLiveTimer = setTimeout(proseLiveTick, Math.max(0, proseReadAt + PROSE_LIVE_MS - Date.now()));
}

function proseLiveTick() {
  proseLiveTimer = null;
  if (proseBusy) return;
  if (!proseLiveApplies() || (typeof document !== 'undefined' && document.hidden)) {
    scheduleProseLive();
    return;
  }
  const since = Date.now() - proseReadAt;
  if (shownTotal === proseReadTotal && since < PROSE_STILL_MS) {
    proseLiveTimer = setTimeout(proseLiveTick, PROSE_STILL_MS - since);
    return;
  }
  runProseAnalysis({ quiet: true, auto: true }).then(scheduleProseLive);
}

// A save of the shown document checks it again at once on the Edit tab,
// even when the count did not move.
function proseSavesNow() {
  return typeof __quilmoDocSaves === 'function' ? __quilmoDocSaves() : null;
}

function proseAfterSave() {
  if (currentMode !== 'edit' || onPlanTab || !proseTextRead()) return;
  const saves = proseSavesNow();
  if (saves === proseSavesActedOn) return;
  if (proseBusy) {
    setTimeout(proseAfterSave, PROSE_SAVE_RETRY_MS);
    return;
  }
  proseSavesActedOn = saves;
  if (proseLiveTimer !== null) clearTimeout(proseLiveTimer);
  proseLiveTimer = null;
  runProseAnalysis({ quiet: true, auto: true }).then(scheduleProseLive);
}

// What the cards' recompute (and the Plan tab opening) starts here.
function proseCardsRecomputed() {
  // Another document came in: its stored report, not the last one's check.
  if (proseAreaDocKey !== currentDocKey) proseDrawStored();
  ensureProseChecked();
  scheduleProseLive();
  proseCallIf('scheduleSlips', false);
  proseCallIf('notebookCardsRedraw');
}

// ---- ignoring and the view ----

function proseSaveIgnores(next) {
  proseIgnores = normalizeProseIgnores(next);
  chrome.storage.local.set({ proseIgnores });
  proseDrawReport();
}

function ignoreProseItem(check, key) {
  proseSaveIgnores(ignoreProseItemIn(proseIgnores, check, key));
}

function restoreProseItem(check, key) {
  proseSaveIgnores(restoreProseItemIn(proseIgnores, check, key));
}

function ignoreProseHere(check, code) {
  proseSaveIgnores(ignoreProseHereIn(proseIgnores, check, code));
}

function restoreProseHere(check) {
  proseSaveIgnores(restoreProseHereIn(proseIgnores, check));
}

function setProseCheckIgnored(check, on) {
  proseSaveIgnores(setProseCheckIgnoredIn(proseIgnores, check, on));
}

// Per check that can be marked, how many of its findings in the range are ignored in their place.
function hereDropped(range) {
  const text = textForKeys();
  const checks = Object.keys(proseIgnores.here || {}).filter((id) => canHighlight(id));
  if (text === null || checks.length === 0) return null;
  const dropped = {};
  for (const id of checks) dropped[id] = hereIgnoredCounts(text, id, proseIgnores, proseOptsNow(id, range));
  return dropped;
}

function setProseScope() {
  paCheckBook = new Set();
  chrome.storage.local.set({ proseView });
  proseDrawReport();
  proseCallIf('resendMarksIfOn');
}

// ---- rules from the maker's site ----

// The line under the checks: rules being updated, the built-in ones after a
// fall-back, or the test rules; hidden when empty.
function proseRulesLine(text) {
  const line = document.getElementById('lblRulesStatus');
  if (!line) return;
  line.textContent = text;
  line.hidden = text === '';
}

// The rules updater works with the panel's workers: new rules go to every
// worker (and to each new one first), the smoke test waits for the checks to be idle.
function proseRulesStart() {
  if (typeof quilmoRules !== 'object') return;
  quilmoRules.start({
    workerUrl: proseWorkerUrl,
    idle: () => prosePagePool().idle(),
    changed: (rules) => prosePagePool().useRules(rules ? { parts: rules.parts, ruleId: rules.id } : null),
    line: proseRulesLine,
  }).then(() => quilmoRules.onOpen()).catch((e) => console.error(e));
}

// ---- start ----

async function proseStart() {
  grammarPageSoon();
  mainThreadProbeStart().catch((e) => console.error(e));
  proseRulesStart();
  chrome.tabs.onActivated.addListener(proseAfterSave);
  const got = await chrome.storage.local.get(['proseIgnores', 'proseFinalDraft', 'proseView']);
  proseIgnores = normalizeProseIgnores(got.proseIgnores);
  setProseFinalDraft(got.proseFinalDraft === true);
  proseView = cleanProseView(got.proseView);
  if (proseStoredReport() !== null) proseDrawStored();
}
