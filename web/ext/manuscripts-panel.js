'use strict';
// The All Manuscripts panel: every manuscript as a card with its numbers,
// sorted as the writer chose, and the form that makes or changes one (its
// documents in chapter order, goals and reminders). Pure pieces first, then
// the drawing; every name and title is set as text.

const MSP_REDRAW_MS = 400;
const MSP_PASSES = 5;
const MSP_SORT_KEY = 'docsSort';
const MSP_SORT_LABELS = Object.freeze([['recent', 'Recent'], ['progress', 'Progress'], ['words', 'Words'], ['name', 'Name']]);
const MSP_SYNC_FLAGS = Object.freeze(['driveSyncEnabled', 'dropboxSyncEnabled', 'onedriveSyncEnabled']);
const MSP_NONE_YET = 'No manuscripts yet. Create one and pick which documents belong to it \u2013 including ones from your other devices.';
const MSP_NO_CANDIDATES = 'No scanned documents available. Open a document with the tracker running first.';

// ---- pure pieces ----

function mspPlural(n, one, many) {
  return n === 1 ? one : many;
}

function mspRecords(store) {
  const out = [];
  for (const key of Object.keys(store)) {
    if (key.startsWith('tabState_') && msIsObject(store[key])) out.push({ docKey: key.slice('tabState_'.length), record: store[key] });
  }
  return out;
}

// The words written today in every stored document, and how many documents wrote them.
function mspWordsToday(store, today) {
  let words = 0;
  let docs = 0;
  for (const { record } of mspRecords(store)) {
    const n = wordsTodayFromState(record, today);
    if (n > 0) {
      words += n;
      docs += 1;
    }
  }
  return { words, docs, synced: MSP_SYNC_FLAGS.some((flag) => store[flag] === true) };
}

function mspWordsTodayLine(today) {
  return `${fmtNum(today.words)} words today in all your documents`
    + (today.docs > 1 ? ` (${fmtNum(today.docs)} documents)` : '')
    + (today.synced ? ', on every device you sync' : '');
}

// A manuscript's editing: the words its scene ticks held when ticked, over
// every pass, and the latest day of its documents' full passes.
function mspEditing(manuscript, store) {
  let ticked = 0;
  let lastFull = null;
  for (const docKey of manuscript.docKeys) {
    const record = store[trackingKey(docKey)];
    if (!msIsObject(record)) continue;
    for (const passes of Object.values(msIsObject(record.sceneTicks) ? record.sceneTicks : {})) {
      for (const tick of Object.values(msIsObject(passes) ? passes : {})) {
        if (msIsObject(tick) && msIsNum(tick.w) && tick.w > 0) ticked += tick.w;
      }
    }
    for (const pass of Array.isArray(record.fullPasses) ? record.fullPasses : []) {
      if (msIsObject(pass) && typeof pass.d === 'string' && (lastFull === null || pass.d > lastFull)) lastFull = pass.d;
    }
  }
  return { ticked, lastFull };
}

// "Edit tab: <p> edited · last full pass: <day>", or null when nothing was edited.
function mspEditingLine(editing, total) {
  if (editing.ticked <= 0 && editing.lastFull === null) return null;
  const pct = Math.min(100, total > 0 ? editing.ticked / (MSP_PASSES * total) * 100 : 0);
  return `Edit tab: ${pctText(pct)} edited \u00b7 last full pass: ${editing.lastFull ? formatDayLong(editing.lastFull) : 'none yet'}`;
}

function mspWhen(lastDate, today) {
  if (lastDate === null) return 'never';
  return lastDate === today ? 'today' : formatRecordDate(lastDate);
}

