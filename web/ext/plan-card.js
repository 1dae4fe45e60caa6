'use strict';
// Your plan on the page: the plan of the shown document, the book's scenes as
// the plan sees them, what the book says against each planned scene, every
// change saved through setPlan, the Plan card and the Write tab's "Your
// scenes" card with their tick rows.

let planReportMemo = null; // {text, sig, report}
// The badge statistics as last noted here: each is noted again only when it
// grows, since noting one weighs every badge and the card draws at every count.
const planNoted = { maxPlanned: 0, maxPlanWritten: 0 };

function planNoteStat(counter, value) {
  if (!(value > planNoted[counter])) return;
  planNoted[counter] = value;
  noteMaxStat(counter, value);
}

// ---- the plan and the book ----

function planNow() {
  return cleanPlan(popupLoaded() ? docValues.storyPlan : null);
}

// The written scenes of the shown document, from Bird's Eye's chapters.
function planWritten() {
  if (!popupLoaded()) return [];
  return planWrittenFrom(gridChapters(proseBookParts(), totalAsNumber(shownTotal) || 0, textForKeys()));
}

function planPlural(n, one, many) {
  return `${fmtNum(n)} ${n === 1 ? one : many}`;
}

// Whose head each written scene is in: the character matrix's ★ for its
// column (the column over the same words, else by the scene's title or
// label, or the chapter for a chapter of one scene). key → name.
function planHeads(written) {
  const data = typeof getMatrixData === 'function' ? getMatrixData() : null;
  if (!data || typeof povByColumn !== 'function') return {};
  const povs = povByColumn(data, shownCharacters());
  const labels = Array.isArray(data.segmentLabels) ? data.segmentLabels : [];
  const ranges = Array.isArray(data.segmentRanges) ? data.segmentRanges : [];
  const heads = {};
  for (const w of written) {
    let i = ranges.findIndex((r) => r && r.start === w.start && r.end === w.end);
    for (const name of [w.title, w.label, w.chapter]) if (i < 0) i = labels.indexOf(name);
    if (i >= 0 && povs[i]) heads[w.key] = povs[i].name;
  }
  return heads;
}

// A planned character's pattern as the matrix matches them (without the
// global flag, so a test starts from the beginning each time).
function planNamePattern(name) {
  const own = trackPattern(name);
  return new RegExp(own.source, own.flags.replace('g', ''));
}

// The picked structure with each beat's place, or null.
function planStructure(plan) {
  const id = plan && typeof plan === 'object' ? plan.id : '';
  const structure = STRUCTURES.find((s) => s.id === id);
  if (!structure) return null;
  return {
    name: structure.name,
    beats: structure.beats.map((beat) => {
      const place = beatPlace(structure, beat);
      return { id: beat.id, name: beat.name, from: place.from, to: place.to, placeText: sharePercent(place.from, place.to) };
    }),
  };
}

// What the book says, for planSceneSays: the checks' text when it is read.
function planFacts(written, text, heads) {
  const values = docValues || {};
  const facts = {
    head: (w) => heads[w.key] || null,
    structure: planStructure(values.structurePlan),
    bookWords: totalAsNumber(shownTotal) || 0,
    goal: Number(values.totalWordGoal) || 0,
  };
  if (text === null || written.length === 0) return facts;
  const ranges = new Map(written.map((w) => [w.key, proseCharRange(text, { start: w.start, end: w.end })]));
  const details = values.placeDetails || {};
  const tracked = Array.isArray(values.trackedPlaces) ? values.trackedPlaces : [];
  facts.places = (w, planned) => {
    const [found] = placesByPart(text, [...tracked, planned], [ranges.get(w.key)], { also: details.also, inside: details.inside });
    return found ? found.counts : {};
  };
  facts.named = (name, w) => {
    const r = ranges.get(w.key);
    return planNamePattern(name).test(text.slice(r.start, r.end));
  };
  const clock = storyClock(text, written.map((w) => ranges.get(w.key)));
  if (clock.scenes.some((s) => s.phrases.length > 0)) {
    const at = new Map(written.map((w, i) => [w.key, clock.scenes[i]]));
    facts.clock = { day: (w) => at.get(w.key) || null };
  }
  return facts;
}

// The plan against the book, kept while the text, the plan and what it is
// checked by stay the same.
function planReport() {
  const plan = planNow();
  const written = planWritten();
  const text = textForKeys();
  const values = docValues || {};
  const heads = planHeads(written);
  const sig = JSON.stringify([plan, written, heads, values.structurePlan, values.trackedPlaces, values.placeDetails,
    values.totalWordGoal, values.characterLinks, shownTotal]);
  if (planReportMemo && planReportMemo.text === text && planReportMemo.sig === sig) return planReportMemo.report;
  const report = planReportFrom(plan, written, planFacts(written, text, heads));
  planReportMemo = { text, sig, report };
  return report;
}

