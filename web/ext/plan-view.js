'use strict';
// The plan view over the whole panel: the planned scenes as cards with what
// the book says against them, their fields, the written scenes not in the
// plan, the add box, and the outline downloaded and loaded back.

const PLAN_FILE_CHARS = 500000;
const PLAN_UNKNOWN_SHOWN = 20;
const PLAN_SAMPLE_OUTLINE = [
  '## Chapter 1',
  'Scene: The harbour fire',
  'POV: Ada \u00b7 Place: the harbour \u00b7 Day: 1 \u00b7 Words: 2,000',
  'Characters: Ada, Bram',
  'Smoke over the water; Bram runs for the bell.',
].join('\n');
const PLAN_FIELD_TEXTS = Object.freeze({ title: 'Title', chapter: 'Chapter', pov: 'Point of view', place: 'Place', day: 'Day', words: 'Words', chars: 'Characters', beat: 'Beat', match: 'Written as', notes: 'Notes' });

const planOpenCards = new Set(); // planned scenes whose card is open in the view
let planViewReturn = null; // what had the focus before the view opened
let planOutlineSay = []; // the outline's last message, line by line

function planViewEl() {
  return document.getElementById('planView');
}

function planViewShown() {
  const view = planViewEl();
  return Boolean(view) && !view.hidden;
}

// ---- changes from the view ----

function planChange(change, keepView) {
  const plan = planNow();
  if (change(plan) === false) return;
  setPlan(plan, keepView);
}

function planSceneOf(plan, id) {
  return plan.scenes.find((s) => s.id === id) || null;
}

// A field's typed value into the planned scene.
function planTakeField(id, field, value) {
  planChange((plan) => {
    const scene = planSceneOf(plan, id);
    if (!scene) return false;
    if (field === 'title') {
      if (value.trim() === '') return false; // an emptied title keeps the old one
      scene.title = value;
    } else if (field === 'day' || field === 'words') {
      scene[field] = value.trim() === '' ? null : planWhole(Number(value));
    } else if (field === 'chars') {
      scene.chars = value.split(',');
    } else if (field === 'match') {
      if (value === '') delete plan.match[id];
      else plan.match[id] = value;
    } else {
      scene[field] = value;
    }
    return true;
  }, true);
}

function planUseBooks(id, say) {
  planChange((plan) => {
    const scene = planSceneOf(plan, id);
    if (!scene || say.fix === undefined) return false;
    scene[say.field] = say.fix;
    return true;
  });
}

function planMove(id, by) {
  planChange((plan) => {
    const i = plan.scenes.findIndex((s) => s.id === id);
    const j = i + by;
    if (i < 0 || j < 0 || j >= plan.scenes.length) return false;
    [plan.scenes[i], plan.scenes[j]] = [plan.scenes[j], plan.scenes[i]];
    return true;
  });
}

function planRemove(id) {
  planOpenCards.delete(id);
  planChange((plan) => {
    plan.scenes = plan.scenes.filter((s) => s.id !== id);
    delete plan.match[id];
  });
}

// A written scene into the plan, after the last planned scene matched to a
// scene before it in the book, matched to it by hand.
function planAddWritten(w) {
  const written = planWritten();
  const at = (key) => written.findIndex((s) => s.key === key);
  planChange((plan) => {
    const { byPlan } = matchPlan(plan.scenes, written, plan.match);
    let after = -1;
    plan.scenes.forEach((p, i) => {
      if (byPlan[p.id] && at(byPlan[p.id]) < at(w.key)) after = i;
    });
    const scene = cleanPlanScene({ title: w.title, chapter: w.chapter, words: Math.round(w.words) });
    plan.scenes.splice(after + 1, 0, scene);
    plan.match[scene.id] = w.key;
  });
}

function planAddTyped(input) {
  const title = input.value.trim();
  if (title === '') return;
  planChange((plan) => {
    const last = plan.scenes[plan.scenes.length - 1];
    const scene = cleanPlanScene({ title, chapter: last ? last.chapter : '' });
    plan.scenes.push(scene);
    planOpenCards.add(scene.id);
  });
  const again = document.getElementById('txtPlanAdd');
  if (again) again.focus();
}

// ---- the outline, in and out ----

function planOutlineTell(lines) {
  planOutlineSay = lines;
  const line = document.getElementById('planOutlineStatus');
  if (!line) return;
  line.textContent = lines.join('\n');
}

function planDownloadOutline() {
  if (!popupLoaded()) return Promise.resolve();
  return saveAndSay(planOutlineFileName(docValues.docTitle), planOutlineText(planNow()), 'text/plain',
    (text) => planOutlineTell(text === '' ? [] : [text]), 'Saved. Edit it in any word processor, then load it back here.');
}