// The documents the form offers: the chosen ones, the shown document, every
// document the program tracks, Google Docs and records with saved data (from
// another device, say), never one in another manuscript; chosen first, then
// the shown one, then the rest, each group newest first.
function mspCandidates(store, manuscripts, editingId, chosen, shownKey, today, tracked) {
  const elsewhere = new Set(manuscripts.filter((m) => m.id !== editingId).flatMap((m) => m.docKeys));
  const keys = new Set(chosen);
  for (const { docKey, record } of mspRecords(store)) {
    const saved = Object.keys(msIsObject(record.writeActivityHistory) ? record.writeActivityHistory : {}).length > 0
      || Object.keys(msIsObject(record.editActivityHistory) ? record.editActivityHistory : {}).length > 0
      || (Array.isArray(record.chapterMarkers) && record.chapterMarkers.length > 0);
    if (saved || docKey === shownKey || docKey.startsWith('doc:')) keys.add(docKey);
  }
  for (const docKey of Array.isArray(tracked) ? tracked : []) if (typeof docKey === 'string') keys.add(docKey);
  if (shownKey) keys.add(shownKey);
  const group = (k) => (chosen.includes(k) ? 0 : k === shownKey ? 1 : 2);
  return [...keys].filter((k) => !elsewhere.has(k) || chosen.includes(k))
    .map((k) => summarizeDoc(k, store[trackingKey(k)], today))
    .sort((a, b) => group(a.docKey) - group(b.docKey) || (b.lastDate || '').localeCompare(a.lastDate || ''));
}

// ---- drawing helpers ----

function mspEl(tag, className, text) {
  const el = document.createElement(tag);
  if (className) el.className = className;
  if (text !== undefined) el.textContent = text;
  return el;
}

function mspButton(text, action, title) {
  const button = mspEl('button', 'msp-btn', text);
  button.type = 'button';
  button.dataset.action = action;
  if (title) button.title = title;
  return button;
}

// A button showing a glyph (▲ ▼ ×): named by its words, so a screen reader says them rather than the glyph.
function mspGlyphButton(glyph, action, name) {
  const button = mspButton(glyph, action, name);
  button.setAttribute('aria-label', name);
  return button;
}

function mspPieces(pieces) {
  const line = mspEl('div', 'msp-estimate');
  for (const p of pieces || []) {
    if (p.br) line.append(document.createElement('br'));
    else line.append(p.bold ? mspEl('strong', '', p.text) : p.text);
  }
  return line;
}

function mspBody() {
  const panel = document.getElementById('docsPanel');
  return panel ? panel.querySelector('.panel-body') : null;
}

function mspIsOpen() {
  const panel = document.getElementById('docsPanel');
  return Boolean(panel && panel.classList.contains('open'));
}

// ---- the list ----

let mspSort = 'recent';
const mspOpenLists = new Set(); // manuscripts whose documents are unfolded, while the panel lives
let mspForm = null; // the form while it shows
let mspRedrawTimer = 0;

function mspSummaryBlock(summaries, today) {
  const block = mspEl('div', 'msp-summary');
  const todayLine = mspWordsTodayLine(today);
  if (summaries.length === 0) {
    block.append(mspEl('p', '', MSP_NONE_YET), mspEl('p', 'msp-today', todayLine));
    return block;
  }
  const total = summaries.reduce((sum, s) => sum + s.total, 0);
  const written = summaries.reduce((sum, s) => sum + s.wordsToday, 0);
  const best = summaries.reduce((most, s) => Math.max(most, s.streak), 0);
  const first = mspEl('p');
  first.append(mspEl('strong', '', fmtNum(summaries.length)), ` ${mspPlural(summaries.length, 'manuscript', 'manuscripts')} \u00b7 `,
    mspEl('strong', '', fmtNum(total)), ' words in total', document.createElement('br'),
    mspEl('strong', '', fmtNum(written)), ' written today across all \u00b7 best current streak ',
    mspEl('strong', '', fmtNum(best)), ` ${mspPlural(best, 'day', 'days')}`);
  block.append(first, mspEl('p', 'msp-today', todayLine));
  return block;
}

function mspDocRow(doc) {
  const row = mspEl('li', 'msp-doc');
  const about = mspEl('div', 'msp-doc-about');
  about.append(mspEl('div', 'msp-doc-title', doc.title), mspEl('div', 'msp-doc-kind', `${doc.kind} \u00b7 ${fmtNum(doc.total)} words`));
  const open = mspButton('Open', 'open');
  open.dataset.docKey = doc.docKey;
  row.append(about, open);
  return row;
}

