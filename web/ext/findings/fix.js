'use strict';
// Fix: where a check knows what should stand instead, the panel has the
// writer's editor change the text itself (the one finding shown, every place
// of a chip, or every key of a check in the whole book), and puts in an
// adverb's stronger verb, read back to be sure, with an Undo of its own. The
// editor side is the bridge's: its hooks are looked up each time they are
// needed, and without them nothing here offers to change the text.

const FIX_READY_GAP_MS = 20000; // the editor is asked whether Fix can work at most this often
const FIX_AFTER_MS = 250; // after a fix, before the checks read the file again
const FIX_READ_FAILED = 'Couldn\u2019t read the document: Check again.';
const FIX_CHANGED = 'This one changed since Quillbrook read your document: Check again.';
const FIX_NOTHING = 'Nothing to fix here now: Check again.';
const VERB_CHANGED = 'This one changed since the scan: Scan again.';
const VERB_WORDS_CHANGED = 'The words changed since: nothing to take back.';
const VERB_UNDO_OFF = 'Undo didn\u2019t come out as it was: check the text there.';

let fixBusy = false; // one Fix at a time
let fixOverride = null; // {check, key, fix}: the only fix for that key while a verb is put in or taken back
let fixBaseText = null; // the text a verb's fix matches its finding in (the fresh read), else the checks' text
let verbUndo = null; // {doc, key, start, end, from, with, bar}: the stronger verb that can be taken back
let fixReadyLast = null; // {at, why}: the editor's last answer on whether Fix can work

// ---- pure ----

// A document's kind from its tab address ("docx", "odt", "scrivener", ...).
function fixKindOf(address) {
  try {
    return new URL(address).pathname.split('/')[1] || '';
  } catch (e) {
    return '';
  }
}

// Where the writer's yes to Fix in an editor is kept.
function fixAgreedKey(kind) {
  if (kind === 'docx') return 'wordFixAgreed';
  return `${kind || 'other'}FixAgreed`;
}

// The question asked before the first Fix in an editor.
function fixQuestion(editor) {
  if (editor === 'Word') {
    return 'Fix changes your document in Word itself, like typing it there, and Word\u2019s own Undo takes it back.\n\n'
      + 'Word has to have the document open. Quillbrook saves it afterwards only when it had no unsaved changes of yours; '
      + 'otherwise, save in Word to see the change here.';
  }
  if (editor === 'Scrivener') {
    return 'Fix changes your project in Scrivener itself, like typing it there, and Scrivener\u2019s own Undo takes it back.\n\n'
      + 'Scrivener has to have the project open. Quillbrook saves it afterwards.';
  }
  return `Fix changes your document in ${editor} itself, like typing it there, and ${editor}\u2019s own Undo takes it back.\n\n`
    + `${editor} has to have it open. Quillbrook saves it afterwards.`;
}

// Why a Fix did not end fixed and saved, as a fixed name for the counts.
function wordFixReason(answer) {
  const a = answer && typeof answer === 'object' ? answer : {};
  const word = [a.stopped, a.error].find((w) => w !== null && w !== undefined && w !== '' && w !== false);
  if (word !== undefined) {
    if (typeof word === 'string' && /^[a-z-]{2,20}$/.test(word)) {
      return word.split('-').map((part) => (part ? part[0].toUpperCase() + part.slice(1) : '')).join('');
    }
    return 'Error';
  }
  if (Array.isArray(a.done) && a.done.length > 0) return 'Unsaved';
  if (Array.isArray(a.refused) && a.refused.length > 0) return 'Refused';
  return 'Nothing';
}

// The name a Fix failure is counted by: the editor's name, then the reason.
function fixFailureName(editor, reason) {
  return (String(editor).replace(/[^A-Za-z0-9]/g, '') + String(reason)).slice(0, 30);
}

// Each quotation mark's replacement: the first entry of each row of the table.
function quoteMarkMap(table) {
  const map = {};
  for (const [key, row] of Object.entries(table || {})) {
    const value = Array.isArray(row) ? row[0] : row;
    if (typeof value === 'string' && value !== '') map[key] = value;
  }
  return map;
}

