'use strict';
// The Bird's Eye card on the Edit tab: Scan now and its status line, the
// marker list with its editing, the coverage line, and the settings drawer
// (how chapters are found, the target per chapter, the book's settings).
// Every label and heading goes in as text.

const BE_LABEL_MAX = 80;
const BE_CUSTOM_MARKER_MAX = 20;
const BE_TYPE_MS = 500;
const BE_LEVELS = Object.freeze(['level1', 'level2', 'level3', 'none']);

let birdsEyeEditing = null; // the id of the marker being edited
let birdsEyeTargetTimer = null;
let birdsEyeMarkerTimer = null;

function beEl(tag, className, text) {
  const el = document.createElement(tag);
  if (className) el.className = className;
  if (text !== undefined) el.textContent = text;
  return el;
}

// ---- the detection setting ----

// The setting as stored, older shapes read too: {level1: "chapter", level2: "scene", …}.
function cleanHeadingMapping(v) {
  const src = v && typeof v === 'object' && !Array.isArray(v) ? v : {};
  if (!('chapter' in src) && !('scene' in src) && ['level1', 'level2', 'level3'].some((k) => k in src)) {
    const first = (want, otherwise) => ['level1', 'level2', 'level3'].find((k) => src[k] === want) || otherwise;
    return { detect: 'auto', chapter: first('chapter', 'level1'), scene: first('scene', 'level2'), sceneCustomMarker: '' };
  }
  const d = HEADING_MAPPING_DEFAULT;
  return {
    detect: src.detect === 'manual' ? 'manual' : 'auto',
    chapter: BE_LEVELS.includes(src.chapter) ? src.chapter : d.chapter,
    scene: BE_LEVELS.includes(src.scene) || src.scene === 'custom' ? src.scene : d.scene,
    sceneCustomMarker: typeof src.sceneCustomMarker === 'string' ? Array.from(src.sceneCustomMarker).slice(0, BE_CUSTOM_MARKER_MAX).join('') : '',
  };
}

function storeHeadingMapping(next) {
  birdsEyeMapping = cleanHeadingMapping(next);
  drawDetectionControls();
  if (popupLoaded()) calculateMetrics();
  return chrome.storage.local.set({ headingLevelMapping: birdsEyeMapping });
}

function drawDetectionControls() {
  const m = birdsEyeMapping;
  const set = (id, value) => {
    const el = document.getElementById(id);
    if (el && el.value !== value) el.value = value;
  };
  set('selDetectMode', m.detect);
  set('selChapterLevel', m.chapter);
  set('selSceneLevel', m.scene);
  const wrap = document.getElementById('sceneCustomWrap');
  if (wrap) wrap.hidden = m.scene !== 'custom';
  const box = document.getElementById('txtSceneCustomMarker');
  if (box && document.activeElement !== box) box.value = m.sceneCustomMarker;
}

function commitCustomMarker() {
  if (birdsEyeMarkerTimer === null) return;
  clearTimeout(birdsEyeMarkerTimer);
  birdsEyeMarkerTimer = null;
  const box = document.getElementById('txtSceneCustomMarker');
  if (box) storeHeadingMapping({ ...birdsEyeMapping, sceneCustomMarker: box.value.trim() });
}

// ---- the marker list ----

// The rows in order: chapters by position each with its scenes, then scenes outside every chapter.
function markerRows(markers, total) {
  const chapters = markers.filter((m) => m.type === 'chapter').sort((a, b) => a.wordCount - b.wordCount);
  const scenes = markers.filter((m) => m.type !== 'chapter').sort((a, b) => a.wordCount - b.wordCount);
  const rows = [];
  const placed = new Set();
  let start = 0;
  for (const c of chapters) {
    const end = chapterMarkerEnd(c, total);
    rows.push({ marker: c, start, indent: false });
    for (const s of scenes) {
      if (!placed.has(s) && s.wordCount >= start && s.wordCount < end) {
        rows.push({ marker: s, start, indent: true });
        placed.add(s);
      }
    }
    start = end;
  }
  for (const s of scenes) if (!placed.has(s)) rows.push({ marker: s, start: 0, indent: false });
  return rows;
}

function markerChanged() {
  birdsEyeRedraw();
  birdsEyeButtonLabel();
  calculateMetrics();
  saveState();
}