function mspCard(summary, manuscript, store, today) {
  const card = mspEl('article', 'msp-card');
  card.dataset.msId = summary.id;
  card.setAttribute('aria-label', summary.name);
  const head = mspEl('div', 'msp-card-head');
  head.append(mspEl('h3', 'msp-name', summary.name));
  if (currentDocKey && summary.docKeys.includes(currentDocKey)) head.append(mspEl('span', 'msp-now', 'Tracking now'));
  const n = summary.docKeys.length;
  const pct = Math.min(100, Math.max(0, summary.pct));
  const bar = mspEl('div', 'msp-bar');
  const fill = mspEl('div', 'msp-bar-fill');
  fill.style.width = pct + '%';
  bar.append(fill);
  const figures = mspEl('div', 'msp-figures');
  for (const [label, value] of [
    ['Today', fmtNum(summary.wordsToday)],
    ['Day streak', summary.streak > 0 ? `\u{1F525} ${fmtNum(summary.streak)}` : '0'],
    ['Chapters', fmtNum(summary.chapters)],
  ]) {
    const figure = mspEl('div', 'msp-figure');
    figure.append(mspEl('div', 'msp-figure-value', value), mspEl('div', 'msp-figure-label', label));
    figures.append(figure);
  }
  card.append(head,
    mspEl('div', 'msp-meta', `${fmtNum(n)} ${mspPlural(n, 'document', 'documents')} \u00b7 last tracked ${mspWhen(summary.lastDate, today)}`),
    bar,
    mspEl('div', 'msp-words', `${fmtNum(summary.total)} / ${fmtNum(summary.goal)} words (${summary.pct.toFixed(1)}%)`),
    figures,
    mspPieces(shortEstimate(summary, UI_LOCALE, today)));
  const spark = buildSparkline(summary.history);
  if (spark) card.append(spark);
  const editing = mspEditingLine(mspEditing(manuscript, store), summary.total);
  if (editing) card.append(mspEl('div', 'msp-editing', editing));
  const actions = mspEl('div', 'msp-actions');
  if (n > 1) {
    const list = mspEl('details', 'msp-docs');
    list.open = mspOpenLists.has(summary.id);
    list.addEventListener('toggle', () => {
      if (list.open) mspOpenLists.add(summary.id);
      else mspOpenLists.delete(summary.id);
    });
    const rows = mspEl('ul', 'msp-doc-list');
    rows.append(...summary.docs.map(mspDocRow));
    list.append(mspEl('summary', '', `Documents (${fmtNum(n)})`), rows);
    card.append(list);
  } else if (n === 1) {
    const open = mspButton('Open', 'open');
    open.dataset.docKey = summary.docKeys[0];
    actions.append(open);
  }
  const edit = mspButton('Edit', 'edit');
  edit.dataset.msId = summary.id;
  actions.append(edit);
  card.append(actions);
  return card;
}

async function mspDrawList() {
  const body = mspBody();
  if (!body) return;
  const store = (await chrome.storage.local.get(null)) || {};
  if (mspForm) return; // the form was opened meanwhile
  const today = todayStr || localDateStr();
  const manuscripts = getManuscripts(store);
  if (MS_SORTS.includes(store[MSP_SORT_KEY])) mspSort = store[MSP_SORT_KEY];
  const byId = new Map(manuscripts.map((m) => [m.id, m]));
  const summaries = sortManuscriptSummaries(manuscripts.map((m) => buildManuscriptSummary(m, store, today)), mspSort);

  const view = mspEl('div', 'msp-list');
  const top = mspEl('div', 'msp-top');
  const sortLabel = mspEl('label', 'msp-sort', 'Sort by ');
  const sort = mspEl('select');
  sort.dataset.action = 'sort';
  for (const [value, label] of MSP_SORT_LABELS) {
    const option = mspEl('option', '', label);
    option.value = value;
    option.selected = value === mspSort;
    sort.append(option);
  }
  sortLabel.append(sort);
  top.append(mspButton('+ New manuscript', 'new'), sortLabel);
  view.append(top, mspSummaryBlock(summaries, mspWordsToday(store, today)));
  for (const summary of summaries) view.append(mspCard(summary, byId.get(summary.id), store, today));
  body.replaceChildren(view);
}