// A chip's replacement from the result on screen, else the whole book's
// (quotation marks: one fix for every mark, by the marks' table).
function fixReplacementIn(check, key, shown, book, quoteTable) {
  const othersOf = (r) => (r && r.others && typeof r.others === 'object' ? r.others : {});
  const has = (r) => Object.hasOwn(othersOf(r), key) && typeof othersOf(r)[key] === 'string' && othersOf(r)[key] !== '';
  const from = [shown, book].find(has);
  if (check === 'quoteMarks') {
    if (key !== 'all' || !from || !quoteTable) return null;
    return { check, key, with: 'each', exact: true, pair: false, map: quoteMarkMap(quoteTable) };
  }
  if (!from) return null;
  return { check, key, with: othersOf(from)[key], exact: from.exact === true, pair: from.pair === true };
}

// Each edit's target named by its key first, so a refusal leaves only its own key.
function fixTargetsNamed(key, edits) {
  return edits.map((e) => ({ ...e, target: `${key}\u0000${e.target}` }));
}

// Whether the editor is asked again whether Fix can work.
function fixReadyDue(last, now) {
  return !last || now - last.at >= FIX_READY_GAP_MS;
}

// Whether the text read back is the old text with the span replaced, exactly.
function fixReadBack(before, after, start, end, put) {
  return after === before.slice(0, start) + put + before.slice(end);
}

// The finding's stronger verbs, as they would be put in.
function findingVerbs(f) {
  const e = f && f.check === 'adverbs' && f.edit ? f.edit : null;
  return e && Array.isArray(e.choices) ? e.choices.filter((v) => typeof v === 'string' && v !== '') : [];
}

// What the bar offers for the finding shown. can: {change (Fix works on this
// document), fix (its key has a replacement)}; noteUp: a Fix note is the
// bar's; undoable: a stronger verb can be taken back.
function fixBarFactsIn(f, can, noteUp, undoable) {
  if (!f) return null;
  const verbs = f.fixed ? [] : findingVerbs(f);
  const single = typeof f.key === 'string' && f.key !== ALL_FINDINGS && !f.needle;
  return {
    canFix: Boolean(can.change && can.fix && single && !f.fixed),
    canUndo: Boolean(undoable && noteUp),
    tries: can.change ? verbs : [],
    triesNote: !can.change && verbs.length > 0 ? `Try ${verbs.join(', ')}` : '',
    lead: verbs.length > 0 && typeof f.edit.lead === 'string' ? f.edit.lead : '',
  };
}

// ---- the shown document and the bridge ----

function fixShownAddress() {
  return typeof currentDocKey === 'string' && currentDocKey.startsWith('url:') ? currentDocKey.slice(4) : '';
}

function fixHook(name) {
  return typeof window[name] === 'function' ? window[name] : null;
}

// Whether Fix can change the shown document: the bridge fixes its kind.
function fixCanChange() {
  const kinds = window.__quilmoFixKinds;
  if (!kinds || typeof kinds.has !== 'function' || !fixHook('__quilmoWordFix')) return false;
  const kind = fixKindOf(fixShownAddress());
  return kind !== '' && kinds.has(kind);
}

// The editor Fix works in, as the bridge names it for the shown document.
function fixEditorName() {
  const hook = fixHook('__quilmoFixEditorName');
  let name = null;
  try {
    name = hook ? hook() : null;
  } catch (e) {
    name = null;
  }
  return typeof name === 'string' && name.trim() !== '' ? name.trim() : fixAppName(fixShownAddress());
}

// The quotation marks' table from the checks' values, once their check has it.
function quoteMarkTable() {
  const value = PROSE_RULE_VALUES.QUOTE_MARK_FIX;
  let table = null;
  try {
    table = value && typeof value.get === 'function' ? value.get() : null;
  } catch (e) {
    table = null;
  }
  return table && typeof table === 'object' ? table : null;
}

function proseReplacement(check, key) {
  const book = proseStoredReport();
  return fixReplacementIn(check, key, shownCheckResult(check), book ? book[check] : undefined, quoteMarkTable());
}

function fixFor(check, key) {
  if (fixOverride && fixOverride.check === check && fixOverride.key === key) return fixOverride.fix;
  return proseReplacement(check, key);
}

function canReplaceInText(check, key) {
  return fixCanChange() && fixFor(check, key) !== null;
}

// The bridge's sentence for its answer; without one, fixed and saved is ok.
function fixAnswerNote(answer) {
  const hook = fixHook('__quilmoWordFixNote');
  let note = null;
  try {
    note = hook ? hook(answer) : null;
  } catch (e) {
    note = null;
  }
  const a = answer || {};
  const ok = note && typeof note.ok === 'boolean' ? note.ok : Boolean(a.saved && Array.isArray(a.done) && a.done.length > 0);
  return { text: note && typeof note.text === 'string' ? note.text : '', ok };
}

