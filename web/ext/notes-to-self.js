'use strict';
// The Notes to self card (on the Write and Edit tabs): the note marks and
// whether notes count, the offer to take other marks the book uses as notes,
// and the list of every note to self and every open comment of the document
// in reading order by chapter, each a button that shows it in the text. The
// document's comments are read from its file through the bridge. Notes,
// comments and authors come from the document, so they go in as text only.

const NOTE_SHOWN_MAX = 50;
const COMMENT_LIST_MAX = 90;
const NOTES_NO_TEXT = 'Your notes are listed once your text is read.';
const NOTES_CHANGED_GROUP = 'Comments on text that has changed since';

let noteGuessNo = []; // marks ("<open> <close>") the writer said are not notes
let docComments = null; // {id, at, text, saves, list}: the shown document's comments as last read
let docCommentsReading = null; // {id, promise}: the read under way
let notesListSig = null; // what the list was last drawn from

// ---- pure ----

// A text cut for a button: past `max` characters, the first max-2 and "…".
function notesCut(text, max) {
  const chars = [...String(text || '')];
  return chars.length > max ? `${chars.slice(0, max - 2).join('').trimEnd()}\u2026` : chars.join('');
}

function notesPlural(n, one, many) {
  return `${n} ${n === 1 ? one : many}`;
}