// ---- the form ----

async function mspShowForm(id) {
  const store = (await chrome.storage.local.get(null)) || {};
  const manuscripts = getManuscripts(store);
  const editing = id ? manuscripts.find((m) => m.id === id) || null : null;
  const shownKey = currentDocKey;
  const elsewhere = manuscripts.some((m) => m.docKeys.includes(shownKey));
  const shown = shownKey ? store[trackingKey(shownKey)] : undefined;
  const shownRecord = msIsObject(shown) ? shown : {};
  mspForm = {
    id: editing ? editing.id : null,
    name: editing ? editing.name : cleanDocTitle(shownRecord.docTitle || (shownKey ? docSourceInfo(shownKey).title : '')),
    goal: String(editing ? editing.goal ?? MS_GOAL_DEFAULT : cleanGoal(shownRecord.totalWordGoal) ?? MS_GOAL_DEFAULT),
    dailyGoal: String(editing ? editing.dailyGoal ?? MS_DAILY_DEFAULT : cleanGoal(shownRecord.dailyGoal) ?? MS_DAILY_DEFAULT),
    reminders: editing && Array.isArray(editing.reminders) ? editing.reminders.map((r) => ({ ...r })) : [],
    chosen: editing ? editing.docKeys.slice() : shownKey && !elsewhere ? [shownKey] : [],
    store,
    manuscripts,
    error: '',
  };
  mspDrawForm();
}

function mspField(label, input) {
  const field = mspEl('label', 'msp-field');
  field.append(mspEl('span', 'msp-field-label', label), input);
  return field;
}

function mspInput(value, key, attrs) {
  const input = mspEl('input');
  input.value = value;
  input.dataset.field = key;
  for (const [name, v] of Object.entries(attrs || {})) input.setAttribute(name, v);
  return input;
}