// ---- fixing ----

// Asked once per editor; a no asks again next time.
async function fixAgreed(kind, editor) {
  const key = fixAgreedKey(kind);
  const got = await chrome.storage.local.get(key);
  if (got[key] === true) return true;
  const yes = (await window.confirm(fixQuestion(editor))) === true;
  if (yes) await chrome.storage.local.set({ [key]: true });
  return yes;
}

function fixTargets(text, check, key, opts) {
  try {
    return locateProseJumpTargets(text, check, { key }, proseIgnoresShown(), opts);
  } catch (e) {
    return [];
  }
}

// The edits for each key in the fresh text, or the note saying why there are none.
function fixEditsFor(check, keys, all, range, index, base, text) {
  const opts = proseOptsNow(check, range);
  const edits = [];
  for (const key of keys) {
    const fix = fixFor(check, key);
    if (!fix) continue;
    if (Array.isArray(fix.raw)) {
      edits.push(...fixTargetsNamed(key, replacementEdits(text, [], fix)));
      continue;
    }
    let targets = fixTargets(text, check, key, opts);
    if (!all) {
      const before = base === null ? [] : fixTargets(base, check, key, opts);
      const i = typeof fix.at === 'number' ? before.findIndex((t) => t.start === fix.at) : placeIndex(index, before.length);
      const same = i < 0 || before.length === 0 ? null : sameFinding(base, before, i, text, targets);
      if (!same) return { note: FIX_CHANGED };
      targets = [same];
    }
    edits.push(...fixTargetsNamed(key, replacementEdits(text, targets, fix)));
  }
  return edits.length > 0 ? { edits } : { note: FIX_NOTHING };
}

// The editor's fix of the keys' places in the shown document → {ok, stale}.
async function fixInWord(check, keys, all, range, index) {
  const docKey = currentDocKey;
  const stale = () => currentDocKey !== docKey;
  const editor = fixEditorName();
  const agreed = await fixAgreed(fixKindOf(fixShownAddress()), editor);
  if (stale()) return { ok: false, stale: true };
  if (!agreed) return { ok: false };
  const base = fixBaseText !== null ? fixBaseText : textForKeys();
  showFixNote(`Fixing in ${editor}\u2026`);
  let text;
  try {
    text = await getTrackedDocumentFullText();
  } catch (error) {
    if (stale() || (error && error.stale)) return { ok: false, stale: true };
    showFixNote(FIX_READ_FAILED);
    countError('read_failed', fixFailureName(editor, failureReason(error)));
    return { ok: false };
  }
  if (stale()) return { ok: false, stale: true };
  const made = fixEditsFor(check, keys, all, range, index, base, text);
  if (made.note) {
    showFixNote(made.note);
    return { ok: false };
  }
  let answer;
  try {
    answer = await fixHook('__quilmoWordFix')(text, made.edits);
  } catch (error) {
    answer = { done: [], refused: [], stopped: null, error: failureText(error) };
  }
  if (stale()) return { ok: false, stale: true };
  const note = fixAnswerNote(answer);
  showFixNote(note.text);
  if (!note.ok) countError('fix_failed', fixFailureName(editor, wordFixReason(answer)));
  return { ok: note.ok, text };
}

// After a fix the file holds: the checks read it again, quietly.
function afterTextFixed() {
  return new Promise((resolve) => setTimeout(resolve, FIX_AFTER_MS)).then(() => runProseAnalysis({ quiet: true }));
}

// How many places of the chip the range holds, for the badges.
function fixPlaces(check, key, range) {
  const text = textForKeys();
  return text === null ? 0 : fixTargets(text, check, key, proseOptsNow(check, range)).length;
}

// The bar after a single Fix: the next place where the fixed one was, or,
// with none left, the Fix note as its title while it is the bar's.
function fixShowNext(f, check, key) {
  const text = textForKeys();
  const left = text === null ? 0 : findingTargets(text, check, key, null).length;
  if (left > 0) {
    jumpCursor.set(findingId(check, key, null), f.index + 1);
    announceFinding(check, key, null, f.index);
    return;
  }
  if (fixNote && !fixNote.left) {
    shownFinding = { ...f, fixed: true, index: 0, total: 0 };
    refreshFinding();
  } else clearFinding();
}

