'use strict';
// The quick bar's Sprint panel: a countdown during which the panel measures
// the words the writer adds, started now, in 2 or 5 minutes or at a set
// time, shared as a link, kept in `sprintState` so that it survives a reload
// or a restart, and scored against `sprintRecord` when it ends. A document is
// counted when its editor saves it, so a sprint asks for a save as it starts
// and as it ends, and waits briefly for the count that follows.

const SPRINT_COUNT_WAIT_MS = 15000; // a finished sprint waits this long for a count to score it by
const SPRINT_SAVE_WAIT_MS = 15000; // the longest wait for the editor's save
const SPRINT_SAVE_COUNT_MS = 4000; // the longest wait for the count after a save
const SPRINT_LINK_LABEL = 'Copy a link for others';
const SPRINT_DEFAULT_MINUTES = 25;
const SPRINT_TICK_MS = 1000;
const SPRINT_COPIED_MS = 2500;
const SPRINT_MINUTE_MS = 60000;

// ---- pure rules ----

function sprintIsNum(v) {
  return typeof v === 'number' && Number.isFinite(v);
}

function sprintPlural(n, word) {
  return `${n} ${word}${n === 1 ? '' : 's'}`;
}

// The minutes field as a sprint's length: whole minutes from 1 to 180, 25
// when it holds no number.
function sprintMinutesFrom(value) {
  const n = typeof value === 'number' ? value : Number.parseFloat(String(value));
  if (!Number.isFinite(n)) return SPRINT_DEFAULT_MINUTES;
  return Math.min(SPRINT_MAX_MINUTES, Math.max(SPRINT_MIN_MINUTES, Math.round(n)));
}

// The chosen start in ms, or null to start now. choice: 0 (now), 2 or 5
// (minutes from now, rounded up to a whole minute so the link reads well),
// or "at" with the time field's text (today at that time, or tomorrow when
// that is not after now).
function sprintChosenStart(choice, atText, now) {
  if (choice === 2 || choice === 5) return Math.ceil((now + choice * SPRINT_MINUTE_MS) / SPRINT_MINUTE_MS) * SPRINT_MINUTE_MS;
  if (choice !== 'at') return null;
  const m = /^(\d{1,2}):(\d{2})/.exec(String(atText || ''));
  if (!m || Number(m[1]) > 23 || Number(m[2]) > 59) return null;
  const at = new Date(now);
  at.setHours(Number(m[1]), Number(m[2]), 0, 0);
  if (at.getTime() <= now) at.setDate(at.getDate() + 1);
  return at.getTime();
}

// The start button's label for the chosen start.
function sprintStartLabel(choice, atText) {
  if (choice === 2 || choice === 5) return `Start in ${choice} min`;
  const m = choice === 'at' ? /^(\d{1,2}):(\d{2})/.exec(String(atText || '')) : null;
  return m ? `Start at ${m[1].padStart(2, '0')}:${m[2]}` : 'Start Sprint';
}

// Whether the sprint still waits for the editor's save of kind `which`:
// asked for this sprint less than 15 s ago, and either not answered, or
// answered with a save of unsaved changes whose count has not come in yet
// (for at most 4 s). countAt: when the last count came in.
function sprintSaveWaiting(pending, which, stamp, now, countAt) {
  if (!pending || pending.which !== which || pending.stamp !== stamp) return false;
  if (now - pending.at >= SPRINT_SAVE_WAIT_MS) return false;
  if (pending.doneAt === null) return true;
  return pending.saved && !(countAt > pending.doneAt) && now - pending.doneAt < SPRINT_SAVE_COUNT_MS;
}

// "<n> word(s) in <m> minute(s)".
function sprintResultText(words, minutes) {
  return `${sprintPlural(words, 'word')} in ${sprintPlural(minutes, 'minute')}`;
}

