'use strict';
// The marks: which checks' findings are coloured over the editor's window
// (the eyes that are on), the marks worked out from the checks' text and
// handed to the bridge, and the note that says why they can't be shown. The
// bridge draws them (editor integration); where it has no way to mark an
// editor, the panel says so and the finding bar still steps through them.

// The checks whose marks are on; this panel only, never saved.
const highlightOn = new Set();
// On only while their places are stepped through.
const FOCUS_ONLY = Object.freeze(['looks', 'mentions', 'lines', 'notes', 'comments', 'places', 'glossary']);
// Why marks can't be shown where the program has no way into the editor.
const MARKS_NOT_HERE = 'Quillbrook can\u2019t mark findings in your editor on this computer.';
const MARKS_NO_EDITOR = 'This page\u2019s editor can\u2019t show them marked.';

let marksSeq = 0; // only the newest sending of the marks acts on its answer
let pendingJump = null; // {check, index, needle | all | key}: the finding asked for, until the editor is sent to it
let fixNote = null; // {text, undo, action, kind, left}: the note above the report (and the bar's while not left)
let fixNoteTimer = null; // takes a note of Fix's own down by itself
// A note of Fix's own goes by itself after these; one with an Undo or an action stays longer.
const FIX_NOTE_MS = 12000;
const FIX_NOTE_LONGER_MS = 30000;

// ---- colours ----

// A finding's colour name: "<check>-<kind>" when that kind has a colour of its own.
function highlightName(check, kind) {
  const own = `${check}-${kind}`;
  return kind && Object.hasOwn(HIGHLIGHT_COLORS, own) ? own : check;
}

// The shown finding's edge: its colour at 60% of each channel.
function markEdge(colour) {
  const m = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(String(colour));
  if (!m) return colour;
  return '#' + m.slice(1).map((h) => Math.round(parseInt(h, 16) * 0.6).toString(16).padStart(2, '0')).join('');
}

// The marks of the checks on: word and sentence findings go to the editor,
// paragraph findings are bars. shown: {check, start, end} edged in its colour.
function proseFindingMarks(text, checks, locate, shown) {
  const marks = [];
  const bars = [];
  for (const check of checks) {
    for (const f of locate(check)) {
      const colour = check === 'looks' || check === 'mentions' || check === 'lines' ? LOOKS_MARK : highlightColor(highlightName(check, f.kind));
      const item = { start: f.start, end: f.end, color: colour };
      if (shown && shown.check === check && shown.start === f.start && shown.end === f.end) item.edge = markEdge(colour);
      (f.kind === 'paragraph' ? bars : marks).push(item);
    }
  }
  marks.sort((a, b) => a.start - b.start || a.end - b.end);
  return { marks, bars };
}

// ---- the note ----

// How long a note stays up by itself, or null while it stays until replaced:
// the readiness and marks notes, and a note of work under way ("…").
function fixNoteLife(note) {
  if (!note || note.kind !== '' || note.text.endsWith('\u2026')) return null;
  return note.undo || note.action ? FIX_NOTE_LONGER_MS : FIX_NOTE_MS;
}

function showFixNote(text, withUndo, action, kind) {
  if (fixNoteTimer !== null) clearTimeout(fixNoteTimer);
  fixNoteTimer = null;
  const note = text ? { text, undo: Boolean(withUndo), action: action || null, kind: kind || '', left: false } : null;
  fixNote = note;
  const life = fixNoteLife(note);
  if (life !== null) {
    fixNoteTimer = setTimeout(() => {
      fixNoteTimer = null;
      if (fixNote === note) showFixNote('');
    }, life);
  }
  drawFixNote();
  refreshFinding();
}

// The note at the top of the report.
function fixNoteNode() {
  if (!fixNote) return null;
  return pa('div', { id: 'paFixNote', class: 'pa-fix-note', role: 'status' }, fixNote.text,
    fixNote.undo ? [' ', paButton('fix-undo', 'Undo', { cls: 'pa-fix' })] : null,
    fixNote.action ? [' ', paButton('fix-note-act', fixNote.action.label, { cls: 'pa-fix' })] : null);
}

