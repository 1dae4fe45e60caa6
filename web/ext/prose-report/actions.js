'use strict';
// The report card's clicks, keys and menus: one listener on the report area
// acts by the control's data-action; Enter or Space on a row or a group
// heading acts as a click; after the redraw the control gets the focus back.
// Also the card's start: the folded groups and the final-draft box.

function paResend() {
  proseCallIf('resendMarksIfOn');
}

function paRedrawFrom(control) {
  if (control) paFocusKey = paKeyOf(control);
  renderAnalysisReport();
}

function paSetView(change) {
  Object.assign(proseView, change);
  setProseScope();
}

// The scene before or after the one checked, across chapters, stopping at the ends.
function paSceneStep(parts, c, s, dir) {
  const order = [];
  parts.forEach((chapter, ci) => {
    const n = Array.isArray(chapter.scenes) && chapter.scenes.length > 0 ? chapter.scenes.length : 1;
    for (let si = 0; si < n; si++) order.push([ci, si]);
  });
  const at = order.findIndex(([ci, si]) => ci === c && si === s);
  const next = order[Math.min(order.length - 1, Math.max(0, (at < 0 ? 0 : at) + dir))];
  return next ? { c: next[0], s: next[1] } : { c, s };
}

// The ignores with every part of a combined row ignored or shown.
function paRowIgnored(rowId, on) {
  const row = proseRows().find((r) => r.id === rowId);
  if (!row) return;
  let next = proseIgnores;
  for (const part of row.parts) {
    if (proseCheckOff(part.id, next) !== on) next = setProseCheckIgnoredIn(next, part.id, on);
  }
  proseSaveIgnores(next);
}

function recordFullPass() {
  if (!popupLoaded() || !paShown) return;
  const total = totalAsNumber(shownTotal);
  const entry = { d: todayStr || localDateStr(), w: paIsNum(total) ? total : paShown.words };
  const lights = paFullLights(paShown);
  if (Object.keys(lights).length > 0) entry.l = lights;
  docValues.fullPasses = fullPassesWith(docValues.fullPasses, entry);
  saveState();
  calculateMetrics();
  renderAnalysisReport();
}

const PA_ACTIONS = {
  group(el) {
    const id = el.dataset.group;
    if (paGroupsClosed.has(id)) paGroupsClosed.delete(id);
    else paGroupsClosed.add(id);
    chrome.storage.local.set({ proseGroupsClosed: [...paGroupsClosed] });
    paRedrawFrom(el);
  },
  toggle(el) {
    const id = el.dataset.row;
    if (paOpen.has(id)) paOpen.delete(id);
    else paOpen.add(id);
    paRedrawFrom(el);
  },
  pass(el) {
    const pass = el.dataset.pass === 'full' ? 'full' : Number(el.dataset.pass);
    paFocusKey = paKeyOf(el);
    paSetView(pass >= 2 && pass <= 5 ? { pass, back: pass } : { pass });
  },
  'show-book'(el) {
    paCheckBook.add(el.dataset.check);
    paOpen.add(proseRowId(el.dataset.check));
    paRedrawFrom(null);
    paResend();
  },
  'scope-back'(el) {
    paCheckBook.delete(el.dataset.check);
    paOpen.add(proseRowId(el.dataset.check));
    paRedrawFrom(null);
    paResend();
  },
  'scope-kind'(el) {
    const kind = el.dataset.kind;
    const change = { scope: kind };
    const whole = proseView.pass === 1 || proseView.pass === 'full';
    if (whole && kind !== 'book') change.pass = proseView.back || 2;
    paFocusKey = paKeyOf(el);
    paSetView(change);
  },
  'scope-step'(el) {
    const info = proseInfoNow();
    const dir = Number(el.dataset.dir) < 0 ? -1 : 1;
    paFocusKey = paKeyOf(el);
    if (info.kind === 'chapter') paSetView({ c: Math.min(info.parts.length - 1, Math.max(0, info.c + dir)), s: 0 });
    else paSetView(paSceneStep(info.parts, info.c, info.s, dir));
  },
  'full-done': () => recordFullPass(),
  'to-birdseye': (el) => jumpToDetailsSection(el.dataset.section || 'birdsEyeBox', 'birdsEyeBox'),
  'to-birdseye-settings': () => jumpToDetailsSection('birdsEyeSettings', 'birdsEyeBox'),
  'to-sheet': (el) => proseCallIf('openCharacterSheet', el.dataset.name, el.dataset.feature),
  'to-characters': () => jumpToDetailsSection('charactersBox', 'charactersBox'),
  'to-lookalikes': () => jumpToDetailsSection('characterLooksShared', 'charactersBox'),
  'to-threads': () => jumpToDetailsSection('characterThreads', 'charactersBox'),
  'scan-characters'() {
    jumpToDetailsSection('charactersBox', 'charactersBox');
    proseCallIf('scanCharacters');
  },
  'thread-ok'(el) {
    proseCallIf('threadSetOk', el.dataset.name, true);
    rerenderProseAnalysis();
  },
  'pay-yes'(el) {
    proseCallIf('threadSetPaid', el.dataset.word, el.dataset.said);
    rerenderProseAnalysis();
  },
  'pay-no'(el) {
    proseCallIf('threadNotPaid', el.dataset.word, el.dataset.said);
    rerenderProseAnalysis();
  },
  'ignore-item'(el) {
    paFocusKey = null;
    ignoreProseItem(el.dataset.check, el.dataset.key);
    paResend();
  },
  'restore-item'(el) {
    restoreProseItem(el.dataset.check, el.dataset.key);
    paResend();
  },
  'restore-here'(el) {
    restoreProseHere(el.dataset.check);
    paResend();
  },
  'ignore-check'(el) {
    setProseCheckIgnored(el.dataset.check, true);
    paResend();
  },
  'restore-check'(el) {
    setProseCheckIgnored(el.dataset.check, false);
    paResend();
  },
  'ignore-row'(el) {
    paRowIgnored(el.dataset.row, true);
    paResend();
  },
  'restore-row'(el) {
    paRowIgnored(el.dataset.row, false);
    paResend();
  },
  more(el) {
    paMore.add(el.dataset.check);
    paRedrawFrom(null);
  },
  less(el) {
    paMore.delete(el.dataset.check);
    paRedrawFrom(null);
  },
  eye: (el) => proseCallIf('toggleHighlight', el.dataset.check),
  notice: (el) => proseCallIf('grammarPageShowNotice', el.dataset.part),
  'scan-again': () => proseCallIf('proseScanAgain'),
  'fix-note-act': () => proseCallIf('__quilmoFindingNav', 'note-act'),
  'fix-undo': () => proseCallIf('undoLastFix'),
  replace: (el) => proseCallIf('replaceFinding', el.dataset.check, el.dataset.key, false),
  'replace-all': (el) => proseCallIf('replaceFinding', el.dataset.check, el.dataset.key, true),
  'fix-book': (el) => proseCallIf('fixAllInBook', el.dataset.check),
  jump(el) {
    const key = el.dataset.key === undefined ? null : el.dataset.key;
    const needle = el.dataset.needle === undefined ? null : el.dataset.needle;
    proseCallIf('jumpToFinding', el.dataset.check, key, needle, true);
  },
};

