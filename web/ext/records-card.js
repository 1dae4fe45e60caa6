'use strict';
// Personal records of the shown document: raised by the counts, listed on
// the Personal Records card with a put-back button each, and celebrated with
// a banner and confetti the first time one is beaten.

const CELEBRATION_KEY = 'celebrationState';
const SPRINT_RECORD_KEY = 'sprintRecord';
const CONFETTI_MS = 3600;

let celebrationState = null; // {seen, dismissed} once read
let celebrationShown = ''; // the banner's record key, value and count of fresh records
let recordsSprint = null; // the stored best sprint
let recordsSaving = false; // a save of the document's record is on its way
let confettiRandom = Math.random; // where the confetti's places and turns come from
const dayRecordDoc = {}; // value key -> the docKey whose count set today's value of a day record

// The share card, once the panel has one.
function shareCardReady() {
  return typeof openSharePanel === 'function';
}

function recordsSaveSoon() {
  if (recordsSaving) return;
  recordsSaving = true;
  queueMicrotask(() => {
    recordsSaving = false;
    saveState();
  });
}

function recordsDefOf(valueKey, dateKey, prevKey) {
  const def = recordDefOf(valueKey);
  return def && def.date === dateKey && def.prev === prevKey ? def : null;
}

function recordsTake(next) {
  if (next === null || !popupLoaded()) return false;
  docValues.records = next;
  recordsSaveSoon();
  return true;
}

// ---- what the counts and ticks call ----

function updateRecord(valueKey, dateKey, prevKey, value) {
  if (!popupLoaded()) return false;
  return recordsTake(raiseRecord(docValues.records, recordsDefOf(valueKey, dateKey, prevKey), value, todayStr));
}

function updateDayRecord(valueKey, dateKey, prevKey, value) {
  if (!popupLoaded()) return false;
  return recordsTake(settleDayRecord(docValues.records, recordsDefOf(valueKey, dateKey, prevKey), value, todayStr));
}

function updateDocDayRecord(valueKey, dateKey, prevKey, value, docKey) {
  if (!popupLoaded()) return false;
  const def = recordsDefOf(valueKey, dateKey, prevKey);
  const out = raiseDocDayRecord(docValues.records, def, value, docKey, dayRecordDoc[valueKey], todayStr);
  if (out.setBy !== undefined) dayRecordDoc[valueKey] = out.setBy;
  return recordsTake(out.records);
}

function forgetDayRecordDoc(docKey) {
  for (const key of Object.keys(dayRecordDoc)) if (dayRecordDoc[key] === docKey) delete dayRecordDoc[key];
}

function getRecordList(sprintRecord) {
  const records = popupLoaded() ? docValues.records : {};
  return recordList(records, sprintRecord === undefined ? recordsSprint : sprintRecord, todayStr);
}

// The ↺ beside a record: after the writer confirms, the record before it comes back.
async function undoRecord(id) {
  const def = recordDefOf(id);
  if (!def || !popupLoaded()) return false;
  const docKey = currentDocKey;
  const yes = await window.confirm(putBackQuestion(docValues.records, def, UI_LOCALE));
  if (yes !== true || !popupLoaded() || currentDocKey !== docKey) return false;
  docValues.records = putBackRecord(docValues.records, def, Date.now());
  await saveState();
  renderPersonalRecords();
  return true;
}

// ---- the card ----

function drawRecordsCard(list) {
  const box = document.getElementById('recordsList');
  const empty = document.getElementById('recordsEmpty');
  if (!box || !empty) return;
  empty.hidden = list.length > 0;
  box.replaceChildren();
  for (const entry of list) {
    const row = document.createElement('div');
    row.className = 'record-row';
    const line = document.createElement('div');
    line.className = 'record-text';
    line.textContent = recordLine(entry, UI_LOCALE);
    row.append(line);
    if (shareCardReady()) {
      row.append(panelButton('icon-btn record-share', '\u2197',
        () => openSharePanel({ type: 'record', recordId: entry.id }), `Share ${entry.label.toLowerCase()}`));
    }
    if (entry.id !== 'sprint') {
      row.append(panelButton('icon-btn record-undo', '\u21BA',
        () => undoRecord(entry.id).catch((e) => console.error(e)), 'Not right? Put back the record before it'));
    }
    box.append(row);
  }
}