// The time spent as the record's minutes: whole minutes, at least 1.
function sprintMinutesLabel(spentMs) {
  return Math.max(1, Math.round((sprintIsNum(spentMs) ? spentMs : 0) / SPRINT_MINUTE_MS));
}

// The record after a sprint of `words`, or null when it is no record. Words
// alone decide; `prevWords` keeps the best before the day's run of records.
function sprintRecordAfter(record, words, minutes, today) {
  if (!sprintIsNum(words) || words <= 0) return null;
  const old = record !== null && typeof record === 'object' && sprintIsNum(record.words) ? record : null;
  if (old && words <= old.words) return null;
  let prevWords = 0;
  if (old) prevWords = old.date === today ? (sprintIsNum(old.prevWords) ? old.prevWords : 0) : old.words;
  return { words, minutes, date: today, prevWords };
}

// A stored sprint as the panel keeps it: a missing document is the shown
// one, a missing last count the start count, missing banked words none.
function sprintFromStored(stored, shownDocKey) {
  const start = sprintIsNum(stored.startWordCount) ? stored.startWordCount : null;
  return {
    running: true,
    durationMs: Number(stored.durationMs),
    startTimestamp: Number(stored.startTimestamp),
    startWordCount: start,
    doc: typeof stored.doc === 'string' && stored.doc ? stored.doc : shownDocKey,
    lastWordCount: sprintIsNum(stored.lastWordCount) ? stored.lastWordCount : start,
    banked: sprintIsNum(stored.banked) ? Math.max(0, stored.banked) : 0,
  };
}

function sprintStoredRunning(v) {
  return v !== null && typeof v === 'object' && v.running === true
    && sprintIsNum(Number(v.startTimestamp)) && Number(v.durationMs) > 0;
}

// ---- the panel's sprint ----

let sprint = null; // the sprint set (the fields of `sprintState`), or null
let sprintWaiting = false; // the sprint waits for its start
let sprintTimer = null;
let sprintCountWaitFrom = null; // when a finished sprint began waiting for a count
let sprintPendingSave = null; // {which, stamp, at, doneAt, saved}
let sprintChoice = 0; // 0 (now), 2, 5 or "at"
let sprintResult = ''; // the finished sprint's result text, to copy
let sprintFinishing = false;

function sprintEl(id) {
  return document.getElementById(id);
}

// The shown document's count, once one has come in since its record loaded.
function sprintFreshCount() {
  if (!countFresh || !popupLoaded()) return null;
  return totalAsNumber(shownTotal);
}

function sprintSave() {
  if (!sprint) return Promise.resolve();
  return chrome.storage.local.set({ sprintState: { ...sprint } });
}

function sprintAskSave(which) {
  const pending = { which, stamp: sprint.startTimestamp, at: Date.now(), doneAt: null, saved: false };
  sprintPendingSave = pending;
  const save = typeof window.__quilmoSaveDoc === 'function' ? window.__quilmoSaveDoc : () => null;
  Promise.resolve().then(() => save()).catch(() => null).then((answer) => {
    pending.doneAt = Date.now();
    pending.saved = Boolean(answer && answer.saved === true && answer.wasSaved === false);
  });
}

function sprintStillSaving(which, now) {
  return sprintSaveWaiting(sprintPendingSave, which, sprint.startTimestamp, now, countAt);
}

