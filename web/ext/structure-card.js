'use strict';
// The Structure card on the Plan tab: a story structure picked from four, its
// beats where the structure's source puts them, the scene the writer marks as
// each beat and how far it is from the beat's place, one reminder for a beat
// the book has passed unmarked, and a bar of the chapters with the quarters
// and the turning points.

const STRUCTURE_PICKS = Object.freeze([
  ['', 'None'], ['threeActs', 'Three acts'], ['saveTheCat', 'Save the Cat'],
  ['heroJourney', 'The Hero\u2019s Journey'], ['storyCircle', 'Story Circle'],
]);
const STRUCTURE_NO_PICK = 'Pick a structure to see where its beats fall in your book.';
const STRUCTURE_NO_SCENES = 'Your chapters come from Bird\u2019s Eye: scan your document first.';

const structureOpen = new Set(); // the beat rows the writer opened
let structureSig = null; // what the card was last drawn from

// ---- pure ----

function structurePct(share) {
  return Math.round(share * 100);
}

// Every scene with a key in the grid's chapters, in book order: {key, start,
// label}, the label the chapter's, or "<chapter>: <scene>" in a chapter of several.
function structureScenes(chapters) {
  const scenes = [];
  for (const ch of Array.isArray(chapters) ? chapters : []) {
    if (ch.doc) continue;
    const list = Array.isArray(ch.scenes) ? ch.scenes : [];
    for (const sc of list) {
      if (!sc.key) continue;
      scenes.push({ key: sc.key, start: sc.start, label: list.length > 1 ? `${ch.label}: ${sc.label}` : ch.label });
    }
  }
  return scenes;
}

// The card's heading line: against the goal while the book is shorter than it.
function structureHeading(total, goal) {
  if (goal > 0 && total < goal) {
    return `Measured against your goal of ${fmtNum(goal)} words: you\u2019re ${structurePct(total / goal)}% in.`;
  }
  return `Measured against your book\u2019s ${fmtNum(total)} words.`;
}

// The one reminder: the last beat the book is past by more than the margin,
// only while it is unmarked and the book is shorter than its goal; else null.
function structureReminder(report, total, goal) {
  if (!(goal > 0 && total < goal)) return null;
  let last = null;
  for (const beat of report.beats) if (report.progress > beat.to + STRUCTURE_MARGIN) last = beat;
  if (!last || last.marked || last.none || last.lost) return null;
  return `No scene marked as ${last.name} yet. ${report.structure.name} puts it at about ${sharePercent(last.from, last.to)} `
    + `of the book, and you\u2019re ${structurePct(report.progress)}% in.`;
}

// The beats drawn on the bar: one place each, strictly inside the book.
function structureTurningPoints(report) {
  return report.beats.filter((b) => structurePct(b.from) === structurePct(b.to) && b.from * 100 > 0.5 && b.from * 100 < 99.5)
    .map((b) => ({
      id: b.id, at: b.from, marked: Boolean(b.marked),
      title: `${b.name} ~${structurePct(b.from)}%${b.marked ? `: marked at ${structurePct(b.marked.share)}%` : ''}`,
    }));
}

// The bar's chapter segments: each chapter with words, its width in percent of the length.
function structureSegments(chapters, length) {
  return (Array.isArray(chapters) ? chapters : []).filter((ch) => !ch.doc && ch.words > 0)
    .map((ch) => ({ label: ch.label, width: Math.max(0, Math.min(100, (ch.words / length) * 100)) }));
}

// A beat row's folded state.
function beatMarkText(beat) {
  if (beat.marked) return `${beat.marked.label} \u00b7 ${structurePct(beat.marked.share)}%`;
  if (beat.none) return 'Not in my book';
  if (beat.lost) return 'Mark again';
  return 'Not marked';
}

// The line under an opened beat's select, or '' for a beat not in the book.
function beatLine(beat, structureName) {
  if (beat.marked) {
    const p = structurePct(beat.marked.share);
    if (Math.abs(beat.drift) <= STRUCTURE_MARGIN) return `At ${p}%: where ${structureName} puts it.`;
    const word = beat.from === beat.to ? 'near' : 'at';
    const d = Math.round(Math.abs(beat.drift) * 100);
    return `At ${p}%; ${structureName} has it ${word} ${sharePercent(beat.from, beat.to)} (${d} points ${beat.drift > 0 ? 'later' : 'earlier'})`;
  }
  if (beat.lost) return 'The scene you marked isn\u2019t there now: mark it again.';
  if (beat.none) return '';
  return beat.here ? `There now: ${beat.here.label}.` : 'Not written yet.';
}

// Every beat marked or set aside.
function structureAllMarked(report) {
  return report.beats.length > 0 && report.beats.every((b) => b.marked || b.none);
}

// ---- the card ----

function structEl(tag, className, text) {
  const el = document.createElement(tag);
  if (className) el.className = className;
  if (text !== undefined) el.textContent = text;
  return el;
}

function structurePlanNow() {
  return cleanStructurePlan(docValues ? docValues.structurePlan : undefined);
}

function structureSave(plan) {
  if (!docValues) return;
  docValues.structurePlan = cleanStructurePlan(plan);
  saveState();
  renderStructure();
}

function structureGoal() {
  const ms = metricsHooks.manuscript();
  return Number(bookGoalWords(metricsHooks.manuscriptStored(), ms, currentDocKey, cleanGoal(docValues.totalWordGoal) ?? 80000)) || 0;
}

