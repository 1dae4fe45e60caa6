'use strict';
// Bird's Eye's scans of the shown document: the heading scan and what its
// finds become, Scan now (the scan, the chapters' text and statistics, then
// the checks; by itself it runs after a document's first check), the markers following the text at every read, and the quiet
// re-scan that puts them right now and then. Every step that waits tests
// afterwards that the document is still the shown one, so a scan of a
// document left meanwhile changes nothing of either.

const QUIET_SCAN_MS = 120000;
const QUIET_SCAN_FOLLOWED_MS = 600000;
const BE_NO_DOCUMENT = 'No tracked document to scan yet.';
const BE_SCAN_FAILED = 'Could not scan this document';

// The quiet re-scan's clock; tests put their own in.
const birdsEyeClock = { now: () => Date.now() };
// The text the last scan read, with its document (memory only).
let lastScannedManuscriptText = null;
let lastScannedDocKey = null;
let lastChapterDialogueStats = {};
let lastChapterStyleStats = {};
// The last scan, for the quiet re-scan: {docKey, at, total, shape}.
let birdsEyeLastScan = null;
// The last follow's answer ({moved, lost} or null).
let birdsEyeLastFollow = null;
let birdsEyeQuietRunning = false;
// The last quiet re-scan started, for whoever waits on it.
let birdsEyeQuietDone = Promise.resolve(false);

function birdsEyeTotal() {
  return totalAsNumber(shownTotal) || 0;
}

function scanMarkersExist() {
  return shownMarkers().some(isScanMarker);
}

// The shown tab's answers to a page scan, the best one by `better`.
async function birdsEyeAskPage(func, args, size) {
  const tabs = await chrome.tabs.query({ active: true, currentWindow: true });
  const tab = Array.isArray(tabs) ? tabs[0] : undefined;
  if (!tab) throw proseFailure(PROSE_CANT_READ_YET, 'expected');
  const answers = await chrome.scripting.executeScript({ target: { tabId: tab.id }, func, args });
  let best = null;
  for (const frame of Array.isArray(answers) ? answers : []) {
    const got = frame ? frame.result : null;
    if (got && typeof got === 'object' && (best === null || size(got) > size(best))) best = got;
  }
  return best;
}

const blocksWords = (a) => (typeof a.totalWords === 'number' ? a.totalWords : 0);
const headingsFound = (a) => (Array.isArray(a.headings) ? a.headings.length : 0);

// Draws again what reads the markers: the marker list and coverage line, and
// (when they are on the page) the outline, the character matrix and the trend graph.
function birdsEyeRedraw() {
  proseCallIf('renderMarkerList');
  proseCallIf('renderMarkerCoverage');
  proseCallIf('renderOutline');
  proseCallIf('renderCharacterMatrix');
  proseCallIf('renderTrendGraph');
}

// What a scan's finds become. Answers {found, chapters, breaks, headings,
// leftChapters, leftBreaks, keptOld, changed}.
function applyHeadingScan(headings, quiet) {
  const list = Array.isArray(headings) ? headings : [];
  const markers = shownMarkers();
  const counts = {
    found: list.length, headings: list.length,
    chapters: list.filter((h) => h.type === 'chapter').length,
    breaks: list.filter((h) => h.type === 'scene' && h.symbol === true).length,
    leftChapters: 0, leftBreaks: 0, keptOld: false, changed: false,
  };
  // Nothing found (the document not read in full, or its headings restyled): the last scan's markers stay.
  if (list.length === 0 && markers.some(isScanMarker)) return { ...counts, found: 0, keptOld: true };
  // Nothing found and nothing of a scan's to replace: the record stays as it is.
  if (list.length === 0) return counts;
  const found = markersFromHeadings(list, birdsEyeTotal(), todayStr, new Set(markers.map((m) => m.id)));
  // A quiet scan finding the same places saves and synchronises nothing.
  if (quiet && sameScanPlaces(found, markers)) return counts;
  const kept = keepMarkers(markers.filter((m) => !isScanMarker(m)), found);
  docValues.openChapterLabel = null;
  docValues.chapterMarkers = kept.markers;
  birdsEyeRedraw();
  saveState();
  return { ...counts, leftChapters: kept.leftChapters, leftBreaks: kept.leftBreaks, changed: true };
}

// A heading scan of the shown document: its blocks classified unless the
// writer set detection to manual, else (or when that found nothing) the
// headings of the levels the writer chose. Answers applyHeadingScan's with the mode.
async function runHeadingScan(quiet) {
  const docKey = currentDocKey;
  if (!docKey || !popupLoaded()) throw proseFailure(BE_NO_DOCUMENT);
  stillOn(docKey);
  const mapping = birdsEyeMapping || HEADING_MAPPING_DEFAULT;
  const custom = mapping.scene === 'custom' ? mapping.sceneCustomMarker || '' : '';
  let mode = 'manual';
  if (mapping.detect !== 'manual') {
    const answer = await birdsEyeAskPage(scrapeBlocksInPage, [], blocksWords);
    stillOn(docKey);
    const found = withTitleChapter(classifyBlocks(answer, custom), answer && answer.title);
    if (found.length > 0) return { mode: 'auto', ...applyHeadingScan(found, quiet) };
    mode = 'fallback';
  }
  const answer = await birdsEyeAskPage(scrapeHeadingsInPage, [mapping], headingsFound);
  stillOn(docKey);
  const headings = answer && Array.isArray(answer.headings) ? answer.headings : [];
  return { mode, ...applyHeadingScan(withTitleChapter(headings, answer && answer.title), quiet) };
}