// The words written so far, or null while nothing is known.
function sprintWordsSoFar(now) {
  const shown = currentDocKey;
  if (shown && !sprint.doc) {
    // A sprint stored without its document counts in the shown one.
    sprint.doc = shown;
  } else if (shown && sprint.doc !== shown) {
    // Another document: bank the words of the one left, and count this one
    // from before the save that made it the shown one.
    if (sprintIsNum(sprint.lastWordCount) && sprintIsNum(sprint.startWordCount)) {
      sprint.banked += Math.max(0, sprint.lastWordCount - sprint.startWordCount);
    }
    sprint.doc = shown;
    const before = typeof window.__quilmoCountBefore === 'function'
      ? window.__quilmoCountBefore(shown, sprint.startTimestamp) : null;
    sprint.startWordCount = sprintIsNum(before) ? before : null;
    sprint.lastWordCount = sprint.startWordCount;
    sprintSave();
  }
  const banked = sprint.banked > 0 ? sprint.banked : null;
  const fresh = sprintFreshCount();
  if (fresh === null) return banked;
  if (!sprintIsNum(sprint.startWordCount)) {
    if (sprintStillSaving('start', now)) return banked;
    sprint.startWordCount = fresh;
    sprint.lastWordCount = fresh;
    sprintSave();
  } else if (fresh !== sprint.lastWordCount) {
    sprint.lastWordCount = fresh;
    sprintSave();
  }
  return sprint.banked + Math.max(0, fresh - sprint.startWordCount);
}

// ---- showing ----

function sprintShowPanel(which) {
  for (const [name, id] of [['setup', 'sprintSetup'], ['running', 'sprintRunning'], ['done', 'sprintDone']]) {
    sprintEl(id).hidden = name !== which;
  }
  if (which !== 'setup') quickBarOpen('sprint', true);
  if (which !== 'running') sprintEl('btnQuickSprint').textContent = 'Sprint';
}

function sprintShowClock(ms) {
  const clock = sprintClock(ms);
  sprintEl('sprintTimer').textContent = clock;
  sprintEl('btnQuickSprint').textContent = clock;
}

function sprintWordsLine(parts) {
  const line = sprintEl('sprintWordsLine');
  line.replaceChildren();
  for (const part of parts) {
    if (typeof part === 'string') line.append(part);
    else {
      const strong = document.createElement('strong');
      strong.textContent = part.bold;
      line.append(strong);
    }
  }
}

function sprintStopTimer() {
  clearInterval(sprintTimer);
  sprintTimer = null;
}

function sprintRun() {
  sprintStopTimer();
  sprintFinishing = false;
  sprintCountWaitFrom = null;
  sprintShowPanel('running');
  sprintTick();
  sprintTimer = setInterval(sprintTick, SPRINT_TICK_MS);
}

// ---- the tick ----

function sprintTick() {
  if (!sprint || sprintFinishing) return;
  const now = Date.now();
  if (sprintWaiting && now < sprint.startTimestamp) {
    // Before the start the start count follows the document.
    const fresh = sprintFreshCount();
    if (sprint.startWordCount !== fresh || sprint.lastWordCount !== fresh || sprint.doc !== currentDocKey
      || sprint.banked !== 0) {
      Object.assign(sprint, { startWordCount: fresh, lastWordCount: fresh, doc: currentDocKey, banked: 0 });
      sprintSave();
    }
    sprintShowClock(sprint.startTimestamp - now);
    sprintWordsLine([`Starts at ${sprintTimeOfDay(sprint.startTimestamp)}.`]);
    sprintEl('btnStopSprint').textContent = 'Cancel';
    return;
  }
  if (sprintWaiting) {
    sprintWaiting = false;
    sprint.startWordCount = null;
    sprint.lastWordCount = null;
    sprintSave();
    sprintAskSave('start');
    sprintKeepStartWords().catch((e) => console.error(e));
  }
  sprintEl('btnStopSprint').textContent = 'Stop Sprint';
  const left = sprint.durationMs - (now - sprint.startTimestamp);
  const words = sprintWordsSoFar(now);
  if (left > 0) {
    sprintShowClock(left);
    if (words === null) sprintWordsLine(['Counting your words…']);
    else sprintWordsLine(['Words written: ', { bold: fmtNum(words) }]);
    return;
  }
  const stamp = sprint.startTimestamp;
  if (!sprintPendingSave || sprintPendingSave.stamp !== stamp || sprintPendingSave.which !== 'end') sprintAskSave('end');
  sprintShowClock(0);
  sprintWordsLine(['Time’s up: counting your last words…']);
  if (sprintStillSaving('end', now)) return;
  if (words === null && sprintCountWaitFrom === null) sprintCountWaitFrom = now;
  if (words !== null || now - sprintCountWaitFrom >= SPRINT_COUNT_WAIT_MS) {
    sprintFinishOnce(words === null ? 0 : words).catch((e) => console.error(e));
  }
}

