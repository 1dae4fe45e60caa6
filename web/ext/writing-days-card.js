'use strict';
// Writing days on the page: the shown document's scene days and scene log
// loaded once per document and noted after reads and grid draws, a scene's
// day for the grid, and the Edit tab's Writing days card.

let sceneDaysHere = null; // {doc, days} once loaded
let sceneLogHere = null; // {doc, log} once loaded
let writingDaysLoading = null; // {doc, promise}
let daysPicked = null; // the calendar day opened
let daysSince = 7; // how far back "What changed since" looks

function writingDaysToday() {
  return todayNow();
}

// Loads the shown document's scene days (stored at once when it has none)
// and scene log; the grid and the card are drawn again when they arrive.
function writingDaysLoad() {
  const doc = currentDocKey;
  if (!doc) return Promise.resolve(false);
  if (sceneDaysHere && sceneDaysHere.doc === doc && sceneLogHere && sceneLogHere.doc === doc) return Promise.resolve(true);
  if (writingDaysLoading && writingDaysLoading.doc === doc) return writingDaysLoading.promise;
  const daysKey = 'sceneDays_' + doc;
  const logKey = 'sceneLog_' + doc;
  const promise = chrome.storage.local.get([daysKey, logKey]).then(async (got) => {
    if (doc !== currentDocKey) return false;
    const today = writingDaysToday();
    const days = cleanSceneDays(got[daysKey], today);
    if (!got[daysKey]) await chrome.storage.local.set({ [daysKey]: days });
    const stored = got[logKey] && typeof got[logKey] === 'object' ? got[logKey] : {};
    sceneDaysHere = { doc, days };
    sceneLogHere = { doc, log: cleanSceneLog(stored.d) };
    daysPicked = null;
    if (currentMode === 'edit' && !onPlanTab) {
      proseCallIf('renderEditGrid');
      renderWritingDays();
    }
    return true;
  }).finally(() => {
    if (writingDaysLoading && writingDaysLoading.promise === promise) writingDaysLoading = null;
  });
  writingDaysLoading = { doc, promise };
  return promise;
}

// The grid's chapters of the checks' text, when it is read and the grid fits it.
function writingDaysChapters() {
  const text = textForKeys();
  if (text === null) return null;
  const chapters = gridChapters(proseBookParts(), totalAsNumber(shownTotal) || 0, text);
  return placesFitText(text, gridPlaces(chapters)) ? chapters : null;
}

// Notes the scenes worked on today and on the last day (chapters: the grid's,
// else made from the checks' text).
function noteSceneDays(chapters) {
  const doc = currentDocKey;
  const worked = todayWorkedHere();
  const list = chapters || writingDaysChapters();
  if (!worked || !list || textForKeys() === null) return false;
  if (!sceneDaysHere || sceneDaysHere.doc !== doc) {
    writingDaysLoad().then((ok) => ok && noteSceneDays(chapters));
    return false;
  }
  const { days, changed } = sceneDaysNoted(sceneDaysHere.days, list, worked, writingDaysToday(), lastWorkedDay());
  if (!changed) return false;
  sceneDaysHere = { doc, days };
  chrome.storage.local.set({ ['sceneDays_' + doc]: days });
  return true;
}

function sceneDayOf(key) {
  return sceneDaysHere && sceneDaysHere.doc === currentDocKey ? sceneDayIn(sceneDaysHere.days, key) : null;
}

function sceneDayText(key) {
  return sceneDayLine(sceneDayOf(key), writingDaysToday(), UI_LOCALE);
}

// The grid's note on the scenes untouched longest, '' until the scene days are loaded.
function gridUntouchedNote(chapters) {
  const here = sceneDaysHere && sceneDaysHere.doc === currentDocKey ? sceneDaysHere.days : null;
  return here ? untouchedNote(chapters, here, writingDaysToday(), UI_LOCALE) : '';
}

// Keeps today's list of scenes with their words; the card drawn when it changed.
function noteSceneLog(chapters) {
  const doc = currentDocKey;
  const list = chapters || writingDaysChapters();
  if (!list || textForKeys() === null) return false;
  if (!sceneLogHere || sceneLogHere.doc !== doc) {
    writingDaysLoad().then((ok) => ok && noteSceneLog(chapters));
    return false;
  }
  const { log, changed } = sceneLogWith(sceneLogHere.log, writingDaysToday(), sceneListToday(list));
  if (!changed) return false;
  sceneLogHere = { doc, log };
  chrome.storage.local.set({ ['sceneLog_' + doc]: { d: log } });
  renderWritingDays();
  return true;
}

// After a read of the shown document: the scene days and the day's list.
function writingDaysAfterRead() {
  const chapters = writingDaysChapters();
  if (!chapters) return;
  noteSceneDays(chapters);
  if (currentMode === 'edit' && !onPlanTab) noteSceneLog(chapters);
}