function noteLastScan(docKey, text) {
  birdsEyeLastScan = {
    docKey, at: birdsEyeClock.now(), total: birdsEyeTotal(), shape: typeof text === 'string' ? textShape(text) : null,
  };
}

// ---- the chapters' text and statistics ----

// The closed chapters' texts with their word counts.
function closedChapterTexts(text) {
  return buildChapterSegments(birdsEyeTotal()).filter((seg) => !seg.open).map((seg) => {
    const range = proseCharRange(text, { start: seg.start, end: seg.end });
    return { label: seg.label, text: text.slice(range.start, range.end), wc: Math.max(0, seg.end - seg.start) };
  });
}

// Reads the shown document's text, keeps it as the scan's text and works
// out each closed chapter's dialogue share and style rates. The text, or null.
async function scanChapters() {
  const docKey = currentDocKey;
  if (shownMarkers().length === 0) return null;
  try {
    const text = await getTrackedDocumentFullText();
    await proseBreak();
    stillOn(docKey);
    lastScannedManuscriptText = text;
    lastScannedDocKey = docKey;
    const ranges = closedChapterTexts(text);
    const stats = await proseAway('scope-part', { type: 'chapterStats', ranges }, () => chapterStyleStats(ranges), proseVersionOk);
    stillOn(docKey);
    lastChapterDialogueStats = (stats && stats.dialogue) || {};
    lastChapterStyleStats = (stats && stats.style) || {};
    const scan = cleanScan({
      ...(docValues.lastCharacterScanResult || {}),
      chapterDialogueStats: lastChapterDialogueStats, chapterStyleStats: lastChapterStyleStats, chaptersAt: Date.now(),
    });
    if (scan) docValues.lastCharacterScanResult = scan;
    saveState();
    // The chapters' words come from a worker; the outline is drawn again when they do.
    proseCallIf('keywordsAway', text);
    await proseBreak();
    stillOn(docKey);
    proseCallIf('renderOutline');
    return text;
  } catch (error) {
    if (!error || !error.stale) logFailure('Bird\u2019s Eye could not read the chapters:', error);
    return null;
  }
}

// ---- Scan now ----

function birdsEyeStatus(text) {
  const el = document.getElementById('lblScanStatus');
  if (el) el.textContent = text;
}

function birdsEyeButtonLabel() {
  const button = document.getElementById('btnScanHeadings');
  if (button) button.textContent = shownMarkers().some((m) => m.type === 'chapter') ? 'Scan again' : 'Scan now';
}

async function scanEverything({ auto = false } = {}) {
  const button = document.getElementById('btnScanHeadings');
  if (!auto) askForRules();
  if (button) button.disabled = true;
  const docKey = currentDocKey;
  const started = birdsEyeClock.now();
  const firstByItself = auto;
  birdsEyeStatus(auto ? 'Finding your chapters and scenes\u2026' : 'Scanning for headings\u2026');
  try {
    let scan;
    try {
      scan = await runHeadingScan(auto);
      noteLastScan(docKey, textForKeys());
      birdsEyeStatus(scanStatusText(scan));
    } catch (error) {
      // A document left meanwhile, or a scan by itself (after the document's
      // first check, so the checks have run): nothing is said.
      const quietly = (error && error.stale) || auto;
      birdsEyeStatus(quietly ? '' : `${failureText(error, BE_SCAN_FAILED)}.`);
      return;
    }
    if (docKey !== currentDocKey) return;
    const text = await scanChapters();
    if (docKey !== currentDocKey) return;
    if (text !== null) proseCallIf('noteScanFit', text, shownMarkers());
    calculateMetrics();
    // By itself the scan comes after the first check: the checks run again only for new places.
    if (!auto || scan.changed) {
      await runProseAnalysis({ text: text === null ? undefined : text, auto });
      // Done once the report the checks show is made.
      if (docKey === currentDocKey) await proseMakeShown().catch(() => {});
    }
    if (docKey !== currentDocKey) return;
    const status = document.getElementById('lblScanStatus');
    if (status && status.textContent !== '') {
      status.textContent += ` Done in ${((birdsEyeClock.now() - started) / 1000).toFixed(1)} seconds.`;
    }
    // The Characters and Places cards look once by themselves on the text this first scan read.
    if (firstByItself && text !== null) proseCallIf('firstLookAround', text);
  } finally {
    if (button) button.disabled = false;
    birdsEyeButtonLabel();
  }
}

