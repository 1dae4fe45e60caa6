'use strict';
// The Settings panel's own controls (each stores itself the moment it
// changes; "Save" only closes the panel) and its Data group: the history
// CSV, the full backup and its restore, and cleaning up scanned pages.

const SETTINGS_RELOAD_MS = 600;
// The Tracking boxes: element id, stored key. Each is ticked unless stored false.
const SETTINGS_BOXES = Object.freeze([
  ['chkTrackWriting', 'trackWriting'],
  ['chkTrackEditing', 'trackEditing'],
  ['chkTrackTrend', 'trackTrend'],
  ['chkAutoTickGreen', 'autoTickGreen'],
]);
const SETTINGS_KEYS = Object.freeze(SETTINGS_BOXES.map(([, key]) => key));

function settingsErrorText(e) {
  if (e && typeof e.message === 'string') return e.message;
  return String(e);
}

// ---- saving files ----

// Hands the file to the native Save dialog: true when saved, false when
// the writer cancelled; fails when it could not be written.
function downloadFile(name, content, type) {
  return window.__quilmoSaveFile(name, new Blob([content], { type }));
}

async function saveAndSay(name, content, type, say, doneText) {
  say('');
  try {
    if (await downloadFile(name, content, type)) say(doneText);
  } catch (e) {
    say('Couldn’t save it: ' + settingsErrorText(e));
  }
}

function settingsSay(text) {
  const line = document.getElementById('lblDataStatus');
  if (line) line.textContent = text;
}

// ---- the Data group ----

function exportHistory() {
  if (!popupLoaded()) {
    settingsSay('Open a tracked document first.');
    return Promise.resolve();
  }
  const csv = historyCsvFile(docValues, globalThis.__quilmoLocale);
  return saveAndSay(historyCsvName(localDateStr()), csv, 'text/csv;charset=utf-8', settingsSay, 'History exported.');
}

async function exportBackup() {
  const store = await chrome.storage.local.get(null);
  return saveAndSay(backupFileName(localDateStr()), backupFileText(store, Date.now()), 'application/json',
    settingsSay, 'Backup exported.');
}

// Confirms through the program's own dialog (which answers a promise) or the browser's.
async function settingsAsk(question) {
  return (await window.confirm(question)) === true;
}

async function restoreBackup(file) {
  settingsSay('');
  const read = readBackupText(await file.text());
  if (read.error) {
    settingsSay(read.error);
    return;
  }
  if (!(await settingsAsk(restoreQuestion(read.backup)))) return;
  const writes = backupWrites(await chrome.storage.local.get(null), read.backup, Date.now());
  if (Object.keys(writes).length > 0) await chrome.storage.local.set(writes);
  settingsSay('Backup restored – reloading…');
  // The page reads storage afresh after the reload: what was restored must be saved first.
  const saved = typeof window.__quilmoStorageSaved === 'function' ? await window.__quilmoStorageSaved() : true;
  if (!saved) {
    settingsSay('Backup restored here, but it couldn’t be saved yet (see the message at the top), so the panel stays as it is.');
    return;
  }
  setTimeout(() => window.location.reload(), SETTINGS_RELOAD_MS);
}

async function cleanUpScannedPages() {
  settingsSay('');
  const store = await chrome.storage.local.get(null);
  const plan = cleanupPlan(store, currentDocKey, trackedDocKeys());
  if (plan.stale.length === 0) {
    if (plan.extras.length > 0) await chrome.storage.local.remove(plan.extras);
    settingsSay('Nothing to clean up.');
    return;
  }
  if (!(await settingsAsk(cleanupQuestion(plan.stale.length)))) return;
  await chrome.storage.local.remove([...plan.stale, ...plan.extras]);
  const n = plan.stale.length;
  settingsSay(`Removed ${n} scanned page${n === 1 ? '' : 's'}.`);
}

// ---- wiring ----

function settingsOnError(action) {
  return () => action().catch((e) => {
    console.error(e);
    settingsSay('Couldn’t do that: ' + settingsErrorText(e));
  });
}

function settingsShowBoxes(values) {
  for (const [id, key] of SETTINGS_BOXES) {
    const box = document.getElementById(id);
    if (box && Object.hasOwn(values, key)) box.checked = values[key] !== false;
  }
}

// A folding group's heading button shows or hides its body.
function settingsFold(button) {
  const body = document.getElementById(button.getAttribute('aria-controls'));
  button.addEventListener('click', () => {
    const open = button.getAttribute('aria-expanded') !== 'true';
    button.setAttribute('aria-expanded', String(open));
    body.hidden = !open;
  });
}

// got: the stored settings read at start (the Tracking keys among them).
function settingsStart(got) {
  const start = {};
  for (const key of SETTINGS_KEYS) start[key] = got[key];
  settingsShowBoxes(start);
  for (const [id, key] of SETTINGS_BOXES) {
    const box = document.getElementById(id);
    // The tabs and the trend graph follow the stored value (popupOnStorageChanged).
    box.addEventListener('change', () => chrome.storage.local.set({ [key]: box.checked }));
  }
  chrome.storage.onChanged.addListener((changes, area) => {
    if (area !== 'local') return;
    const values = {};
    for (const key of SETTINGS_KEYS) if (changes[key]) values[key] = changes[key].newValue;
    settingsShowBoxes(values);
  });
  for (const button of document.querySelectorAll('#settingsPanel .fold-toggle')) settingsFold(button);
  document.getElementById('btnSaveSettings').addEventListener('click', () => {
    viewsClosePanel(document.getElementById('settingsPanel'));
  });
  document.getElementById('btnExportHistory').addEventListener('click', settingsOnError(exportHistory));
  document.getElementById('btnExportBackup').addEventListener('click', settingsOnError(exportBackup));
  document.getElementById('btnCleanUp').addEventListener('click', settingsOnError(cleanUpScannedPages));
  const chooser = document.getElementById('backupFileInput');
  document.getElementById('btnImportBackup').addEventListener('click', () => {
    // Emptied each time, so the same file can be chosen again.
    chooser.value = '';
    chooser.click();
  });
  chooser.addEventListener('change', () => {
    const file = chooser.files && chooser.files[0];
    if (file) settingsOnError(() => restoreBackup(file))();
  });
}
