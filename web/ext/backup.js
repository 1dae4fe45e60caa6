'use strict';
// The panel's data files and tidying: the history CSV of one document, the
// full JSON backup and what restoring one adds to what is here (never
// deleting), and which stored records "Clean Up Scanned Pages" removes.
// Pure functions over the stored `local` area; Settings saves and asks.

const BACKUP_APP = 'Quillbrook';
const BACKUP_VERSION = 1;
const BACKUP_RECORD_PREFIX = 'tabState_';
// The settings a backup carries, in order; nothing else from a backup is
// ever written (sign-in tokens and the like stay out whatever the file holds).
const BACKUP_SETTING_KEYS = Object.freeze([
  'interfaceMode', 'theme', 'trackWriting', 'trackEditing', 'trackTrend', 'autoTickGreen', 'writingReminders',
  'sprintAutoFocus', 'lastTrackedDocKey', 'sprintRecord', 'achievements', 'manuscripts', 'proseIgnores',
  'proseFinalDraft', 'headingLevelMapping',
]);
// What was earned, ignored or set here since stays: restored only where this device has none.
const BACKUP_KEEP_HERE = Object.freeze(['lastTrackedDocKey', 'sprintRecord', 'achievements', 'proseIgnores']);
const BACKUP_DAY_MAPS = Object.freeze(['history', 'editHistory', 'reviseHistory', 'writeActivityHistory', 'editActivityHistory']);
const BACKUP_BOM = '\uFEFF';
const BACKUP_GOOGLE_DOCS = 'doc:';

function backupIsObject(v) {
  return v !== null && typeof v === 'object' && !Array.isArray(v);
}

function backupOwn(obj, key) {
  return backupIsObject(obj) && Object.hasOwn(obj, key);
}

// The same value whatever the order of its keys.
function backupCanonical(v) {
  if (Array.isArray(v)) return v.map(backupCanonical);
  if (!backupIsObject(v)) return v;
  const out = Object.create(null);
  for (const key of Object.keys(v).sort()) out[key] = backupCanonical(v[key]);
  return out;
}

function backupSame(a, b) {
  return JSON.stringify(backupCanonical(a)) === JSON.stringify(backupCanonical(b));
}

// The docKeys of every stored record.
function backupRecordKeys(store) {
  return Object.keys(store).filter((k) => k.startsWith(BACKUP_RECORD_PREFIX)).map((k) => k.slice(BACKUP_RECORD_PREFIX.length));
}

// ---- the history CSV ----

// The shown document's days as a table: every day its `history` or
// `editHistory` holds, in day order.
function historyCsvRows(record) {
  const r = backupIsObject(record) ? record : {};
  const history = backupIsObject(r.history) ? r.history : {};
  const edits = backupIsObject(r.editHistory) ? r.editHistory : {};
  const active = backupIsObject(r.writeActivityHistory) ? r.writeActivityHistory : {};
  const days = [...new Set([...Object.keys(history), ...Object.keys(edits)])].sort();
  const cell = (map, day) => (Object.hasOwn(map, day) && map[day] !== null && map[day] !== undefined ? map[day] : '');
  const rows = [['Date', 'Total Word Count', 'Edited Word Count', 'Counted Toward Streak']];
  for (const day of days) {
    rows.push([day, cell(history, day), cell(edits, day), Object.hasOwn(active, day) && active[day] ? 'Yes' : '']);
  }
  return rows;
}

function buildHistoryCsv(record, locale) {
  return csvTable(historyCsvRows(record), csvSeparators(locale));
}

// The file as saved: a byte-order mark first, so spreadsheets read it as UTF-8.
function historyCsvFile(record, locale) {
  return BACKUP_BOM + buildHistoryCsv(record, locale);
}

function historyCsvName(today) {
  return `quillbrook-history-${today}.csv`;
}

// ---- the backup file ----

function buildBackupObject(store, now) {
  const s = backupIsObject(store) ? store : {};
  const settings = {};
  for (const key of BACKUP_SETTING_KEYS) if (Object.hasOwn(s, key)) settings[key] = s[key];
  const documents = {};
  for (const docKey of backupRecordKeys(s)) documents[docKey] = s[BACKUP_RECORD_PREFIX + docKey];
  return {
    app: BACKUP_APP, backupVersion: BACKUP_VERSION, exportedAt: new Date(now).toISOString(), settings, documents,
  };
}