// ---- following the text ----

// The scan's text follows the checks' text of the same document.
function liveScanFollows(text) {
  if (lastScannedManuscriptText !== null && lastScannedDocKey === currentDocKey && lastScannedManuscriptText !== text) {
    lastScannedManuscriptText = text;
  }
}

function sameAnchor(m, anchor) {
  return (m.fa || null) === (anchor ? anchor.fa : null) && (m.fb || null) === (anchor ? anchor.fb : null);
}

function withAnchor(m, anchor) {
  const out = { ...m };
  delete out.fa;
  delete out.fb;
  if (anchor && anchor.fa) out.fa = anchor.fa;
  if (anchor && anchor.fb) out.fb = anchor.fb;
  return out;
}

// The markers moved to where their words are in `text` now. {moved, lost}, or
// null when no marker can follow. The text is coded once, whatever the number of markers.
function followMarkers(text) {
  if (!popupLoaded() || typeof text !== 'string' || typeof followPlaces !== 'function') return null;
  const markers = shownMarkers();
  const movable = markers.filter((m) => markerHasPlace(m) && m.wordCount > 0 && m.toEnd !== true);
  if (movable.length === 0) return null;
  const coded = movable.filter((m) => m.fa || m.fb);
  const places = followPlaces(text, coded.map((m) => ({ at: m.wordCount, fa: m.fa, fb: m.fb })));
  const placeOf = new Map();
  let moved = 0;
  let lost = 0;
  coded.forEach((m, i) => {
    if (places[i] === null) lost += 1;
    else placeOf.set(m, places[i]);
  });
  // Markers without codes take them only from the text their places were read from.
  const fits = lastScannedManuscriptText === text && lastScannedDocKey === currentDocKey;
  const total = birdsEyeTotal();
  let changed = false;
  const next = markers.map((m) => {
    let out = m;
    if (placeOf.has(m) && placeOf.get(m) !== m.wordCount) {
      out = { ...m, wordCount: placeOf.get(m) };
      moved += 1;
    }
    const anchorHere = out !== m || (fits && movable.includes(m) && !m.fa && !m.fb);
    if (anchorHere) {
      const anchor = placeAnchor(text, out.wordCount);
      if (!sameAnchor(out, anchor)) out = withAnchor(out, anchor);
    }
    if (out !== m) changed = true;
    return out;
  });
  // The last chapter of a scan is never passed by another of its chapters.
  const passed = next.filter((m) => isScanMarker(m) && m.type === 'chapter' && m.toEnd !== true)
    .reduce((most, m) => Math.max(most, m.wordCount), -1);
  next.forEach((m, i) => {
    if (m.toEnd === true && m.type === 'chapter' && passed > m.wordCount) {
      next[i] = { ...m, wordCount: Math.max(passed, total) };
      changed = true;
    }
  });
  birdsEyeLastFollow = { moved, lost };
  if (!changed) return birdsEyeLastFollow;
  docValues.chapterMarkers = next;
  if (moved > 0) {
    liveScanFollows(text);
    birdsEyeRedraw();
  }
  saveState();
  return birdsEyeLastFollow;
}

// Whether a quiet re-scan is due for the shown document now.
function quietScanDue(follow, text) {
  const last = birdsEyeLastScan;
  if (!last || last.docKey !== currentDocKey) return true;
  if (last.total === birdsEyeTotal()) return false;
  const calm = (!follow || follow.lost === 0) && last.shape !== null && last.shape === textShape(text);
  return birdsEyeClock.now() - last.at >= (calm ? QUIET_SCAN_FOLLOWED_MS : QUIET_SCAN_MS);
}

// A quiet heading scan when one is due; never asks the writer anything and
// a failure is ignored. Whether the scan's markers changed.
async function quietRescan(follow, text) {
  if (birdsEyeQuietRunning || !scanMarkersExist() || !quietScanDue(follow, text)) return false;
  const docKey = currentDocKey;
  birdsEyeQuietRunning = true;
  try {
    const scan = await runHeadingScan(true);
    stillOn(docKey);
    noteLastScan(docKey, text);
    return scan.changed === true;
  } catch (error) {
    return false;
  } finally {
    birdsEyeQuietRunning = false;
  }
}

// After every read of the shown document's text: the markers follow it at
// once, and a quiet re-scan runs behind when one is due; when that moved the
// markers, they follow this text again (new markers take their codes from
// it) and the cards are drawn again. Whether the follow moved a place.
function placesAfterRead(text) {
  const docKey = currentDocKey;
  const follow = followMarkers(text);
  birdsEyeQuietDone = quietRescan(follow, text).then((changed) => {
    if (!changed || docKey !== currentDocKey) return false;
    // The re-scan read the page as it stands: this text is where its places are.
    lastScannedManuscriptText = text;
    lastScannedDocKey = docKey;
    followMarkers(text);
    calculateMetrics();
    return true;
  }).catch(() => false);
  return Boolean(follow && follow.moved > 0);
}