// The time is up: finish this sprint once, unless it changed or was ended
// elsewhere meanwhile.
async function sprintFinishOnce(words) {
  if (sprintFinishing) return;
  sprintFinishing = true;
  sprintStopTimer();
  const mine = sprint;
  const got = await chrome.storage.local.get('sprintState');
  if (sprint !== mine) return;
  const stored = got.sprintState;
  if (sprintStoredRunning(stored) && Number(stored.startTimestamp) === mine.startTimestamp) {
    await sprintFinish(words, mine.durationMs, false);
  } else {
    sprint = null;
    sprintShowPanel('setup');
  }
}

// ---- finishing ----

function sprintSay(parts) {
  const line = sprintEl('sprintDoneLine');
  line.replaceChildren();
  for (const part of parts) {
    if (typeof part === 'string') line.append(part);
    else if (part.icon) {
      const icon = document.createElement('span');
      icon.className = 'sprint-done-icon';
      icon.setAttribute('aria-hidden', 'true');
      icon.textContent = '✓';
      line.append(icon);
    } else {
      const strong = document.createElement('strong');
      strong.textContent = part.bold;
      line.append(strong);
    }
  }
}

function sprintNote(words, early) {
  if (typeof noteSprintFinished === 'function') noteSprintFinished(words, early);
}

async function sprintKeepRecord(words, minutes) {
  const got = await chrome.storage.local.get('sprintRecord');
  const record = sprintRecordAfter(got.sprintRecord, words, minutes, localDateStr());
  if (!record) return;
  await chrome.storage.local.set({ sprintRecord: record });
  if (typeof renderPersonalRecords === 'function') renderPersonalRecords();
}

// words: a number, or null when nothing could be measured; spentMs: the time
// the sprint ran; early: stopped by the writer; late: it ended with the
// panel closed.
async function sprintFinish(words, spentMs, early, late = false) {
  sprintStopTimer();
  const ended = sprint;
  sprint = null;
  sprintWaiting = false;
  sprintFinishing = false;
  sprintCountWaitFrom = null;
  await chrome.storage.local.remove('sprintState');
  const minutes = sprintMinutesLabel(spentMs);
  sprintResult = words === null ? '' : sprintResultText(words, minutes);
  sprintEl('sprintResultRow').hidden = sprintResult === '';
  sprintEl('sprintSlipsLine').textContent = '';
  if (words === null || late) await chrome.storage.local.remove('sprintWords');
  if (words === null) {
    sprintNote(0, early);
    sprintSay([{ bold: 'Sprint over.' }, ` Its ${sprintPlural(minutes, 'minute')} ended with Quillbrook closed, `
      + 'before your writing was counted, so its words couldn’t be measured.']);
    sprintShowPanel('done');
    return;
  }
  sprintNote(words, early);
  const wrote = { bold: sprintPlural(words, 'word') };
  if (early) sprintSay(['Sprint stopped early. You wrote ', wrote, ` in about ${sprintPlural(minutes, 'minute')}.`]);
  else sprintSay([{ icon: true }, { bold: 'Sprint complete!' }, ' You wrote ', wrote, ` in ${sprintPlural(minutes, 'minute')}.`]);
  sprintShowPanel('done');
  await sprintKeepRecord(words, minutes);
  if (!late) sprintCheckSlips(ended, words).catch((e) => console.error(e));
}

// ---- the writer's buttons ----