// The picker stays while the card redraws under it (a writer stepping
// through it from the keyboard changes the structure at each step).
function structurePicker(plan) {
  let select = document.getElementById('selStructure');
  if (!select) {
    select = structEl('select', 'structure-pick');
    select.id = 'selStructure';
    select.setAttribute('aria-label', 'Story structure');
    for (const [id, name] of STRUCTURE_PICKS) {
      const option = structEl('option', '', name);
      option.value = id;
      select.appendChild(option);
    }
    select.addEventListener('change', () => {
      // The marks made stay whichever structure is picked.
      structureSave({ id: select.value, marks: structurePlanNow().marks });
    });
  }
  select.value = plan.id;
  return select;
}

function structureBar(report, chapters, total, goal) {
  const wrap = structEl('div', 'structure-bar-wrap');
  const bar = structEl('div', 'structure-bar');
  bar.setAttribute('role', 'img');
  const segments = structureSegments(chapters, report.length);
  const written = goal > 0 && total < goal ? `, ${structurePct(total / goal)}% of your goal written` : '';
  bar.setAttribute('aria-label', `Your ${segments.length} chapters by length, with the quarters marked${written}`);
  segments.forEach((s, i) => {
    const seg = structEl('span', `structure-seg${i % 2 ? ' alt' : ''}`);
    seg.style.width = `${s.width}%`;
    seg.title = s.label;
    bar.appendChild(seg);
  });
  for (const q of [25, 50, 75]) {
    const mark = structEl('span', 'structure-quarter');
    mark.style.left = `${q}%`;
    bar.appendChild(mark);
  }
  for (const t of structureTurningPoints(report)) {
    const point = structEl('span', `structure-point${t.marked ? ' marked' : ''}`);
    point.style.left = `${t.at * 100}%`;
    point.title = t.title;
    bar.appendChild(point);
  }
  wrap.appendChild(bar);
  const scale = structEl('div', 'structure-scale');
  for (const s of ['0%', '25%', '50%', '75%', '100%']) scale.appendChild(structEl('span', '', s));
  wrap.appendChild(scale);
  return wrap;
}

function structureBeatRow(beat, report, scenes, plan) {
  const { el, head, body: row } = notebookFold('structure-beat', `beat:${beat.id}`, structureOpen);
  el.dataset.beat = beat.id;
  head.append(structEl('span', 'structure-beat-name', `${beat.name} ~${sharePercent(beat.from, beat.to)}`),
    structEl('span', 'structure-beat-mark', beatMarkText(beat)));
  const select = structEl('select', 'structure-beat-pick');
  select.setAttribute('aria-label', `Scene for ${beat.name}`);
  select.dataset.focus = `beat:${beat.id}`;
  const options = [['', 'Not marked'], ['none', 'Not in my book'],
    ...scenes.map((s) => [s.key, `${s.label} (${structurePct(s.start / report.length)}%)`])];
  for (const [value, text] of options) {
    const option = structEl('option', '', text);
    option.value = value;
    select.appendChild(option);
  }
  const mark = Object.hasOwn(plan.marks, beat.id) ? plan.marks[beat.id] : '';
  select.value = beat.lost ? '' : mark;
  select.addEventListener('change', () => {
    const marks = { ...structurePlanNow().marks };
    if (select.value === '') delete marks[beat.id];
    else marks[beat.id] = select.value;
    structureSave({ id: structurePlanNow().id, marks });
  });
  row.appendChild(select);
  const line = beatLine(beat, report.structure.name);
  if (line) row.appendChild(structEl('p', 'structure-beat-line', line));
  return el;
}

function structureBody() {
  const box = document.getElementById('structureBox');
  if (!box) return null;
  let body = document.getElementById('structureBody');
  if (!body) {
    for (const old of box.querySelectorAll(':scope > .empty-note')) old.remove();
    body = structEl('div', 'structure-body');
    body.id = 'structureBody';
    box.append(structurePicker(structurePlanNow()), body);
  }
  return body;
}

function renderStructure() {
  const body = structureBody();
  if (!body) return;
  const plan = structurePlanNow();
  structurePicker(plan);
  if (!popupLoaded()) {
    body.replaceChildren(structEl('p', 'empty-note', STRUCTURE_NO_PICK));
    structureSig = null;
    return;
  }
  const total = totalAsNumber(shownTotal) || 0;
  const chapters = gridChapters(proseBookParts(), total, textForKeys());
  const scenes = structureScenes(chapters);
  const goal = structureGoal();
  const sig = JSON.stringify([plan, scenes, chapters.map((c) => [c.label, c.words]), total, goal]);
  if (sig === structureSig && body.childElementCount > 0) return;
  structureSig = sig;
  const shown = [];
  const report = plan.id ? structureReport(plan.id, scenes, total, goal, plan.marks) : null;
  if (!report) {
    shown.push(structEl('p', 'empty-note', STRUCTURE_NO_PICK));
  } else if (scenes.length === 0 || total <= 0) {
    shown.push(structEl('p', 'empty-note', STRUCTURE_NO_SCENES));
  } else {
    if (structureAllMarked(report)) noteMaxStat('beatsAll', 1);
    shown.push(structEl('p', 'structure-heading', structureHeading(total, goal)),
      structEl('p', 'structure-source', report.structure.source), structureBar(report, chapters, total, goal));
    const reminder = structureReminder(report, total, goal);
    if (reminder) shown.push(structEl('p', 'structure-reminder', reminder));
    const beats = structEl('div', 'structure-beats');
    for (const beat of report.beats) beats.appendChild(structureBeatRow(beat, report, scenes, plan));
    shown.push(beats);
  }
  notebookReplace(body, shown);
}