function markerEditor(marker) {
  const form = beEl('div', 'be-edit');
  const type = beEl('select', 'be-edit-type');
  type.setAttribute('aria-label', 'Marker type');
  for (const [value, text] of [['chapter', 'Chapter'], ['scene', 'Scene']]) {
    const option = beEl('option', '', text);
    option.value = value;
    type.appendChild(option);
  }
  type.value = marker.type;
  const label = beEl('input', 'be-edit-label');
  label.type = 'text';
  label.maxLength = BE_LABEL_MAX;
  label.value = Array.from(marker.label || '').slice(0, BE_LABEL_MAX).join('');
  label.setAttribute('aria-label', 'Marker label');
  const save = beEl('button', 'be-edit-save', 'Save');
  save.type = 'button';
  const cancel = beEl('button', 'be-edit-cancel', 'Cancel');
  cancel.type = 'button';
  const done = () => {
    birdsEyeEditing = null;
    renderMarkerList();
  };
  const commit = () => {
    const text = label.value.trim();
    if (text === '') {
      label.focus();
      return;
    }
    docValues.chapterMarkers = shownMarkers().map((m) => (m.id === marker.id
      ? { ...m, type: type.value === 'scene' ? 'scene' : 'chapter', label: Array.from(text).slice(0, BE_LABEL_MAX).join(''), source: 'manual' }
      : m));
    birdsEyeEditing = null;
    markerChanged();
  };
  save.addEventListener('click', commit);
  cancel.addEventListener('click', done);
  form.addEventListener('keydown', (e) => {
    if (e.key === 'Enter') {
      e.preventDefault();
      commit();
    } else if (e.key === 'Escape') {
      e.preventDefault();
      done();
    }
  });
  form.append(type, label, save, cancel);
  setTimeout(() => {
    label.focus();
    label.select();
  }, 0);
  return form;
}

function markerRow(row, total) {
  const m = row.marker;
  const li = beEl('li', row.indent ? 'be-marker be-marker-scene' : 'be-marker');
  li.dataset.markerId = m.id;
  if (birdsEyeEditing === m.id) {
    li.appendChild(markerEditor(m));
    return li;
  }
  const text = beEl('div', 'be-marker-text');
  text.append(beEl('span', `be-badge be-badge-${m.type === 'chapter' ? 'chapter' : 'scene'}`, m.type === 'chapter' ? 'Chapter' : 'Scene'),
    beEl('span', 'be-marker-label', typeof m.label === 'string' ? m.label : ''));
  text.appendChild(beEl('div', 'be-marker-line', markerRowLine(m, row.start, total)));
  const edit = beEl('button', 'be-marker-edit', '\u270E');
  edit.type = 'button';
  edit.title = 'Edit this marker';
  edit.setAttribute('aria-label', 'Edit this marker');
  edit.addEventListener('click', () => {
    birdsEyeEditing = m.id;
    renderMarkerList();
  });
  const remove = beEl('button', 'be-marker-remove', '\u00D7');
  remove.type = 'button';
  remove.title = 'Remove this marker';
  remove.setAttribute('aria-label', 'Remove this marker');
  remove.addEventListener('click', () => {
    docValues.chapterMarkers = shownMarkers().filter((x) => x.id !== m.id);
    markerChanged();
  });
  li.append(text, edit, remove);
  return li;
}

function renderMarkerList() {
  const list = document.getElementById('markerDetails');
  const count = document.getElementById('markerCount');
  if (!list) return;
  const markers = popupLoaded() ? shownMarkers().filter(markerHasPlace) : [];
  if (count) count.textContent = String(markers.length);
  if (markers.length === 0) {
    list.replaceChildren(beEl('li', 'be-empty', 'No markers yet \u2013 scan for chapter headings below to build them.'));
    return;
  }
  const total = birdsEyeTotal();
  list.replaceChildren(...markerRows(markers, total).map((row) => markerRow(row, total)));
}

function renderMarkerCoverage() {
  const el = document.getElementById('lblMarkerCoverage');
  if (!el) return;
  el.textContent = popupLoaded() ? markerCoverageText(shownMarkers(), birdsEyeTotal(), docValues.openChapterLabel) : '';
}

// ---- the drawer ----

function setBirdsEyeDrawer(open) {
  const drawer = document.getElementById('birdsEyeDrawer');
  const button = document.getElementById('btnBirdsEyeSettings');
  if (drawer) drawer.hidden = !open;
  if (button) {
    button.textContent = open ? 'Bird\u2019s Eye settings \u25B4' : 'Bird\u2019s Eye settings \u25BE';
    button.setAttribute('aria-expanded', open ? 'true' : 'false');
  }
}

function commitChapterTarget() {
  if (birdsEyeTargetTimer === null) return;
  clearTimeout(birdsEyeTargetTimer);
  birdsEyeTargetTimer = null;
  const box = document.getElementById('txtChapterTarget');
  if (!box || !popupLoaded()) return;
  const n = Number.parseInt(box.value, 10);
  const next = Number.isFinite(n) && n > 0 ? n : 0;
  if (next === docValues.chapterTargetWords) return;
  docValues.chapterTargetWords = next;
  proseCallIf('renderOutline');
  saveState();
}