async function sprintBegin(minutes, chosenStart) {
  const now = Date.now();
  const fresh = sprintFreshCount();
  sprint = {
    running: true,
    durationMs: minutes * SPRINT_MINUTE_MS,
    startTimestamp: chosenStart === null ? now : chosenStart,
    startWordCount: fresh,
    doc: currentDocKey,
    lastWordCount: fresh,
    banked: 0,
  };
  sprintWaiting = sprint.startTimestamp > now;
  if (!sprintWaiting) {
    // The start is the count after this save: words typed before it are not the sprint's.
    sprint.startWordCount = null;
    sprint.lastWordCount = null;
    sprintAskSave('start');
  }
  await sprintSave();
  if (!sprintWaiting) sprintKeepStartWords().catch((e) => console.error(e));
  sprintEl('btnSprintLink').textContent = SPRINT_LINK_LABEL;
  sprintRun();
  if (sprintEl('chkSprintAutoFocus').checked && currentDocKey) quickBarEnterFocus();
}

function sprintStartClicked() {
  const field = sprintEl('txtSprintMinutes');
  const minutes = sprintMinutesFrom(field.value);
  field.value = String(minutes);
  sprintMarkPreset();
  return sprintBegin(minutes, sprintChosenStart(sprintChoice, sprintEl('txtSprintAt').value, Date.now()));
}

async function sprintStopClicked() {
  if (!sprint) return;
  const now = Date.now();
  if (sprintWaiting && now < sprint.startTimestamp) {
    sprintStopTimer();
    sprint = null;
    sprintWaiting = false;
    await chrome.storage.local.remove('sprintState');
    sprintShowPanel('setup');
    return;
  }
  const words = sprintWordsSoFar(now);
  await sprintFinish(words === null ? 0 : words, now - sprint.startTimestamp, true);
}

async function sprintCopy(button, text, label) {
  let copied = true;
  try {
    await navigator.clipboard.writeText(text);
  } catch {
    copied = false;
  }
  button.textContent = copied ? label : 'Couldn’t copy';
  return copied;
}

function sprintLabelBack(button, label) {
  setTimeout(() => { button.textContent = label; }, SPRINT_COPIED_MS);
}

async function sprintCopyLink() {
  if (!sprint) return;
  const button = sprintEl('btnSprintLink');
  const link = sprintLinkMake(sprint.startTimestamp, Math.round(sprint.durationMs / SPRINT_MINUTE_MS), siteUrl());
  await sprintCopy(button, link, 'Copied: paste it in your group’s chat');
  sprintLabelBack(button, SPRINT_LINK_LABEL);
}

async function sprintCopyResult() {
  const button = sprintEl('btnCopyResult');
  await sprintCopy(button, sprintResult, 'Copied');
  sprintLabelBack(button, 'Copy my result');
}

function sprintJoin() {
  const say = (text) => { sprintEl('sprintJoinMsg').textContent = text; };
  const now = Date.now();
  const link = sprintLinkRead(sprintEl('txtSprintLink').value, now);
  if (!link) return say('That isn’t a sprint link.');
  if (link.startMs + link.minutes * SPRINT_MINUTE_MS <= now) return say('That sprint is over.');
  say('');
  sprintEl('txtSprintLink').value = '';
  sprintEl('txtSprintMinutes').value = String(link.minutes);
  sprintMarkPreset();
  return sprintBegin(link.minutes, link.startMs);
}

// ---- the setup panel ----

function sprintMarkPreset() {
  const value = Number(sprintEl('txtSprintMinutes').value);
  for (const button of document.querySelectorAll('#sprintSetup [data-minutes]')) {
    const on = Number(button.dataset.minutes) === value;
    button.classList.toggle('active', on);
    button.setAttribute('aria-pressed', String(on));
  }
}