// The loaded scenes into the plan: one whose title keys as a planned one's
// replaces it, keeping its id; the others go at the end.
function planMergeLoaded(plan, loaded) {
  for (const scene of loaded) {
    const key = planKey(scene.title);
    const i = plan.scenes.findIndex((s) => planKey(s.title) === key);
    if (i >= 0) plan.scenes[i] = { ...scene, id: plan.scenes[i].id };
    else plan.scenes.push(scene);
  }
}

function planLoadOutline() {
  const box = document.getElementById('txtPlanOutline');
  if (!box || box.value.trim() === '' || !popupLoaded()) return;
  const read = parseOutline(box.value);
  box.value = '';
  const count = planPlural(read.scenes.length, 'scene', 'scenes');
  const lines = read.unknown.length === 0
    ? [`${count} read.`]
    : [`${count} read; ${planPlural(read.unknown.length, 'line', 'lines')} not recognised:`,
      ...read.unknown.slice(0, PLAN_UNKNOWN_SHOWN).map((u) => `Line ${u.n}: ${u.line}`)];
  planOutlineSay = lines;
  planChange((plan) => planMergeLoaded(plan, read.scenes));
  planOutlineTell(lines);
}

// A text or Markdown file's first characters into the box; a file that is
// not UTF-8 text changes nothing.
async function planReadFile(file) {
  const bytes = new Uint8Array(await file.slice(0, PLAN_FILE_CHARS * 4).arrayBuffer());
  let text;
  try {
    text = new TextDecoder('utf-8', { fatal: true }).decode(bytes, { stream: true });
  } catch {
    text = null;
  }
  if (text === null || text.includes('\u0000')) {
    planOutlineTell([`${file.name} isn\u2019t a text file, so nothing was loaded.`]);
    return;
  }
  const box = document.getElementById('txtPlanOutline');
  if (box) box.value = Array.from(text).slice(0, PLAN_FILE_CHARS).join('');
  planOutlineTell([]);
}

// ---- drawing the view ----

function planLabelled(text, control) {
  const label = planMake('label', 'plan-field');
  label.append(planMake('span', 'plan-field-name', text), control);
  return label;
}

function planInput(id, field, value, type = 'text') {
  const input = document.createElement(type === 'textarea' ? 'textarea' : 'input');
  if (type !== 'textarea') input.type = type;
  if (type === 'number') input.min = '1';
  input.value = value === null || value === undefined ? '' : String(value);
  input.dataset.planField = field;
  input.dataset.planId = id;
  input.addEventListener('input', () => planTakeField(id, field, input.value));
  input.addEventListener('change', () => setTimeout(renderPlanView, 0));
  return input;
}

function planSelect(id, field, options, value) {
  const select = document.createElement('select');
  for (const [v, text] of options) {
    const option = planMake('option', '', text);
    option.value = v;
    select.append(option);
  }
  select.value = value;
  select.dataset.planField = field;
  select.dataset.planId = id;
  select.addEventListener('change', () => {
    planTakeField(id, field, select.value);
    renderPlanView();
  });
  return select;
}

function planSuggestions(listId, names) {
  const list = document.createElement('datalist');
  list.id = listId;
  for (const name of names) {
    const option = document.createElement('option');
    option.value = name;
    list.append(option);
  }
  return list;
}

function planFields(p, row, report, plan) {
  const values = docValues || {};
  const fields = planMake('div', 'plan-fields');
  const pov = planInput(p.id, 'pov', p.pov);
  pov.setAttribute('list', 'planPovNames');
  const place = planInput(p.id, 'place', p.place);
  place.setAttribute('list', 'planPlaceNames');
  const structure = planStructure(values.structurePlan);
  const beats = [['', 'None'], ...(structure ? structure.beats.map((b) => [b.name, b.name]) : [])];
  if (p.beat !== '' && !beats.some(([v]) => v === p.beat)) beats.push([p.beat, p.beat]);
  const hand = Object.hasOwn(plan.match, p.id) ? plan.match[p.id] : '';
  const written = [
    ['', row.written ? 'By its heading' : 'Not written yet'],
    ['none', 'Not written yet (don\u2019t match)'],
    ...report.written.map((w) => [w.key, w.label]),
  ];
  fields.append(
    planLabelled(PLAN_FIELD_TEXTS.title, planInput(p.id, 'title', p.title)),
    planLabelled(PLAN_FIELD_TEXTS.chapter, planInput(p.id, 'chapter', p.chapter)),
    planLabelled(PLAN_FIELD_TEXTS.pov, pov),
    planLabelled(PLAN_FIELD_TEXTS.place, place),
    planLabelled(PLAN_FIELD_TEXTS.day, planInput(p.id, 'day', p.day, 'number')),
    planLabelled(PLAN_FIELD_TEXTS.words, planInput(p.id, 'words', p.words, 'number')),
    planLabelled(PLAN_FIELD_TEXTS.chars, planInput(p.id, 'chars', p.chars.join(', '))),
    planLabelled(PLAN_FIELD_TEXTS.beat, planSelect(p.id, 'beat', beats, p.beat)),
    planLabelled(PLAN_FIELD_TEXTS.match, planSelect(p.id, 'match', written, written.some(([v]) => v === hand) ? hand : '')),
    planLabelled(PLAN_FIELD_TEXTS.notes, planInput(p.id, 'notes', p.notes, 'textarea')),
  );
  return fields;
}