function backupFileText(store, now) {
  return JSON.stringify(buildBackupObject(store, now), null, 2);
}

function backupFileName(today) {
  return `quillbrook-backup-${today}.json`;
}

// A chosen file's text read as a backup: {backup} or {error: what to say}.
function readBackupText(text) {
  let parsed;
  try {
    parsed = JSON.parse(text);
  } catch (e) {
    return { error: 'That file is not valid JSON.' };
  }
  if (!backupIsObject(parsed) || parsed.app !== BACKUP_APP || !backupIsObject(parsed.documents)) {
    return { error: 'That file doesn’t look like a Quillbrook backup.' };
  }
  return { backup: parsed };
}

function restoreQuestion(backup) {
  const n = Object.keys(backup.documents).length;
  return `This adds what’s in this backup to what’s here: ${n} tracked document${n === 1 ? '' : 's'} `
    + '(the days Quillbrook doesn’t have yet), your manuscripts, and your settings as they were then. '
    + 'Nothing here is deleted. Continue?';
}

// ---- what a restore writes ----

// An id for a restored manuscript that no other in the list has: its own,
// else its own with the first free number after it.
function backupFreeId(id, taken) {
  if (!taken.has(id)) return id;
  for (let n = 2; ; n++) if (!taken.has(`${id}-${n}`)) return `${id}-${n}`;
}

// The backup's manuscripts whose ids none here has, appended; a manuscript
// here is never replaced or removed. Only manuscripts with an id can be
// matched again, so only those are restored (a second restore adds nothing).
// A backup's reminders as restored: only entries an alarm is made of. A time
// no clock shows is dropped here rather than stored, where it would stay.
function backupReminders(list) {
  return Array.isArray(list) ? list.filter(reminderEntryValid) : [];
}

function backupRestoredManuscript(m) {
  return Array.isArray(m.reminders) ? { ...m, reminders: backupReminders(m.reminders) } : m;
}

function backupManuscripts(here, restored) {
  const list = Array.isArray(here) ? here : [];
  const hereIds = new Set(list.filter(backupIsObject).map((m) => m.id));
  const taken = new Set(hereIds);
  const added = [];
  for (const m of Array.isArray(restored) ? restored : []) {
    if (!backupIsObject(m) || typeof m.id !== 'string' || m.id === '' || hereIds.has(m.id)) continue;
    const id = backupFreeId(m.id, taken);
    taken.add(id);
    added.push(backupRestoredManuscript(id === m.id ? m : { ...m, id }));
  }
  return added.length > 0 ? [...list, ...added] : null;
}

function backupSettingWrites(here, settings) {
  const writes = {};
  if (!backupIsObject(settings)) return writes;
  for (const key of BACKUP_SETTING_KEYS) {
    if (!Object.hasOwn(settings, key) || settings[key] === null || settings[key] === undefined) continue;
    const value = settings[key];
    if (key === 'manuscripts') {
      const merged = backupManuscripts(here.manuscripts, value);
      if (merged) writes.manuscripts = merged;
    } else if (key === 'writingReminders') {
      // A list with nothing good in it leaves the reminders here as they are.
      const kept = backupReminders(value);
      const emptied = Array.isArray(value) && value.length === 0;
      if ((kept.length > 0 || emptied) && !backupSame(here[key], kept)) writes[key] = kept;
    } else if (BACKUP_KEEP_HERE.includes(key)) {
      if (here[key] === undefined || here[key] === null) writes[key] = value;
    } else if (!backupSame(here[key], value)) {
      writes[key] = value;
    }
  }
  return writes;
}

