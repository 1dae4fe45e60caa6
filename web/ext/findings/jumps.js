'use strict';
// Stepping to a finding: a chip or quoted line steps to the next place of
// that finding, an eye through everything its check found. Each finding's
// cursor is the index of the next place to show (taken modulo the number of
// places, so it wraps both ways); the place shown is the one a Fix acts on.
// The bar at the foot of the panel says which one of how many is shown.

const ALL_FINDINGS = '\u0000all';

const jumpCursor = new Map(); // finding id -> index of the next place to show
let shownFinding = null; // {check, key, needle, index, total, title, label, line, note, edit, start, end, word, here, fixed}
// Other cards' ways into the text fill these in (lines and mentions).
const findingFocus = { text: null }; // text: the last scan's text when the checks haven't read this document

// ---- pure ----

// A finding's id: its check, key and needle joined by NUL characters.
function findingId(check, key, needle) {
  return [check, key === null || key === undefined ? '' : key, needle === null || needle === undefined ? '' : needle].join('\u0000');
}

// The place shown for a cursor's index among `total` places.
function placeIndex(index, total) {
  return total > 0 ? ((index % total) + total) % total : 0;
}

// Takes the cursor's index for a finding and moves it on by one.
function cursorStep(cursors, id) {
  const index = cursors.has(id) ? cursors.get(id) : 0;
  cursors.set(id, index + 1);
  return index;
}

// Sets the cursor so the next step shows the place before the one shown.
function cursorBack(cursors, id, shown, total) {
  cursors.set(id, placeIndex(shown - 1, total));
}

// The target asked for: a needle (a quoted sample's words), every finding, or one key.
function findingTarget(key, needle) {
  if (typeof needle === 'string' && needle !== '') return { needle };
  if (key === ALL_FINDINGS || key === null || key === undefined) return { all: true };
  return { key };
}