function planStateText(row, tick) {
  if (row.says.length > 0) return `\u26a0 ${fmtNum(row.says.length)} off`;
  if (row.written) return '\u2713 Written';
  if (tick && tick.done) return '\u2713 Done';
  return 'Not written yet';
}

function planSceneCard(row, i, tick, report, plan) {
  const p = row.plan;
  const card = planMake('li', 'plan-scene');
  const open = planOpenCards.has(p.id);
  const head = planMake('div', 'plan-scene-head');
  head.append(planMake('span', 'plan-scene-number', `${i + 1}.`), sceneTickRow(tick));
  const toggle = planButton(p.title, () => {
    if (planOpenCards.has(p.id)) planOpenCards.delete(p.id);
    else planOpenCards.add(p.id);
    renderPlanView();
  }, 'plan-scene-toggle');
  toggle.setAttribute('aria-expanded', String(open));
  toggle.dataset.planField = 'toggle';
  toggle.dataset.planId = p.id;
  head.append(toggle);
  const facts = [p.chapter, sceneWordsText(tick), planStateText(row, tick)].filter((t) => t !== '');
  head.append(planMake('span', 'plan-scene-facts', facts.join(' \u00b7 ')));
  card.append(head);
  if (!open) return card;
  for (const say of row.says) {
    const line = planMake('p', 'plan-off', say.text);
    if (say.fix !== undefined) {
      const use = planButton('Use the book\u2019s', () => planUseBooks(p.id, say));
      use.dataset.planField = `use-${say.field}`;
      use.dataset.planId = p.id;
      line.append(' ', use);
    }
    card.append(line);
  }
  card.append(planFields(p, row, report, plan));
  const moves = planMake('div', 'plan-scene-moves');
  moves.append(
    planButton('Move up', () => planMove(p.id, -1)),
    planButton('Move down', () => planMove(p.id, 1)),
    planButton('Remove', () => planRemove(p.id)),
  );
  card.append(moves);
  return card;
}

function planOutlinePart() {
  const part = planMake('details', 'plan-outline');
  part.id = 'planOutlinePart';
  part.append(planMake('summary', '', 'An outline, in and out'), planMake('pre', 'plan-sample', PLAN_SAMPLE_OUTLINE));
  part.append(planButton('Download the outline', () => planDownloadOutline(), 'quiet-btn'));
  const box = document.createElement('textarea');
  box.id = 'txtPlanOutline';
  box.className = 'plan-outline-box';
  box.setAttribute('aria-label', 'Outline to load');
  const file = document.createElement('input');
  file.type = 'file';
  file.accept = '.txt,.md,.markdown,text/plain,text/markdown';
  file.hidden = true;
  file.id = 'filePlanOutline';
  file.addEventListener('change', () => {
    if (file.files && file.files[0]) planReadFile(file.files[0]).catch((e) => planOutlineTell([String(e)]));
    file.value = '';
  });
  const status = planMake('p', 'plan-outline-status');
  status.id = 'planOutlineStatus';
  status.setAttribute('role', 'status');
  status.textContent = planOutlineSay.join('\n');
  part.append(box, planButton('Load this outline', planLoadOutline, 'quiet-btn'), planButton('Or a text file\u2026', () => file.click()), file, status);
  return part;
}

// Where the focus was, to put it back after the view is drawn again.
function planFocusNow() {
  const el = document.activeElement;
  const view = planViewEl();
  if (!el || !view || !view.contains(el)) return null;
  const at = { id: el.id || null, field: el.dataset.planField || null, plan: el.dataset.planId || null, tick: el.dataset.planTick || null };
  if (typeof el.selectionStart === 'number') {
    try {
      at.selection = [el.selectionStart, el.selectionEnd];
    } catch {
      at.selection = null;
    }
  }
  return at;
}