// This device's record laid over the backup's, the day maps joined (this
// device's day wins), and the backup's ticks this device lacks added as
// restored now.
function backupMergedRecord(mine, theirs, now) {
  const merged = { ...theirs, ...mine };
  for (const name of BACKUP_DAY_MAPS) {
    if (!backupIsObject(theirs[name]) && !backupIsObject(mine[name])) continue;
    merged[name] = { ...(backupIsObject(theirs[name]) ? theirs[name] : {}), ...(backupIsObject(mine[name]) ? mine[name] : {}) };
  }
  if (!backupIsObject(theirs.sceneTicks)) return merged;
  const ticks = backupIsObject(mine.sceneTicks) ? structuredClone(mine.sceneTicks) : {};
  const gone = backupIsObject(mine.ticksGone) ? { ...mine.ticksGone } : {};
  const restored = new Set();
  for (const [scene, passes] of Object.entries(theirs.sceneTicks)) {
    if (!backupIsObject(passes)) continue;
    for (const [pass, tick] of Object.entries(passes)) {
      if (!backupIsObject(tick) || backupOwn(ticks[scene], pass)) continue;
      // The restore time, so sync does not take it away as a tick someone removed.
      ticks[scene] = { ...(backupIsObject(ticks[scene]) ? ticks[scene] : {}), [pass]: { ...tick, at: now } };
      delete gone[`${scene}|${pass}`];
      restored.add(`${scene}|${pass}`);
    }
  }
  if (restored.size === 0) return merged;
  merged.sceneTicks = ticks;
  merged.ticksGone = gone;
  if (Array.isArray(mine.untickedByHand)) merged.untickedByHand = mine.untickedByHand.filter((k) => !restored.has(k));
  return merged;
}

// What a restore writes into the `local` area (here: the whole area): only
// keys whose value changes, so restoring the same backup again writes nothing.
function backupWrites(here, backup, now) {
  const h = backupIsObject(here) ? here : {};
  const writes = backupSettingWrites(h, backupIsObject(backup) ? backup.settings : null);
  const documents = backupIsObject(backup) && backupIsObject(backup.documents) ? backup.documents : {};
  for (const docKey of Object.keys(documents)) {
    const stored = documents[docKey];
    if (docKey === '' || !backupIsObject(stored)) continue;
    const key = BACKUP_RECORD_PREFIX + docKey;
    const theirs = cleanImportedDoc(stored);
    const mine = h[key];
    if (!backupIsObject(mine)) {
      writes[key] = theirs;
      continue;
    }
    const merged = backupMergedRecord(mine, theirs, now);
    if (!backupSame(merged, mine)) writes[key] = merged;
  }
  return writes;
}

// ---- cleaning up ----

// The stored records "Clean Up Scanned Pages" removes, and the keys that go
// with them: {stale: record keys, extras: other keys}. Never a Google Docs
// record, the shown document's, one in a manuscript or a tracked document's.
function cleanupPlan(store, shownDocKey, trackedDocKeys) {
  const s = backupIsObject(store) ? store : {};
  const inManuscripts = new Set();
  const manuscriptIds = new Set();
  for (const m of Array.isArray(s.manuscripts) ? s.manuscripts : []) {
    if (!backupIsObject(m)) continue;
    if (typeof m.id === 'string') manuscriptIds.add(m.id);
    for (const k of Array.isArray(m.docKeys) ? m.docKeys : []) inManuscripts.add(k);
  }
  const tracked = new Set(Array.isArray(trackedDocKeys) ? trackedDocKeys : []);
  const hasDays = (map) => backupIsObject(map) && Object.keys(map).length > 0;
  const hasMarkers = (v) => (Array.isArray(v) ? v.length > 0 : hasDays(v));
  const stale = [];
  const kept = new Set();
  for (const docKey of backupRecordKeys(s)) {
    const record = s[BACKUP_RECORD_PREFIX + docKey];
    const keep = docKey.startsWith(BACKUP_GOOGLE_DOCS) || docKey === shownDocKey || inManuscripts.has(docKey)
      || tracked.has(docKey) || (backupIsObject(record)
        && (hasDays(record.writeActivityHistory) || hasDays(record.editHistory) || hasMarkers(record.chapterMarkers)));
    if (keep) kept.add(docKey);
    else stale.push(BACKUP_RECORD_PREFIX + docKey);
  }
  const extras = [];
  for (const key of Object.keys(s)) {
    const m = /^(parasToday_|wordsToday_|bookCharacters_)(.*)$/s.exec(key);
    if (!m) continue;
    const owner = m[2];
    const keptHere = m[1] === 'bookCharacters_'
      ? kept.has(owner) || manuscriptIds.has(owner) || owner === shownDocKey
      : kept.has(owner) || owner === shownDocKey;
    if (!keptHere) extras.push(key);
  }
  return { stale, extras };
}

function cleanupQuestion(n) {
  return `Remove ${n} scanned page${n === 1 ? '' : 's'} with no writing, editing or markers recorded? `
    + 'Google Docs and manuscripts are never touched.';
}
