'use strict';
// Drawing the report card from the kept reports (the whole book's, the
// scope's, or the one stored with the document's record): what is checked is
// made first when it isn't current, then the card is built whole and put in
// at once; open rows, long lists shown in full and folded groups survive
// redraws, and the control clicked gets the focus back without a scroll.

const PA_WHOLE_CHECKING = 'Checking the whole book\u2026';
const PA_FIRST_WORDS = 'The checks run when the Edit tab opens.';

const paOpen = new Set(); // rows opened: check ids, combined row ids, Bird's Eye row ids
const paMore = new Set(); // checks whose long list shows in full
let paGroupsClosed = new Set(); // Full pass groups folded (saved as proseGroupsClosed)
let lastShownRaw = null; // per check, the result on screen before ignores
let lastPassWorst = {}; // each pass's worst light in the report on screen
let paShown = null; // the card's state as last drawn
let paFocusKey = null; // the control to give the focus back to after the next draw
const paLateSettled = new WeakSet(); // whole reports whose later parts have all answered

// What other Parts add around a draw: the cards reading the same text draw
// first; after the card is in, the Fix note, the ticks and the grid.
const proseReportHooks = {
  others() {}, // notes to self, structure, places, glossary and plan draw themselves
  structureRows() { return []; }, // Bird's Eye's rows {id, title, pass, light, verdict, body}
  after() {}, // (st) the Fix note, the grid's lights, ticking a green scene
  daySummary() { return null; }, // (scope) the day's summary under Today or Since last time
  lastDay() { return null; }, // the name of the last day worked on, for "Since last time"
};

function paArea() {
  return document.getElementById('analysisResults');
}

// ---- later parts ----

function paCheckBuilt(id) {
  return typeof proseSummaryOf === 'function' && proseSummaryOf(id) !== null;
}

// The checks whose part of this report comes later and hasn't yet.
function paLatePending(bookRaw, scopeRaw, range) {
  const pending = new Set();
  for (const key of PROSE_LATE_KEYS) {
    if (!paCheckBuilt(key)) continue;
    const late = proseLateParts(bookRaw);
    if (late.length > 0 && !paLateSettled.has(bookRaw)) {
      pending.add(key);
      Promise.all(late.map((p) => p.catch(() => null))).then(() => {
        if (paLateSettled.has(bookRaw)) return;
        paLateSettled.add(bookRaw);
        if (proseStoredReport() === bookRaw) rerenderProseAnalysis();
      });
    }
    if (range && scopeRaw && scopeRaw[key] === null && !prosePagePool().failed) pending.add(key);
  }
  return pending;
}

// ---- the card's state ----

function paBookSettings() {
  const s = (docValues && docValues.bookSettings) || {};
  return { setIn: paIsNum(s.setIn) ? s.setIn : null, readers: paIsNum(s.readers) ? s.readers : null };
}

function paMarkersExist() {
  const markers = docValues && Array.isArray(docValues.chapterMarkers) ? docValues.chapterMarkers : [];
  return markers.some((m) => m && m.type === 'chapter');
}

// The short name of the chapter holding a place of the checks' text.
function paChapterAt(info, text) {
  if (info.parts.length === 0) return null;
  return (offset) => {
    const before = countManuscriptWords(text.slice(0, offset));
    let found = null;
    for (const chapter of info.parts) if (chapter.start <= before) found = chapter;
    return found ? paShortName(found.label) : null;
  };
}

function paShortName(label) {
  const short = proseCallIf('chapterShort', label);
  return typeof short === 'string' && short !== '' ? short : label;
}

// Counted places of one check in the book and in the range (findings a click steps to).
function paElsewhereCounts(check, info, text) {
  try {
    const ignores = proseIgnoresShown();
    const stops = (range) => locateProseFindings(text, check, ignores, proseOptsNow(check, range))
      .filter((f) => Array.isArray(f.keys) && f.keys.length > 0 && jumpStop(check, f)).length;
    return { book: stops(null), here: stops(info.range) };
  } catch (e) {
    return null;
  }
}

function paFindingsHook(name, ...args) {
  return proseCallIf(name, ...args);
}