async function replaceFindingNow(check, key, all, range, stay) {
  if (!fixFor(check, key) || !fixCanChange()) return false;
  const where = range === undefined ? proseRangeForNow(check) : range;
  const f = shownFinding;
  const onIt = f && f.check === check && f.key === key && !f.needle && !f.fixed;
  const index = onIt ? f.index : 0;
  const count = all ? fixPlaces(check, key, where) : 1;
  const docKey = currentDocKey;
  const done = await fixInWord(check, [key], all, where, index);
  if (!done.ok || currentDocKey !== docKey) return false;
  noteCount('fixes', count);
  await afterTextFixed();
  if (all || stay || currentDocKey !== docKey || !onIt) return true;
  fixShowNext(f, check, key);
  return true;
}

// One Fix at a time: a press while one runs does nothing.
async function fixOneAtATime(run) {
  if (fixBusy) return false;
  fixBusy = true;
  try {
    return await run();
  } finally {
    fixBusy = false;
  }
}

function replaceFinding(check, key, all, range, stay) {
  return fixOneAtATime(() => replaceFindingNow(check, key, all, range, stay));
}

function fixAllInBook(check) {
  return fixOneAtATime(async () => {
    if (!fixCanChange()) return false;
    const docKey = currentDocKey;
    try {
      await ensureBookResult();
    } catch (error) {
      if (!(error && error.stale)) logFailure('Prose analysis failed:', error);
      return false;
    }
    const book = proseStoredReport();
    if (currentDocKey !== docKey || !book || !book[check]) return false;
    const entry = book[check];
    const single = entry.single && typeof entry.single === 'object' ? entry.single : {};
    const keys = Object.keys(entry.others && typeof entry.others === 'object' ? entry.others : {})
      .filter((key) => single[key] !== true && fixFor(check, key) !== null);
    if (keys.length === 0) return false;
    const done = await fixInWord(check, keys, true, null, 0);
    if (!done.ok || currentDocKey !== docKey) return false;
    await afterTextFixed();
    return true;
  });
}

// The bar's Fix: the finding it shows.
function fixShownFinding() {
  const f = shownFinding;
  if (!f || f.fixed || f.needle || typeof f.key !== 'string' || f.key === ALL_FINDINGS) return Promise.resolve(false);
  return replaceFinding(f.check, f.key, false);
}

// ---- the stronger verb ----

function verbFixOn(key, fix, base) {
  fixOverride = { check: 'adverbs', key, fix };
  fixBaseText = base;
}

function verbFixOff() {
  fixOverride = null;
  fixBaseText = null;
}

// Reads the document; null when it can't be read or another one is shown.
async function fixReadAgain(docKey) {
  try {
    const text = await getTrackedDocumentFullText();
    return currentDocKey === docKey ? text : null;
  } catch (e) {
    return null;
  }
}

async function tryVerbNow(i) {
  const f = shownFinding;
  const verbs = findingVerbs(f);
  const verb = verbs[i];
  const base = textForKeys();
  if (!fixCanChange() || typeof verb !== 'string' || base === null) return;
  const docKey = currentDocKey;
  const key = `#try ${f.word.toLowerCase()}`;
  const range = proseRangeForNow('adverbs');
  const opts = proseOptsNow('adverbs', range);
  const before = fixTargets(base, 'adverbs', key, opts);
  const at = before.findIndex((t) => t.start === f.start);
  const fresh = await fixReadAgain(docKey);
  if (currentDocKey !== docKey) return;
  let target = null;
  if (fresh !== null && at >= 0) target = fresh === base ? before[at] : sameFinding(base, before, at, fresh, fixTargets(fresh, 'adverbs', key, opts));
  const e = target && target.edit;
  if (!e || !Array.isArray(e.choices) || e.choices[i] !== verb) {
    showFixNote(VERB_CHANGED);
    return;
  }
  jumpCursor.set(findingId('adverbs', key, null), at + 1);
  showFixNote(`Putting \u201c${verb}\u201d in\u2026`);
  verbFixOn(key, { check: 'adverbs', key, verb: i, with: verb, at: target.start }, fresh);
  let done;
  try {
    done = await replaceFindingNow('adverbs', key, false, range, true);
  } finally {
    verbFixOff();
  }
  if (!done || currentDocKey !== docKey) return;
  const after = await fixReadAgain(docKey);
  if (currentDocKey !== docKey) return;
  if (after === null || !fixReadBack(fresh, after, e.start, e.end, verb)) {
    verbUndo = null;
    showFixNote(`It didn\u2019t come out as \u201c${verb}\u201d: check the text there and fix it by hand.`);
    countError('fix_failed', 'readback');
    return;
  }
  const old = fresh.slice(e.start, e.end);
  verbUndo = { doc: docKey, key, start: e.start, end: e.start + verb.length, from: verb, with: old, bar: f };
  // The bar stays on it: moving on would hide the change and its Undo.
  shownFinding = { ...f, fixed: true };
  showFixNote(`\u201c${old}\u201d is now \u201c${verb}\u201d.`, true);
}