function paOnClick(event) {
  const el = event.target.closest('[data-action]');
  if (!el || el.tagName === 'SELECT' || !paArea().contains(el)) return;
  const act = PA_ACTIONS[el.dataset.action];
  if (!act) return;
  event.preventDefault();
  act(el);
}

function paOnKey(event) {
  if (event.key !== 'Enter' && event.key !== ' ') return;
  const el = event.target;
  if (!el || el.getAttribute('role') !== 'button' || !el.dataset.action) return;
  event.preventDefault();
  el.click();
}

function paOnChange(event) {
  const el = event.target;
  if (el.tagName !== 'SELECT') return;
  paFocusKey = paKeyOf(el);
  if (el.dataset.action === 'scope-menu') {
    const [c, s] = el.value.split(':').map(Number);
    paSetView({ c: paIsNum(c) ? c : 0, s: paIsNum(s) ? s : 0 });
  } else if (el.dataset.action === 'day-menu') {
    paSetView({ scope: el.value === 'since' ? 'since' : 'today' });
  }
}

// ---- start ----

function paTakeGroups(stored) {
  const ids = new Set(prosePasses().map((p) => p.id));
  return new Set((Array.isArray(stored) ? stored : []).filter((id) => ids.has(id)));
}

async function proseReportStart() {
  const area = paArea();
  if (!area) return;
  area.addEventListener('click', paOnClick);
  area.addEventListener('keydown', paOnKey);
  area.addEventListener('change', paOnChange);
  if (!area.firstChild) area.replaceChildren(paMake(paLine(PA_FIRST_WORDS, 'pa-message')));
  const box = document.getElementById('chkFinalDraft');
  if (box) {
    box.addEventListener('change', () => {
      setProseFinalDraft(box.checked);
      chrome.storage.local.set({ proseFinalDraft: box.checked });
      rerenderProseAnalysis();
    });
  }
  const got = await chrome.storage.local.get(['proseGroupsClosed', 'proseFinalDraft']);
  paGroupsClosed = paTakeGroups(got.proseGroupsClosed);
  if (box) box.checked = got.proseFinalDraft === true;
  if (proseStoredReport() !== null) renderStoredProseAnalysis();
}