// What the bar calls a place: the place's own note, the needle in quotes, the
// key's label in the report, the place's label, or the key's forms.
function findingLabel(check, key, needle, target, raw) {
  if (check === 'adverbs') {
    const word = /^#(?:try|other) (.+)$/.exec(key || '');
    if (word) return word[1];
  }
  if (target && typeof target.note === 'string' && target.note && check !== 'adverbs') return target.note;
  if (typeof needle === 'string' && needle) return `\u201c${needle.replace(/\u2026\s*$/, '')}\u201d`;
  const own = key && key !== ALL_FINDINGS ? key : target && Array.isArray(target.keys) ? target.keys.find((k) => !k.startsWith('#')) : null;
  if (!own) return target && typeof target.label === 'string' ? target.label : '';
  const r = raw || {};
  if (r.labels && typeof r.labels[own] === 'string' && r.labels[own]) return r.labels[own];
  if (target && typeof target.label === 'string' && target.label) return target.label;
  if (r.forms && Array.isArray(r.forms[own]) && r.forms[own].length > 0) return r.forms[own].join(' / ');
  return own.replace(/^#(?:try|other) /, '');
}

// ---- the page ----

function findingText() {
  const text = textForKeys();
  return text !== null ? text : findingFocus.text;
}

// The options a check's places are looked for with (other cards add theirs).
function findingOpts(check) {
  const extra = proseCallIf('findingExtra', check);
  return proseOptsNow(check, undefined, extra || undefined);
}

function findingTitle(check) {
  const c = proseCheck(check);
  return c ? c.title : check;
}

function findingTargets(text, check, key, needle) {
  try {
    return locateProseJumpTargets(text, check, findingTarget(key, needle), proseIgnoresShown(), findingOpts(check));
  } catch (e) {
    return [];
  }
}

// Tells the bar about the place `index` of a finding.
function announceFinding(check, key, needle, index) {
  const text = findingText();
  if (text === null) return;
  const targets = findingTargets(text, check, key, needle);
  if (targets.length === 0) {
    clearFinding();
    return;
  }
  const i = placeIndex(index, targets.length);
  const t = targets[i];
  const raw = lastShownRaw && lastShownRaw[check] ? lastShownRaw[check] : null;
  const named = proseCallIf('findingNamed', check, t, text);
  const own = proseCheck(check) !== null && Array.isArray(t.keys) && t.keys.some((k) => !k.startsWith('#'));
  shownFinding = {
    check, key: key === undefined ? null : key, needle: needle === undefined ? null : needle, index: i, total: targets.length,
    title: named ? named.title : findingTitle(check),
    label: named ? named.label : findingLabel(check, key, needle, t, raw),
    line: t.line === undefined ? null : t.line,
    note: named && named.note !== undefined ? named.note : typeof t.note === 'string' ? t.note : null,
    edit: t.edit || null, start: t.start, end: t.end, word: text.slice(t.start, t.end),
    here: own && !needle ? findingHereCode(text, check, t) : null, fixed: false,
  };
  refreshFinding();
  proseCallIf('fixReadyNote');
}

// Steps to the next place of a finding. say: turn the check's marks on.
function jumpToFinding(check, key, needle, say) {
  // The last note leaves the bar; it stays above the report.
  if (fixNote) fixNote.left = true;
  for (const id of FOCUS_ONLY) if (id !== check) highlightOn.delete(id);
  const index = cursorStep(jumpCursor, findingId(check, key, needle));
  pendingJump = { check, index, ...findingTarget(key, needle) };
  if (say !== false) highlightOn.add(check);
  rerenderProseAnalysis();
  announceFinding(check, key, needle, index);
  applyHighlights(true);
}

// An eye turned on or off; on, the bar steps through everything it found, from the first.
function toggleHighlight(check) {
  if (highlightOn.has(check)) {
    highlightOn.delete(check);
    if (shownFinding && shownFinding.check === check) clearFinding();
    rerenderProseAnalysis();
    applyHighlights(false);
    return;
  }
  highlightOn.add(check);
  jumpCursor.set(findingId(check, ALL_FINDINGS, null), 0);
  jumpToFinding(check, ALL_FINDINGS, null, true);
}

// The bar's content from the finding shown (null: the bar closes). fixing:
// what Fix offers for it ({canFix, canUndo, tries, triesNote, lead}), when
// Fix is loaded. The bar's note: a note of Fix's own, else the verbs to try
// ("Try …") where they can't be put in, else a marks or readiness note, else
// the finding's own. Every place fixed, the bar keeps the Fix note as its title.
function findingBarContent(f, note, fixing) {
  if (!f) return null;
  const fx = fixing || {};
  const noteUp = note && !note.left ? note : null;
  const noteShown = noteUp && ((noteUp.kind || '') === '' || !fx.triesNote) ? noteUp : null;
  const none = f.fixed && f.total === 0;
  return {
    title: none && noteShown ? noteShown.text : f.title, label: f.fixed ? '' : fx.lead || f.label,
    at: none ? 0 : f.index + 1, total: f.total,
    canFix: Boolean(fx.canFix), canUndo: Boolean(fx.canUndo), tries: Array.isArray(fx.tries) ? fx.tries : [],
    canIgnore: Boolean(f.here) && !f.fixed,
    canSay: f.check === 'lines' && Boolean(f.line),
    note: noteShown ? (none ? '' : noteShown.text) : fx.triesNote || f.note || '',
    noteAction: noteShown && noteShown.action ? noteShown.action.label : null,
  };
}

function refreshFinding() {
  const detail = findingBarContent(shownFinding, fixNote, proseCallIf('fixBarFacts', shownFinding));
  window.dispatchEvent(new CustomEvent('quilmo-finding', { detail }));
}

function clearFinding() {
  shownFinding = null;
  pendingJump = null;
  refreshFinding();
}

// After the checks ran again: the finding shown is counted again and, when
// its number changed, shown at the same index or the last one.
function recountFinding() {
  const f = shownFinding;
  const text = findingText();
  // A finding just fixed keeps the bar until the writer moves on.
  if (!f || f.fixed || text === null) return;
  const n = findingTargets(text, f.check, f.key, f.needle).length;
  if (n === f.total) return;
  if (n === 0) {
    clearFinding();
    return;
  }
  announceFinding(f.check, f.key, f.needle, Math.min(f.index, n - 1));
}

// The name the checks' runs call after each run.
function recountShownFinding() {
  recountFinding();
}

// ---- the bar's buttons ----

function findingIgnoreHere() {
  const f = shownFinding;
  if (!f || !f.here) return;
  ignoreProseHere(f.check, f.here);
  if (f.check === 'grammar') proseCallIf('grammarSendAsk', f);
  if (f.check === 'spellCheck') proseCallIf('spellOwnAsk', f);
  if (currentMode === 'write') proseCallIf('renderSlipsCard');
  const text = findingText();
  const left = text === null ? 0 : findingTargets(text, f.check, f.key, f.needle).length;
  if (left === 0) {
    clearFinding();
    rerenderProseAnalysis();
    applyHighlights(false);
    return;
  }
  // What was next now stands at the same index.
  jumpCursor.set(findingId(f.check, f.key, f.needle), f.index + 1);
  announceFinding(f.check, f.key, f.needle, f.index);
  applyHighlights(false);
}

function findingClose() {
  const focus = ['looks', 'lines', 'mentions'].filter((id) => highlightOn.has(id));
  clearFinding();
  for (const id of focus) highlightOn.delete(id);
  if (focus.length > 0) applyHighlights(false);
}

const FINDING_NAV = {
  next() {
    const f = shownFinding;
    if (f) jumpToFinding(f.check, f.key, f.needle, highlightOn.has(f.check));
  },
  prev() {
    const f = shownFinding;
    if (!f) return;
    cursorBack(jumpCursor, findingId(f.check, f.key, f.needle), f.index, f.total);
    jumpToFinding(f.check, f.key, f.needle, highlightOn.has(f.check));
  },
  ignore: findingIgnoreHere,
  close: findingClose,
  'note-act'() {
    if (fixNote && fixNote.action) fixNote.action.run();
  },
  yes: () => proseCallIf('sayShownLine', true),
  no: () => proseCallIf('sayShownLine', false),
  fix: () => proseCallIf('fixShownFinding'),
  try: (verb) => proseCallIf('tryStrongerVerb', verb),
  undo: () => proseCallIf('undoLastFix'),
};

// What the bar's buttons call.
function __quilmoFindingNav(what, argument) {
  if (Object.hasOwn(FINDING_NAV, what)) FINDING_NAV[what](argument);
}