function paState(info, bookRaw, scopeRaw, text) {
  const ignoresShown = proseIgnoresShown();
  const droppedBook = text === null ? null : hereDropped(null);
  const droppedScope = info.range && text !== null ? hereDropped(info.range) : droppedBook;
  const bookShown = applyProseIgnores(bookRaw, ignoresShown, droppedBook);
  const scopeShown = info.range ? applyProseIgnores(scopeRaw, ignoresShown, droppedScope) : bookShown;
  const settings = paBookSettings();
  const checks = paCheckStates(
    { book: bookRaw, scope: scopeRaw }, { book: bookShown, scope: scopeShown },
    { book: rateProse(bookShown), scope: rateProse(scopeShown) },
    { range: info.range, checkBook: [...paCheckBook], ignores: proseIgnores, late: paLatePending(bookRaw, scopeRaw, info.range), settings },
  );
  const here = {};
  for (const c of checks.values()) {
    const dropped = c.onBook ? droppedBook : droppedScope;
    const counts = dropped && dropped[c.id];
    if (counts) here[c.id] = Object.values(counts).reduce((a, b) => a + (paIsNum(b) ? b : 0), 0);
  }
  const marksNote = paFindingsHook('fixNoteNode');
  return {
    view: cleanProseView(proseView), info, textRead: text !== null, checks, bookReport: bookShown, scopeReport: scopeShown,
    ignores: proseIgnores, here, open: paOpen, more: paMore, groupsClosed: paGroupsClosed,
    structureRows: proseReportHooks.structureRows() || [],
    done: proseDone && text !== null ? proseDoneLine(proseDone, proseView.pass, UI_LOCALE) : '',
    autotick: null, notes: marksNote ? [marksNote] : [],
    eye: (check) => paFindingsHook('eyeState', check) || { nothing: false, on: false },
    stops: (check, key) => paFindingsHook('chipStops', check, key),
    elsewhere: (check) => (text === null ? null : paElsewhereCounts(check, info, text)),
    canHighlight: (check) => canHighlight(check),
    canFix: proseCallIf('fixCanChange') === true,
    birdsEye: Boolean(document.getElementById('birdsEyeBox')), sheets: Boolean(proseFunction('openCharacterSheet')), markers: paMarkersExist(),
    text, setIn: settings.setIn, readers: settings.readers,
    chapterAt: text === null ? null : paChapterAt(info, text), chapterShort: paShortName,
    fullPasses: (docValues && docValues.fullPasses) || [], today: todayStr || localDateStr(),
    words: paIsNum(totalAsNumber(shownTotal)) ? totalAsNumber(shownTotal) : (bookRaw && bookRaw.wordCount) || 0,
    lastDay: proseReportHooks.lastDay(), daySummary: proseReportHooks.daySummary(info),
  };
}

// ---- drawing ----

// A message in place of the card, or in its done line when a card is up.
function paChecking(words) {
  const done = document.getElementById('paDone');
  if (done && paArea() && paArea().contains(done)) done.textContent = words;
  else proseShowMessage(words);
}

function paFailed(docKey, error) {
  if (error && error.stale) return;
  logFailure('Prose analysis failed:', error);
  if (docKey === currentDocKey) proseShowMessage(`Could not analyse the document: ${failureText(error)}.`);
}

// Makes what is checked, then draws again once it is current.
function paMakeThenDraw(words, making, current) {
  paChecking(words);
  const docKey = currentDocKey;
  making.then(() => {
    if (docKey === currentDocKey && current()) renderAnalysisReport();
  }, (error) => paFailed(docKey, error));
}