// The words before character `pos`: the number of word starts before it.
function notesWordIndex(starts, pos) {
  let lo = 0;
  let hi = starts.length;
  while (lo < hi) {
    const mid = (lo + hi) >>> 1;
    if (starts[mid] < pos) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

// The part holding word w, else the last part; null without parts.
function notesPartAt(parts, w) {
  if (parts.length === 0) return null;
  for (const p of parts) {
    if (p.start <= w && (p.end === null || p.end === undefined || w < p.end)) return p;
  }
  return parts[parts.length - 1];
}

function notesSceneAt(part, w) {
  const scenes = Array.isArray(part.scenes) ? part.scenes : [];
  if (scenes.length < 2) return null;
  let found = scenes[0];
  for (const s of scenes) if (s.start <= w) found = s;
  return found.label || null;
}

// The list as the card shows it. notes: noteFindings' places; comments: the
// document's comments; placed: commentFindings' places (keyed by the
// comment's index as text); parts: Bird's Eye's chapters {label, start, end,
// scenes} in words; starts: the text's word starts. Gives
// {groups: [{label, items}], changed: [comment items], notes, noteWords, comments}.
function notesListModel({ notes, comments, placed, parts, starts, countWords }) {
  const count = typeof countWords === 'function' ? countWords : () => 0;
  const items = [];
  const seen = new Map();
  let noteWords = 0;
  for (const n of notes) {
    const words = n.keys[0];
    const occurrence = seen.get(words) || 0;
    seen.set(words, occurrence + 1);
    noteWords += count(words);
    items.push({ kind: 'note', key: words, occurrence, shown: notesCut(words, NOTE_SHOWN_MAX), start: n.start });
  }
  const placedAt = new Map(placed.map((p) => [p.keys[0], p.start]));
  const changed = [];
  comments.forEach((c, i) => {
    const text = typeof c.text === 'string' ? c.text.replace(/\s+/gu, ' ').trim() : '';
    const item = {
      kind: 'comment', key: String(i), shown: text === '' ? '(no words)' : notesCut(text, COMMENT_LIST_MAX),
      by: typeof c.by === 'string' ? c.by : '',
    };
    if (placedAt.has(item.key)) items.push({ ...item, start: placedAt.get(item.key) });
    else changed.push(item);
  });
  items.sort((a, b) => a.start - b.start);
  const groups = [];
  for (const item of items) {
    const w = notesWordIndex(starts, item.start);
    const part = notesPartAt(parts, w);
    const label = part ? part.label : 'Document';
    if (item.kind === 'note' && part) {
      const scene = notesSceneAt(part, w);
      if (scene) item.scene = scene;
    }
    const last = groups[groups.length - 1];
    if (last && last.label === label) last.items.push(item);
    else groups.push({ label, items: [item] });
  }
  return { groups, changed, notes: notes.length, noteWords, comments: comments.length };
}

// The card's heading, or null when there is nothing to list.
function notesHeading(model, on) {
  const bits = [];
  if (model.notes > 0) {
    const left = on ? 'left out of your total' : 'counted in your total';
    bits.push(`${notesPlural(model.notes, 'note', 'notes')} to self (${notesPlural(model.noteWords, 'word', 'words')}, ${left})`);
  }
  if (model.comments > 0) bits.push(notesPlural(model.comments, 'open comment', 'open comments'));
  return bits.length === 0 ? null : `${bits.join(' and ')}.`;
}

function notesEmptyText(marks) {
  return `No notes to self. Type one in your text ${marks.open}like this${marks.close} and keep writing: `
    + 'it\u2019s listed here, with your document\u2019s comments.';
}

// The offer's two lines for a guess from noteMarkGuess.
function noteGuessLines(guess) {
  return {
    sample: `${guess.open}like this${guess.close} ${guess.n}\u00d7`,
    ask: `Notes to self? ${notesPlural(guess.words, 'word', 'words')}, in your total now.`,
  };
}

// ---- the document's comments ----

// Where the shown document's comments come from: only on the desktop, with a document shown.
function commentSource() {
  const read = globalThis.__quilmoDocComments;
  if (typeof read !== 'function' || !currentDocKey) return null;
  const address = currentDocKey.startsWith('url:') ? currentDocKey.slice('url:'.length) : currentDocKey;
  return { id: 'desktop:' + currentDocKey, address, read };
}

function docsCommentsHere() {
  const source = commentSource();
  return source && docComments && docComments.id === source.id ? docComments.list : [];
}

function commentQuotes() {
  return docsCommentsHere().map((c, i) => ({
    key: String(i), quote: typeof c.quote === 'string' ? c.quote : '', near: typeof c.near === 'string' ? c.near : undefined,
  }));
}

function commentSaves() {
  const saves = globalThis.__quilmoDocSaves;
  return typeof saves === 'function' ? saves() : null;
}

// Reads the comments when the checks' text or the save count moved since the
// last read (a save that only resolved a comment leaves the text as it was).
// One read at a time; read again when a save came during the read. Resolves
// true when the comments kept changed.
function loadDocsComments() {
  const source = commentSource();
  if (!source) return Promise.resolve(false);
  if (docCommentsReading && docCommentsReading.id === source.id) return docCommentsReading.promise;
  const text = textForKeys();
  if (docComments && docComments.id === source.id && docComments.text === text && docComments.saves === commentSaves()) {
    return Promise.resolve(false);
  }
  const promise = (async () => {
    for (;;) {
      const saves = commentSaves();
      const textThen = textForKeys();
      let list = [];
      try {
        const got = await source.read(source.address);
        if (Array.isArray(got)) list = got.filter((c) => c && typeof c === 'object');
      } catch (error) {
        console.error('Comments:', error);
      }
      const now = commentSource();
      if (!now || now.id !== source.id) return false;
      docComments = { id: source.id, at: Date.now(), text: textThen, saves, list };
      if (commentSaves() === saves) return true;
    }
  })().finally(() => {
    if (docCommentsReading && docCommentsReading.promise === promise) docCommentsReading = null;
  });
  docCommentsReading = { id: source.id, promise };
  return promise;
}

// ---- the card ----

function notesEl(tag, className, text) {
  const el = document.createElement(tag);
  if (className) el.className = className;
  if (text !== undefined) el.textContent = text;
  return el;
}

function notesBody() {
  const box = document.getElementById('notesBox');
  if (!box) return null;
  let body = document.getElementById('notesList');
  if (!body) {
    for (const old of box.querySelectorAll(':scope > .empty-note')) old.remove();
    body = notesEl('div', 'notes-list');
    body.id = 'notesList';
    box.appendChild(body);
  }
  return body;
}

function stepToNote(item) {
  // The note's own occurrence among the notes with its words comes next.
  const id = findingId('notes', item.key, null);
  jumpCursor.set(id, item.occurrence);
  focusText();
  jumpToFinding('notes', item.key, null, true);
}

function stepToComment(item) {
  focusText();
  jumpCursor.delete(findingId('comments', item.key, null));
  jumpToFinding('comments', item.key, null, true);
}

function notesItemRow(item) {
  const row = notesEl('li', `notes-item notes-${item.kind}`);
  const button = notesEl('button', 'notes-go', item.shown);
  button.type = 'button';
  if (item.kind === 'note') {
    button.addEventListener('click', () => stepToNote(item));
    row.appendChild(button);
    if (item.scene) row.appendChild(notesEl('span', 'notes-scene', item.scene));
  } else {
    if (item.start === undefined) button.disabled = true;
    else button.addEventListener('click', () => stepToComment(item));
    row.appendChild(button);
    if (item.by) row.appendChild(notesEl('span', 'notes-author', item.by));
  }
  return row;
}

function notesGroup(label, items) {
  const group = notesEl('div', 'notes-group');
  group.appendChild(notesEl('div', 'notes-chapter', label));
  const list = notesEl('ul', 'notes-items');
  for (const item of items) list.appendChild(notesItemRow(item));
  group.appendChild(list);
  return group;
}

function notesMarksNow() {
  return cleanNoteMarks(noteMarks);
}

function renderNotesToSelf() {
  const body = notesBody();
  if (!body) return;
  const text = textForKeys();
  const marks = notesMarksNow();
  if (text === null) {
    if (notesListSig !== 'none') body.replaceChildren(notesEl('p', 'empty-note', NOTES_NO_TEXT));
    notesListSig = 'none';
    return;
  }
  loadDocsComments().then((changed) => {
    if (changed) renderNotesToSelf();
  }).catch((e) => console.error(e));
  const parts = proseBookParts();
  const comments = docsCommentsHere();
  const sig = { text, marks: JSON.stringify(marks), parts: JSON.stringify(parts), at: docComments ? docComments.at : 0, comments };
  const last = notesListSig;
  if (last && typeof last === 'object' && last.text === sig.text && last.marks === sig.marks && last.parts === sig.parts
    && last.at === sig.at && last.comments === sig.comments) return;
  notesListSig = sig;
  const model = notesListModel({
    notes: noteFindings(text, marks), comments, placed: commentFindings(text, commentQuotes()),
    parts, starts: bookWordStarts(text), countWords: countManuscriptWords,
  });
  const heading = notesHeading(model, marks.on);
  if (heading === null) {
    body.replaceChildren(notesEl('p', 'empty-note', notesEmptyText(marks)));
    return;
  }
  const shown = [notesEl('p', 'notes-heading', heading)];
  for (const g of model.groups) shown.push(notesGroup(g.label, g.items));
  if (model.changed.length > 0) shown.push(notesGroup(NOTES_CHANGED_GROUP, model.changed));
  body.replaceChildren(...shown);
}

// ---- the note marks ----

function renderNoteMarks() {
  const marks = notesMarksNow();
  const on = document.getElementById('chkNotesOut');
  if (!on) return;
  on.checked = marks.on;
  const open = document.getElementById('txtNoteOpen');
  const close = document.getElementById('txtNoteClose');
  if (document.activeElement !== open) open.value = marks.open;
  if (document.activeElement !== close) close.value = marks.close;
}

// Stores the marks the boxes hold, cleaned, when they differ from the current ones.
function saveNoteMarks() {
  const next = cleanNoteMarks({
    on: document.getElementById('chkNotesOut').checked,
    open: document.getElementById('txtNoteOpen').value,
    close: document.getElementById('txtNoteClose').value,
  });
  if (JSON.stringify(next) === JSON.stringify(notesMarksNow())) return;
  chrome.storage.local.set({ noteMarks: next });
}

function renderNoteGuess() {
  const box = document.getElementById('noteGuess');
  if (!box) return;
  const text = textForKeys();
  const guess = text === null ? null : noteMarkGuess(text, notesMarksNow(), noteGuessNo);
  box.hidden = guess === null;
  if (guess === null) {
    box.replaceChildren();
    delete box.dataset.marks;
    return;
  }
  const marks = `${guess.open} ${guess.close}`;
  const lines = noteGuessLines(guess);
  if (box.dataset.marks === marks && box.dataset.ask === lines.ask) return;
  box.dataset.marks = marks;
  box.dataset.ask = lines.ask;
  const yes = notesEl('button', 'quiet-btn', 'Yes, leave them out');
  yes.type = 'button';
  yes.addEventListener('click', () => {
    chrome.storage.local.set({ noteMarks: { on: true, open: guess.open, close: guess.close } });
    box.hidden = true;
    document.getElementById('notesBox').scrollIntoView({ block: 'nearest' });
  });
  const no = notesEl('button', 'quiet-btn', 'No, keep counting');
  no.type = 'button';
  no.addEventListener('click', () => {
    noteGuessNo = [...noteGuessNo.filter((m) => m !== marks), marks];
    chrome.storage.local.set({ noteGuessNo });
    renderNoteGuess();
  });
  const actions = notesEl('div', 'notes-guess-actions');
  actions.append(yes, no);
  box.replaceChildren(notesEl('p', 'notes-guess-sample', lines.sample), notesEl('p', 'notes-guess-ask', lines.ask), actions);
}

function notesWire() {
  const on = document.getElementById('chkNotesOut');
  if (!on) return;
  on.addEventListener('change', saveNoteMarks);
  const open = document.getElementById('txtNoteOpen');
  const close = document.getElementById('txtNoteClose');
  for (const box of [open, close]) {
    box.addEventListener('change', saveNoteMarks);
    // Leaving both boxes shows the marks as they are kept (one mark alone is none).
    box.addEventListener('blur', () => setTimeout(() => {
      if (document.activeElement !== open && document.activeElement !== close) renderNoteMarks();
    }, 0));
  }
}

function drawNotesCard() {
  renderNoteMarks();
  renderNoteGuess();
  renderNotesToSelf();
}

async function notesCardStart() {
  notesWire();
  const got = (await chrome.storage.local.get('noteGuessNo')) || {};
  noteGuessNo = Array.isArray(got.noteGuessNo) ? got.noteGuessNo.filter((m) => typeof m === 'string') : [];
  chrome.storage.onChanged.addListener((changes, area) => {
    if (area === 'local' && changes.noteMarks) setTimeout(drawNotesCard, 0);
  });
  drawNotesCard();
}