function mspDrawForm() {
  const body = mspBody();
  const form = mspForm;
  if (!body || !form) return;
  const today = todayStr || localDateStr();
  const view = mspEl('form', 'msp-form');
  view.setAttribute('aria-label', form.id ? 'Edit manuscript' : 'New manuscript');
  view.append(mspEl('h3', 'msp-form-title', form.id ? 'Edit manuscript' : 'New manuscript'),
    mspField('Name', mspInput(form.name, 'name', { maxlength: String(MS_NAME_MAX) })),
    mspField('Total word count goal', mspInput(form.goal, 'goal', { inputmode: 'numeric' })),
    mspField('Daily word goal', mspInput(form.dailyGoal, 'dailyGoal', { inputmode: 'numeric' })));

  const reminders = mspEl('fieldset', 'msp-reminders');
  reminders.append(mspEl('legend', '', 'Reminders'),
    mspEl('p', 'msp-hint', 'A nudge at these times if the daily goal isn\u2019t met yet \u2013 words in all of this manuscript\u2019s documents count. Add up to 3.'));
  if (form.reminders.length === 0) reminders.append(mspEl('p', 'msp-note', 'No reminders for this manuscript.'));
  form.reminders.forEach((r, at) => {
    const row = mspEl('div', 'msp-reminder');
    const time = mspInput(r.time, 'reminder', { type: 'time', 'aria-label': `Reminder ${at + 1}` });
    time.dataset.at = String(at);
    const remove = mspGlyphButton('\u00d7', 'remove-reminder', 'Remove this reminder');
    remove.dataset.at = String(at);
    row.append(time, remove);
    reminders.append(row);
  });
  if (form.reminders.length < MS_REMINDERS_MAX) reminders.append(mspButton('+ Add reminder', 'add-reminder'));
  view.append(reminders);

  const docs = mspEl('fieldset', 'msp-documents');
  docs.append(mspEl('legend', '', 'Documents'),
    mspEl('p', 'msp-hint', 'Tick every document that belongs to this manuscript \u2013 e.g. one document per chapter. Their words are added together.'));
  const candidates = mspCandidates(form.store, form.manuscripts, form.id, form.chosen, currentDocKey, today, trackedDocKeys());
  if (candidates.length === 0) {
    docs.append(mspEl('p', 'msp-note', MSP_NO_CANDIDATES));
  } else {
    const byKey = new Map(candidates.map((c) => [c.docKey, c]));
    const chosen = form.chosen.filter((k) => byKey.has(k));
    if (chosen.length > 0) {
      docs.append(mspEl('p', 'msp-sub', chosen.length === 1 ? 'In this manuscript:'
        : 'In this manuscript, in chapter order \u2013 use the arrows to match your book:'));
      const list = mspEl('ol', 'msp-chosen');
      chosen.forEach((k, at) => {
        const doc = byKey.get(k);
        const row = mspEl('li', 'msp-chosen-doc');
        const about = mspEl('div', 'msp-doc-about');
        about.append(mspEl('div', 'msp-doc-title', `${at + 1}. ${doc.title}`),
          mspEl('div', 'msp-doc-kind', `${doc.kind} \u00b7 ${fmtNum(doc.total)} words`));
        const up = mspGlyphButton('\u25b2', 'up', 'Move earlier');
        up.disabled = at === 0;
        const down = mspGlyphButton('\u25bc', 'down', 'Move later');
        down.disabled = at === chosen.length - 1;
        const out = mspGlyphButton('\u00d7', 'unchoose', 'Remove from this manuscript');
        for (const b of [up, down, out]) b.dataset.docKey = k;
        row.append(about, up, down, out);
        list.append(row);
      });
      docs.append(list);
    }
    const rest = candidates.filter((c) => !chosen.includes(c.docKey));
    if (rest.length > 0) {
      docs.append(mspEl('p', 'msp-sub', chosen.length > 0 ? 'Add another document:' : 'Choose documents:'));
      const list = mspEl('ul', 'msp-candidates');
      for (const doc of rest) {
        const row = mspEl('li');
        const label = mspEl('label', 'msp-candidate');
        const box = mspEl('input');
        box.type = 'checkbox';
        box.dataset.action = 'choose';
        box.dataset.docKey = doc.docKey;
        const about = mspEl('span', 'msp-doc-about');
        about.append(mspEl('span', 'msp-doc-title', doc.title), mspEl('span', 'msp-doc-kind', `${doc.kind} \u00b7 ${fmtNum(doc.total)} words`));
        label.append(box, about);
        row.append(label);
        list.append(row);
      }
      docs.append(list);
    }
  }
  view.append(docs);
  const error = mspEl('p', 'msp-error', form.error);
  error.setAttribute('role', 'alert');
  error.hidden = !form.error;
  const actions = mspEl('div', 'msp-form-actions');
  actions.append(mspButton('Save', 'save'), mspButton('Cancel', 'cancel'));
  if (form.id) actions.append(mspButton('Delete manuscript', 'delete'));
  view.append(error, actions);
  body.replaceChildren(view);
}

function mspMove(docKey, by) {
  const list = mspForm.chosen;
  const at = list.indexOf(docKey);
  const to = at + by;
  if (at < 0 || to < 0 || to >= list.length) return;
  [list[at], list[to]] = [list[to], list[at]];
  mspDrawForm();
}

async function mspSave() {
  const form = mspForm;
  const got = (await chrome.storage.local.get('manuscripts')) || {};
  const list = Array.isArray(got.manuscripts) ? got.manuscripts : [];
  const answer = saveManuscriptForm(list, {
    id: form.id, name: form.name, goal: form.goal, dailyGoal: form.dailyGoal, reminders: form.reminders, docKeys: form.chosen,
  }, newManuscriptId());
  if (answer.error) {
    form.error = answer.error;
    mspDrawForm();
    return;
  }
  await chrome.storage.local.set({ manuscripts: answer.list });
  mspShowList();
}