function tryVerb(i) {
  return fixOneAtATime(() => tryVerbNow(i));
}

// The bar's verb button names the verb.
function tryStrongerVerb(verb) {
  const i = findingVerbs(shownFinding).indexOf(verb);
  return i < 0 ? Promise.resolve(false) : tryVerb(i);
}

async function undoVerbNow() {
  const u = verbUndo;
  if (!u || u.doc !== currentDocKey || !fixCanChange()) return;
  const docKey = currentDocKey;
  const text = await fixReadAgain(docKey);
  if (currentDocKey !== docKey || text === null) return;
  if (text.slice(u.start, u.end) !== u.from) {
    verbUndo = null;
    showFixNote(VERB_WORDS_CHANGED);
    return;
  }
  verbFixOn(u.key, { check: 'adverbs', key: u.key, raw: [{ start: u.start, end: u.end, from: u.from, with: u.with }], with: '' }, text);
  let done;
  try {
    done = await replaceFindingNow('adverbs', u.key, false, null, true);
  } finally {
    verbFixOff();
  }
  if (!done || currentDocKey !== docKey) return;
  verbUndo = null;
  const after = await fixReadAgain(docKey);
  if (currentDocKey !== docKey) return;
  if (after === null || !fixReadBack(text, after, u.start, u.end, u.with)) {
    showFixNote(VERB_UNDO_OFF);
    countError('undo_failed', 'readback');
    return;
  }
  const stillOnIt = shownFinding && shownFinding.fixed && shownFinding.check === 'adverbs' && shownFinding.start === u.bar.start;
  showFixNote(`Back to \u201c${u.with}\u201d.`);
  if (stillOnIt) {
    shownFinding = { ...u.bar, fixed: false };
    refreshFinding();
  }
}

function undoVerb() {
  return fixOneAtATime(undoVerbNow);
}

function undoLastFix() {
  return undoVerb();
}

// ---- the bar and the readiness note ----

function fixNoteIsBars() {
  return Boolean(fixNote && !fixNote.left);
}

// What the bar offers for the finding shown (findingBarContent reads it).
function fixBarFacts(f) {
  if (!f) return null;
  const change = fixCanChange();
  const fix = change && typeof f.key === 'string' && fixFor(f.check, f.key) !== null;
  const undoable = Boolean(verbUndo && verbUndo.doc === currentDocKey && fixNote && fixNote.undo);
  return fixBarFactsIn(f, { change, fix }, fixNoteIsBars(), undoable);
}

// In a Word document, whether Word lets Fix work is said on each finding Fix
// can change, asked at most every FIX_READY_GAP_MS.
async function fixReadyNote() {
  const f = shownFinding;
  const hook = fixHook('__quilmoFixReady');
  if (!f || !hook || fixKindOf(fixShownAddress()) !== 'docx' || !fixCanChange()) return;
  if (typeof f.key !== 'string' || fixFor(f.check, f.key) === null) return;
  if (fixNote && fixNote.kind !== 'ready' && fixNote.kind !== 'marks') return;
  const docKey = currentDocKey;
  let why;
  if (fixReadyDue(fixReadyLast, Date.now())) {
    fixReadyLast = { at: Date.now(), why: null };
    try {
      why = await hook();
    } catch (e) {
      why = null;
    }
    fixReadyLast.why = typeof why === 'string' && why !== '' ? why : null;
    if (currentDocKey !== docKey) return;
  }
  why = fixReadyLast.why;
  if (fixNote && fixNote.kind !== 'ready' && fixNote.kind !== 'marks') return;
  if (!why) {
    if (fixNote && fixNote.kind === 'ready') showFixNote('');
    return;
  }
  const words = fixAnswerNote({ stopped: why, done: [] }).text;
  if (!words) return;
  if (fixNote && fixNote.text === words && fixNote.kind === 'ready' && !fixNote.left) return;
  showFixNote(words, false, null, 'ready');
}

function fixStart() {
  // Another document coming in: a Fix note of the last one goes with it.
  const forget = docLoadHooks.forget;
  docLoadHooks.forget = () => {
    forget();
    if (fixNote && fixNote.kind !== 'marks') showFixNote('');
  };
}