function sprintPick(choice) {
  sprintChoice = choice;
  for (const button of document.querySelectorAll('#sprintSetup [data-start]')) {
    const value = button.dataset.start === 'at' ? 'at' : Number(button.dataset.start);
    const on = value === choice;
    button.classList.toggle('active', on);
    button.setAttribute('aria-pressed', String(on));
  }
  const at = sprintEl('txtSprintAt');
  at.hidden = choice !== 'at';
  sprintEl('btnStartSprint').textContent = sprintStartLabel(choice, at.value);
}

// ---- loading and storage changes ----

function loadSprintState(stored) {
  sprintStopTimer();
  if (!sprintStoredRunning(stored)) {
    sprint = null;
    sprintShowPanel('setup');
    return;
  }
  const now = Date.now();
  sprint = sprintFromStored(stored, currentDocKey);
  sprintPendingSave = null;
  if (now >= sprint.startTimestamp + sprint.durationMs) {
    // Ended with the panel closed: scored by what was counted by its end, never since.
    sprintFinishing = true;
    sprintFinish(sprintWordsAtEnd(stored), sprint.durationMs, false, true).catch((e) => console.error(e));
    return;
  }
  sprintWaiting = now < sprint.startTimestamp;
  sprintRun();
}

function sprintOnStorageChanged(changes, area) {
  if (area !== 'local' || !changes.sprintState) return;
  const value = changes.sprintState.newValue;
  if (!sprintStoredRunning(value)) {
    // Ended elsewhere: no score here.
    if (sprint && !sprintFinishing) {
      sprintStopTimer();
      sprint = null;
      sprintWaiting = false;
      sprintShowPanel('setup');
    }
    return;
  }
  if (!sprint || Number(value.startTimestamp) !== sprint.startTimestamp) loadSprintState(value);
}

function sprintOnError(action) {
  return () => Promise.resolve().then(action).catch((e) => console.error(e));
}

// got: the stored `sprintState` and `sprintAutoFocus`, read at start.
function sprintStart(got) {
  const minutes = sprintEl('txtSprintMinutes');
  minutes.addEventListener('input', sprintMarkPreset);
  for (const button of document.querySelectorAll('#sprintSetup [data-minutes]')) {
    button.addEventListener('click', () => {
      minutes.value = button.dataset.minutes;
      sprintMarkPreset();
    });
  }
  for (const button of document.querySelectorAll('#sprintSetup [data-start]')) {
    button.addEventListener('click', () => {
      const choice = button.dataset.start === 'at' ? 'at' : Number(button.dataset.start);
      sprintPick(choice);
      if (choice === 'at') sprintEl('txtSprintAt').focus();
    });
  }
  sprintEl('txtSprintAt').addEventListener('input', () => sprintPick('at'));
  const autoFocus = sprintEl('chkSprintAutoFocus');
  autoFocus.checked = got.sprintAutoFocus === true;
  autoFocus.addEventListener('change', () => chrome.storage.local.set({ sprintAutoFocus: autoFocus.checked }));
  const joinToggle = sprintEl('btnJoinToggle');
  joinToggle.addEventListener('click', () => {
    const join = sprintEl('sprintJoin');
    join.hidden = !join.hidden;
    joinToggle.setAttribute('aria-expanded', String(!join.hidden));
    if (!join.hidden) sprintEl('txtSprintLink').focus();
  });
  sprintEl('btnStartSprint').addEventListener('click', sprintOnError(sprintStartClicked));
  sprintEl('btnStopSprint').addEventListener('click', sprintOnError(sprintStopClicked));
  sprintEl('btnJoinSprint').addEventListener('click', sprintOnError(sprintJoin));
  sprintEl('btnSprintLink').addEventListener('click', sprintOnError(sprintCopyLink));
  sprintEl('btnCopyResult').addEventListener('click', sprintOnError(sprintCopyResult));
  sprintEl('btnNewSprint').addEventListener('click', () => sprintShowPanel('setup'));
  chrome.storage.onChanged.addListener(sprintOnStorageChanged);
  sprintMarkPreset();
  sprintPick(0);
  loadSprintState(got.sprintState);
}