function drawFixNote() {
  const area = document.getElementById('analysisResults');
  const old = document.getElementById('paFixNote');
  const node = fixNoteNode();
  if (old && node) old.replaceWith(paMake(node));
  else if (old) old.remove();
  else if (node && area && area.querySelector('.pa-card')) rerenderProseAnalysis();
}

function marksNoteOff() {
  if (fixNote && fixNote.kind === 'marks') showFixNote('');
}

// ---- asking the bridge ----

// The bridge's hooks for the editor; without them (no editor integration on
// this system) the marks can't be had, and that is what the answer says.
function marksInEditor(text, items) {
  const hook = typeof window.__quilmoEditorMarks === 'function' ? window.__quilmoEditorMarks : null;
  if (!hook) return Promise.resolve({ why: 'not-mac', text: MARKS_NOT_HERE });
  return Promise.resolve().then(() => hook(text, items)).catch((e) => ({ why: 'error', text: failureText(e) }));
}

function marksOff() {
  const hook = typeof window.__quilmoWordLight === 'function' ? window.__quilmoWordLight : null;
  return hook ? Promise.resolve().then(() => hook(null, [])).catch(() => {}) : Promise.resolve();
}

function showInEditor(text, start, end) {
  const hook = typeof window.__quilmoWordShow === 'function' ? window.__quilmoWordShow : null;
  if (hook) Promise.resolve().then(() => hook(text, start, end)).catch(() => {});
}

// The findings of a check where its marks are looked for.
function marksLocate(text) {
  const ignores = proseIgnoresShown();
  return (check) => {
    try {
      return locateProseFindings(text, check, ignores, findingOpts(check));
    } catch (e) {
      return [];
    }
  };
}

// Sends the marks of every check on (none: all marks off). say: a check was
// just turned on or a finding tapped, so a failure to read is said.
async function applyHighlights(say) {
  const seq = ++marksSeq;
  if (!currentDocKey) return;
  const checks = [...highlightOn];
  if (checks.length === 0) {
    await marksOff();
    if (seq === marksSeq) marksNoteOff();
    return;
  }
  let text = findingText();
  if (text === null) {
    try {
      text = await getTrackedDocumentFullText();
    } catch (e) {
      text = null;
    }
  }
  if (seq !== marksSeq) return;
  if (text === null) {
    if (say) showFixNote(MARKS_NO_EDITOR, false, null, 'marks');
    return;
  }
  const { marks } = proseFindingMarks(text, checks, marksLocate(text), shownFinding);
  const answer = await marksInEditor(text, marks);
  if (seq !== marksSeq) return;
  if (answer === true) {
    marksNoteOff();
    if (pendingJump && shownFinding) showInEditor(text, shownFinding.start, shownFinding.end);
    pendingJump = null;
    return;
  }
  const why = answer && typeof answer.why === 'string' ? answer.why : 'not shown';
  // Fix's own note about opening the document already says it.
  if (fixNote && fixNote.kind === '' && (why === 'not-running' || why === 'not-open')) return;
  const words = answer && typeof answer.text === 'string' && answer.text ? answer.text : MARKS_NOT_HERE;
  if (fixNote && fixNote.kind === 'marks' && fixNote.text === words) {
    if (fixNote.left) {
      fixNote.left = false;
      refreshFinding();
    }
    return;
  }
  const action = answer && answer.action && typeof answer.action.run === 'function' ? answer.action : null;
  showFixNote(words, false, action, 'marks');
}

// Sends the marks again when any are on (after a run, a change of scope, an ignore).
function resendMarksIfOn() {
  if (highlightOn.size > 0) applyHighlights(false);
}

// The bridge calls this once the editor can be marked: the note goes, the marks are sent again.
function quilmoMarksAgain() {
  marksNoteOff();
  applyHighlights(false);
}