function planSceneRows() {
  return planSceneRowsFrom(planNow(), planWritten());
}

// ---- changing the plan ----

function setPlan(plan, keepView) {
  if (!popupLoaded()) return;
  const clean = cleanPlan(plan);
  planNoteStat('maxPlanned', clean.scenes.length);
  docValues.storyPlan = clean;
  saveState();
  renderPlanCard();
  renderSceneList();
  if (!keepView) renderPlanView();
}

function setSceneDone(id, on) {
  const plan = planNow();
  const scene = plan.scenes.find((s) => s.id === id);
  if (!scene) return;
  if (on) scene.done = true;
  else delete scene.done;
  setPlan(plan);
}

// ---- tick rows ----

function planMake(tag, className, text) {
  const el = document.createElement(tag);
  if (className) el.className = className;
  if (text !== undefined) el.textContent = text;
  return el;
}

function planButton(text, onClick, className = 'link-btn') {
  const button = planMake('button', className, text);
  button.type = 'button';
  button.addEventListener('click', onClick);
  return button;
}

function sceneTickRow(row) {
  const line = planMake('label', 'scene-tick');
  const box = document.createElement('input');
  box.type = 'checkbox';
  box.dataset.planTick = row.id;
  box.setAttribute('aria-label', row.title);
  if (row.matched && !row.ticked) {
    box.checked = true;
    box.disabled = true;
    line.title = 'Written: found in your book';
  } else {
    box.checked = row.ticked;
    box.addEventListener('change', () => setSceneDone(row.id, box.checked));
  }
  line.append(box, planMake('span', 'scene-tick-title', row.title));
  const words = sceneWordsText(row);
  if (words !== '') line.append(planMake('span', 'scene-tick-words', words));
  return line;
}

// Opens the plan view from the Write tab's card or the Plan card.
function planOpenFromCard() {
  openPlanView();
}

// ---- the cards ----

function renderPlanCard() {
  const body = document.getElementById('planCardBody');
  if (!body) return;
  const nodes = [];
  const report = popupLoaded() ? planReport() : null;
  if (!report || report.total === 0) {
    nodes.push(planMake('p', 'empty-note', 'No plan yet: open it to add your scenes, or load an outline.'));
  } else {
    const rows = planSceneRows();
    const done = rows.filter((r) => r.done).length;
    const off = report.rows.filter((r) => r.says.length > 0).length;
    let line = `${fmtNum(done)} of ${planPlural(report.total, 'planned scene', 'planned scenes')} done`;
    if (off > 0) line += ` \u00b7 ${fmtNum(off)} off the plan`;
    if (report.unplanned.length > 0) line += ` \u00b7 ${fmtNum(report.unplanned.length)} not in the plan`;
    const summary = planMake('p', 'plan-card-line', line);
    summary.id = 'planCardLine';
    nodes.push(summary);
    const list = planMake('div', 'scene-ticks');
    list.append(...sceneTickWindow(rows).map(sceneTickRow));
    nodes.push(list);
    planNoteStat('maxPlanWritten', report.matched);
  }
  nodes.push(planButton('Open the plan', planOpenFromCard, 'quiet-btn'));
  body.replaceChildren(...nodes);
}

function renderSceneList() {
  const body = document.getElementById('sceneListBody');
  if (!body) return;
  const rows = popupLoaded() ? planSceneRows() : [];
  if (rows.length === 0) {
    body.replaceChildren(planMake('p', 'empty-note', 'No scenes planned yet.'), planButton('Plan your scenes', planOpenFromCard, 'quiet-btn'));
    return;
  }
  const list = planMake('div', 'scene-ticks');
  list.append(...sceneTickWindow(rows).map(sceneTickRow));
  const done = rows.filter((r) => r.done).length;
  const summary = planMake('p', 'scene-list-line', `${fmtNum(done)} of ${fmtNum(rows.length)} done`);
  summary.id = 'sceneListLine';
  body.replaceChildren(list, summary,
    planButton('All scenes', planOpenFromCard, 'quiet-btn'));
}

function planRedrawCards() {
  renderPlanCard();
  renderSceneList();
  renderPlanView();
}

function planCardsStart() {
  const draw = docLoadHooks.draw;
  docLoadHooks.draw = () => {
    draw();
    planRedrawCards();
  };
  const drawn = metricsHooks.drawn;
  metricsHooks.drawn = (numbers) => {
    drawn(numbers);
    renderPlanCard();
    renderSceneList();
  };
  document.getElementById('btnPlan').addEventListener('click', renderPlanCard);
  planViewStart();
  planRedrawCards();
}
