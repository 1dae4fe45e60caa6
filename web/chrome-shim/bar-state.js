'use strict';
// The document bar's state, its drawing, its error line and its passing
// notes: the bar only draws (doc-bar.js); the bridge owns what it shows.

// How long a note (a document followed to where it was moved) stays in the
// bar: long enough to read, whatever the reads after it do.
const SHIM_NOTE_MS = 10000;
// The native side's word that a read followed its document to a new place.
const SHIM_MOVED_NOTE = /^\u201c[^]*\u201d moved to [^]*\. Counting it there\.$/;

let shimDocs = [];
let shimDoc = null;
let shimLastError = null;
let shimNote = null; // a passing note: {text, timer}
let shimListProblem = null; // why the saved list of documents could not be read
const shimStorageErrors = shimEmptyMap();
let shimKeepOnTop = true;
let shimAskNew = true;
let shimAddOpen = false;
let shimSuggestions = null; // what suggest_documents answered, or null while it is asked
let shimSuggestSeq = 0; // only the newest question's answer is shown
let shimAsking = []; // new documents to ask about, oldest first
let shimMsOffer = null; // {doc, manuscripts, picked (a manuscript id, '' for a new one), name, seq}
let shimOfferSeq = 0;
let shimUpdateReady = null; // the version installed and waiting for a restart
let shimUpdateNote = null; // what a check for updates from the tray found
let shimMoveOffer = null; // {canUpdate} while the move into Applications is offered
let shimMovingApp = false;
let shimSetup = null; // the first start's setup: {step, editors (offered), app, ask, said}

function shimBarState() {
  // A document tracked another way (Add, a drop) is not asked about.
  shimAsking = shimAsking.filter((d) => !shimDocs.some((t) => t.path === d.path));
  return {
    docs: shimDocs,
    doc: shimDoc,
    keepOnTop: shimKeepOnTop,
    askNew: shimAskNew,
    addOpen: shimAddOpen,
    suggestions: shimSuggestions,
    asking: shimAsking,
    msOffer: shimMsOffer,
    updateReady: shimUpdateReady,
    updateNote: shimUpdateNote,
    moveOffer: shimMoveOffer,
    movingApp: shimMovingApp,
    setup: shimSetup,
    note: shimNote ? shimNote.text : '',
    // The saved list's trouble shows when nothing more pressing does.
    error: docBarErrorText(SHIM_AREA_NAMES.map((name) => shimStorageErrors[name]), shimLastError ?? shimListProblem, shimDoc),
  };
}

let shimDrawingBar = false;

// A failure while drawing is logged, never shown in the bar it failed to
// draw: that would draw again, fail again, and never stop.
function shimRenderBar() {
  const body = typeof document !== 'undefined' ? document.body : null;
  if (!body || typeof drawDocBar !== 'function' || shimDrawingBar) return;
  shimDrawingBar = true;
  try {
    drawDocBar(body, shimBarState(), shimBarActions);
  } catch (e) {
    shimLogLine('bar: ' + shimConsoleText(e));
  } finally {
    shimDrawingBar = false;
  }
}

// A bar button's command; its failure shows in the error line.
function shimBarCommand(name, args) {
  return shimInvoke(name, args).catch((e) => {
    shimShowError(e);
    return undefined;
  });
}

function shimToggleAddPanel() {
  shimAddOpen = !shimAddOpen;
  if (shimAddOpen) {
    shimSuggestions = null;
    const seq = ++shimSuggestSeq;
    shimInvoke('suggest_documents').then((found) => Array.isArray(found) ? found : [], () => []).then((found) => {
      if (seq !== shimSuggestSeq) return;
      shimSuggestions = found.filter((d) => shimIsObject(d) && typeof d.path === 'string');
      shimRenderBar();
    });
  }
  shimRenderBar();
}

function shimCloseAddPanel() {
  shimAddOpen = false;
  shimSuggestSeq += 1;
  shimRenderBar();
}

function shimNoteNewDocument(d) {
  if (!shimIsObject(d) || typeof d.path !== 'string') return;
  if (shimAsking.some((q) => q.path === d.path) || shimDocs.some((t) => t.path === d.path)) return;
  shimAsking.push(d);
  shimRenderBar();
}

function shimShowError(error) {
  shimLastError = shimErrorText(error);
  shimRenderBar();
  shimLogLine('error: ' + shimLastError);
}

// A note, not an error: shown for a while and logged as information.
function shimShowNote(text) {
  if (shimNote) clearTimeout(shimNote.timer);
  const timer = setTimeout(() => {
    if (shimNote && shimNote.timer === timer) shimNote = null;
    shimRenderBar();
  }, SHIM_NOTE_MS);
  shimNote = { text, timer };
  shimRenderBar();
  shimLogLine('info: ' + text);
}

function shimClearError() {
  if (shimLastError === null) return;
  shimLastError = null;
  shimRenderBar();
}

function shimSetStorageError(name, text) {
  shimStorageErrors[name] = text;
  shimRenderBar();
}