async function mspDelete() {
  const form = mspForm;
  const name = msCleanName(form.name);
  const sure = await window.confirm(`Delete the manuscript \u201c${name}\u201d?\n\nIts documents keep all their tracked data \u2013 they just stop appearing here.`);
  if (sure) {
    const got = (await chrome.storage.local.get('manuscripts')) || {};
    const list = (Array.isArray(got.manuscripts) ? got.manuscripts : []).filter((m) => !(msIsObject(m) && m.id === form.id));
    await chrome.storage.local.set({ manuscripts: list });
    await chrome.storage.local.remove('msCheck_' + form.id);
  }
  mspShowList();
}

function mspShowList() {
  mspForm = null;
  mspDrawList().catch((e) => console.error(e));
}

// ---- wiring ----

function mspOnClick(event) {
  const target = event.target.closest('[data-action]');
  if (!target || target.tagName === 'SELECT' || target.tagName === 'INPUT') return;
  const action = target.dataset.action;
  event.preventDefault();
  if (action === 'new') mspShowForm(null).catch((e) => console.error(e));
  else if (action === 'edit') mspShowForm(target.dataset.msId).catch((e) => console.error(e));
  else if (action === 'open') openTrackedDocument(target.dataset.docKey);
  else if (!mspForm) return;
  else if (action === 'up') mspMove(target.dataset.docKey, -1);
  else if (action === 'down') mspMove(target.dataset.docKey, 1);
  else if (action === 'unchoose') {
    mspForm.chosen = mspForm.chosen.filter((k) => k !== target.dataset.docKey);
    mspDrawForm();
  } else if (action === 'add-reminder') {
    mspForm.reminders.push({ id: makeReminderId(), time: '09:00' });
    mspDrawForm();
  } else if (action === 'remove-reminder') {
    mspForm.reminders.splice(Number(target.dataset.at), 1);
    mspDrawForm();
  } else if (action === 'save') mspSave().catch((e) => console.error(e));
  else if (action === 'cancel') mspShowList();
  else if (action === 'delete') mspDelete().catch((e) => console.error(e));
}

function mspOnInput(event) {
  const input = event.target;
  if (mspForm && input.dataset.field === 'reminder') mspForm.reminders[Number(input.dataset.at)].time = input.value;
  else if (mspForm && input.dataset.field) mspForm[input.dataset.field] = input.value;
}

function mspOnChange(event) {
  const target = event.target;
  if (target.dataset.action === 'sort') {
    mspSort = target.value;
    chrome.storage.local.set({ [MSP_SORT_KEY]: mspSort });
    mspDrawList().catch((e) => console.error(e));
  } else if (target.dataset.action === 'choose' && mspForm && target.checked) {
    mspForm.chosen.push(target.dataset.docKey);
    mspDrawForm();
  }
}

// While the panel is open, a change to the list or a document's record redraws it.
function mspOnStorageChanged(changes, area) {
  if (area !== 'local' || !mspIsOpen() || mspForm) return;
  if (!changes.manuscripts && !Object.keys(changes).some((k) => k.startsWith('tabState_'))) return;
  clearTimeout(mspRedrawTimer);
  mspRedrawTimer = setTimeout(() => mspDrawList().catch((e) => console.error(e)), MSP_REDRAW_MS);
}

function manuscriptsPanelStart() {
  const body = mspBody();
  const opener = document.getElementById('btnDocs');
  if (!body || !opener) return;
  opener.addEventListener('click', mspShowList);
  body.addEventListener('click', mspOnClick);
  body.addEventListener('input', mspOnInput);
  body.addEventListener('change', mspOnChange);
  body.addEventListener('submit', (event) => event.preventDefault());
  chrome.storage.onChanged.addListener(mspOnStorageChanged);
}