function planFocusBack(at) {
  if (!at) return;
  const view = planViewEl();
  let el = null;
  if (at.id) el = document.getElementById(at.id);
  else if (at.field) el = view.querySelector(`[data-plan-field="${CSS.escape(at.field)}"][data-plan-id="${CSS.escape(at.plan)}"]`);
  else if (at.tick) el = view.querySelector(`[data-plan-tick="${CSS.escape(at.tick)}"]`);
  if (!el) return;
  el.focus({ preventScroll: true });
  if (at.selection && typeof el.setSelectionRange === 'function') {
    try {
      el.setSelectionRange(at.selection[0], at.selection[1]);
    } catch {
      // a number field keeps no selection
    }
  }
}

function renderPlanView() {
  const view = planViewEl();
  if (!view || view.hidden) return;
  const focus = planFocusNow();
  const outlineOpen = document.getElementById('planOutlinePart')?.open === true;
  const typed = document.getElementById('txtPlanOutline')?.value || '';
  const adding = document.getElementById('txtPlanAdd')?.value || '';
  const plan = planNow();
  const report = popupLoaded() ? planReport() : planReportFrom(plan, [], {});
  const ticks = planSceneRowsFrom(plan, report.written);
  const done = ticks.filter((t) => t.done).length;

  const head = planMake('div', 'plan-view-head');
  head.append(planMake('h2', 'plan-view-title', 'Your plan'), planButton('Close', closePlanView, 'quiet-btn'));
  const lead = report.total > 0 ? `${fmtNum(done)} of ${planPlural(report.total, 'planned scene', 'planned scenes')} done.` : 'Plan your scenes: only the title is needed.';
  const nodes = [head, planMake('p', 'plan-view-lead', `${lead} Whose head, where, which day and who\u2019s in it are checked against what the book says (no AI reads it); your notes are kept, never checked.`)];

  if (report.unplanned.length > 0) {
    const part = planMake('section', 'plan-unplanned');
    part.append(planMake('h3', '', `Written, not in the plan (${fmtNum(report.unplanned.length)})`));
    const list = planMake('ul', 'plan-unplanned-list');
    for (const w of report.unplanned) {
      const item = planMake('li', '', `${w.label} \u2013 ${planPlural(Math.round(w.words), 'word', 'words')} `);
      item.append(planButton('Add to the plan', () => planAddWritten(w)));
      list.append(item);
    }
    part.append(list);
    nodes.push(part);
  }

  const cards = planMake('ol', 'plan-scenes');
  report.rows.forEach((row, i) => cards.append(planSceneCard(row, i, ticks[i], report, plan)));
  nodes.push(cards);

  const add = planMake('div', 'plan-add');
  const input = document.createElement('input');
  input.type = 'text';
  input.id = 'txtPlanAdd';
  input.placeholder = 'A scene\u2019s title: The harbour fire';
  input.setAttribute('aria-label', 'A new scene\u2019s title');
  input.value = adding;
  input.addEventListener('keydown', (e) => {
    if (e.key === 'Enter') planAddTyped(input);
  });
  add.append(input, planButton('Add', () => planAddTyped(input), 'quiet-btn'));
  nodes.push(add);

  const outline = planOutlinePart();
  outline.open = outlineOpen;
  outline.querySelector('#txtPlanOutline').value = typed;
  nodes.push(outline);
  const values = docValues || {};
  nodes.push(planSuggestions('planPovNames', Array.isArray(values.trackedCharacters) ? values.trackedCharacters : []));
  nodes.push(planSuggestions('planPlaceNames', Array.isArray(values.trackedPlaces) ? values.trackedPlaces : []));
  view.replaceChildren(...nodes);
  planFocusBack(focus);
}

function openPlanView() {
  const view = planViewEl();
  if (!view) return;
  if (view.hidden) planViewReturn = document.activeElement;
  view.hidden = false;
  renderPlanView();
  const close = [...view.querySelectorAll('button')].find((b) => b.textContent === 'Close');
  if (close && !view.contains(document.activeElement)) close.focus();
}

function closePlanView() {
  const view = planViewEl();
  if (!view || view.hidden) return;
  view.hidden = true;
  view.replaceChildren();
  const back = planViewReturn && planViewReturn.isConnected ? planViewReturn : document.getElementById('btnPlan');
  planViewReturn = null;
  if (back) back.focus();
}

function planViewStart() {
  const view = planViewEl();
  if (!view) return;
  view.addEventListener('keydown', (e) => {
    if (e.key !== 'Escape') return;
    e.preventDefault();
    closePlanView();
  });
}