// ---- the celebration ----

function confettiColours() {
  const style = getComputedStyle(document.body); // the colour scheme's class is on the body
  return ['--accent', '--heading'].map((name) => style.getPropertyValue(name).trim());
}

function showConfetti() {
  const layer = document.createElement('div');
  layer.className = 'confetti-layer';
  layer.setAttribute('aria-hidden', 'true');
  for (const p of confettiPieces(confettiRandom, confettiColours())) {
    const piece = document.createElement('span');
    piece.className = 'confetti-piece';
    piece.style.left = `${p.left}%`;
    piece.style.background = p.colour;
    piece.style.setProperty('--drift', `${p.drift}px`);
    piece.style.setProperty('--turn', `${p.rotate}deg`);
    piece.style.animationDuration = `${p.duration}s`;
    piece.style.animationDelay = `${p.delay}s`;
    layer.append(piece);
  }
  document.body.append(layer);
  setTimeout(() => layer.remove(), CONFETTI_MS);
}

function saveCelebrationState() {
  celebrationState = cleanCelebrationState(celebrationState);
  return chrome.storage.local.set({ [CELEBRATION_KEY]: celebrationState });
}

function drawCelebration(fresh) {
  const banner = document.getElementById('celebrationBanner');
  if (!banner) return;
  if (fresh.length === 0) {
    hideBanner(banner);
    celebrationShown = '';
    return;
  }
  const first = fresh[0];
  const key = celebrationKey(first);
  const shown = JSON.stringify([key, first.value, fresh.length]);
  if (shown === celebrationShown) return;
  celebrationShown = shown;
  const words = celebrationText(fresh, UI_LOCALE);
  const buttons = [];
  if (shareCardReady()) buttons.push(panelButton('main-btn', 'Share it', () => openSharePanel({ type: 'record', recordId: first.id })));
  buttons.push(panelButton('plain-btn', 'Dismiss', () => {
    celebrationState.dismissed.push(key);
    saveCelebrationState();
    renderCelebration();
  }));
  showBanner(banner, { title: words.title, lines: [{ text: words.line }, { text: words.more, dim: true }] }, buttons);
}

function renderCelebration() {
  if (celebrationState === null) return;
  const fresh = popupLoaded() ? freshRecords(getRecordList(), celebrationState) : [];
  drawCelebration(fresh);
  if (fresh.length === 0) return;
  // Confetti only the first time a record is seen.
  const key = celebrationKey(fresh[0]);
  if (celebrationState.seen.includes(key)) return;
  celebrationState.seen.push(key);
  saveCelebrationState();
  showConfetti();
}

function renderPersonalRecords() {
  drawRecordsCard(getRecordList());
  renderCelebration();
}

// ---- from Today's numbers ----

// Write tab: the document's own words today and its own writing streak.
function recordsFromWrite(ownWordsToday) {
  updateRecord('bestWriteDayWords', 'bestWriteDayDate', 'bestWriteDayPrev', ownWordsToday);
  const own = computeStreak(docValues.writeActivityHistory, todayStr).streak;
  updateRecord('longestWriteStreak', 'longestWriteStreakDate', 'longestWriteStreakPrev', own);
  return own;
}

function recordsFromEdit(editStreak) {
  updateRecord('longestEditStreak', 'longestEditStreakDate', 'longestEditStreakPrev', editStreak);
}

async function recordsStart() {
  chrome.storage.onChanged.addListener((changes, area) => {
    if (area !== 'local') return;
    if (changes[SPRINT_RECORD_KEY]) {
      recordsSprint = changes[SPRINT_RECORD_KEY].newValue || null;
      renderPersonalRecords();
    }
    if (changes[CELEBRATION_KEY] && celebrationState !== null) {
      const stored = cleanCelebrationState(changes[CELEBRATION_KEY].newValue);
      if (JSON.stringify(stored) !== JSON.stringify(celebrationState)) {
        celebrationState = stored;
        renderCelebration();
      }
    }
  });
  const got = (await chrome.storage.local.get([CELEBRATION_KEY, SPRINT_RECORD_KEY])) || {};
  recordsSprint = got[SPRINT_RECORD_KEY] || null;
  celebrationState = cleanCelebrationState(got[CELEBRATION_KEY]);
}