// When the cards are recomputed: the document's records loaded, and the
// card drawn on the Edit tab when it has not been drawn for this document
// (a log loaded on the Write tab shows when the Edit tab opens; a card
// already drawn keeps its focus).
function writingDaysShown() {
  if (!currentDocKey || currentMode !== 'edit' || onPlanTab) return;
  const area = document.getElementById('writingDaysResults');
  if (area && area.dataset.doc === currentDocKey) return;
  writingDaysLoad().then((ok) => {
    if (ok && currentMode === 'edit' && !onPlanTab) renderWritingDays();
  }, (e) => console.error(e));
}

// ---- the card ----

function writingDaysEl(tag, className, text) {
  const el = document.createElement(tag);
  if (className) el.className = className;
  if (text !== undefined) el.textContent = text;
  return el;
}

function writingDaysCalendarEl(log, growth, today) {
  const kept = Object.keys(log).sort();
  const first = kept[0];
  const grid = writingDaysEl('div', 'wd-calendar');
  grid.setAttribute('role', 'group');
  grid.setAttribute('aria-label', 'The last five weeks');
  for (const name of WRITING_DAYS_HEADER) grid.append(writingDaysEl('span', 'wd-head', name));
  for (const day of writingDaysCalendar(today)) {
    const date = String(utilDayParts(day)[2]);
    const grew = growth[day];
    if (grew) {
      const words = grew.reduce((sum, s) => sum + s.by, 0);
      const button = writingDaysEl('button', `wd-day wd-grew wd-${writingDayShade(words)}`, date);
      button.type = 'button';
      button.dataset.day = day;
      button.setAttribute('aria-label',
        `${writingDayLong(day, UI_LOCALE)}: ${todayPlural(grew.length, 'scene', 'scenes')} grew, ${fmtNum(words)} words`);
      button.setAttribute('aria-pressed', String(daysPicked === day));
      button.addEventListener('click', () => {
        daysPicked = daysPicked === day ? null : day;
        renderWritingDays(`.wd-day[data-day="${day}"]`);
      });
      grid.append(button);
    } else {
      const cell = writingDaysEl('span', 'wd-day', date);
      cell.title = writingDayLong(day, UI_LOCALE) + (first && day < first ? ': before Quillbrook kept track' : '');
      grid.append(cell);
    }
  }
  return grid;
}

function writingDaysOpened(growth) {
  const box = writingDaysEl('div', 'wd-opened');
  const grew = daysPicked ? growth[daysPicked] : null;
  if (!grew) {
    box.append(writingDaysEl('p', 'wd-note', 'A green day is a day scenes grew; click one to see which.'));
    return box;
  }
  box.append(writingDaysEl('p', 'wd-written', `Written on ${writingDayLong(daysPicked, UI_LOCALE)}`));
  const list = writingDaysEl('ul', 'wd-list');
  for (const s of grew) list.append(writingDaysEl('li', '', `${s.label}: +${fmtNum(s.by)}`));
  box.append(list);
  return box;
}

function writingDaysSinceEl(log, today) {
  const box = writingDaysEl('div', 'wd-since');
  const label = writingDaysEl('label', 'wd-since-label', 'What changed since ');
  const select = document.createElement('select');
  select.id = 'writingDaysSince';
  const first = Object.keys(log).sort()[0];
  for (const [value, name] of [...WRITING_DAYS_BACK, [0, `the first day kept (${writingDayShort(first, UI_LOCALE)})`]]) {
    const option = document.createElement('option');
    option.value = String(value);
    option.textContent = name;
    option.selected = daysSince === value;
    select.append(option);
  }
  select.addEventListener('change', () => {
    daysSince = Number(select.value);
    renderWritingDays('#writingDaysSince');
  });
  label.append(select);
  box.append(label);
  for (const part of writingDaysChanges(log, daysSince, today, UI_LOCALE)) {
    box.append(writingDaysEl('p', 'wd-change', part.head));
    if (part.items.length === 0) continue;
    const list = writingDaysEl('ul', 'wd-list');
    for (const item of part.items) list.append(writingDaysEl('li', '', item));
    box.append(list);
  }
  return box;
}

// Draws the card; focus: a selector of the control to give the focus back to.
function renderWritingDays(focus) {
  const area = document.getElementById('writingDaysResults');
  if (!area) return;
  const log = sceneLogHere && sceneLogHere.doc === currentDocKey ? sceneLogHere.log : {};
  area.dataset.doc = sceneLogHere ? sceneLogHere.doc : '';
  if (Object.keys(log).length === 0) {
    area.replaceChildren(writingDaysEl('p', 'empty-note', WRITING_DAYS_NONE));
    return;
  }
  const today = writingDaysToday();
  const growth = sceneGrowthByDay(log);
  area.replaceChildren(writingDaysCalendarEl(log, growth, today), writingDaysOpened(growth), writingDaysSinceEl(log, today));
  if (typeof focus === 'string') {
    const el = area.querySelector(focus);
    if (el) el.focus();
  }
}