function commitBookSettings() {
  if (!popupLoaded()) return;
  const year = Number(document.getElementById('txtBookSetIn').value.trim());
  const readers = Number(document.getElementById('selBookReaders').value);
  const next = cleanBookSettings({ setIn: year, readers });
  const before = cleanBookSettings(docValues.bookSettings);
  drawBookSettings(next, true);
  if (next.setIn === before.setIn && next.readers === before.readers) return;
  docValues.bookSettings = next;
  saveState();
  proseCallIf('proseDrawReport');
}

// typed: the year box shows the cleaned year even while it has the focus.
function drawBookSettings(settings, typed = false) {
  const s = cleanBookSettings(settings);
  const year = document.getElementById('txtBookSetIn');
  const readers = document.getElementById('selBookReaders');
  if (year && (typed || document.activeElement !== year)) year.value = s.setIn === null ? '' : String(s.setIn);
  if (readers) readers.value = s.readers === null ? '' : String(s.readers);
}

function drawBirdsEyeCard() {
  renderMarkerList();
  renderMarkerCoverage();
  birdsEyeButtonLabel();
  const target = document.getElementById('txtChapterTarget');
  if (target && birdsEyeTargetTimer === null && document.activeElement !== target) {
    const n = popupLoaded() ? docValues.chapterTargetWords : 0;
    target.value = n > 0 ? String(n) : '';
  }
  drawBookSettings(popupLoaded() ? docValues.bookSettings : null);
}

function birdsEyeWire() {
  const on = (id, event, f) => {
    const el = document.getElementById(id);
    if (el) el.addEventListener(event, f);
  };
  on('btnScanHeadings', 'click', () => scanEverything({ auto: false }));
  on('btnExportBirdsEye', 'click', () => exportBirdsEyeCsv());
  on('btnOutline', 'click', (e) => {
    const list = document.getElementById('outlineList');
    if (!list) return;
    list.hidden = !list.hidden;
    e.currentTarget.setAttribute('aria-expanded', String(!list.hidden));
  });
  on('btnBirdsEyeSettings', 'click', () => {
    const drawer = document.getElementById('birdsEyeDrawer');
    setBirdsEyeDrawer(Boolean(drawer && drawer.hidden));
  });
  on('selDetectMode', 'change', (e) => storeHeadingMapping({ ...birdsEyeMapping, detect: e.target.value }));
  on('selChapterLevel', 'change', (e) => storeHeadingMapping({ ...birdsEyeMapping, chapter: e.target.value }));
  on('selSceneLevel', 'change', (e) => storeHeadingMapping({ ...birdsEyeMapping, scene: e.target.value }));
  on('txtSceneCustomMarker', 'input', () => {
    clearTimeout(birdsEyeMarkerTimer);
    birdsEyeMarkerTimer = setTimeout(commitCustomMarker, BE_TYPE_MS);
  });
  on('txtChapterTarget', 'input', () => {
    clearTimeout(birdsEyeTargetTimer);
    birdsEyeTargetTimer = setTimeout(commitChapterTarget, BE_TYPE_MS);
  });
  on('txtBookSetIn', 'change', commitBookSettings);
  on('selBookReaders', 'change', commitBookSettings);
  // What is still being typed is kept when the page hides.
  document.addEventListener('visibilitychange', () => {
    if (!document.hidden) return;
    commitCustomMarker();
    commitChapterTarget();
  });
}

async function birdsEyeStart() {
  if (!document.getElementById('birdsEyeBox')) return;
  birdsEyeWire();
  setBirdsEyeDrawer(false);
  proseReportHooks.structureRows = structureRows;
  const drawn = metricsHooks.drawn;
  metricsHooks.drawn = (numbers) => {
    drawn(numbers);
    drawBirdsEyeCard();
    renderOutline();
  };
  const forget = docLoadHooks.forget;
  docLoadHooks.forget = () => {
    forget();
    lastScannedManuscriptText = null;
    lastScannedDocKey = null;
    lastChapterDialogueStats = {};
    lastChapterStyleStats = {};
    birdsEyeEditing = null;
    birdsEyeStatus('');
  };
  const got = (await chrome.storage.local.get('headingLevelMapping')) || {};
  birdsEyeMapping = cleanHeadingMapping(got.headingLevelMapping);
  drawDetectionControls();
  drawBirdsEyeCard();
}