function renderAnalysisReport() {
  const area = paArea();
  if (!area) return;
  proseReportHooks.others();
  const text = textForKeys();
  let info = proseInfoNow();
  // A report loaded from the record is the whole book's.
  if (text === null) info = { ...info, kind: 'book', range: null, label: PROSE_WHOLE_BOOK_LABEL };
  const wholeNeeded = !info.range || paCheckBook.size > 0;
  if (text !== null && wholeNeeded && !bookIsCurrent()) {
    paMakeThenDraw(PA_WHOLE_CHECKING, ensureBookResult(), bookIsCurrent);
    return;
  }
  if (text !== null && info.range && !scopeIsCurrent(info.range)) {
    const range = info.range;
    paMakeThenDraw(`Checking ${info.label}\u2026`, ensureScopeResult(range), () => scopeIsCurrent(range));
    return;
  }
  const bookRaw = info.range && !bookIsCurrent() ? proseBookBase() : proseStoredReport();
  if (!bookRaw) {
    area.replaceChildren(paMake(paLine(PA_FIRST_WORDS, 'pa-message')));
    return;
  }
  const scopeRaw = info.range ? proseScopedRaw(info.range) : bookRaw;
  const st = paState(info, bookRaw, scopeRaw, text);
  const raw = {};
  for (const c of st.checks.values()) raw[c.id] = c.raw;
  lastShownRaw = raw;
  paShown = st;
  proseAreaDocKey = currentDocKey;
  area.replaceChildren(paMake(paCard(st)));
  lastPassWorst = Object.fromEntries(prosePasses().map((p) => [p.n, paPassWorst(p.n, st)]));
  paRefocus(area);
  proseReportHooks.after(st);
  paFindingsHook('countShownFindings', st);
}

function rerenderProseAnalysis() {
  if (proseHasReport()) renderAnalysisReport();
}

function paScannedText(at) {
  try {
    return new Intl.DateTimeFormat(UI_LOCALE, { dateStyle: 'medium', timeStyle: 'short' }).format(new Date(at));
  } catch (e) {
    return new Date(at).toLocaleString();
  }
}

// Draws the card; a report from the record not read in this panel says so under it.
function renderStoredProseAnalysis() {
  const area = paArea();
  if (!area) return;
  const stored = proseStoredReport();
  if (!stored && !proseTextRead()) {
    area.replaceChildren(paMake(paLine(PA_FIRST_WORDS, 'pa-message')));
    return;
  }
  renderAnalysisReport();
  if (proseTextRead() || !stored || !paIsNum(stored.scannedAt)) return;
  area.appendChild(paMake(paLine(`Showing results from your last check (${paScannedText(stored.scannedAt)}). Click Scan again to refresh.`,
    'settings-sub-label pa-stored-note')));
}

// ---- focus after a redraw ----

const PA_FOCUS_DATA = Object.freeze(['action', 'check', 'key', 'row', 'pass', 'group', 'kind', 'dir', 'needle']);

// A control's data and, where its data may not tell it apart, its words (a
// row's or a group's words change as it opens, its id doesn't).
function paKeyOf(el) {
  const words = el.dataset.row || el.dataset.group ? '' : el.textContent;
  return JSON.stringify([el.tagName, ...PA_FOCUS_DATA.map((name) => el.dataset[name] || ''), words]);
}

function paRefocus(area) {
  const key = paFocusKey;
  paFocusKey = null;
  if (!key) return;
  const found = Array.from(area.querySelectorAll('[data-action]')).find((el) => paKeyOf(el) === key);
  if (found) found.focus({ preventScroll: true });
}

// ---- another card's section ----

const PA_HIGHLIGHT_MS = 1500;

// Brings another card's section into view (the first id, else the second):
// its tab opened, its card unfolded, its section opened, scrolled to below
// the sticky tab bar and highlighted for a moment.
function jumpToDetailsSection(detailsId, fallbackTargetId) {
  const target = document.getElementById(detailsId) || document.getElementById(fallbackTargetId);
  if (!target) return false;
  const card = target.closest('.graph-box');
  if (card && card.dataset.tab) {
    const tab = card.dataset.tab;
    if (tab !== viewsShownTab()) popupShowTab(tab);
  }
  const drawer = target.closest('.be-settings');
  if (drawer && drawer.hidden) proseCallIf('setBirdsEyeDrawer', true);
  if (card && card.classList.contains('card-folded')) toggleFold(card);
  if (target.tagName === 'DETAILS') target.open = true;
  const bar = document.getElementById('topRow');
  const margin = (bar ? bar.getBoundingClientRect().height : 0) + 8;
  window.scrollTo({ top: window.scrollY + target.getBoundingClientRect().top - margin, behavior: 'smooth' });
  target.classList.add('deep-dive-highlight');
  setTimeout(() => target.classList.remove('deep-dive-highlight'), PA_HIGHLIGHT_MS);
  return true;
}
